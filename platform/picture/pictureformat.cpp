/*
 * Tells picture formats apart by their leading bytes and reads a file's headers for the size, the
 * icon to decode and whether the announced data is there, without decoding a pixel. Both entry
 * points wrap the bytes in a bounds-checked reader that returns nothing past the end, and each
 * format's reader turns that into no header or an incomplete one. The readers do not look at the
 * signature again, so the format passed in must be the one recognised from the same bytes. No
 * state is kept between calls.
 */
#include "platform/picture/pictureformat.h"

#include "platform/picture/metafile/metafile.h"

#include <QtEndian>

#include <cstdlib>
#include <limits>

namespace platform {

namespace {

// Bounds-checked little- and big-endian reads from a file's bytes.
class Bytes {
public:
    explicit Bytes(QByteArrayView bytes) : bytes_(bytes) {}

    qsizetype size() const { return bytes_.size(); }
    // Subtracting length from the size avoids an overflow in offset + length. A length above the
    // size makes the right side negative, which no accepted offset meets; a zero length at the
    // very end passes.
    bool has(qint64 offset, qint64 length) const {
        return offset >= 0 && length >= 0 && offset <= bytes_.size() - length;
    }
    std::optional<quint32> u8(qint64 offset) const {
        if (!has(offset, 1))
            return std::nullopt;
        return quint8(bytes_[offset]);
    }
    std::optional<quint32> le16(qint64 offset) const { return read(offset, 2, false); }
    std::optional<quint32> le32(qint64 offset) const { return read(offset, 4, false); }
    std::optional<quint32> be16(qint64 offset) const { return read(offset, 2, true); }
    QByteArrayView view() const { return bytes_; }

private:
    // The most significant byte is taken first in either order. The bytes 34 12 read little-endian
    // give 0x12, then 0x12 << 8 | 0x34 = 0x1234.
    std::optional<quint32> read(qint64 offset, int length, bool bigEndian) const {
        if (!has(offset, length))
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < length; ++i) {
            const quint32 byte = quint8(bytes_[offset + (bigEndian ? i : length - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    QByteArrayView bytes_;
};

std::optional<PictureHeader> readBmpHeader(const Bytes& file) {
    const auto dataOffset = file.le32(10);
    const auto infoSize = file.le32(14);
    if (!dataOffset || !infoSize)
        return std::nullopt;
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitCount = 0;
    quint32 compression = 0;
    quint32 imageBytes = 0;
    // The 12-byte info header holds 16-bit sizes and has no compression field, so compression
    // stays 0, uncompressed.
    if (*infoSize == 12) {
        const auto w = file.le16(18), h = file.le16(20), bits = file.le16(24);
        if (!w || !h || !bits)
            return std::nullopt;
        width = *w;
        height = qint16(*h);
        bitCount = *bits;
    } else if (*infoSize >= 40 && *infoSize <= 124) {
        const auto w = file.le32(18), h = file.le32(22), bits = file.le16(28),
                   method = file.le32(30), sizeImage = file.le32(34);
        if (!w || !h || !bits || !method || !sizeImage)
            return std::nullopt;
        width = qint32(*w);
        height = qint32(*h);
        bitCount = *bits;
        compression = *method;
        // May be zero without the file being refused: the run-length branch below then still asks
        // for two bytes of data.
        imageBytes = *sizeImage;
    } else {
        return std::nullopt;
    }
    // A negative height only means that the rows run top to bottom. The 64-bit value lets
    // -2147483648 become 2147483648, which the range check below then refuses.
    height = std::llabs(height);
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
        height > std::numeric_limits<int>::max())
        return std::nullopt;
    PictureHeader header{QSize(int(width), int(height)), 0, false};
    constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
        if (bitCount == 0 || bitCount > 32)
            return std::nullopt;
        // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4
        // gives 16 bytes. Width and bitCount are above zero here, so the division below never
        // meets a zero.
        const qint64 rowBytes = (width * bitCount + 31) / 32 * 4;
        // Divided, not multiplied: the header may claim any size.
        const qint64 available = file.size() - qint64(*dataOffset);
        // A data offset past the end makes available negative, which must count as incomplete.
        header.complete = available >= 0 && height <= available / rowBytes;
    } else if (compression == kRle8 || compression == kRle4) {
        // Only the header tells how long a compressed stream is; the decoder
        // would stop quietly where a cut file ends.
        header.complete = file.has(*dataOffset, qMax<qint64>(imageBytes, 2));
    } else {
        return std::nullopt;
    }
    return header;
}

// The bits per pixel of an icon image: from its PNG header or its DIB header.
std::optional<int> iconImageDepth(const Bytes& file, qint64 offset) {
    // The length is tested first because sliced() requires the range to lie inside the view.
    if (file.has(offset, 8) &&
        file.view().sliced(offset, 8) == QByteArrayView("\x89PNG\r\n\x1a\n", 8)) {
        // The signature takes 8 bytes, the chunk's length and type 8, and width and height 8 more,
        // which puts the bit depth at 24 and the colour type at 25.
        const auto bitDepth = file.u8(offset + 24), colourType = file.u8(offset + 25);
        if (!bitDepth || !colourType)
            return std::nullopt;
        // Indexed by PNG colour type; the zeros stand at 1 and 5, which PNG does not define, and
        // lead to no depth. Depth 8 with type 6 gives 8 * 4 = 32 bits.
        static constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
        const int channels = *colourType < 7 ? kChannels[*colourType] : 0;
        return channels == 0 ? std::nullopt : std::optional<int>(int(*bitDepth) * channels);
    }
    const auto bits = file.le16(offset + 14);
    if (!bits)
        return std::nullopt;
    return int(*bits);
}

// Chooses the image nearest to 32 by 32 and, among equally near ones, the deepest; a full tie
// keeps the earlier entry.
std::optional<PictureHeader> readIcoHeader(const Bytes& file) {
    const auto count = file.le16(4);
    if (!count || *count == 0)
        return std::nullopt;
    std::optional<PictureHeader> best;
    int bestDistance = 0;
    int bestDepth = 0;
    for (int index = 0; index < int(*count); ++index) {
        const qint64 entry = 6 + 16 * qint64(index);
        const auto w = file.u8(entry), h = file.u8(entry + 1), length = file.le32(entry + 8),
                   offset = file.le32(entry + 12);
        // One unreadable entry refuses the whole file, even if another image would have been
        // chosen. That is why the chosen header can be marked complete outright.
        if (!w || !h || !length || !offset || !file.has(*offset, *length))
            return std::nullopt;
        // The directory has one byte for each side, and 0 stands for 256.
        const int width = *w == 0 ? 256 : int(*w);
        const int height = *h == 0 ? 256 : int(*h);
        const auto depth = iconImageDepth(file, *offset);
        if (!depth)
            return std::nullopt;
        // Images of 16 by 16 and 48 by 48 both come to 32, so between those two the depth decides.
        const int distance = std::abs(width - 32) + std::abs(height - 32);
        if (!best || distance < bestDistance || (distance == bestDistance && *depth > bestDepth)) {
            best = PictureHeader{QSize(width, height), index, true};
            bestDistance = distance;
            bestDepth = *depth;
        }
    }
    return best;
}

// Skips a run of GIF data sub-blocks; returns the offset after the terminator.
std::optional<qint64> skipSubBlocks(const Bytes& file, qint64 offset) {
    // Each block is a length byte and that many data bytes. For 02 AA BB 00 at offset 10, the
    // offset goes to 11, 13 and then 14, which is returned. A block running past the end is
    // noticed when the next length is read.
    while (true) {
        const auto length = file.u8(offset);
        if (!length)
            return std::nullopt;
        offset += 1;
        if (*length == 0)
            return offset;
        offset += *length;
    }
}

std::optional<PictureHeader> readGifHeader(const Bytes& file) {
    const auto screenWidth = file.le16(6), screenHeight = file.le16(8), flags = file.u8(10);
    if (!screenWidth || !screenHeight || !flags)
        return std::nullopt;
    // Starts incomplete, so each early return below still reports the size known so far but marks
    // the file as cut short.
    PictureHeader header{QSize(int(*screenWidth), int(*screenHeight)), 0, false};
    qint64 offset = 13;
    // The low three bits n mean 2^(n+1) colours of three bytes each: n = 7 skips 256 * 3 = 768
    // bytes.
    if (*flags & 0x80)
        offset += 3 * (qint64(1) << ((*flags & 0x07) + 1));
    // Walk to the end of the first image: the frame that is shown.
    while (true) {
        const auto introducer = file.u8(offset);
        if (!introducer)
            return header;
        if (*introducer == 0x21) {
            // The two bytes skipped are the introducer and the extension's label; the sub-blocks
            // follow.
            const auto next = skipSubBlocks(file, offset + 2);
            if (!next)
                return header;
            offset = *next;
        } else if (*introducer == 0x2C) {
            const auto left = file.le16(offset + 1), top = file.le16(offset + 3),
                       width = file.le16(offset + 5), height = file.le16(offset + 7),
                       imageFlags = file.u8(offset + 9);
            if (!left || !top || !width || !height || !imageFlags)
                return header;
            // A frame reaching past the screen widens the picture.
            header.size = header.size.expandedTo(QSize(int(*left + *width), int(*top + *height)));
            offset += 10;
            if (*imageFlags & 0x80)
                offset += 3 * (qint64(1) << ((*imageFlags & 0x07) + 1));
            // One byte, the LZW minimum code size, precedes the sub-blocks. Their terminator is
            // enough for a complete picture; later frames and the file's trailer are not looked
            // at.
            header.complete = file.has(offset, 1) && skipSubBlocks(file, offset + 1);
            return header;
        } else {
            return header;
        }
    }
}

// C4, C8 and CC lie in the same range but define Huffman tables, a reserved extension and
// arithmetic coding conditions, not frames.
bool isStartOfFrame(quint32 marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The coding processes libjpeg decodes: sequential and progressive, with
// Huffman or arithmetic coding. Lossless and hierarchical frames it refuses,
// and Qt's reader is not safe after such a refusal.
bool isDecodableFrame(quint32 marker) {
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}

constexpr quint32 kDefineHierarchicalProgression = 0xDE;

// Walks the segments from just after the start-of-image marker to the first scan, taking the size
// from the frame header on the way.
std::optional<PictureHeader> readJpegHeader(const Bytes& file) {
    qint64 offset = 2;
    QSize size;
    // A file that ends early still yields an incomplete header once its frame has been seen, and
    // nothing before that.
    const auto cutShort = [&] {
        return size.isValid() ? std::optional(PictureHeader{size, 0, false}) : std::nullopt;
    };
    while (true) {
        // As libjpeg does, bytes where a marker should be are skipped up to the
        // next one: producers write segment lengths a byte or more off, or junk
        // between segments, and the reader still decodes such files.
        const qsizetype prefix = file.view().indexOf('\xFF', offset);
        if (prefix < 0)
            return cutShort();
        offset = prefix;
        const auto marker = file.u8(offset + 1);
        if (!marker)
            return cutShort();
        if (*marker == 0xFF) { // fill byte
            // Moves one byte only, since the second FF may itself begin the real marker.
            offset += 1;
            continue;
        }
        if (*marker == 0x00 || *marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD7)) {
            offset += 2; // a stuffed byte or a marker that stands alone
            continue;
        }
        if (*marker == 0xD8 || *marker == 0xD9) // a second start, or the end before a scan
            return std::nullopt;
        const auto length = file.be16(offset + 2);
        if (!length)
            return cutShort();
        // The length counts its own two bytes, so a smaller value cannot be right.
        if (*length < 2)
            return std::nullopt;
        if (*marker == kDefineHierarchicalProgression)
            return std::nullopt;
        if (isStartOfFrame(*marker)) {
            // A second frame header is refused too.
            if (!isDecodableFrame(*marker) || size.isValid())
                return std::nullopt;
            // The byte at offset + 4 is the sample precision; height comes before width.
            const auto height = file.be16(offset + 5), width = file.be16(offset + 7);
            if (!height || !width || *height == 0 || *width == 0)
                return std::nullopt;
            size = QSize(int(*width), int(*height));
        }
        if (!file.has(offset + 2, *length))
            return cutShort();
        // The marker's two bytes are not part of the length: a segment at 2 with length 16 ends at
        // 20.
        offset += 2 + *length;
        // Compressed data follows the scan header, so the segment walk must stop here.
        if (*marker == 0xDA)
            break;
    }
    if (!size.isValid())
        return std::nullopt;
    // The picture ends with its end-of-image marker; a file cut short has none.
    const bool ended = file.has(offset, 0) &&
                       file.view().sliced(offset).lastIndexOf(QByteArrayView("\xFF\xD9", 2)) >= 0;
    // The end marker is sought only after the first scan header, so one inside an earlier segment,
    // such as a thumbnail's, does not count. Bytes after it do no harm.
    return PictureHeader{size, 0, ended};
}

} // namespace

PictureFormat recogniseFormat(QByteArrayView bytes) {
    const Bytes file(bytes);
    // 26 bytes are the 14-byte file header and the smallest info header, of 12.
    if (bytes.startsWith(QByteArrayView("BM")) && file.has(0, 26))
        return PictureFormat::Bmp;
    // A read past the end compares unequal to any number, so short input falls through to the next
    // test.
    if (file.le16(0) == 0u && file.le16(2) == 1u && file.le16(4).value_or(0) > 0)
        return PictureFormat::Ico;
    if (bytes.startsWith(QByteArrayView("GIF87a")) || bytes.startsWith(QByteArrayView("GIF89a")))
        return PictureFormat::Gif;
    if (bytes.startsWith(QByteArrayView("\xFF\xD8\xFF", 3)))
        return PictureFormat::Jpeg;
    if (metafile::isMetafile(bytes))
        return PictureFormat::Wmf;
    return PictureFormat::Unknown;
}

// WMF gives nothing here, just as unreadable headers do, so a caller has to tell it apart by its
// format.
std::optional<PictureHeader> readHeader(PictureFormat format, QByteArrayView bytes) {
    const Bytes file(bytes);
    switch (format) {
    case PictureFormat::Bmp:
        return readBmpHeader(file);
    case PictureFormat::Ico:
        return readIcoHeader(file);
    case PictureFormat::Gif:
        return readGifHeader(file);
    case PictureFormat::Jpeg:
        return readJpegHeader(file);
    case PictureFormat::Wmf:
    case PictureFormat::Unknown:
        break;
    }
    return std::nullopt;
}

} // namespace platform
