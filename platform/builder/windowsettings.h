#pragma once

#include <QIcon>

#include <cstdint>
#include <optional>

class QWidget;

namespace platform {

enum class BorderKind {
    // No border and no title bar.
    None,
    // A small title bar with the close button only; not resizable.
    FixedToolWindow,
};

enum class Placement {
    SystemDefault,
    CentredOnScreen,
};

// What a window's layout stores about the window itself. Colours are
// 0x00BBGGRR.
struct WindowSettings {
    const char* caption;
    // Without one the client area is the button face.
    std::optional<std::uint32_t> backColor;
    BorderKind border;
    // The client area's size in twips: for a window with a menu bar, the part
    // under the bar.
    int clientWidth;
    int clientHeight;
    Placement placement = Placement::SystemDefault;
    QIcon (*icon)() = nullptr;
};

// Applies the settings to window, whose controls live on clientArea (the
// window itself, or a main window's central widget). Apply them once the
// menus are built, so that the client size leaves room for the bar.
void applyWindowSettings(QWidget* window, QWidget* clientArea, const WindowSettings& settings);

} // namespace platform
