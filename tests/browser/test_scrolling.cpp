/*
 * Drives a real browser form through its file list and scroll bars and checks, pixel by pixel,
 * where the chosen picture lands in the view. The pictures carry their own coordinates as colours,
 * so a single grabbed pixel tells the offset and also which file is showing. Scroll values are
 * twips and drawing is in whole pixels, so the tests give both numbers. Fixture files are written
 * once, while each test or data row gets a fresh form and a fresh grab of the empty view, against
 * which later grabs are compared.
 */
#include "browser/form2.h"
#include "platform/controls/dirlistbox.h"
#include "platform/controls/drivelistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/patternbox.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/scrollbar.h"
#include "platform/desktop/fonts.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"
#include "support/scrollbarprobe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every pixel tells where it lies: red and green hold the low bytes of its
// position plus the picture's origin, blue the high bits. Two pictures with
// different origins tell apart which of them shows.
QImage coordinatePicture(QSize size, QPoint origin = {}) {
    // The blue byte has four bits for each axis, so a position plus origin can be told apart up to
    // 4095. Position (1020, 1013) gives red 252, green 245 and blue 3 << 4 | 3 = 51.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int px = x + origin.x();
            const int py = y + origin.y();
            line[x] = qRgb(px & 255, py & 255, (px >> 8) << 4 | (py >> 8));
        }
    }
    return image;
}

// Inverse of the colouring in coordinatePicture(): blue 51 with red 252 and green 245 gives x = 3
// * 256 + 252 = 1020 and y = 3 * 256 + 245 = 1013. The result includes the picture's origin.
QPoint positionOf(QRgb pixel) {
    return {(qBlue(pixel) >> 4) << 8 | qRed(pixel), (qBlue(pixel) & 15) << 8 | qGreen(pixel)};
}

// What a probe finds where neither picture covers the view.
constexpr QPoint kBackground(-1, -1);

// Lies beyond every position in coordinates.bmp, which ends at (899, 699), so a position read from
// one picture can't be mistaken for one from the other.
constexpr QPoint kOtherOrigin(1000, 1000);

enum class Action { AddArrow, SubArrow, AddTrack, EndKey };

} // namespace

// QTest::addColumn<Action> accepts only a declared metatype, and the macro has to stand outside
// the namespace.
Q_DECLARE_METATYPE(Action)

// The full-size view at 96 DPI, 15 twips to the pixel.
class TestScrolling : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    // Lies inside root_, so the fixtures go when the temporary directory is destroyed.
    QString folder_;
    std::unique_ptr<RecordingDesktopScope> desktop_;
    std::unique_ptr<browser::Form2> form_;
    // The view as grabbed in init(), before any picture is picked. It must come from the same form
    // as the later grabs.
    QImage emptyView_;

    platform::ScrollBar* bar(const QString& name) const {
        return control<platform::ScrollBar>(*form_, name.toLatin1().constData());
    }
    platform::ImageControl* scrollpicture() const {
        return control<platform::ImageControl>(*form_, "scrollpicture");
    }
    // Points passed to shownAt() are in this widget's coordinates, with (0, 0) at its top-left
    // pixel.
    QWidget* view() const { return control<platform::PictureBox>(*form_, "Picture1")->innerArea(); }
    RecordingDesktop& desktop() const { return **desktop_; }

    // Opens a file the way a user does, by its entry in the list, so the name must be in the
    // folder and pass the current pattern. The failure message is the name.
    void pick(const QString& name) {
        QVERIFY2(clickEntry(control<platform::FileListBox>(*form_, "Filelistbox"), name),
                 qPrintable(name));
    }

    // Which pixel of which picture the view shows at point; kBackground where
    // the view shows what it showed before any picture.
    QPoint shownAt(QPoint point) const {
        // The comparison with the empty view comes first because a background colour would
        // otherwise be decoded into some meaningless position.
        const QRgb pixel = grabbed(view()).pixel(point);
        return pixel == emptyView_.pixel(point) ? kBackground : positionOf(pixel);
    }

    // Checks the invariant and where the picture is drawn, at the view's two
    // far corners.
    void expectOffset(int horizontal, int vertical, QPoint pixels, QPoint origin = {}) {
        // The bars hold twips and the picture sits at the negated value. The pixel offset is
        // passed separately because it is rounded: 200 twips are 13.33 pixels, expected as 13.
        QCOMPARE(bar("HScroll")->value(), horizontal);
        QCOMPARE(bar("VScroll")->value(), vertical);
        QCOMPARE(scrollpicture()->left(), float(-horizontal));
        QCOMPARE(scrollpicture()->top(), float(-vertical));
        // Checking the far corner as well shows that the picture is drawn at its own size and
        // reaches across the view. A check of (0, 0) alone would also pass for a scaled picture.
        const QPoint farCorner(view()->width() - 1, view()->height() - 1);
        QCOMPARE(shownAt({0, 0}), origin + pixels);
        QCOMPARE(shownAt(farCorner), origin + pixels + farCorner);
    }

private slots:
    void initTestCase() {
        // Runs once, before init() builds the first form.
        platform::installFonts();
        folder_ = root_.path() + "/Fotos";
        QVERIFY(QDir().mkpath(folder_ + "/Sub"));
        // Large enough to cover the view even after the offsets of 20 and 13 pixels that the tests
        // use, as the far-corner check needs.
        QVERIFY(coordinatePicture({900, 700}).save(folder_ + "/coordinates.bmp", "BMP"));
        QVERIFY(coordinatePicture({800, 600}, kOtherOrigin).save(folder_ + "/other.bmp", "BMP"));
        // 32767 twips round to 2184 pixels.
        QVERIFY(coordinatePicture({2184, 60}).save(folder_ + "/wide.bmp", "BMP"));
        // One pixel more than the farthest offset, so column 2184 is the only one left in view
        // when the bar is at its maximum.
        QVERIFY(coordinatePicture({2185, 60}).save(folder_ + "/wider.bmp", "BMP"));
        QVERIFY(coordinatePicture({60, 2184}).save(folder_ + "/tall.bmp", "BMP"));
        QVERIFY(coordinatePicture({60, 2185}).save(folder_ + "/taller.bmp", "BMP"));
        // Has a picture's extension, so it can be picked from the list, but its content is 512
        // letters and opening it has to fail.
        QFile garbage(folder_ + "/garbage.bmp");
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(512, 'x'));
    }

    void init() {
        // The recording desktop and its volumes must be in place before the form is constructed,
        // and it has to outlive the form.
        desktop_ = std::make_unique<RecordingDesktopScope>();
        desktop().volumeList = {{"/", "", true}, {root_.path(), "", true}};
        const QString previous = QDir::currentPath();
        // The form is constructed with the fixture folder as the current directory, which is how
        // its file list comes to show the fixtures. The former directory is put back at once, so
        // that it doesn't leak into later tests.
        QDir::setCurrent(folder_);
        form_ = std::make_unique<browser::Form2>();
        QDir::setCurrent(previous);
        form_->present();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // Taken only after the window is active and before any pick(), as the reference for
        // kBackground.
        emptyView_ = grabbed(view());
    }
    void cleanup() {
        // Reverse of the order in init(): the form goes while the desktop it was built on still
        // exists.
        form_.reset();
        desktop_.reset();
    }

    void freshWindowShowsThePictureAtTheCorner() {
        // At value 0 the thumb touches the first arrow. QRect::right() and bottom() name the last
        // pixel inside, hence the + 1.
        QCOMPARE(scrollBarPart(bar("HScroll"), QStyle::SC_ScrollBarSlider).left(),
                 scrollBarPart(bar("HScroll"), QStyle::SC_ScrollBarSubLine).right() + 1);
        QCOMPARE(scrollBarPart(bar("VScroll"), QStyle::SC_ScrollBarSlider).top(),
                 scrollBarPart(bar("VScroll"), QStyle::SC_ScrollBarSubLine).bottom() + 1);
        pick("coordinates.bmp");
        expectOffset(0, 0, {0, 0});
    }

    void userActionsMoveThePicture_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("pixels");
        QTest::newRow("right arrow, one twip") << "HScroll" << Action::AddArrow << 1 << 1 << 0;
        QTest::newRow("track right of the thumb") << "HScroll" << Action::AddTrack << 1 << 1 << 0;
        QTest::newRow("down arrow, one twip") << "VScroll" << Action::AddArrow << 1 << 1 << 0;
        QTest::newRow("track below the thumb") << "VScroll" << Action::AddTrack << 1 << 1 << 0;
        // 7 / 15 = 0.47 rounds down to 0 and 8 / 15 = 0.53 rounds up to 1. These two rows tell
        // rounding from truncation, which would give 0 for both.
        QTest::newRow("7 twips round to no pixel") << "HScroll" << Action::AddArrow << 7 << 7 << 0;
        QTest::newRow("8 twips round to a pixel") << "VScroll" << Action::AddArrow << 8 << 8 << 1;
        QTest::newRow("15 right arrows, a pixel") << "HScroll" << Action::AddArrow << 15 << 15 << 1;
        QTest::newRow("15 down arrows, a pixel") << "VScroll" << Action::AddArrow << 15 << 15 << 1;
        // The bar is already at its minimum, so the click must leave both the value and the
        // picture alone.
        QTest::newRow("left arrow at 0") << "HScroll" << Action::SubArrow << 1 << 0 << 0;
        QTest::newRow("up arrow at 0") << "VScroll" << Action::SubArrow << 1 << 0 << 0;
    }
    // Each bar moves its own axis only.
    void userActionsMoveThePicture() {
        QFETCH(QString, name);
        QFETCH(Action, action);
        QFETCH(int, times);
        QFETCH(int, value);
        QFETCH(int, pixels);
        pick("coordinates.bmp");
        const QStyle::SubControl part = action == Action::AddArrow   ? QStyle::SC_ScrollBarAddLine
                                        : action == Action::SubArrow ? QStyle::SC_ScrollBarSubLine
                                                                     : QStyle::SC_ScrollBarAddPage;
        for (int i = 0; i < times; ++i)
            clickScrollBarPart(bar(name), part);
        // The other axis is expected at exactly 0, so a bar that moved both would fail here.
        if (name == "HScroll")
            expectOffset(value, 0, {pixels, 0});
        else
            expectOffset(0, value, {0, pixels});
    }

    void dragMovesThePictureMoveByMove_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("HScroll") << "HScroll";
        QTest::newRow("VScroll") << "VScroll";
    }
    void dragMovesThePictureMoveByMove() {
        QFETCH(QString, name);
        pick("coordinates.bmp");
        platform::ScrollBar* dragged = bar(name);
        const bool horizontal = name == "HScroll";
        QList<int> seen;
        // The callback checks the picture during the drag, after each move, and not just at the
        // end. seen gathers the values, and its size proves that the checks ran.
        dragThumb(dragged, 20, 4, [&] {
            const int value = dragged->value();
            seen << value;
            // Dividing by 15.0 keeps the fraction for qRound(). Integer division would turn 8
            // twips into 0 pixels, where 1 is expected.
            const QPoint pixels =
                horizontal ? QPoint(qRound(value / 15.0), 0) : QPoint(0, qRound(value / 15.0));
            expectOffset(horizontal ? value : 0, horizontal ? 0 : value, pixels);
        });
        QCOMPARE(seen.size(), 4);
        QVERIFY(seen.first() > 0);
        // Once dragThumb() has returned, the bar and the picture must still be where the last move
        // left them.
        QCOMPARE(dragged->value(), seen.last());
        QCOMPARE(horizontal ? scrollpicture()->left() : scrollpicture()->top(),
                 float(-seen.last()));
    }

    void upperLimit_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPoint>("edge");    // the first pixel of the view's edge row or column
        QTest::addColumn<QPoint>("showing"); // what the picture shows there
        // A 2184-pixel picture has columns 0 to 2183. Shifted left by 2184, its last column lies
        // just outside the view. Row 30 is halfway down the 60-pixel height, well inside the
        // picture.
        QTest::newRow("2184 pixels wide: out of sight")
            << "HScroll"
            << "wide.bmp" << QPoint(0, 30) << kBackground;
        QTest::newRow("2185 pixels wide: its last column shows")
            << "HScroll"
            << "wider.bmp" << QPoint(0, 30) << QPoint(2184, 30);
        QTest::newRow("2184 pixels tall: out of sight")
            << "VScroll"
            << "tall.bmp" << QPoint(30, 0) << kBackground;
        QTest::newRow("2185 pixels tall: its last row shows")
            << "VScroll"
            << "taller.bmp" << QPoint(30, 0) << QPoint(30, 2184);
    }
    // The End key on a focused bar takes it to 32767 twips.
    void upperLimit() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QPoint, edge);
        QFETCH(QPoint, showing);
        pick(file);
        bar(name)->setFocus();
        QTest::keyClick(bar(name), Qt::Key_End);
        QCOMPARE(bar(name)->value(), 32767);
        // A float holds 32767 exactly, so the comparison needs no tolerance.
        QCOMPARE(name == "HScroll" ? scrollpicture()->left() : scrollpicture()->top(), -32767.0f);
        QCOMPARE(shownAt(edge), showing);
        // Beyond that edge only the title picture and black, where they always were.
        const QPoint next = edge + (name == "HScroll" ? QPoint(1, 0) : QPoint(0, 1));
        QCOMPARE(shownAt(next), kBackground);
        QCOMPARE(shownAt({300, 300}), kBackground);
    }

    void barsMovedBeforeAnyPictureMoveNothingUntilOneOpens() {
        bar("HScroll")->setValue(300);
        bar("VScroll")->setValue(200);
        // Without a picture the bars keep their values but the view must not change at all. The
        // values take effect with the first picture: 300 / 15 = 20 and 200 / 15 = 13.33, drawn at
        // 13.
        QCOMPARE(grabbed(view()), emptyView_);
        pick("coordinates.bmp");
        expectOffset(300, 200, {20, 13});
    }

    void offsetOutlastsOtherActions_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QPoint>("origin");
        // The offset stays while the origin changes, so the view's corner must now read (1020,
        // 1013). In the other rows the first picture has to remain, with origin (0, 0).
        QTest::newRow("another picture") << "another picture" << kOtherOrigin;
        QTest::newRow("a failed opening") << "a failed opening" << QPoint();
        QTest::newRow("a folder change") << "a folder change" << QPoint();
        QTest::newRow("a drive change") << "a drive change" << QPoint();
        QTest::newRow("a pattern change") << "a pattern change" << QPoint();
    }
    void offsetOutlastsOtherActions() {
        QFETCH(QString, action);
        QFETCH(QPoint, origin);
        pick("coordinates.bmp");
        bar("HScroll")->setValue(300);
        bar("VScroll")->setValue(200);
        expectOffset(300, 200, {20, 13});
        if (action == "another picture") {
            pick("other.bmp");
        } else if (action == "a failed opening") {
            pick("garbage.bmp");
            // The one recorded box proves that the opening really was tried and refused. Otherwise
            // an ignored click would pass as a kept offset.
            QCOMPARE(desktop().boxes.size(), 1);
        } else if (action == "a folder change") {
            auto* folders = control<platform::DirListBox>(*form_, "Dirlistbox");
            folders->setPath(folder_ + "/Sub");
            QCOMPARE(folders->path(), folder_ + "/Sub");
        } else if (action == "a pattern change") {
            auto* patterns = control<platform::PatternBox>(*form_, "Combo");
            patterns->setFocus();
            QTest::keyClick(patterns, Qt::Key_Down);
            QCOMPARE(control<platform::FileListBox>(*form_, "Filelistbox")->pattern(),
                     QString("*.bmp"));
        } else {
            // Serves the "a drive change" row. The expected drive is the second of the two volumes
            // that init() lists.
            auto* drives = control<platform::DriveListBox>(*form_, "Drivelistbox");
            drives->setFocus();
            QTest::keyClick(drives, Qt::Key_Down);
            QCOMPARE(drives->drive(), root_.path());
        }
        expectOffset(300, 200, {20, 13}, origin);
    }

    void largePictureIsCutAtTheInnerEdges() {
        auto* box = control<platform::PictureBox>(*form_, "Picture1");
        QWidget* frame = box->parentWidget();
        // The grab is of the parent, because the box's border lies outside the view that the other
        // checks look at.
        const QImage before = grabbed(frame);
        pick("coordinates.bmp");
        bar("HScroll")->setValue(300);
        bar("VScroll")->setValue(200);
        const QImage after = grabbed(frame);
        // The box's border all round stays as it was.
        const QRect outer = box->geometry();
        // Both rectangles are in the parent's coordinates, the same as the grabbed images. Taking
        // frameWidth() off each side leaves the part where the picture may be drawn, and every
        // other pixel of the box must match the earlier grab.
        const QRect inner = QRect(box->mapTo(frame, QPoint()), box->size())
                                .marginsRemoved(QMargins(box->frameWidth(), box->frameWidth(),
                                                         box->frameWidth(), box->frameWidth()));
        for (int x = outer.left(); x <= outer.right(); ++x)
            for (int y = outer.top(); y <= outer.bottom(); ++y)
                if (!inner.contains(x, y))
                    QVERIFY2(after.pixel(x, y) == before.pixel(x, y),
                             qPrintable(QString("%1,%2").arg(x).arg(y)));
        expectOffset(300, 200, {20, 13});
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestScrolling)
#include "test_scrolling.moc"
