/*
 * Assembles Windows metafiles byte by byte as input for tests. Record methods append to records_
 * and return the writer, so calls can be chained; standard() or placeable() then adds the headers
 * and the end record around a copy, which leaves the writer usable for more records. The bitmap
 * builders dib() and rleDib() produce the bytes that stretchDib() and dibStretchBlt() embed.
 * Values are written as given, with no check that they make sense together.
 */
#include "metafilewriter.h"

#include <QtEndian>

#include <algorithm>

namespace {

// Keeps the low 16 bits and writes the low byte first. Negative values come out in two's
// complement: -2 becomes FE FF.
void put16(QByteArray& out, int v) {
    const auto u = quint16(qint16(v));
    out.append(char(u & 0xFF));
    out.append(char(u >> 8));
}

// Low word first, so 0x9AC6CDD7 is stored as D7 CD C6 9A.
void put32(QByteArray& out, quint32 v) {
    put16(out, int(v & 0xFFFF));
    put16(out, int(v >> 16));
}

QByteArray wordBytes(std::initializer_list<int> params) {
    QByteArray out;
    for (const int p : params)
        put16(out, p);
    return out;
}

// A BITMAPINFOHEADER and its colour table.
QByteArray dibHeader(int width, int height, int bpp, quint32 compression, quint32 imageSize,
                     const QList<QRgb>& palette) {
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(width));
    // A negative height, the mark of a top-down bitmap, passes through the cast as two's
    // complement.
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, bpp);
    put32(out, compression);
    put32(out, imageSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, quint32(palette.size()));
    put32(out, 0);
    // Colour table entries are stored as blue, green, red and a zero byte, the reverse of the
    // order in which QRgb is usually read.
    for (const QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    return out;
}

} // namespace

// Writes the stated size untouched and leaves maxRecord_ alone, so a caller can produce a record
// whose size disagrees with its parameters.
MetafileWriter& MetafileWriter::rawSize(quint32 sizeWords, quint16 function,
                                        const QByteArray& params) {
    put32(records_, sizeWords);
    put16(records_, function);
    records_.append(params);
    return *this;
}

// Sizes count 16-bit words and include the record's own head: two words of size and one of
// function. Five parameter bytes are padded to six, giving 3 + 6 / 2 = 6 words. The largest size
// is remembered for the file header.
MetafileWriter& MetafileWriter::record(quint16 function, const QByteArray& params) {
    QByteArray p = params;
    if (p.size() & 1)
        p.append('\0');
    const auto size = quint32(3 + p.size() / 2);
    maxRecord_ = std::max(maxRecord_, size);
    return rawSize(size, function, p);
}

MetafileWriter& MetafileWriter::words(quint16 function, std::initializer_list<int> params) {
    return record(function, wordBytes(params));
}

MetafileWriter& MetafileWriter::pen(int style, int width, quint32 color) {
    // The width is stored as a point, of which only x matters; the zero is its y.
    QByteArray p = wordBytes({style, width, 0});
    put32(p, color);
    return record(0x02FA, p);
}

MetafileWriter& MetafileWriter::brush(int style, quint32 color, int hatch) {
    QByteArray p = wordBytes({style});
    put32(p, color);
    put16(p, hatch);
    return record(0x02FC, p);
}

// The count is in points, so {0, 0, 10, 0, 10, 10} is written as 3 followed by six coordinates.
// The function number is a parameter so that other records with this layout can share the code.
MetafileWriter& MetafileWriter::polygon(std::initializer_list<int> xy, quint16 function) {
    QByteArray p = wordBytes({int(xy.size() / 2)});
    for (const int v : xy)
        put16(p, v);
    return record(function, p);
}

MetafileWriter& MetafileWriter::font(int height, int weight, const char* face, int escapement,
                                     int italic, int underline, int strikeOut, int charset,
                                     int width) {
    // The escapement goes in twice, the second time as the orientation of the characters.
    QByteArray p = wordBytes({height, width, escapement, escapement, weight});
    p.append(char(italic));
    p.append(char(underline));
    p.append(char(strikeOut));
    p.append(char(charset));
    p.append(QByteArray(4, '\0'));
    QByteArray name(face);
    // The face name needs its terminating zero; record() adds another byte if the total is odd.
    name.append('\0');
    p.append(name);
    return record(0x02FB, p);
}

MetafileWriter& MetafileWriter::textOut(int x, int y, const QByteArray& text) {
    QByteArray p = wordBytes({int(text.size())});
    p.append(text);
    // The padding has to be added here, as y and x follow the text and must start on a word
    // boundary. The count written before still gives the unpadded length.
    if (text.size() & 1)
        p.append('\0');
    put16(p, y);
    put16(p, x);
    return record(0x0521, p);
}

// The rectangle and the spacing list are optional: an empty list adds nothing. The options word is
// not derived from them, so the caller must keep the two consistent.
MetafileWriter& MetafileWriter::extTextOut(int x, int y, int options, const QList<int>& rect,
                                           const QByteArray& text, const QList<int>& dx) {
    QByteArray p = wordBytes({y, x, int(text.size()), options});
    for (const int v : rect)
        put16(p, v);
    p.append(text);
    if (text.size() & 1)
        p.append('\0');
    for (const int v : dx)
        put16(p, v);
    return record(0x0A32, p);
}

MetafileWriter& MetafileWriter::colorRecord(quint16 function, quint32 color) {
    QByteArray p;
    put32(p, color);
    return record(function, p);
}

MetafileWriter& MetafileWriter::stretchDib(quint32 rop, int x, int y, int w, int h, int srcW,
                                           int srcH, const QByteArray& dib, int usage) {
    QByteArray p;
    put32(p, rop);
    // Parameters run in the reverse order of the drawing call, from the source size back to the
    // destination x. The two zeros are the source origin.
    p.append(wordBytes({usage, srcH, srcW, 0, 0, h, w, y, x}));
    p.append(dib);
    return record(0x0F43, p);
}

MetafileWriter& MetafileWriter::dibStretchBlt(quint32 rop, int x, int y, int w, int h, int srcW,
                                              int srcH, const QByteArray& dib) {
    QByteArray p;
    put32(p, rop);
    // Same order as in stretchDib(), but this record has no colour usage word.
    p.append(wordBytes({srcH, srcW, 0, 0, h, w, y, x}));
    p.append(dib);
    return record(0x0B41, p);
}

MetafileWriter& MetafileWriter::patBlt(quint32 rop, int x, int y, int w, int h) {
    QByteArray p;
    put32(p, rop);
    p.append(wordBytes({h, w, y, x}));
    return record(0x061D, p);
}

QByteArray MetafileWriter::header(int objects, quint32 sizeWords, quint32 maxRecord) {
    // File type 1, a header of 9 words (18 bytes) and version 0x0300.
    QByteArray h = wordBytes({1, 9, 0x0300});
    put32(h, sizeWords);
    put16(h, objects);
    put32(h, maxRecord);
    put16(h, 0);
    return h;
}

// Closes a copy of the records with the end record, three words long with function 0. The file
// size is in words and counts the header: without any records it is (18 + 6) / 2 = 12.
QByteArray MetafileWriter::standard(int objects) const {
    QByteArray body = records_;
    put32(body, 3);
    put16(body, 0);
    const auto size = quint32((18 + body.size()) / 2);
    return header(objects, size, maxRecord_) + body;
}

QByteArray MetafileWriter::placeable(int left, int top, int right, int bottom, int inch,
                                     int objects) const {
    QByteArray p;
    put32(p, 0x9AC6CDD7);
    p.append(wordBytes({0, left, top, right, bottom, inch}));
    put32(p, 0);
    quint16 sum = 0;
    // The checksum is the XOR of the ten words written so far, so it must be computed after every
    // other field and appended last.
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(p.constData() + 2 * i);
    put16(p, sum);
    return p + standard(objects);
}

// Pixels are given row by row from the top, as palette indexes up to 8 bits and as 0xRRGGBB above
// that. Bottom-up bitmaps store the last row first. Rows are padded to four bytes: 3 pixels of 24
// bits take 9 bytes and occupy 12.
QByteArray MetafileWriter::dib(int width, int height, int bpp, const QList<QRgb>& palette,
                               const QList<quint32>& pixels, bool topDown) {
    QByteArray out = dibHeader(width, topDown ? -height : height, bpp, 0, 0, palette);
    const int stride = ((width * bpp + 31) / 32) * 4;
    for (int i = 0; i < height; ++i) {
        const int row = topDown ? i : height - 1 - i;
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const quint32 v = pixels[row * width + x];
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const int bit = x * bpp;
                // The leftmost pixel takes the highest bits. At 4 bits, pixel 0 is shifted by 4
                // and pixel 1 by 0. An index too large for its bits would spill into its
                // neighbour.
                line[bit / 8] = char(quint8(line[bit / 8]) | (v << (8 - bpp - bit % 8)));
                break;
            }
            case 16: {
                // Keeps the top five bits of each channel, so 0xFF0000 becomes 31 << 10 = 0x7C00.
                const quint32 c = ((v >> 19 & 31) << 10) | ((v >> 11 & 31) << 5) | (v >> 3 & 31);
                line[2 * x] = char(c & 0xFF);
                line[2 * x + 1] = char(c >> 8);
                break;
            }
            // Handles 24 and 32 bits; at 32 the fourth byte keeps the zero from the row's initial
            // fill.
            default: {
                const int n = bpp / 8;
                line[n * x] = char(v & 0xFF);
                line[n * x + 1] = char((v >> 8) & 0xFF);
                line[n * x + 2] = char((v >> 16) & 0xFF);
                break;
            }
            }
        }
        out.append(line);
    }
    return out;
}

// The stream is appended as it is, already encoded by the caller. Compression is 1 for 8-bit data
// and 2 for anything else, and the image size field holds the stream's length, since it cannot be
// worked out from the dimensions.
QByteArray MetafileWriter::rleDib(int width, int height, int bpp, const QList<QRgb>& palette,
                                  const QByteArray& stream) {
    return dibHeader(width, height, bpp, bpp == 8 ? 1 : 2, quint32(stream.size()), palette) +
           stream;
}
