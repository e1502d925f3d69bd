/*
 * Shows the start window and deletes it before the main window.
 */
#include "app/programwindows.h"

namespace app {

ProgramWindows::~ProgramWindows() {
    delete startWindow_.window();
    delete mainWindow_.window();
}

void ProgramWindows::start() {
    startWindow_.show();
}

} // namespace app
