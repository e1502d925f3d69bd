/*
 * Replays the records that set drawing state, clip and objects, and those that draw lines, shapes
 * and regions. handlerFor turns a record's function number into a member, which reads its
 * parameters in stored order, often with y before x. State goes into dc_, which later drawing
 * reads; a change of mapping must be followed by a recalculation of the transform t_, and a change
 * of clip must reach the painter before the next drawing. Shapes become paths in device
 * coordinates for drawPath, while region objects stay in logical units until they are used.
 */
#include "player.h"

#include "platform/window/error.h"
#include "playerlimits.h"
#include "records.h"
#include "text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform::metafile {

namespace {

// A palette entry: red, green, blue and a flags byte that drawing ignores.
QRgb readPaletteEntry(ByteReader& p) {
    const quint8 red = p.u8();
    const quint8 green = p.u8();
    const quint8 blue = p.u8();
    // The flags byte has to be consumed to reach the next entry; the callers' size checks count
    // four bytes per entry.
    p.u8();
    return qRgb(red, green, blue);
}

} // namespace

// Finds the handler by binary search and returns null for a function without one. Where several
// functions share a handler and differ in effect, the handler tells them apart by r.function.
Player::Handler Player::handlerFor(quint16 function) {
    // Sorted by function number. Records missing here are skipped.
    static constexpr auto kHandlers = std::to_array<RecordHandler>({
        {kSaveDc, &Player::onSaveDc},
        {kSetPalEntries, &Player::onSetPaletteEntries},
        {kCreatePalette, &Player::onCreatePalette},
        {kSetBkMode, &Player::onSetBkMode},
        {kSetMapMode, &Player::onSetMapMode},
        {kSetRop2, &Player::onSetRop2},
        {kSetPolyFillMode, &Player::onSetPolyFillMode},
        {kSetTextCharExtra, &Player::onSetTextCharExtra},
        {kRestoreDc, &Player::onRestoreDc},
        {kInvertRegion, &Player::onInvertRegion},
        {kPaintRegion, &Player::onPaintRegion},
        {kSelectClipRegion, &Player::onSelectClipRegion},
        {kSelectObject, &Player::onSelectObject},
        {kSetTextAlign, &Player::onSetTextAlign},
        {kResizePalette, &Player::onResizePalette},
        {kDibCreatePatternBrush, &Player::onCreateDibPatternBrush},
        {kDeleteObject, &Player::onDeleteObject},
        {kCreatePatternBrush, &Player::onCreatePatternBrush},
        {kSetBkColor, &Player::onSetBkColor},
        {kSetTextColor, &Player::onSetTextColor},
        {kSetWindowOrg, &Player::onSetWindowOrg},
        {kSetWindowExt, &Player::onSetWindowExt},
        {kSetViewportOrg, &Player::onSetViewportOrg},
        {kSetViewportExt, &Player::onSetViewportExt},
        {kOffsetWindowOrg, &Player::onOffsetWindowOrg},
        {kOffsetViewportOrg, &Player::onOffsetViewportOrg},
        {kLineTo, &Player::onLineTo},
        {kMoveTo, &Player::onMoveTo},
        {kOffsetClipRgn, &Player::onOffsetClipRgn},
        {kFillRegion, &Player::onFillRegion},
        {kSelectPalette, &Player::onSelectPalette},
        {kCreatePenIndirect, &Player::onCreatePenIndirect},
        {kCreateFontIndirect, &Player::onCreateFontIndirect},
        {kCreateBrushIndirect, &Player::onCreateBrushIndirect},
        {kPolygon, &Player::onPolygon},
        {kPolyline, &Player::onPolyline},
        {kScaleWindowExt, &Player::onScaleExtent},
        {kScaleViewportExt, &Player::onScaleExtent},
        {kExcludeClipRect, &Player::onClipRect},
        {kIntersectClipRect, &Player::onClipRect},
        {kEllipse, &Player::onRectShape},
        {kRectangle, &Player::onRectShape},
        {kSetPixel, &Player::onSetPixel},
        {kFrameRegion, &Player::onFrameRegion},
        {kAnimatePalette, &Player::onSetPaletteEntries},
        {kTextOut, &Player::onTextOut},
        {kPolyPolygon, &Player::onPolyPolygon},
        {kRoundRect, &Player::onRectShape},
        {kPatBlt, &Player::onPatBlt},
        {kCreateRegion, &Player::onCreateRegion},
        {kArc, &Player::onArcShape},
        {kPie, &Player::onArcShape},
        {kChord, &Player::onArcShape},
        {kBitBlt, &Player::onBitBlt},
        {kDibBitBlt, &Player::onBitBlt},
        {kExtTextOut, &Player::onExtTextOut},
        {kStretchBlt, &Player::onBitBlt},
        {kDibStretchBlt, &Player::onBitBlt},
        {kSetDibToDev, &Player::onSetDibToDevice},
        {kStretchDib, &Player::onStretchDib},
    });
    // The binary search depends on this order, so an entry put in the wrong place fails the build
    // instead of hiding records at run time. Equal neighbours would pass the check, and the search
    // would then find the first of them.
    static_assert(std::is_sorted(
        kHandlers.begin(), kHandlers.end(),
        [](const RecordHandler& a, const RecordHandler& b) { return a.function < b.function; }));
    // lower_bound stops at the first entry not below the number, which for an unlisted number is a
    // different record; hence the test for equality.
    const auto* at =
        std::lower_bound(kHandlers.begin(), kHandlers.end(), function,
                         [](const RecordHandler& entry, quint16 f) { return entry.function < f; });
    return at != kHandlers.end() && at->function == function ? at->handle : nullptr;
}

// ---------------------------------------------------------------- state

void Player::onSaveDc(RawRecord&) {
    // Saves past the limit are ignored, and later restores count only the states that were kept.
    if (saved_.size() < kMaxSavedStates)
        saved_.push_back(dc_);
}

// A negative number counts back from the latest save, a positive one names a level from 1. With
// three saved states, -1 picks index 2 and 1 picks index 0. Zero or a level that does not exist
// changes nothing.
void Player::onRestoreDc(RawRecord& r) {
    const int n = r.parameters.s16();
    qint64 level = -1;
    if (n < 0)
        level = qint64(saved_.size()) + n;
    else if (n > 0)
        level = n - 1;
    if (level >= 0 && level < qint64(saved_.size())) {
        dc_ = saved_[std::size_t(level)];
        // Drops the restored state along with those saved after it, so this must come after the
        // copy into dc_.
        saved_.resize(std::size_t(level));
        // The restored state may have another clip and mapping, and both the painter's clip and t_
        // are derived from them.
        clipDirty_ = true;
        updateMapping();
    }
}

void Player::onSetMapMode(RawRecord& r) {
    dc_.mapping.mode = r.parameters.u16();
    updateMapping();
}

void Player::onSetWindowOrg(RawRecord& r) {
    // y is stored first and needs a statement of its own: two reads inside one constructor call
    // would have no fixed order.
    const int y = r.parameters.s16();
    dc_.mapping.windowOrg = QPointF(r.parameters.s16(), y);
    updateMapping();
}

void Player::onSetWindowExt(RawRecord& r) {
    const int y = r.parameters.s16();
    const int x = r.parameters.s16();
    setExtent(dc_.mapping.windowExt, x, y);
}

void Player::onSetViewportOrg(RawRecord& r) {
    const int y = r.parameters.s16();
    dc_.mapping.viewportOrg = QPointF(r.parameters.s16(), y);
    updateMapping();
}

void Player::onSetViewportExt(RawRecord& r) {
    const int y = r.parameters.s16();
    const int x = r.parameters.s16();
    setExtent(dc_.mapping.viewportExt, x, y);
}

void Player::onOffsetWindowOrg(RawRecord& r) {
    const int y = r.parameters.s16();
    const int x = r.parameters.s16();
    dc_.mapping.windowOrg += QPointF(x, y);
    updateMapping();
}

void Player::onOffsetViewportOrg(RawRecord& r) {
    const int y = r.parameters.s16();
    const int x = r.parameters.s16();
    dc_.mapping.viewportOrg += QPointF(x, y);
    updateMapping();
}

// Serves both the window and the viewport extent; a zero denominator leaves the extent as it was.
void Player::onScaleExtent(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int yDenom = p.s16();
    const int yNum = p.s16();
    const int xDenom = p.s16();
    const int xNum = p.s16();
    if (xDenom == 0 || yDenom == 0)
        return;
    QPointF& ext = r.function == kScaleWindowExt ? dc_.mapping.windowExt : dc_.mapping.viewportExt;
    // The extents are doubles, so nothing is cut off between the steps: 800 scaled by 3/4 becomes
    // 600, and 5 scaled by 1/2 becomes 2.5.
    setExtent(ext, ext.x() * xNum / xDenom, ext.y() * yNum / yDenom);
}

void Player::onSetBkMode(RawRecord& r) {
    // Kept as read, like the values in the setters below, and interpreted only when something is
    // drawn. Text, for instance, fills its background only if this equals kOpaque.
    dc_.bkMode = r.parameters.u16();
}

void Player::onSetBkColor(RawRecord& r) {
    dc_.bkColor = r.parameters.u32();
}

void Player::onSetTextColor(RawRecord& r) {
    dc_.textColor = r.parameters.u32();
}

void Player::onSetTextAlign(RawRecord& r) {
    dc_.textAlign = r.parameters.u16();
}

void Player::onSetRop2(RawRecord& r) {
    dc_.rop2 = r.parameters.u16();
}

void Player::onSetPolyFillMode(RawRecord& r) {
    dc_.polyFillMode = r.parameters.u16();
}

void Player::onSetTextCharExtra(RawRecord& r) {
    dc_.charExtra = r.parameters.s16();
}

// ---------------------------------------------------------------- clipping

void Player::onClipRect(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int bottom = p.s16();
    const int right = p.s16();
    const int top = p.s16();
    const int left = p.s16();
    // The rectangle is mapped now, so the clip is held in device pixels and later mapping changes
    // do not move it.
    const QRegion rect(deviceRect(mapRect(left, top, right, bottom)));
    if (r.function == kIntersectClipRect) {
        clipTo(rect, true);
    } else {
        // Excluding needs something to cut from, which is the whole image if no clip is set. The
        // base already includes the old clip, so the result replaces it instead of being
        // intersected with it.
        const QRegion base = dc_.clipped ? dc_.clip : QRegion(image_.rect());
        clipTo(base - rect, false);
    }
}

void Player::onOffsetClipRgn(RawRecord& r) {
    const int y = r.parameters.s16();
    const int x = r.parameters.s16();
    if (dc_.clipped) {
        // An offset is a distance, so only the scale applies, not the origin: 10 units at a scale
        // of 0.5 move the clip 5 pixels. Clamping first keeps the rounded value within int.
        dc_.clip.translate(int(std::lround(clampCoord(x * t_.m11))),
                           int(std::lround(clampCoord(y * t_.m22))));
        clipDirty_ = true;
    }
}

void Player::onSelectClipRegion(RawRecord& r) {
    // Files reset the clip with an index that holds no region.
    const int index = r.parameters.u16();
    const RegionObject* region = nullptr;
    // get_if gives null for an object of another kind, so that index resets the clip just like one
    // beyond the table.
    if (std::size_t(index) < objects_.size())
        region = std::get_if<RegionObject>(&objects_[std::size_t(index)]);
    if (region) {
        clipTo(toDevice(region->region), false);
    } else {
        dc_.clipped = false;
        dc_.clip = QRegion();
        clipDirty_ = true;
    }
}

// ---------------------------------------------------------------- objects

void Player::onCreatePenIndirect(RawRecord& r) {
    ByteReader& p = r.parameters;
    PenObject pen;
    pen.style = p.u16();
    pen.width = p.s16();
    // The pen width is stored as a point; its y half is unused but lies before the colour.
    p.s16();
    pen.color = p.u32();
    addObject(pen);
}

void Player::onCreateBrushIndirect(RawRecord& r) {
    ByteReader& p = r.parameters;
    BrushObject brush;
    brush.style = p.u16();
    brush.color = p.u32();
    brush.hatch = p.u16();
    // Other styles would need a bitmap or pattern that this record does not carry, so they fall
    // back to their plain colour.
    if (brush.style != kBsSolid && brush.style != kBsNull && brush.style != kBsHatched)
        brush.style = kBsSolid;
    addObject(brush);
}

void Player::onCreateFontIndirect(RawRecord& r) {
    ByteReader& p = r.parameters;
    FontObject font;
    // The sign matters: drawText takes a positive height as the whole cell and a negative one as
    // the em.
    font.height = p.s16();
    font.width = p.s16();
    font.escapement = p.s16();
    p.s16(); // orientation follows escapement here
    font.weight = p.s16();
    font.italic = p.u8() != 0;
    font.underline = p.u8() != 0;
    font.strikeOut = p.u8() != 0;
    font.charset = p.u8();
    p.u8();
    p.u8();
    p.u8();
    font.pitchAndFamily = p.u8();
    // The name field is 32 bytes at most, but a record may end earlier.
    font.face = decodeFaceName(p.bytes(std::min<qint64>(32, p.remaining())));
    addObject(font);
}

void Player::onCreatePalette(RawRecord& r) {
    ByteReader& p = r.parameters;
    p.u16(); // version
    const int n = p.u16();
    // Checked before the loop, so a false count cannot grow the palette with entries that are not
    // there.
    if (qint64(n) * 4 > p.remaining())
        throw Error(kInvalidPicture);
    // Held by shared pointer because selecting a palette copies only the pointer: later changes to
    // its entries show up in the object table and in saved states too.
    auto palette = std::make_shared<PaletteObject>();
    for (int i = 0; i < n; ++i)
        palette->entries.push_back(readPaletteEntry(p));
    addObject(std::move(palette));
}

void Player::onCreateRegion(RawRecord& r) {
    ByteReader& p = r.parameters;
    p.u16(); // next in chain
    p.u16(); // object type
    p.u32(); // object count
    p.u16(); // region size
    const int scans = p.u16();
    p.u16(); // largest scan
    const int left = p.s16();
    const int top = p.s16();
    const int right = p.s16();
    const int bottom = p.s16();
    RegionObject region;
    if (scans == 0) {
        // QRect takes its last pixel as the corner, whereas the record gives the edge after it: 0
        // to 10 covers pixels 0 to 9.
        region.region = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    } else {
        int rects = 0;
        for (int i = 0; i < scans; ++i) {
            const int count = p.u16();
            const int t = p.s16();
            const int b = p.s16();
            // count is the number of x values, two per span, and the two extra bytes are the
            // repeated count after them. A count of 4 therefore needs 10 bytes.
            if (qint64(count) * 2 + 2 > p.remaining())
                throw Error(kInvalidPicture);
            for (int j = 0; j + 1 < count; j += 2) {
                const int l = p.s16();
                const int rr = p.s16();
                // Empty spans are not counted. Past the limit spans are still read and counted but
                // no longer added, since the count decides the fallback below.
                if (rr > l && b > t && ++rects <= kMaxRegionRects)
                    region.region += QRect(QPoint(l, t), QPoint(rr - 1, b - 1));
            }
            // An odd count leaves one value without a partner; it is read to stay in step with the
            // next scan.
            if (count & 1)
                p.s16();
            p.u16(); // count repeated
        }
        // Adding a rectangle gets slower as the region grows, so the cost is the square of their
        // number: 100 rectangles cost 10,000.
        charge(double(std::min(rects, kMaxRegionRects)) * std::min(rects, kMaxRegionRects));
        // A region that is too complex is replaced by its bounding rectangle rather than kept in
        // part.
        if (rects > kMaxRegionRects)
            region.region = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    addObject(std::move(region));
}

void Player::onSelectObject(RawRecord& r) {
    selectObject(r.parameters.u16());
}

void Player::onDeleteObject(RawRecord& r) {
    deleteObject(r.parameters.u16());
}

void Player::onSelectPalette(RawRecord& r) {
    // An index that does not hold a palette leaves the current one selected.
    if (auto* palette = std::get_if<std::shared_ptr<PaletteObject>>(objectAt(r.parameters.u16())))
        dc_.palette = *palette;
}

void Player::onSetPaletteEntries(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int start = p.u16();
    const int n = p.u16();
    if (qint64(n) * 4 > p.remaining())
        throw Error(kInvalidPicture);
    for (int i = 0; i < n; ++i) {
        // Read even when it cannot be stored, so the following entries stay aligned. Entries past
        // the palette's end are dropped; this record does not enlarge it.
        const QRgb entry = readPaletteEntry(p);
        const auto at = std::size_t(start + i);
        if (dc_.palette && at < dc_.palette->entries.size())
            dc_.palette->entries[at] = entry;
    }
}

void Player::onResizePalette(RawRecord& r) {
    // A flat charge for the largest size allowed, whatever the record asks for. Added entries are
    // black.
    charge(kMaxPaletteEntries);
    if (dc_.palette)
        dc_.palette->entries.resize(
            std::size_t(std::min<int>(r.parameters.u16(), kMaxPaletteEntries)), qRgb(0, 0, 0));
}

// ---------------------------------------------------------------- lines and shapes

void Player::onMoveTo(RawRecord& r) {
    const int y = r.parameters.s16();
    // The position stays in logical units and is mapped only when a line is drawn, so a mapping
    // change in between moves the starting point too.
    dc_.position = QPointF(r.parameters.s16(), y);
}

void Player::onLineTo(RawRecord& r) {
    const int y = r.parameters.s16();
    const int x = r.parameters.s16();
    QPainterPath path(map(dc_.position.x(), dc_.position.y()));
    path.lineTo(map(x, y));
    dc_.position = QPointF(x, y);
    // The flags ask for no fill and an outline. The position has moved by now, whatever becomes of
    // the drawing.
    drawPath(path, false, true);
}

void Player::onPolyline(RawRecord& r) {
    drawPoly(r.parameters, false);
}

void Player::onPolygon(RawRecord& r) {
    drawPoly(r.parameters, true);
}

void Player::onPolyPolygon(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int polygons = p.s16();
    // Each count takes two bytes, so this bounds the vector before it is allocated.
    if (polygons < 0 || qint64(polygons) * 2 > p.remaining())
        throw Error(kInvalidPicture);
    std::vector<int> counts(static_cast<std::size_t>(polygons));
    qint64 total = 0;
    for (int& n : counts) {
        n = p.s16();
        if (n < 0)
            throw Error(kInvalidPicture);
        total += n;
    }
    // A point takes four bytes. The sum is 64-bit because 32767 polygons of 32767 points would
    // need about 4.3 billion bytes, more than an int holds.
    if (total * 4 > p.remaining())
        throw Error(kInvalidPicture);
    QPainterPath path;
    // The polygons share one path so that the fill rule works across them: with odd-even filling,
    // a polygon inside another becomes a hole.
    path.setFillRule(dc_.polyFillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const int n : counts) {
        QPolygonF poly;
        poly.reserve(n);
        for (int i = 0; i < n; ++i) {
            const int x = p.s16();
            const int y = p.s16();
            poly << map(x, y);
        }
        // Shorter polygons add nothing to the path, but their points have been read above to keep
        // the next one aligned.
        if (n >= 2) {
            path.addPolygon(poly);
            path.closeSubpath();
        }
    }
    drawPath(path, true, true);
}

void Player::onRectShape(RawRecord& r) {
    ByteReader& p = r.parameters;
    double corner[2] = {0, 0};
    // Only the rounded rectangle has a corner size, stored ahead of the edges.
    if (r.function == kRoundRect) {
        corner[1] = p.s16();
        corner[0] = p.s16();
    }
    const int bottom = p.s16();
    const int right = p.s16();
    const int top = p.s16();
    const int left = p.s16();
    QRectF rect = mapRect(left, top, right, bottom);
    // Without a pen GDI leaves out the right and bottom edges.
    if ((dc_.pen.style & kPsStyleMask) == kPsNull && r.function != kEllipse && rect.width() > 1 &&
        rect.height() > 1)
        rect.adjust(0, 0, -1, -1);
    if ((dc_.pen.style & kPsStyleMask) == kPsInsideFrame) {
        // Moves the outline inwards by half the pen, so the stroke's outer edge lies on the
        // rectangle: a pen 4 pixels wide moves each side by 2. If the pen is as wide as the shape,
        // that would turn the rectangle inside out, so it is left alone.
        const double half = std::abs(dc_.pen.width * t_.m11) / 2;
        if (half * 2 < rect.width() && half * 2 < rect.height())
            rect.adjust(half, half, -half, -half);
    }
    QPainterPath path;
    if (r.function == kEllipse) {
        path.addEllipse(rect);
    } else if (r.function == kRoundRect) {
        // The record gives the full width of the corner ellipse, so a corner of 20 at scale 2
        // gives a radius of 20 pixels, capped at half the side.
        const double rx = std::min(std::abs(corner[0] * t_.m11) / 2, rect.width() / 2);
        const double ry = std::min(std::abs(corner[1] * t_.m22) / 2, rect.height() / 2);
        path.addRoundedRect(rect, rx, ry);
    } else {
        // Cutting a plain rectangle at the limit does not change what shows in the image. A curve
        // would change its shape, so only this branch clamps.
        if (!withinLimits(rect))
            rect = QRectF(QPointF(clampCoord(rect.left()), clampCoord(rect.top())),
                          QPointF(clampCoord(rect.right()), clampCoord(rect.bottom())));
        path.addRect(rect);
    }
    drawPath(path, true, true);
}

void Player::onArcShape(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int yEnd = p.s16();
    const int xEnd = p.s16();
    const int yStart = p.s16();
    const int xStart = p.s16();
    const int bottom = p.s16();
    const int right = p.s16();
    const int top = p.s16();
    const int left = p.s16();
    const QRectF rect = mapRect(left, top, right, bottom);
    if (!withinLimits(rect) || rect.width() <= 0 || rect.height() <= 0)
        return;
    const QPointF c = rect.center();
    const double a = rect.width() / 2;
    const double b = rect.height() / 2;
    // Radial lines through the given points, turned into the ellipse's own
    // parameter so the arc ends where those lines cross it.
    auto parameter = [&](QPointF q) {
        // Device y grows downwards while Qt measures angles anticlockwise, hence the minus sign.
        const double theta = std::atan2(-(q.y() - c.y()), q.x() - c.x());
        // For a = 20 and b = 10, a line at 45 degrees meets the ellipse at parameter atan2(2, 1),
        // about 63.4 degrees.
        return std::atan2(a * std::sin(theta), b * std::cos(theta)) * 180 / std::numbers::pi;
    };
    const double start = parameter(map(xStart, yStart));
    const double end = parameter(map(xEnd, yEnd));
    double sweep = end - start;
    // Brings the sweep above 0 and up to 360. A start of 170 and an end of -170 give -340, which
    // becomes 20; equal angles become 360, the full ellipse.
    while (sweep <= 0)
        sweep += 360;
    while (sweep > 360)
        sweep -= 360;
    QPainterPath path;
    if (r.function == kPie) {
        // Starting at the centre makes arcTo add the first radius, and closing the path adds the
        // second. The other shapes move to the arc's start first, so they get no such line.
        path.moveTo(c);
        path.arcTo(rect, start, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(rect, start);
        path.arcTo(rect, start, sweep);
        if (r.function == kChord)
            path.closeSubpath();
    }
    drawPath(path, r.function != kArc, true);
}

void Player::onSetPixel(RawRecord& r) {
    const quint32 ref = r.parameters.u32();
    const int y = r.parameters.s16();
    const int x = r.parameters.s16();
    const QPointF d = map(x, y);
    if (withinLimits(QRectF(d, QSizeF(0, 0)))) {
        applyClip();
        // Fills exactly one device pixel whatever the scale. floor keeps -0.3 in pixel -1, where a
        // cast would move it to 0.
        painter_.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), color(ref));
    }
}

// ---------------------------------------------------------------- regions

void Player::onFillRegion(RawRecord& r) {
    const int region = r.parameters.u16();
    const int brush = r.parameters.u16();
    auto* g = std::get_if<RegionObject>(objectAt(region));
    auto* b = std::get_if<BrushObject>(objectAt(brush));
    // Does nothing unless both indexes hold objects of the right kind.
    if (g && b)
        fillDeviceRegion(toDevice(g->region), *b);
}

void Player::onPaintRegion(RawRecord& r) {
    if (auto* g = std::get_if<RegionObject>(objectAt(r.parameters.u16())))
        fillDeviceRegion(toDevice(g->region), dc_.brush);
}

void Player::onInvertRegion(RawRecord& r) {
    // Inverts what is already drawn, so neither brush nor pen plays a part.
    if (auto* g = std::get_if<RegionObject>(objectAt(r.parameters.u16())))
        ropRegion(toDevice(g->region), kDstInvert);
}

void Player::onFrameRegion(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int region = p.u16();
    const int brush = p.u16();
    const int h = p.s16();
    const int w = p.s16();
    auto* g = std::get_if<RegionObject>(objectAt(region));
    auto* b = std::get_if<BrushObject>(objectAt(brush));
    if (g && b && w > 0 && h > 0 && w < 4096 && h < 4096) {
        const QRegion& whole = g->region;
        // Keeps the points that still lie in the region when it is shifted by the frame size in
        // each direction. For columns 0 to 99 and w = 3 that leaves 3 to 96, so the frame is 0 to
        // 2 and 97 to 99. This happens before the mapping, so the frame's thickness scales with
        // the picture.
        const QRegion inner = whole & whole.translated(w, 0) & whole.translated(-w, 0) &
                              whole.translated(0, h) & whole.translated(0, -h);
        fillDeviceRegion(toDevice(whole - inner), *b);
    }
}

} // namespace platform::metafile
