/*
 * Works the drive and folder lists of a real Form2 over a temporary tree and checks what follows a
 * change and what must stay. The tree is built once, its folders serve as volumes, and each test
 * starts with a shown form in c/Fotos. Tests act through pickDrive, openFolder and pickFile, then
 * compare single controls or whole WindowState snapshots. Since the tree is shared, whatever a
 * test removes or locks has to be put back, by cleanup or by the test itself.
 */
#include "browser/form2.h"
#include "platform/controls/dirlistbox.h"
#include "platform/controls/drivelistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/desktop/fonts.h"
#include "platform/window/dispatch.h"
#include "support/asnobody.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failed QVERIFY in a helper marks the test as failed but returns only from the helper, so the
// caller goes on.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The data is BMP whatever the name says, so gato.gif holds a bitmap too.
void picture(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path, "BMP"));
}

// Everything in the window that a drive or folder change may touch or must keep.
struct WindowState {
    QString folderPath;
    QString filePath;
    QStringList files;
    QString pattern;
    QString caption;
    // Both pictures are recorded by cache key, which tells whether the same image is still held
    // without comparing pixels. An empty picture has the key of a default QImage.
    qint64 preview;
    qint64 fullSize;
    float left;
    float top;
    int hScroll;
    int vScroll;
    QString comboText;
    // The defaulted comparison takes in each field, so a field added here is compared at once. It
    // also has to be filled in state() and printed in toString, or a mismatch would be hard to
    // read.
    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// QCOMPARE calls this to print both states when they differ. Qt Test frees the text with delete[],
// which is why it has to come from qstrdup.
char* toString(const WindowState& state) {
    return qstrdup(qPrintable(QStringLiteral("folder %1, files %2 %3 [%4], caption %5, preview "
                                             "%6, full size %7 at %8,%9, bars %10,%11, combo %12")
                                  .arg(state.folderPath, state.filePath, state.pattern,
                                       state.files.join(','), state.caption)
                                  .arg(state.preview)
                                  .arg(state.fullSize)
                                  .arg(state.left)
                                  .arg(state.top)
                                  .arg(state.hScroll)
                                  .arg(state.vScroll)
                                  .arg(state.comboText)));
}

} // namespace

class TestFolderBrowsing : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    // Declared ahead of the form, so the form is destroyed first.
    std::unique_ptr<RecordingDesktopScope> desktop_;
    std::unique_ptr<browser::Form2> form_;

    // Gives the absolute path in the temporary tree. The same paths serve as mount points, so
    // at("d") names both a folder and a drive.
    QString at(const QString& relative) const { return root_.path() + "/" + relative; }
    // The first star reaches the scope object, the second the desktop inside it.
    RecordingDesktop& desktop() const { return **desktop_; }
    platform::DriveListBox* drives() const {
        return control<platform::DriveListBox>(*form_, "Drivelistbox");
    }
    platform::DirListBox* folders() const {
        return control<platform::DirListBox>(*form_, "Dirlistbox");
    }
    platform::FileListBox* files() const {
        return control<platform::FileListBox>(*form_, "Filelistbox");
    }
    platform::Frame* frame2() const { return control<platform::Frame>(*form_, "Frame2"); }
    platform::ImageControl* preview() const {
        return control<platform::ImageControl>(*form_, "Image1");
    }
    platform::ImageControl* fullSize() const {
        return control<platform::ImageControl>(*form_, "scrollpicture");
    }

    // The values fill WindowState by position, so their order must match the order of its fields.
    WindowState state() const {
        return {folders()->path(),
                files()->path(),
                entryTexts(*files()),
                files()->pattern(),
                frame2()->caption(),
                preview()->picture().cacheKey(),
                fullSize()->picture().cacheKey(),
                fullSize()->left(),
                fullSize()->top(),
                control<QScrollBar>(*form_, "HScroll")->value(),
                control<QScrollBar>(*form_, "VScroll")->value(),
                control<QComboBox>(*form_, "Combo")->currentText()};
    }

    void pickFile(const QString& name) { QVERIFY2(clickEntry(files(), name), qPrintable(name)); }
    // Chooses a drive as the user does, from the list's own entry.
    void pickDrive(const QString& mountPoint) {
        // The entry is found by its mount point, kept as item data, because the visible text may
        // go on after it.
        const int index = drives()->findData(mountPoint);
        QVERIFY2(index >= 0, qPrintable(mountPoint));
        // Setting the index from code does not send activated, which Qt keeps for choices made by
        // the user. The signal is therefore sent by hand afterwards.
        drives()->setCurrentIndex(index);
        emit drives()->activated(index);
    }
    // Opens a folder of the folder list by double-clicking its entry.
    void openFolder(const QString& name) {
        const QList<QListWidgetItem*> found = folders()->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        // Scrolling comes before the position is taken, since a click on an entry outside the
        // viewport would miss it.
        folders()->scrollToItem(found.first());
        const QPoint where = folders()->visualItemRect(found.first()).center();
        // A real double-click: a click, then the second press and its release.
        QTest::mouseClick(folders()->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(folders()->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseRelease(folders()->viewport(), Qt::LeftButton, {}, where);
    }

private slots:
    void initTestCase() {
        platform::installFonts();
        // Open to the ordinary user that the drive picks run as.
        QVERIFY(QFile::setPermissions(root_.path(),
                                      QFile::permissions(root_.path()) | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther));
        // mkpath creates the parents as well. e/Casa gets a subfolder but no files, so its
        // expected file list is empty.
        for (const char* folder : {"c/Fotos/Novos", "d", "e/Casa/Sala", "pen", "gone", "locked"})
            QVERIFY(QDir().mkpath(at(folder)));
        picture(at("c/Fotos/quadro.bmp"), {200, 100});
        picture(at("c/Fotos/gato.gif"), {10, 10});
        picture(at("c/Fotos/Novos/mar.bmp"), {60, 40});
        // These 300 bytes are no bitmap, so picking this file fails to load. The empty files
        // around it are needed only for their names.
        write(at("c/Fotos/Novos/lixo.bmp"), QByteArray(300, 'x'));
        write(at("c/Fotos/Novos/sol.gif"), QByteArray());
        write(at("d/disco.gif"), QByteArray());
        write(at("e/Casa/Sala/mesa.jpg"), QByteArray());
    }

    void init() {
        desktop_ = std::make_unique<RecordingDesktopScope>();
        // The last value is false for pen alone, the drive that the data row below calls not
        // mounted. gone and locked are listed as present, so their failures appear only when they
        // are picked.
        desktop().volumeList = {{"/", "", true},        {at("c"), "Dados", true},
                                {at("d"), "", true},    {at("e"), "", true},
                                {at("gone"), "", true}, {at("locked"), "", true},
                                {at("pen"), "", false}};
        // The form reads the working folder during construction, which makes c/Fotos the starting
        // point of each test. The old folder is restored before the window shows.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(at("c/Fotos"));
        form_ = std::make_unique<browser::Form2>();
        QDir::setCurrent(previous);
        form_->present();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() {
        form_.reset();
        desktop_.reset();
        // Both steps run after each test, also a failed one, and do no harm if nothing was
        // changed. Without them the next test would find gone missing or locked still closed.
        QDir().mkpath(at("gone"));
        QFile::setPermissions(at("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
    }

    void driveChange_data() {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("workingFolder");
        // A value other than zero makes reading the volumes fail with that number.
        QTest::addColumn<int>("volumesFailure");
        QTest::addColumn<QString>("expectedFolder"); // empty: the pick changes nothing
        QTest::addColumn<int>("boxes");
        QTest::newRow("available drive, its root") << "d"
                                                   << "" << 0 << "d" << 0;
        // The working folder lies on the picked drive, so the lists must come up in e/Casa and not
        // at the root e.
        QTest::newRow("available drive holding the working folder")
            << "e"
            << "e/Casa" << 0 << "e/Casa" << 0;
        QTest::newRow("fstab mount point not mounted") << "pen"
                                                       << "" << 0 << "" << 1;
        QTest::newRow("volume gone since the list was filled") << "gone"
                                                               << "" << 0 << "" << 1;
        QTest::newRow("drive whose folder cannot be opened") << "locked"
                                                             << "" << 0 << "" << 1;
        // The pick still changes nothing, but unlike the three rows above it brings no message
        // box.
        QTest::newRow("volume read failing with another number") << "d"
                                                                 << "" << 7 << "" << 0;
    }
    void driveChange() {
        QFETCH(QString, drive);
        QFETCH(QString, workingFolder);
        QFETCH(int, volumesFailure);
        QFETCH(QString, expectedFolder);
        QFETCH(int, boxes);

        // The window is first moved away from its starting values: a loaded picture, a shifted
        // full-size view and a moved scroll bar. Without this, a wrongful reset would go
        // unnoticed.
        pickFile("quadro.bmp");
        fullSize()->setLeft(-300);
        fullSize()->setTop(-150);
        control<QScrollBar>(*form_, "VScroll")->setValue(150);
        files()->setPattern("*.*");
        // Taken after the preparation and before the pick, so it holds exactly what must survive.
        const WindowState before = state();

        // The folder is removed or locked only now, after the drive list was filled, so the pick
        // uses an entry that is out of date.
        if (drive == "gone")
            QVERIFY(QDir(at("gone")).removeRecursively());
        if (drive == "locked")
            QVERIFY(QFile::setPermissions(at("locked"), QFileDevice::Permissions()));
        desktop().volumesFailure = volumesFailure;
        const QString previous = QDir::currentPath();
        // The working folder matters at the moment of the pick, so it is set just before and
        // restored right after.
        if (!workingFolder.isEmpty())
            QDir::setCurrent(at(workingFolder));
        {
            // Missing permissions do not stop the superuser, so the pick runs as an ordinary user;
            // otherwise the locked drive could open. The braces end this as soon as the pick is
            // done.
            const AsNobody user;
            pickDrive(at(drive));
        }
        QDir::setCurrent(previous);

        QCOMPARE(desktop().boxes.size(), boxes);
        // The guard keeps first() from being called on an empty list when no box is expected.
        if (boxes)
            QCOMPARE(desktop().boxes.first(),
                     (RecordingDesktop::Box{"Unidade não disponivel", 16, "Mensagem de erro"}));
        // Nothing sets the drive list back.
        QCOMPARE(drives()->drive(), at(drive));
        QVERIFY(drives()->currentText().startsWith(at(drive)));

        // The expectation starts as a copy and replaces just the fields a successful change may
        // touch. The full-size picture, its offsets, the scroll bars, the pattern and the combo
        // text must therefore be equal in each row, and after a failed pick everything must be.
        WindowState expected = before;
        if (!expectedFolder.isEmpty()) {
            expected.folderPath = expected.filePath = at(expectedFolder);
            // Read directly from the disk, so it does not depend on the list under test. Drive d
            // gives disco.gif, and e/Casa gives nothing.
            expected.files = QDir(at(expectedFolder)).entryList(QDir::Files, QDir::Name);
            expected.caption = "Nome do Arquivo:";
            // A successful change empties the preview.
            expected.preview = QImage().cacheKey();
        }
        QCOMPARE(state(), expected);
    }

    void drivePickedAgainBringsUpItsCurrentFolderAgain() {
        // The form starts in c/Fotos, so a trip to d and back would return there if the last
        // folder were remembered.
        pickDrive(at("d"));
        pickDrive(at("c"));
        // The drive's current folder is the program's working folder, never the
        // folder last shown on it.
        QCOMPARE(folders()->path(), at("c"));
        QCOMPARE(files()->path(), at("c"));
        QVERIFY(desktop().boxes.isEmpty());
    }

    void firstFolderChangeSetsTheCaptionAndKeepsThePreviewEmpty() {
        // The two captions differ only in the colon, which the first folder change adds. No file
        // has been picked yet, so the preview has to be empty both before and after.
        QCOMPARE(frame2()->caption(), QString("Nome do Arquivo"));
        openFolder("Novos");
        QCOMPARE(frame2()->caption(), QString("Nome do Arquivo:"));
        QVERIFY(preview()->picture().isNull());
        QVERIFY(desktop().boxes.isEmpty());
    }

    void openingAFolderRunsTheSameStepsAndLeavesTheDriveList() {
        // A loaded picture is needed here: the folder change must clear the preview and leave the
        // full-size view as it was.
        pickFile("quadro.bmp");
        const qint64 fullSizeBefore = fullSize()->picture().cacheKey();
        const int driveIndex = drives()->currentIndex();
        openFolder("Novos");
        QCOMPARE(folders()->path(), at("c/Fotos/Novos"));
        QCOMPARE(files()->path(), folders()->path());
        QCOMPARE(entryTexts(*files()), QStringList({"lixo.bmp", "mar.bmp", "sol.gif"}));
        QCOMPARE(frame2()->caption(), QString("Nome do Arquivo:"));
        QVERIFY(preview()->picture().isNull());
        QCOMPARE(fullSize()->picture().cacheKey(), fullSizeBefore);

        // Enter on an ancestor opens it the same way.
        folders()->setCurrentItem(folders()->findItems("c", Qt::MatchExactly).first());
        QTest::keyClick(folders(), Qt::Key_Return);
        QCOMPARE(folders()->path(), at("c"));
        QCOMPARE(files()->path(), at("c"));

        // Moving up to the root of the drive must not disturb the selected drive either.
        QCOMPARE(drives()->drive(), at("c"));
        QCOMPARE(drives()->currentIndex(), driveIndex);
        QVERIFY(desktop().boxes.isEmpty());
    }

    void patternStaysAcrossAFolderChange() {
        // Each of the two folders has one file ending in .gif beside others, so a pattern lost on
        // the way would show more names.
        files()->setPattern("*.gif");
        QCOMPARE(entryTexts(*files()), QStringList({"gato.gif"}));
        openFolder("Novos");
        QCOMPARE(files()->pattern(), QString("*.gif"));
        QCOMPARE(entryTexts(*files()), QStringList({"sol.gif"}));
    }

    void pickAfterAFolderChangeOpensFromTheNewFolder() {
        pickFile("quadro.bmp");
        const qint64 oldPicture = fullSize()->picture().cacheKey();
        openFolder("Novos");

        // The broken file is picked first. The caption takes its path and one box appears, but the
        // preview stays empty and the full-size view keeps the picture from the old folder.
        pickFile("lixo.bmp");
        QCOMPARE(desktop().boxes.size(), 1);
        QCOMPARE(frame2()->caption(), at("c/Fotos/Novos/lixo.bmp"));
        QVERIFY(preview()->picture().isNull());
        QCOMPARE(fullSize()->picture().cacheKey(), oldPicture);

        // The count stays at one, so the good file opened without a second box. The view then has
        // the picture's own 60 by 40 pixels.
        pickFile("mar.bmp");
        QCOMPARE(desktop().boxes.size(), 1);
        QCOMPARE(frame2()->caption(), at("c/Fotos/Novos/mar.bmp"));
        QCOMPARE(fullSize()->size(), QSize(60, 40));
    }

    void folderChangeWhoseFileListFailsKeepsCaptionAndPreview() {
        pickFile("quadro.bmp");
        // Taken with a picture loaded, so that the caption and preview have values that a
        // half-finished change could spoil.
        const WindowState before = state();
        // The folder goes away once the folder list has moved to it, before the
        // window's folder change reads it.
        QVERIFY(disconnect(folders(), &platform::DirListBox::Change, form_.get(), nullptr));
        // Qt calls the receivers of a signal in the order they were connected. The window's
        // handler was taken off above so that the removal comes first in line.
        const auto removal = connect(folders(), &platform::DirListBox::Change, this,
                                     [this] { QDir(at("c/Fotos/Novos")).removeRecursively(); });
        // Connected again now, the window's handler runs second and meets a folder that is already
        // gone.
        platform::connectHandler(folders(), &platform::DirListBox::Change, form_.get(),
                                 &browser::Form2::Dirlistbox_Change);
        openFolder("Novos");
        // Without this the removal would run again at the next folder change.
        disconnect(removal);

        // The lists are now out of step: the folder list stands on Novos while the file list still
        // shows c/Fotos.
        QCOMPARE(folders()->path(), at("c/Fotos/Novos"));
        QCOMPARE(state().filePath, before.filePath);
        QCOMPARE(state().caption, before.caption);
        QCOMPARE(state().preview, before.preview);
        QVERIFY(desktop().boxes.isEmpty());

        // The next folder change that runs to its end brings the lists back in step.
        openFolder("Fotos");
        QCOMPARE(files()->path(), folders()->path());
        QCOMPARE(frame2()->caption(), QString("Nome do Arquivo:"));
        // Rebuilds what the test deleted, with the same three files as initTestCase, because the
        // tree is not made anew for each test.
        QVERIFY(QDir().mkpath(at("c/Fotos/Novos")));
        picture(at("c/Fotos/Novos/mar.bmp"), {60, 40});
        write(at("c/Fotos/Novos/lixo.bmp"), QByteArray(300, 'x'));
        write(at("c/Fotos/Novos/sol.gif"), QByteArray());
    }
};

QTEST_MAIN(TestFolderBrowsing)
#include "test_folder_browsing.moc"
