#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace platform {

enum class PictureFormat { Unknown, Bmp, Ico, Gif, Jpeg, Wmf };

// What the first bytes of a file say it is. Any other content, PNG included,
// is Unknown.
PictureFormat recogniseFormat(QByteArrayView bytes);

// What a file's own headers say about the picture to decode, read before any
// decoder sees it.
struct PictureHeader {
    // The pixel size the file claims for the picture to be decoded.
    QSize size;
    // The icon image to decode (ICO only).
    int imageIndex = 0;
    // False when the file ends before the data its headers announce.
    bool complete = false;
};

// Reads the headers of a BMP, ICO, GIF or JPEG file, and checks that the data
// they announce is all there: a decoder would show a file cut short in part.
// Returns nothing when the headers themselves cannot be read.
std::optional<PictureHeader> readHeader(PictureFormat format, QByteArrayView bytes);

} // namespace platform
