#pragma once

#include <QImage>

namespace platform::metafile {

// Truth table (the middle byte of a ternary raster operation) over pattern,
// source and destination bits.
using RopTable = quint8;

constexpr RopTable ropTable(quint32 rasterOp) {
    return RopTable((rasterOp >> 16) & 0xFF);
}
constexpr bool ropUsesSource(RopTable t) {
    return ((t >> 2) & 0x33) != (t & 0x33);
}
constexpr bool ropUsesPattern(RopTable t) {
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}
constexpr bool ropUsesDestination(RopTable t) {
    return ((t >> 1) & 0x55) != (t & 0x55);
}

// Bitwise result of the table on 24-bit colours.
quint32 applyRop(RopTable table, quint32 pattern, quint32 source, quint32 destination);

// Combines source and pattern layers (both ARGB32_Premultiplied, same size as
// destination; either may be null when the operation ignores it) into
// destination. The canvas starts transparent, which the operations see as
// white: a result that leaves such a pixel white keeps it transparent, so the
// usual mask tricks leave the background untouched. Source pixels with alpha 0
// (bitmap holes) leave the destination as it is.
void combine(RopTable table, const QImage& source, const QImage& pattern, QImage& destination);

} // namespace platform::metafile
