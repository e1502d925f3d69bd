// Helper of the end-to-end tests: reads pixels off the X screen, and writes the
// pictures the tests open.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

int printPixels(const QStringList& coordinates) {
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QTextStream out(stdout);
    for (qsizetype i = 0; i + 1 < coordinates.size(); i += 2) {
        const QColor colour = screen.pixelColor(coordinates[i].toInt(), coordinates[i + 1].toInt());
        out << colour.red() << ' ' << colour.green() << ' ' << colour.blue() << '\n';
    }
    return 0;
}

// The first row at or below Y whose pixel in column X is within 4 of the colour
// in each channel; -1 if none.
int printFirstRowBelow(int x, int y, QColor colour) {
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
    for (; y < screen.height(); ++y) {
        const QColor here = screen.pixelColor(x, y);
        if (near(here.red(), colour.red()) && near(here.green(), colour.green()) &&
            near(here.blue(), colour.blue()))
            break;
    }
    QTextStream(stdout) << (y < screen.height() ? y : -1) << '\n';
    return 0;
}

int saveScreen(const QString& path) {
    return QGuiApplication::primaryScreen()->grabWindow(0).save(path) ? 0 : 1;
}

int writeFixtures(const QString& folder) {
    QImage red(300, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(40, 30, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QFile garbage(folder + "/b-garbage.jpg");
    const bool written = red.save(folder + "/a-red.bmp", "BMP") &&
                         blue.save(folder + "/c-blue.jpg", "JPEG", 100) &&
                         garbage.open(QIODevice::WriteOnly) && garbage.write("not a picture") > 0;
    return written ? 0 : 1;
}

// A photograph-sized JPEG: a smooth gradient, with flat grey blocks whose
// edges lie on the coder's 8-pixel grid, so they come back sharp to the pixel
// (colour is coded at half resolution and blurs across edges): white 64x64 at
// the top-left corner, black right of it, mid-grey below it; and a yellow
// bottom-right quarter.
int writePhoto(const QString& path) {
    QImage photo(1280, 960, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 1280, 960);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(1, QColor(220, 180, 120));
    painter.fillRect(photo.rect(), sky);
    painter.fillRect(0, 0, 64, 64, Qt::white);
    painter.fillRect(64, 0, 64, 64, Qt::black);
    painter.fillRect(0, 64, 64, 64, QColor(128, 128, 128));
    painter.fillRect(640, 480, 640, 480, Qt::yellow);
    painter.end();
    return photo.save(path, "JPEG", 95) ? 0 : 1;
}

// A file named as a JPEG that starts like one and goes on with text.
int writeBrokenJpeg(const QString& path) {
    QFile file(path);
    const QByteArray bytes = QByteArray("\xFF\xD8\xFF\xE0", 4) + "this is not a picture";
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() >= 3 && arguments[0] == "pixels")
        return printPixels(arguments.mid(1));
    if (arguments.size() == 6 && arguments[0] == "first-row-below")
        return printFirstRowBelow(
            arguments[1].toInt(), arguments[2].toInt(),
            QColor(arguments[3].toInt(), arguments[4].toInt(), arguments[5].toInt()));
    if (arguments.size() == 2 && arguments[0] == "screenshot")
        return saveScreen(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == "fixtures")
        return writeFixtures(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == "photo")
        return writePhoto(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == "broken-jpeg")
        return writeBrokenJpeg(arguments[1]);
    std::fprintf(stderr, "usage: probe pixels X Y... | first-row-below X Y R G B "
                         " | screenshot FILE"
                         " | fixtures FOLDER | photo FILE | broken-jpeg FILE\n");
    return 2;
}
