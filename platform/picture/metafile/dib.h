#pragma once

#include <QByteArrayView>
#include <QImage>

#include <functional>

namespace platform::metafile {

// Colour of a palette entry, for bitmaps whose colour table holds indices.
using PaletteLookup = std::function<QRgb(quint16 index)>;

struct DibImage {
    QImage image;       // ARGB32; pixels an RLE stream leaves out have alpha 0
    int fullHeight = 0; // rows the header declares
    bool bottomUp = true;
};

// Decodes a packed device-independent bitmap (header, colour table, bits).
// When maxRows >= 0 only that many stored rows are expected (a band of a
// larger bitmap). Gives a null image when the colour table or the bits run
// past the bytes, which producers write by mistake; throws Error 481 for a
// malformed bitmap and Error 7 for one too large to hold.
DibImage decodeDib(QByteArrayView bytes, int colorUsage, const PaletteLookup& palette,
                   int maxRows = -1);

// Decodes the old device-dependent form (monochrome only): set bits take
// `one`, clear bits `zero`. Returns a null image for depths it cannot show
// and for bits that run past the bytes.
QImage decodeBitmap16(QByteArrayView bytes, QRgb zero, QRgb one);

} // namespace platform::metafile
