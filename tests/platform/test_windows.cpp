/*
 * Runs the window helpers and the Qt desktop services against real widgets and real child
 * processes. Message boxes block their caller, so the checks on them are queued before the call,
 * while started programs are watched through a file or their output. The two shell tests change
 * PATH for the whole process and put it back before their first check, because a failed check
 * leaves the method at once.
 */
#include "platform/desktop/desktop.h"
#include "platform/window/error.h"
#include "platform/window/twips.h"
#include "platform/window/windowslot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Counts constructions and destructions. The counters are static and nothing resets them, so
// another test that builds this window would upset the absolute counts expected below.
class CountedWindow : public QWidget {
public:
    CountedWindow() { ++built; }
    ~CountedWindow() override { ++destroyed; }
    void present() { show(); }

    static inline int built = 0;
    static inline int destroyed = 0;
};

} // namespace

class TestWindows : public QObject {
    Q_OBJECT

private slots:
    void twipsToPixels_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        // An inch has 1440 twips, so pixels are twips * dpi / 1440: 9255 * 96 / 1440 = 617.
        QTest::newRow("15 twips a pixel at 96 DPI") << 9255.0 << 96.0 << 617;
        QTest::newRow("one twip rounds to nothing") << 1.0 << 96.0 << 0;
        QTest::newRow("half a pixel rounds up") << 7.5 << 96.0 << 1;
        QTest::newRow("negative half rounds away from zero") << -7.5 << 96.0 << -1;
        // -32767 / 15 is about -2184.47, which rounds to the nearer -2184.
        QTest::newRow("a scroll offset") << -32767.0 << 96.0 << -2184;
        // 2055 / 12 = 171.25, rounded down to 171.
        QTest::newRow("12 twips a pixel at 120 DPI") << 2055.0 << 120.0 << 171;
        QTest::newRow("an inch at 144 DPI") << 1440.0 << 144.0 << 144;
    }
    void twipsToPixels() {
        QFETCH(double, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        QCOMPARE(platform::pixelsFromTwips(twips, dpi), pixels);
    }

    void windowIsBuiltAtItsFirstShowAndAfreshAfterClosing() {
        platform::WindowSlot<CountedWindow> slot;
        // Making the slot builds no window; the first show() does.
        QCOMPARE(CountedWindow::built, 0);
        CountedWindow* first = slot.show();
        QCOMPARE(CountedWindow::built, 1);
        QVERIFY(first->isVisible());
        QVERIFY(!first->parentWidget());
        QCOMPARE(slot.show(), first); // an open window is shown again, not rebuilt
        QCOMPARE(CountedWindow::built, 1);

        first->close(); // as the title bar's close button does
        // A deferred delete normally waits for the event loop, which isn't running here, so it is
        // delivered by hand. Without this the window would still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(CountedWindow::destroyed, 1);
        // The slot must not keep a pointer to the destroyed window, or the next show() would use
        // it.
        QVERIFY(!slot.window());
        CountedWindow* second = slot.show();
        QCOMPARE(CountedWindow::built, 2);
        QVERIFY(second->isVisible());
        delete second;
    }

    void messageBoxHasTheTextIconTitleAndOneButton_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("icon");
        QTest::newRow("critical") << 16 << int(QMessageBox::Critical);
        QTest::newRow("information") << 64 << int(QMessageBox::Information);
    }
    void messageBoxHasTheTextIconTitleAndOneButton() {
        QFETCH(int, code);
        QFETCH(int, icon);
        QString seenText, seenTitle;
        // No QMessageBox icon has the value -1, so a check that never ran can't pass for a match.
        int seenIcon = -1;
        qsizetype buttons = 0;
        bool modal = false;
        // messageBox() returns only after the box closes, so this is queued first and fires in the
        // box's own event loop. The values are copied out because they are compared after the
        // call.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            buttons = box->buttons().size();
            modal = box->isModal();
            // Closes the box, which lets the messageBox() call below return.
            box->button(QMessageBox::Ok)->click();
        });
        platform::QtDesktop().messageBox("Formato Inválido", code, "Error Tarvola");
        // Returns only once the box is closed.
        QCOMPARE(seenText, QString("Formato Inválido"));
        QCOMPARE(seenTitle, QString("Error Tarvola"));
        QCOMPARE(seenIcon, icon);
        QCOMPARE(buttons, 1);
        QVERIFY(modal);
    }

    void shellOpensTheTargetAsOneArgument() {
        QTemporaryDir bin;
        const QString record = bin.filePath("arguments");
        QFile opener(bin.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        // A substitute xdg-open that writes its argument count, then each argument on its own
        // line. It writes to a .part file and renames it, so the record never appears half
        // written.
        opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.part'\n"
                                    "mv '%1.part' '%1'\n")
                         .arg(record)
                         .toUtf8());
        // Flushes the script to disk; Linux also refuses to execute a file that is still open for
        // writing.
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // The test's folder comes first so that its xdg-open is the one found; the old PATH stays
        // behind it because the script needs mv.
        qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);

        // A command shell would split this at the space and the semicolon and run the part in $(),
        // creating a file named pwned.
        const QString target = "mailto:a b;$(touch pwned)@example.com";
        const qint64 task =
            platform::QtDesktop().shell("start " + target, platform::kMinimizedWithFocus);
        qputenv("PATH", path);
        QVERIFY(task > 0);
        // The opener runs on its own after shell() returns, so wait for the renamed record.
        QTRY_VERIFY(QFile::exists(record));
        QFile arguments(record);
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        // A count of 1 followed by the unchanged target: nothing was split or expanded.
        QCOMPARE(QString::fromUtf8(arguments.readAll()), "1\n" + target + "\n");
        QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
    }

    // Run in a child, since it ends the process that calls it.
    void endOfProgramStopsEverythingAndExitsWithZero() {
        QProcess child;
        child.setProcessEnvironment([] {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Lets the child run without a display.
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            return environment;
        }());
        child.start(TARVOLA_ENDPROGRAM_CHILD, {});
        QVERIFY(child.waitForFinished(10000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Neither the rest of the handler, nor the queued one, nor a closing step.
        QCOMPARE(child.readAllStandardOutput(), QByteArray("handler\n"));
    }

    void shellThatCannotStartFailsWith53() {
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir empty;
        // PATH holds just an empty folder, so no opener can be found.
        qputenv("PATH", QFile::encodeName(empty.path()));
        // Stays 0 if nothing is thrown, which fails the comparison with 53.
        int number = 0;
        try {
            platform::QtDesktop().shell("start mailto:someone@example.com", 2);
        } catch (const platform::Error& error) {
            number = error.number();
        }
        qputenv("PATH", path);
        QCOMPARE(number, 53);
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestWindows)
#include "test_windows.moc"
