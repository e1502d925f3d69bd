#include "platform/controls/imagecontrol.h"
#include "platform/window/error.h"

#include <QApplication>
#include <QTest>

namespace {

int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error.number();
    }
    return 0;
}

QImage filled(const QSize& size, Qt::GlobalColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void imageThatCannotCopyItsPictureFailsWith7_data() {
        QTest::addColumn<bool>("stretch");
        QTest::newRow("stretched: the scaled copy") << true;
        QTest::newRow("natural size: the converted copy") << false;
    }
    void imageThatCannotCopyItsPictureFailsWith7() {
        QFETCH(bool, stretch);
        platform::ImageControl image;
        image.setStretch(stretch);
        image.resize(137, 129);
        image.setPicture(filled(QSize(60, 40), Qt::red));
        const qint64 before = image.picture().cacheKey();
        const QSize sizeBefore = image.size();

        // One bit a pixel holds it; 32 bits a pixel are more than QImage can address.
        QImage tooWide(100'000'000, 1, QImage::Format_Mono);
        QVERIFY(!tooWide.isNull());
        tooWide.fill(0);
        QCOMPARE(errorNumberOf([&] { image.setPicture(tooWide); }), 7);
        QCOMPARE(image.picture().cacheKey(), before);
        QCOMPARE(image.size(), sizeBefore);
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
