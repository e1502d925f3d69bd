/*
 * Reads 16- and 32-bit BMPs whose channels are described by bit masks, and widens each channel to
 * 8 bits. maskedBmpLayout checks the headers and collects the masks; decodeMaskedPixels then uses
 * that layout to fill an image the caller has already created. That image must hold 32-bit pixels,
 * as its rows are written as QRgb.
 */
#include "platform/picture/bmpmasks.h"

#include <QtEndian>

#include <bit>

namespace platform {

namespace {

// The 14-byte file header and the 40-byte info header come first.
constexpr qsizetype kMasksAt = 14 + 40;

quint32 le32(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// One channel: where its bits are and how to widen them to 8.
class Channel {
public:
    explicit Channel(quint32 mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), largest_(mask >> shift_) {}

    // The channel's value from 0 to 255, or fallback for a channel with no bits.
    int from(quint32 pixel, int fallback = 0) const {
        if (largest_ == 0)
            return fallback;
        // The mask 0x7C00 gives shift_ 10 and largest_ 31, so a field of 16 becomes 16 * 255 / 31
        // = 131. The product is 64-bit because a wide mask would overflow 32 bits.
        return int(quint64((pixel & mask_) >> shift_) * 255 / largest_);
    }

private:
    quint32 mask_;
    int shift_;
    quint32 largest_;
};

} // namespace

std::optional<MaskedBmp> maskedBmpLayout(QByteArrayView bytes) {
    constexpr quint32 kBitFields = 3, kAlphaBitFields = 6;
    // Room for four masks is required even when the alpha mask is not read.
    if (bytes.size() < kMasksAt + 16)
        return std::nullopt;
    const quint32 infoSize = le32(bytes, 14);
    const quint32 compression = le32(bytes, 30);
    const int bitCount = qFromLittleEndian<quint16>(bytes.data() + 28);
    if (infoSize < 40 || infoSize > 124 || (bitCount != 16 && bitCount != 32) ||
        (compression != kBitFields && compression != kAlphaBitFields))
        return std::nullopt;
    MaskedBmp layout;
    layout.dataOffset = le32(bytes, 10);
    layout.bitCount = bitCount;
    layout.topDown = qint32(le32(bytes, 22)) < 0;
    // The masks follow a 40-byte header and lie inside a longer one, at the same place.
    layout.red = le32(bytes, kMasksAt);
    layout.green = le32(bytes, kMasksAt + 4);
    layout.blue = le32(bytes, kMasksAt + 8);
    if (infoSize >= 56 || compression == kAlphaBitFields)
        layout.alpha = le32(bytes, kMasksAt + 12);
    return layout;
}

bool decodeMaskedPixels(QByteArrayView bytes, const MaskedBmp& layout, QImage& image) {
    const int width = image.width(), height = image.height();
    const qsizetype pixelBytes = layout.bitCount / 8;
    // Rows are padded to 4 bytes: three 16-bit pixels take 6 bytes and fill 8.
    const qsizetype rowBytes = (qsizetype(width) * layout.bitCount + 31) / 32 * 4;
    // Dividing the bytes left by the row size avoids a product of height and rowBytes that might
    // overflow.
    if (layout.dataOffset < 0 || layout.dataOffset > bytes.size() ||
        height > (bytes.size() - layout.dataOffset) / rowBytes)
        return false;
    const Channel red(layout.red), green(layout.green), blue(layout.blue), alpha(layout.alpha);
    for (int line = 0; line < height; ++line) {
        const int y = layout.topDown ? line : height - 1 - line;
        const char* row = bytes.data() + layout.dataOffset + qsizetype(line) * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const char* at = row + x * pixelBytes;
            const quint32 pixel =
                pixelBytes == 2 ? qFromLittleEndian<quint16>(at) : qFromLittleEndian<quint32>(at);
            // Without an alpha mask the pixels are opaque.
            out[x] =
                qRgba(red.from(pixel), green.from(pixel), blue.from(pixel), alpha.from(pixel, 255));
        }
    }
    return true;
}

} // namespace platform
