#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform {

// What a window holds to show another window, whatever its class.
class WindowShow {
public:
    // Shows the window, building it first when it is not loaded; returns it.
    // Whatever building or showing throws goes to the caller.
    virtual QWidget* showWindow() = 0;

protected:
    ~WindowShow() = default;
};

// One window of the program between its loads. The first show builds it (its
// constructor builds the controls and runs its Load handler); showing it while
// it is open shows that same window; closing it, or an unload, destroys it
// with its controls, and the next show builds it afresh.
template <typename Window> class WindowSlot : public WindowShow {
public:
    // Builds the window with build, by default its constructor without
    // arguments.
    explicit WindowSlot(std::function<Window*()> build = [] { return new Window; })
        : build_(std::move(build)) {}
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

    Window* show() {
        if (!window_) {
            window_ = build_();
            window_->setAttribute(Qt::WA_DeleteOnClose);
        }
        window_->present();
        return window_;
    }

    QWidget* showWindow() override { return show(); }

    Window* window() const { return window_; }

private:
    std::function<Window*()> build_;
    QPointer<Window> window_;
};

} // namespace platform
