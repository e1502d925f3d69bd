/*
 * Builds BMP, ICO, GIF, JPEG and PNG files as byte arrays for tests. BMP, ICO and GIF data is
 * assembled field by field through small append helpers, whose byte order has to suit the format:
 * little-endian for these three, big-endian for JPEG segments. JPEG and PNG come from Qt's image
 * writer, and the damaged or unusual JPEGs are then made by patching bytes or splicing segments
 * into that output. The builders share no state, and an encoding, a patch target or a write that
 * fails throws std::runtime_error.
 */
#include "picture/picturefixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>

#include <bit>
#include <stdexcept>

namespace fixtures {

namespace {

// Keeps only the low eight bits, so 256 becomes 0 and -1 becomes 255 without any error.
void putU8(QByteArray& out, int value) {
    out.append(char(quint8(value)));
}

void putLe16(QByteArray& out, quint32 value) {
    putU8(out, int(value & 0xff));
    putU8(out, int((value >> 8) & 0xff));
}

// Low half first. A negative number cast to quint32 keeps its two's complement bits, which is how
// top-down BMP heights get through: -8 is written as f8 ff ff ff.
void putLe32(QByteArray& out, quint32 value) {
    putLe16(out, value & 0xffff);
    putLe16(out, value >> 16);
}

void putBe16(QByteArray& out, quint32 value) {
    putU8(out, int((value >> 8) & 0xff));
    putU8(out, int(value & 0xff));
}

// Overwrites two bytes that must already exist; unlike the put helpers it never changes the
// length, so offsets further on stay valid.
void setBe16(QByteArray& bytes, qsizetype at, int value) {
    bytes[at] = char(quint8(value >> 8));
    bytes[at + 1] = char(quint8(value));
}

// Palette entries end in a reserved zero byte, so the colour's alpha is dropped here.
void putBgr0(QByteArray& out, QRgb colour) {
    putU8(out, qBlue(colour));
    putU8(out, qGreen(colour));
    putU8(out, qRed(colour));
    putU8(out, 0);
}

// Rounds a row up to whole 32-bit units. Five pixels at 24 bits are 120 bits: (120 + 31) / 32 = 4
// units, so 16 bytes for 15 bytes of pixels.
int rowBytes(int width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

// Writes height exactly as given: callers negate it for top-down rows and double it for icons. The
// result is 40 bytes long, matching the size in its first field, and bmpMasked later patches that
// field.
QByteArray infoHeader(int width, int height, int bitCount, quint32 compression,
                      qsizetype imageBytes, qsizetype colours) {
    QByteArray out;
    putLe32(out, 40);
    putLe32(out, quint32(width));
    putLe32(out, quint32(height));
    putLe16(out, 1);
    putLe16(out, quint32(bitCount));
    putLe32(out, compression);
    putLe32(out, quint32(imageBytes));
    // Horizontal and vertical resolution in pixels per metre, about 72 per inch.
    putLe32(out, 2835);
    putLe32(out, 2835);
    putLe32(out, quint32(colours));
    putLe32(out, 0);
    return out;
}

// Rows bottom first, each padded to four bytes.
QByteArray bgrRows(const QImage& image, bool withAlpha) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int bits = withAlpha ? 32 : 24;
    QByteArray out;
    for (int y = argb.height() - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            putU8(row, qBlue(p));
            putU8(row, qGreen(p));
            putU8(row, qRed(p));
            if (withAlpha)
                putU8(row, qAlpha(p));
        }
        // At 32 bits the row is already a multiple of four, so this appends nothing.
        row.append(rowBytes(argb.width(), bits) - row.size(), '\0');
        out += row;
    }
    return out;
}

// Picks rows out of the top-first indices in reverse. The stride comes from the width, so five
// indices become eight bytes; indices must hold width times height bytes.
QByteArray indexRows(const IndexedPicture& picture) {
    const int width = picture.size.width();
    QByteArray out;
    for (int y = picture.size.height() - 1; y >= 0; --y)
        out += picture.indices.mid(qsizetype(y) * width, width)
                   .leftJustified(rowBytes(width, 8), '\0');
    return out;
}

QByteArray encodedImage(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is passed explicitly because a buffer has no file name to take it from.
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        throw std::runtime_error("fixture could not be encoded");
    return bytes;
}

// Offset of a JPEG's baseline frame header, or -1.
qsizetype frameHeaderOffset(const QByteArray& jpeg) {
    // Segments start after the two-byte start marker.
    qsizetype at = 2;
    // Four bytes must remain, since both the marker and the length after it are read below.
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xff) {
        const int marker = quint8(jpeg[at + 1]);
        if (marker == 0xc0)
            return at;
        // Compressed data follows the scan header and can't be stepped through by segment lengths,
        // so the search ends here.
        if (marker == 0xda)
            break;
        // A segment's length counts its own two bytes but not the marker. A segment at 2 with
        // length 16 therefore ends at 2 + 2 + 16 = 20.
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    return -1;
}

// GIF LZW of fixed width: a clear code before the table would grow wider.
QByteArray lzw(const QByteArray& indices, int minimumCodeSize) {
    // Codes below clear are the palette indices themselves, clear + 1 ends the data. Each index
    // must be less than clear or it would be read as a control code.
    const quint32 clear = 1u << minimumCodeSize;
    const int width = minimumCodeSize + 1;
    // The first code after a clear adds no entry, each further one does.
    const int literalsPerClear = (1 << minimumCodeSize) - 2;
    // With a minimum code size of 2, codes are 3 bits and two literals follow each clear. The
    // second adds entry 6; a third would add entry 7, fill the 3-bit range and make the decoder
    // switch to 4 bits. Indices 0 3 0 are thus sent as 4 0 3 4 0 5.
    QByteArray out;
    quint32 bits = 0;
    int bitCount = 0;
    // Packs codes starting at the lowest bit. At most seven bits are left over between calls, so a
    // code of up to nine bits fits easily in the 32-bit store.
    const auto put = [&](quint32 code) {
        bits |= code << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            putU8(out, int(bits & 0xff));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (i % literalsPerClear == 0)
            put(clear);
        put(quint8(indices[i]));
    }
    put(clear + 1);
    // The last partial byte goes out with zeros in its unused high bits.
    if (bitCount > 0)
        putU8(out, int(bits & 0xff));
    return out;
}

// A block's length has to fit in one byte, hence 255. 300 bytes become blocks of 255 and 45, then
// the zero length that ends the chain; empty data gives just that zero.
QByteArray subBlocks(const QByteArray& data) {
    QByteArray out;
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        putU8(out, int(block.size()));
        out += block;
    }
    putU8(out, 0);
    return out;
}

QByteArray filled(QSize size, char index) {
    return QByteArray(qsizetype(size.width()) * size.height(), index);
}

} // namespace

QImage quadrants(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // Halves round down, so an odd size gives the extra column to the right and the extra row to
    // the bottom: width 5 splits into 2 and 3.
    const int halfWidth = size.width() / 2, halfHeight = size.height() / 2;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           y < halfHeight ? (x < halfWidth ? kRed : kGreen)
                                          : (x < halfWidth ? kBlue : kYellow));
    return image;
}

QImage noise(QSize size) {
    // The fixed seed is what makes the pixels repeatable. The alpha bits are forced on below
    // because the image format expects them set.
    QRandomGenerator random(481);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000);
    return image;
}

// The lookup compares whole colours including alpha, and the palette holds all four that quadrants
// paints. A colour missing from it would give -1 and be stored as index 255.
IndexedPicture indexedQuadrants(QSize size) {
    const QList<QRgb> palette{kBlack, kRed, kGreen, kBlue, kYellow};
    const QImage image = quadrants(size);
    IndexedPicture picture{size, palette, {}};
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            putU8(picture.indices, int(palette.indexOf(image.pixel(x, y))));
    return picture;
}

// Expects pixelData already ordered, padded and, if need be, compressed to fit the other
// arguments; nothing is checked.
QByteArray bmpFile(int width, int height, int bitCount, quint32 compression,
                   const QList<QRgb>& palette, const QByteArray& pixelData) {
    // File header, info header, then four bytes per palette entry. Three colours put the pixels at
    // 54 + 12 = 66.
    const qsizetype dataOffset = 14 + 40 + 4 * palette.size();
    QByteArray out("BM");
    putLe32(out, quint32(dataOffset + pixelData.size()));
    putLe32(out, 0);
    putLe32(out, quint32(dataOffset));
    out += infoHeader(width, height, bitCount, compression, pixelData.size(), palette.size());
    for (const QRgb colour : palette)
        putBgr0(out, colour);
    return out + pixelData;
}

QByteArray bmp24(const QImage& image, bool topDown) {
    QByteArray rows = bgrRows(image, false);
    if (topDown) {
        // Reverses whole padded rows, which must go together with the negative height below;
        // either one alone would turn the picture upside down.
        const qsizetype stride = rowBytes(image.width(), 24);
        QByteArray flipped;
        for (qsizetype at = rows.size() - stride; at >= 0; at -= stride)
            flipped += rows.mid(at, stride);
        rows = flipped;
    }
    return bmpFile(image.width(), topDown ? -image.height() : image.height(), 24, 0, {}, rows);
}

QByteArray bmpMasked(const QImage& image, int infoSize, const BmpMasks& masks, bool topDown) {
    // A channel's value cut to its mask's width, moved to its place.
    const auto field = [](int value, quint32 mask) {
        // A zero mask has 32 trailing zeros, and shifting by 32 would be undefined.
        if (mask == 0)
            return quint32(0);
        // Works for masks that are one unbroken run of at most eight bits. Green 200 with mask
        // 0x07e0 has shift 5 and width 6: 200 >> 2 is 50, and 50 << 5 is 0x0640.
        const int shift = std::countr_zero(mask);
        const int width = std::popcount(mask);
        return (quint32(value) >> (8 - width)) << shift;
    };
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width(), height = argb.height();
    QByteArray rows;
    for (int line = 0; line < height; ++line) {
        const int y = topDown ? line : height - 1 - line;
        QByteArray row;
        for (int x = 0; x < width; ++x) {
            const QRgb p = argb.pixel(x, y);
            const quint32 value = field(qRed(p), masks.red) | field(qGreen(p), masks.green) |
                                  field(qBlue(p), masks.blue) | field(qAlpha(p), masks.alpha);
            if (masks.bitCount == 16)
                putLe16(row, value);
            else
                putLe32(row, value);
        }
        // Only 16-bit rows of odd width need this: three pixels take 6 bytes and are padded to 8.
        row.append(rowBytes(width, masks.bitCount) - row.size(), '\0');
        rows += row;
    }
    constexpr quint32 kBitFields = 3;
    QByteArray info =
        infoHeader(width, topDown ? -height : height, masks.bitCount, kBitFields, rows.size(), 0);
    // Patches the low byte of the size field. The masks follow the first 40 bytes in either case,
    // so sizes 40 and 52 give files that differ in this byte alone.
    info[0] = char(infoSize);
    putLe32(info, masks.red);
    putLe32(info, masks.green);
    putLe32(info, masks.blue);
    // With a smaller header the alpha bits are still in the pixels, but no mask in the file
    // declares them.
    if (infoSize >= 56)
        putLe32(info, masks.alpha);
    // Counts the masks as well: 14 + 52 = 66 without the alpha mask, 70 with it.
    const qsizetype dataOffset = 14 + info.size();
    QByteArray out("BM");
    putLe32(out, quint32(dataOffset + rows.size()));
    putLe32(out, 0);
    putLe32(out, quint32(dataOffset));
    return out + info + rows;
}

QByteArray bmp8(const IndexedPicture& picture) {
    return bmpFile(picture.size.width(), picture.size.height(), 8, 0, picture.palette,
                   indexRows(picture));
}

// Uses only count-and-value pairs, so a lone pixel costs two bytes. A bottom row of 8 blue and 8
// yellow from the quadrant palette becomes 08 03 08 04 00 00.
QByteArray bmpRle8(const IndexedPicture& picture) {
    const int width = picture.size.width();
    QByteArray data;
    for (int y = picture.size.height() - 1; y >= 0; --y) {
        const QByteArray row = picture.indices.mid(qsizetype(y) * width, width);
        for (qsizetype x = 0; x < row.size();) {
            qsizetype run = 1;
            // A run stops at the row's end and at 255, the largest count a byte can hold.
            while (x + run < row.size() && run < 255 && row[x + run] == row[x])
                ++run;
            putU8(data, int(run));
            data.append(row[x]);
            x += run;
        }
        putLe16(data, 0x0000); // end of line
    }
    putLe16(data, 0x0100); // end of bitmap
    return bmpFile(width, picture.size.height(), 8, 1, picture.palette, data);
}

QByteArray bmpRle8EndingEarly() {
    QByteArray data;
    putU8(data, 16); // bottom row: 16 red
    putU8(data, 1);
    putLe16(data, 0x0000);
    putU8(data, 4); // next row: 4 green, skip 8, 4 green
    putU8(data, 2);
    // A zero count followed by 2 moves the position by the next two bytes, here 8 to the right and
    // 0 rows. 4 + 8 + 4 fills the 16 pixels.
    putU8(data, 0);
    putU8(data, 2);
    putU8(data, 8);
    putU8(data, 0);
    putU8(data, 4);
    putU8(data, 2);
    putLe16(data, 0x0100); // end of bitmap, six rows early
    return bmpFile(16, 8, 8, 1, {kBlack, kRed, kGreen}, data);
}

QByteArray ico(const QList<IconImage>& images) {
    // Entries are encoded before the directory is written, because it needs each one's size and
    // offset.
    QList<QByteArray> entries;
    for (const IconImage& icon : images) {
        const QImage& image = icon.image;
        if (icon.png) {
            // A PNG entry is the complete PNG file, without info header, palette or mask.
            entries << png(image);
            continue;
        }
        const int width = image.width(), height = image.height();
        // The mask has one bit per pixel with rows padded to four bytes: 16x16 takes 4 * 16 = 64
        // bytes.
        const qsizetype maskBytes = qsizetype(rowBytes(width, 1)) * height;
        QList<QRgb> palette;
        QByteArray pixels;
        if (icon.bitCount == 8) {
            IndexedPicture indexed{image.size(), {}, {}};
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // Alpha is forced on so that pixels differing only in alpha share an entry.
                    // Entries are numbered in order of first appearance, and more than 256
                    // distinct colours would not fit the one-byte index.
                    const QRgb colour = image.pixel(x, y) | 0xff000000;
                    if (!indexed.palette.contains(colour))
                        indexed.palette << colour;
                    putU8(indexed.indices, int(indexed.palette.indexOf(colour)));
                }
            palette = indexed.palette;
            pixels = indexRows(indexed);
        } else {
            // Rows here are always 32 bits, while the header takes icon.bitCount, so a bitCount
            // other than 8 must be 32.
            pixels = bgrRows(image, true);
        }
        // Icon headers give twice the picture's height, counting the colour rows and the mask
        // rows.
        QByteArray entry = infoHeader(width, 2 * height, icon.bitCount, 0,
                                      pixels.size() + maskBytes, palette.size());
        for (const QRgb colour : palette)
            putBgr0(entry, colour);
        entry += pixels;
        entry.append(maskBytes, '\0'); // all opaque
        entries << entry;
    }

    QByteArray out;
    putLe16(out, 0);
    putLe16(out, 1);
    putLe16(out, quint32(images.size()));
    // Data begins after the 6-byte header and one 16-byte record per image: two images put the
    // first entry at 38.
    qsizetype offset = 6 + 16 * images.size();
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QSize size = images[i].image.size();
        // A side of 256 doesn't fit in a byte and is stored as 0, which the format reads as 256.
        putU8(out, size.width() % 256);
        putU8(out, size.height() % 256);
        putU8(out, 0);
        putU8(out, 0);
        putLe16(out, 1);
        putLe16(out, quint32(images[i].png ? 32 : images[i].bitCount));
        putLe32(out, quint32(entries[i].size()));
        putLe32(out, quint32(offset));
        // Holds only because the entries are appended below in this same order.
        offset += entries[i].size();
    }
    for (const QByteArray& entry : entries)
        out += entry;
    return out;
}

QByteArray gif(QSize screen, const QList<QRgb>& palette, const QList<GifFrame>& frames) {
    // Finds the smallest power of two that holds the palette, at least two entries. Five colours
    // give 3 bits, so eight entries of which the last three are filled with black.
    int tableBits = 1;
    while ((1 << tableBits) < palette.size())
        ++tableBits;
    QByteArray out("GIF89a");
    putLe16(out, quint32(screen.width()));
    putLe16(out, quint32(screen.height()));
    // The top bit announces the global palette, and the low three bits hold its size as tableBits
    // - 1. Four colours give 0xf1.
    putU8(out, 0x80 | 0x70 | (tableBits - 1));
    putU8(out, 0); // background
    putU8(out, 0); // aspect
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb colour = i < palette.size() ? palette[i] : kBlack;
        putU8(out, qRed(colour));
        putU8(out, qGreen(colour));
        putU8(out, qBlue(colour));
    }
    for (const GifFrame& frame : frames) {
        out += QByteArray("\x21\xf9\x04", 3);
        putU8(out, (1 << 2) | (frame.transparentIndex >= 0 ? 1 : 0)); // keep in place
        // The delay is in hundredths of a second, so 0.1 s per frame.
        putLe16(out, 10);
        // Without transparency the index is written as 0 and ignored, because the flag bit above
        // is clear.
        putU8(out, qMax(frame.transparentIndex, 0));
        putU8(out, 0);
        putU8(out, 0x2c);
        putLe16(out, quint32(frame.rect.x()));
        putLe16(out, quint32(frame.rect.y()));
        putLe16(out, quint32(frame.rect.width()));
        putLe16(out, quint32(frame.rect.height()));
        // No palette of the frame's own and no interlacing, so indices run plainly from the top.
        // They should number width times height of the rect, which isn't checked.
        putU8(out, 0);
        // GIF requires at least 2 here, even for a palette of two colours.
        const int minimumCodeSize = qMax(tableBits, 2);
        putU8(out, minimumCodeSize);
        out += subBlocks(lzw(frame.indices, minimumCodeSize));
    }
    putU8(out, 0x3b);
    return out;
}

QByteArray twoFrameGif() {
    const QSize screen(12, 10);
    GifFrame first{QRect(QPoint(0, 0), screen), {}, 3};
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            putU8(first.indices, x < screen.width() / 2 ? 0 : 3);
    const GifFrame second{QRect(QPoint(0, 0), screen), filled(screen, 2)};
    return gif(screen, {kRed, kGreen, kBlue, kWhite}, {first, second});
}

QByteArray jpeg(const QImage& image, bool progressive) {
    return encodedImage(image, "jpeg", progressive);
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation) {
    // Explicit lengths are needed for these literals, as their zero bytes would otherwise end the
    // string early.
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2a\0\0\0\x08", 8); // big-endian TIFF, IFD0 follows
    putBe16(exif, 1);                            // one entry
    putBe16(exif, 0x0112);                       // orientation
    putBe16(exif, 3);                            // SHORT
    exif += QByteArray("\0\0\0\x01", 4);         // count
    // A SHORT sits at the front of the four-byte value field and the rest is zero: orientation 6
    // gives 00 06 00 00.
    putBe16(exif, quint32(orientation));
    putBe16(exif, 0);
    exif += QByteArray(4, '\0'); // no next IFD
    QByteArray segment("\xff\xe1", 2);
    // The block is 32 bytes, so the length field, which counts itself, holds 34.
    putBe16(segment, quint32(exif.size() + 2));
    return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

QByteArray jpegWithFrameMarker(int marker) {
    QByteArray bytes = jpeg(quadrants(QSize(16, 16)));
    const qsizetype frame = frameHeaderOffset(bytes);
    if (frame < 0)
        throw std::runtime_error("fixture JPEG has no baseline frame header");
    bytes[frame + 1] = char(quint8(marker));
    return bytes;
}

QByteArray jpegWithHierarchy() {
    const QByteArray bytes = jpeg(quadrants(QSize(16, 16)));
    const qsizetype frame = frameHeaderOffset(bytes);
    if (frame < 0)
        throw std::runtime_error("fixture JPEG has no baseline frame header");
    // A DHP segment has the frame header's layout.
    QByteArray progression =
        bytes.mid(frame, 2 + (quint8(bytes[frame + 2]) << 8 | quint8(bytes[frame + 3])));
    // Only the marker's second byte changes; the copied size and component fields still match the
    // real frame after it.
    progression[1] = char(0xde);
    return bytes.left(frame) + progression + bytes.mid(frame);
}

QByteArray jpegWithSegmentLengthOff(const QByteArray& jpeg, int lengthError) {
    const QByteArray photoshop("Photoshop 3.0\0"
                               "8BIM\x04\x04\0\0\0\0\0\0",
                               26);
    QByteArray segments("\xff\xed", 2);
    // The right value is 2 + 26 = 28. With an error of -1, a reader that trusts the length lands
    // on the last payload byte; with +1 it lands just past the comment's 0xff.
    putBe16(segments, quint32(2 + photoshop.size() + lengthError));
    segments += photoshop;
    const QByteArray comment("made by hand");
    segments += QByteArray("\xff\xfe", 2);
    putBe16(segments, quint32(2 + comment.size()));
    segments += comment;
    return jpeg.left(2) + segments + jpeg.mid(2);
}

QByteArray jpegWithJunkBetweenSegments(const QByteArray& jpeg) {
    // The first segment starts at 2 and its length field at 4, so it ends at 4 plus that length.
    // The input must therefore begin with a segment that has a length.
    const qsizetype second = 4 + (quint8(jpeg[4]) << 8 | quint8(jpeg[5]));
    return jpeg.left(second) + QByteArray("junk\0\x01", 6) + jpeg.mid(second);
}

QByteArray jpegWithLongScanHeader() {
    QByteArray bytes = jpeg(quadrants(QSize(16, 16)));
    const qsizetype scan = bytes.indexOf(QByteArray("\xff\xda", 2));
    if (scan < 0)
        throw std::runtime_error("fixture JPEG has no scan");
    // Raises the low byte of the length, which for a three-component scan goes from 12 to 13. No
    // byte is added to match.
    bytes[scan + 3] = char(quint8(bytes[scan + 3]) + 1);
    return bytes;
}

QByteArray jpegWithBadTableAfterScan(const QByteArray& jpeg) {
    if (!jpeg.endsWith(QByteArray("\xff\xd9", 2)))
        throw std::runtime_error("fixture JPEG does not end with its end marker");
    QByteArray table("\xff\xc4", 2);
    // Covers the length field, the table number and sixteen counts: 19 bytes. The counts add up to
    // 16 * 255 = 4080 codes, against a limit of 256, and no symbols follow.
    putBe16(table, 2 + 1 + 16);
    putU8(table, 0x00); // DC table 0
    for (int length = 1; length <= 16; ++length)
        putU8(table, 255); // far more codes than a table may hold
    return jpeg.chopped(2) + table + jpeg.right(2);
}

QByteArray png(const QImage& image) {
    return encodedImage(image, "png");
}

QByteArray bmpClaiming(QSize size) {
    // The pixel data stays at 64 bytes whatever size is claimed, so the file is 118 bytes long.
    return bmpFile(size.width(), size.height(), 24, 0, {}, QByteArray(64, '\0'));
}

QByteArray gifClaiming(QSize size) {
    QByteArray bytes = twoFrameGif();
    // The screen size follows the six-byte signature, low byte first. The frames keep their 12x10
    // rects.
    bytes[6] = char(quint8(size.width()));
    bytes[7] = char(quint8(size.width() >> 8));
    bytes[8] = char(quint8(size.height()));
    bytes[9] = char(quint8(size.height() >> 8));
    return bytes;
}

QByteArray jpegClaiming(QSize size) {
    QByteArray bytes = jpeg(quadrants(QSize(16, 16)));
    const qsizetype frame = frameHeaderOffset(bytes);
    if (frame < 0)
        throw std::runtime_error("fixture JPEG has no baseline frame header");
    // Marker, length and precision take five bytes, then height comes before width. Each keeps 16
    // bits, so sides above 65535 would wrap.
    setBe16(bytes, frame + 5, size.height());
    setBe16(bytes, frame + 7, size.width());
    return bytes;
}

// An existing file of that name is replaced. The directory must already exist, since opening a
// file doesn't create it.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("fixture could not be written");
    return path;
}

} // namespace fixtures
