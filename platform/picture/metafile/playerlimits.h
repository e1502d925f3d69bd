#pragma once

// Limits and small helpers shared by the player's source files.

#include <QRgb>
#include <Qt>

#include <algorithm>
#include <cstddef>

namespace platform::metafile {

constexpr qint64 kMaxRecords = qint64(1) << 20;
// The object table's largest size; a slot added past the header's count
// costs as much as a record.
constexpr int kMaxObjects = 65535;
constexpr double kObjectSlotCost = 1000;
// Device coordinates beyond this are nonsense for any picture we can hold;
// shapes reaching past it are dropped (rectangles are clamped) so that the
// rasterizer never works on huge geometry.
constexpr double kCoordLimit = 1 << 20;
// Work is counted roughly in nanoseconds of drawing: a pixel filled is one,
// fixed costs per record, path element, character, font change and bitmap
// pixel come on top. Past the budget the rest of the file is not played.
constexpr double kWorkBudget = 1.0e9;
constexpr double kRecordCost = 1000;
constexpr double kPathElementCost = 100;
constexpr double kCharacterCost = 5000;
constexpr double kFontChangeCost = 100000;
constexpr double kBitmapPixelCost = 4;
constexpr std::size_t kMaxSavedStates = 1024;
constexpr int kMaxRegionRects = 1024;
constexpr int kMaxPaletteEntries = 4096;
constexpr double kMaxFontPixels = 16384;
// Each new face name costs a font lookup; past this many a file's further
// faces fall back to the default one.
constexpr qsizetype kMaxFaces = 64;
constexpr int kMaxTextDraws = 200000;

// Palette a device context starts with.
constexpr QRgb kDefaultPalette[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                      0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                      0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                      0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

inline Qt::BrushStyle hatchStyle(int hatch) {
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern;
    case 3:
        return Qt::BDiagPattern;
    case 4:
        return Qt::CrossPattern;
    case 5:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

inline double clampCoord(double v) {
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}

inline QRgb premultipliedOpaque(QRgb c) {
    return c | 0xFF000000u;
}

} // namespace platform::metafile
