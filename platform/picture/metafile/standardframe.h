#pragma once

#include "bytereader.h"

#include <QRectF>

namespace platform::metafile {

// Files without a placeable header carry no size; their units are taken as
// twips.
inline constexpr double kStandardUnitsPerInch = 1440;

// The frame of a metafile without a placeable header, in its own units.
struct StandardFrame {
    QRectF bounds;
    // True when the file sets no window and the frame is the bounds of what
    // its records draw, taken after the window origin and a fixed mapping
    // mode; the picture's logical origin is then zero.
    bool fromDrawing = false;
};

// The window the records set up first, or else the bounds of the
// coordinates they draw. Throws Error 481 when there is neither.
StandardFrame standardFrame(ByteReader records);

} // namespace platform::metafile
