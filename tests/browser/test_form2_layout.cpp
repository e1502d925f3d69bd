/*
 * Shows browser::Form2 on a recording desktop and checks its geometry, stacking, opening state,
 * tab order, accessible names and mouse pointers. init() builds a new desktop and a new form
 * before each test function and each data row, and cleanup() takes them down, so a test may resize
 * the window or move the focus without touching the next one. Controls are found by object name,
 * which lets the data tables refer to them as strings. The current folder is set once for the
 * whole run, and the file and folder lists are expected to open on it.
 */
#include "assets.h"
#include "browser/form2.h"
#include "platform/controls/dirlistbox.h"
#include "platform/controls/drivelistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/picturebox.h"
#include "platform/desktop/fonts.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

// The window's layout at 96 DPI, 15 twips to the pixel.
class TestForm2Layout : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Where the process was before the tests. It is restored at the end so that the temporary
    // folder is no longer the current one when folder_ removes it.
    QString previousFolder_;
    // Declared before form_: members are destroyed in reverse order, so the form goes before its
    // desktop even if cleanup() did not run.
    std::unique_ptr<RecordingDesktopScope> desktop_;
    std::unique_ptr<browser::Form2> form_;

    QWidget* named(const char* name) const { return control<QWidget>(*form_, name); }

private slots:
    // Fonts come before any form, as windowSettings() checks the face a control really gets. Fotos
    // holds one file and one subfolder, so a file list with exactly one row shows that the
    // subfolder is not listed among the files.
    void initTestCase() {
        platform::installFonts();
        QVERIFY(QDir(folder_.path()).mkpath("Fotos/sub"));
        QFile(folder_.path() + "/Fotos/a.txt").open(QIODevice::WriteOnly);
        previousFolder_ = QDir::currentPath();
        // Has to happen before init() builds a form: openingState() expects both lists to show the
        // folder that was current at that moment.
        QDir::setCurrent(folder_.path() + "/Fotos");
    }
    void cleanupTestCase() { QDir::setCurrent(previousFolder_); }

    // The volume list is filled before the form is built, so the drive list opens on "/" whatever
    // the machine has mounted.
    void init() {
        desktop_ = std::make_unique<RecordingDesktopScope>();
        (*desktop_)->volumeList = {{"/", "", true}};
        form_ = std::make_unique<browser::Form2>();
        form_->present();
        // Activation arrives from the window system after present(). Without the wait, the tests
        // that read or move the keyboard focus could run too early.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    // Reverse order of init(), so that the form does not outlive the desktop it was built on.
    void cleanup() {
        form_.reset();
        desktop_.reset();
    }

    void windowSettings() {
        QCOMPARE(form_->windowTitle(), QString("Tarvola"));
        QVERIFY(form_->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form_->isMaximized());
        const QList<QSize> iconSizes = form_->windowIcon().availableSizes();
        // availableSizes() lists the sizes an icon really holds, so an icon with one large picture
        // to be scaled down fails here.
        for (const int side : {16, 32, 48})
            QVERIFY2(iconSizes.contains(QSize(side, side)),
                     qPrintable(QString("no %1-pixel icon").arg(side)));
        // "MS Sans Serif" 8.25 pt, in the face that stands in for it.
        const QFont font = named("Filelistbox")->font();
        // At 96 DPI this comes to 11 whole pixels: 8.25 * 96 / 72.
        QCOMPARE(font.pointSizeF(), 8.25);
        // QFont only keeps what was asked for. QFontInfo tells which family was matched in the
        // end, so the substitution has to be checked through it.
        QCOMPARE(QFontInfo(font).family(), QString("Liberation Sans"));
        // The client area keeps the button-face colour.
        QCOMPARE(form_->centralWidget()->palette().color(form_->centralWidget()->backgroundRole()),
                 QApplication::palette().color(QPalette::Button));
    }

    // Rectangles are in pixels relative to the parent widget. An empty container name stands for
    // the form's central widget.
    void controlsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("pixels");
        // The picture box holds its image in its inner area, inside the border.
        QTest::newRow("Frame2") << "Frame2"
                                << "" << QRect(160, 0, 633, 529);
        QTest::newRow("Picture1") << "Picture1"
                                  << "Frame2" << QRect(0, 16, 617, 497);
        QTest::newRow("scrollpicture") << "scrollpicture"
                                       << "Picture1" << QRect(0, 0, 81, 97);
        QTest::newRow("HScroll") << "HScroll"
                                 << "Frame2" << QRect(0, 512, 617, 17);
        QTest::newRow("VScroll") << "VScroll"
                                 << "Frame2" << QRect(616, 16, 17, 497);
        QTest::newRow("Frame3") << "Frame3"
                                << "" << QRect(0, 376, 153, 153);
        QTest::newRow("Image1") << "Image1"
                                << "Frame3" << QRect(8, 16, 137, 129);
        QTest::newRow("Frame1") << "Frame1"
                                << "" << QRect(0, 0, 153, 369);
        // The controls in Frame1 do not overlap. Drivelistbox takes rows 16 to 36, Dirlistbox 40
        // to 135, Filelistbox 144 to 331 and Combo 336 to 356, within the frame's height of 369.
        QTest::newRow("Dirlistbox") << "Dirlistbox"
                                    << "Frame1" << QRect(8, 40, 137, 96);
        QTest::newRow("Drivelistbox") << "Drivelistbox"
                                      << "Frame1" << QRect(8, 16, 137, 21);
        QTest::newRow("Combo") << "Combo"
                               << "Frame1" << QRect(8, 336, 137, 21);
        QTest::newRow("Filelistbox") << "Filelistbox"
                                     << "Frame1" << QRect(8, 144, 141, 188);
    }
    void controlsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, pixels);
        QWidget* widget = named(name.toLatin1().constData());
        QCOMPARE(widget->geometry(), pixels);
        QWidget* expectedContainer =
            container.isEmpty() ? form_->centralWidget() : named(container.toLatin1().constData());
        // Taken by scrollpicture alone, the one row whose container is a picture box. Its parent
        // is the inner area, so comparing with the box itself would fail.
        if (auto* box = qobject_cast<platform::PictureBox*>(expectedContainer))
            expectedContainer = box->innerArea();
        QCOMPARE(widget->parentWidget(), expectedContainer);
    }

    // Shrinks the window until the controls no longer fit: Frame2 reaches x 792 and the window
    // becomes 400 wide. A layout that follows the window would have to move or shrink it.
    void controlsKeepTheirPlacesAtAnySize() {
        const QRect before = named("Frame2")->geometry();
        const QRect listBefore = named("Filelistbox")->geometry();
        // Leaves the maximized state first, because there the window system decides the size and
        // resize() may have no effect.
        form_->showNormal();
        form_->resize(400, 300);
        // Lets resize and layout events that are still queued arrive before the geometry is read
        // again.
        QTest::qWait(10);
        QCOMPARE(named("Frame2")->geometry(), before);
        QCOMPARE(named("Filelistbox")->geometry(), listBefore);
    }

    // Uses show() instead of present(), which maximizes, so the central widget has the size the
    // form gives itself.
    void clientAreaWhenNotMaximized() {
        browser::Form2 normal;
        normal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&normal));
        QCOMPARE(normal.centralWidget()->size(), QSize(792, 533));
    }

    void firstListedControlTakesTheClickWhereTheyOverlap_data() {
        QTest::addColumn<QPoint>("point"); // in Frame2
        QTest::addColumn<QString>("front");
        // Picture1 covers rows 16 to 512 and columns 0 to 616 of Frame2. Row 512 is also HScroll's
        // first and column 616 VScroll's first, so these two points lie on a shared pixel, and the
        // next two lie one pixel beyond it.
        QTest::newRow("Picture1 over HScroll") << QPoint(300, 512) << "Picture1";
        QTest::newRow("Picture1 over VScroll") << QPoint(616, 200) << "Picture1";
        QTest::newRow("HScroll below the strip") << QPoint(300, 513) << "HScroll";
        QTest::newRow("VScroll right of the strip") << QPoint(617, 200) << "VScroll";
        // HScroll ends at column 616 and VScroll at row 512, so neither reaches this point and the
        // frame itself is hit.
        QTest::newRow("no control in the corner") << QPoint(625, 520) << "Frame2";
    }
    void firstListedControlTakesTheClickWhereTheyOverlap() {
        QFETCH(QPoint, point);
        QFETCH(QString, front);
        QWidget* frame = named("Frame2");
        QWidget* hit = frame->childAt(point);
        QWidget* expected = named(front.toLatin1().constData());
        // childAt() returns null where there is no child, so for the corner null is the expected
        // answer.
        if (expected == frame) {
            QVERIFY2(hit == nullptr, qPrintable(hit ? hit->objectName() : QString()));
            return;
        }
        QVERIFY(hit);
        // childAt() gives the deepest widget at the point, which may be a part of the expected
        // control, so descendants count as well.
        QVERIFY2(hit == expected || expected->isAncestorOf(hit), qPrintable(hit->objectName()));
    }

    // A click cannot show this order. The bars share one pixel, (616, 512), and Picture1 covers it
    // too. The order is read from children() instead, where widgets stand from the bottom of the
    // stack to the top.
    void horizontalBarLiesInFrontOfTheVertical() {
        const QObjectList stack = named("Frame2")->children();
        QStringList order; // back to front
        for (const QObject* child : stack)
            order << child->objectName();
        QVERIFY2(order.indexOf("HScroll") > order.indexOf("VScroll"), qPrintable(order.join(", ")));
        QVERIFY2(order.indexOf("Picture1") > order.indexOf("HScroll"),
                 qPrintable(order.join(", ")));
    }

    void openingState() {
        QCOMPARE(control<platform::Frame>(*form_, "Frame2")->caption(), QString("Nome do Arquivo"));
        QCOMPARE(control<platform::Frame>(*form_, "Frame1")->caption(), QString("Menu:"));
        QCOMPARE(control<platform::Frame>(*form_, "Frame3")->caption(), QString("Visualização:"));
        QCOMPARE(control<QComboBox>(*form_, "Combo")->currentText(),
                 QString("Todos os Arquivos..."));
        QVERIFY(control<platform::ImageControl>(*form_, "Image1")->picture().isNull());
        QVERIFY(control<platform::ImageControl>(*form_, "scrollpicture")->picture().isNull());
        QCOMPARE(control<platform::FileListBox>(*form_, "Filelistbox")->path(),
                 folder_.path() + "/Fotos");
        QCOMPARE(control<platform::FileListBox>(*form_, "Filelistbox")->model()->rowCount(), 1);
        QCOMPARE(control<platform::DirListBox>(*form_, "Dirlistbox")->path(),
                 folder_.path() + "/Fotos");
        QCOMPARE(control<platform::DriveListBox>(*form_, "Drivelistbox")->drive(), QString("/"));
        // tabVisitsTheControlsInTabIndexOrder() starts from this focus.
        QCOMPARE(QApplication::focusWidget(), named("Filelistbox"));
    }

    // The title is drawn unscaled from the top-left corner: (599, 399) is its last pixel, while
    // (605, 10) lies to its right and (10, 450) below it. The first probe is also under the empty
    // scrollpicture, which therefore has to let the title show through.
    void fullSizeViewShowsTheTitlePictureOverBlack() {
        auto* box = control<platform::PictureBox>(*form_, "Picture1");
        const QImage title = assets::titlePicture();
        QCOMPARE(title.size(), QSize(600, 400));
        const QImage inner = grabbed(box->innerArea());
        // Picture1 is 617 by 497, and two pixels go on each side: 617 - 4 and 497 - 4.
        QCOMPARE(inner.size(), QSize(613, 493)); // inside the two-pixel border
        for (const QPoint& point : {QPoint(0, 0), QPoint(300, 200), QPoint(599, 399)})
            QCOMPARE(inner.pixel(point), title.pixel(point));
        QCOMPARE(inner.pixel(605, 10), qRgb(0, 0, 0));
        QCOMPARE(inner.pixel(10, 450), qRgb(0, 0, 0));
    }

    void previewShowsTheFrameColourWhileEmpty() {
        const QImage frame = grabbed(named("Frame3"));
        // The middle of Image1 in Frame3's coordinates: 8 + 68 across and 16 + 64 down. An empty
        // image control that painted a ground of its own would show here.
        QCOMPARE(frame.pixelColor(76, 80), QApplication::palette().color(QPalette::Button));
    }

    void screenReaderReadsFramesByCaptionAndPicturesAsGraphics_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("readAs");
        QTest::newRow("Frame1") << "Frame1" << QAccessible::Grouping << "Menu:";
        QTest::newRow("Frame2") << "Frame2" << QAccessible::Grouping << "Nome do Arquivo";
        QTest::newRow("Frame3") << "Frame3" << QAccessible::Grouping << "Visualização:";
        // Pictures have no caption, so their accessible name must be empty; an object name leaking
        // through would fail.
        QTest::newRow("Picture1") << "Picture1" << QAccessible::Graphic << "";
        QTest::newRow("scrollpicture") << "scrollpicture" << QAccessible::Graphic << "";
        QTest::newRow("Image1") << "Image1" << QAccessible::Graphic << "";
    }
    void screenReaderReadsFramesByCaptionAndPicturesAsGraphics() {
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, readAs);
        QAccessibleInterface* readable =
            QAccessible::queryAccessibleInterface(named(name.toLatin1().constData()));
        QVERIFY(readable);
        QCOMPARE(readable->role(), role);
        QCOMPARE(readable->text(QAccessible::Name), readAs);
    }

    // The focus starts on Filelistbox, the last in the order, so the first Tab wraps round to
    // Combo and the seventh returns to Filelistbox. Keys go to whichever widget has the focus at
    // that moment.
    void tabVisitsTheControlsInTabIndexOrder() {
        const QStringList forward = {"Combo",   "Drivelistbox", "Dirlistbox", "VScroll",
                                     "HScroll", "Picture1",     "Filelistbox"};
        for (const QString& next : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            // A control may hand the focus to a part inside it, so a focused descendant counts as
            // the control.
            QVERIFY2(focused == named(next.toLatin1().constData()) ||
                         named(next.toLatin1().constData())->isAncestorOf(focused),
                     qPrintable(next + " expected, got " + focused->objectName()));
        }
        // One step back from Filelistbox shows that the chain runs the same way in reverse.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), named("Picture1"));
    }

    void pointers_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("hotSpot");
        // Both pointers are bitmaps and report the same shape, so the hot spot is what the rows
        // compare them by.
        const QPoint hand = assets::handCursor().hotSpot();
        QTest::newRow("Filelistbox") << "Filelistbox" << hand;
        QTest::newRow("Dirlistbox") << "Dirlistbox" << hand;
        QTest::newRow("Drivelistbox") << "Drivelistbox" << hand;
        QTest::newRow("Combo") << "Combo" << hand;
        QTest::newRow("Image1") << "Image1" << assets::grabCursor().hotSpot();
    }
    void pointers() {
        QFETCH(QString, name);
        QFETCH(QPoint, hotSpot);
        QWidget* widget = named(name.toLatin1().constData());
        QVERIFY(widget->testAttribute(Qt::WA_SetCursor));
        // The pointer is the one of the widget that takes the mouse there: a
        // list's viewport, the pattern box's edit part.
        const int middle = widget->height() / 2;
        // Probes near the left edge, in the centre and near the right edge. In Combo, 137 wide,
        // that is x 4, 68 and 133, so both the text and the arrow end are covered.
        for (const QPoint& point :
             {QPoint(4, middle), widget->rect().center(), QPoint(widget->width() - 4, middle)}) {
            QWidget* child = widget->childAt(point);
            // cursor() falls back to the parent's when a widget has none of its own, so a part
            // passes if it sets the right pointer or inherits it.
            const QCursor shown = (child ? child : widget)->cursor();
            QCOMPARE(shown.shape(), Qt::BitmapCursor);
            QCOMPARE(shown.hotSpot(), hotSpot);
        }
    }

    // Qt sets WA_SetCursor on a widget that was given its own pointer. Image1 is missing from the
    // list because pointers() expects one on it.
    void standardPointerElsewhere() {
        for (const char* name :
             {"Frame1", "Frame2", "Frame3", "Picture1", "scrollpicture", "HScroll", "VScroll"})
            QVERIFY2(!named(name)->testAttribute(Qt::WA_SetCursor), name);
    }
};

QTEST_MAIN(TestForm2Layout)
#include "test_form2_layout.moc"
