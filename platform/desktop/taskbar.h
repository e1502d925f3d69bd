#pragma once

class QWidget;

namespace platform {

// Keeps a top-level window off the task bar without changing its kind: on X11
// it sets _NET_WM_STATE_SKIP_TASKBAR before the window is mapped and asks the
// window manager again once it is shown. Elsewhere it does nothing.
void hideFromTaskbar(QWidget* window);

// Asks the window manager for a title bar with the close button only. Window
// managers that ignore the Motif hints' minimize and maximize bits for a
// utility window (openbox) draw those buttons from the window type alone; a
// torn-off menu is the kind that has neither, with a utility window as the
// fallback. On X11 it sets _NET_WM_WINDOW_TYPE before the window is mapped;
// elsewhere it does nothing.
void askForCloseButtonOnly(QWidget* window);

} // namespace platform
