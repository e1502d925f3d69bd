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
    dc_.mapping.windowOrg = dc_.mapping.viewportOrg = placement.bounds.topLeft();
    dc_.mapping.windowExt = dc_.mapping.viewportExt =
        QPointF(placement.bounds.width(), placement.bounds.height());
    logicalDpi_ = std::max(1, image_.logicalDpiY());
    const double pixels = double(placement.pixels.width()) * placement.pixels.height();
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

void Player::play(ByteReader r) {
    qint64 count = 0;
    while (!r.atEnd()) {
        if (++count > kMaxRecords || work_ > budget_)
            break;
        RawRecord next = readRecord(r);
        if (next.function == kEof)
            break;
        charge(kRecordCost);
        record(next.function, next.parameters, next.words);
    }
}

// ---------------------------------------------------------------- mapping

void Player::updateMapping() {
    t_ = deviceTransform(dc_.mapping, placement_);
}

void Player::setExtent(QPointF& extent, double x, double y) {
    if (x == 0 || y == 0 || !std::isfinite(x) || !std::isfinite(y))
        throw Error(kInvalidPicture);
    extent = QPointF(x, y);
    updateMapping();
}

QRect Player::deviceRect(const QRectF& r) const {
    const auto l = int(std::lround(clampCoord(r.left())));
    const auto t = int(std::lround(clampCoord(r.top())));
    const auto rr = int(std::lround(clampCoord(r.right())));
    const auto b = int(std::lround(clampCoord(r.bottom())));
    return QRect(QPoint(l, t), QPoint(rr - 1, b - 1));
}

QRegion Player::toDevice(const QRegion& logical) {
    charge(double(logical.rectCount()) * logical.rectCount());
    if (logical.rectCount() > kMaxRegionRects) {
        const QRect b = logical.boundingRect();
        return deviceRect(mapRect(b.left(), b.top(), b.right() + 1.0, b.bottom() + 1.0));
    }
    QRegion out;
    for (const QRect& r : logical)
        out += deviceRect(mapRect(r.left(), r.top(), r.right() + 1.0, r.bottom() + 1.0));
    return out;
}

bool Player::withinLimits(const QRectF& d) const {
    return std::isfinite(d.left()) && std::isfinite(d.top()) && std::isfinite(d.right()) &&
           std::isfinite(d.bottom()) && std::abs(d.left()) <= kCoordLimit &&
           std::abs(d.right()) <= kCoordLimit && std::abs(d.top()) <= kCoordLimit &&
           std::abs(d.bottom()) <= kCoordLimit;
}

// ---------------------------------------------------------------- objects

QRgb Player::paletteColor(quint16 index) const {
    if (dc_.palette) {
        if (index < dc_.palette->entries.size())
            return dc_.palette->entries[index];
        return dc_.palette->entries.empty() ? qRgb(0, 0, 0) : dc_.palette->entries.back();
    }
    return index < 20 ? premultipliedOpaque(kDefaultPalette[index]) : qRgb(0, 0, 0);
}

QColor Player::color(quint32 ref) const {
    if ((ref >> 24) == 0x01)
        return QColor::fromRgb(paletteColor(quint16(ref & 0xFFFF)));
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

void Player::addObject(GdiObject object) {
    // A full table drops the object, as the original player does.
    if (freeSlots_.empty())
        return;
    const int slot = *freeSlots_.begin();
    freeSlots_.erase(freeSlots_.begin());
    objects_[std::size_t(slot)] = std::move(object);
}

void Player::deleteObject(int index) {
    GdiObject& o = objectAt(index);
    if (!std::holds_alternative<std::monostate>(o))
        freeSlots_.insert(index);
    o = std::monostate();
}

GdiObject& Player::objectAt(int index) {
    if (index < 0 || std::size_t(index) >= objects_.size())
        throw Error(kInvalidPicture);
    return objects_[std::size_t(index)];
}

void Player::selectObject(int index) {
    GdiObject& o = objectAt(index);
    if (auto* pen = std::get_if<PenObject>(&o))
        dc_.pen = *pen;
    else if (auto* brush = std::get_if<BrushObject>(&o))
        dc_.brush = *brush;
    else if (auto* font = std::get_if<FontObject>(&o))
        dc_.font = *font;
    else if (auto* region = std::get_if<RegionObject>(&o))
        clipTo(toDevice(region->region), false);
}

// ---------------------------------------------------------------- drawing

void Player::charge(double work) {
    work_ += std::max(0.0, work);
}

void Player::applyClip() {
    if (!clipDirty_)
        return;
    if (dc_.clipped)
        painter_.setClipRegion(dc_.clip);
    else
        painter_.setClipping(false);
    clipDirty_ = false;
}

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
    default:
        break;
    }
    painter_.setCompositionMode(mode);
    // Bitwise operations on partly covered edge pixels give noise.
    painter_.setRenderHint(QPainter::Antialiasing, mode == QPainter::CompositionMode_SourceOver);
    return true;
}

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
        return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
    default:
        return c;
    }
}

bool Player::makePen(QPen& pen, bool& thin) const {
    const int style = dc_.pen.style & kPsStyleMask;
    if (style == kPsNull)
        return false;
    double width = std::abs(dc_.pen.width * t_.m11);
    thin = width < 1.5;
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
        if (dc_.bkMode == kOpaque)
            painter_.fillPath(path, rop2Color(color(dc_.bkColor)));
        painter_.fillPath(path, QBrush(rop2Color(color(brush.color)), hatchStyle(brush.hatch)));
        return;
    case kBsPattern:
    case kBsDibPattern:
    case kBsDibPatternPt:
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
    const QRectF visible = bounds.intersected(QRectF(image_.rect()));
    charge(visible.width() * visible.height() + kPathElementCost * path.elementCount());
    if (!beginRop2())
        return;
    applyClip();
    if (fill)
        fillWith(path, dc_.brush);
    QPen pen;
    bool thin = false;
    if (stroke && makePen(pen, thin)) {
        // One-pixel lines sit on pixel centres, as on the original devices.
        if (thin)
            path.translate(0.5, 0.5);
        painter_.strokePath(path, pen);
    }
    endRop2();
}

void Player::drawRectShape(int kind, ByteReader& p) {
    double corner[2] = {0, 0};
    if (kind == kRoundRect) {
        corner[1] = p.s16();
        corner[0] = p.s16();
    }
    const int bottom = p.s16();
    const int right = p.s16();
    const int top = p.s16();
    const int left = p.s16();
    QRectF r = mapRect(left, top, right, bottom);
    if ((dc_.pen.style & kPsStyleMask) == kPsInsideFrame) {
        const double half = std::abs(dc_.pen.width * t_.m11) / 2;
        if (half * 2 < r.width() && half * 2 < r.height())
            r.adjust(half, half, -half, -half);
    }
    QPainterPath path;
    if (kind == kEllipse) {
        path.addEllipse(r);
    } else if (kind == kRoundRect) {
        const double rx = std::min(std::abs(corner[0] * t_.m11) / 2, r.width() / 2);
        const double ry = std::min(std::abs(corner[1] * t_.m22) / 2, r.height() / 2);
        path.addRoundedRect(r, rx, ry);
    } else {
        if (!withinLimits(r))
            r = QRectF(QPointF(clampCoord(r.left()), clampCoord(r.top())),
                       QPointF(clampCoord(r.right()), clampCoord(r.bottom())));
        path.addRect(r);
    }
    drawPath(path, true, true);
}

void Player::drawArcShape(int kind, ByteReader& p) {
    const int yEnd = p.s16();
    const int xEnd = p.s16();
    const int yStart = p.s16();
    const int xStart = p.s16();
    const int bottom = p.s16();
    const int right = p.s16();
    const int top = p.s16();
    const int left = p.s16();
    const QRectF r = mapRect(left, top, right, bottom);
    if (!withinLimits(r) || r.width() <= 0 || r.height() <= 0)
        return;
    const QPointF c = r.center();
    const double a = r.width() / 2;
    const double b = r.height() / 2;
    // Radial lines through the given points, turned into the ellipse's own
    // parameter so the arc ends where those lines cross it.
    auto parameter = [&](QPointF q) {
        const double theta = std::atan2(-(q.y() - c.y()), q.x() - c.x());
        return std::atan2(a * std::sin(theta), b * std::cos(theta)) * 180 / std::numbers::pi;
    };
    const double start = parameter(map(xStart, yStart));
    const double end = parameter(map(xEnd, yEnd));
    double sweep = end - start;
    while (sweep <= 0)
        sweep += 360;
    while (sweep > 360)
        sweep -= 360;
    QPainterPath path;
    if (kind == kPie) {
        path.moveTo(c);
        path.arcTo(r, start, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(r, start);
        path.arcTo(r, start, sweep);
        if (kind == kChord)
            path.closeSubpath();
    }
    drawPath(path, kind != kArc, true);
}

void Player::drawPoly(ByteReader& p, bool closed) {
    const int count = p.s16();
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

void Player::drawPolyPolygon(ByteReader& p) {
    const int polygons = p.s16();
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
    if (total * 4 > p.remaining())
        throw Error(kInvalidPicture);
    QPainterPath path;
    path.setFillRule(dc_.polyFillMode == kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const int n : counts) {
        QPolygonF poly;
        poly.reserve(n);
        for (int i = 0; i < n; ++i) {
            const int x = p.s16();
            const int y = p.s16();
            poly << map(x, y);
        }
        if (n >= 2) {
            path.addPolygon(poly);
            path.closeSubpath();
        }
    }
    drawPath(path, true, true);
}

void Player::fillDeviceRegion(const QRegion& region, const BrushObject& brush) {
    QPainterPath path;
    path.addRegion(region);
    const QRect b = region.boundingRect() & image_.rect();
    charge(double(b.width()) * b.height());
    applyClip();
    fillWith(path, brush);
}

void Player::ropRegion(const QRegion& region, quint32 rop) {
    const DeviceContext keep = dc_;
    clipTo(region, true);
    const QRect b = region.boundingRect();
    const QPointF from = t_.unmap(QPointF(b.left(), b.top()));
    const QPointF to = t_.unmap(QPointF(b.right() + 1, b.bottom() + 1));
    blit(QImage(), QRect(), from.x(), from.y(), to.x() - from.x(), to.y() - from.y(), rop);
    dc_ = keep;
    clipDirty_ = true;
}

// ---------------------------------------------------------------- records

void Player::record(quint16 function, ByteReader& p, quint32 words) {
    switch (function) {
    // State.
    case kSaveDc:
        if (saved_.size() < kMaxSavedStates)
            saved_.push_back(dc_);
        break;
    case kRestoreDc: {
        const int n = p.s16();
        qint64 level = -1;
        if (n < 0)
            level = qint64(saved_.size()) + n;
        else if (n > 0)
            level = n - 1;
        if (level >= 0 && level < qint64(saved_.size())) {
            dc_ = saved_[std::size_t(level)];
            saved_.resize(std::size_t(level));
            clipDirty_ = true;
            updateMapping();
        }
        break;
    }
    case kSetMapMode:
        dc_.mapping.mode = p.u16();
        updateMapping();
        break;
    case kSetWindowOrg: {
        const int y = p.s16();
        dc_.mapping.windowOrg = QPointF(p.s16(), y);
        updateMapping();
        break;
    }
    case kSetWindowExt: {
        const int y = p.s16();
        const int x = p.s16();
        setExtent(dc_.mapping.windowExt, x, y);
        break;
    }
    case kSetViewportOrg: {
        const int y = p.s16();
        dc_.mapping.viewportOrg = QPointF(p.s16(), y);
        updateMapping();
        break;
    }
    case kSetViewportExt: {
        const int y = p.s16();
        const int x = p.s16();
        setExtent(dc_.mapping.viewportExt, x, y);
        break;
    }
    case kOffsetWindowOrg: {
        const int y = p.s16();
        const int x = p.s16();
        dc_.mapping.windowOrg += QPointF(x, y);
        updateMapping();
        break;
    }
    case kOffsetViewportOrg: {
        const int y = p.s16();
        const int x = p.s16();
        dc_.mapping.viewportOrg += QPointF(x, y);
        updateMapping();
        break;
    }
    case kScaleWindowExt:
    case kScaleViewportExt: {
        const int yDenom = p.s16();
        const int yNum = p.s16();
        const int xDenom = p.s16();
        const int xNum = p.s16();
        if (xDenom == 0 || yDenom == 0)
            throw Error(kInvalidPicture);
        QPointF& ext =
            function == kScaleWindowExt ? dc_.mapping.windowExt : dc_.mapping.viewportExt;
        setExtent(ext, ext.x() * xNum / xDenom, ext.y() * yNum / yDenom);
        break;
    }
    case kSetBkMode:
        dc_.bkMode = p.u16();
        break;
    case kSetBkColor:
        dc_.bkColor = p.u32();
        break;
    case kSetTextColor:
        dc_.textColor = p.u32();
        break;
    case kSetTextAlign:
        dc_.textAlign = p.u16();
        break;
    case kSetRop2:
        dc_.rop2 = p.u16();
        break;
    case kSetPolyFillMode:
        dc_.polyFillMode = p.u16();
        break;
    case kSetTextCharExtra:
        dc_.charExtra = p.s16();
        break;

    // Clipping.
    case kIntersectClipRect:
    case kExcludeClipRect: {
        const int bottom = p.s16();
        const int right = p.s16();
        const int top = p.s16();
        const int left = p.s16();
        const QRegion r(deviceRect(mapRect(left, top, right, bottom)));
        if (function == kIntersectClipRect) {
            clipTo(r, true);
        } else {
            const QRegion base = dc_.clipped ? dc_.clip : QRegion(image_.rect());
            clipTo(base - r, false);
        }
        break;
    }
    case kOffsetClipRgn: {
        const int y = p.s16();
        const int x = p.s16();
        if (dc_.clipped) {
            dc_.clip.translate(int(std::lround(clampCoord(x * t_.m11))),
                               int(std::lround(clampCoord(y * t_.m22))));
            clipDirty_ = true;
        }
        break;
    }
    case kSelectClipRegion: {
        // Files reset the clip with an index that holds no region.
        const int index = p.u16();
        const RegionObject* region = nullptr;
        if (std::size_t(index) < objects_.size())
            region = std::get_if<RegionObject>(&objects_[std::size_t(index)]);
        if (region) {
            clipTo(toDevice(region->region), false);
        } else {
            dc_.clipped = false;
            dc_.clip = QRegion();
            clipDirty_ = true;
        }
        break;
    }

    // Objects.
    case kCreatePenIndirect: {
        PenObject pen;
        pen.style = p.u16();
        pen.width = p.s16();
        p.s16();
        pen.color = p.u32();
        addObject(pen);
        break;
    }
    case kCreateBrushIndirect: {
        BrushObject brush;
        brush.style = p.u16();
        brush.color = p.u32();
        brush.hatch = p.u16();
        if (brush.style != kBsSolid && brush.style != kBsNull && brush.style != kBsHatched)
            brush.style = kBsSolid;
        addObject(brush);
        break;
    }
    case kCreateFontIndirect: {
        FontObject font;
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
        font.face = decodeFaceName(p.bytes(std::min<qint64>(32, p.remaining())));
        addObject(font);
        break;
    }
    case kCreatePalette: {
        p.u16(); // version
        const int n = p.u16();
        if (qint64(n) * 4 > p.remaining())
            throw Error(kInvalidPicture);
        auto palette = std::make_shared<PaletteObject>();
        for (int i = 0; i < n; ++i) {
            const quint8 r = p.u8();
            const quint8 g = p.u8();
            const quint8 b = p.u8();
            p.u8();
            palette->entries.push_back(qRgb(r, g, b));
        }
        addObject(std::move(palette));
        break;
    }
    case kCreateRegion:
        createRegion(p);
        break;
    case kDibCreatePatternBrush:
        createDibPatternBrush(p);
        break;
    case kCreatePatternBrush:
        createPatternBrush(p);
        break;
    case kSelectObject:
        selectObject(p.u16());
        break;
    case kDeleteObject:
        deleteObject(p.u16());
        break;
    case kSelectPalette: {
        GdiObject& o = objectAt(p.u16());
        if (auto* palette = std::get_if<std::shared_ptr<PaletteObject>>(&o))
            dc_.palette = *palette;
        break;
    }
    case kRealizePalette:
        break;
    case kSetPalEntries:
    case kAnimatePalette: {
        const int start = p.u16();
        const int n = p.u16();
        if (qint64(n) * 4 > p.remaining())
            throw Error(kInvalidPicture);
        for (int i = 0; i < n; ++i) {
            const quint8 r = p.u8();
            const quint8 g = p.u8();
            const quint8 b = p.u8();
            p.u8();
            const auto at = std::size_t(start + i);
            if (dc_.palette && at < dc_.palette->entries.size())
                dc_.palette->entries[at] = qRgb(r, g, b);
        }
        break;
    }
    case kResizePalette:
        charge(kMaxPaletteEntries);
        if (dc_.palette)
            dc_.palette->entries.resize(std::size_t(std::min<int>(p.u16(), kMaxPaletteEntries)),
                                        qRgb(0, 0, 0));
        break;

    // Lines and shapes.
    case kMoveTo: {
        const int y = p.s16();
        dc_.position = QPointF(p.s16(), y);
        break;
    }
    case kLineTo: {
        const int y = p.s16();
        const int x = p.s16();
        QPainterPath path(map(dc_.position.x(), dc_.position.y()));
        path.lineTo(map(x, y));
        dc_.position = QPointF(x, y);
        drawPath(path, false, true);
        break;
    }
    case kPolyline:
        drawPoly(p, false);
        break;
    case kPolygon:
        drawPoly(p, true);
        break;
    case kPolyPolygon:
        drawPolyPolygon(p);
        break;
    case kRectangle:
    case kEllipse:
    case kRoundRect:
        drawRectShape(function, p);
        break;
    case kArc:
    case kPie:
    case kChord:
        drawArcShape(function, p);
        break;
    case kSetPixel: {
        const quint32 ref = p.u32();
        const int y = p.s16();
        const int x = p.s16();
        const QPointF d = map(x, y);
        if (withinLimits(QRectF(d, QSizeF(0, 0)))) {
            applyClip();
            painter_.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), color(ref));
        }
        break;
    }

    // Regions.
    case kFillRegion: {
        const int region = p.u16();
        const int brush = p.u16();
        auto* r = std::get_if<RegionObject>(&objectAt(region));
        auto* b = std::get_if<BrushObject>(&objectAt(brush));
        if (r && b)
            fillDeviceRegion(toDevice(r->region), *b);
        break;
    }
    case kPaintRegion: {
        if (auto* r = std::get_if<RegionObject>(&objectAt(p.u16())))
            fillDeviceRegion(toDevice(r->region), dc_.brush);
        break;
    }
    case kInvertRegion: {
        if (auto* r = std::get_if<RegionObject>(&objectAt(p.u16())))
            ropRegion(toDevice(r->region), kDstInvert);
        break;
    }
    case kFrameRegion: {
        const int region = p.u16();
        const int brush = p.u16();
        const int h = p.s16();
        const int w = p.s16();
        auto* r = std::get_if<RegionObject>(&objectAt(region));
        auto* b = std::get_if<BrushObject>(&objectAt(brush));
        if (r && b && w > 0 && h > 0 && w < 4096 && h < 4096) {
            const QRegion& g = r->region;
            const QRegion inner = g & g.translated(w, 0) & g.translated(-w, 0) &
                                  g.translated(0, h) & g.translated(0, -h);
            fillDeviceRegion(toDevice(g - inner), *b);
        }
        break;
    }

    // Text.
    case kTextOut: {
        const int length = p.s16();
        if (length < 0)
            throw Error(kInvalidPicture);
        const QByteArrayView s = p.bytes(length);
        p.skip(length & 1);
        const int y = p.s16();
        const int x = p.s16();
        drawText(QPointF(x, y), s, {}, 0, std::nullopt);
        break;
    }
    case kExtTextOut:
        extTextOut(p);
        break;

    // Bitmaps.
    case kPatBlt: {
        const quint32 rop = p.u32();
        const int h = p.s16();
        const int w = p.s16();
        const int y = p.s16();
        const int x = p.s16();
        blit(QImage(), QRect(), x, y, w, h, rop);
        break;
    }
    case kBitBlt:
    case kStretchBlt:
    case kDibBitBlt:
    case kDibStretchBlt:
        bitBlt(function, p, words);
        break;
    case kStretchDib:
        stretchDib(p);
        break;
    case kSetDibToDev:
        setDibToDevice(p);
        break;

    default:
        // Escapes, flood fills and anything unknown are skipped by size.
        break;
    }
}

void Player::createRegion(ByteReader& p) {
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
        region.region = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    } else {
        int rects = 0;
        for (int i = 0; i < scans; ++i) {
            const int count = p.u16();
            const int t = p.s16();
            const int b = p.s16();
            if (qint64(count) * 2 + 2 > p.remaining())
                throw Error(kInvalidPicture);
            for (int j = 0; j + 1 < count; j += 2) {
                const int l = p.s16();
                const int r = p.s16();
                if (r > l && b > t && ++rects <= kMaxRegionRects)
                    region.region += QRect(QPoint(l, t), QPoint(r - 1, b - 1));
            }
            if (count & 1)
                p.s16();
            p.u16(); // count repeated
        }
        charge(double(std::min(rects, kMaxRegionRects)) * std::min(rects, kMaxRegionRects));
        if (rects > kMaxRegionRects)
            region.region = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    }
    addObject(std::move(region));
}

} // namespace platform::metafile
