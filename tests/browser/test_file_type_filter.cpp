/*
 * Drives a real Form2 with clicks and key presses to show that the file list is narrowed by
 * picking an entry of the pattern list, and not by typing in its edit part. A folder of sample
 * files is built once, and each test gets its own desktop and a form that starts in that folder.
 * The tests act on the combo box and read the outcome from the file list, the caption and the two
 * image controls. The form takes its starting folder from the working folder while it is
 * constructed, so that must be set beforehand.
 */
#include "browser/form2.h"
#include "platform/controls/dirlistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/patternbox.h"
#include "platform/desktop/fonts.h"
#include "support/formprobe.h"
#include "support/recordingdesktop.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The order counts: the lists are compared entry by entry, and arrowKeyPicksTheNextEntry expects
// the first one to be *.bmp.
const QStringList kPatterns = {"*.bmp", "*.ico", "*.wmf", "*.gif", "*.jpeg", "*.jpg"};

// Every file of the folder, sorted as the list shows them.
const QStringList kAllFiles = {"ANIM.GIF",  "b.gif",  "c.jpeg",    "IMG_0001.JPG", "notes.txt",
                               "photo.bmp", "README", "small.jpg", "tiny.ico"};

// Reads the model and not the painted rows, so entries scrolled out of sight are included.
QStringList entries(const QAbstractItemView& view) {
    QStringList names;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        names << view.model()->index(row, 0).data().toString();
    return names;
}

} // namespace

class TestFileTypeFilter : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QString folder_;
    // Declared ahead of the form, so that even without cleanup the form would be destroyed first.
    std::unique_ptr<RecordingDesktopScope> desktop_;
    std::unique_ptr<browser::Form2> form_;

    // The controls are looked up by name on each call, so these helpers stay valid when init or a
    // test replaces the form.
    platform::PatternBox* combo() const { return control<platform::PatternBox>(*form_, "Combo"); }
    platform::FileListBox* files() const {
        return control<platform::FileListBox>(*form_, "Filelistbox");
    }
    platform::DirListBox* folders() const {
        return control<platform::DirListBox>(*form_, "Dirlistbox");
    }
    platform::Frame* frame2() const { return control<platform::Frame>(*form_, "Frame2"); }
    platform::ImageControl* preview() const {
        return control<platform::ImageControl>(*form_, "Image1");
    }
    platform::ImageControl* fullSize() const {
        return control<platform::ImageControl>(*form_, "scrollpicture");
    }

    // Selecting everything first makes the typed text replace what the edit part held. The last
    // key says how the user ends the entry: Return stays in the box, Tab leaves it.
    void type(const QString& text, Qt::Key finish) {
        combo()->setFocus();
        combo()->lineEdit()->selectAll();
        QTest::keyClicks(combo()->lineEdit(), text);
        QTest::keyClick(combo()->lineEdit(), finish);
    }

private slots:
    void initTestCase() {
        platform::installFonts();
        folder_ = root_.path() + "/Fotos";
        QVERIFY(QDir().mkpath(folder_));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder_ + "/photo.bmp", "BMP"));
        QVERIFY(picture.save(folder_ + "/small.jpg", "JPEG"));
        // The subfolder must exist before the loop below can create files in it.
        QVERIFY(QDir().mkpath(folder_ + "/Mais"));
        // These files are empty, because the tests that list them look only at names. photo.bmp
        // and small.jpg, saved above, hold real pictures.
        for (const char* name : {"Mais/d.GIF", "Mais/e.bmp", "ANIM.GIF", "b.gif", "c.jpeg",
                                 "IMG_0001.JPG", "notes.txt", "README", "tiny.ico"}) {
            QFile file(folder_ + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void init() {
        // The desktop and its volume list are in place before the form is built, so the form finds
        // them from the start.
        desktop_ = std::make_unique<RecordingDesktopScope>();
        (*desktop_)->volumeList = {{"/", "", true}};
        // The working folder is changed just for the construction and put back at once, which
        // keeps the tests independent of it.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder_);
        form_ = std::make_unique<browser::Form2>();
        QDir::setCurrent(previous);
    }
    void cleanup() {
        // The form goes first, while the desktop it was built on still exists.
        form_.reset();
        desktop_.reset();
    }

    void patternListIsFilledBeforeTheWindowShows() {
        QVERIFY(!form_->isVisible());
        // The list is compared both before and after the window shows, so filling it a second time
        // on showing would be noticed as doubled entries.
        QCOMPARE(itemTexts(*combo()), kPatterns);
        form_->present();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Filled once, nothing picked, the layout's text left in the edit part.
        QCOMPARE(itemTexts(*combo()), kPatterns);
        QCOMPARE(combo()->currentIndex(), -1);
        QCOMPARE(combo()->text(), QString("Todos os Arquivos..."));
        // Every file of the folder, pictures or not.
        QCOMPARE(entries(*files()), kAllFiles);
    }

    void pickNarrowsTheList_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("*.gif, any case") << "*.gif" << QStringList{"ANIM.GIF", "b.gif"};
        QTest::newRow("*.jpg is not *.jpeg") << "*.jpg" << QStringList{"IMG_0001.JPG", "small.jpg"};
        QTest::newRow("*.jpeg is not *.jpg") << "*.jpeg" << QStringList{"c.jpeg"};
        // The empty result shows that a pattern without matches clears the list instead of leaving
        // the earlier entries.
        QTest::newRow("*.wmf matches nothing here") << "*.wmf" << QStringList{};
    }
    void pickNarrowsTheList() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, listed);
        form_->present();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // The picture gives the caption and both views something to lose. None of the patterns in
        // the data rows matches photo.bmp, so the pick always drops it from the list.
        QVERIFY(clickEntry(files(), "photo.bmp"));
        const QString caption = frame2()->caption();
        // The cache key identifies the image held by the control. An equal key later means that
        // the picture was neither replaced nor loaded again.
        const qint64 previewShown = preview()->picture().cacheKey();
        const qint64 fullSizeShown = fullSize()->picture().cacheKey();
        QVERIFY(!preview()->picture().isNull());

        QVERIFY(pickFromList(combo(), pattern));
        QCOMPARE(files()->pattern(), pattern);
        QCOMPARE(entries(*files()), listed);
        QCOMPARE(combo()->text(), pattern);
        // The views keep the picture, though it is no longer listed.
        QCOMPARE(frame2()->caption(), caption);
        QCOMPARE(preview()->picture().cacheKey(), previewShown);
        QCOMPARE(fullSize()->picture().cacheKey(), fullSizeShown);
        QVERIFY((*desktop_)->boxes.isEmpty());
    }

    void arrowKeyPicksTheNextEntry() {
        form_->present();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        combo()->setFocus();
        // Nothing is selected at first, so one step down from index -1 lands on the first entry.
        // The pick must work without opening the list.
        QTest::keyClick(combo(), Qt::Key_Down);
        QCOMPARE(files()->pattern(), QString("*.bmp"));
        QCOMPARE(entries(*files()), QStringList{"photo.bmp"});
    }

    void typedTextIsNeverApplied() {
        form_->present();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // *.gif is also an entry of the list and *.txt is not, so neither known nor unknown text
        // may take effect, whichever key ends it.
        type("*.gif", Qt::Key_Return);
        type("*.txt", Qt::Key_Tab);
        QCOMPARE(files()->pattern(), QString("*.*"));
        QCOMPARE(entries(*files()), kAllFiles);

        // After a pick the edit part may show another text than the one in force.
        QVERIFY(pickFromList(combo(), "*.jpeg"));
        // The text now names one entry while the file list still follows the earlier pick, *.jpeg.
        type("*.bmp", Qt::Key_Return);
        QCOMPARE(combo()->text(), QString("*.bmp"));
        QCOMPARE(files()->pattern(), QString("*.jpeg"));
        QCOMPARE(entries(*files()), QStringList{"c.jpeg"});
    }

    void pickStaysInForceInTheNextFolder() {
        form_->present();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QVERIFY(pickFromList(combo(), "*.gif"));
        // The user opens the subfolder with Enter.
        folders()->setFocus();
        // Making the entry current does not open it; the key press below does. The subfolder also
        // holds e.bmp, so a lost pattern would show two files.
        folders()->setCurrentItem(folders()->findItems("Mais", Qt::MatchExactly).first());
        QTest::keyClick(folders(), Qt::Key_Return);
        QCOMPARE(files()->path(), folder_ + "/Mais");
        QCOMPARE(entries(*files()), QStringList{"d.GIF"});
        QCOMPARE(combo()->text(), QString("*.gif"));
    }

    void pickInAVanishedFolderKeepsThePattern() {
        // This test deletes its folder, so it uses one of its own and leaves the shared one alone.
        const QString gone = root_.path() + "/Gone";
        QVERIFY(QDir().mkpath(gone));
        QFile file(gone + "/a.gif");
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(gone);
        // Replaces the form made by init, which was never shown, with one that starts in the
        // folder about to vanish.
        form_ = std::make_unique<browser::Form2>();
        QDir::setCurrent(previous);
        form_->present();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QCOMPARE(entries(*files()), QStringList{"a.gif"});
        // The folder goes after the list has read it, so the pick below has to read a folder that
        // no longer exists. The list must become empty without a message box.
        QVERIFY(QDir(gone).removeRecursively());

        QVERIFY(pickFromList(combo(), "*.gif"));
        QCOMPARE(entries(*files()), QStringList());
        QCOMPARE(files()->pattern(), QString("*.gif"));
        QVERIFY((*desktop_)->boxes.isEmpty());
        // Moving to a folder that exists shows that the pattern was really kept: two of its files
        // match.
        folders()->setPath(folder_);
        QCOMPARE(files()->path(), folder_);
        QCOMPARE(entries(*files()), QStringList({"ANIM.GIF", "b.gif"}));
    }
};

QTEST_MAIN(TestFileTypeFilter)
#include "test_file_type_filter.moc"
