/*
 * Builds single controls by hand, never shown, and checks what assistive software reads from them
 * and how an image control reacts to a picture it cannot copy. The reading checks ask Qt for a
 * widget's accessible interface and collect names from it and the tree below. The folder and the
 * recording desktop's volumes are filled before the list controls are given paths or built,
 * because their entries are compared straight afterwards.
 */
#include "platform/controls/dirlistbox.h"
#include "platform/controls/drivelistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "support/errornumber.h"
#include "support/recordingdesktop.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QImage filled(const QSize& size, Qt::GlobalColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The names a screen reader reads for a control's entries, found anywhere
// below it.
QStringList entryNames(QAccessibleInterface* readable) {
    // Depth first: an entry's own name goes in before the names below it. A null interface skips
    // the loop and gives an empty list, so callers pass on the query's result unchecked.
    QStringList names;
    for (int i = 0; readable && i < readable->childCount(); ++i) {
        QAccessibleInterface* child = readable->child(i);
        if (!child)
            continue;
        const QString name = child->text(QAccessible::Name);
        if (!name.isEmpty())
            names << name;
        names << entryNames(child);
    }
    return names;
}

} // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void frameIsReadByItsCaption() {
        platform::Frame frame;
        frame.setCaption("Nome do Arquivo");
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(&frame);
        QVERIFY(readable);
        QCOMPARE(readable->role(), QAccessible::Grouping);
        QCOMPARE(readable->text(QAccessible::Name), QString("Nome do Arquivo"));
        // The picture's path, as the file list's click writes it.
        frame.setCaption("/home/ana/Fotos & Filmes/praia.jpg");
        QCOMPARE(readable->text(QAccessible::Name), QString("/home/ana/Fotos & Filmes/praia.jpg"));
    }

    void listsNameTheirEntries() {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath("Férias"));
        for (const char* name : {"praia.jpg", "mapa.gif"})
            QVERIFY(QFile(folder.filePath(name)).open(QIODevice::WriteOnly));
        RecordingDesktopScope desktop;
        desktop->volumeList = {{"/", "", true}, {"/media/pen", "PEN", true}};

        platform::FileListBox files;
        files.setPath(folder.path());
        QCOMPARE(entryNames(QAccessible::queryAccessibleInterface(&files)),
                 QStringList({"mapa.gif", "praia.jpg"}));
        platform::DirListBox folders;
        folders.setPath(folder.path());
        const QStringList folderNames = entryNames(QAccessible::queryAccessibleInterface(&folders));
        QVERIFY(!folderNames.isEmpty());
        // What lies between these two entries depends on where the temporary folder was made, so
        // the test fixes the two ends alone.
        QCOMPARE(folderNames.first(), QString("/"));
        QCOMPARE(folderNames.last(), QString("Férias"));
        platform::DriveListBox drives;
        QCOMPARE(entryNames(QAccessible::queryAccessibleInterface(&drives)),
                 QStringList({"/", "/media/pen [PEN]"}));
    }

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
        // Taken after the first picture, since taking that one may itself resize the control; what
        // counts is a change made by the failing call.
        const QSize sizeBefore = image.size();

        // One bit a pixel holds it; 32 bits a pixel are more than QImage can address.
        QImage tooWide(100'000'000, 1, QImage::Format_Mono);
        // One row of 100,000,000 pixels takes 12.5 MB at one bit each. At 32 bits it would be
        // 3,200,000,000 bits, more than an int can count (2,147,483,647).
        QVERIFY(!tooWide.isNull());
        tooWide.fill(0);
        QCOMPARE(errorNumberOf([&] { image.setPicture(tooWide); }), 7);
        QCOMPARE(image.picture().cacheKey(), before);
        QCOMPARE(image.size(), sizeBefore);
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
