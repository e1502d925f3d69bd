/*
 * Turns a small layout table and a menu table into real widgets and checks their geometry,
 * colours, input handling and accessible roles. For each case init builds a new window from
 * kLayout and shows it, the case looks up controls by the name in their row and reads pixels from
 * grabs, and cleanup destroys the window. The menu and window settings cases create windows of
 * their own besides. Tables measure in twips, fifteen to a pixel at 96 DPI, and write colours as
 * blue, green, red, so expected values are converted: 1500 becomes 100 pixels and 0x00FF0000 is
 * blue.
 */
#include "assets.h"
#include "platform/builder/formbuilder.h"
#include "platform/builder/menubuilder.h"
#include "platform/builder/windowsettings.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/desktop/fonts.h"
#include "support/formprobe.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

using platform::ControlKind;

// clang-format off
const platform::LayoutRow kLayout[] = {
    {"Fixed",   ControlKind::Label,      nullptr, {150, 150, 1500, 255},  0, {.caption = "a & b", .backColor = 0x00FF0000, .foreColor = 0x000000FF}},
    {"Grows",   ControlKind::Label,      nullptr, {150, 600, 150, 150},   1, {.caption = "Tarvola", .font = platform::StoredFont{"MS Sans Serif", 8.25, true}, .autoSize = true}},
    {"Text1",   ControlKind::TextBox,    nullptr, {2400, 120, 1500, 1575}, 2, {.text = "one two three four five six seven\r\nsecond\r\n", .disabled = true}},
    {"Ok",      ControlKind::Image,      nullptr, {3000, 1800, 420, 315}, platform::kNoTabIndex, {.picture = &assets::okPicture}},
    {"Box",     ControlKind::PictureBox, nullptr, {150, 1800, 900, 900},  3},
    {"Dark",    ControlKind::Frame,      nullptr, {1200, 1800, 900, 900}, 4, {.backColor = 0x00000000}},
    {"Upright", ControlKind::Line,       nullptr, {}, platform::kNoTabIndex, {.foreColor = 0x000000FF, .ends = {4500, 0, 4500, 300}, .borderWidth = 3}},
    {"Level",   ControlKind::Line,       nullptr, {}, platform::kNoTabIndex, {.foreColor = 0x000000FF, .ends = {0, 4200, 450, 4200}, .borderWidth = 2}},
};

// The second column names the parent, and null puts the item on the bar. Here a parent stands
// before its children. "mnuMore" is both an item of "mnuFile" and the parent of "mnuDeep";
// "mnuHelp" has no children and must stay a plain action.
const platform::MenuRow kMenus[] = {
    {"mnuFile",  nullptr,   "&File"},
    {"mnuQuit",  "mnuFile", "&Quit", "F4"},
    {"mnuMore",  "mnuFile", "More"},
    {"mnuDeep",  "mnuMore", "Deep?"},
    {"mnuHelp",  nullptr,   "Help"},
};
// clang-format on

QColor pixel(QWidget* widget, QPoint at) {
    // Takes a new picture of the widget for each call, with coordinates counted from the widget's
    // own corner. Code that reads many pixels grabs once and keeps the image.
    return grabbed(widget).pixelColor(at);
}

} // namespace

// The controls and window settings that layout tables build, at 96 DPI.
class TestLayoutKinds : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;

    template <typename Control = QWidget> Control* named(const char* name) const {
        return control<Control>(*window_, name);
    }

private slots:
    // Runs once, before any window exists, because the self-sizing label measures its text with
    // its font.
    void initTestCase() { platform::installFonts(); }

    void init() {
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 300);
        platform::buildControls(window_.get(), kLayout);
        window_->show();
        // The cases read pixels and line layout, so they wait until the window is on screen. If
        // this fails, Qt Test does not run the case itself.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void labelShowsItsCaptionInItsColours() {
        auto* label = named<platform::Label>("Fixed");
        // 150, 150, 1500 and 255 twips divided by 15.
        QCOMPARE(label->geometry(), QRect(10, 10, 100, 17));
        QCOMPARE(label->caption(), QString("a & b")); // no access key: shown as it is
        QCOMPARE(label->accessibleName(), QString("a & b"));
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(readable->text(QAccessible::Name), QString("a & b"));
        QCOMPARE(readable->role(), QAccessible::StaticText);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // Opaque: the back colour fills the rectangle beyond the text.
        QCOMPARE(pixel(label, {99, 16}), QColor(0, 0, 255));
        // The text starts at the left edge, in the fore colour.
        const QImage shown = grabbed(label);
        // Searches column by column from the left, so the first hit is the leftmost text pixel.
        // The background has no red, and the threshold of 128 skips the faint edges of smoothed
        // letters. If nothing is found the value stays -1 and the check below fails.
        int firstRed = -1;
        for (int x = 0; x < shown.width() && firstRed < 0; ++x)
            for (int y = 0; y < shown.height(); ++y)
                if (qRed(shown.pixel(x, y)) > 128) {
                    firstRed = x;
                    break;
                }
        QVERIFY2(firstRed >= 0 && firstRed <= 2, qPrintable(QString::number(firstRed)));
    }

    void selfSizingLabelGrowsRightAndDownFromItsCorner() {
        auto* label = named<platform::Label>("Grows");
        QVERIFY(label->font().underline());
        const QFontMetrics metrics(label->font());
        QCOMPARE(label->pos(), QPoint(10, 40));
        // The row asks for 150 by 150 twips, 10 by 10 pixels, but a self-sizing label takes its
        // size from the text and keeps only the corner. The expected size is measured with the
        // label's own font, so it holds whichever font was found.
        QCOMPARE(label->size(), QSize(metrics.horizontalAdvance("Tarvola"), metrics.height()));
        label->setCaption("Tarvola Tarvola");
        QCOMPARE(label->pos(), QPoint(10, 40));
        QCOMPARE(label->width(), metrics.horizontalAdvance("Tarvola Tarvola"));
        // The fixed label keeps its rectangle whatever its caption.
        auto* fixed = named<platform::Label>("Fixed");
        fixed->setCaption("a much longer caption than the rectangle holds");
        QCOMPARE(fixed->geometry(), QRect(10, 10, 100, 17));
    }

    void clicksOnLabelsAndImages_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("label") << "Fixed" << QPoint(90, 8);
        QTest::newRow("image, on the picture") << "Ok" << QPoint(14, 10);
        // The whole rectangle of the image takes clicks, not just the pixels the picture paints.
        QTest::newRow("image, transparent corner") << "Ok" << QPoint(0, 0);
    }
    void clicksOnLabelsAndImages() {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        QWidget* clicked = named(name.toLatin1().constData());
        // A spy is tied to the signal of one class, and label and image each declare their own
        // Click, so the spy is made in the branch that knows the type.
        std::unique_ptr<QSignalSpy> clicks;
        if (auto* label = qobject_cast<platform::Label*>(clicked))
            clicks = std::make_unique<QSignalSpy>(label, &platform::Label::Click);
        else
            clicks = std::make_unique<QSignalSpy>(qobject_cast<platform::ImageControl*>(clicked),
                                                  &platform::ImageControl::Click);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, at);
        QCOMPARE(clicks->size(), 1);
        // The count stays at one from here on: neither another button nor a release outside the
        // rectangle may add to it.
        QTest::mouseClick(clicked, Qt::RightButton, {}, at);
        QCOMPARE(clicks->size(), 1);
        // Pressed here and released elsewhere is no click.
        QTest::mousePress(clicked, Qt::LeftButton, {}, at);
        QTest::mouseRelease(clicked, Qt::LeftButton, {},
                            clicked->rect().bottomRight() + QPoint(5, 5));
        QCOMPARE(clicks->size(), 1);
    }

    void disabledTextBoxKeepsItsTextAndTakesNoInput() {
        auto* box = named<platform::TextBox>("Text1");
        // text() returns the table's CR LF line ends, while Qt's toPlainText() further down gives
        // single newlines for the same content.
        QCOMPARE(box->text(), QString("one two three four five six seven\r\nsecond\r\n"));
        QCOMPARE(box->document()->blockCount(), 3); // the last line break ends an empty line
        QCOMPARE(box->document()->findBlockByNumber(0).text(),
                 QString("one two three four five six seven"));
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The first line is wider than the box: it wraps at blanks.
        const QTextLayout* firstLine = box->document()->firstBlock().layout();
        QVERIFY(firstLine->lineCount() > 1);
        // Starts at the second visual line, as the first has no character before it. The character
        // before each later line must be the blank at which the text was wrapped.
        for (int i = 1; i < firstLine->lineCount(); ++i) {
            const int start = firstLine->lineAt(i).textStart();
            QCOMPARE(box->document()->firstBlock().text().at(start - 1), QChar(' '));
        }
        // Neither focus, selection, typing nor scrolling reaches it.
        box->setFocus();
        QVERIFY(!box->hasFocus());
        // In a scrolling text widget the viewport receives the mouse, so the drag is sent there
        // and not to the box.
        QTest::mousePress(box->viewport(), Qt::LeftButton, {}, {2, 2});
        QTest::mouseMove(box->viewport(), {80, 40});
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, {80, 40});
        QVERIFY(!box->textCursor().hasSelection());
        QTest::keyClicks(box, "x");
        QCOMPARE(box->toPlainText(), QString("one two three four five six seven\nsecond\n"));
        // An angle of -120 is one notch of the wheel towards the user, which would scroll down.
        // The scroll bar is hidden, but its value still holds the position, so zero means the text
        // has not moved.
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), {}, {0, -120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &wheel);
        QCOMPARE(box->verticalScrollBar()->value(), 0);
    }

    void pictureBoxDefaultsToTheButtonFace() {
        auto* box = named<platform::PictureBox>("Box");
        QCOMPARE(box->backColor(), QApplication::palette().color(QPalette::Button));
        // Read from the inner area, so that a border cannot be mistaken for the background. The
        // row for "Box" sets no back colour, which is why the button face is expected.
        QCOMPARE(pixel(box->innerArea(), {20, 20}),
                 QApplication::palette().color(QPalette::Button));
    }

    void frameFillsItselfWithItsBackColour() {
        // The row sets the colour to zero, which must count as black and not as a colour left out.
        QCOMPARE(pixel(named("Dark"), {30, 30}), QColor(0, 0, 0));
    }

    void linesCoverTheirPixelsTakeNoClicksAndReadAsSeparators_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        // 4500 twips is 300 pixels; 3 pixels wide lie one either side of it.
        QTest::newRow("upright, 3 wide") << "Upright" << QRect(299, -1, 3, 23);
        // An even width has no middle pixel. The line at 4200 twips, pixel 280, covers rows 280
        // and 281, and its length of pixels 0 to 30 gains one pixel at the right, giving 32.
        QTest::newRow("level, 2 wide") << "Level" << QRect(0, 280, 32, 2);
    }
    void linesCoverTheirPixelsTakeNoClicksAndReadAsSeparators() {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        auto* line = named<platform::Line>(name.toLatin1().constData());
        QCOMPARE(line->geometry(), pixels);
        QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::Separator);
        const QImage window = grabbed(window_.get());
        // The upright line starts at row -1, above the window, so corners outside the grab are
        // passed over.
        for (const QPoint at : {pixels.topLeft(), pixels.center(), pixels.bottomRight()})
            if (window.rect().contains(at))
                QCOMPARE(window.pixelColor(at), QColor(255, 0, 0));
        // One pixel to the right of the line and one down. The step down brings the upright line's
        // -1 to row 0, inside the grab: (301, -1) becomes (302, 0).
        const QPoint beside = pixels.topRight() + QPoint(1, 1);
        QVERIFY(window.pixelColor(beside) != QColor(255, 0, 0));
    }

    void menusFollowTheirTable() {
        QMainWindow main;
        const platform::Menus menus = platform::buildMenus(main.menuBar(), kMenus);
        const QList<QAction*> bar = main.menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        // Compares pointers: a lookup by name must give the very action that sits on the bar, so
        // that connections made to one reach the other.
        QCOMPARE(bar[0], menus.get("mnuFile"));
        QCOMPARE(bar[0]->text(), QString("&File"));
        QCOMPARE(bar[1]->objectName(), QString("mnuHelp"));
        QVERIFY(!bar[1]->menu());
        QMenu* file = bar[0]->menu();
        QCOMPARE(file->objectName(), QString("mnuFile"));
        const QList<QAction*> items = file->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->objectName(), QString("mnuQuit"));
        QCOMPARE(items[0]->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(items[1], menus.get("mnuMore"));
        // value(0) gives null for an empty menu, so a missing entry fails the comparison instead
        // of reading past the end.
        QCOMPARE(items[1]->menu()->actions().value(0), menus.get("mnuDeep"));
        QCOMPARE(menus.get("mnuDeep")->text(), QString("Deep?"));
        // The action must also belong to the window's object tree, where a search by name finds
        // it.
        QCOMPARE(main.findChild<QAction*>("mnuDeep"), menus.get("mnuDeep"));
    }

    void shortcutActsWhileItsWindowIsActive() {
        QMainWindow main;
        main.setCentralWidget(new QWidget);
        const platform::Menus menus = platform::buildMenus(main.menuBar(), kMenus);
        QSignalSpy chosen(menus.get("mnuQuit"), &QAction::triggered);
        main.show();
        // A window shortcut acts in the active window, so being exposed is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // The modifiers are part of the shortcut: Shift+F4 is a different key sequence and must
        // not choose the item.
        QTest::keyClick(&main, Qt::Key_F4, Qt::ShiftModifier);
        QCOMPARE(chosen.size(), 0);
        QTest::keyClick(&main, Qt::Key_F4);
        QCOMPARE(chosen.size(), 1);

        // Another window of the program is active: F4 there does nothing.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClick(&other, Qt::Key_F4);
        QCOMPARE(chosen.size(), 1);
    }

    void clientSizeLiesUnderTheMenuBar() {
        QMainWindow main;
        auto* client = new QWidget;
        main.setCentralWidget(client);
        platform::buildMenus(main.menuBar(), kMenus);
        // The window and its client are passed separately because the size in the table is the
        // client's. 6000 by 3000 twips is 400 by 200 pixels, and the menu bar takes its height on
        // top of that.
        platform::applyWindowSettings(&main, client,
                                      {.caption = "Main",
                                       .border = platform::BorderKind::None,
                                       .clientWidth = 6000,
                                       .clientHeight = 3000});
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(client->size(), QSize(400, 200));
        QVERIFY(main.windowFlags() & Qt::FramelessWindowHint);
        // No back colour is given in these settings, so the client gets the button face, as the
        // picture box does.
        QCOMPARE(client->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
    }

    void fixedToolWindowCentredOrPlacedBySystem() {
        QWidget tool;
        // A window without a menu bar serves as its own client.
        platform::applyWindowSettings(&tool, &tool,
                                      {.caption = "About",
                                       .backColor = 0x00000000,
                                       .border = platform::BorderKind::FixedToolWindow,
                                       .clientWidth = 4710,
                                       .clientHeight = 2340,
                                       .icon = &assets::programIcon});
        QCOMPARE(tool.windowTitle(), QString("About"));
        QCOMPARE(tool.windowType(), Qt::Tool);
        const Qt::WindowFlags flags = tool.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // 4710 and 2340 twips are 314 and 156 pixels. Equal minimum and maximum sizes are what
        // keep the user from resizing the window.
        QCOMPARE(tool.minimumSize(), QSize(314, 156));
        QCOMPARE(tool.maximumSize(), QSize(314, 156));
        QVERIFY(!tool.windowIcon().isNull());
        QCOMPARE(tool.palette().color(QPalette::Window), QColor(0, 0, 0));
        QVERIFY(!tool.testAttribute(Qt::WA_Moved)); // the system places it

        QWidget centred;
        platform::applyWindowSettings(&centred, &centred,
                                      {.caption = "Start",
                                       .border = platform::BorderKind::None,
                                       .clientWidth = 6240,
                                       .clientHeight = 4005,
                                       .placement = platform::Placement::CentredOnScreen});
        centred.show();
        QVERIFY(QTest::qWaitForWindowExposed(&centred));
        QCOMPARE(centred.size(), QSize(416, 267));
        // The centre is that of the whole screen, not of the area left over by panels. The size is
        // 6240 by 4005 twips, or 416 by 267 pixels.
        QCOMPARE(centred.frameGeometry().center(),
                 QGuiApplication::primaryScreen()->geometry().center());
    }
};

QTEST_MAIN(TestLayoutKinds)
#include "test_layout_kinds.moc"
