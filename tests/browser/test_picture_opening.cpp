/*
 * Clicks files in Form2's file list and checks what opening a picture does to the caption of
 * Frame2, the stretched preview, the full-size view and the recorded message boxes. initTestCase()
 * fills one folder with good and damaged files, and each test opens a new form on it and chooses
 * files through pick(). The folder is shared, so a test that removes or replaces a file puts it
 * back at its end. Pixels are read either from the picture a control holds or from a grab of what
 * it paints.
 */
#include "browser/form2.h"
#include "platform/controls/dirlistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/picturebox.h"
#include "platform/desktop/fonts.h"
#include "support/asnobody.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Four quadrants of different colours, so that a probe tells scaling and
// cropping apart.
QImage quadrants(int width, int height) {
    // A new QImage has undefined pixels, so the rectangles must cover it fully. The right and
    // lower parts take the remainder of the division: a width of 5 is split into 2 and 3.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

// Replaces the file's content; empty bytes leave an empty file. A failed open marks the test as
// failed but returns only from this helper.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A BMP header that claims 60,000 by 60,000 pixels and holds no pixels.
QByteArray hugeBmpHeader() {
    // 54 bytes are the 14-byte file header and the 40-byte info header, with nothing after them.
    QByteArray bytes(54, '\0');
    // BMP numbers are little-endian, lowest byte first: 60000 is 0xEA60 and is stored as 60 EA 00
    // 00.
    auto put32 = [&](int offset, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    // Width and height. With the 24 bits per pixel set below, a row takes 180,000 bytes and the
    // whole picture 10.8 GB, so a reader that trusted the header would try to allocate that much.
    put32(18, 60000);
    put32(22, 60000);
    bytes[26] = 1;
    bytes[28] = 24;
    return bytes;
}

// A JPEG whose headers pass every check, with a Huffman table that only the
// decoder finds and refuses, between its scan and its end.
QByteArray jpegTheDecoderRefuses() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    quadrants(60, 40).save(&buffer, "JPEG");
    // The length is given because the bytes include zeros, at which a plain C string would end.
    QByteArray table("\xff\xc4\x00\x13\x00", 5); // a DC table of 16 code lengths
    // Sixteen lengths of 255 codes each claim 4080 codes.
    table += QByteArray(16, '\xff');             // far more codes than a table holds
    // A JPEG ends in a two-byte end marker. It is cut off and put back after the table, so the
    // file still starts and ends as a JPEG should.
    return bytes.chopped(2) + table + bytes.right(2);
}

} // namespace

class TestPictureOpening : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString folder_;
    std::unique_ptr<RecordingDesktopScope> desktop_;
    std::unique_ptr<browser::Form2> form_;

    platform::Frame* frame2() const { return control<platform::Frame>(*form_, "Frame2"); }
    platform::ImageControl* preview() const {
        return control<platform::ImageControl>(*form_, "Image1");
    }
    platform::ImageControl* fullSize() const {
        return control<platform::ImageControl>(*form_, "scrollpicture");
    }
    platform::FileListBox* files() const {
        return control<platform::FileListBox>(*form_, "Filelistbox");
    }
    RecordingDesktop& desktop() const { return **desktop_; }

    // Opens the form on folder, as if the program had been started there.
    void openOn(const QString& folder) {
        // The form takes its folder from the current one while it is being constructed, so the
        // change is needed for that line alone and is undone before the window is shown.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder);
        // If a form is already open, the new one is built first and the old one destroyed by the
        // assignment.
        form_ = std::make_unique<browser::Form2>();
        QDir::setCurrent(previous);
        form_->present();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // The name must be in the list the form has already read; otherwise the click fails and the
    // message names the file.
    void pick(const QString& name) { QVERIFY2(clickEntry(files(), name), qPrintable(name)); }

private slots:
    void initTestCase() {
        platform::installFonts();
        // The ampersand is deliberate: a caption or accessible name that treated it as an
        // access-key mark would lose it, and goodFileShowsInBothViews() would fail.
        folder_ = root_.path() + "/Fotos & Filmes";
        QVERIFY(QDir().mkpath(folder_));
        QVERIFY(quadrants(200, 100).save(folder_ + "/quadrants.bmp", "BMP"));
        // Highest quality keeps the colours close to pure, within the tolerance
        // viewsShowWhatTheyHold() allows.
        QVERIFY(quadrants(60, 40).save(folder_ + "/small.jpg", "JPEG", 100));
        QVERIFY(quadrants(900, 700).save(folder_ + "/large.bmp", "BMP"));
        QVERIFY(quadrants(20, 20).save(folder_ + "/real.png", "PNG"));
        // Palette pixels: the full-size view converts them, so it makes a copy too.
        QImage cyan(120, 80, QImage::Format_RGB32);
        cyan.fill(Qt::cyan);
        QVERIFY(cyan.convertToFormat(QImage::Format_Indexed8).save(folder_ + "/cyan.bmp", "BMP"));
        write(folder_ + "/garbage.jpg", QByteArray(4096, 'x'));
        write(folder_ + "/refused.jpg", jpegTheDecoderRefuses());
        write(folder_ + "/huge.bmp", hugeBmpHeader());
        // Exists so that the list shows it. Its test row deletes it after the form has read the
        // folder.
        write(folder_ + "/deleted.bmp", QByteArray());
        QFile::copy(folder_ + "/quadrants.bmp", folder_ + "/locked.bmp");
        QVERIFY(QFile::copy(TARVOLA_METAFILE_FIXTURES "/inkscape.wmf", folder_ + "/drawing.wmf"));
        QFile drawing(folder_ + "/drawing.wmf");
        QVERIFY(drawing.open(QIODevice::ReadOnly));
        // Half of a metafile that opens correctly when whole, so the missing end is what makes it
        // bad.
        write(folder_ + "/cut.wmf", drawing.read(drawing.size() / 2));
        // Done after the copy is complete. The file can still be listed, but its owner may not
        // read it; root could, whatever the permission bits say.
        QFile::setPermissions(folder_ + "/locked.bmp", QFileDevice::WriteOwner);
    }

    void init() {
        desktop_ = std::make_unique<RecordingDesktopScope>();
        desktop().volumeList = {{"/", "", true}};
        openOn(folder_);
    }
    void cleanup() {
        form_.reset();
        desktop_.reset();
    }

    void goodFileShowsInBothViews() {
        pick("quadrants.bmp");
        QCOMPARE(frame2()->caption(), folder_ + "/quadrants.bmp");
        QCOMPARE(QAccessible::queryAccessibleInterface(frame2())->text(QAccessible::Name),
                 folder_ + "/quadrants.bmp");
        QVERIFY(desktop().boxes.isEmpty());

        // The preview is stretched to its box, proportions not kept.
        const QImage shown = preview()->picture();
        // The size of Image1. A picture of 200 by 100 that kept its proportions would be 137 by
        // 68. The probes lie 10 pixels in from the corners: 136 - 10 = 126 and 128 - 10 = 118.
        QCOMPARE(shown.size(), QSize(137, 129));
        QCOMPARE(shown.pixel(10, 10), qRgb(255, 0, 0));
        QCOMPARE(shown.pixel(126, 10), qRgb(0, 255, 0));
        QCOMPARE(shown.pixel(10, 118), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(126, 118), qRgb(255, 255, 0));

        // The full-size view takes the picture's natural size.
        QCOMPARE(fullSize()->size(), QSize(200, 100));
        // The upper right quadrant covers x 100 to 199 and y 0 to 49, so this pixel is green only
        // if the picture was not scaled.
        QCOMPARE(fullSize()->picture().pixel(150, 20), qRgb(0, 255, 0));
    }

    void viewsShowWhatTheyHold() {
        pick("small.jpg");
        const QImage view = grabbed(control<platform::PictureBox>(*form_, "Picture1")->innerArea());
        // The picture at the top-left corner, the title picture beyond it.
        const QColor corner = view.pixelColor(5, 5); // red, give or take the JPEG's coding
        QVERIFY2(corner.red() > 240 && corner.green() < 15 && corner.blue() < 15,
                 qPrintable(corner.name()));
        const QImage title = control<platform::PictureBox>(*form_, "Picture1")->picture();
        // small.jpg covers 60 by 40, so this point lies beyond it, where the title picture must
        // still be visible.
        QCOMPARE(view.pixel(100, 100), title.pixel(100, 100));

        // At 900 by 700 it is larger than the inner area of 613 by 493 and would run over the
        // border and the bars if it were not clipped.
        pick("large.bmp");
        const QImage frame = grabbed(frame2());
        const QRect box = control<platform::PictureBox>(*form_, "Picture1")->geometry();
        // Cut off at the inner area: the border and the bars stay as they were.
        QCOMPARE(frame.pixel(box.left() + 10, box.top() + 10), qRgb(255, 0, 0));
        const QRect bar = control<QScrollBar>(*form_, "VScroll")->geometry();
        const QList<QColor> picture = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
        // A point on the left border, one on the right border and the middle of the vertical bar,
        // all in Frame2's coordinates like the grab. None may have one of the picture's four
        // colours.
        for (const QPoint& outside : {QPoint(box.left(), box.top() + 10),
                                      QPoint(box.right(), box.bottom() - 10), bar.center()}) {
            const QColor seen = frame.pixelColor(outside);
            QVERIFY2(!picture.contains(seen), qPrintable(QString("%1,%2 shows the picture: %3")
                                                             .arg(outside.x())
                                                             .arg(outside.y())
                                                             .arg(seen.name())));
        }
    }

    void badFileGivesOneBoxAndKeepsTheViews_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("garbage named .jpg") << "garbage.jpg";
        // A sound picture, refused for its format alone.
        QTest::newRow("a PNG") << "real.png";
        QTest::newRow("header claiming 60000 by 60000") << "huge.bmp";
        QTest::newRow("deleted after listing") << "deleted.bmp";
        QTest::newRow("unreadable") << "locked.bmp";
        QTest::newRow("a metafile cut short") << "cut.wmf";
        QTest::newRow("a JPEG only its decoder refuses") << "refused.jpg";
    }
    void badFileGivesOneBoxAndKeepsTheViews() {
        QFETCH(QString, name);
        // Gives both views something to keep; with empty views a wrongly cleared one would go
        // unnoticed.
        pick("quadrants.bmp");
        // The cache key changes when a view is given another image, so even reloading the same
        // picture would be noticed, which comparing pixels could not show.
        const qint64 previewBefore = preview()->picture().cacheKey();
        const qint64 fullSizeBefore = fullSize()->picture().cacheKey();
        // The form has already listed the folder, so the entry can still be clicked once its file
        // is gone.
        if (name == "deleted.bmp")
            QVERIFY(QFile::remove(folder_ + "/deleted.bmp"));
        {
            // Lives for the click alone, so deleted.bmp is written again after it has gone.
            const AsNobody user;
            pick(name);
        }
        // One box per click, although two views wanted the picture. The caption changes to the
        // chosen file even so.
        QCOMPARE(desktop().boxes.size(), 1);
        QCOMPARE(desktop().boxes.first(),
                 (RecordingDesktop::Box{"Formato Inválido", 16, "Error Tarvola"}));
        QCOMPARE(frame2()->caption(), folder_ + "/" + name);
        QCOMPARE(preview()->picture().cacheKey(), previewBefore);
        QCOMPARE(fullSize()->picture().cacheKey(), fullSizeBefore);
        // Restores the listing for the forms that later tests open on this folder.
        if (name == "deleted.bmp")
            write(folder_ + "/deleted.bmp", QByteArray());
    }

    void copyThatCannotBeMadeGivesOneBoxAndKeepsThatView_data() {
        QTest::addColumn<bool>("previewFails");
        QTest::addColumn<bool>("fullSizeFails");
        QTest::newRow("preview") << true << false;
        QTest::newRow("full-size view after the preview") << false << true;
        QTest::newRow("both") << true << true;
    }
    void copyThatCannotBeMadeGivesOneBoxAndKeepsThatView() {
        QFETCH(bool, previewFails);
        QFETCH(bool, fullSizeFails);
        // Comes before the limits are set, so both views hold the red-cornered picture that a
        // failed copy must leave in place.
        pick("quadrants.bmp");
        // As if memory ran out for the copy that a view draws from.
        if (previewFails)
            preview()->setCopyLimit(1000);
        if (fullSizeFails)
            fullSize()->setCopyLimit(1000);
        pick("cyan.bmp");
        QCOMPARE(desktop().boxes.size(), 1);
        QCOMPARE(desktop().boxes.first(),
                 (RecordingDesktop::Box{"Formato Inválido", 16, "Error Tarvola"}));
        QCOMPARE(frame2()->caption(), folder_ + "/cyan.bmp");
        // Each view is judged by itself: red is the corner of the old picture, cyan the new one. A
        // failure in one must not keep the other from changing.
        QCOMPARE(preview()->picture().pixel(10, 10),
                 previewFails ? qRgb(255, 0, 0) : qRgb(0, 255, 255));
        // The control's size follows its picture, so a failed copy keeps 200 by 100 as well as the
        // old pixels.
        QCOMPARE(fullSize()->size(), fullSizeFails ? QSize(200, 100) : QSize(120, 80));
        QCOMPARE(fullSize()->picture().pixel(10, 10),
                 fullSizeFails ? qRgb(255, 0, 0) : qRgb(0, 255, 255));
    }

    void metafileShowsAtItsNaturalSize() {
        pick("drawing.wmf");
        QVERIFY(desktop().boxes.isEmpty());
        // 400 by 300 pixels at 96 DPI, drawn over a transparent ground.
        QCOMPARE(fullSize()->size(), QSize(400, 300));
        QCOMPARE(preview()->picture().size(), QSize(137, 129));
        // The centre of 137 by 129. A fully transparent pixel reads as 0, so any other value means
        // the drawing reached it.
        QVERIFY(preview()->picture().pixel(68, 64) != 0u);
    }

    void failureBeforeAnyPictureLeavesBothViewsEmpty() {
        pick("garbage.jpg");
        QCOMPARE(desktop().boxes.size(), 1);
        QVERIFY(preview()->picture().isNull());
        QVERIFY(fullSize()->picture().isNull());
        // The size from the form's layout; a failed load must not resize the control.
        QCOMPARE(fullSize()->size(), QSize(81, 97));
    }

    void goodFileAfterABadOneGivesNoBox() {
        pick("garbage.jpg");
        pick("quadrants.bmp");
        // The one box is from garbage.jpg; the good file adds none.
        QCOMPARE(desktop().boxes.size(), 1);
        QCOMPARE(fullSize()->size(), QSize(200, 100));
        QVERIFY(!preview()->picture().isNull());
    }

    // Puts a smaller picture under the same path and clicks the same entry again. A view that kept
    // pictures by name would still be 200 by 100.
    void everyClickReadsTheFileAgain() {
        pick("quadrants.bmp");
        QVERIFY(QFile::remove(folder_ + "/quadrants.bmp"));
        QVERIFY(quadrants(50, 50).save(folder_ + "/quadrants.bmp", "BMP"));
        pick("quadrants.bmp");
        QCOMPARE(fullSize()->size(), QSize(50, 50));
        // Puts the original back, since other tests expect quadrants.bmp at 200 by 100.
        QVERIFY(QFile::remove(folder_ + "/quadrants.bmp"));
        QVERIFY(quadrants(200, 100).save(folder_ + "/quadrants.bmp", "BMP"));
    }

    void pickWhileScrolledKeepsTheOffset() {
        pick("small.jpg");
        fullSize()->setLeft(-300);
        fullSize()->setTop(-200);
        pick("quadrants.bmp");
        QCOMPARE(fullSize()->left(), -300.0f);
        QCOMPARE(fullSize()->top(), -200.0f);
        // Positions are set in twips, 15 to the pixel: -300 / 15 is -20, and -200 / 15 is -13.3,
        // which lands on -13. left() and top() still return the unrounded values.
        QCOMPARE(fullSize()->pos(), QPoint(-20, -13));
        pick("garbage.jpg");
        QCOMPARE(fullSize()->pos(), QPoint(-20, -13));
        // The offset was set on the control directly, so the bar stays at 0, and picking a file
        // does not bring the two into step.
        QCOMPARE(control<QScrollBar>(*form_, "HScroll")->value(), 0);
    }

    void fileInTheRootFolderGetsNoSecondSeparator() {
        // The process number keeps runs at the same time from using each other's file.
        const QString name = QStringLiteral("tarvola-root-test-%1.bmp").arg(getpid());
        if (!quadrants(20, 10).save("/" + name, "BMP"))
            QSKIP("the root folder is not writable here");
        // Opened after the file is saved, because the list has to contain it.
        openOn("/");
        QCOMPARE(files()->path(), QString("/"));
        pick(name);
        // Removed before the checks: a failing QCOMPARE returns at once and would leave the file
        // in the root folder.
        QFile::remove("/" + name);
        QCOMPARE(frame2()->caption(), "/" + name);
        QVERIFY(desktop().boxes.isEmpty());
        QCOMPARE(fullSize()->size(), QSize(20, 10));
    }
};

QTEST_MAIN(TestPictureOpening)
#include "test_picture_opening.moc"
