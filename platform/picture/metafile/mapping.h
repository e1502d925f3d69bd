#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>

#include <optional>

namespace platform::metafile {

// Where the picture's reference rectangle lands in the output image.
struct Placement {
    QRectF bounds;      // reference rectangle in the file's units
    double inch = 1440; // file units per inch
    QSize pixels;       // output image size
    // The bounds are those of what a standard file draws, taken from a
    // logical origin of zero.
    bool fromDrawing = false;
};

// Window and viewport as the records set them. Viewport units are the
// placement's units, so a file that only sets its window fills the picture.
struct Mapping {
    int mode = 8; // anisotropic, as hosts set up before playing
    QPointF windowOrg;
    QPointF windowExt;
    QPointF viewportOrg;
    QPointF viewportExt;
};

// Logical units to image pixels: a scale and an offset per axis.
struct DeviceTransform {
    double m11 = 1;
    double m22 = 1;
    double dx = 0;
    double dy = 0;

    QPointF map(double x, double y) const { return {x * m11 + dx, y * m22 + dy}; }
    QPointF unmap(QPointF d) const { return {(d.x() - dx) / m11, (d.y() - dy) / m22}; }
    QRectF mapRect(double left, double top, double right, double bottom) const {
        return QRectF(map(left, top), map(right, bottom)).normalized();
    }
};

// Logical units per inch of a fixed mapping mode, whose y axis counts
// upwards; nothing for the modes that scale with the window and viewport.
std::optional<double> fixedUnitsPerInch(int mode);

// Throws Error 481 when the mapping collapses an axis or overflows.
DeviceTransform deviceTransform(const Mapping& mapping, const Placement& placement);

} // namespace platform::metafile
