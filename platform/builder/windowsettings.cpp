/*
 * Applies a window's stored title, icon, background, border, size and position. The border comes
 * first, because it decides whether the size is fixed or merely a starting size. The same computed
 * size then serves to centre the window.
 */
#include "platform/builder/windowsettings.h"

#include "platform/builder/formbuilder.h"
#include "platform/window/twips.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

// The height a main window's menu bar takes above the client area.
int menuBarHeight(QWidget* window, int width) {
    auto* main = qobject_cast<QMainWindow*>(window);
    QWidget* bar = main ? main->menuWidget() : nullptr;
    if (!bar)
        return 0;
    // A bar that wraps its items grows taller as the window narrows, so its height is asked for
    // the width the window is about to get.
    return bar->hasHeightForWidth() ? bar->heightForWidth(width) : bar->sizeHint().height();
}

} // namespace

void applyWindowSettings(QWidget* window, QWidget* clientArea, const WindowSettings& settings) {
    window->setWindowTitle(QString::fromUtf8(settings.caption));
    if (settings.icon)
        window->setWindowIcon(settings.icon());

    clientArea->setBackgroundRole(QPalette::Window);
    QPalette colours = clientArea->palette();
    // Without a stored colour, the palette's button colour is used as the background.
    colours.setColor(QPalette::Window, settings.backColor ? colorFromBgr(*settings.backColor)
                                                          : colours.color(QPalette::Button));
    clientArea->setPalette(colours);
    clientArea->setAutoFillBackground(true);

    switch (settings.border) {
    case BorderKind::None:
        window->setWindowFlag(Qt::FramelessWindowHint);
        break;
    case BorderKind::FixedToolWindow:
        // This replaces all window flags, whereas the frameless case above adds one to those
        // already set.
        window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint);
        break;
    }

    const int width = pixelsFromTwips(settings.clientWidth);
    const QSize size(width, pixelsFromTwips(settings.clientHeight) + menuBarHeight(window, width));
    if (settings.border == BorderKind::FixedToolWindow)
        window->setFixedSize(size);
    else
        window->resize(size);

    if (settings.placement == Placement::CentredOnScreen) {
        const QScreen* screen =
            window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // Centres the computed size, which leaves out any window frame. On a 1920 by 1080
            // screen at the origin, a 400 by 300 window lands at 760, 390.
            QRect place(QPoint(), size);
            place.moveCenter(screen->geometry().center());
            window->move(place.topLeft());
        }
    }
}

} // namespace platform
