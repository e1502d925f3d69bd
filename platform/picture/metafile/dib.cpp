/*
 * Decodes bitmaps into 32-bit images: decodeDib those that begin with their header's size,
 * decodeBitmap16 a plain one-bit form. decodeDib moves forward through one ByteReader, in the
 * order header, masks, colour table, pixels, so each stage must consume exactly its own bytes for
 * the next to start in the right place. Contradictory headers end as kInvalidPicture and excessive
 * sizes as kOutOfMemory, while a colour table or uncompressed pixels cut short give an empty
 * result.
 */
#include "dib.h"

#include "bytereader.h"
#include "platform/window/error.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <bit>
#include <vector>

namespace platform::metafile {

namespace {

// 2^25 pixels take 128 MiB at the 4 bytes of an ARGB32 pixel.
constexpr qint64 kMaxDibPixels = qint64(1) << 25;
constexpr int kMaxDibSide = 65535;

enum Compression : quint32 {
    kBiRgb = 0,
    kBiRle8 = 1,
    kBiRle4 = 2,
    kBiBitfields = 3,
    kBiJpeg = 4,
    kBiPng = 5,
};

struct Mask {
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Mask(quint32 m) : mask(m) {
        if (m != 0) {
            shift = std::countr_zero(m);
            bits = std::popcount(m >> shift);
        }
    }
    quint8 extract(quint32 pixel) const {
        if (bits == 0)
            return 0;
        const quint32 v = (pixel & mask) >> shift;
        // Wider channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
        if (bits >= 8)
            return quint8(v >> (bits - 8));
        const quint32 max = (quint32(1) << bits) - 1;
        // Adding max / 2 rounds to the nearest: for 5 bits, 16 gives (4080 + 15) / 31 = 132.
        return quint8((v * 255 + max / 2) / max);
    }
};

// A cursor over the image in stored order, with y_ counted from the first stored row. It keeps
// references, so the image and the colour table must outlive it. The moves are not bounded; put()
// drops the pixels that fall outside.
class RleWriter {
public:
    RleWriter(QImage& image, const std::vector<QRgb>& colours) : image_(image), colours_(colours) {}
    bool done() const { return y_ >= image_.height(); }
    void put(quint8 index) {
        if (x_ < image_.width() && y_ < image_.height()) {
            const QRgb c = index < colours_.size() ? colours_[index] : qRgb(0, 0, 0);
            // Stored rows run bottom to top.
            reinterpret_cast<QRgb*>(image_.scanLine(image_.height() - 1 - y_))[x_] = c;
        }
        ++x_;
    }
    void endOfLine() {
        x_ = 0;
        ++y_;
    }
    void delta(int dx, int dy) {
        x_ += dx;
        y_ += dy;
    }
    void finish() { y_ = image_.height(); }

private:
    QImage& image_;
    const std::vector<QRgb>& colours_;
    int x_ = 0;
    int y_ = 0;
};

// The stream is a series of byte pairs. A count above 0 repeats the value that many times; a count
// of 0 makes the value a code: 0 ends the row, 1 ends the picture, 2 moves the cursor, and 3 or
// more announces that many literal pixels. A stream that stops early keeps the pixels drawn so
// far.
void decodeRle(ByteReader r, bool four, RleWriter& out) {
    while (!out.done() && r.remaining() >= 2) {
        const quint8 count = r.u8();
        const quint8 value = r.u8();
        if (count > 0) {
            // With 4-bit pixels the two halves of value alternate, high first: count 5 and value
            // 0x12 give 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                out.put(four ? quint8((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        switch (value) {
        case 0:
            out.endOfLine();
            break;
        case 1:
            out.finish();
            break;
        case 2: {
            if (r.remaining() < 2)
                return;
            const int dx = r.u8();
            const int dy = r.u8();
            out.delta(dx, dy);
            break;
        }
        default: {
            const int n = value;
            // Five 4-bit pixels take 3 bytes, and one byte of padding follows.
            const int bytes = four ? (n + 1) / 2 : n;
            if (r.remaining() < bytes)
                return;
            const QByteArrayView run = r.bytes(bytes);
            for (int i = 0; i < n; ++i) {
                const auto b = quint8(run[four ? i / 2 : i]);
                out.put(four ? quint8((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            if ((bytes & 1) && r.remaining() > 0)
                r.skip(1); // runs are padded to a word
            break;
        }
        }
    }
}

} // namespace

// A negative maxRows means all rows, and 0 is refused. The palette is consulted only when
// colorUsage is 1, where the table holds indices instead of colours; without a palette those
// entries are black.
DibImage decodeDib(QByteArrayView bytes, int colorUsage, const PaletteLookup& palette,
                   int maxRows) {
    ByteReader r(bytes);
    const quint32 headerSize = r.u32();
    qint64 width = 0;
    qint64 height = 0;
    int bitCount = 0;
    quint32 compression = kBiRgb;
    quint32 imageSize = 0;
    quint32 coloursUsed = 0;
    bool core = false;
    quint32 masks[3] = {0, 0, 0};

    if (headerSize == 12) {
        core = true;
        width = r.u16();
        height = r.u16();
        r.u16(); // planes
        bitCount = r.u16();
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = r.s32();
        height = r.s32();
        r.u16(); // planes
        bitCount = r.u16();
        compression = r.u32();
        imageSize = r.u32();
        r.u32(); // resolution, not used for drawing
        r.u32();
        coloursUsed = r.u32();
        r.u32(); // important colours
        if (headerSize >= 52) {
            masks[0] = r.u32();
            masks[1] = r.u32();
            masks[2] = r.u32();
        }
        // Skips whatever a longer header holds after the fields read. The masks that go with a
        // 40-byte header lie behind it, so they can be read only from here.
        r.seek(headerSize);
        if (compression == kBiBitfields && headerSize == 40) {
            masks[0] = r.u32();
            masks[1] = r.u32();
            masks[2] = r.u32();
        }
    } else {
        throw Error(kInvalidPicture);
    }

    DibImage result;
    // The sign is needed before it is dropped: a positive height means the bottom row is stored
    // first.
    result.bottomUp = height > 0;
    // height is 64-bit, so even the lowest 32-bit value can be negated.
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide)
        throw Error(kInvalidPicture);
    result.fullHeight = int(height);
    qint64 rows = height;
    if (maxRows >= 0 && maxRows < rows)
        rows = maxRows;
    if (rows <= 0)
        throw Error(kInvalidPicture);

    switch (compression) {
    case kBiRgb:
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
            bitCount != 32)
            throw Error(kInvalidPicture);
        break;
    case kBiRle8:
        if (bitCount != 8)
            throw Error(kInvalidPicture);
        break;
    case kBiRle4:
        if (bitCount != 4)
            throw Error(kInvalidPicture);
        break;
    case kBiBitfields:
        if (bitCount != 16 && bitCount != 32)
            throw Error(kInvalidPicture);
        break;
    case kBiJpeg:
    case kBiPng:
        break;
    default:
        throw Error(kInvalidPicture);
    }

    // Colour table.
    qint64 tableCount = 0;
    // A count of 0 stands for the full table, 16 entries at 4 bits; the 12-byte header has no
    // count at all.
    if (bitCount <= 8 && compression != kBiJpeg && compression != kBiPng)
        tableCount = (coloursUsed != 0 && !core) ? coloursUsed : (qint64(1) << bitCount);
    else if (!core)
        tableCount = coloursUsed; // optional table, only skipped
    const int entrySize = colorUsage == 1 ? 2 : (core ? 3 : 4);
    // Checked before anything is reserved or read, so a count of billions ends here.
    if (tableCount * entrySize > r.remaining())
        return {};
    std::vector<QRgb> colours;
    // Entries beyond 256, and the tables of deeper bitmaps, are read to reach the pixels but not
    // kept.
    const qint64 keep = bitCount <= 8 ? std::min<qint64>(tableCount, 256) : 0;
    colours.reserve(std::size_t(keep));
    for (qint64 i = 0; i < tableCount; ++i) {
        QRgb c = 0;
        if (colorUsage == 1) {
            const quint16 index = r.u16();
            c = palette ? palette(index) : qRgb(0, 0, 0);
        } else {
            const quint8 b = r.u8();
            const quint8 g = r.u8();
            const quint8 red = r.u8();
            if (!core)
                r.u8();
            c = qRgb(red, g, b);
        }
        if (i < keep)
            colours.push_back(c | 0xFF000000u);
    }

    if (compression == kBiJpeg || compression == kBiPng) {
        const qint64 n =
            imageSize != 0 ? std::min<qint64>(imageSize, r.remaining()) : r.remaining();
        const QByteArray data = r.bytes(n).toByteArray();
        QBuffer buffer;
        buffer.setData(data);
        QImageReader reader(&buffer);
        // Checked here: the reader's allocation limit is the loader's, set once.
        const QSize size = reader.size();
        if (!size.isValid())
            throw Error(kInvalidPicture);
        if (qint64(size.width()) * size.height() > kMaxDibPixels)
            throw Error(kOutOfMemory);
        const QImage decoded = reader.read();
        if (decoded.isNull())
            throw Error(kInvalidPicture);
        result.image = decoded.convertToFormat(QImage::Format_ARGB32);
        // The stream's own height replaces the one from the header.
        result.fullHeight = result.image.height();
        result.bottomUp = false;
        return result;
    }

    // Uncompressed bits must all be present, which bounds them by the file;
    // a run-length stream can claim far more than it holds.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    // stride is the row size padded to 4 bytes: 10 pixels of 1 bit fill 4 bytes, not 2.
    if (!rle && stride * rows > r.remaining())
        return {};
    // Run-length data skips the check above, so this one limits what a tiny stream can have
    // allocated.
    if (width * rows > kMaxDibPixels)
        throw Error(kOutOfMemory);
    const int w = int(width);
    const int h = int(rows);
    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull())
        throw Error(kOutOfMemory);

    if (rle) {
        // Pixels that the stream jumps over stay transparent; the ones it writes are opaque.
        image.fill(0);
        const qint64 n =
            imageSize != 0 ? std::min<qint64>(imageSize, r.remaining()) : r.remaining();
        RleWriter writer(image, colours);
        decodeRle(ByteReader(r.bytes(n)), compression == kBiRle4, writer);
        result.image = std::move(image);
        if (!result.bottomUp)
            result.image.mirror(false, true); // stored rows already run top down
        return result;
    }

    const QByteArrayView bits = r.bytes(stride * rows);

    // Without kBiBitfields the layout is fixed: 5 bits per channel at 16, 8 at 32. These values
    // replace any masks read from a longer header.
    if (bitCount == 16 && compression == kBiRgb) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bitCount == 32 && compression == kBiRgb) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    const Mask red(masks[0]);
    const Mask green(masks[1]);
    const Mask blue(masks[2]);

    for (int row = 0; row < h; ++row) {
        const auto* src = reinterpret_cast<const quint8*>(bits.data()) + stride * row;
        const int target = result.bottomUp ? h - 1 - row : row;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(target));
        for (int x = 0; x < w; ++x) {
            QRgb c = 0;
            switch (bitCount) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / bitCount;
                const quint8 byte = src[x / perByte];
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 is in byte 1 with
                // shift 4, and x = 3 in the same byte with shift 0.
                const int shift = 8 - bitCount * (x % perByte + 1);
                const int index = (byte >> shift) & ((1 << bitCount) - 1);
                c = index < int(colours.size()) ? colours[std::size_t(index)] : qRgb(0, 0, 0);
                break;
            }
            case 16: {
                const quint32 v = quint32(src[2 * x]) | (quint32(src[2 * x + 1]) << 8);
                c = qRgb(red.extract(v), green.extract(v), blue.extract(v));
                break;
            }
            case 24:
                c = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            case 32: {
                const quint32 v = quint32(src[4 * x]) | (quint32(src[4 * x + 1]) << 8) |
                                  (quint32(src[4 * x + 2]) << 16) | (quint32(src[4 * x + 3]) << 24);
                // The fourth byte is not alpha for these records.
                c = qRgb(red.extract(v), green.extract(v), blue.extract(v));
                break;
            }
            default:
                break;
            }
            dst[x] = c;
        }
    }
    result.image = std::move(image);
    return result;
}

// A 10-byte header is followed by rows from top to bottom, widthBytes each. Clear bits take the
// colour zero and set bits the colour one, both made opaque. A null image comes back for anything
// but one plane of one bit, or when rows are missing.
QImage decodeBitmap16(QByteArrayView bytes, QRgb zero, QRgb one) {
    ByteReader r(bytes);
    r.s16(); // type
    const int width = r.s16();
    const int height = r.s16();
    const int widthBytes = r.s16();
    const int planes = r.u8();
    const int bitsPixel = r.u8();
    if (width <= 0 || height <= 0 || widthBytes <= 0)
        throw Error(kInvalidPicture);
    if (planes != 1 || bitsPixel != 1)
        return {};
    // Two bytes have room for 16 pixels, so a width of 17 is refused.
    if (widthBytes * 8 < width)
        throw Error(kInvalidPicture);
    if (qint64(widthBytes) * height > r.remaining())
        return {};
    const QByteArrayView bits = r.bytes(qint64(widthBytes) * height);
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        throw Error(kOutOfMemory);
    for (int y = 0; y < height; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Pixel 9 is in byte 1, at bit 7 - 1 = 6.
            const auto byte = quint8(bits[y * widthBytes + x / 8]);
            dst[x] = ((byte >> (7 - x % 8)) & 1) ? (one | 0xFF000000u) : (zero | 0xFF000000u);
        }
    }
    return image;
}

} // namespace platform::metafile
