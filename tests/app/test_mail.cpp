#include "app/maillink.h"
#include "app/mailsettings.h"
#include "app/startmailto.h"
#include "platform/desktop/desktop.h"
#include "platform/window/dispatch.h"
#include "support/recordingdesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failed QVERIFY here returns from this helper only; the calling test goes on.
void writeScript(const QString& path, const QString& body) {
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\n" + body).toUtf8());
    // Linux refuses to run a file that is still open for writing, so the script is closed before
    // anything can start it.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class TestMail : public QObject {
    Q_OBJECT

private slots:
    void addressesAreUnderTheReservedDomainByDefault() {
        QVERIFY(QString(app::AuthorMail).endsWith("@example.com"));
        QVERIFY(QString(app::SecondMail).endsWith("@example.com"));
        QVERIFY(QString(app::AuthorMail) != QString(app::SecondMail));
    }

    // Qt Test finds this by the _data suffix and runs the test of the same name once for each row.
    void startMailToHandsTheRunnerTheCommandWithStyleTwo_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "someone@example.com";
        QTest::newRow("shell characters") << "a;b$(x)@example.com";
        QTest::newRow("blanks and quotes") << "\"a b\" 'c'@example.com";
        QTest::newRow("empty") << "";
    }
    void startMailToHandsTheRunnerTheCommandWithStyleTwo() {
        QFETCH(QString, address);
        RecordingDesktopScope desktop;
        app::StartMailTo(address);
        // Comparing the whole list also proves that exactly one command ran, with the address
        // unaltered.
        QCOMPARE(desktop->commands,
                 (QList<RecordingDesktop::Command>{{"start mailto:" + address, 2}}));
        QCOMPARE(desktop->beeps, 0);
    }

    void startMailToFailsWhenTheCommandCannotStart() {
        RecordingDesktopScope desktop;
        desktop->shellFails = true;
        // Zero stays if nothing is thrown, and the comparison with 53 then fails.
        int number = 0;
        try {
            app::StartMailTo(app::AuthorMail);
        } catch (const platform::Error& error) {
            number = error.number();
        }
        QCOMPARE(number, 53);
    }

    void mailLinkMailsTheAuthorThenBeeps() {
        RecordingDesktopScope desktop;
        // Clicks twice to show that the link works again after its first use; value(1) below is
        // the second click's command.
        for (int click = 0; click < 2; ++click)
            platform::dispatch(app::clickMailLink);
        QCOMPARE(desktop->log, (QStringList{"command", "beep", "command", "beep"}));
        QCOMPARE(desktop->commands.value(1),
                 (RecordingDesktop::Command{QString("start mailto:") + app::AuthorMail, 2}));
    }

    void mailLinkDoesNotBeepWhenTheCommandCannotStart() {
        RecordingDesktopScope desktop;
        desktop->shellFails = true;
        // dispatch() swallows the error, so the empty log is what shows that the handler stopped
        // before its beep.
        platform::dispatch(app::clickMailLink);
        QVERIFY(desktop->log.isEmpty());
    }

    void mailLinkLooksLikeALink() {
        constexpr platform::ControlProperties fixed = app::mailLinkLabel(app::MailLinkSize::Fixed);
        QCOMPARE(QString(fixed.caption), QString(app::AuthorMail));
        QCOMPARE(*fixed.foreColor, 0x00FF0000u);
        QCOMPARE(*fixed.backColor, 0x00000000u);
        QCOMPARE(QString(fixed.font->face), QString("MS Sans Serif"));
        QCOMPARE(fixed.font->points, 8.25);
        QVERIFY(fixed.font->underline);
        QVERIFY(fixed.cursor == &assets::handCursor);
        QVERIFY(!fixed.autoSize);
        QVERIFY(app::mailLinkLabel(app::MailLinkSize::FitsTheAddress).autoSize);
    }

    // Through the real runner: the address reaches the opener as one argument
    // and nothing in it is run.
    void shellCharactersReachTheOpenerAsOneArgument() {
        QTemporaryDir bin;
        const QString record = bin.filePath("arguments");
        const QString ran = bin.filePath("ran");
        // The script writes the argument count and then each argument on its own line. It writes
        // to a .part file and renames it, so the record never appears half written.
        writeScript(
            bin.filePath("xdg-open"),
            QString("printf '%s\\n' \"$#\" \"$@\" > '%1.part'\nmv '%1.part' '%1'\n").arg(record));
        // What "$(x)" would run if a shell read the address.
        writeScript(bin.filePath("x"), QString("touch '%1'\n").arg(ran));
        const QByteArray path = qgetenv("PATH");
        // The temporary directory goes first so that its scripts are found before installed ones;
        // the old entries stay because the scripts need mv and touch.
        qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
        app::StartMailTo("a;b$(x)@example.com");
        // Restored before the checks, as a failing one returns from the test at once.
        qputenv("PATH", path);
        // Polls, because the opener may still be running when StartMailTo returns.
        QTRY_VERIFY(QFile::exists(record));
        QFile arguments(record);
        QVERIFY(arguments.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(arguments.readAll()),
                 QString("1\nmailto:a;b$(x)@example.com\n"));
        QVERIFY(!QFile::exists(ran));
    }
};

QTEST_MAIN(TestMail)
#include "test_mail.moc"
