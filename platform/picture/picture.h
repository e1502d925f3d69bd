#pragma once

#include <QImage>
#include <QString>

namespace platform {

// A decoded picture; a null image is "no picture".
using Picture = QImage;

// Decodes the BMP, ICO, GIF, JPEG or WMF file at path, recognised by its
// content. The empty path gives no picture. Throws Error: 53 missing file,
// 70 or 75 unreadable, 7 too large to hold, 481 any other content or a file
// that cannot be decoded.
Picture loadPicture(const QString& path);

// Largest decoded picture the loader will allocate.
inline constexpr qint64 kMaximumPictureBytes = qint64(1) << 30;

} // namespace platform
