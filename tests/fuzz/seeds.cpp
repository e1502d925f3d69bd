// Writes the fuzz target's seed corpus: small valid files of each format,
// made by the tests' own writers. Run by hand when a writer changes:
//   cmake --build build --target picture_seeds
//   build/tests/fuzz/picture_seeds tests/fuzz/seeds
#include "metafile/metafilewriter.h"
#include "picture/picturefixtures.h"

#include <QDir>
#include <QGuiApplication>
#include <QList>

#include <cstdio>
#include <utility>

using namespace fixtures;

namespace {

// Palette indices of the quadrant picture, top row first, as the writer wants.
QList<quint32> quadrantIndices(QSize size) {
    const IndexedPicture picture = indexedQuadrants(size);
    QList<quint32> indices;
    // The cast through quint8 keeps an index above 127 from being sign-extended into a huge number
    // where char is signed.
    for (const char index : picture.indices)
        indices << quint8(index);
    return indices;
}

// The counterpart of quadrantIndices() for depths without a palette: one 0xRRGGBB value a pixel,
// top row first, with the alpha byte masked off.
QList<quint32> quadrantColours(QSize size) {
    const QImage image = quadrants(size);
    QList<quint32> colours;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            colours << (image.pixel(x, y) & 0xffffff);
    return colours;
}

// A BMP file around a packed bitmap whose colour table holds colours entries.
QByteArray bmpAround(const QByteArray& dib, qsizetype colours) {
    // BMP fields are little-endian whatever the host: 62 becomes the bytes 3E 00 00 00.
    const auto le32 = [](quint32 value) {
        QByteArray out;
        for (int i = 0; i < 4; ++i)
            out.append(char(quint8(value >> (8 * i))));
        return out;
    };
    // File header, info header, then four bytes for each table entry. Two colours put the pixels
    // at 62, five at 74 and none at 54. The count must match the table inside dib, or the offset
    // points to the wrong place.
    const qsizetype dataOffset = 14 + 40 + 4 * colours;
    return "BM" + le32(quint32(14 + dib.size())) + le32(0) + le32(quint32(dataOffset)) + dib;
}

QByteArray bmpOfDepth(int bitCount, bool topDown = false) {
    // At 8 bits a row is 13 bytes padded to 16, and at 24 bits 39 bytes padded to 40.
    const QSize size(13, 7); // rows that need padding
    const QList<QRgb> palette{kBlack, kRed, kGreen, kBlue, kYellow};
    const QList<QRgb> table = bitCount == 1 ? QList<QRgb>{kBlack, kWhite} : palette;
    QList<quint32> pixels = bitCount <= 8 ? quadrantIndices(size) : quadrantColours(size);
    // One bit holds just 0 or 1, so the quadrant indices are folded: 3 and 4 become 1, the rest 0.
    if (bitCount == 1)
        for (quint32& pixel : pixels)
            pixel = pixel > 2 ? 1 : 0;
    return bmpAround(MetafileWriter::dib(size.width(), size.height(), bitCount,
                                         bitCount <= 8 ? table : QList<QRgb>{}, pixels, topDown),
                     bitCount <= 8 ? table.size() : 0);
}

// 8x4 in runs: two rows red then green, two blue then yellow, 4 bits a pixel.
QByteArray bmpRle4() {
    const QList<QRgb> palette{kBlack, kRed, kGreen, kBlue, kYellow};
    QByteArray stream;
    for (int row = 0; row < 4; ++row) {
        // BMP rows run from the bottom up, so the first two written, with indices 3 and 4 for blue
        // and yellow, are the lower half of the picture.
        const int left = row < 2 ? 3 : 1, right = row < 2 ? 4 : 2;
        stream += char(4);
        // A run's second byte holds two 4-bit pixels that alternate. Index 3 in both halves gives
        // 0x33, and a count of 4 makes four blue pixels.
        stream += char(left << 4 | left);
        stream += char(4);
        stream += char(right << 4 | right);
        stream += QByteArray("\0\0", 2); // end of line
    }
    stream += QByteArray("\0\1", 2); // end of bitmap
    return bmpAround(MetafileWriter::rleDib(8, 4, 4, palette, stream), palette.size());
}

QByteArray bmpCoreHeader() {
    // A 12-byte header: 16-bit sizes, a full table of three-byte colours.
    QByteArray out("BM");
    const QList<QRgb> palette{kRed, kGreen};
    // Each row is one byte of pixels and three of padding. The leftmost pixel is the highest bit,
    // so 0x40 is red then green in the bottom row, and 0x80 green then red above it.
    const QByteArray rows("\x40\0\0\0\x80\0\0\0", 8); // 2x2 of 1 bit, padded
    // 14 + 12 + 3 * 2 = 32, which with the 8 bytes of rows makes a file of 40 bytes.
    const int offset = 14 + 12 + 3 * int(palette.size());
    // Writes the lowest bytes of value, least significant first, so the same helper serves the
    // 16-bit and 32-bit fields.
    const auto put = [&](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char(quint8(value >> (8 * i))));
    };
    put(quint32(offset + rows.size()), 4);
    put(0, 4);
    put(quint32(offset), 4);
    put(12, 4);
    // Width, height, planes and bits a pixel, two bytes each in this header.
    put(2, 2);
    put(2, 2);
    put(1, 2);
    put(1, 2);
    // Entries are stored blue, green, red, without the fourth byte that the later headers' tables
    // have.
    for (const QRgb colour : palette) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
    }
    return out + rows;
}

QImage withTransparentCorner(QImage image) {
    // The conversion comes first, as a format without an alpha channel couldn't hold the
    // transparent pixels. The image is taken by value, so the caller's stays opaque.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height() / 2; ++y)
        for (int x = 0; x < image.width() / 2; ++x)
            image.setPixel(x, y, 0);
    return image;
}

QByteArray gif87a() {
    QByteArray bytes = gif(QSize(6, 4), {kRed, kGreen, kBlue, kYellow},
                           {{QRect(0, 0, 6, 4), QByteArray("\0\0\1\1\2\2", 6).repeated(4)}});
    // The 87a form has no extensions: drop the graphic control block.
    const qsizetype control = bytes.indexOf(QByteArray("\x21\xf9\x04", 3));
    bytes.remove(control, 8);
    bytes.replace(0, 6, "GIF87a");
    return bytes;
}

// The image flags of a GIF's first image descriptor.
qsizetype firstImageFlags(const QByteArray& gif) {
    // The zero that ends the preceding extension is part of the search, since 0x2c alone could
    // turn up earlier as ordinary data. Adding 1 steps onto the separator. The flags follow it and
    // four 16-bit fields, 1 + 8 = 9 bytes on.
    const qsizetype descriptor = gif.indexOf(QByteArray("\0\x2c", 2)) + 1;
    return descriptor + 9;
}

QByteArray gifInterlaced() {
    QByteArray bytes = twoFrameGif();
    const qsizetype flags = firstImageFlags(bytes);
    // Sets just the interlace bit. The coded rows stay in their order, so a reader places them at
    // other heights.
    bytes[flags] = char(quint8(bytes[flags]) | 0x40);
    return bytes;
}

// The first image with a palette of its own, the global one's colours reversed.
QByteArray gifLocalPalette() {
    QByteArray bytes = twoFrameGif();
    const QByteArray local("\xff\xff\xff\x18\x18\xe0\x18\xc8\x18\xe0\x18\x18", 12);
    const qsizetype flags = firstImageFlags(bytes);
    // The top bit announces a local palette and the low three bits its size: 1 means 2 << 1 = 4
    // colours, the 12 bytes inserted. The whole byte is replaced, so other flags are cleared.
    bytes[flags] = char(0x80 | 0x01);
    // The palette has to follow the flags directly, ahead of the image's coded data.
    bytes.insert(flags + 1, local);
    return bytes;
}

QByteArray placeableMetafile() {
    MetafileWriter writer;
    // select() names objects by order of creation: pen 0, brush 1, font 2. Creating another one
    // earlier in the chain would shift the numbers.
    writer.windowOrg(0, 0)
        .windowExt(1000, 800)
        .pen(0, 10, MetafileWriter::rgb(200, 20, 20))
        .select(0)
        .brush(0, MetafileWriter::rgb(20, 200, 20))
        .select(1)
        .rectangle(100, 100, 600, 500)
        .ellipse(400, 300, 900, 700)
        .polygon({50, 50, 950, 100, 500, 750})
        .font(120, 400, "Liberation Sans")
        .select(2)
        .textOut(100, 650, "Tarvola")
        .stretchDib(0x00CC0020, 700, 50, 200, 200, 4, 4,
                    MetafileWriter::dib(4, 4, 8, {kRed, kBlue},
                                        {0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0}));
    return writer.placeable(0, 0, 1000, 800, 1440, 3);
}

QByteArray standardMetafile() {
    MetafileWriter writer;
    // The window of 2000 by 1000 maps onto a viewport of 200 by 100, a tenth each way, so the
    // ellipse fills it. The text is given one advance for each of its three characters.
    writer.mapMode(8)
        .windowExt(2000, 1000)
        .viewportExt(200, 100)
        .brush(2, MetafileWriter::rgb(20, 20, 200), 3)
        .select(0)
        .nullPen()
        .select(1)
        .ellipse(0, 0, 2000, 1000)
        .patBlt(0x00F00021, 100, 100, 400, 400)
        .extTextOut(200, 500, 0, {}, "Abc", {40, 40, 40});
    return writer.standard(2);
}

} // namespace

int main(int argc, char* argv[]) {
    // Must be set before the application object, whose constructor picks the platform plugin. This
    // way the program needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_seeds FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const QSize small(16, 16);
    const QImage photo = quadrants(small);
    // The whole list is built in memory before the first file is written.
    const QList<std::pair<const char*, QByteArray>> seeds{
        {"bmp-1bit.bmp", bmpOfDepth(1)},
        {"bmp-4bit.bmp", bmpOfDepth(4)},
        {"bmp-8bit.bmp", bmpOfDepth(8)},
        {"bmp-8bit-top-down.bmp", bmpOfDepth(8, true)},
        {"bmp-16bit.bmp", bmpOfDepth(16)},
        {"bmp-24bit.bmp", bmpOfDepth(24)},
        {"bmp-32bit.bmp", bmpOfDepth(32)},
        {"bmp-rle4.bmp", bmpRle4()},
        {"bmp-rle8.bmp", bmpRle8(indexedQuadrants(QSize(13, 7)))},
        {"bmp-core-header.bmp", bmpCoreHeader()},
        {"bmp-bitfields-r5g6b5.bmp", bmpMasked(photo, 40, kR5G6B5)},
        {"bmp-v2-x8r8g8b8-top-down.bmp", bmpMasked(photo, 52, kX8R8G8B8, true)},
        {"bmp-v3-a1r5g5b5.bmp", bmpMasked(withTransparentCorner(photo), 56, kA1R5G5B5)},
        {"bmp-v3-a4r4g4b4.bmp", bmpMasked(withTransparentCorner(photo), 56, kA4R4G4B4)},
        {"ico-bmp-entries.ico",
         ico({{quadrants(QSize(16, 16)), 8}, {withTransparentCorner(quadrants(QSize(32, 32)))}})},
        {"ico-png-entry.ico", ico({{quadrants(QSize(16, 16)), 8},
                                   {withTransparentCorner(quadrants(QSize(32, 32))), 32, true}})},
        {"gif87a.gif", gif87a()},
        {"gif89a-transparent.gif", twoFrameGif()},
        {"gif89a-interlaced.gif", gifInterlaced()},
        {"gif89a-local-palette.gif", gifLocalPalette()},
        {"jpeg-baseline.jpg", jpeg(photo)},
        {"jpeg-progressive.jpg", jpeg(photo, true)},
        {"jpeg-baseline-exif.jpg", withExifOrientation(jpeg(photo), 6)},
        {"jpeg-progressive-exif.jpg", withExifOrientation(jpeg(photo, true), 3)},
        {"jpeg-grey.jpg", jpeg(photo.convertToFormat(QImage::Format_Grayscale8))},
        // Large enough for a preview decoded at a reduced scale.
        {"jpeg-preview-scale-exif.jpg", withExifOrientation(jpeg(quadrants(QSize(600, 560))), 6)},
        {"jpeg-segment-length-short.jpg", jpegWithSegmentLengthOff(jpeg(photo), -1)},
        {"jpeg-junk-between-segments.jpg", jpegWithJunkBetweenSegments(jpeg(photo, true))},
        {"wmf-placeable.wmf", placeableMetafile()},
        {"wmf-standard.wmf", standardMetafile()},
    };
    for (const auto& [name, bytes] : seeds)
        writeFile(folder, QString::fromLatin1(name), bytes);
    return 0;
}
