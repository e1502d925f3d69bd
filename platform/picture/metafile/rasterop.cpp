/*
 * Carries out ternary raster operations on pixels. combine turns the destination, source and
 * pattern pixels at each position into plain 24-bit colours, lets applyRop mix them and stores the
 * result opaque. Alpha stays out of the table: it only decides whether a pixel takes part and
 * whether the destination counts as white.
 */
#include "rasterop.h"

namespace platform::metafile {

quint32 applyRop(RopTable table, quint32 pattern, quint32 source, quint32 destination) {
    quint32 result = 0;
    // Bit i of the table stands for one combination of the three input bits. 0xCC sets bits 2, 3,
    // 6 and 7, just those with i & 2, so the source comes back.
    for (int i = 0; i < 8; ++i) {
        if (!((table >> i) & 1))
            continue;
        const quint32 p = (i & 4) ? pattern : ~pattern;
        const quint32 s = (i & 2) ? source : ~source;
        const quint32 d = (i & 1) ? destination : ~destination;
        result |= p & s & d;
    }
    return result & 0xFFFFFFu;
}

namespace {

quint32 opaqueRgb(QRgb premultiplied) {
    return qUnpremultiply(premultiplied) & 0xFFFFFFu;
}

} // namespace

void combine(RopTable table, const QImage& source, const QImage& pattern, QImage& destination) {
    const bool usesDestination = ropUsesDestination(table);
    const bool haveSource = !source.isNull();
    const bool havePattern = !pattern.isNull();
    for (int y = 0; y < destination.height(); ++y) {
        auto* d = reinterpret_cast<QRgb*>(destination.scanLine(y));
        const auto* s =
            haveSource ? reinterpret_cast<const QRgb*>(source.constScanLine(y)) : nullptr;
        const auto* p =
            havePattern ? reinterpret_cast<const QRgb*>(pattern.constScanLine(y)) : nullptr;
        for (int x = 0; x < destination.width(); ++x) {
            if (s && qAlpha(s[x]) == 0)
                continue;
            const bool blank = qAlpha(d[x]) == 0;
            const quint32 dv = blank ? 0xFFFFFFu : opaqueRgb(d[x]);
            const quint32 sv = s ? opaqueRgb(s[x]) : 0;
            const quint32 pv = p ? opaqueRgb(p[x]) : 0;
            const quint32 r = applyRop(table, pv, sv, dv);
            // White AND white on a blank pixel is skipped here, while a plain copy of white
            // ignores the destination and so does paint.
            if (usesDestination && blank && r == 0xFFFFFFu)
                continue;
            d[x] = 0xFF000000u | r;
        }
    }
}

} // namespace platform::metafile
