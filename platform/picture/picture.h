#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace platform {

// A picture as the loader gives it; a null picture is "no picture". A JPEG
// comes checked but not yet decoded, so that the control that shows it has it
// decoded at the size it draws, where the decoder scales in the DCT for a
// fraction of a full decode. Every other picture comes decoded. Copies share
// what they hold; nothing is kept of a decode.
class Picture {
public:
    Picture() = default;
    // A picture decoded already.
    Picture(QImage image); // NOLINT(google-explicit-constructor)

    bool isNull() const { return !source_ && image_.isNull(); }

    // The picture at its natural size, upright. A JPEG is decoded here, afresh
    // at each call. Throws Error 481 when the decoder refuses the file, 7 when
    // its pixels cannot be held.
    QImage image() const;
    // The picture scaled smoothly to size, its proportions not kept. A JPEG is
    // decoded at the smallest of the decoder's scales that still covers size.
    // Throws as image() does.
    QImage scaled(const QSize& size) const;

    // A JPEG's bytes and what was checked of them.
    struct Source;

private:
    explicit Picture(std::shared_ptr<const Source> source);
    friend Picture loadPicture(const QString& path);

    std::shared_ptr<const Source> source_;
    QImage image_;
};

// Reads the BMP, ICO, GIF, JPEG or WMF file at path, recognised by its
// content, checks it and decodes it (a JPEG when it is drawn, see Picture).
// The empty path gives no picture. Throws Error: 53 missing file, 70 or 75
// unreadable, 7 too large to hold, 481 any other content or a file that cannot
// be decoded.
Picture loadPicture(const QString& path);

// Largest decoded picture the loader will allocate.
inline constexpr qint64 kMaximumPictureBytes = qint64(1) << 30;

} // namespace platform
