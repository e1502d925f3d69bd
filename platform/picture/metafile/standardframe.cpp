/*
 * Finds the frame of a metafile that has no placeable header. standardFrame reads the records in
 * order and stops at the first non-empty window extent, which gives the frame together with the
 * first origin met before it. Meanwhile it hands the records to DrawnBounds, which keeps the
 * current mapping mode and window origin and grows a rectangle round the coordinates drawn. That
 * rectangle becomes the frame only when the scan ends without an extent.
 */
#include "standardframe.h"

#include "mapping.h"
#include "platform/window/error.h"
#include "playerlimits.h"
#include "records.h"

#include <algorithm>
#include <optional>

namespace platform::metafile {

namespace {

// Bounds of the points records draw, as the player will place them before
// the frame is known: after the window origin and, in the fixed mapping
// modes, scaled to twips with y counted downwards.
class DrawnBounds {
public:
    void record(const RawRecord& record) {
        ByteReader p = record.parameters;
        switch (record.function) {
        case kSetMapMode:
            mode_ = p.u16();
            break;
        case kSetWindowOrg: {
            // The file stores y before x, so y is read in a statement of its own; two reads among
            // the arguments of one call could run in either order.
            const int y = p.s16();
            origin_ = QPointF(p.s16(), y);
            break;
        }
        case kOffsetWindowOrg: {
            const int y = p.s16();
            origin_ += QPointF(p.s16(), y);
            break;
        }
        case kMoveTo:
        case kLineTo:
            point(p);
            break;
        case kSetPixel:
            p.u32();
            point(p);
            break;
        case kTextOut:
            // The string is padded to whole words: a count of 5 skips (5 + 1) & ~1 = 6 bytes, a
            // count of 4 skips 4. The position follows it.
            p.skip((qint64(p.u16()) + 1) & ~qint64(1));
            point(p);
            break;
        case kExtTextOut:
            point(p);
            break;
        case kRoundRect:
            p.skip(4);
            rectangle(p);
            break;
        case kRectangle:
        case kEllipse:
            rectangle(p);
            break;
        case kArc:
        case kPie:
        case kChord:
            // The two points that end the arc come first. The box of the full ellipse is taken,
            // which may be larger than the part drawn.
            p.skip(8);
            rectangle(p);
            break;
        case kPolygon:
        case kPolyline:
            points(p, p.s16());
            break;
        case kPolyPolygon: {
            const int polygons = p.s16();
            qint64 total = 0;
            for (int i = 0; i < polygons; ++i)
                total += p.s16();
            points(p, total);
            break;
        }
        case kPatBlt:
            p.u32();
            destination(p);
            break;
        case kBitBlt:
        case kDibBitBlt:
        case kStretchBlt:
        case kDibStretchBlt: {
            const bool stretch =
                record.function == kStretchBlt || record.function == kDibStretchBlt;
            const bool noSource = blitWithoutSource(record);
            // Before the destination lie the operation (4 bytes), the source size when stretching
            // (4), the source position (4) and, without a bitmap, an unused word (2). A stretch
            // without a source thus skips 14.
            p.skip(4 + (stretch ? 4 : 0) + 4 + (noSource ? 2 : 0));
            destination(p);
            break;
        }
        case kStretchDib:
            p.skip(4 + 2 + 8);
            destination(p);
            break;
        case kSetDibToDev:
            p.skip(10);
            destination(p);
            break;
        default:
            break;
        }
    }

    std::optional<QRectF> bounds() const { return bounds_; }

private:
    void add(double x, double y) {
        const std::optional<double> unitsPerInch = fixedUnitsPerInch(mode_);
        // At 100 units per inch the scale is 1440 / 100 = 14.4. Fixed modes count y upwards, hence
        // the sign below: a point 50 units above the origin lands at y = -720.
        const double scale = unitsPerInch ? kStandardUnitsPerInch / *unitsPerInch : 1;
        const QPointF at((x - origin_.x()) * scale,
                         (y - origin_.y()) * (unitsPerInch ? -scale : 1));
        if (!bounds_) {
            // Starts as a rectangle without size. QRectF::united would ignore such a one, so the
            // edges are moved one by one below; each setter leaves the opposite edge in place.
            bounds_ = QRectF(at, at);
            return;
        }
        bounds_->setLeft(std::min(bounds_->left(), at.x()));
        bounds_->setTop(std::min(bounds_->top(), at.y()));
        bounds_->setRight(std::max(bounds_->right(), at.x()));
        bounds_->setBottom(std::max(bounds_->bottom(), at.y()));
    }
    void point(ByteReader& p) {
        const int y = p.s16();
        const int x = p.s16();
        add(x, y);
    }
    void rectangle(ByteReader& p) {
        const int bottom = p.s16();
        const int right = p.s16();
        const int top = p.s16();
        const int left = p.s16();
        add(left, top);
        add(right, bottom);
    }
    void destination(ByteReader& p) {
        const int h = p.s16();
        const int w = p.s16();
        const int y = p.s16();
        const int x = p.s16();
        add(x, y);
        add(x + w, y + h);
    }
    void points(ByteReader& p, qint64 count) {
        // A point takes 4 bytes. Checking the whole count first means a bad record adds no points
        // at all rather than some.
        if (count < 0 || count * 4 > p.remaining())
            return; // the player refuses this record
        for (qint64 i = 0; i < count; ++i) {
            // Unlike the single positions above, point lists store x first.
            const int x = p.s16();
            const int y = p.s16();
            add(x, y);
        }
    }

    int mode_ = kMmAnisotropic;
    QPointF origin_;
    std::optional<QRectF> bounds_;
};

} // namespace

StandardFrame standardFrame(ByteReader r) {
    std::optional<QPointF> origin;
    std::optional<QPointF> extent;
    DrawnBounds drawn;
    qint64 count = 0;
    while (!r.atEnd() && !extent && ++count <= kMaxRecords) {
        const RawRecord record = readRecord(r);
        if (record.function == kEof)
            break;
        ByteReader p = record.parameters;
        if (record.function == kSetWindowOrg || record.function == kSetWindowExt) {
            const int y = p.s16();
            const int x = p.s16();
            if (record.function == kSetWindowOrg) {
                if (!origin)
                    origin = QPointF(x, y);
            } else if (x != 0 && y != 0) { // the player skips an empty extent
                extent = QPointF(x, y);
            }
        }
        try {
            drawn.record(record);
        } catch (const Error&) {
            // A record too short for its coordinates adds none.
        }
    }
    StandardFrame frame;
    if (extent) {
        const QPointF o = origin.value_or(QPointF(0, 0));
        // An extent may be negative: origin (0, 0) with extent (1000, -500) becomes a rectangle
        // from y = -500 to 0.
        frame.bounds = QRectF(o, o + *extent).normalized();
        return frame;
    }
    const std::optional<QRectF> bounds = drawn.bounds();
    if (!bounds)
        throw Error(kInvalidPicture);
    // A picture that draws one line still gets a unit across.
    frame.bounds = QRectF(bounds->topLeft(),
                          QSizeF(std::max(1.0, bounds->width()), std::max(1.0, bounds->height())));
    frame.fromDrawing = true;
    return frame;
}

} // namespace platform::metafile
