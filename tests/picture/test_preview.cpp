// A stretched image control has a JPEG decoded at its own size, scaled in the
// decoder's DCT. Its preview must look like the one scaled down from the full
// decode, for photos as cameras write them: large, with gradients, hard edges
// and grain, turned by their EXIF orientation.
#include "picture/picturefixtures.h"
#include "platform/controls/imagecontrol.h"
#include "platform/picture/picture.h"
#include "platform/window/error.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>

using namespace fixtures;

namespace {

// The preview's box: 2055 by 1935 twips at 96 DPI.
constexpr QSize kPreviewSize(137, 129);
// Largest mean difference allowed in each channel, in steps of 255.
constexpr double kLargestMeanDifference = 2.0;

// A photo-like picture: a sky and a lit ground in gradients, hard-edged shapes
// and fine lines, then grain over everything.
QImage photo(QSize size, quint32 seed) {
    // The pixels are undefined until the sky, the first thing painted, covers the whole image.
    QImage image(size, QImage::Format_RGB32);
    // The seed fixes the sequence of random numbers, so a row that fails can be run again on the
    // same picture.
    QRandomGenerator random(seed);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(35, 80, 165));
    sky.setColorAt(0.55, QColor(225, 190, 140));
    sky.setColorAt(1, QColor(60, 110, 40));
    painter.fillRect(image.rect(), sky);
    // The sun fades to full transparency at its radius and stays so beyond it, which is why
    // filling the whole image with it leaves the rest of the sky alone.
    QRadialGradient sun(size.width() * 0.7, size.height() * 0.3, size.height() * 0.25);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(1, QColor(255, 250, 220, 0));
    painter.fillRect(image.rect(), sun);
    painter.setPen(Qt::NoPen);
    // Shapes grow with the picture: the unit is 150 pixels at a width of 6000 and 3 at 120. The
    // lower bound of 1 keeps the random ranges below from being empty for widths under 40.
    const int scale = std::max(1, size.width() / 40);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate()));
        const QPoint at(random.bounded(size.width()), random.bounded(size.height()));
        // Odd turns draw ellipses and even ones rectangles. The painter has no antialiasing
        // switched on, so their edges stay hard.
        if (i % 2)
            painter.drawEllipse(at, random.bounded(1, 4 * scale), random.bounded(1, 4 * scale));
        else
            painter.drawRect(
                QRect(at, QSize(random.bounded(1, 6 * scale), random.bounded(1, 6 * scale))));
    }
    for (int i = 0; i < 40; ++i) {
        // The upper bound is exclusive, so the pens are 1 to 3 pixels wide.
        painter.setPen(QPen(QColor::fromRgb(random.generate()), random.bounded(1, 4)));
        painter.drawLine(random.bounded(size.width()), random.bounded(size.height()),
                         random.bounded(size.width()), random.bounded(size.height()));
    }
    // Painting has to be finished before the loop below writes to the image's memory directly.
    painter.end();
    for (int y = 0; y < size.height(); ++y) {
        // The cast holds only because Format_RGB32 keeps each pixel in 32 bits, laid out as a
        // QRgb.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Gives -12 to 12, and the same amount goes to all three channels, so the grain
            // changes brightness and not hue, except where a channel is clamped.
            const int grain = int(random.bounded(25)) - 12;
            const QRgb pixel = line[x];
            // qRgb keeps only the low eight bits of each channel. Without the clamp, 250 plus 12
            // would come out as 6 and leave dark specks in bright areas.
            line[x] = qRgb(std::clamp(qRed(pixel) + grain, 0, 255),
                           std::clamp(qGreen(pixel) + grain, 0, 255),
                           std::clamp(qBlue(pixel) + grain, 0, 255));
        }
    }
    return image;
}

// The mean absolute difference of each channel, red, green, blue.
std::array<double, 3> meanDifferences(const QImage& first, const QImage& second) {
    // The loops follow the size of the first image, so the second must be at least as large.
    // Absolute values keep a pixel that is too bright from cancelling one that is too dark.
    std::array<double, 3> sums{};
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb a = first.pixel(x, y), b = second.pixel(x, y);
            sums[0] += std::abs(qRed(a) - qRed(b));
            sums[1] += std::abs(qGreen(a) - qGreen(b));
            sums[2] += std::abs(qBlue(a) - qBlue(b));
        }
    // For the 137x129 preview this is 17,673 pixels, so a mean of 2.0 allows a channel a sum of
    // 35,346.
    const double pixels = double(first.width()) * first.height();
    return {sums[0] / pixels, sums[1] / pixels, sums[2] / pixels};
}

// Stretch and size are set before the picture, so the control already knows its box when the
// picture arrives. It is never shown; the scaled result is read back from it.
QImage previewOf(const platform::Picture& picture) {
    platform::ImageControl preview;
    preview.setStretch(true);
    preview.resize(kPreviewSize);
    preview.setPicture(picture);
    return preview.picture();
}

} // namespace

// Each row writes one JPEG, makes a preview of it in two ways and compares the two pixel by pixel.
class TestPreview : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Sizes are those stored in the file, before any turn. The rows take in all eight EXIF
    // orientations and sizes from far above the preview's box to below it.
    void previewDecodedAtItsSizeLooksLikeOneScaledFromTheFullPicture_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("grey");
        QTest::newRow("24 MP, as stored") << QSize(6000, 4000) << 1 << false << false;
        QTest::newRow("12 MP phone, turned clockwise") << QSize(4032, 3024) << 6 << false << false;
        QTest::newRow("12 MP, turned anticlockwise") << QSize(4000, 3000) << 8 << false << false;
        QTest::newRow("12 MP, half turn") << QSize(4000, 3000) << 3 << false << false;
        QTest::newRow("5 MP, mirrored") << QSize(2592, 1944) << 2 << false << false;
        QTest::newRow("5 MP, flipped") << QSize(2592, 1944) << 4 << false << false;
        QTest::newRow("8 MP, transposed") << QSize(3264, 2448) << 5 << false << false;
        QTest::newRow("8 MP, transversed") << QSize(3264, 2448) << 7 << false << false;
        QTest::newRow("12 MP progressive") << QSize(4000, 3000) << 1 << true << false;
        QTest::newRow("6 MP greyscale") << QSize(3000, 2000) << 1 << false << true;
        // Scaled decodes round sizes that are no multiple of eight up.
        QTest::newRow("cropped to an odd size, turned") << QSize(3001, 1999) << 6 << false << false;
        // The width has to shrink about 66 times but the height only 9 times, so the short side
        // limits how small the decoder may go.
        QTest::newRow("panorama") << QSize(9000, 1200) << 1 << false << false;
        // A quarter is 400x300, still over twice the box in both directions, while an eighth,
        // 200x150, is not.
        QTest::newRow("2 MP, a quarter decoded") << QSize(1600, 1200) << 1 << false << false;
        // Turned, half the size is 300x400, again over twice the box, and a quarter would be
        // 150x200.
        QTest::newRow("half a MP, half decoded, turned") << QSize(800, 600) << 6 << false << false;
        QTest::newRow("under twice the preview, decoded in full")
            << QSize(300, 200) << 8 << false << false;
        // Here both previews are enlarged, as the box is bigger than the picture.
        QTest::newRow("smaller than the preview") << QSize(120, 90) << 1 << false << false;
    }
    void previewDecodedAtItsSizeLooksLikeOneScaledFromTheFullPicture() {
        QFETCH(QSize, size);
        QFETCH(int, orientation);
        QFETCH(bool, progressive);
        QFETCH(bool, grey);
        // Derived from the row's own values, so each row has its own picture and gets the same one
        // on every run.
        QImage stored = photo(size, quint32(size.width() + orientation));
        // Converted only after painting, because photo writes its grain into 32-bit pixels.
        if (grey)
            stored = stored.convertToFormat(QImage::Format_Grayscale8);
        const QString path = writeFile(dir_.path(), QStringLiteral("photo.jpg"),
                                       withExifOrientation(jpeg(stored, progressive), orientation));

        const platform::Picture picture = platform::loadPicture(path);
        const QImage full = picture.image();
        // The old way: the full decode, scaled down by the control.
        const QImage scaledFromFull = previewOf(platform::Picture(full));
        const QImage decodedAtSize = previewOf(picture);

        // Size and format are checked first: meanDifferences reads both images at the same points,
        // and a different format could change colours for reasons that have nothing to do with the
        // decode.
        QCOMPARE(decodedAtSize.size(), kPreviewSize);
        QCOMPARE(decodedAtSize.format(), scaledFromFull.format());
        const std::array<double, 3> differences = meanDifferences(decodedAtSize, scaledFromFull);
        // Each channel must pass on its own, so a colour cast in one is not averaged away by the
        // others. The message gives all three.
        for (const double difference : differences)
            QVERIFY2(difference <= kLargestMeanDifference,
                     qPrintable(QStringLiteral("mean differences %1 %2 %3")
                                    .arg(differences[0])
                                    .arg(differences[1])
                                    .arg(differences[2])));
    }
};

// previewOf builds a control, so this test needs a full application and not just a core one.
QTEST_MAIN(TestPreview)
#include "test_preview.moc"
