/*
 * Reduces a mapping mode, window and viewport to one scale and one offset per axis, in image
 * pixels. Logical units are first scaled to placement units, then the placement bounds are
 * stretched onto the output image. Nothing is kept between calls.
 */
#include "mapping.h"

#include "platform/window/error.h"
#include "records.h"

#include <algorithm>
#include <cmath>

namespace platform::metafile {

std::optional<double> fixedUnitsPerInch(int mode) {
    switch (mode) {
    case kMmLoMetric:
        return 254;
    case kMmHiMetric:
        return 2540;
    case kMmLoEnglish:
        return 100;
    case kMmHiEnglish:
        return 1000;
    case kMmTwips:
        return 1440;
    default:
        return std::nullopt;
    }
}

DeviceTransform deviceTransform(const Mapping& m, const Placement& placement) {
    double sx = 1;
    double sy = 1;
    if (const std::optional<double> unitsPerInch = fixedUnitsPerInch(m.mode)) {
        // At 1440 file units per inch, a mode with 100 logical units per inch gives sx = 14.4 and
        // sy = -14.4.
        sx = placement.inch / *unitsPerInch;
        sy = -sx; // the fixed modes count y upwards
    } else if (m.mode == kMmIsotropic || m.mode == kMmAnisotropic) {
        sx = m.viewportExt.x() / m.windowExt.x();
        sy = m.viewportExt.y() / m.windowExt.y();
        if (m.mode == kMmIsotropic) {
            // The smaller scale wins on both axes and each keeps its sign: 2 and -3 become 2 and
            // -2.
            const double both = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(both, sx);
            sy = std::copysign(both, sy);
        }
    }
    // Otherwise text mode: one logical unit per placement unit.
    const double fx = placement.pixels.width() / placement.bounds.width();
    const double fy = placement.pixels.height() / placement.bounds.height();
    DeviceTransform t;
    t.m11 = sx * fx;
    t.m22 = sy * fy;
    t.dx = (m.viewportOrg.x() - placement.bounds.left() - m.windowOrg.x() * sx) * fx;
    t.dy = (m.viewportOrg.y() - placement.bounds.top() - m.windowOrg.y() * sy) * fy;
    // A zero extent shows up here as infinity, NaN or a zero scale, and unmap divides by both
    // scales.
    if (!std::isfinite(t.m11) || !std::isfinite(t.m22) || !std::isfinite(t.dx) ||
        !std::isfinite(t.dy) || t.m11 == 0 || t.m22 == 0)
        throw Error(kInvalidPicture);
    return t;
}

} // namespace platform::metafile
