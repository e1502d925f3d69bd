/*
 * Replays the bitmap records of a metafile onto the player's image. A drawing handler reads its
 * fields in stored order, decodes the bitmap if there is one, and passes a source rectangle and a
 * logical destination to blit. There the destination is mapped to device pixels and drawn directly
 * through the painter, or, for the less simple raster operations, by combining source, pattern and
 * destination layers. The two brush handlers also decode a bitmap but put it into the object
 * table, where later fills find it.
 */
#include "player.h"

#include "dib.h"
#include "platform/window/error.h"
#include "playerlimits.h"
#include "rasterop.h"
#include "records.h"

namespace platform::metafile {

void Player::blit(const QImage& source, QRect sourceRect, double x, double y, double w, double h,
                  quint32 rop) {
    // Charged before the early returns, so a large bitmap that ends up drawing nothing still
    // counts: 100 by 100 pixels cost 40,000. A null image has width 0 and costs nothing here.
    charge(kBitmapPixelCost * double(source.width()) * source.height());
    const QPointF a = map(x, y);
    const QPointF b = map(x + w, y + h);
    // Comparing the mapped corners catches a mirroring from a negative size as well as one from
    // the mapping, and lets the two cancel out.
    const bool flipX = b.x() < a.x();
    const bool flipY = b.y() < a.y();
    const QRectF dev = QRectF(a, b).normalized();
    if (!withinLimits(dev) || dev.isEmpty())
        return;
    // The table has one result bit per combination of pattern, source and destination bits. That
    // makes 0xCC the plain source, 0x33 the inverted source, 0xF0 the plain pattern and 0xAA the
    // untouched destination.
    const RopTable table = ropTable(rop);
    if (table == 0xAA) // leaves the destination alone
        return;
    if (source.isNull() && ropUsesSource(table))
        return; // copies within the picture itself are not replayed

    QImage piece;
    if (!source.isNull() && ropUsesSource(table)) {
        sourceRect = sourceRect.normalized() & source.rect();
        if (sourceRect.isEmpty())
            return;
        piece = source.copy(sourceRect);
        // dev was normalized and no longer knows its direction, so the mirroring has to go into
        // the pixels.
        if (flipX || flipY)
            piece = piece.mirrored(flipX, flipY);
        piece = piece.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    applyClip();
    const QRectF visible = dev.intersected(QRectF(image_.rect()));
    if (visible.isEmpty())
        return;
    charge(visible.width() * visible.height());

    // A plain or inverted copy does not look at the destination, so the painter can scale the
    // piece straight into place.
    if (!piece.isNull() && (table == 0xCC || table == 0x33)) {
        if (table == 0x33)
            piece.invertPixels(QImage::InvertRgb);
        painter_.drawImage(dev, piece);
        return;
    }
    // Results that are just the brush, black or white become an ordinary fill. An inverted
    // pattern, 0x0F, does not qualify and goes through the layers below.
    if (!ropUsesSource(table) && !ropUsesDestination(table) &&
        (table == 0xF0 || table == 0x00 || table == 0xFF)) {
        QPainterPath path;
        path.addRect(dev);
        if (table == 0xF0) {
            fillWith(path, dc_.brush);
        } else {
            painter_.fillPath(path, table == 0xFF ? Qt::white : Qt::black);
        }
        return;
    }

    // The layers work on whole pixels, so the area is rounded outwards: 1.2 to 3.5 takes columns 1
    // to 3. The clip's bounding box merely keeps the layers small.
    QRect target = dev.toAlignedRect() & image_.rect();
    if (dc_.clipped)
        target &= dc_.clip.boundingRect();
    if (target.isEmpty())
        return;
    QImage sourceLayer;
    if (!piece.isNull()) {
        sourceLayer = QImage(target.size(), QImage::Format_ARGB32_Premultiplied);
        if (sourceLayer.isNull())
            throw Error(kOutOfMemory);
        sourceLayer.fill(Qt::transparent);
        QPainter sp(&sourceLayer);
        // Puts target's corner at the layer's origin, so dev can be used unchanged and all layers
        // line up pixel for pixel.
        sp.translate(-target.topLeft());
        sp.drawImage(dev, piece); // no smoothing: masks must stay crisp
    }
    QImage patternLayer;
    if (ropUsesPattern(table)) {
        patternLayer = QImage(target.size(), QImage::Format_ARGB32_Premultiplied);
        if (patternLayer.isNull())
            throw Error(kOutOfMemory);
        // A null brush adds no fill below, which leaves its pattern black.
        patternLayer.fill(Qt::black);
        QPainter pp(&patternLayer);
        pp.translate(-target.topLeft());
        QPainterPath path;
        path.addRect(QRectF(target));
        const BrushObject& brush = dc_.brush;
        // A hatch brush paints only its lines, so the background colour has to be laid under them
        // first.
        if (brush.style == kBsHatched)
            pp.fillPath(path, color(dc_.bkColor));
        if (brush.style == kBsHatched)
            pp.fillPath(path, QBrush(color(brush.color), hatchStyle(brush.hatch)));
        else if (!brush.pattern.isNull())
            pp.fillPath(path, QBrush(brush.pattern));
        else if (brush.style != kBsNull)
            pp.fillPath(path, color(brush.color));
    }
    QImage dest = image_.copy(target);
    combine(table, sourceLayer, patternLayer, dest);
    // dest already holds the finished pixels, so they must replace the old ones rather than blend
    // with them. The normal mode is put back because painter_ is shared with the other drawing
    // methods.
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.drawImage(target.topLeft(), dest);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Uses the brush alone: with a null source, blit drops an operation that would need one.
void Player::onPatBlt(RawRecord& r) {
    ByteReader& p = r.parameters;
    const quint32 rop = p.u32();
    const int h = p.s16();
    const int w = p.s16();
    const int y = p.s16();
    const int x = p.s16();
    blit(QImage(), QRect(), x, y, w, h, rop);
}

void Player::onBitBlt(RawRecord& r) {
    const quint16 function = r.function;
    ByteReader& p = r.parameters;
    const bool stretch = function == kStretchBlt || function == kDibStretchBlt;
    // The answer settles two things: whether an extra word sits before the destination height, and
    // whether a bitmap follows.
    const bool noSource = blitWithoutSource(r);
    const quint32 rop = p.u32();
    int srcH = 0;
    int srcW = 0;
    if (stretch) {
        srcH = p.s16();
        srcW = p.s16();
    }
    const int ySrc = p.s16();
    const int xSrc = p.s16();
    if (noSource)
        p.s16();
    const int h = p.s16();
    const int w = p.s16();
    const int y = p.s16();
    const int x = p.s16();
    // Without stretching the record has no source size of its own; it equals the destination size.
    if (!stretch) {
        srcW = w;
        srcH = h;
    }
    if (noSource) {
        blit(QImage(), QRect(), x, y, w, h, rop);
        return;
    }
    QImage image;
    if (function == kDibBitBlt || function == kDibStretchBlt) {
        image =
            decodeDib(p.rest(), kDibRgbColors, [this](quint16 i) { return paletteColor(i); }).image;
    } else {
        image = decodeBitmap16(p.rest(), color(dc_.textColor).rgb(), color(dc_.bkColor).rgb());
    }
    if (image.isNull())
        return; // a bitmap cut short: the record is skipped
    // Source rectangles here count from the bitmap's top-left corner.
    const QRect source(xSrc, ySrc, std::abs(srcW), std::abs(srcH));
    blit(image, source, x, y, srcW < 0 ? -w : w, srcH < 0 ? -h : h, rop);
}

void Player::onStretchDib(RawRecord& r) {
    ByteReader& p = r.parameters;
    const quint32 rop = p.u32();
    const int usage = p.u16();
    const int srcH = p.s16();
    const int srcW = p.s16();
    const int ySrc = p.s16();
    const int xSrc = p.s16();
    const int h = p.s16();
    const int w = p.s16();
    const int y = p.s16();
    const int x = p.s16();
    const DibImage dib = decodeDib(p.rest(), usage, [this](quint16 i) { return paletteColor(i); });
    if (dib.image.isNull())
        return; // a bitmap cut short: the record is skipped
    // Bottom-up bitmaps count source rows from their last stored row.
    const int top = dib.bottomUp ? dib.image.height() - ySrc - std::abs(srcH) : ySrc;
    // In a bottom-up bitmap of 100 rows, ySrc 10 and srcH 20 give a top of 70.
    blit(dib.image, QRect(xSrc, top, std::abs(srcW), std::abs(srcH)), x, y, srcW < 0 ? -w : w,
         srcH < 0 ? -h : h, rop);
}

void Player::onSetDibToDevice(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int usage = p.u16();
    const int scanCount = p.u16();
    const int startScan = p.u16();
    const int yDib = p.s16();
    const int xDib = p.s16();
    const int h = p.s16();
    const int w = p.s16();
    const int y = p.s16();
    const int x = p.s16();
    const DibImage dib = decodeDib(
        p.rest(), usage, [this](quint16 i) { return paletteColor(i); }, scanCount);
    if (dib.image.isNull())
        return; // a bitmap cut short: the record is skipped
    // The stored band covers rows startScan.. of the whole bitmap, counted
    // from its bottom; find the requested rows inside that band.
    int top = yDib;
    if (dib.bottomUp) {
        // With a full height of 100, startScan 20 and 30 stored rows, the band begins at row 50
        // from the top. A request for yDib 25 and h 10 begins at row 65, which is row 15 of the
        // band.
        const int bandTop = dib.fullHeight - (startScan + dib.image.height());
        top = (dib.fullHeight - yDib - std::abs(h)) - bandTop;
    }
    blit(dib.image, QRect(xDib, top, std::abs(w), std::abs(h)), x, y, w, h, kSrcCopy);
}

void Player::onCreateDibPatternBrush(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int style = p.u16();
    const int usage = p.u16();
    BrushObject brush;
    brush.style = kBsDibPattern;
    QImage image;
    const QByteArrayView rest = p.rest();
    // Reads the first four bytes as a little-endian header size, 12 or from 40 to 255, since a
    // brush marked as a plain pattern may still carry a DIB. The size test must stay first, as it
    // guards the indexing.
    const bool looksLikeDib = rest.size() >= 4 &&
                              (quint8(rest[0]) == 12 || quint8(rest[0]) >= 40) && rest[1] == 0 &&
                              rest[2] == 0 && rest[3] == 0;
    if (style == kBsPattern && !looksLikeDib)
        image = decodeBitmap16(rest, color(dc_.textColor).rgb(), color(dc_.bkColor).rgb());
    else
        image = decodeDib(rest, style == kBsPattern ? kDibRgbColors : usage, [this](quint16 i) {
                    return paletteColor(i);
                }).image;
    // An unreadable bitmap still yields a grey brush, because later records refer to objects by
    // index and a missing one would shift them.
    if (image.isNull()) {
        brush.style = kBsSolid;
        brush.color = 0x808080;
    } else {
        brush.pattern = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        charge(kBitmapPixelCost * double(image.width()) * image.height());
    }
    addObject(std::move(brush));
}

void Player::onCreatePatternBrush(RawRecord& r) {
    ByteReader& p = r.parameters;
    const QByteArrayView header = p.bytes(10);
    p.skip(4 + 18); // bits pointer and reserved bytes
    // The header and the pixels are joined without the skipped bytes between them, so
    // decodeBitmap16 sees one continuous bitmap.
    QByteArray bitmap = header.toByteArray();
    bitmap.append(p.rest().toByteArray());
    BrushObject brush;
    const QImage image =
        decodeBitmap16(bitmap, color(dc_.textColor).rgb(), color(dc_.bkColor).rgb());
    if (image.isNull()) {
        brush.color = 0x808080;
    } else {
        brush.style = kBsPattern;
        brush.pattern = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    addObject(std::move(brush));
}

} // namespace platform::metafile
