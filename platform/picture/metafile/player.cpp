/*
 * Runs metafile records against a drawing state and paints the result with one QPainter. The play
 * loop hands each known record to its handler, and the handlers rely on the helpers here for
 * mapping, objects, colours, clipping, paths and regions. Logical coordinates pass through the
 * cached transform t_, which has to be refreshed after a mapping change. Clip changes are only
 * noted and reach the painter at the next applyClip. Helpers add their estimated cost to a running
 * total, which ends playback once it exceeds the budget.
 */
#include "player.h"

#include "platform/window/error.h"
#include "playerlimits.h"
#include "records.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::metafile {

Player::Player(QImage& target, const Placement& placement, int objectCount)
    : image_(target), placement_(placement), objects_(std::size_t(std::max(objectCount, 0))) {
    // With both origins at the corner of the bounds, a file that only sets its window to origin 0
    // and its own extent still starts at the image's top left. Bounds taken from the drawing
    // assume a logical origin of zero, so the origins then stay at zero.
    if (!placement.fromDrawing)
        dc_.mapping.windowOrg = dc_.mapping.viewportOrg = placement.bounds.topLeft();
    dc_.mapping.windowExt = dc_.mapping.viewportExt =
        QPointF(placement.bounds.width(), placement.bounds.height());
    logicalDpi_ = std::max(1, image_.logicalDpiY());
    const double pixels = double(placement.pixels.width()) * placement.pixels.height();
    // Large images get a budget of at least four full repaints, so that their size alone does not
    // stop playback early.
    budget_ = std::max(kWorkBudget, 4.0 * pixels);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < int(objects_.size()); ++i)
        freeSlots_.insert(freeSlots_.end(), i);
    updateMapping();
}

Player::~Player() {
    if (painter_.isActive())
        painter_.end();
}

// The reader is a copy, so the caller's position does not move. Data may end without an end
// record.
void Player::play(ByteReader r) {
    qint64 count = 0;
    while (!r.atEnd()) {
        // Stops without an error, so what has been drawn so far is kept.
        if (++count > kMaxRecords || work_ > budget_)
            break;
        RawRecord next = readRecord(r);
        if (next.function == kEof)
            break;
        // Skipped records cost something as well, so a long run of them also uses up the budget.
        charge(kRecordCost);
        // Escapes, flood fills and anything unknown are skipped by size.
        if (const Handler handle = handlerFor(next.function))
            (this->*handle)(next);
    }
}

// ---------------------------------------------------------------- mapping

void Player::updateMapping() {
    // Has to follow a change to dc_.mapping or placement_, or map and unmap keep using the old
    // transform. It throws when the new mapping is unusable.
    t_ = deviceTransform(dc_.mapping, placement_);
}

// The extent is a reference into dc_.mapping, so the recalculation sees the new value. Negative
// extents are accepted and flip the axis.
void Player::setExtent(QPointF& extent, double x, double y) {
    // An empty extent is refused, as GDI refuses it: the mapping stays.
    if (x == 0 || y == 0 || !std::isfinite(x) || !std::isfinite(y))
        return;
    extent = QPointF(x, y);
    updateMapping();
}

// Edges are rounded, not sizes, so rectangles that share an edge in logical units still meet
// without a gap or overlap.
QRect Player::deviceRect(const QRectF& r) const {
    const auto l = int(std::lround(clampCoord(r.left())));
    const auto t = int(std::lround(clampCoord(r.top())));
    const auto rr = int(std::lround(clampCoord(r.right())));
    const auto b = int(std::lround(clampCoord(r.bottom())));
    // QRect's right and bottom are inclusive: edges at 2.4 and 6.6 round to 2 and 7 and cover
    // pixels 2 to 6.
    return QRect(QPoint(l, t), QPoint(rr - 1, b - 1));
}

QRegion Player::toDevice(const QRegion& logical) {
    // Rectangles are merged one by one into a growing region, so the cost is taken as the square
    // of their number: 100 rectangles cost 10000.
    charge(double(logical.rectCount()) * logical.rectCount());
    // Too complex a region is replaced by its bounding box, which covers more than the region did.
    // The added 1.0 turns the inclusive right and bottom into outer edges.
    if (logical.rectCount() > kMaxRegionRects) {
        const QRect b = logical.boundingRect();
        return deviceRect(mapRect(b.left(), b.top(), b.right() + 1.0, b.bottom() + 1.0));
    }
    QRegion out;
    for (const QRect& r : logical)
        out += deviceRect(mapRect(r.left(), r.top(), r.right() + 1.0, r.bottom() + 1.0));
    return out;
}

// NaN has to be tested for separately from the range, and a shape that fails is left out as a
// whole by drawPath, not cut down.
bool Player::withinLimits(const QRectF& d) const {
    return std::isfinite(d.left()) && std::isfinite(d.top()) && std::isfinite(d.right()) &&
           std::isfinite(d.bottom()) && std::abs(d.left()) <= kCoordLimit &&
           std::abs(d.right()) <= kCoordLimit && std::abs(d.top()) <= kCoordLimit &&
           std::abs(d.bottom()) <= kCoordLimit;
}

// ---------------------------------------------------------------- objects

QRgb Player::paletteColor(quint16 index) const {
    if (dc_.palette) {
        // An index past the end takes the last entry, and an empty palette gives black.
        if (index < dc_.palette->entries.size())
            return dc_.palette->entries[index];
        return dc_.palette->entries.empty() ? qRgb(0, 0, 0) : dc_.palette->entries.back();
    }
    return index < 20 ? premultipliedOpaque(kDefaultPalette[index]) : qRgb(0, 0, 0);
}

QColor Player::color(quint32 ref) const {
    // A top byte of 1 makes the low 16 bits a palette index, so 0x01000003 is entry 3. Otherwise
    // red is the lowest byte: 0x000000FF is pure red.
    if ((ref >> 24) == 0x01)
        return QColor::fromRgb(paletteColor(quint16(ref & 0xFFFF)));
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

void Player::addObject(GdiObject object) {
    // Producers often count fewer objects in the header than they create, so
    // the table grows up to the format's limit; past that the object is
    // dropped.
    if (freeSlots_.empty()) {
        if (objects_.size() >= std::size_t(kMaxObjects))
            return;
        charge(kObjectSlotCost);
        objects_.emplace_back();
        freeSlots_.insert(int(objects_.size()) - 1);
    }
    // The set is ordered, so this is the lowest free slot. Records name objects by slot number, so
    // the choice matters: with 0 to 2 filled and 1 deleted, the next object must become 1.
    const int slot = *freeSlots_.begin();
    freeSlots_.erase(freeSlots_.begin());
    objects_[std::size_t(slot)] = std::move(object);
}

// Selected pens, brushes and fonts are copies in dc_, so deleting the object does not change what
// is drawn with them.
void Player::deleteObject(int index) {
    GdiObject* o = objectAt(index);
    if (!o)
        return;
    if (!std::holds_alternative<std::monostate>(*o))
        freeSlots_.insert(index);
    *o = std::monostate();
}

// The pointer goes into objects_ and may dangle once addObject grows the table. An index outside
// the format's range is an error, unlike an unused slot.
GdiObject* Player::objectAt(int index) {
    if (index < 0 || index >= kMaxObjects)
        throw Error(kInvalidPicture);
    // A slot no object was ever put in holds nothing, as in an empty slot.
    if (std::size_t(index) >= objects_.size())
        return nullptr;
    return &objects_[std::size_t(index)];
}

void Player::selectObject(int index) {
    // A null pointer or an empty slot matches none of the types below, so selecting it changes
    // nothing. Palettes are not handled here, and a region replaces the clip instead of narrowing
    // it.
    GdiObject* o = objectAt(index);
    if (auto* pen = std::get_if<PenObject>(o))
        dc_.pen = *pen;
    else if (auto* brush = std::get_if<BrushObject>(o))
        dc_.brush = *brush;
    else if (auto* font = std::get_if<FontObject>(o))
        dc_.font = *font;
    else if (auto* region = std::get_if<RegionObject>(o))
        clipTo(toDevice(region->region), false);
}

// ---------------------------------------------------------------- drawing

void Player::charge(double work) {
    // Negative amounts count as zero, so no call can win budget back.
    work_ += std::max(0.0, work);
}

// Needed before painting, since clipTo and ropRegion only mark the painter's clip as out of date.
void Player::applyClip() {
    if (!clipDirty_)
        return;
    if (dc_.clipped)
        painter_.setClipRegion(dc_.clip);
    else
        painter_.setClipping(false);
    clipDirty_ = false;
}

// Without a clip so far the whole image is open, so intersecting simply takes the new region.
void Player::clipTo(const QRegion& region, bool intersect) {
    if (intersect && dc_.clipped)
        dc_.clip &= region;
    else
        dc_.clip = region;
    dc_.clipped = true;
    if (dc_.clip.rectCount() > kMaxRegionRects)
        dc_.clip = dc_.clip.boundingRect();
    clipDirty_ = true;
}

// False means nothing is to be drawn and endRop2 is not needed; after true, endRop2 has to restore
// the painter.
bool Player::beginRop2() {
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (dc_.rop2) {
    case kR2Nop:
        return false;
    case kR2XorPen:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case kR2Not:
        mode = QPainter::RasterOp_NotDestination;
        break;
    case kR2MaskPen:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case kR2MergePen:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case kR2NotXorPen:
        mode = QPainter::RasterOp_NotSourceXorDestination;
        break;
    case kR2MaskNotPen:
        mode = QPainter::RasterOp_NotSourceAndDestination;
        break;
    case kR2MergeNotPen:
        mode = QPainter::RasterOp_NotSourceOrDestination;
        break;
    case kR2MaskPenNot:
        mode = QPainter::RasterOp_SourceAndNotDestination;
        break;
    case kR2MergePenNot:
        mode = QPainter::RasterOp_SourceOrNotDestination;
        break;
    case kR2NotMaskPen:
        mode = QPainter::RasterOp_NotSourceOrNotDestination;
        break;
    case kR2NotMergePen:
        mode = QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    // Operations that ignore the destination stay on plain painting; rop2Color gives them their
    // result by changing the colour.
    default:
        break;
    }
    painter_.setCompositionMode(mode);
    // Bitwise operations on partly covered edge pixels give noise.
    painter_.setRenderHint(QPainter::Antialiasing, mode == QPainter::CompositionMode_SourceOver);
    return true;
}

// Code that paints without beginRop2, such as fillDeviceRegion, relies on the mode being back to
// normal.
void Player::endRop2() {
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setRenderHint(QPainter::Antialiasing);
}

QColor Player::rop2Color(const QColor& c) const {
    switch (dc_.rop2) {
    case kR2Black:
        return Qt::black;
    case kR2White:
        return Qt::white;
    case kR2NotCopyPen:
        // For example, (255, 0, 16) becomes (0, 255, 239).
        return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
    default:
        return c;
    }
}

bool Player::makePen(QPen& pen, bool& thin) const {
    const int style = dc_.pen.style & kPsStyleMask;
    if (style == kPsNull)
        return false;
    // Only the horizontal scale counts: a width of 20 at a scale of 0.1 gives 2 pixels. Width 0 is
    // thin and is raised to one pixel below.
    double width = std::abs(dc_.pen.width * t_.m11);
    thin = width < 1.5;
    // The upper limit grows with the image, so a broad pen can still cover it while absurd widths
    // are cut.
    const double maxWidth =
        4.0 * std::max(placement_.pixels.width(), placement_.pixels.height()) + 16;
    width = std::clamp(width, 1.0, maxWidth);
    Qt::PenCapStyle cap = Qt::RoundCap;
    if ((dc_.pen.style & kPsEndCapMask) == kPsEndCapSquare)
        cap = Qt::SquareCap;
    else if ((dc_.pen.style & kPsEndCapMask) == kPsEndCapFlat)
        cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
    if ((dc_.pen.style & kPsJoinMask) == kPsJoinBevel)
        join = Qt::BevelJoin;
    else if ((dc_.pen.style & kPsJoinMask) == kPsJoinMiter)
        join = Qt::MiterJoin;
    pen = QPen(QBrush(rop2Color(color(dc_.pen.color))), width, Qt::SolidLine, cap, join);
    // Styled lines only exist for one-pixel pens; wider ones draw solid.
    if (thin) {
        switch (style) {
        case kPsDash:
            pen.setDashPattern({18, 6});
            break;
        case kPsDot:
            pen.setDashPattern({3, 3});
            break;
        case kPsDashDot:
            pen.setDashPattern({9, 6, 3, 6});
            break;
        case kPsDashDotDot:
            pen.setDashPattern({9, 3, 3, 3, 3, 3});
            break;
        default:
            break;
        }
        // Round or square caps would stick out of each dash and close the short gaps.
        if (pen.style() == Qt::CustomDashLine)
            pen.setCapStyle(Qt::FlatCap);
    }
    return true;
}

void Player::fillWith(const QPainterPath& path, const BrushObject& brush) {
    switch (brush.style) {
    case kBsNull:
        return;
    case kBsHatched:
        // A hatch paints only its lines, so the opaque background has to go down first.
        if (dc_.bkMode == kOpaque)
            painter_.fillPath(path, rop2Color(color(dc_.bkColor)));
        painter_.fillPath(path, QBrush(rop2Color(color(brush.color)), hatchStyle(brush.hatch)));
        return;
    case kBsPattern:
    case kBsDibPattern:
    case kBsDibPatternPt:
        // A pattern that could not be made falls back to the brush colour. A usable one is painted
        // as it is, without rop2Color.
        if (!brush.pattern.isNull()) {
            painter_.fillPath(path, QBrush(brush.pattern));
            return;
        }
        [[fallthrough]];
    default:
        painter_.fillPath(path, rop2Color(color(brush.color)));
        return;
    }
}

void Player::drawPath(QPainterPath path, bool fill, bool stroke) {
    const QRectF bounds = path.controlPointRect();
    if (!withinLimits(bounds))
        return;
    // Only the part inside the image is charged by area; the element count makes complex paths off
    // the image cost something too.
    const QRectF visible = bounds.intersected(QRectF(image_.rect()));
    charge(visible.width() * visible.height() + kPathElementCost * path.elementCount());
    if (!beginRop2())
        return;
    applyClip();
    // The fill comes before the outline, which then lies on top, and before the half-pixel shift,
    // which is meant for the line alone.
    if (fill)
        fillWith(path, dc_.brush);
    QPen pen;
    bool thin = false;
    if (stroke && makePen(pen, thin)) {
        // One-pixel lines sit on pixel centres, as on the original devices.
        if (thin)
            path.translate(0.5, 0.5);
        // A styled line's gaps take the background colour in opaque mode.
        if (pen.style() == Qt::CustomDashLine && dc_.bkMode == kOpaque) {
            // The solid line goes under the dashed one, so the background shows just in the gaps.
            QPen gaps = pen;
            gaps.setStyle(Qt::SolidLine);
            gaps.setColor(rop2Color(color(dc_.bkColor)));
            painter_.strokePath(path, gaps);
        }
        painter_.strokePath(path, pen);
    }
    endRop2();
}

void Player::drawPoly(ByteReader& p, bool closed) {
    const int count = p.s16();
    // Each point takes four bytes, so 3 points need 12. Checking first keeps a false count from
    // reserving memory or reading past the record.
    if (count < 0 || qint64(count) * 4 > p.remaining())
        throw Error(kInvalidPicture);
    if (count < 2)
        return;
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int x = p.s16();
        const int y = p.s16();
        poly << map(x, y);
    }
    QPainterPath path;
    path.addPolygon(poly);
    if (closed) {
        path.closeSubpath();
        path.setFillRule(dc_.polyFillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    }
    drawPath(path, closed, true);
}

void Player::fillDeviceRegion(const QRegion& region, const BrushObject& brush) {
    QPainterPath path;
    path.addRegion(region);
    const QRect b = region.boundingRect() & image_.rect();
    charge(double(b.width()) * b.height());
    applyClip();
    fillWith(path, brush);
}

// Blit takes logical coordinates, so the region's bounding box is mapped back and the clip cuts
// the result to the region's shape. With an upward y axis the height comes out negative.
void Player::ropRegion(const QRegion& region, quint32 rop) {
    const DeviceContext keep = dc_;
    clipTo(region, true);
    const QRect b = region.boundingRect();
    const QPointF from = t_.unmap(QPointF(b.left(), b.top()));
    const QPointF to = t_.unmap(QPointF(b.right() + 1, b.bottom() + 1));
    blit(QImage(), QRect(), from.x(), from.y(), to.x() - from.x(), to.y() - from.y(), rop);
    // Brings back the earlier clip in dc_; the painter may still hold the narrowed one, hence the
    // flag.
    dc_ = keep;
    clipDirty_ = true;
}

} // namespace platform::metafile
