#pragma once

#include "browser/form2.h"
#include "info/form1.h"
#include "platform/window/windowslot.h"

namespace app {

// The windows that start-up owns for the run, one slot each: the start window,
// and the main window that the start window leads on to. The about window's
// slot belongs to the main window, the only window that shows it.
class ProgramWindows {
public:
    ProgramWindows() = default;
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;
    ~ProgramWindows();

    // Shows the start window: the program's only window until it is clicked.
    void start();

    platform::WindowSlot<info::Form1>& startWindow() { return startWindow_; }
    platform::WindowSlot<browser::Form2>& mainWindow() { return mainWindow_; }

private:
    platform::WindowSlot<browser::Form2> mainWindow_;
    platform::WindowSlot<info::Form1> startWindow_{[this] { return new info::Form1(mainWindow_); }};
};

} // namespace app
