/*
 * Drives the start window, and its hand-over to the main window, with simulated clicks and keys,
 * while a recording desktop logs the commands and beeps that result. Every test begins with a new
 * desktop scope, a new set of program windows and the start window opened by start(). Geometry,
 * fonts, colours, stacking order and the desktop's log are then compared with fixed values. Slots
 * ending in _data supply rows to the slot of the same name without the suffix, which runs once per
 * row.
 */
#include "app/mailsettings.h"
#include "app/programwindows.h"
#include "browser/form2.h"
#include "info/form1.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/patternbox.h"
#include "platform/desktop/fonts.h"
#include "platform/window/error.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

namespace {

// Deferred deletes are delivered first, because a widget released with deleteLater() stays in
// topLevelWidgets() until that event is handled. Hidden windows are left out, so a caller can
// compare the whole list with the windows it expects on screen.
QList<QWidget*> visibleWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QWidget*> visible;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            visible.append(window);
    return visible;
}

// Counts hidden windows too, unlike visibleWindows(), so a false result means that no main window
// was even created.
bool mainWindowExists() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<browser::Form2*>(window))
            return true;
    return false;
}

// A main window that cannot be shown.
class FailingShow : public platform::WindowShow {
public:
    // Throws before any widget is returned, so the code that asked for the window has to cope with
    // an exception and not with a null result.
    QWidget* showWindow() override { throw platform::Error(platform::kOutOfMemory); }
};

} // namespace

// The start window and start-up, at 96 DPI, 15 twips to the pixel.
class TestForm1 : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingDesktopScope> desktop_;
    // Holds the start window and the main window of the test. It is filled after desktop_ and
    // reset before it, so the windows live entirely within the desktop scope.
    std::unique_ptr<app::ProgramWindows> windows_;
    // Turns null by itself when the window is destroyed, so a test can see the unloading without
    // touching a dead object.
    QPointer<info::Form1> form_;

    // Dereferences form_, so it may be called only while the start window still exists.
    template <typename Control = QWidget> Control* named(const char* name) const {
        return control<Control>(*form_, name);
    }
    // The first star reaches the scope owned by the unique_ptr, the second the desktop inside that
    // scope.
    RecordingDesktop& desktop() const { return **desktop_; }

private slots:
    // Runs once, ahead of the first init(). The label tests expect particular font families, and
    // self-sizing labels get their extent from the metrics of the face in use.
    void initTestCase() { platform::installFonts(); }

    // The desktop scope has to stand before start() runs, since start-up may already use the
    // desktop. A failed check in here makes QtTest skip the test function itself.
    void init() {
        desktop_ = std::make_unique<RecordingDesktopScope>();
        desktop().volumeList = {{"/", "", true}};
        windows_ = std::make_unique<app::ProgramWindows>();
        windows_->start();
        form_ = windows_->startWindow().window();
        QVERIFY(form_);
        QVERIFY(QTest::qWaitForWindowExposed(form_));
    }
    // Releases the windows before the desktop they were started under. This also takes down the
    // main window that the OK picture test leaves open. The last check blames a leftover window on
    // the test that caused it, before it can upset the next comparison of visibleWindows().
    void cleanup() {
        windows_.reset();
        desktop_.reset();
        QVERIFY(visibleWindows().isEmpty());
    }

    // Start-up must show one window and create no main window, not even a hidden one. The empty
    // log shows that it ran no command and did not beep.
    void opensAloneCentredAndFrameless() {
        QCOMPARE(visibleWindows(), QList<QWidget*>{form_});
        QVERIFY(!mainWindowExists());
        QVERIFY(desktop().log.isEmpty());
        QCOMPARE(form_->windowTitle(), QString("Tarvola"));
        QVERIFY(form_->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form_->size(), QSize(416, 267));
        // Measured against the full screen geometry and not the available part, so desktop panels
        // do not shift the expected centre.
        QCOMPARE(form_->frameGeometry().center(),
                 QGuiApplication::primaryScreen()->geometry().center());
        QVERIFY(form_->windowIcon().availableSizes().contains(QSize(32, 32)));
        // A point on bare background: Line2 begins at y 15, Line1 covers x 15 to 17 and Line4 x
        // 399 to 401.
        QCOMPARE(grabbed(form_).pixelColor(200, 5), QColor(0, 0, 0));
        QCOMPARE(form_->focusWidget(), nullptr); // nothing takes the focus
    }

    // An empty container stands for the form itself. Rectangles are relative to the parent: Label6
    // at (16, 72) in Frame1, which is at (24, 144), appears at (40, 216) on the form.
    void elementsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("Frame1") << "Frame1"
                                << "" << QRect(24, 144, 265, 97);
        QTest::newRow("Label6") << "Label6"
                                << "Frame1" << QRect(16, 72, 233, 17);
        QTest::newRow("Label4") << "Label4"
                                << "Frame1" << QRect(16, 32, 145, 17);
        QTest::newRow("Label3") << "Label3"
                                << "Frame1" << QRect(16, 16, 217, 17);
        QTest::newRow("Image2, its picture's size") << "Image2"
                                                    << "" << QRect(368, 224, 28, 21);
        QTest::newRow("Image1, its picture's size") << "Image1"
                                                    << "" << QRect(24, 24, 60, 80);
        // Three pixels wide, centred on the stored points.
        QTest::newRow("Line4") << "Line4"
                               << "" << QRect(399, -1, 3, 267);
        // Covers x -1 to 417 and y 247 to 249, which is a line from x 0 to 416 at y 248 with one
        // pixel added on every side. The form, 416 wide, clips the ends.
        QTest::newRow("Line3") << "Line3"
                               << "" << QRect(-1, 247, 419, 3);
        QTest::newRow("Line2") << "Line2"
                               << "" << QRect(-1, 15, 419, 3);
        QTest::newRow("Line1") << "Line1"
                               << "" << QRect(15, -1, 3, 267);
    }
    // The parent is compared as well as the rectangle, because the same rectangle under another
    // parent would lie elsewhere on the form.
    void elementsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, pixels);
        QWidget* element = named(name.toLatin1().constData());
        QCOMPARE(element->geometry(), pixels);
        QCOMPARE(element->parentWidget(), container.isEmpty()
                                              ? static_cast<QWidget*>(form_)
                                              : named(container.toLatin1().constData()));
    }

    // Self-sizing labels take their text's extent from their stored corner.
    void selfSizingLabels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("family");
        QTest::newRow("Label1") << "Label1" << QPoint(80, 32) << "Velmor"
                                << "Z003";
        QTest::newRow("Label2") << "Label2" << QPoint(152, 80) << "Tarvola"
                                << "Z003";
        // This corner is relative to Frame1, so the label starts at (40, 192) on the form.
        QTest::newRow("Label5") << "Label5" << QPoint(16, 48) << QString(app::AuthorMail)
                                << "Liberation Sans";
    }
    void selfSizingLabels() {
        QFETCH(QString, name);
        QFETCH(QPoint, corner);
        QFETCH(QString, caption);
        QFETCH(QString, family);
        auto* label = named<platform::Label>(name.toLatin1().constData());
        QCOMPARE(label->caption(), caption);
        QCOMPARE(label->pos(), corner);
        // The expected size comes from the label's own font, so the test does not depend on fixed
        // text widths.
        const QFontMetrics metrics(label->font());
        QCOMPARE(label->size(), QSize(metrics.horizontalAdvance(caption), metrics.height()));
        // QFontInfo tells which face was really found, while the font itself only repeats the
        // request. A missing font therefore fails here, and the message names its substitute.
        QVERIFY2(QFontInfo(label->font()).family().startsWith(family),
                 qPrintable(QFontInfo(label->font()).family()));
    }

    // The fixed labels' texts fit their rectangles in the face actually used.
    void fixedLabelsHoldTheirTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Label3") << "Label3"
                                << " Desenvolvido por Ednar Coltavi Ruspen ";
        QTest::newRow("Label4") << "Label4"
                                << "E-Mail:";
        QTest::newRow("Label6") << "Label6"
                                << "Plataforma Windows 95/98 32bits  Ano:2000";
    }
    void fixedLabelsHoldTheirTexts() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        auto* label = named<platform::Label>(name.toLatin1().constData());
        QCOMPARE(label->caption(), caption);
        QCOMPARE(QFontInfo(label->font()).family(), QString("Liberation Sans"));
        // At 96 DPI, 8.25 points are 8.25 × 96 / 72 = 11 pixels.
        QCOMPARE(label->font().pointSizeF(), 8.25);
        const QFontMetrics metrics(label->font());
        // On failure the message gives the measured text width, to be held against the label's
        // fixed width.
        QVERIFY2(metrics.horizontalAdvance(caption) <= label->width(),
                 qPrintable(QString::number(metrics.horizontalAdvance(caption))));
        QVERIFY(metrics.height() <= label->height());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    }

    void titlesInRedScriptAndTheLinkInBlue() {
        for (const char* name : {"Label1", "Label2"}) {
            auto* title = named<platform::Label>(name);
            QCOMPARE(title->font().pointSizeF(), 36.0);
            QCOMPARE(title->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        }
        auto* link = named<platform::Label>("Label5");
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        // The hot spot tells the link cursor apart without comparing its image. Label3 serves as
        // the counter-example with the plain arrow.
        QCOMPARE(link->cursor().hotSpot(), QPoint(12, 1));
        QCOMPARE(named("Image2")->cursor().hotSpot(), QPoint(12, 1));
        QCOMPARE(named("Label3")->cursor().shape(), Qt::ArrowCursor);
    }

    // Where two elements overlap, the one listed first is in front.
    void overlapsTakeClicksAsListed_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("front");
        // One pixel inside Label2's corner at (152, 80), and within Label1 as well.
        QTest::newRow("Label2 over Label1") << QPoint(153, 81) << "Label2";
        // Image1 covers x 24 to 83 and Label1 starts at x 80, so x 82 lies in both.
        QTest::newRow("Label1 over Image1") << QPoint(82, 60) << "Label1";
        // Both lines cover this point, yet the empty name expects childAt() to find neither of
        // them.
        QTest::newRow("Line2 crossing Line1") << QPoint(16, 16) << "";
    }
    void overlapsTakeClicksAsListed() {
        QFETCH(QPoint, at);
        QFETCH(QString, front);
        QWidget* found = form_->childAt(at);
        QCOMPARE(found ? found->objectName() : QString(), front);
        if (front == "Label2") {
            QVERIFY(named("Label1")->geometry().contains(at));
            // The hidden part of Label1 shows Label2's black, not red script.
            QVERIFY(named("Label1")->geometry().intersects(named("Label2")->geometry()));
        }
        if (front == "Label1")
            QVERIFY(named("Image1")->geometry().contains(at));
    }

    // A parent's children() list runs from the back of the stack to the front, so a smaller index
    // means further behind. The pixel at (200, 16) is on the middle row of Line2 and shows that
    // the line is still seen where nothing covers it.
    void linesLieBehindEverything() {
        const QObjectList stack = form_->children();
        const auto depth = [&](const char* name) { return stack.indexOf(named(name)); };
        for (const char* line : {"Line1", "Line2", "Line3", "Line4"})
            for (const char* other : {"Frame1", "Image2", "Label2", "Label1", "Image1"})
                QVERIFY2(depth(line) < depth(other), line);
        QCOMPARE(grabbed(form_).pixelColor(200, 16), QColor(255, 0, 0));
    }

    void authorMailWiderThanTheFrameIsCutAtItsEdge() {
        auto* link = named<platform::Label>("Label5");
        auto* frame = named<platform::Frame>("Frame1");
        link->setCaption("a.very.long.address.for.the.author.of.this.program@example.com");
        QVERIFY(link->geometry().right() > frame->width());
        // visibleRegion() uses the label's own coordinates. The frame is 265 wide, so its last
        // column is 264, which is column 264 - 16 = 248 of the label.
        QCOMPARE(link->visibleRegion().boundingRect().right(), frame->width() - 1 - link->x());
        QCOMPARE(link->pos(), QPoint(16, 48));
    }

    // Repeated clicks show that the link keeps working and that the command precedes the beep each
    // time. The fourth click, with the shell failing, must leave the log at its 3 × 2 = 6 entries.
    void mailLinkMailsAndBeepsEachTime() {
        for (int click = 0; click < 3; ++click)
            QTest::mouseClick(named("Label5"), Qt::LeftButton, {}, {5, 5});
        QCOMPARE(desktop().log,
                 (QStringList{"command", "beep", "command", "beep", "command", "beep"}));
        for (const RecordingDesktop::Command& command : desktop().commands)
            QCOMPARE(command,
                     (RecordingDesktop::Command{QString("start mailto:") + app::AuthorMail, 2}));
        QCOMPARE(visibleWindows(), QList<QWidget*>{form_});

        desktop().shellFails = true;
        QTest::mouseClick(named("Label5"), Qt::LeftButton, {}, {5, 5});
        QCOMPARE(desktop().log.size(), 6); // no beep without the command
    }

    void okPictureShowsTheMainWindowThenUnloads() {
        bool mainShownBeforeUnload = false;
        // The handler runs while the start window is being destroyed and notes whether the main
        // window was visible by then. The end state alone could not tell showing before unloading
        // from the reverse order.
        connect(form_, &QObject::destroyed, this, [&] {
            browser::Form2* main = windows_->mainWindow().window();
            mainShownBeforeUnload = main && main->isVisible();
        });
        QTest::mouseClick(named("Image2"), Qt::LeftButton, {}, {14, 10});
        QVERIFY(unloaded(form_));
        QVERIFY(mainShownBeforeUnload);
        browser::Form2* main = windows_->mainWindow().window();
        QCOMPARE(visibleWindows(), QList<QWidget*>{main});
        QVERIFY(main->isMaximized());
        // The pattern list filled once, by the main window's load.
        QCOMPARE(control<platform::PatternBox>(*main, "Combo")->count(), 6);
        // The slot must have let go of the unloaded window and not keep a stale pointer.
        QVERIFY(!windows_->startWindow().window());
    }

    // Uses a start window of its own, wired to FailingShow, beside the one from init(). The object
    // named failing is declared first so that it outlives the window that refers to it. The click
    // must neither unload the window nor let the exception escape, or the user would be left with
    // nothing on screen.
    void startWindowStaysWhenTheMainWindowCannotBeShown() {
        FailingShow failing;
        info::Form1 start(failing);
        start.show();
        QVERIFY(QTest::qWaitForWindowExposed(&start));
        QTest::mouseClick(control<QWidget>(start, "Image2"), Qt::LeftButton, {}, {14, 10});
        QVERIFY(start.isVisible());
        QVERIFY(desktop().log.isEmpty());
    }

    void clicksAndKeysElsewhereDoNothing_data() {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("Label1") << QPoint(100, 40);
        QTest::newRow("Label2") << QPoint(170, 90);
        QTest::newRow("Label3") << QPoint(60, 168);
        QTest::newRow("Label4") << QPoint(45, 184);
        QTest::newRow("Label6") << QPoint(60, 224);
        QTest::newRow("Image1") << QPoint(40, 60);
        QTest::newRow("Frame1") << QPoint(270, 230);
        QTest::newRow("Line3") << QPoint(300, 248);
        QTest::newRow("background") << QPoint(350, 100);
    }
    // Where childAt() finds no element, the form itself takes the click. mouseClick() wants
    // coordinates of its target, hence the mapping: (40, 60) on the form becomes (16, 36) in
    // Image1, which stands at (24, 24).
    void clicksAndKeysElsewhereDoNothing() {
        QFETCH(QPoint, at);
        QWidget* target = form_->childAt(at) ? form_->childAt(at) : form_.data();
        const QPoint local = target->mapFrom(form_, at);
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
        // Return and Escape would accept or reject an ordinary dialog; here they must have no
        // effect.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_F4})
            QTest::keyClick(form_, key);
        QVERIFY(desktop().log.isEmpty());
        QVERIFY(!unloaded(form_));
        QVERIFY(!mainWindowExists());
    }
};

// The generated moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
