// Plays metafiles into PNG files, for looking at a rendering by eye:
//   metafile_render in.wmf out.png [dpi]
#include "metafile/metafile.h"
#include "platform/window/error.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s in.wmf out.png [dpi]\n", argv[0]);
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = in.readAll();
    const double dpi = argc > 3 ? std::atof(argv[3]) : 96.0;
    try {
        const QImage image = platform::metafile::play(bytes, dpi);
        // On white, as a viewer shows it.
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter(&out).drawImage(0, 0, image);
        out.save(QString::fromLocal8Bit(argv[2]));
        std::printf("%dx%d\n", image.width(), image.height());
    } catch (const platform::Error& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
    return 0;
}
