#pragma once

// Picture files written byte by byte, so that each test knows exactly what the
// file holds and which pixel should come out where.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

namespace fixtures {

// Colours far enough apart to tell apart after lossy compression.
inline constexpr QRgb kRed = 0xffe01818;
inline constexpr QRgb kGreen = 0xff18c818;
inline constexpr QRgb kBlue = 0xff1818e0;
inline constexpr QRgb kYellow = 0xffe0e018;
inline constexpr QRgb kWhite = 0xffffffff;
inline constexpr QRgb kBlack = 0xff000000;

// A picture whose quadrants are red, green (top) and blue, yellow (bottom):
// where each lands shows the picture came out the right way up and round.
QImage quadrants(QSize size);

// Random pixels, the same on every run: compressed, they outweigh the headers.
QImage noise(QSize size);

// A picture as palette indices, top row first.
struct IndexedPicture {
    QSize size;
    QList<QRgb> palette;
    QByteArray indices;
};

// The quadrant picture with palette black, red, green, blue, yellow, so that
// index 0 appears nowhere.
IndexedPicture indexedQuadrants(QSize size);

// BMP with a 40-byte info header; biSizeImage is the length of pixelData.
// A negative height stores the rows top first.
QByteArray bmpFile(int width, int height, int bitCount, quint32 compression,
                   const QList<QRgb>& palette, const QByteArray& pixelData);
QByteArray bmp24(const QImage& image, bool topDown = false);
QByteArray bmp8(const IndexedPicture& picture);
QByteArray bmpRle8(const IndexedPicture& picture);

// An RLE8 BMP of 16x8 on palette black, red, green: the bottom row red, the
// row above green except eight pixels skipped by a delta, then end of bitmap.
// Nothing else is supplied.
QByteArray bmpRle8EndingEarly();

// The channel masks of a 16- or 32-bit BMP; a zero alpha mask stores none.
struct BmpMasks {
    int bitCount = 16;
    quint32 red = 0, green = 0, blue = 0, alpha = 0;
};
inline constexpr BmpMasks kA1R5G5B5{16, 0x7c00, 0x03e0, 0x001f, 0x8000};
inline constexpr BmpMasks kA4R4G4B4{16, 0x0f00, 0x00f0, 0x000f, 0xf000};
inline constexpr BmpMasks kR5G6B5{16, 0xf800, 0x07e0, 0x001f, 0};
inline constexpr BmpMasks kX4R4G4B4{16, 0x0f00, 0x00f0, 0x000f, 0};
inline constexpr BmpMasks kX8R8G8B8{32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0};

// BMP with BI_BITFIELDS pixels: an infoSize of 40 puts the red, green and blue
// masks after the header, 52 (V2) holds them in it, 56 (V3) the alpha mask too.
QByteArray bmpMasked(const QImage& image, int infoSize, const BmpMasks& masks,
                     bool topDown = false);

struct IconImage {
    QImage image;
    int bitCount = 32; // 8 or 32 for a BMP-style entry
    bool png = false;
};
QByteArray ico(const QList<IconImage>& images);

struct GifFrame {
    QRect rect;
    QByteArray indices; // top row first
    int transparentIndex = -1;
};
// GIF89a with a global palette of up to 256 colours.
QByteArray gif(QSize screen, const QList<QRgb>& palette, const QList<GifFrame>& frames);
// 12x10, palette red, green, blue, white. Frame 1: left half red, right half
// the transparent white. Frame 2: all blue.
QByteArray twoFrameGif();

QByteArray jpeg(const QImage& image, bool progressive = false);
// The JPEG with an EXIF block holding only the orientation tag.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);

// A baseline JPEG whose frame marker is changed to marker (0xC3 lossless,
// 0xC5 differential...): the coded data stays baseline.
QByteArray jpegWithFrameMarker(int marker);
// A baseline JPEG announced as hierarchical: a DHP segment before its frame.
QByteArray jpegWithHierarchy();

// A JPEG with a Photoshop segment after its start whose length field is off
// by lengthError bytes, followed by a comment segment, as some producers write.
QByteArray jpegWithSegmentLengthOff(const QByteArray& jpeg, int lengthError);
// A JPEG with bytes that are no marker between its first two segments.
QByteArray jpegWithJunkBetweenSegments(const QByteArray& jpeg);

// A baseline JPEG whose scan header claims one byte more than it holds:
// libjpeg refuses the header, and Qt's reader then reports no size.
QByteArray jpegWithLongScanHeader();

// A JPEG whose headers are sound up to its scan, with a Huffman table that
// libjpeg refuses between the scan and the end: only decoding finds it.
QByteArray jpegWithBadTableAfterScan(const QByteArray& jpeg);

QByteArray png(const QImage& image);

// Real files whose headers were changed to claim size.
QByteArray bmpClaiming(QSize size);
QByteArray gifClaiming(QSize size);
QByteArray jpegClaiming(QSize size);

// Writes bytes to dir/name and returns the path.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes);

} // namespace fixtures
