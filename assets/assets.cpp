#include "assets.h"

#include <QPixmap>

namespace assets {

namespace {

QImage picture(const char* name) {
    return QImage(QStringLiteral(":/assets/") + QLatin1String(name));
}

} // namespace

// Read by Qt's ico image plugin; QIcon keeps all three sizes of the file.
QIcon programIcon() {
    return QIcon(QStringLiteral(":/assets/programicon.ico"));
}

// PNG has no hot spot, so it is given here; it must match the drawing in
// draw/drawassets.cpp.
QCursor handCursor() {
    return QCursor(QPixmap(QStringLiteral(":/assets/handcursor.png")), 12, 1);
}
QCursor grabCursor() {
    return QCursor(QPixmap(QStringLiteral(":/assets/grabcursor.png")), 16, 14);
}

QImage titlePicture() {
    return picture("titlepicture.bmp");
}
QImage okPicture() {
    return picture("okpicture.png");
}
QImage moonPicture() {
    return picture("moonpicture.png");
}
QImage portraitPicture() {
    return picture("portraitpicture.png");
}

} // namespace assets
