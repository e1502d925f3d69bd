/*
 * Holds the state needed to play metafile records and the class that does it. Objects created by
 * records sit in numbered slots as a variant, and selecting one copies it, or its device form,
 * into the current DeviceContext. That context is a plain value, so a copy of it is a complete
 * saved state. The transform and the painter's clip are derived from it and kept outside, so
 * replacing the context means refreshing both.
 */
#pragma once

#include "bytereader.h"
#include "mapping.h"
#include "records.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QSet>

#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace platform::metafile {

// The style packs line style, end cap and join, which makePen separates with masks. The width is
// in logical units, and the colour is a packed value for Player::color.
struct PenObject {
    int style = 0;
    int width = 0;
    quint32 color = 0;
};

// Until a brush is selected, the colour is white. The hatch matters only for hatched brushes, and
// a null pattern makes fillWith use the colour.
struct BrushObject {
    int style = 0;
    quint32 color = 0xFFFFFF;
    int hatch = 0;
    QImage pattern; // ARGB32_Premultiplied, for pattern brushes
};

// Kept as plain values, so that a selected font survives the deletion of its slot.
struct FontObject {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    int pitchAndFamily = 0;
    QString face;
};

// Held through a shared pointer: a selected palette outlives its slot, and a change to its entries
// is seen by every context that shares it.
struct PaletteObject {
    std::vector<QRgb> entries;
};

// Converted to pixels when it is selected as the clip, so later mapping changes do not move that
// clip.
struct RegionObject {
    QRegion region; // logical units
};

using GdiObject = std::variant<std::monostate, PenObject, BrushObject, FontObject,
                               std::shared_ptr<PaletteObject>, RegionObject>;

// Drawing state that SaveDC/RestoreDC keep.
struct DeviceContext {
    // Putting back a saved context changes this, so updateMapping has to run afterwards.
    Mapping mapping;
    PenObject pen;
    BrushObject brush;
    FontObject font;
    std::shared_ptr<PaletteObject> palette;
    // Packed like the pen and brush colours, and may name a palette entry; the palette is looked
    // up at the time of drawing.
    quint32 textColor = 0x000000;
    quint32 bkColor = 0xFFFFFF;
    int bkMode = 2;
    int textAlign = 0;
    int rop2 = 13;
    int polyFillMode = 1;
    int charExtra = 0;
    QPointF position;
    // Tells no clip at all from an empty clip region: when false, clip is ignored and the whole
    // image is open.
    bool clipped = false;
    QRegion clip; // device pixels
};

// Plays records onto an image with one QPainter. One instance per picture.
class Player {
public:
    // The target has to outlive the player, which keeps a reference and an open painter on it. The
    // object count is only a starting size for the table, and a negative one counts as zero.
    Player(QImage& target, const Placement& placement, int objectCount);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Plays records until the end record, the end of the data or the work
    // budget. Throws Error 481 on malformed records.
    void play(ByteReader records);

private:
    // One record kind: reads its parameters and plays it.
    using Handler = void (Player::*)(RawRecord& record);
    // Ties a record function number to the member function that plays it.
    struct RecordHandler {
        quint16 function;
        Handler handle;
    };
    // The handler of a record function, or null for records that are skipped.
    static Handler handlerFor(quint16 function);

    // Mapping.
    void updateMapping();
    QPointF map(double x, double y) const { return t_.map(x, y); }
    QRectF mapRect(double left, double top, double right, double bottom) const {
        return t_.mapRect(left, top, right, bottom);
    }
    QRect deviceRect(const QRectF& r) const;
    QRegion toDevice(const QRegion& logical);
    // Takes pixels, after mapping, since the limit concerns what the painter is given.
    bool withinLimits(const QRectF& device) const;
    void setExtent(QPointF& extent, double x, double y);

    // Colours and objects.
    QColor color(quint32 ref) const;
    QRgb paletteColor(quint16 index) const;
    void addObject(GdiObject object);
    void deleteObject(int index);
    GdiObject* objectAt(int index); // null for a slot never filled
    void selectObject(int index);

    // Drawing.
    void charge(double work);
    void applyClip();
    bool beginRop2();
    void endRop2();
    QColor rop2Color(const QColor& c) const;
    // Returns false when the pen draws nothing, in which case pen stays untouched. The thin flag
    // tells the caller to move the path onto pixel centres.
    bool makePen(QPen& pen, bool& thin) const;
    void fillWith(const QPainterPath& path, const BrushObject& brush);
    void drawPath(QPainterPath path, bool fill, bool stroke);
    void drawPoly(ByteReader& p, bool closed);
    void drawText(QPointF logical, QByteArrayView text, const std::vector<int>& dx, int options,
                  const std::optional<QRectF>& logicalRect);
    // The position and size are logical, and a size may be negative when an axis is flipped.
    void blit(const QImage& source, QRect sourceRect, double x, double y, double w, double h,
              quint32 rop);
    // This and ropRegion expect device pixels, so a region in logical units has to go through
    // toDevice first.
    void fillDeviceRegion(const QRegion& region, const BrushObject& brush);
    void ropRegion(const QRegion& region, quint32 rop);
    void clipTo(const QRegion& region, bool intersect);

    // Records: state (playerrecords.cpp).
    void onSaveDc(RawRecord& r);
    void onRestoreDc(RawRecord& r);
    void onSetMapMode(RawRecord& r);
    void onSetWindowOrg(RawRecord& r);
    void onSetWindowExt(RawRecord& r);
    void onSetViewportOrg(RawRecord& r);
    void onSetViewportExt(RawRecord& r);
    void onOffsetWindowOrg(RawRecord& r);
    void onOffsetViewportOrg(RawRecord& r);
    void onScaleExtent(RawRecord& r);
    void onSetBkMode(RawRecord& r);
    void onSetBkColor(RawRecord& r);
    void onSetTextColor(RawRecord& r);
    void onSetTextAlign(RawRecord& r);
    void onSetRop2(RawRecord& r);
    void onSetPolyFillMode(RawRecord& r);
    void onSetTextCharExtra(RawRecord& r);
    // Clipping.
    void onClipRect(RawRecord& r);
    void onOffsetClipRgn(RawRecord& r);
    void onSelectClipRegion(RawRecord& r);
    // Objects.
    void onCreatePenIndirect(RawRecord& r);
    void onCreateBrushIndirect(RawRecord& r);
    void onCreateFontIndirect(RawRecord& r);
    void onCreatePalette(RawRecord& r);
    void onCreateRegion(RawRecord& r);
    void onSelectObject(RawRecord& r);
    void onDeleteObject(RawRecord& r);
    void onSelectPalette(RawRecord& r);
    void onSetPaletteEntries(RawRecord& r);
    void onResizePalette(RawRecord& r);
    // Lines and shapes.
    void onMoveTo(RawRecord& r);
    void onLineTo(RawRecord& r);
    void onPolyline(RawRecord& r);
    void onPolygon(RawRecord& r);
    void onPolyPolygon(RawRecord& r);
    void onRectShape(RawRecord& r);
    void onArcShape(RawRecord& r);
    void onSetPixel(RawRecord& r);
    // Regions.
    void onFillRegion(RawRecord& r);
    void onPaintRegion(RawRecord& r);
    void onInvertRegion(RawRecord& r);
    void onFrameRegion(RawRecord& r);
    // Text (playertext.cpp).
    void onTextOut(RawRecord& r);
    void onExtTextOut(RawRecord& r);
    // Bitmaps (playerbitmaps.cpp).
    void onPatBlt(RawRecord& r);
    void onBitBlt(RawRecord& r);
    void onStretchDib(RawRecord& r);
    void onSetDibToDevice(RawRecord& r);
    void onCreateDibPatternBrush(RawRecord& r);
    void onCreatePatternBrush(RawRecord& r);

    QImage& image_;
    Placement placement_;
    // Active from the constructor to the destructor, so the image should not be used elsewhere in
    // between.
    QPainter painter_;
    // The position is the number by which records refer to an object. The table can grow past the
    // header's count, up to kMaxObjects.
    std::vector<GdiObject> objects_;
    std::set<int> freeSlots_; // new objects take the lowest
    DeviceContext dc_;
    std::vector<DeviceContext> saved_;
    // Derived from dc_.mapping and placement_, and kept so that points need no new calculation.
    DeviceTransform t_;
    // Rough cost so far, counted mostly in pixels touched; play compares it with budget_ between
    // records, so a record that has begun may overshoot.
    double work_ = 0;
    double budget_ = 0;
    // Starts true so that the first drawing sets the painter's clip. Whoever changes dc_.clip or
    // dc_.clipped, or replaces dc_, has to set it again.
    bool clipDirty_ = true;
    // Taken from the image in the constructor and at least 1.
    int logicalDpi_ = 96;
    int textDraws_ = 0;
    QSet<QString> faces_;
    QFont lastFont_;
};

} // namespace platform::metafile
