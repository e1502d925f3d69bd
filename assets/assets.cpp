#include "assets.h"

#include <QCoreApplication>
#include <QHash>
#include <QPixmap>

namespace assets {

namespace {

// The decoded pictures, read once for the life of the application object and
// released with it: every window built afresh shows the same ones.
class Decoded : public QObject {
public:
    static Decoded* of(QCoreApplication* application) {
        static const QString name = QStringLiteral("tarvola-decoded-assets");
        if (auto* found = application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
            return static_cast<Decoded*>(found);
        auto* decoded = new Decoded(application);
        decoded->setObjectName(name);
        return decoded;
    }

    QHash<QString, QImage> images;
    QIcon icon;
    QHash<QString, QCursor> cursors;

private:
    explicit Decoded(QObject* parent) : QObject(parent) {}
};

QString path(const char* name) {
    return QStringLiteral(":/assets/") + QLatin1String(name);
}

QImage picture(const char* name) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return QImage(path(name));
    QHash<QString, QImage>& images = Decoded::of(application)->images;
    const QString key = QLatin1String(name);
    auto found = images.constFind(key);
    if (found == images.constEnd())
        found = images.insert(key, QImage(path(name)));
    return *found;
}

// PNG has no hot spot, so it is given with the file.
QCursor cursor(const char* name, int hotX, int hotY) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return QCursor(QPixmap(path(name)), hotX, hotY);
    QHash<QString, QCursor>& cursors = Decoded::of(application)->cursors;
    const QString key = QLatin1String(name);
    auto found = cursors.constFind(key);
    if (found == cursors.constEnd())
        found = cursors.insert(key, QCursor(QPixmap(path(name)), hotX, hotY));
    return *found;
}

} // namespace

// Read by Qt's ico image plugin; QIcon keeps all three sizes of the file.
QIcon programIcon() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return QIcon(path("programicon.ico"));
    QIcon& icon = Decoded::of(application)->icon;
    if (icon.isNull())
        icon = QIcon(path("programicon.ico"));
    return icon;
}

// The hot spots must match the drawing in draw/drawassets.cpp.
QCursor handCursor() {
    return cursor("handcursor.png", 12, 1);
}
QCursor grabCursor() {
    return cursor("grabcursor.png", 16, 14);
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
