/*
 * Checks the about window: its frame and layout, the exact text it shows, where the focus goes,
 * and the clicks that close it or start a mail. Each test opens the window through a new
 * WindowSlot under a recording desktop, so that commands and beeps end up in a log. Tests that
 * close the window then look at both the guarded pointer and the log. Cleanup copes with a window
 * that is already gone.
 */
#include "app/mailsettings.h"
#include "assets.h"
#include "info/form3.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/desktop/fonts.h"
#include "platform/window/windowslot.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"

#include <QApplication>
#include <QTest>
#include <QTextBlock>

// The about window at 96 DPI, 15 twips to the pixel.
class TestForm3 : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingDesktopScope> desktop_;
    // Opens the window and keeps track of it: show() brings back the existing window if there is
    // one, and window() is null once it has unloaded.
    std::unique_ptr<platform::WindowSlot<info::Form3>> slot_;
    // Becomes null when the window is destroyed, whichever way it was closed.
    QPointer<info::Form3> form_;

    template <typename Control = QWidget> Control* named(const char* name) const {
        return control<Control>(*form_, name);
    }

private slots:
    void initTestCase() { platform::installFonts(); }

    // Waits for the window to be active and not merely exposed, because hasFocus() in the portrait
    // test is true only in the active window.
    void init() {
        desktop_ = std::make_unique<RecordingDesktopScope>();
        slot_ = std::make_unique<platform::WindowSlot<info::Form3>>();
        form_ = slot_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }
    // After a test that closed the window, form_ is null and the delete does nothing. Otherwise
    // the window goes first, then its slot, then the desktop scope.
    void cleanup() {
        delete form_;
        slot_.reset();
        desktop_.reset();
    }

    void windowSettings() {
        QCOMPARE(form_->windowTitle(), QString("Tarvola by Ednar Coltavi Ruspen = velmor"));
        QCOMPARE(form_->windowType(), Qt::Tool);
        QVERIFY(form_->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(form_->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // 4710 by 2340 twips, and no resizing.
        QCOMPARE(form_->size(), QSize(314, 156));
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        QVERIFY(!form_->parentWidget());
        QVERIFY(form_->windowIcon().availableSizes().contains(QSize(32, 32)));
        // Background above and to the right of Text1, which starts at y 8 and ends at x 304.
        QCOMPARE(grabbed(form_).pixelColor(310, 4), QColor(0, 0, 0));
    }

    void controlsStandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("Picture1") << "Picture1" << QRect(8, 8, 145, 145);
        QTest::newRow("Text1") << "Text1" << QRect(160, 8, 145, 105);
        QTest::newRow("Image1") << "Image1" << QRect(280, 128, 28, 21);
        // Covers x 160 to 280 and so shares its last column with Image1, which begins at x 280.
        QTest::newRow("Label1, fixed") << "Label1" << QRect(160, 136, 121, 17);
    }
    void controlsStandWhereTheLayoutPutsThem() {
        QFETCH(QString, name);
        QFETCH(QRect, pixels);
        QCOMPARE(named(name.toLatin1().constData())->geometry(), pixels);
    }

    void labelsShowTheirCaptions() {
        auto* email = named<platform::Label>("Label2");
        QCOMPARE(email->caption(), QString("E-Mail:"));
        QCOMPARE(email->pos(), QPoint(160, 120));
        // Label2 sizes itself to its caption, so its extent is computed from the font and not
        // listed with the fixed rectangles.
        QCOMPARE(email->size(), QSize(email->fontMetrics().horizontalAdvance("E-Mail:"),
                                      email->fontMetrics().height()));
        QCOMPARE(email->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xFF));
        QCOMPARE(email->palette().color(QPalette::Window), QColor(0, 0, 0));

        auto* link = named<platform::Label>("Label1");
        QCOMPARE(link->caption(), QString(app::AuthorMail));
        QCOMPARE(link->accessibleName(), QString(app::AuthorMail));
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(link->font().underline());
        QCOMPARE(QFontInfo(link->font()).family(), QString("Liberation Sans"));
        QCOMPARE(link->cursor().hotSpot(), QPoint(12, 1));
        QCOMPARE(named("Image1")->cursor().hotSpot(), QPoint(12, 1));
        // The cursor is read from the viewport, the inner widget that lies under the mouse; a text
        // edit normally shows an I-beam there.
        QCOMPARE(named<platform::TextBox>("Text1")->viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    void aboutTextByteForByte() {
        // The accented letters are written as UTF-8 bytes, so the comparison does not depend on
        // the encoding of this source. A hex escape swallows all hex digits after it, so a
        // rewritten text must not put 0-9 or a-f directly behind one; split the literal there.
        const QByteArray expected = "Desenvolvido por Ednar \r\n"
                                    "Coltavi Ruspen = velmor, \r\n"
                                    "com o prop\xC3\xB3sito de facilitar a \r\n"
                                    "visualiza\xC3\xA7\xC3\xA3o de imagens em \r\n"
                                    "v\xC3\xA1rios formatos...\r\n"
                                    "E-Mail:\r\n" +
                                    QByteArray(app::AuthorMail) + "\r\n";
        auto* text = named<platform::TextBox>("Text1");
        QCOMPARE(text->text().toUtf8(), expected);
        QVERIFY(!text->isEnabled());
        // Seven lines and the empty one after the last break.
        QCOMPARE(text->document()->blockCount(), 8);
    }

    // No scroll bars, so a line the box breaks can push the address out of sight.
    void aboutTextShowsWholeInTheBox() {
        auto* text = named<platform::TextBox>("Text1");
        // Blocks count from 0, so number 6 is the seventh line, the address.
        const QTextBlock address = text->document()->findBlockByNumber(6);
        QCOMPARE(address.text(), QString(app::AuthorMail));
        // A block with more than one layout line has been wrapped, and each extra line moves the
        // address further down.
        for (QTextBlock line = text->document()->begin(); line.isValid(); line = line.next())
            QVERIFY2(line.layout()->lineCount() == 1, qPrintable(line.text()));
        // cursorRect() is in viewport coordinates, so a bottom edge above the viewport's height
        // means the address is in view.
        QVERIFY(text->cursorRect(QTextCursor(address)).bottom() < text->viewport()->height());
    }

    // Tab and Backtab both come back to the picture box, which shows that no other control accepts
    // the focus.
    void portraitInTheBoxCornerAndTheOnlyFocus() {
        auto* box = named<platform::PictureBox>("Picture1");
        QCOMPARE(box->picture().size(), QSize(142, 142));
        QCOMPARE(box->backColor(), QApplication::palette().color(QPalette::Button));
        const QImage inside = grabbed(box->innerArea());
        QCOMPARE(inside.pixelColor(0, 0), assets::portraitPicture().pixelColor(0, 0));
        QCOMPARE(box->focusWidget(), box);
        QVERIFY(box->hasFocus());
        QTest::keyClick(form_, Qt::Key_Tab);
        QVERIFY(box->hasFocus());
        QTest::keyClick(form_, Qt::Key_Backtab);
        QVERIFY(box->hasFocus());
    }

    void okPictureClosesTheWindowWithoutABeep_data() {
        QTest::addColumn<QPoint>("at"); // in Image1
        QTest::newRow("middle") << QPoint(14, 10);
        // Column 0, row 8 of Image1 is (280, 136) on the form, the topmost pixel that it shares
        // with Label1.
        QTest::newRow("strip over the link") << QPoint(0, 8);
    }
    void okPictureClosesTheWindowWithoutABeep() {
        QFETCH(QPoint, at);
        // Image1 lies in front of Label1 where they overlap: the window takes the click.
        QWidget* image = named("Image1");
        // Proves that the point really belongs to Image1. mouseClick() sends to the widget it is
        // given and would not notice another one lying in front.
        QCOMPARE(form_->childAt(image->geometry().topLeft() + at), image);
        QTest::mouseClick(image, Qt::LeftButton, {}, at);
        QVERIFY(unloaded(form_));
        QVERIFY((*desktop_)->log.isEmpty());
    }

    // Some window managers offer a minimize button all the same; without a
    // task-bar button the menu's show is the way back.
    void showingAMinimizedWindowBringsItBack() {
        form_->showMinimized();
        // Minimizing may take effect only after the window system has answered, so the state is
        // polled.
        QTRY_VERIFY(form_->isMinimized());
        // Getting the same pointer back shows that the slot restored the window and did not create
        // a second one.
        QCOMPARE(slot_->show(), form_.data());
        QVERIFY(!form_->isMinimized());
        QVERIFY(form_->isVisible());
    }

    // Closing by the frame must end as the OK picture does: window destroyed, slot empty, no beep.
    void closeButtonUnloadsTheWindowToo() {
        QVERIFY(form_->close());
        QVERIFY(unloaded(form_));
        QVERIFY(!slot_->window());
        QVERIFY((*desktop_)->log.isEmpty());
    }

    void mailLinkMailsThenBeepsAndTheWindowStays() {
        QTest::mouseClick(named("Label1"), Qt::LeftButton, {}, {10, 8});
        QCOMPARE((*desktop_)->log, (QStringList{"command", "beep"}));
        // value(0) gives a default command when the list is empty, so a missing command is
        // reported as a mismatch and does not trip an index assertion.
        QCOMPARE((*desktop_)->commands.value(0),
                 (RecordingDesktop::Command{QString("start mailto:") + app::AuthorMail, 2}));
        QVERIFY(!unloaded(form_));
        QVERIFY(form_->isVisible());
    }

    // The beep depends on the command having started, so a failing shell leaves the log empty and
    // the window open.
    void mailLinkWithoutAMailCommandNeitherBeepsNorCloses() {
        (*desktop_)->shellFails = true;
        QTest::mouseClick(named("Label1"), Qt::LeftButton, {}, {10, 8});
        QVERIFY((*desktop_)->log.isEmpty());
        QVERIFY(!unloaded(form_));
    }

    // Label2 reads like a link but is only the heading of the address, and must not react.
    void otherClicksDoNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("portrait") << "Picture1";
        QTest::newRow("E-Mail:") << "Label2";
        QTest::newRow("about text") << "Text1";
    }
    void otherClicksDoNothing() {
        QFETCH(QString, name);
        QWidget* clicked = named(name.toLatin1().constData());
        QTest::mouseClick(clicked, Qt::LeftButton, {}, {5, 5});
        QTest::mouseDClick(clicked, Qt::LeftButton, {}, {5, 5});
        QTest::keyClick(form_, Qt::Key_Return);
        QVERIFY((*desktop_)->log.isEmpty());
        QVERIFY(!unloaded(form_));
    }
};

QTEST_MAIN(TestForm3)
#include "test_form3.moc"
