/*
 * Runs the file, folder and drive list boxes, and the wildcard, folder-reading and volume
 * functions beside them, against a real directory tree in a temporary folder. The tree is rebuilt
 * before each test and each data row, so tests rely on its exact names. List contents are compared
 * as entry texts, failures as error numbers, and signals by counting them or by reading the
 * control from inside the handler. Tests of a control's starting state set the working folder, and
 * for drives a recorded volume list, before the control is constructed, because that is when it
 * reads them.
 */
#include "platform/controls/dirlistbox.h"
#include "platform/controls/drivelistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/desktop/folders.h"
#include "platform/desktop/volumes.h"
#include "platform/desktop/wildcard.h"
#include "support/errornumber.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"
#include "support/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates an empty file, or empties one that exists. A failing QVERIFY returns from this helper
// only: the failure is recorded, but the calling test carries on.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestLists : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    // Holds no trailing slash, because tests compare it directly with the path() a control
    // reports.
    QString folder_;

private slots:
    // Qt Test calls this before every test function and again for each data row. Creating the
    // subfolders with mkpath also creates "Fotos" itself. The names mix upper and lower case so
    // that sorting shows: plain character order would put "C.bmp" and "README" ahead of "a.jpg".
    void init() {
        folder_ = root_.path() + "/Fotos";
        QDir().mkpath(folder_ + "/sub B");
        QDir().mkpath(folder_ + "/a sub");
        QDir().mkpath(folder_ + "/.hidden folder");
        for (const char* name : {"b.GIF", "a.jpg", "C.bmp", "README", ".hidden.jpg", "z.jpeg"})
            touch(folder_ + "/" + name);
        // The pipe's name would pass both "*.*" and "*.jpg", so only its type can keep it out of a
        // file list.
        QVERIFY(mkfifo(QFile::encodeName(folder_ + "/pipe.jpg").constData(), 0600) == 0);
    }
    // Removes only "Fotos". Anything else a test makes under root_ stays until that test removes
    // it or root_ is destroyed with the test object.
    void cleanup() { QDir(folder_).removeRecursively(); }

    void wildcardMatches_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        // "*.*" has to stand for everything: taken literally, its dot would shut out "README".
        QTest::newRow("*.* matches a name without a dot") << "*.*"
                                                          << "README" << true;
        QTest::newRow("*.* matches any name") << "*.*"
                                              << "a.b.c" << true;
        QTest::newRow("case is ignored") << "*.gif"
                                         << "PHOTO.GIF" << true;
        QTest::newRow("a camera's capitals") << "*.jpg"
                                             << "IMG_0001.JPG" << true;
        // Here * takes the first "A", "ção" has to equal "ÇÃO" by Unicode case rules, and ? takes
        // the "1". Folding only A to Z would fail this row.
        QTest::newRow("case is ignored beyond ASCII") << "*ção?.bmp"
                                                      << "AÇÃO1.BMP" << true;
        QTest::newRow("extension must match") << "*.gif"
                                              << "photo.jpg" << false;
        QTest::newRow("*.jpg is not *.jpeg") << "*.jpg"
                                             << "photo.jpeg" << false;
        QTest::newRow("*.jpeg is not *.jpg") << "*.jpeg"
                                             << "photo.jpg" << false;
        QTest::newRow("? is one character") << "a?.bmp"
                                            << "ab.bmp" << true;
        QTest::newRow("? is not zero characters") << "a?.bmp"
                                                  << "a.bmp" << false;
        QTest::newRow("several patterns") << "*.gif;*.bmp"
                                          << "x.bmp" << true;
        // Splitting at the semicolon leaves " *.bmp " with a blank on either side. Unless those
        // are trimmed, the name itself would need the blanks to match.
        QTest::newRow("blanks around a pattern") << "*.gif; *.bmp "
                                                 << "x.bmp" << true;
        // Read as a regular expression, this pattern would match "a1.bmp" and not its own text, so
        // + and the parentheses must be escaped.
        QTest::newRow("regex characters are literal") << "a+(1).bmp"
                                                      << "a+(1).bmp" << true;
        // The opposite slip: an unescaped "a+" would take both letters of "aa" and wrongly accept
        // the name.
        QTest::newRow("regex characters do not match others") << "a+.bmp"
                                                              << "aa.bmp" << false;
        // A trailing ".*" also accepts a name with no extension at all, so the dot is optional
        // there.
        QTest::newRow("name.* matches name alone") << "readme.*"
                                                   << "README" << true;
    }
    void wildcardMatches() {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(platform::Wildcard(pattern).matches(name), matches);
    }

    // No path is assigned here: the list takes the working folder while it is being constructed,
    // so `here` has to be declared first.
    void fileListStartsOnTheWorkingFolderWithEveryFile() {
        const WorkingFolder here(folder_);
        platform::FileListBox list;
        QCOMPARE(list.path(), folder_);
        QCOMPARE(list.pattern(), QString("*.*"));
        // Sorted without regard to case; hidden files and the pipe left out.
        QCOMPARE(entryTexts(list), QStringList({"a.jpg", "b.GIF", "C.bmp", "README", "z.jpeg"}));
        QCOMPARE(list.fileName(), QString());
    }

    // Each setter lists again using the other property's current value, so a pattern set before
    // the path survives the change of folder, and the reverse. With "*.jpg;*.bmp" the entry
    // "z.jpeg" stays out. None of the three assignments raises Click.
    void pathAndPatternStayIndependent() {
        platform::FileListBox list;
        QSignalSpy clicks(&list, &platform::FileListBox::Click);
        list.setPattern("*.gif");
        list.setPath(folder_);
        QCOMPARE(list.pattern(), QString("*.gif"));
        QCOMPARE(entryTexts(list), QStringList({"b.GIF"}));
        list.setPattern("*.jpg;*.bmp");
        QCOMPARE(list.path(), folder_);
        QCOMPARE(entryTexts(list), QStringList({"a.jpg", "C.bmp"}));
        QCOMPARE(clicks.count(), 0);
    }

    void fileListFailureKeepsItsPath_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("number");
        QTest::newRow("missing folder") << "/no/such/folder" << 76;
        QTest::newRow("a file, not a folder") << "FILE" << 76;
    }
    void fileListFailureKeepsItsPath() {
        QFETCH(QString, target);
        QFETCH(int, number);
        // The data function runs before init(), so folder_ may still be empty when the rows are
        // built. The row therefore carries a marker, and the real path is put in here.
        if (target == "FILE")
            target = folder_ + "/a.jpg";
        platform::FileListBox list;
        list.setPath(folder_);
        QCOMPARE(errorNumberOf([&] { list.setPath(target); }), number);
        QCOMPARE(list.path(), folder_);
        // The old entries must survive along with the old path, so a failed assignment leaves the
        // list as it was.
        QCOMPARE(entryTexts(list).size(), 5);
    }

    // A folder that exists but may not be read gives 70, unlike the 76 for one that is missing.
    // Root ignores permission bits and would read the folder anyway, hence the skip.
    void forbiddenFolderFailsWith70() {
        if (geteuid() == 0)
            QSKIP("permissions do not stop root");
        const QString locked = root_.path() + "/locked";
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFileDevice::Permissions());
        platform::FileListBox list;
        QCOMPARE(errorNumberOf([&] { list.setPath(locked); }), 70);
        // Gives the owner access again; "locked" lies beside "Fotos", so cleanup() does not remove
        // it.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }

    // A link is sorted by what it leads to: one to a file is listed among the files, one to a
    // folder among the folders. The dangling link leads to nothing and appears in neither list,
    // and the link whose own name starts with a dot stays hidden although its target is visible.
    void listsFollowLinksAndLeaveOutTheRest() {
        const QString links = root_.path() + "/links";
        QVERIFY(QDir().mkpath(links + "/real folder"));
        touch(links + "/real.jpg");
        QVERIFY(QFile::link(links + "/real.jpg", links + "/to file.jpg"));
        QVERIFY(QFile::link(links + "/real folder", links + "/to folder"));
        QVERIFY(QFile::link(links + "/nowhere", links + "/dangling.jpg"));
        QVERIFY(QFile::link(links + "/real.jpg", links + "/.hidden link.jpg"));
        QCOMPARE(platform::listFiles(links, platform::Wildcard("*.*")),
                 QStringList({"real.jpg", "to file.jpg"}));
        QCOMPARE(platform::listSubfolders(links), QStringList({"real folder", "to folder"}));
        // This folder lies outside "Fotos", so cleanup() would leave it behind.
        QDir(links).removeRecursively();
    }

    void folderGoneAfterItsCheckFailsWith75_data() {
        QTest::addColumn<platform::EntryKind>("kind");
        QTest::newRow("files") << platform::EntryKind::File;
        QTest::newRow("folders") << platform::EntryKind::Folder;
    }
    // Plays out, in one thread, a folder vanishing between the check and the read. The check
    // passes, the folder is removed, and the read must then report 75, whereas a folder already
    // missing at assignment gives 76. Both kinds of entry are read, so neither may return an empty
    // list instead of failing.
    void folderGoneAfterItsCheckFailsWith75() {
        QFETCH(platform::EntryKind, kind);
        const QString gone = root_.path() + "/gone";
        QVERIFY(QDir().mkpath(gone));
        platform::checkFolder(gone); // found readable
        QVERIFY(QDir().rmdir(gone));
        QCOMPARE(errorNumberOf([&] { platform::readFolder(gone, kind); }), 75);
    }

    void clickComesFromMouseAndKeyboardOnly() {
        platform::FileListBox list;
        list.setPath(folder_);
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicks(&list, &platform::FileListBox::Click);

        // Row 1 is "b.GIF", after "a.jpg". The list has to be shown first, since the rectangle of
        // an entry depends on the laid-out view.
        const QPoint second = list.visualRect(list.model()->index(1, 0)).center();
        // Item views take mouse events on their viewport, while the key events further down go to
        // the list itself.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(list.fileName(), QString("b.GIF"));

        // The entry already selected raises Click again.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(clicks.count(), 2);

        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(clicks.count(), 3);
        QCOMPARE(list.fileName(), QString("C.bmp"));

        // Below the last entry there is nothing to click.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, 190));
        QCOMPARE(clicks.count(), 3);

        // Assigning the path and pattern already in force counts as the program's doing, so no
        // Click follows.
        list.setPath(folder_);
        list.setPattern("*.*");
        QCOMPARE(clicks.count(), 3);
    }

    void firstKeyMoveSelectsTheEntryTheFocusIsOn_data() {
        QTest::addColumn<int>("key");
        QTest::addRow("down") << int(Qt::Key_Down);
        QTest::addRow("up") << int(Qt::Key_Up);
    }

    // Qt puts the focus on the first entry without selecting it; the first
    // arrow key selects that entry rather than stepping past it.
    void firstKeyMoveSelectsTheEntryTheFocusIsOn() {
        QFETCH(int, key);
        platform::FileListBox list;
        list.setPath(folder_);
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus(Qt::TabFocusReason);
        QSignalSpy clicks(&list, &platform::FileListBox::Click);

        // Up has no entry above the first to go to, yet it must select "a.jpg" and raise Click
        // just as Down does. The Down after it moves on in the ordinary way.
        QTest::keyClick(&list, Qt::Key(key));
        QCOMPARE(list.fileName(), QString("a.jpg"));
        QCOMPARE(clicks.count(), 1);
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.fileName(), QString("b.GIF"));
        QCOMPARE(clicks.count(), 2);
    }

    // For a folder /tmp/x/Fotos the expected entries are "/", "tmp", "x", "Fotos", "a sub" and
    // "sub B". The hidden folder must not appear.
    void dirListShowsAncestorsThenSubfolders() {
        const WorkingFolder here(folder_);
        platform::DirListBox list;
        QCOMPARE(list.path(), folder_);
        QStringList expected = {"/"};
        // The leading slash would otherwise yield an empty first part; "/" has already been added
        // as an entry of its own.
        expected << QDir::cleanPath(folder_).split('/', Qt::SkipEmptyParts);
        expected << "a sub"
                 << "sub B";
        QCOMPARE(entryTexts(list), expected);
    }

    // The handler reads path() while the signal is being raised. Were Change raised before the new
    // path was stored, or only after setPath returned, seenInside would not hold the new folder.
    // The trailing slash of the assigned path is dropped.
    void dirListRaisesChangeInsideTheAssignment() {
        platform::DirListBox list;
        QString seenInside;
        connect(&list, &platform::DirListBox::Change, &list, [&] { seenInside = list.path(); });
        list.setPath(folder_ + "/sub B/");
        QCOMPARE(seenInside, folder_ + "/sub B");
        QCOMPARE(list.path(), folder_ + "/sub B");
    }

    void dirListFailureRaisesNothing() {
        platform::DirListBox list;
        list.setPath(folder_);
        // Created after the successful assignment so that its Change is not counted.
        QSignalSpy changes(&list, &platform::DirListBox::Change);
        QCOMPARE(errorNumberOf([&] { list.setPath(folder_ + "/missing"); }), 76);
        QCOMPARE(list.path(), folder_);
        QCOMPARE(changes.count(), 0);
    }

    void dirListOpensAFolderByDoubleClickOrEnter() {
        platform::DirListBox list;
        list.setPath(folder_);
        list.resize(200, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy changes(&list, &platform::DirListBox::Change);
        // Subfolders come after the ancestors and "sub B" sorts after "a sub", which puts it in
        // the last row.
        const int subRow = list.count() - 1; // "sub B"
        const QPoint where = list.visualItemRect(list.item(subRow)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(changes.count(), 0); // a single click only selects
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, where);
        QCOMPARE(list.path(), folder_ + "/sub B");
        // "sub B" has no subfolders, so the list now ends with "Fotos" and "sub B", and the parent
        // is the last row but one. Moving the current row raises no Change: the final count of two
        // is the double click plus Enter.
        list.setCurrentRow(list.count() - 2); // back up to the parent, "Fotos"
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.path(), folder_);
        QCOMPARE(changes.count(), 2);
    }

    // Combines the current mounts with the entries of fstab. "/" stays although its type is
    // overlay, and appears once although both sources name it. The proc, tmpfs, cgroup2 and swap
    // entries drop out, and so does /etc/hostname despite its ext4 type. The drive found only in
    // fstab is listed with false as its last field.
    void volumesLeaveOutPseudoFileSystems() {
        const QList<platform::Mount> mounts = {
            {"/", "overlay", ""},
            {"/proc", "proc", ""},
            {"/dev/shm", "tmpfs", ""},
            {"/sys/fs/cgroup", "cgroup2", ""},
            {root_.path(), "ext4", "Dados"},
            {"/etc/hostname", "ext4", ""},
        };
        // In fstab a blank inside a path is written as octal \040, so the second entry must come
        // out as "/media/pen drive".
        const QString fstab = "# comment\n"
                              "UUID=1 / ext4 defaults 0 1\n"
                              "/dev/sdb1 /media/pen\\040drive vfat noauto 0 0\n"
                              "proc /proc proc defaults 0 0\n"
                              "/dev/sda2 none swap sw 0 0\n";
        const QList<platform::Volume> volumes = platform::volumesFrom(mounts, fstab);
        const QList<platform::Volume> expected = {
            {"/", "", true},
            {"/media/pen drive", "", false},
            {root_.path(), "Dados", true},
        };
        QCOMPARE(volumes, expected);
        // Both "/" and root_.path() contain this folder, and the deeper mount must win.
        // "/usr/share" lies under "/" alone.
        QCOMPARE(platform::driveOf(root_.path() + "/Fotos", volumes), root_.path());
        QCOMPARE(platform::driveOf("/usr/share", volumes), QString("/"));
    }

    // The volume list and the working folder must be in place before the box is constructed. It
    // then picks the volume holding the folder, not the first one. The label shows in the entry's
    // text only, while drive() gives the bare path.
    void driveListStartsOnTheWorkingFolder() {
        RecordingDesktopScope desktop;
        desktop->volumeList = {{"/", "", true}, {root_.path(), "Dados", true}};
        const WorkingFolder here(folder_);
        platform::DriveListBox drives;
        QCOMPARE(drives.drive(), root_.path());
        QCOMPARE(drives.currentText(), root_.path() + " [Dados]");
        QCOMPARE(drives.count(), 2);
    }

    void driveListRaisesChangeForAnotherDriveOnly() {
        RecordingDesktopScope desktop;
        desktop->volumeList = {{"/", "", true}, {root_.path(), "Dados", true}};
        const WorkingFolder here(folder_);
        platform::DriveListBox drives;
        QString seenInside;
        connect(&drives, &platform::DriveListBox::Change, &drives,
                [&] { seenInside = drives.drive(); });
        QSignalSpy changes(&drives, &platform::DriveListBox::Change);

        // The box starts on the second volume, so Up on the closed box moves to the first.
        QTest::keyClick(&drives, Qt::Key_Up); // the user picks "/"
        QCOMPARE(changes.count(), 1);
        QCOMPARE(seenInside, QString("/"));
        QCOMPARE(drives.drive(), QString("/"));

        // Dropping down reads the volumes afresh; picking the drive shown
        // again changes nothing.
        desktop->volumeList.append({"/media/pen", "", false});
        drives.showPopup();
        QCOMPARE(drives.count(), 3);
        // The reread list still has "/" as its current entry, so Return picks the drive already
        // shown, and the count must stay at one.
        QTest::keyClick(drives.view(), Qt::Key_Return);
        QVERIFY(!drives.view()->isVisible());
        QCOMPARE(drives.drive(), QString("/"));
        QCOMPARE(changes.count(), 1);

        // The added volume went to the end, so one step down from "/" still reaches root_.path().
        QTest::keyClick(&drives, Qt::Key_Down);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(drives.drive(), root_.path());
    }
};

// Supplies main() and runs the private slots in the order they are declared. The .moc file has to
// be included because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLists)
#include "test_lists.moc"
