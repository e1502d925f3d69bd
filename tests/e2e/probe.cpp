// Helper of the end-to-end test: reads pixels off the X screen, and writes the
// pictures the test opens.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

#include <cstdio>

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

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() >= 3 && arguments[0] == "pixels")
        return printPixels(arguments.mid(1));
    if (arguments.size() == 2 && arguments[0] == "screenshot")
        return saveScreen(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == "fixtures")
        return writeFixtures(arguments[1]);
    std::fprintf(stderr, "usage: probe pixels X Y... | screenshot FILE | fixtures FOLDER\n");
    return 2;
}
