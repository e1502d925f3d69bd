/*
 * Recognises a metafile by its headers and turns its records into an image. Playing reads an
 * optional placeable header, then the standard one; the first gives bounds and resolution, and
 * without it standardFrame supplies the bounds. The pixel size follows from these and is limited
 * before the image is allocated, and a Player then draws the records on it. Running out of memory
 * on the way is reported as an Error too.
 */
#include "metafile.h"

#include "bytereader.h"
#include "platform/window/error.h"
#include "player.h"
#include "records.h"
#include "standardframe.h"

#include <cmath>
#include <new>

namespace platform::metafile {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kHeaderSize = 18;
constexpr int kMaxSide = 32767;
// The side limit alone would still allow almost 4 GiB at four bytes a pixel; 16384 by 16384 just
// fits this one.
constexpr qint64 kMaxImageBytes = qint64(1) << 30;

struct Header {
    int objects = 0;
};

// The reader is a copy, so the caller's position stays at the start of the header.
bool validHeader(ByteReader r) {
    if (r.remaining() < kHeaderSize)
        return false;
    const quint16 type = r.u16();
    const quint16 size = r.u16();
    const quint16 version = r.u16();
    return (type == 1 || type == 2) && size == 9 && (version == 0x0100 || version == 0x0300);
}

Header readHeader(ByteReader& r) {
    if (!validHeader(r))
        throw Error(kInvalidPicture);
    // Steps over the three words validHeader has checked.
    r.skip(6);
    r.u32(); // size in words: producers disagree, the records are what count
    Header h;
    h.objects = r.u16();
    r.u32(); // largest record
    r.u16();
    return h;
}

QImage playChecked(QByteArrayView bytes, double dotsPerInch) {
    if (!std::isfinite(dotsPerInch) || dotsPerInch <= 0 || dotsPerInch > 10000)
        dotsPerInch = 96;
    ByteReader r(bytes);
    if (r.remaining() < 4)
        throw Error(kInvalidPicture);
    Placement placement;
    bool placeable = false;
    {
        ByteReader peek(bytes);
        placeable = peek.u32() == kPlaceableKey;
    }
    if (placeable) {
        // The 22 bytes include the key, which peek read through a reader of its own.
        r.need(kPlaceableSize);
        r.u32();
        r.u16(); // handle
        const int left = r.s16();
        const int top = r.s16();
        const int right = r.s16();
        const int bottom = r.s16();
        const int inch = r.u16();
        r.u32(); // reserved
        r.u16(); // checksum: often wrong, never needed
        if (inch == 0)
            throw Error(kInvalidPicture);
        placement.bounds = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
        placement.inch = inch;
    }
    const Header header = readHeader(r);
    if (!placeable) {
        const StandardFrame frame = standardFrame(r);
        placement.bounds = frame.bounds;
        placement.fromDrawing = frame.fromDrawing;
        placement.inch = kStandardUnitsPerInch;
    }
    if (placement.bounds.width() <= 0 || placement.bounds.height() <= 0)
        throw Error(kInvalidPicture);

    // 2880 units at 1440 per inch and 96 dots per inch give 192 pixels; a sliver still gets one.
    const double w =
        std::max(1.0, std::round(placement.bounds.width() * dotsPerInch / placement.inch));
    const double h =
        std::max(1.0, std::round(placement.bounds.height() * dotsPerInch / placement.inch));
    // Tested as doubles, before the sizes are narrowed to int.
    if (w > kMaxSide || h > kMaxSide || w * h * 4 > double(kMaxImageBytes))
        throw Error(kOutOfMemory);
    placement.pixels = QSize(int(w), int(h));

    QImage image(placement.pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw Error(kOutOfMemory);
    image.fill(Qt::transparent);
    // Set before the Player exists, because its constructor reads the resolution back from the
    // image.
    const int dotsPerMeter = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        // Leaving this block ends the painter, in the Player's destructor, before the image is
        // returned.
        Player player(image, placement, header.objects);
        player.play(r);
    }
    return image;
}

} // namespace

bool isMetafile(QByteArrayView bytes) {
    ByteReader r(bytes);
    if (r.remaining() >= 4 && r.u32() == kPlaceableKey)
        return true;
    return validHeader(ByteReader(bytes));
}

QImage play(QByteArrayView bytes, double dotsPerInch) {
    try {
        return playChecked(bytes, dotsPerInch);
    } catch (const std::bad_alloc&) {
        throw Error(kOutOfMemory);
    }
}

} // namespace platform::metafile
