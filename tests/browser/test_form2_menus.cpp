/*
 * Triggers the entries of Form2's menu bar by action, access key and shortcut, and checks the menu
 * tree and what the entries do. Beeps, message boxes, shell commands and the program's end are
 * recorded by a RecordingDesktop, so a test reads them from log, boxes and commands and carries on
 * after "end". Form and desktop are new for each test function and data row. An about window left
 * open must disappear with the form, which cleanup() checks before it removes the desktop.
 */
#include "app/mailsettings.h"
#include "browser/form2.h"
#include "info/form3.h"
#include "platform/controls/dirlistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/frame.h"
#include "platform/desktop/fonts.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"
#include "support/workingfolder.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One expected entry. Empty items mean that the action must have no submenu; otherwise
// compareTree() descends into them.
struct Item {
    const char* name;
    const char* caption;
    QList<Item> items = {};
};

// The whole tree, in display order.
QList<Item> expectedTree() {
    // The ampersands are part of an action's text and mark the access keys that
    // accessKeysOpenTheMenusAndSChoosesSair() presses. "Ajuda?" has none. The mail entries take
    // their captions from the application's own constants.
    return {
        {"mnuArquivo", "&Arquivo", {{"mnusair", "&Sair"}}},
        {"mnuprotudos",
         "&Produtos Velmor",
         {{"mnutrelvo", "Trelvo"},
          {"mnudornet", "Dornet"},
          {"mnutarvola", "Tarvola"},
          {"mnuhome", "Home Pages"}}},
        {"mnucontatos",
         "&Contatos",
         {{"mnuemail",
           "E-Mail:",
           {{"mnuqomvelmor", app::AuthorMail}, {"mnuqomternax", app::SecondMail}}},
          {"mnuternax", "Home", {{"mnuhpternaxURL", "Ternax Home Page"}}}}},
        {"mnuAjuda", "Ajuda?", {{"mnuhelp", "Ajuda???"}, {"mnusobre", "Sobre??"}}},
    };
}

// Checks one level and calls itself for submenus. The sizes are compared first, and a mismatch
// returns at once, which keeps expected[i] in range. A failed check leaves only the current call:
// the outer loop goes on, but the test is already marked as failed.
void compareTree(const QList<QAction*>& actions, const QList<Item>& expected) {
    QCOMPARE(actions.size(), expected.size());
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        QCOMPARE(action->objectName(), QString(expected[i].name));
        QCOMPARE(action->text(), QString::fromUtf8(expected[i].caption));
        QVERIFY(action->isEnabled() && action->isVisible() && !action->isCheckable());
        QVERIFY(!action->isSeparator());
        // F4 belongs to mnusair alone. For the other entries an empty sequence is required, so a
        // stray shortcut fails too.
        QCOMPARE(action->shortcut(), QString(expected[i].name) == "mnusair"
                                         ? QKeySequence(Qt::Key_F4)
                                         : QKeySequence());
        QCOMPARE(action->menu() != nullptr, !expected[i].items.isEmpty());
        if (action->menu())
            compareTree(action->menu()->actions(), expected[i].items);
    }
}

// Finds the about windows among the application's top-level widgets, as they have no parent
// through which the form could be searched.
QList<info::Form3*> aboutWindows() {
    // deleteLater() merely posts an event, so a window that was just closed would still be listed.
    // A null receiver delivers the pending deletions for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed ones are gone
    QList<info::Form3*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<info::Form3*>(window))
            found.append(about);
    return found;
}

} // namespace

// The main window's menu bar and what its entries do.
class TestForm2Menus : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Created once folder_ holds Fotos and reset in cleanupTestCase(), before folder_ deletes the
    // directory.
    std::unique_ptr<WorkingFolder> workingFolder_;
    std::unique_ptr<RecordingDesktopScope> desktop_;
    std::unique_ptr<browser::Form2> form_;

    QAction* item(const char* name) const { return control<QAction>(*form_, name); }
    // The first star opens the unique_ptr, the second asks the scope for its RecordingDesktop.
    RecordingDesktop& desktop() const { return **desktop_; }

private slots:
    // Both files are empty. a.bmp is there to be clicked, and ajuda.hlp to show that the help
    // entry reports it missing even when it exists.
    void initTestCase() {
        platform::installFonts();
        QVERIFY(QDir(folder_.path()).mkpath("Fotos"));
        for (const char* name : {"a.bmp", "ajuda.hlp"})
            QFile(folder_.path() + "/Fotos/" + name).open(QIODevice::WriteOnly);
        workingFolder_ = std::make_unique<WorkingFolder>(folder_.path() + "/Fotos");
    }
    void cleanupTestCase() { workingFolder_.reset(); }

    void init() {
        desktop_ = std::make_unique<RecordingDesktopScope>();
        desktop().volumeList = {{"/", "", true}};
        form_ = std::make_unique<browser::Form2>();
        form_->present();
        // Key presses with a shortcut or access key take effect in the active window, so the tests
        // wait for it here.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() {
        form_.reset();
        QVERIFY(aboutWindows().isEmpty()); // an open about window goes with the main window
        desktop_.reset();
    }

    void menuTreeFollowsTheTable() { compareTree(form_->menuBar()->actions(), expectedTree()); }

    // The menu bar's height is added to the window and not taken from the client area, which keeps
    // its 792 by 533 and starts right below the bar.
    void clientAreaLiesUnderTheMenuBar() {
        browser::Form2 normal;
        normal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&normal));
        QCOMPARE(normal.centralWidget()->size(), QSize(792, 533));
        QCOMPARE(normal.centralWidget()->y(), normal.menuBar()->height());
    }

    void accessKeysOpenTheMenusAndSChoosesSair_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+A") << 'A' << "mnuArquivo";
        QTest::newRow("Alt+P") << 'P' << "mnuprotudos";
        QTest::newRow("Alt+C") << 'C' << "mnucontatos";
    }
    // Alt with the letter opens the menu. In mnuArquivo a plain S then chooses Sair; the other
    // rows end once the right menu is open.
    void accessKeysOpenTheMenusAndSChoosesSair() {
        QFETCH(char, key);
        QFETCH(QString, menu);
        QTest::keyClick(form_.get(), key, Qt::AltModifier);
        // The popup may take some turns of the event loop to appear, so the check is repeated
        // until it does or time runs out.
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
        if (menu != "mnuArquivo")
            return;
        QTest::keyClick(QApplication::activePopupWidget(), 'S');
        QCOMPARE(desktop().log, (QStringList{"beep", "end"}));
    }

    void sairAndF4BeepThenEnd_data() {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("aboutOpen");
        QTest::newRow("Sair") << false << false;
        QTest::newRow("F4") << true << false;
        // The about window is a top-level window of its own. Leaving it open checks that it
        // neither blocks the shortcut nor changes what is recorded.
        QTest::newRow("F4, about window open") << true << true;
    }
    void sairAndF4BeepThenEnd() {
        QFETCH(bool, byKey);
        QFETCH(bool, aboutOpen);
        if (aboutOpen) {
            item("mnusobre")->trigger();
            QCOMPARE(aboutWindows().size(), 1);
            // The shortcut is tried from the main window, which has to be active again after the
            // about window was opened.
            form_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        }
        if (byKey)
            QTest::keyClick(form_.get(), Qt::Key_F4);
        else
            item("mnusair")->trigger();
        QCOMPARE(desktop().log, (QStringList{"beep", "end"}));
        // Ending asks no question: the beep and the end are the whole effect.
        QVERIFY(desktop().boxes.isEmpty());
    }

    // The shortcut belongs to the main window's menu bar.
    void f4InTheAboutWindowDoesNothing() {
        item("mnusobre")->trigger();
        // value(0) gives a null pointer for an empty list, where first() would assert, so the next
        // line can report a missing window.
        info::Form3* about = aboutWindows().value(0);
        QVERIFY(about);
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::keyClick(about, Qt::Key_F4);
        QVERIFY(desktop().log.isEmpty());
        QVERIFY(about->isVisible());
    }

    // A file named like the help file changes nothing: it is never looked for.
    void helpNoticeWhateverFilesExist() {
        auto* files = control<platform::FileListBox>(*form_, "Filelistbox");
        QVERIFY(clickEntry(files, "a.bmp"));
        auto* frame = control<platform::Frame>(*form_, "Frame2");
        const QString caption = frame->caption();
        const QString folder = control<platform::DirListBox>(*form_, "Dirlistbox")->path();
        // Drops what the click on a.bmp recorded, so that the comparisons below see the help
        // entry's effects alone.
        desktop().log.clear();
        desktop().boxes.clear();
        // Chosen twice to show that the notice comes back on each choice. The two recorded boxes
        // must be equal.
        for (int choice = 0; choice < 2; ++choice)
            item("mnuhelp")->trigger();
        const RecordingDesktop::Box notice{
            "Problema no Arquivo ajuda.hlp, Arquivo não encontrado pelo Aplicativo Tarvola", 64,
            "Tarvola"};
        QCOMPARE(desktop().boxes, (QList<RecordingDesktop::Box>{notice, notice}));
        QCOMPARE(desktop().log, (QStringList{"box", "box"}));
        QCOMPARE(frame->caption(), caption);
        QCOMPARE(control<platform::DirListBox>(*form_, "Dirlistbox")->path(), folder);
        QCOMPARE(files->fileName(), QString("a.bmp"));
    }

    void contactEntriesMailWithoutABeep_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("mnuqomvelmor") << "mnuqomvelmor" << QString(app::AuthorMail);
        QTest::newRow("mnuqomternax") << "mnuqomternax" << QString(app::SecondMail);
    }
    void contactEntriesMailWithoutABeep() {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QAction* contact = item(name.toLatin1().constData());
        QCOMPARE(contact->text(), address); // the entry shows the address it mails to
        contact->trigger();
        // Compares the whole list, so a second command would fail as well as a wrong one.
        QCOMPARE(desktop().commands,
                 (QList<RecordingDesktop::Command>{{"start mailto:" + address, 2}}));
        QCOMPARE(desktop().log, QStringList{"command"});

        // Without a mail command: nothing, and the window goes on.
        desktop().shellFails = true;
        contact->trigger();
        // The log still holds the single entry from the first trigger: the failed attempt adds
        // neither a command, a beep nor a box.
        QCOMPARE(desktop().log, QStringList{"command"});
        QVERIFY(form_->isVisible());
    }

    void entriesWithoutHandlersDoNothing_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"mnutrelvo", "mnudornet", "mnutarvola", "mnuhome", "mnuhpternaxURL"})
            QTest::newRow(name) << name;
    }
    void entriesWithoutHandlersDoNothing() {
        QFETCH(QString, name);
        // Counting top-level widgets before and after catches a window of any class, not just an
        // about window.
        const qsizetype windows = QApplication::topLevelWidgets().size();
        item(name.toLatin1().constData())->trigger();
        QVERIFY(desktop().log.isEmpty());
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        QVERIFY(aboutWindows().isEmpty());
    }

    void oneAboutWindowAndAFreshOneAfterClosing_data() {
        QTest::addColumn<bool>("byOkPicture");
        QTest::newRow("closed by the OK picture") << true;
        QTest::newRow("closed by the close button") << false;
    }
    void oneAboutWindowAndAFreshOneAfterClosing() {
        QFETCH(bool, byOkPicture);
        item("mnusobre")->trigger();
        // The second choice must bring back the window that is already open, hence the count of
        // one below.
        item("mnusobre")->trigger();
        QList<info::Form3*> open = aboutWindows();
        QCOMPARE(open.size(), 1);
        // A QPointer becomes null when its object is destroyed, so it can later tell a deleted
        // window from one that is merely hidden.
        QPointer<info::Form3> first = open.first();
        QVERIFY(first->isVisible());
        QVERIFY(!first->parentWidget()); // no owner: a window of its own
        QVERIFY(desktop().log.isEmpty());

        // The main window stays usable beside it.
        QVERIFY(clickEntry(control<platform::FileListBox>(*form_, "Filelistbox"), "a.bmp"));
        QVERIFY(control<platform::Frame>(*form_, "Frame2")->caption().endsWith("/a.bmp"));

        if (byOkPicture)
            QTest::mouseClick(control<QWidget>(*first, "Image1"), Qt::LeftButton, {}, {14, 10});
        else
            QVERIFY(first->close());
        // Has to come before the isNull() check, because aboutWindows() is what delivers the
        // pending deletion.
        QVERIFY(aboutWindows().isEmpty());
        QVERIFY(first.isNull());

        // Left open on purpose: cleanup() then checks that it goes with the main window.
        item("mnusobre")->trigger();
        open = aboutWindows();
        QCOMPARE(open.size(), 1);
        QVERIFY(open.first()->isVisible());
        // Qt sets WA_Moved when a window is given a position, so a new window that reused the old
        // one's place would fail here.
        QVERIFY(!open.first()->testAttribute(Qt::WA_Moved)); // the system's default place
    }
};

QTEST_MAIN(TestForm2Menus)
#include "test_form2_menus.moc"
