#pragma once

#include <QFont>

namespace platform {

// Maps the faces the windows name onto the Debian fonts that stand in for
// them, and makes "MS Sans Serif" 8.25 pt the default font.
void installFonts();

// "MS Sans Serif" 8.25 pt: every text without a font of its own.
QFont defaultFont();

} // namespace platform
