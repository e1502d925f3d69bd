// Writes each image of the program icon (.ico) as a PNG in the layout of a
// freedesktop icon theme: OUTPUT/<size>x<size>/apps/NAME.png. Run at build
// time, so the desktop menu's icon is always the windows' icon.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: %s ICON.ico OUTPUT-DIRECTORY NAME\n", argv[0]);
        return 2;
    }
    QImageReader reader(arguments[1], "ico");
    const int count = reader.imageCount();
    if (count <= 0) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[1]));
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        QImage image;
        if (!reader.jumpToImage(i) || !reader.read(&image)) {
            std::fprintf(stderr, "cannot read image %d of %s\n", i, qPrintable(arguments[1]));
            return 1;
        }
        const QString folder = QStringLiteral("%1/%2x%3/apps")
                                   .arg(arguments[2])
                                   .arg(image.width())
                                   .arg(image.height());
        const QString path = folder + QLatin1Char('/') + arguments[3] + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
