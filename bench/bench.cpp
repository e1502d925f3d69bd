// tarvola-bench [NAME]: measures the program's speed and memory figures and
// prints each as "name: value". Every figure is a ratio of two measurements
// taken in the same run, so that the machine's speed cancels out.
#include "browser/form2.h"
#include "info/form1.h"
#include "platform/controls/dirlistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/scrollbar.h"
#include "platform/desktop/fonts.h"
#include "platform/window/windowslot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

constexpr QSize kPhotoSize(6000, 4000); // 24 megapixels
constexpr int kRuns = 15;

// A photo-like picture: gradients, shapes and grain, which JPEG codes at a
// realistic size.
QImage photo() {
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kPhotoSize.height());
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(230, 180, 120));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(24);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate()));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(
            QPoint(random.bounded(kPhotoSize.width()), random.bounded(kPhotoSize.height())),
            random.bounded(20, 400), random.bounded(20, 400));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(17)) - 8;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + grain, 0, 255),
                           std::clamp(qGreen(pixel) + grain, 0, 255),
                           std::clamp(qBlue(pixel) + grain, 0, 255));
        }
    }
    return image;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median times of two pieces of work, run in turn so that whatever else
// the machine does weighs on both alike.
std::pair<double, double> medianMilliseconds(const std::function<void()>& first,
                                             const std::function<void()>& second) {
    std::vector<double> firstTimes, secondTimes;
    const auto time = [](const std::function<void()>& work) {
        QElapsedTimer timer;
        timer.start();
        work();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    for (int run = 0; run < kRuns; ++run) {
        firstTimes.push_back(time(first));
        secondTimes.push_back(time(second));
    }
    return {median(firstTimes), median(secondTimes)};
}

qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// A folder that holds one photo, written as a JPEG or as a 24-bit BMP.
class PhotoFolder {
public:
    explicit PhotoFolder(const char* format = "JPEG")
        : name_(qstrcmp(format, "BMP") == 0 ? QStringLiteral("photo.bmp")
                                            : QStringLiteral("photo.jpg")) {
        if (!photo().save(path(), format, 90))
            qFatal("cannot write the benchmark's photo");
    }
    QString folder() const { return folder_.path(); }
    QString path() const { return folder_.filePath(name_); }

private:
    QTemporaryDir folder_;
    QString name_;
};

// The main window opened on the photo's folder, with the photo selected.
std::unique_ptr<browser::Form2> windowOn(const PhotoFolder& photos) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(photos.folder());
    auto window = std::make_unique<browser::Form2>();
    QDir::setCurrent(previous);
    auto* files = window->findChild<platform::FileListBox*>(QStringLiteral("Filelistbox"));
    files->setCurrentIndex(files->model()->index(0, 0));
    return window;
}

// A pick's time over one decode of the same file by Qt's reader.
double openRatioOf(const PhotoFolder& photos) {
    auto window = windowOn(photos);
    const auto [decode, open] = medianMilliseconds(
        [&] {
            QImageReader reader(photos.path());
            if (reader.read().isNull())
                qFatal("cannot decode the benchmark's photo");
        },
        [&] { window->Filelistbox_Click(); });
    return open / decode;
}

void openRatio(const PhotoFolder& photos) {
    std::printf("open_ratio: %.2f\n", openRatioOf(photos));
}

// The same for a BMP, which has no scaled decode.
void openRatioBmp(const PhotoFolder&) {
    const PhotoFolder bitmaps("BMP");
    std::printf("open_ratio_bmp: %.2f\n", openRatioOf(bitmaps));
}

void openMemory(const PhotoFolder& photos) {
    auto window = windowOn(photos);
    const qint64 before = residentBytes();
    window->Filelistbox_Click();
    const qint64 growth = residentBytes() - before;
    const qint64 bitmap = qint64(kPhotoSize.width()) * kPhotoSize.height() * 4;
    std::printf("open_memory: %.2f\n", double(growth) / double(bitmap));
}

// A folder of 100,000 empty files, named in mixed case and made in no order.
class CrowdedFolder {
public:
    static constexpr int kFiles = 100'000;
    CrowdedFolder() {
        std::vector<int> numbers(kFiles);
        for (int i = 0; i < kFiles; ++i)
            numbers[std::size_t(i)] = i;
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
        for (const int number : numbers) {
            const QString name = number % 3 == 0 ? QStringLiteral("IMG_%1.JPG").arg(number)
                                                 : QStringLiteral("foto %1.jpg").arg(number);
            const int file = ::open(QFile::encodeName(folder_.filePath(name)).constData(),
                                    O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (file < 0)
                qFatal("cannot make the benchmark's folder");
            ::close(file);
        }
    }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

void listingRatio(const PhotoFolder& photos) {
    const CrowdedFolder crowded;
    auto window = windowOn(photos);
    auto* folders = window->findChild<platform::DirListBox*>(QStringLiteral("Dirlistbox"));
    auto* files = window->findChild<platform::FileListBox*>(QStringLiteral("Filelistbox"));
    std::vector<double> readTimes, changeTimes;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(QFile::encodeName(crowded.path()).toStdString()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        readTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        folders->setPath(crowded.path());
        changeTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (files->model()->rowCount() != CrowdedFolder::kFiles)
            qFatal("the folder change did not list the benchmark's folder");
        // Back to the small folder, so that the next run changes folder again.
        folders->setPath(photos.folder());
    }
    const double read = median(readTimes);
    const double change = median(changeTimes);
    std::printf("listing_ratio: %.2f\n", change / read);
}

// A picture of the given size with no two neighbouring pixels alike.
QImage patterned(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return image;
}

// The main window on the screen, showing picture at full size.
std::unique_ptr<browser::Form2> windowShowing(const QImage& picture) {
    auto window = std::make_unique<browser::Form2>();
    window->findChild<platform::ImageControl*>(QStringLiteral("scrollpicture"))
        ->setPicture(picture);
    window->present();
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return window;
}

// 1,000 scroll steps of a few pixels, the two bars in turn, each drawn before
// the next. They stay within 500 by 500 pixels, where a one-megapixel picture
// still fills the view.
void scrollSteps(browser::Form2& window) {
    const auto bars = std::array{window.findChild<platform::ScrollBar*>(QStringLiteral("HScroll")),
                                 window.findChild<platform::ScrollBar*>(QStringLiteral("VScroll"))};
    for (int step = 0; step < 1000; ++step) {
        platform::ScrollBar* bar = bars[step % 2];
        bar->setValue((bar->value() + 45) % 5000);
        QCoreApplication::processEvents();
    }
}

void scrollRatio(const PhotoFolder&) {
    const auto large = windowShowing(patterned({10000, 10000}));
    const auto small = windowShowing(patterned({1000, 1000}));
    const auto [largeTime, smallTime] =
        medianMilliseconds([&] { scrollSteps(*large); }, [&] { scrollSteps(*small); });
    std::printf("scroll_ratio: %.2f\n", largeTime / smallTime);
}

// Milliseconds from building a window to the end of its first paint.
double millisecondsToFirstPaint(const std::function<QWidget*()>& build) {
    struct PaintWatch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QWidget> window(build());
    window->installEventFilter(&watch);
    window->show();
    // The whole paint pass, children included, ends before processEvents returns.
    while (!watch.painted)
        QCoreApplication::processEvents();
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    window.reset();
    QCoreApplication::processEvents();
    return elapsed;
}

void startupRatio(const PhotoFolder&) {
    struct NoMainWindow : platform::WindowShow {
        QWidget* showWindow() override { return nullptr; }
    } mainWindow;
    QSize size;
    {
        info::Form1 probe(mainWindow);
        size = probe.size();
    }
    std::vector<double> startTimes, bareTimes;
    for (int run = 0; run < kRuns; ++run) {
        startTimes.push_back(millisecondsToFirstPaint([&] { return new info::Form1(mainWindow); }));
        bareTimes.push_back(millisecondsToFirstPaint([&] {
            auto* bare = new QWidget;
            bare->setWindowFlag(Qt::FramelessWindowHint);
            bare->resize(size);
            return bare;
        }));
    }
    std::printf("startup_ratio: %.2f\n", median(startTimes) / median(bareTimes));
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::installFonts();

    // Memory first, while the process has decoded nothing yet.
    const std::vector<std::pair<QString, void (*)(const PhotoFolder&)>> figures = {
        {QStringLiteral("open_memory"), &openMemory},
        {QStringLiteral("open_ratio"), &openRatio},
        {QStringLiteral("listing_ratio"), &listingRatio},
        {QStringLiteral("open_ratio_bmp"), &openRatioBmp},
        {QStringLiteral("scroll_ratio"), &scrollRatio},
        {QStringLiteral("startup_ratio"), &startupRatio},
    };
    const QString wanted = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool known =
        wanted.isEmpty() || std::any_of(figures.begin(), figures.end(),
                                        [&](const auto& f) { return f.first == wanted; });
    if (!known) {
        std::fprintf(stderr, "unknown figure %s\n", qPrintable(wanted));
        return 2;
    }
    const PhotoFolder photos;
    for (const auto& [name, measure] : figures)
        if (wanted.isEmpty() || wanted == name)
            measure(photos);
    return 0;
}
