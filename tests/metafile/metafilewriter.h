#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>

#include <initializer_list>

// Builds metafiles record by record for tests. Parameters are given in file
// order; colours are 0x00BBGGRR as files store them.
class MetafileWriter {
public:
    static constexpr quint32 rgb(int r, int g, int b) {
        return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16);
    }
    static constexpr quint32 paletteIndex(int i) { return 0x01000000u | quint32(i); }

    // Raw record: function and its parameter bytes (padded to a word).
    MetafileWriter& record(quint16 function, const QByteArray& params);
    // Record whose parameters are all 16-bit words.
    MetafileWriter& words(quint16 function, std::initializer_list<int> params);
    // Record with an explicit size field, for malformed files.
    MetafileWriter& rawSize(quint32 sizeWords, quint16 function, const QByteArray& params);

    MetafileWriter& windowOrg(int x, int y) { return words(0x020B, {y, x}); }
    MetafileWriter& windowExt(int x, int y) { return words(0x020C, {y, x}); }
    MetafileWriter& viewportOrg(int x, int y) { return words(0x020D, {y, x}); }
    MetafileWriter& viewportExt(int x, int y) { return words(0x020E, {y, x}); }
    MetafileWriter& mapMode(int mode) { return words(0x0103, {mode}); }
    MetafileWriter& pen(int style, int width, quint32 color);
    MetafileWriter& brush(int style, quint32 color, int hatch = 0);
    MetafileWriter& nullPen() { return pen(5, 0, 0); }
    MetafileWriter& select(int index) { return words(0x012D, {index}); }
    MetafileWriter& deleteObject(int index) { return words(0x01F0, {index}); }
    MetafileWriter& rectangle(int l, int t, int r, int b) { return words(0x041B, {b, r, t, l}); }
    MetafileWriter& ellipse(int l, int t, int r, int b) { return words(0x0418, {b, r, t, l}); }
    MetafileWriter& polygon(std::initializer_list<int> xy, quint16 function = 0x0324);
    MetafileWriter& font(int height, int weight, const char* face, int escapement = 0,
                         int italic = 0, int underline = 0, int strikeOut = 0, int charset = 0,
                         int width = 0);
    MetafileWriter& textOut(int x, int y, const QByteArray& text);
    MetafileWriter& extTextOut(int x, int y, int options, const QList<int>& rect,
                               const QByteArray& text, const QList<int>& dx = {});
    MetafileWriter& colorRecord(quint16 function, quint32 color);
    MetafileWriter& stretchDib(quint32 rop, int x, int y, int w, int h, int srcW, int srcH,
                               const QByteArray& dib, int usage = 0);
    MetafileWriter& dibStretchBlt(quint32 rop, int x, int y, int w, int h, int srcW, int srcH,
                                  const QByteArray& dib);
    MetafileWriter& patBlt(quint32 rop, int x, int y, int w, int h);

    // Whole files.
    QByteArray placeable(int left, int top, int right, int bottom, int inch, int objects) const;
    QByteArray standard(int objects) const;

    // A packed bitmap: top-down rows of palette indices (bpp <= 8) or
    // 0xRRGGBB values (16, 24, 32). Stored bottom-up unless topDown.
    static QByteArray dib(int width, int height, int bpp, const QList<QRgb>& palette,
                          const QList<quint32>& pixels, bool topDown = false);
    // A run-length bitmap from its encoded stream (bpp 4 or 8).
    static QByteArray rleDib(int width, int height, int bpp, const QList<QRgb>& palette,
                             const QByteArray& stream);
    static QByteArray header(int objects, quint32 sizeWords, quint32 maxRecord);

    const QByteArray& records() const { return records_; }

private:
    QByteArray records_;
    quint32 maxRecord_ = 3;
};
