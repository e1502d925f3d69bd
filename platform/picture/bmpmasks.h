#pragma once

#include <QByteArrayView>
#include <QImage>

#include <optional>

namespace platform {

// Where a BMP of 16- or 32-bit pixels with channel masks (BI_BITFIELDS) keeps
// them. Qt's reader refuses the 52- and 56-byte headers that hold the masks and
// scales a channel narrower than 8 bits short (a set 1-bit alpha comes out
// half transparent), so these are decoded here.
struct MaskedBmp {
    qsizetype dataOffset = 0;
    int bitCount = 0;
    bool topDown = false;
    quint32 red = 0, green = 0, blue = 0, alpha = 0;
};

// The layout of a masked BMP, or nothing for any other BMP.
std::optional<MaskedBmp> maskedBmpLayout(QByteArrayView bytes);

// Fills image, of the header's size, with the file's pixels. False when the
// rows are not all in the file.
bool decodeMaskedPixels(QByteArrayView bytes, const MaskedBmp& layout, QImage& image);

} // namespace platform
