/*
 * Checks how platform::buildControls turns an array of layout rows into controls, and that it ends
 * the program on a faulty layout. The sound layout is built within the test. A faulty one would
 * take the test down with it, so the program starts itself again as a child and names the layout
 * in an environment variable. The main function looks for that variable and, if it is set, builds
 * the named layout instead of running the tests. The parent then checks that the child crashed and
 * what it wrote to its error output.
 */
#include "platform/builder/formbuilder.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/picturebox.h"
#include "support/recordingdesktop.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QProcess>
#include <QTest>

#include <span>

namespace {

using platform::ControlKind;
using platform::LayoutRow;

// At 40x30 its size differs from that of the controls that show it, so a test can tell a stretched
// copy from the original.
QImage bluePicture() {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    return picture;
}

// Layouts hold a pointer to this function and not a cursor, because the constant ones are set up
// before main, when there is no application yet to make a cursor with.
QCursor crossCursor() {
    return QCursor(Qt::CrossCursor);
}

// Layouts with one fault each, built by a child run of this program.
const LayoutRow kContainerAfterItsControl[] = {
    {"Image1", ControlKind::Image, "Frame3", {0, 0, 300, 300}},
    {"Frame3", ControlKind::Frame, nullptr, {0, 0, 600, 600}},
};
// Like the layouts below, sound except for one property, so that only this property can cause the
// refusal.
const LayoutRow kCaptionOnAPictureBox[] = {
    {"Picture1", ControlKind::PictureBox, nullptr, {0, 0, 600, 600}, 0, {.caption = "Lost"}},
};
const LayoutRow kTextOnAFrame[] = {
    {"Frame1", ControlKind::Frame, nullptr, {0, 0, 600, 600}, 0, {.text = "Lost"}},
};
const LayoutRow kBackColorOnAnImage[] = {
    {"Image1", ControlKind::Image, nullptr, {0, 0, 600, 600}, 0, {.backColor = 0x00FF0000}},
};
const LayoutRow kPictureOnAList[] = {
    {"Filelistbox",
     ControlKind::FileListBox,
     nullptr,
     {0, 0, 600, 600},
     0,
     {.picture = &bluePicture}},
};
const LayoutRow kStretchOnAPictureBox[] = {
    {"Picture1", ControlKind::PictureBox, nullptr, {0, 0, 600, 600}, 0, {.stretch = true}},
};

// The keys must equal the row tags of faultyLayoutStopsTheProgram, which are passed to the child
// as they are. The spans only refer to the arrays above.
const QHash<QString, std::span<const LayoutRow>> kFaultyLayouts = {
    {"container after its control", kContainerAfterItsControl},
    {"caption on a picture box", kCaptionOnAPictureBox},
    {"text on a frame", kTextOnAFrame},
    {"back colour on an image", kBackColorOnAnImage},
    {"picture on a list", kPictureOnAList},
    {"stretch on a picture box", kStretchOnAPictureBox},
};

// Set only in the child's environment. Were it set for an ordinary run, main would build a layout
// and run no tests.
constexpr char kFaultyLayoutVariable[] = "TARVOLA_TEST_FAULTY_LAYOUT";

} // namespace

class TestBuilder : public QObject {
    Q_OBJECT

private slots:
    void everyKindTakesItsOwnProperties() {
        RecordingDesktopScope desktop;
        // clang-format off
        const LayoutRow layout[] = {
            {"Frame1",   ControlKind::Frame,      nullptr,    {0, 0, 3000, 3000},    0, {.caption = "Menu:", .cursor = &crossCursor}},
            {"Picture1", ControlKind::PictureBox, "Frame1",   {120, 240, 1500, 1500}, 1, {.backColor = 0x00FF0000, .picture = &bluePicture}},
            {"Image1",   ControlKind::Image,      "Picture1", {120, 240, 1200, 1200}, platform::kNoTabIndex, {.picture = &bluePicture, .stretch = true}},
            {"Combo",    ControlKind::ComboBox,   "Frame1",   {120, 1800, 2000, 315}, 2, {.text = "Todos", .cursor = &crossCursor}},
        };
        // clang-format on
        QWidget window;
        // The rows nest an image in a picture box in a frame, and each container comes before the
        // controls it holds.
        const platform::Controls controls = platform::buildControls(&window, layout);
        QCOMPARE(controls.get<platform::Frame>("Frame1")->caption(), QString("Menu:"));
        QCOMPARE(controls.get<platform::Frame>("Frame1")->cursor().shape(), Qt::CrossCursor);
        // Layout colours have blue in the highest of their three bytes, so 0x00FF0000 is blue and
        // not red.
        QCOMPARE(controls.get<platform::PictureBox>("Picture1")->backColor(), QColor(Qt::blue));
        // The picture box keeps the picture at its own size, in contrast to the stretched image
        // below.
        QCOMPARE(controls.get<platform::PictureBox>("Picture1")->picture().size(), QSize(40, 30));
        QCOMPARE(controls.get<QComboBox>("Combo")->currentText(), QString("Todos"));

        // An image keeps its place in twips and is stretched to its own size.
        auto* image = controls.get<platform::ImageControl>("Image1");
        QCOMPARE(image->left(), 120.0f);
        QCOMPARE(image->top(), 240.0f);
        // At 96 DPI a pixel is 15 twips: 120, 240 and 1200 become 8, 16 and 80. The position
        // counts from the containing picture box, not from the window.
        QCOMPARE(image->geometry(), QRect(8, 16, 80, 80));
        // The 40x30 picture fills the square, so stretching does not keep its proportions.
        QCOMPARE(image->picture().size(), QSize(80, 80));
    }

    // Each message names the control at fault and, for a property, which one, so a layout can be
    // mended from the message alone.
    void faultyLayoutStopsTheProgram_data() {
        QTest::addColumn<QString>("message");
        // Each row names one of the faulty layouts above.
        QTest::newRow("container after its control") << "layout lists Image1 before its container";
        QTest::newRow("caption on a picture box")
            << "layout gives Picture1 a caption, which its kind does not take";
        QTest::newRow("text on a frame")
            << "layout gives Frame1 a text, which its kind does not take";
        QTest::newRow("back colour on an image")
            << "layout gives Image1 a back colour, which its kind does not take";
        QTest::newRow("picture on a list")
            << "layout gives Filelistbox a picture, which its kind does not take";
        QTest::newRow("stretch on a picture box")
            << "layout gives Picture1 a stretch, which its kind does not take";
    }
    void faultyLayoutStopsTheProgram() {
        QFETCH(QString, message);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Changes a copy of the environment, so this process and later rows do not see the
        // variable.
        environment.insert(kFaultyLayoutVariable, QTest::currentDataTag());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        // A child that hangs, for example behind a message box, fails the row after 30 seconds
        // instead of blocking the run.
        QVERIFY(child.waitForFinished(30000));
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        // A child that built its layout returns 0 from main, which is a normal exit and fails
        // here. The error output is read beforehand so that it can serve as the message.
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, qPrintable(errors));
        // Looks for the text anywhere in the output, since other warnings may stand around it.
        QVERIFY2(errors.contains(message), qPrintable(errors));
    }
};

int main(int argc, char** argv) {
    // Created before the choice below, because both the child's window and the tests need it.
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kFaultyLayoutVariable)) {
        const RecordingDesktopScope desktop;
        QWidget window;
        // A name missing from the table gives an empty span. Nothing is then built or refused, the
        // child ends normally, and the parent's row fails.
        platform::buildControls(&window,
                                kFaultyLayouts.value(qEnvironmentVariable(kFaultyLayoutVariable)));
        // Reached only when the layout was accepted.
        std::puts("built");
        return 0;
    }
    TestBuilder test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_builder.moc"
