// The folder list on drives and on the folders users really have.
#include "platform/controls/dirlistbox.h"
#include "platform/controls/drivelistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/desktop/volumes.h"
#include "support/asnobody.h"
#include "support/errornumber.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"
#include "support/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates an empty file, or empties an existing one; the QFile closes it on return. By default a
// failed QVERIFY2 returns from this helper alone, so the calling case is marked as failed but runs
// on.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// The folder list's subfolder entries: those below the current folder's entry.
QStringList subfolders(const platform::DirListBox& list) {
    QStringList names = entryTexts(list);
    // The entries start with the root and go down to the current folder, and this counts them.
    // "/tmp/x" has two slashes and three entries: "/", "tmp" and "x". "/" has one slash and one
    // entry, hence the exception. cleanPath drops a trailing slash that would add one too many.
    const int current =
        int(QDir::cleanPath(list.path()).count(u'/')) + (list.path() == QLatin1String("/") ? 0 : 1);
    return names.mid(current);
}

} // namespace

// Each case, and each data row, starts from the same folder tree and volume list: init makes both
// and cleanup takes both away, so a case may delete or lock folders freely as long as cleanup can
// still remove them.
class TestFolderList : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    // Held by pointer so that its lifetime follows init and cleanup rather than that of the test
    // object.
    std::unique_ptr<RecordingDesktopScope> desktop_;

    QString at(const QString& relative) const { return root_.path() + "/" + relative; }

private slots:
    // QTemporaryDir makes its folder for the owner alone, so other users could not even pass
    // through it to the folders below.
    void initTestCase() {
        // Open to the ordinary user that some cases run as.
        QVERIFY(QFile::setPermissions(root_.path(),
                                      QFile::permissions(root_.path()) | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther));
    }
    void init() {
        for (const char* folder : {"vol a/Casa/Sala", "vol b/Fotos", "unmounted", "gone"})
            QVERIFY(QDir().mkpath(at(folder)));
        // The last two volumes fail in different ways. "unmounted" exists as a folder but is
        // listed as unavailable; "gone" is listed as available and stays so after a case has
        // deleted its folder.
        desktop_ = std::make_unique<RecordingDesktopScope>();
        (*desktop_)->volumeList = {{"/", "", true},
                                   {at("vol a"), "", true},
                                   {at("vol b"), "Dados", true},
                                   {at("unmounted"), "", false},
                                   {at("gone"), "", true}};
    }
    void cleanup() {
        desktop_.reset();
        // This removes the root folder along with its contents. It is made again under the same
        // path because root_ keeps that path for the whole run and at() builds on it.
        QDir(root_.path()).removeRecursively();
        QDir().mkpath(root_.path());
    }

    void driveTextBringsUpTheDrivesCurrentFolder_data() {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("workingFolder"); // "deleted": a folder removed after entering it
        QTest::addColumn<QString>("expected");      // a folder under the root, or an error number
        QTest::newRow("drive holding the working folder") << "vol a"
                                                          << "vol a/Casa/Sala"
                                                          << "vol a/Casa/Sala";
        // The list already shows "vol b/Fotos" when this drive is chosen, yet the result is "vol
        // b": the process's working folder decides, not the folder the list happens to show.
        QTest::newRow("drive not holding it: its root") << "vol b"
                                                        << "vol a/Casa"
                                                        << "vol b";
        QTest::newRow("working folder deleted: the root") << "vol a"
                                                          << "deleted"
                                                          << "vol a";
        QTest::newRow("fstab mount point not mounted") << "unmounted"
                                                       << "vol a"
                                                       << "68";
        QTest::newRow("volume gone since the list was filled") << "gone"
                                                               << "vol a"
                                                               << "68";
    }
    void driveTextBringsUpTheDrivesCurrentFolder() {
        QFETCH(QString, drive);
        QFETCH(QString, workingFolder);
        QFETCH(QString, expected);
        platform::DriveListBox drives;
        platform::DirListBox folders;
        folders.setDriveList(&drives);
        folders.setPath(at("vol b/Fotos"));
        // Attached after the starting folder is set, so the counts below cover the drive change
        // alone.
        QSignalSpy changes(&folders, &platform::DirListBox::Change);
        // Deleted after the drive list was built, so its entry is still there to be matched.
        if (drive == "gone")
            QVERIFY(QDir(at("gone")).removeRecursively());

        const bool deleted = workingFolder == "deleted";
        if (deleted)
            QVERIFY(QDir().mkpath(at("vol a/deleted")));
        // The folder has to exist while it is being entered, so "deleted" is made before this line
        // and removed after it, leaving the process in a folder that no longer has a path.
        const WorkingFolder here(at(workingFolder));
        if (deleted)
            QVERIFY(QDir().rmdir(at("vol a/deleted")));
        const int number = errorNumberOf([&] { folders.setPath(at(drive)); });

        bool isNumber = false;
        // One column carries both kinds of result. "68" converts and is compared as an error
        // number; "vol a" does not convert, so it is taken as a folder and the call must give 0,
        // meaning no error.
        const int expectedNumber = expected.toInt(&isNumber);
        if (isNumber) {
            QCOMPARE(number, expectedNumber);
            QCOMPARE(folders.path(), at("vol b/Fotos"));
            // "vol b/Fotos" was made without subfolders, so an empty result fits the entries of
            // the old folder being kept.
            QCOMPARE(subfolders(folders), QStringList());
            QCOMPARE(changes.count(), 0);
        } else {
            QCOMPARE(number, 0);
            QCOMPARE(folders.path(), at(expected));
            QCOMPARE(changes.count(), 1);
        }
    }

    void machineVolumesHoldTheRootAsAvailable() {
        const QList<platform::Volume> volumes = platform::readVolumes();
        QVERIFY(std::any_of(volumes.cbegin(), volumes.cend(), [](const platform::Volume& v) {
            return v.mountPoint == "/" && v.available;
        }));
        // An unavailable volume may have no folder at its mount point, so the folder is demanded
        // of the available ones alone.
        for (const platform::Volume& volume : volumes)
            QVERIFY2(!volume.available || QFileInfo(volume.mountPoint).isDir(),
                     qPrintable(volume.mountPoint));
        // The folder the program starts in lies on one of them.
        const QString drive = platform::driveOf(QDir::currentPath(), volumes);
        QVERIFY(std::any_of(volumes.cbegin(), volumes.cend(),
                            [&](const platform::Volume& v) { return v.mountPoint == drive; }));
    }

    void entriesOfTheDriveListDecideWhatIsADrive() {
        // None of the volumes under the test root contains this folder, so the drive it belongs to
        // is "/".
        const QString here = at("on the root drive");
        QVERIFY(QDir().mkpath(here));
        const WorkingFolder working(here);
        // Without a drive list "/" is a plain folder path and opens the root. Once a drive list is
        // attached below, the same text leads to the working folder instead.
        platform::DirListBox unlinked;
        unlinked.setPath("/");
        QCOMPARE(unlinked.path(), QString("/"));

        platform::DriveListBox drives;
        platform::DirListBox folders;
        folders.setDriveList(&drives);
        // "/" is a drive's text: it brings up the working folder, on that drive.
        folders.setPath(at("vol b"));
        folders.setPath("/");
        QCOMPARE(folders.path(), here);
        // A mount point written as no entry writes it is a folder's path.
        folders.setPath(at("unmounted") + "/");
        // The added slash stops the text from matching the drive's entry, so the volume being
        // unavailable does not matter, and the path reads back without the slash.
        QCOMPARE(folders.path(), at("unmounted"));
        // The root's own entry in the folder list opens the root folder itself.
        folders.setCurrentRow(0);
        QTest::keyClick(&folders, Qt::Key_Return);
        QCOMPARE(folders.path(), QString("/"));
    }

    void awkwardNamesListAndOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << "  férias de verão  ";
        QTest::newRow("accents") << "Ação Çedilha ÉÂÕ";
        QTest::newRow("newline") << "linha\nnova";
        QTest::newRow("backslash") << "C:\\fotos\\";
        QTest::newRow("wildcard characters") << "[*?].{a}";
        QTest::newRow("a leading dash") << "-rf";
    }
    void awkwardNamesListAndOpen() {
        QFETCH(QString, name);
        // The same name serves for the folder and, with ".jpg" added, for the file in it, so one
        // row tries both lists. Newlines and backslashes are ordinary characters in names here;
        // the slash alone separates.
        QVERIFY(QDir().mkpath(at("names/" + name)));
        touch(at("names/" + name + "/" + name + ".jpg"));
        platform::DirListBox folders;
        folders.setPath(at("names"));
        QCOMPARE(subfolders(folders), QStringList({name}));
        folders.setCurrentRow(folders.count() - 1);
        QTest::keyClick(&folders, Qt::Key_Return);
        QCOMPARE(folders.path(), at("names/" + name));

        platform::FileListBox files;
        files.setPath(folders.path());
        QCOMPARE(entryTexts(files), QStringList({name + ".jpg"}));
        // Builds a path from the text on display, which works only if the entry shows the real
        // name and not a tidied form of it.
        QVERIFY(QFile::exists(files.path() + "/" + entryTexts(files).first()));
    }

    void undecodableNameFailsCleanly() {
        QVERIFY(QDir().mkpath(at("latin")));
        const QByteArray latin1 = QFile::encodeName(at("latin")) + "/caf\xe9";
        // The byte E9 followed by the end of the name is not valid UTF-8, so a QString could not
        // carry it to the file system unchanged. The raw bytes go straight to the system call
        // instead.
        QVERIFY(::mkdir(latin1.constData(), 0755) == 0);
        platform::DirListBox folders;
        folders.setPath(at("latin"));
        // The folder still gets an entry; it is opening that entry which must leave path and
        // signal count alone.
        QCOMPARE(subfolders(folders).size(), 1);
        folders.setCurrentRow(folders.count() - 1);
        QSignalSpy changes(&folders, &platform::DirListBox::Change);
        QTest::keyClick(&folders, Qt::Key_Return);
        QCOMPARE(folders.path(), at("latin"));
        QCOMPARE(changes.count(), 0);
        QVERIFY(::rmdir(latin1.constData()) == 0); // out of Qt's reach too
    }

    void linkLoopsNeitherHangNorBreakTheLists() {
        QVERIFY(QDir().mkpath(at("loops")));
        // Both targets are relative to the folder holding the link: "itself" can never be
        // resolved, while "." resolves to "loops" and makes a folder that contains itself.
        QVERIFY(QFile::link("itself", at("loops/itself")));
        QVERIFY(QFile::link(".", at("loops/again")));
        touch(at("loops/photo.jpg"));
        platform::DirListBox folders;
        platform::FileListBox files;
        folders.setPath(at("loops"));
        // A link that leads to itself is neither a folder nor a file.
        QCOMPARE(subfolders(folders), QStringList({"again"}));
        files.setPath(at("loops"));
        QCOMPARE(entryTexts(files), QStringList({"photo.jpg"}));

        // Each "again" is the same folder, until the system stops following links.
        int opened = 0;
        int number = 0;
        // Each round adds one more link to follow: "loops/again", then "loops/again/again", and so
        // on. That works because path() keeps the links as written. The limit of 100 ends the loop
        // if no error ever comes, and the check on number then fails.
        while (number == 0 && opened < 100) {
            const QString before = folders.path();
            number = errorNumberOf([&] { folders.setPath(before + "/again"); });
            if (number == 0)
                ++opened;
            else
                QCOMPARE(folders.path(), before);
        }
        QVERIFY(number != 0);
        QVERIFY2(opened >= 10, qPrintable(QString::number(opened)));
        QCOMPARE(subfolders(folders), QStringList({"again"}));
    }

    void unreadableFolderFailsWith70() {
        QVERIFY(QDir().mkpath(at("locked/inside")));
        // Takes away all permissions, the owner's included.
        QVERIFY(QFile::setPermissions(at("locked"), QFileDevice::Permissions()));
        platform::DirListBox folders;
        platform::FileListBox files;
        folders.setPath(at("vol a"));
        files.setPath(at("vol a"));
        {
            // Permissions do not hold back the superuser, so the attempts run as an ordinary user.
            // The block ends that before the permissions are changed back, which takes the owner
            // or the superuser.
            const AsNobody user;
            QCOMPARE(errorNumberOf([&] { folders.setPath(at("locked")); }), 70);
            QCOMPARE(errorNumberOf([&] { files.setPath(at("locked")); }), 70);
        }
        QCOMPARE(folders.path(), at("vol a"));
        QCOMPARE(files.path(), at("vol a"));
        // Given back so that cleanup can enter the folder and delete what is inside.
        QVERIFY(QFile::setPermissions(at("locked"), QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner));
    }

    void folderDeletedWhileShown() {
        QVERIFY(QDir().mkpath(at("shown/inner")));
        touch(at("shown/photo.jpg"));
        platform::DirListBox folders;
        platform::FileListBox files;
        folders.setPath(at("shown"));
        files.setPath(at("shown"));
        QVERIFY(QDir(at("shown")).removeRecursively());

        // Its subfolder's entry and its own fail and change nothing.
        for (const QString& entry : {QString("inner"), QString("shown")}) {
            // The entries outlive the folder: findItems must still find them, as first() needs a
            // non-empty result.
            folders.setCurrentItem(folders.findItems(entry, Qt::MatchExactly).first());
            QTest::keyClick(&folders, Qt::Key_Return);
            QCOMPARE(folders.path(), at("shown"));
        }
        QCOMPARE(errorNumberOf([&] { files.setPattern("*.jpg"); }), 76);
        QCOMPARE(files.path(), at("shown"));
        // The new pattern stays even though listing the files with it failed.
        QCOMPARE(files.pattern(), QString("*.jpg"));

        // Its parent still opens.
        folders.setCurrentItem(
            folders.findItems(QDir(root_.path()).dirName(), Qt::MatchExactly).first());
        QTest::keyClick(&folders, Qt::Key_Return);
        QCOMPARE(folders.path(), root_.path());
    }

    void hundredsOfSubfoldersInOrder() {
        QStringList made;
        for (int i = 0; i < 600; ++i) {
            // Gives "a pasta 000", "A pasta 001" and so on up to "A pasta 599". Comparing with
            // case would put all the capitals first; without case the numbers decide. Padding to
            // three digits makes text order match number order.
            const QString name =
                QStringLiteral("%1 pasta %2").arg(i % 2 ? "A" : "a").arg(i, 3, 10, QChar('0'));
            QVERIFY(QDir().mkpath(at("many/" + name)));
            made << name;
        }
        platform::DirListBox folders;
        folders.setPath(at("many"));
        std::sort(made.begin(), made.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(subfolders(folders), made);
        folders.setCurrentRow(folders.count() - 1);
        QTest::keyClick(&folders, Qt::Key_Return);
        QCOMPARE(folders.path(), at("many/" + made.last()));
    }
};

QTEST_MAIN(TestFolderList)
#include "test_folder_list.moc"
