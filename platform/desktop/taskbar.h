#pragma once

class QWidget;

namespace platform {

// Keeps a top-level window off the task bar without changing its kind: on X11
// it sets _NET_WM_STATE_SKIP_TASKBAR before the window is mapped and asks the
// window manager again once it is shown. Elsewhere it does nothing.
void hideFromTaskbar(QWidget* window);

} // namespace platform
