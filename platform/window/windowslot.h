#pragma once

#include <QPointer>

namespace platform {

// One window of the program between its loads. The first show builds it (its
// constructor builds the controls and runs its Load handler); showing it while
// it is open shows that same window; closing it, or an unload, destroys it
// with its controls, and the next show builds it afresh.
template <typename Window> class WindowSlot {
public:
    Window* show() {
        if (!window_) {
            window_ = new Window;
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        window_->present();
        return window_;
    }

    Window* window() const { return window_; }

private:
    QPointer<Window> window_;
};

} // namespace platform
