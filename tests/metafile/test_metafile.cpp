/*
 * Feeds hand-built and stored metafiles to play() and isMetafile() and checks what comes back:
 * recognition, image size, pixels or error number. The data slots build files with MetafileWriter,
 * or take them from fixtures, and add them as named rows; the slot of the same name then plays a
 * row. Pixel expectations are Probe values, which check() counts through matches(), while
 * comparisons with stored references use meanDifference() and inkBounds(). Object numbers in the
 * records depend on creation order, since a new object takes the lowest free slot, so adding an
 * object to a case can shift the numbers selected later.
 */
#include "metafilewriter.h"

#include "metafile/metafile.h"
#include "platform/window/error.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTest>

#include <random>

using platform::Error;
using platform::metafile::isMetafile;
using platform::metafile::play;
using W = MetafileWriter;

namespace {

// Expected colour meaning "dark text ink" rather than one exact colour.
constexpr QRgb kInk = 0x01000000;
// The two special expectations can't be mistaken for real colours: qRgb() sets alpha to 255, while
// kInk has alpha 1 and kClear alpha 0. An expected colour must therefore be built with qRgb(), or
// it may be taken for one of these two.
constexpr QRgb kClear = 0x00000000;

// Share of pixels in an area that must match a colour.
struct Probe {
    QRect area;
    QRgb color = 0;
    // Both bounds are inclusive shares from 0 to 1. The defaults demand that every pixel matches,
    // and 0 with 0 demands that none does.
    double minShare = 1;
    double maxShare = 1;
};

// One pixel gives a share of exactly 0 or 1, so the bounds 1 and 1 simply mean that it must match.
Probe at(int x, int y, QRgb color) {
    return {QRect(x, y, 1, 1), color, 1, 1};
}
// Leaving out maxShare accepts any amount above the minimum. Give both bounds where too much of
// the colour is wrong too, as with hatches and dashes.
Probe share(QRect area, QRgb color, double minShare, double maxShare = 1) {
    return {area, color, minShare, maxShare};
}
// This says only that the colour is absent, not what is there instead. An area wholly outside the
// image still fails, because check() rejects it before counting.
Probe none(QRect area, QRgb color) {
    return {area, color, 0, 0};
}

// The player's image is premultiplied and pixel() returns the stored value, so a half-covered red
// edge reads 0x80800000. Undoing that gives 0x80FF0000, which makes the channel comparison
// independent of coverage; opaque pixels stay as they are.
bool matches(QRgb pixel, QRgb expected) {
    const QRgb p = qUnpremultiply(pixel);
    // Alpha alone decides here, so a faint antialiasing fringe below 32 still counts as clear
    // whatever its colour.
    if (expected == kClear)
        return qAlpha(p) < 32;
    // Darkness is judged by qGray(), which puts pure blue at 39 and pure red at 87, so both count
    // as ink. Pure green at 127 and yellow at 215 do not. Ink probes next to red or blue shapes
    // will count those shapes as well.
    if (expected == kInk)
        return qAlpha(p) > 128 && qGray(p) < 110;
    // Nearly full coverage is required, and each channel may be off by up to 40: where 255 is
    // expected, 215 passes and 214 fails. Probes for exact colours should therefore stay away from
    // blended edges.
    return qAlpha(p) > 224 && std::abs(qRed(p) - qRed(expected)) <= 40 &&
           std::abs(qGreen(p) - qGreen(expected)) <= 40 &&
           std::abs(qBlue(p) - qBlue(expected)) <= 40;
}

// Gives an empty string when the probe holds and a message for the test log when it does not, so
// callers test isEmpty().
QString check(const QImage& image, const Probe& probe) {
    // The area is cut to the image and the share is taken of what is left. An area with nothing
    // left is a failure, otherwise a none() probe beside the image would pass without looking at
    // anything.
    const QRect area = probe.area & image.rect();
    if (area.isEmpty())
        return QStringLiteral("probe outside image");
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += matches(image.pixel(x, y), probe.color);
    const double s = double(hits) / (area.width() * area.height());
    // The small slack keeps a share that lies exactly on a bound from failing through rounding in
    // the division.
    if (s + 1e-9 < probe.minShare || s - 1e-9 > probe.maxShare)
        return QStringLiteral("area %1,%2 %3x%4: share %5 of #%6 (want %7..%8), first pixel #%9")
            .arg(area.x())
            .arg(area.y())
            .arg(area.width())
            .arg(area.height())
            .arg(s)
            .arg(probe.color, 8, 16, QLatin1Char('0'))
            .arg(probe.minShare)
            .arg(probe.maxShare)
            .arg(image.pixel(area.topLeft()), 8, 16, QLatin1Char('0'));
    return {};
}

// 100 x 100 pixels: one unit per pixel at 96 dpi.
QImage canvas(const W& w, int objects = 8) {
    return play(w.placeable(0, 0, 100, 100, 96, objects), 96);
}

// Solid brush and no pen, the usual setup for fill probes.
W& solid(W& w, quint32 color) {
    // Counts on an object table that is still empty: the brush takes slot 0 and the pen slot 1. A
    // caller that creates another object afterwards has to select it as 2.
    w.brush(0, color).select(0).nullPen().select(1);
    return w;
}

// Lowest byte first, so 0x9AC6CDD7 becomes D7 CD C6 9A.
QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}
// Takes plain ints and keeps their low 16 bits, so signed coordinates and unsigned values can be
// mixed in one list: -100 becomes 9C FF and 0xFFFF becomes FF FF.
QByteArray le16s(std::initializer_list<int> vs) {
    QByteArray b;
    for (int v : vs) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    }
    return b;
}

// Returns 0 when the file plays, so an expected number can be compared directly. Only
// platform::Error is turned into a number; another exception passes on to the caller.
int errorOf(const QByteArray& bytes, double dpi = 96) {
    try {
        play(bytes, dpi);
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}

int inkCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += matches(image.pixel(x, y), kInk);
    return n;
}

// Starts from a null rectangle, which a union ignores, so the first ink pixel alone sets the
// bounds. Without ink the result stays null, with width and height 0.
QRect inkBounds(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (matches(image.pixel(x, y), kInk))
                r |= QRect(x, y, 1, 1);
    return r;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// Swaps the byte order between the two worlds: kRed is 0xFFFF0000 as a QRgb and 0x000000FF in a
// file. The alpha byte is dropped.
constexpr quint32 fileColor(QRgb c) {
    return W::rgb(qRed(c), qGreen(c), qBlue(c));
}

// Two by two: red, green over blue, white.
const QList<quint32> kQuadRgb = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
// Index i names entry i, so this table with the indices below describes the same picture as
// kQuadRgb. That lets one list of probes serve true-colour and palette bitmaps alike.
const QList<QRgb> kQuadPalette = {kRed, kGreen, kBlue, kWhite};
const QList<quint32> kQuadIndices = {0, 1, 2, 3};
// The quad drawn over 0..50 shows each colour in one quarter.
const QList<Probe> kQuadProbes = {at(12, 12, kRed), at(37, 12, kGreen), at(12, 37, kBlue),
                                  at(37, 37, kWhite), at(75, 75, kClear)};

} // namespace

// Makes Probe, and through it QList<Probe>, known to the meta-type system that carries the data
// columns. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Probe)

class TestMetafile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs private slots in the order declared here. A slot whose name ends in _data is
    // not a test: it is called first to fill the rows for the slot it is named after.
    void detection_data();
    void detection();
    void sizing_data();
    void sizing();
    void drawing_data();
    void drawing();
    void text_data();
    void text();
    void fontHeightsAndFaces();
    void rasterOps_data();
    void rasterOps();
    void maskPairKeepsBackground();
    void objectTable();
    void badFiles_data();
    void badFiles();
    void heavyFilesFinish();
    void producers_data();
    void producers();
    void realWorld_data();
    void realWorld();
    void mutations();
};

// ------------------------------------------------------------------ detection

void TestMetafile::detection_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("metafile");
    W w;
    w.rectangle(0, 0, 1, 1);
    QTest::newRow("placeable") << w.placeable(0, 0, 10, 10, 96, 0) << true;
    // Recognition needs just the four key bytes. It is no promise that the file plays: a placeable
    // header cut to 15 bytes gives error 481 in badFiles.
    QTest::newRow("placeable key alone") << le32(0x9AC6CDD7) << true;
    QTest::newRow("standard") << w.standard(0) << true;
    // The first three words of a standard header are type, header size in words and version.
    // mid(6) drops the writer's own three so that others can stand in front of the same remainder;
    // here they are type 2 and version 0x0100.
    QTest::newRow("standard on disk") << (le16s({2, 9, 0x0100}) + w.standard(0).mid(6)) << true;
    QTest::newRow("empty") << QByteArray() << false;
    // The length is passed because the bytes contain a zero, at which a plain string would end.
    QTest::newRow("short") << QByteArray("\x01\x00\x09", 3) << false;
    QTest::newRow("bad version") << (le16s({1, 9, 0x0200}) + w.standard(0).mid(6)) << false;
    QTest::newRow("bad header size") << (le16s({1, 8, 0x0300}) + w.standard(0).mid(6)) << false;
    // An enhanced metafile also starts with 1, but as a 32-bit number. Read as words that is 1, 0
    // where a standard file has 1, 9, so the second word tells them apart.
    QTest::newRow("enhanced metafile") << (le32(1) + le32(108) + QByteArray(100, '\0')) << false;
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n0000000000000000", 24) << false;
}

void TestMetafile::detection() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, metafile);
    QCOMPARE(isMetafile(bytes), metafile);
}

// --------------------------------------------------------------------- sizing

void TestMetafile::sizing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QSize>("size");
    // Wrapping leaves the writer unchanged, so one set of records serves several headers with
    // different boxes and resolutions.
    W w;
    w.rectangle(0, 0, 1, 1);
    QTest::newRow("inch square at 96")
        << w.placeable(0, 0, 1440, 1440, 1440, 0) << 96.0 << QSize(96, 96);
    // The box is 1000 by 500 units at 1000 units to the inch, thus 1 by 0.5 inch, or 200 by 100
    // pixels at 200 dpi. Only the distances count, not where the box starts.
    QTest::newRow("offset box at 200")
        << w.placeable(-500, 100, 500, 600, 1000, 0) << 200.0 << QSize(200, 100);
    // A height of 333 / 1000 inch at 96 dpi is 31.968 pixels; cutting off instead of rounding
    // would give 31.
    QTest::newRow("rounds") << w.placeable(0, 0, 1000, 333, 1000, 0) << 96.0 << QSize(96, 32);
    QTest::newRow("reversed box") << w.placeable(100, 100, 0, 0, 96, 0) << 96.0 << QSize(100, 100);
    W s;
    s.windowOrg(0, 0).windowExt(2880, 1440).rectangle(0, 0, 10, 10);
    // A standard file names no resolution, so the window counts as twips, 1440 to the inch: 2880 /
    // 1440 * 96 = 192 pixels wide and 96 high.
    QTest::newRow("standard uses window in twips") << s.standard(0) << 96.0 << QSize(192, 96);
    W flipped;
    flipped.windowOrg(0, 1440).windowExt(1440, -1440).rectangle(0, 0, 10, 10);
    // The negative height turns the y axis but not the image: its size comes from the absolute
    // value, 1440 twips or one inch.
    QTest::newRow("standard with y up") << flipped.standard(0) << 192.0 << QSize(192, 192);
}

void TestMetafile::sizing() {
    QFETCH(QByteArray, bytes);
    QFETCH(double, dpi);
    QFETCH(QSize, size);
    const QImage image = play(bytes, dpi);
    QCOMPARE(image.size(), size);
    // matches() undoes premultiplication on this image, so another alpha format would spoil the
    // colour checks in the other tests.
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
}

// -------------------------------------------------------------------- drawing

void TestMetafile::drawing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<Probe>>("probes");

    const quint32 red = fileColor(kRed);
    const quint32 green = fileColor(kGreen);
    const quint32 blue = fileColor(kBlue);
    // The file is finished inside this call, so the writer need not outlive its block. A fresh
    // writer per case also starts the object slots at 0 again.
    auto row = [](const char* name, const W& w, QList<Probe> probes, int objects = 8) {
        QTest::newRow(name) << w.placeable(0, 0, 100, 100, 96, objects) << probes;
    };

    // Shapes.
    {
        W w;
        solid(w, red).rectangle(10, 10, 60, 40);
        row("rectangle", w, {at(35, 25, kRed), at(5, 5, kClear), at(70, 50, kClear)});
    }
    {
        W w;
        // Pen and brush take slots 0 and 1. The six-pixel pen is centred on the edge, so x = 20
        // lies in the middle of the line, and brush style 1 leaves the inside empty.
        w.pen(0, 6, blue).select(0).brush(1, 0).select(1).rectangle(20, 20, 80, 80);
        row("rectangle outline", w, {at(20, 50, kBlue), at(80, 50, kBlue), at(50, 50, kClear)});
    }
    {
        W w;
        solid(w, green).ellipse(10, 10, 90, 90);
        // The probe at 14,14 is inside the bounding box but about 51 pixels from the centre,
        // beyond the radius of 40, so a filled box would fail.
        row("ellipse", w, {at(50, 50, kGreen), at(14, 14, kClear), at(50, 12, kGreen)});
    }
    {
        W w;
        solid(w, green).polygon({10, 90, 50, 10, 90, 90});
        row("polygon", w, {at(50, 70, kGreen), at(15, 20, kClear), at(85, 20, kClear)});
    }
    for (const int mode : {1, 2}) {
        // Two overlapping squares in one polypolygon: the overlap is a hole
        // only in alternate mode.
        W w;
        solid(w, blue).words(0x0106, {mode});
        // The number of polygons comes first, then the point count of each, then all points as x,
        // y pairs. Both squares run in the same direction, so in the overlap the windings add up
        // to 2 and winding mode fills it; opposite directions would leave a hole in both modes.
        w.record(0x0538,
                 le16s({2, 4, 4, 10, 10, 60, 10, 60, 60, 10, 60, 40, 40, 90, 40, 90, 90, 40, 90}));
        row(mode == 1 ? "polypolygon alternate" : "polypolygon winding", w,
            {at(20, 20, kBlue), at(80, 80, kBlue), at(50, 50, mode == 1 ? kClear : kBlue),
             at(80, 20, kClear)});
    }
    {
        W w;
        w.pen(0, 8, red).select(0).polygon({10, 50, 90, 50}, 0x0325);
        row("polyline", w, {at(50, 50, kRed), at(12, 50, kRed), at(50, 40, kClear)});
    }
    {
        W w;
        // Point records store y before x, so {20, 10} is the point 10,20. The path runs along y =
        // 20 to x = 90 and then down to y = 80.
        w.pen(0, 6, red).select(0).words(0x0214, {20, 10}).words(0x0213, {20, 90});
        w.words(0x0213, {80, 90}); // continues from the current position
        row("move and line", w,
            {at(50, 20, kRed), at(90, 50, kRed), at(50, 50, kClear), at(5, 20, kClear)});
    }
    {
        W w;
        // Corner height and width come first, then bottom, right, top and left. A corner ellipse
        // of 40 has radius 20 around 30,30, and 12,12 is about 25 away from there, so it must stay
        // clear.
        solid(w, red).words(0x061C, {40, 40, 90, 90, 10, 10});
        row("round rectangle", w,
            {at(50, 50, kRed), at(50, 12, kRed), at(12, 12, kClear), at(88, 88, kClear)});
    }
    // Start at three o'clock, end at twelve: counter-clockwise covers the
    // upper right quarter.
    {
        W w;
        // Parameters run backwards: end point y and x, start point y and x, then the box as
        // bottom, right, top, left. The start is thus 90,50 and the end 50,10.
        solid(w, red).words(0x081A, {10, 50, 50, 90, 90, 90, 10, 10});
        row("pie", w,
            {at(65, 35, kRed), at(35, 35, kClear), at(35, 65, kClear), at(65, 65, kClear)});
    }
    {
        W w;
        // The same points as the pie, but closed by the straight line x - y = 40. At 75,25 the
        // difference is 50, beyond the line and painted; at 60,40 it is 20, which a pie would
        // paint and a chord must not.
        solid(w, red).words(0x0830, {10, 50, 50, 90, 90, 90, 10, 10});
        row("chord", w, {at(75, 25, kRed), at(60, 40, kClear), at(35, 65, kClear)});
    }
    {
        W w;
        w.pen(0, 6, blue).select(0).words(0x0817, {10, 50, 50, 90, 90, 90, 10, 10});
        row("arc", w, {at(78, 22, kBlue), at(22, 78, kClear), at(50, 50, kClear)});
    }
    {
        W w;
        // After the colour come y and x, so this is the pixel 30,40. Its right and lower
        // neighbours are probed to make sure that exactly one pixel is set there.
        w.record(0x041F, le32(red) + le16s({40, 30}));
        row("set pixel", w, {at(30, 40, kRed), at(31, 40, kClear), at(30, 41, kClear)});
    }
    {
        W w;
        w.pen(2, 1, 0).select(0).words(0x0214, {50, 0}).words(0x0213, {50, 100});
        // A solid line would give 1 and a missing one 0. The two bounds accept a dotted line
        // without fixing where its dots begin.
        row("dotted pen", w, {share(QRect(0, 50, 100, 1), kInk, 0.3, 0.7)});
    }
    {
        // Drawing mode black paints whatever the brush colour.
        W w;
        solid(w, red).words(0x0104, {1}).rectangle(10, 10, 50, 50);
        w.words(0x0104, {11}).rectangle(50, 50, 90, 90); // no-op mode
        row("drawing modes", w, {at(30, 30, kBlack), at(70, 70, kClear)});
    }

    // Brushes.
    {
        W w;
        // Background mode 1 keeps the gaps of the hatch unpainted. In the next case the default
        // mode fills them with the background colour instead.
        w.words(0x0102, {1}).brush(2, 0, 1).select(0).nullPen().select(1).rectangle(0, 0, 100, 100);
        // Vertical hatching: one row crosses some lines and gaps; one column
        // is either all line or all gap.
        row("vertical hatch", w,
            {share(QRect(0, 50, 100, 1), kInk, 0.05, 0.3),
             share(QRect(0, 50, 100, 1), kClear, 0.6, 0.95)});
    }
    {
        W w;
        w.colorRecord(0x0201, fileColor(kYellow)).brush(2, 0, 0).select(0).nullPen().select(1);
        w.rectangle(0, 0, 100, 100);
        row("horizontal hatch on opaque background", w,
            {share(QRect(50, 0, 1, 100), kInk, 0.05, 0.3),
             share(QRect(50, 0, 1, 100), kYellow, 0.6, 0.95),
             none(QRect(0, 0, 99, 99), kClear)}); // without a pen the last row and column stay out
    }
    {
        // Two by two checker as a pattern, anchored at the image origin.
        const QByteArray pattern = W::dib(2, 2, 24, {}, {0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000});
        W w;
        // The pattern repeats every two pixels from the image origin, not from the shape: 50,50
        // has two even coordinates and shows the same red as 0,0, and 51,50 the blue of 1,0.
        w.record(0x0142, le16s({5, 0}) + pattern).select(0).nullPen().select(1);
        w.rectangle(0, 0, 100, 100);
        row("bitmap pattern brush", w,
            {at(0, 0, kRed), at(1, 0, kBlue), at(0, 1, kBlue), at(1, 1, kRed), at(50, 50, kRed),
             at(51, 50, kBlue)});
    }
    {
        W w;
        // The entries are red, green and blue in file byte order, so index 2 is blue. A palette
        // occupies an object slot like the rest: palette 0, first brush 1, pen 2, second brush 3.
        w.record(0x00F7, le16s({0x0300, 3}) + le32(0x0000FF) + le32(0x00FF00) + le32(0xFF0000));
        w.words(0x0234, {0}).words(0x0035, {});
        w.brush(0, W::paletteIndex(2)).select(1).nullPen().select(2).rectangle(0, 0, 50, 100);
        // Changing the selected palette changes later lookups.
        w.record(0x0037, le16s({2, 1}) + le32(0x00FFFF)).brush(0, W::paletteIndex(2)).select(3);
        w.rectangle(50, 0, 100, 100);
        row("palette colours", w, {at(25, 50, kBlue), at(75, 50, kYellow)});
    }

    // Clipping and saved states.
    {
        W w;
        solid(w, red).words(0x0416, {50, 50, 20, 20}).rectangle(0, 0, 100, 100);
        row("intersect clip", w, {at(30, 30, kRed), at(10, 10, kClear), at(70, 70, kClear)});
    }
    {
        W w;
        solid(w, red).words(0x0415, {50, 50, 20, 20}).rectangle(0, 0, 100, 100);
        row("exclude clip", w, {at(30, 30, kClear), at(10, 10, kRed), at(70, 70, kRed)});
    }
    {
        W w;
        // The clip 0..30 moves by 40 both ways to 40..70. The probe at 10,10 would show red if the
        // offset were ignored, the one at 80,80 if the clip were lost.
        solid(w, red).words(0x0416, {30, 30, 0, 0}).words(0x0220, {40, 40});
        w.rectangle(0, 0, 100, 100);
        row("offset clip", w, {at(50, 50, kRed), at(10, 10, kClear), at(80, 80, kClear)});
    }
    {
        W w;
        // A negative argument counts back from the newest saved state, so -1 undoes one save.
        solid(w, red).words(0x001E, {}).words(0x0416, {50, 50, 20, 20}).words(0x0127, {-1});
        w.rectangle(0, 0, 100, 100);
        row("restore undoes clip", w, {at(10, 10, kRed), at(70, 70, kRed)});
    }
    {
        W w;
        solid(w, red).brush(0, green).words(0x001E, {}).select(2).words(0x001E, {});
        // A positive argument names a state by its place in the stack. State 1 was saved with the
        // red brush and state 2 with the green one, so reading the 1 as one step back would paint
        // green.
        w.words(0x0127, {1}).rectangle(0, 0, 100, 100); // back to the first saved state
        row("restore undoes selection", w, {at(50, 50, kRed)});
    }
    {
        // A region of two rectangles selected as the clip.
        QByteArray region = le16s({0, 6}) + le32(0) + le16s({0, 2, 0, 10, 10, 90, 90});
        // A scan holds the count of x values, top, bottom, the left and right pairs, and the count
        // again. This one is the square 10..40, the next 60..90, which leaves the middle and the
        // other two corners outside the clip.
        region += le16s({2, 10, 40, 10, 40, 2});
        region += le16s({2, 60, 90, 60, 90, 2});
        W w;
        solid(w, red).record(0x06FF, region).words(0x012C, {2}).rectangle(0, 0, 100, 100);
        // Selecting an index without a region lifts the clip again.
        w.brush(0, blue).select(3).words(0x012C, {0}).rectangle(0, 95, 100, 100);
        row("clip region", w,
            {at(20, 20, kRed), at(70, 70, kRed), at(70, 20, kClear), at(50, 50, kClear),
             at(50, 97, kBlue)});
    }
    {
        QByteArray region = le16s({0, 6}) + le32(0) + le16s({0, 1, 0, 20, 20, 60, 60});
        region += le16s({2, 20, 60, 20, 60, 2});
        W w;
        // The fill record names both objects itself, region 0 and brush 1, so neither is selected
        // first. The region's slot comes before the brush's because it is created first.
        w.record(0x06FF, region).brush(0, blue).record(0x0228, le16s({0, 1}));
        row("fill region", w, {at(40, 40, kBlue), at(70, 70, kClear)});
    }

    {
        // Region at 10..50 over a red fill on the right: painted with the
        // current brush, framed 4 units wide with another, then inverted.
        QByteArray region = le16s({0, 6}) + le32(0) + le16s({0, 1, 0, 10, 10, 50, 50});
        region += le16s({2, 10, 50, 10, 50, 2});
        W w;
        w.brush(0, red).select(0).nullPen().select(1).rectangle(30, 0, 100, 100);
        w.record(0x06FF, region).brush(0, green).select(3).words(0x012B, {2});
        // Region 2, brush 4, then the frame's height and width. The inversion that follows turns
        // the painted green into magenta and the blue frame into yellow, so a probe tells whether
        // both earlier steps took place. The frame spans 10..14 and 46..50, hence the probes at x
        // = 12 and 47.
        w.brush(0, blue).record(0x0429, le16s({2, 4, 4, 4}));
        w.words(0x012A, {2});
        row("paint, frame and invert region", w,
            {at(20, 20, qRgb(255, 0, 255)), at(12, 30, kYellow), at(40, 40, qRgb(255, 0, 255)),
             at(47, 30, kYellow), at(70, 30, kRed), at(5, 5, kClear)});
    }

    // Mapping.
    {
        W w;
        // 1000 units spread over 100 pixels make ten units a pixel, so 500..1000 lands on 50..100.
        solid(w, red).windowOrg(0, 0).windowExt(1000, 1000).rectangle(500, 500, 1000, 1000);
        row("window extent", w, {at(75, 75, kRed), at(25, 25, kClear)});
    }
    {
        W w;
        // The top edge is y = 100 and values fall going down, so y from 0 to 50 covers the rows
        // 50..100.
        solid(w, red).windowOrg(0, 100).windowExt(100, -100).rectangle(0, 0, 50, 50);
        row("window with y up", w, {at(25, 75, kRed), at(25, 25, kClear)});
    }
    {
        W w;
        // Offsets are y first as well, so the window origin moves to x = -50. Unit 0 then appears
        // at pixel 50, and the square covers 50..70.
        solid(w, red).words(0x020F, {0, -50}).rectangle(0, 0, 20, 20);
        row("offset window origin", w, {at(60, 10, kRed), at(10, 10, kClear)});
    }
    {
        W w;
        // The four words are y divisor, y factor, x divisor and x factor: 100 * 2 / 1 = 200 both
        // ways. With a window of 200 units, 100..200 falls on 50..100.
        solid(w, red).windowExt(100, 100).words(0x0410, {1, 2, 1, 2});
        w.rectangle(100, 100, 200, 200);
        row("scale window extent", w, {at(75, 75, kRed), at(25, 25, kClear)});
    }
    {
        W w;
        // The window of 100 units is squeezed into 50 pixels starting at 50, so unit 0 lies at
        // pixel 50 and unit 100 at pixel 100. The probe at 45,75 catches a lost origin.
        solid(w, red).mapMode(8).windowExt(100, 100).viewportExt(50, 50).viewportOrg(50, 50);
        w.rectangle(0, 0, 100, 100);
        row("viewport", w, {at(75, 75, kRed), at(25, 25, kClear), at(45, 75, kClear)});
    }
    {
        // Tenths of a millimetre with y up: 254 units are one inch (96 px).
        W w;
        // 100 units are 100 / 254 * 96, about 38 pixels. The square therefore covers x 0..38 and y
        // 38..76; negative y lies below the origin because this mode counts upwards.
        solid(w, red).mapMode(2).rectangle(0, -100, 100, -200);
        row("metric mode", w, {at(20, 55, kRed), at(60, 55, kClear), at(20, 20, kClear)});
    }
    {
        W w;
        // A window of 100 by 50 can't fill 100 by 100 with equal scales, so the height shrinks to
        // 50 pixels. A stretched picture would colour 50,75 as well.
        solid(w, red).mapMode(7).windowExt(100, 50).viewportExt(100, 100);
        w.rectangle(0, 0, 100, 50);
        row("isotropic keeps aspect", w, {at(50, 25, kRed), at(50, 75, kClear)});
    }

    // Bitmaps.
    const QByteArray quad24 = W::dib(2, 2, 24, {}, kQuadRgb);
    {
        W w;
        // 0x00CC0020 copies the source. Two bitmap pixels a side grow to 25 each, so the probes at
        // 12 and 37 sit in the middle of the quarters, away from blended edges.
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, quad24);
        row("stretched bitmap 24 bit", w, kQuadProbes);
    }
    {
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, W::dib(2, 2, 32, {}, kQuadRgb));
        row("stretched bitmap 32 bit", w, kQuadProbes);
    }
    {
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, W::dib(2, 2, 16, {}, kQuadRgb));
        row("stretched bitmap 16 bit", w, kQuadProbes);
    }
    {
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, W::dib(2, 2, 8, kQuadPalette, kQuadIndices));
        row("stretched bitmap 8 bit", w, kQuadProbes);
    }
    {
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, W::dib(2, 2, 4, kQuadPalette, kQuadIndices));
        row("stretched bitmap 4 bit", w, kQuadProbes);
    }
    {
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2,
                     W::dib(2, 2, 1, {kBlack, kWhite}, {0, 1, 1, 0}));
        row("stretched bitmap 1 bit", w,
            {at(12, 12, kBlack), at(37, 12, kWhite), at(12, 37, kWhite), at(37, 37, kBlack)});
    }
    {
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, W::dib(2, 2, 24, {}, kQuadRgb, true));
        row("top-down bitmap", w, kQuadProbes);
    }
    {
        W w;
        w.dibStretchBlt(0x00CC0020, 0, 0, 50, 50, 2, 2, quad24);
        row("stretch blit", w, kQuadProbes);
    }
    {
        W w;
        // This record carries only one size, 2 by 2, for source and destination alike. A window of
        // four units makes a unit 25 pixels, which brings the quad to 0..50 where the shared
        // probes expect it.
        w.windowExt(4, 4).record(0x0940, le32(0x00CC0020) + le16s({0, 0, 2, 2, 0, 0}) + quad24);
        row("bit blit", w, kQuadProbes);
    }
    {
        W w;
        // The words are colour usage, scan count 2, first scan 0, source y and x, height and
        // width, and destination y and x.
        w.windowExt(4, 4).record(0x0D33, le16s({0, 2, 0, 0, 0, 2, 2, 0, 0}) + quad24);
        row("bits to device", w, kQuadProbes);
    }
    {
        // Without a bitmap the source is the picture itself, which is not
        // replayed; brush-only operations still paint.
        W w;
        solid(w, red).rectangle(0, 0, 100, 100).brush(0, blue).select(2);
        // Without a bitmap one unused word follows the source point. This copy aims at 0..50 and
        // must leave the red there, while the next record, a brush copy, paints blue at 50..100.
        w.record(0x0940, le32(0x00CC0020) + le16s({0, 0, 0, 50, 50, 0, 0}));
        w.record(0x0940, le32(0x00F00021) + le16s({0, 0, 0, 50, 50, 50, 50}));
        row("bit blit without bitmap", w, {at(25, 25, kRed), at(75, 75, kBlue)});
    }
    {
        // Only the upper half of a 2 x 4 bitmap, from its bottom-up origin.
        const QByteArray tall =
            W::dib(2, 4, 24, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0, 0, 0});
        W w;
        // After the usage come source height and width, source y and x, and the destination in the
        // same order. Source y counts from the bottom row, so 2 skips the two black rows; counted
        // from the top it would pick exactly those, and the probes would fail.
        QByteArray p = le32(0x00CC0020) + le16s({0, 2, 2, 2, 0, 50, 50, 0, 0});
        w.record(0x0F43, p + tall);
        row("bitmap source rectangle", w, kQuadProbes);
    }
    {
        // Compressed bits handed over as a whole PNG file.
        QImage quad(2, 2, QImage::Format_RGB32);
        quad.setPixel(0, 0, kRed);
        quad.setPixel(1, 0, kGreen);
        quad.setPixel(0, 1, kBlue);
        quad.setPixel(1, 1, kWhite);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        quad.save(&buffer, "PNG");
        // A 40-byte header with bit count 0 and compression 5, followed by the length of the
        // embedded file. Depth and colours come from the PNG itself, so there is no colour table
        // in between.
        QByteArray dib = le32(40) + le32(2) + le32(2) + le16s({1, 0}) + le32(5) +
                         le32(quint32(png.size())) + QByteArray(16, '\0');
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, dib + png);
        row("bitmap as png", w, kQuadProbes);
    }
    {
        // Colour table of palette indices.
        W w;
        w.record(0x00F7, le16s({0x0300, 4}) + le32(0x0000FF) + le32(0x00FF00) + le32(0xFF0000) +
                             le32(0xFFFFFF));
        w.words(0x0234, {0});
        QByteArray dib = W::dib(2, 2, 8, {}, kQuadIndices);
        // Offset 32 holds the number of colours used, and offset 40 is the end of the header,
        // where the table begins. With usage 1 the table holds 16-bit palette indices, so four
        // entries take 8 bytes and not 16.
        dib.replace(32, 4, le32(4));
        dib.insert(40, le16s({0, 1, 2, 3}));
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, dib, 1);
        row("bitmap with palette indices", w, kQuadProbes);
    }
    {
        // Pairs of count and index: one 2, one 3, end of line, one 0, one 1, end of bitmap. Rows
        // are stored from the bottom, so blue and white come before red and green. The length is
        // given because of the zero bytes.
        const QByteArray stream("\x01\x02\x01\x03\x00\x00\x01\x00\x01\x01\x00\x01", 12);
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, W::rleDib(2, 2, 8, kQuadPalette, stream));
        row("run-length 8 bit", w, kQuadProbes);
    }
    {
        // With 4 bits a pair holds a pixel count and two indices used in turn: 02 23 is one pixel
        // of index 2 and one of index 3.
        const QByteArray stream("\x02\x23\x00\x00\x02\x01\x00\x01", 8);
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, W::rleDib(2, 2, 4, kQuadPalette, stream));
        row("run-length 4 bit", w, kQuadProbes);
    }
    {
        // Absolute run of three, padded, then one encoded pixel.
        const QByteArray stream("\x00\x03\x00\x01\x02\x00\x01\x03\x00\x01", 10);
        W w;
        // 00 03 announces three literal indices, 0, 1 and 2, and a zero byte fills up the word. If
        // that byte were not skipped, 00 01 would read as the end of the bitmap and the last,
        // white pixel would be missing.
        w.stretchDib(0x00CC0020, 0, 0, 100, 20, 4, 1, W::rleDib(4, 1, 8, kQuadPalette, stream));
        row("run-length absolute run", w,
            {at(12, 10, kRed), at(37, 10, kGreen), at(62, 10, kBlue), at(87, 10, kWhite)});
    }
    {
        // A delta skips two pixels, which stay see-through.
        const QByteArray stream("\x00\x02\x02\x00\x02\x00\x00\x01", 8);
        W w;
        // 00 02 is the delta code and the next two bytes move by 2 in x and 0 in y. The pair 02 00
        // then sets the last two pixels to index 0, red.
        w.stretchDib(0x00CC0020, 0, 0, 100, 20, 4, 1, W::rleDib(4, 1, 8, kQuadPalette, stream));
        row("run-length delta", w,
            {at(12, 10, kClear), at(37, 10, kClear), at(62, 10, kRed), at(87, 10, kRed)});
    }
    {
        // A run longer than the row is cut at the row's end.
        const QByteArray stream("\xFF\x01\x00\x01", 4);
        W w;
        // FF 01 asks for 255 pixels of index 1 in a row of four.
        w.stretchDib(0x00CC0020, 0, 0, 100, 20, 4, 1, W::rleDib(4, 1, 8, kQuadPalette, stream));
        row("run-length overlong run", w, {at(12, 10, kGreen), at(87, 10, kGreen)});
    }
}

void TestMetafile::drawing() {
    QFETCH(QByteArray, file);
    QFETCH(QList<Probe>, probes);
    const QImage image = play(file, 96);
    for (const Probe& p : probes) {
        const QString problem = check(image, p);
        if (!problem.isEmpty()) {
            // The picture is saved under the row's name before QFAIL, which returns from the slot.
            // Only the first failing probe of a row is therefore reported.
            image.save(QStringLiteral("failed-%1.png").arg(QTest::currentDataTag()));
            QFAIL(qPrintable(problem));
        }
    }
}

// ----------------------------------------------------------------------- text

void TestMetafile::text_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<Probe>>("probes");
    auto row = [](const char* name, const W& w, QList<Probe> probes) {
        QTest::newRow(name) << w.placeable(0, 0, 100, 100, 96, 8) << probes;
    };
    // Transparent background unless a case says otherwise.
    auto start = [](W& w, int escapement = 0) -> W& {
        // The font takes slot 0. Its height of -20 means an em of 20 pixels here, and the
        // escapement is in tenths of a degree.
        w.words(0x0102, {1}).font(-20, 400, "Arial", escapement).select(0);
        return w;
    };
    {
        W w;
        start(w).textOut(10, 10, "HHHH");
        row("text out from top left", w,
            {share(QRect(10, 12, 50, 12), kInk, 0.2), none(QRect(0, 0, 100, 10), kInk),
             none(QRect(0, 35, 100, 65), kInk), none(QRect(0, 0, 9, 100), kInk)});
    }
    {
        W w;
        w.font(-20, 400, "Arial").select(0).colorRecord(0x0201, fileColor(kYellow));
        // The background colour is visible only between and around the letters, so yellow and ink
        // are both asked for in the same area.
        w.textOut(10, 10, "HHHH");
        row("opaque background", w,
            {share(QRect(10, 10, 50, 20), kYellow, 0.3), share(QRect(10, 12, 50, 12), kInk, 0.2),
             none(QRect(0, 40, 100, 60), kYellow)});
    }
    {
        W w;
        start(w).colorRecord(0x0209, fileColor(kRed)).textOut(10, 10, "HHHH");
        row("text colour", w, {share(QRect(10, 12, 50, 12), kRed, 0.1)});
    }
    {
        W w;
        // 2 puts the reference point at the right and 8 at the bottom of the text, so the string
        // ends at x = 90 and stays above y = 90.
        start(w).words(0x012E, {2 | 8}).textOut(90, 90, "HHH");
        row("right bottom alignment", w,
            {share(QRect(50, 72, 40, 16), kInk, 0.2), none(QRect(91, 0, 9, 100), kInk),
             none(QRect(0, 91, 100, 9), kInk), none(QRect(0, 0, 100, 65), kInk)});
    }
    {
        W w;
        // 6 centres the string on x and 24 puts y on the baseline. Capitals have nothing below the
        // baseline, so everything from row 52 down must stay free of ink.
        start(w).words(0x012E, {6 | 24}).textOut(50, 50, "HHHH");
        row("centre baseline alignment", w,
            {share(QRect(25, 37, 20, 12), kInk, 0.2), share(QRect(55, 37, 20, 12), kInk, 0.2),
             none(QRect(0, 52, 100, 48), kInk), none(QRect(0, 0, 100, 33), kInk)});
    }
    {
        // Both strings start at the current position, which each one moves.
        W w;
        start(w).words(0x012E, {1}).words(0x0214, {10, 10});
        // In this mode the 0,0 in the records must be ignored, which the empty left and top
        // margins show. Each H is about 14 pixels wide, so the first pair ends near 39, and ink at
        // 45..60 comes from the second.
        w.textOut(0, 0, "HH").textOut(0, 0, "HH");
        row("current position", w,
            {share(QRect(45, 12, 15, 12), kInk, 0.2), none(QRect(0, 0, 8, 100), kInk),
             none(QRect(0, 0, 100, 9), kInk)});
    }
    {
        W w;
        // Option 2 fills the given rectangle, not just the text cell, so 90,35 is green although
        // the single H ends far to the left of it.
        start(w).colorRecord(0x0201, fileColor(kGreen)).extTextOut(10, 10, 2, {5, 5, 95, 40}, "H");
        row("opaque rectangle", w, {at(90, 35, kGreen), at(6, 6, kGreen), at(50, 60, kClear)});
    }
    {
        W w;
        // Option 4 clips to the rectangle, which ends at x = 22, about the end of the first of six
        // letters.
        start(w).extTextOut(10, 10, 4, {0, 0, 22, 40}, "HHHHHH");
        row("clipped text", w,
            {share(QRect(10, 12, 12, 12), kInk, 0.1), none(QRect(23, 0, 77, 100), kInk)});
    }
    {
        W w;
        // The advances replace the font's own: the second letter starts at 5 + 60 = 65, and the
        // space between the two has to be empty.
        start(w).extTextOut(5, 10, 0, {}, "II", {60, 60});
        row("character spacing", w,
            {share(QRect(5, 12, 8, 12), kInk, 0.1), share(QRect(65, 12, 8, 12), kInk, 0.1),
             none(QRect(16, 0, 46, 100), kInk)});
    }
    {
        // Rotated a quarter turn: the string runs upwards from its start.
        W w;
        // After a quarter turn the top edge of the text is its left side, so the letters lie to
        // the right of x = 50 and above y = 90.
        start(w, 900).textOut(50, 90, "HHHH");
        row("escapement", w,
            {share(QRect(52, 35, 15, 50), kInk, 0.2), none(QRect(0, 0, 49, 100), kInk),
             none(QRect(0, 92, 100, 8), kInk)});
    }
}

void TestMetafile::text() {
    // QFETCH reads from the row of the test that is running, so the same body works here as long
    // as text_data() keeps the column names file and probes.
    drawing();
}

void TestMetafile::fontHeightsAndFaces() {
    auto render = [](int height, const char* face, int weight = 400, int italic = 0,
                     int underline = 0, int strikeOut = 0) {
        W w;
        w.words(0x0102, {1}).font(height, weight, face, 0, italic, underline, strikeOut).select(0);
        w.textOut(5, 5, "HxH");
        return play(w.placeable(0, 0, 100, 100, 96, 4), 96);
    };
    // Negative heights are the em, positive ones the whole cell, so the
    // same number gives smaller letters when positive.
    const QRect em = inkBounds(render(-40, "Arial"));
    // Ascent and descent of Arial add up to about 1.12 em, so a cell of 40 leaves an em near 36
    // and capitals about 26 pixels high, against 29 for an em of 40.
    const QRect cell = inkBounds(render(40, "Arial"));
    QVERIFY(em.height() >= 26 && em.height() <= 32); // capital height of a 40 px em
    QVERIFY2(cell.height() <= em.height() - 2,
             qPrintable(QStringLiteral("%1 vs %2").arg(cell.height()).arg(em.height())));

    // Arial is drawn with its metric twin; a serif face looks different.
    QCOMPARE(render(-30, "Arial"), render(-30, "Liberation Sans"));
    // Whole images are compared, so the two names have to lead to the same glyphs at the same
    // places, not just to similar ones.
    QCOMPARE(render(-30, "Times New Roman"), render(-30, "Liberation Serif"));
    QCOMPARE(render(-30, "Courier New"), render(-30, "Liberation Mono"));
    QVERIFY(render(-30, "Arial") != render(-30, "Times New Roman"));

    const int regular = inkCount(render(-30, "Arial"));
    // Bold must add at least a fifth more ink; for underline and strike-out just below, any gain
    // over the regular text will do.
    QVERIFY(inkCount(render(-30, "Arial", 700)) > regular * 1.2);
    QVERIFY(inkCount(render(-30, "Arial", 400, 0, 1)) > regular);
    QVERIFY(inkCount(render(-30, "Arial", 400, 0, 0, 1)) > regular);
    QVERIFY(render(-30, "Arial", 400, 1) != render(-30, "Arial"));

    // Strings are in the font's character set: 0xC4 is a capital A with
    // diaeresis in the western one and a capital De in the Cyrillic one.
    auto letter = [](int charset) {
        W w;
        w.words(0x0102, {1}).font(-40, 400, "Arial", 0, 0, 0, 0, charset).select(0);
        w.textOut(5, 5, "\xC4");
        return play(w.placeable(0, 0, 100, 100, 96, 4), 96);
    };
    const QImage western = letter(0);
    const QImage cyrillic = letter(204);
    QVERIFY(inkCount(western) > 0 && inkCount(cyrillic) > 0);
    QVERIFY(western != cyrillic);
    // Rows count downwards, so a smaller top means that the letter reaches higher.
    QVERIFY(inkBounds(western).top() < inkBounds(cyrillic).top()); // the dots sit above

    // Symbol text, by face or by character set, is Greek: the same letters
    // as the Greek code page gives in a serif face.
    auto symbolText = [](const char* face, int charset, const char* text) {
        W w;
        w.words(0x0102, {1}).font(-40, 400, face, 0, 0, 0, 0, charset).select(0);
        w.textOut(5, 5, text);
        return play(w.placeable(0, 0, 100, 100, 96, 4), 96);
    };
    const QImage greek = symbolText("Times New Roman", 161, "\xC4\xF1\xF0"); // Delta rho pi
    // A requested character width is the average over common lowercase
    // text, as Arial gives it (10.6 at this size): asking 10 narrows a little.
    auto wide = [](int width) {
        W w;
        w.words(0x0102, {1}).font(-24, 400, "Arial", 0, 0, 0, 0, 0, width).select(0);
        w.textOut(0, 5, "the quick brown fox");
        // 19 characters at this size don't fit the usual 100 pixels, and text cut at the edge
        // would hide a change in width.
        return inkBounds(play(w.placeable(0, 0, 300, 40, 96, 4), 96)).width();
    };
    // Width 0 asks for the natural width, which makes it the yardstick: 10 / 10.6 is about 0.94,
    // well inside the accepted 0.88 to 1.
    const double narrowed = double(wide(10)) / wide(0);
    QVERIFY2(narrowed > 0.88 && narrowed < 1.0, qPrintable(QString::number(narrowed)));
    QCOMPARE(symbolText("Symbol", 0, "Drp"), greek);
    QCOMPARE(symbolText("Arial", 2, "Drp"), greek);
    QVERIFY(inkCount(symbolText("Symbol", 2, "\xA5\xB9")) > 0); // infinity, not equal
}

// -------------------------------------------------------------- raster ops

void TestMetafile::rasterOps_data() {
    QTest::addColumn<quint32>("rop");
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<QRgb>("expected");
    // Destination, source and brush colours with distinct bit patterns.
    const quint32 d = 0xF00F55;
    const quint32 s = 0xCCAA0F;
    const quint32 p = 0x3C99F0;
    auto rgb = [](quint32 v) {
        return qRgb(int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF));
    };
    // Bits 16 to 23 of a code are its truth table. Put F0 for the brush, CC for the source and AA
    // for the destination into the formula to get the byte: CC & AA is 88 for "and", and (CC & AA)
    // | (~CC & F0) is B8 for the row that selects. A new row can be worked out the same way.
    QTest::newRow("copy") << 0x00CC0020u << true << rgb(s);
    QTest::newRow("and") << 0x008800C6u << true << rgb(s & d);
    QTest::newRow("or") << 0x00EE0086u << true << rgb(s | d);
    QTest::newRow("xor") << 0x00660046u << true << rgb(s ^ d);
    QTest::newRow("inverted source") << 0x00330008u << true << rgb(~s & 0xFFFFFF);
    QTest::newRow("source and not destination") << 0x00440328u << true << rgb(s & ~d & 0xFFFFFF);
    QTest::newRow("brush and source") << 0x00C000CAu << true << rgb(p & s);
    QTest::newRow("source selects destination or brush")
        << 0x00B8074Au << true << rgb((s & d) | (~s & p & 0xFFFFFF));
    QTest::newRow("invert destination") << 0x00550009u << false << rgb(~d & 0xFFFFFF);
    QTest::newRow("blackness") << 0x00000042u << false << rgb(0);
    QTest::newRow("whiteness") << 0x00FF0062u << false << rgb(0xFFFFFF);
    QTest::newRow("brush copy") << 0x00F00021u << false << rgb(p);
    QTest::newRow("brush and destination") << 0x00A000C9u << false << rgb(p & d);
    QTest::newRow("brush xor destination") << 0x005A0049u << false << rgb(p ^ d);
}

void TestMetafile::rasterOps() {
    QFETCH(quint32, rop);
    QFETCH(bool, withSource);
    QFETCH(QRgb, expected);
    auto fileOf = [](quint32 v) {
        return W::rgb(int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF));
    };
    W w;
    // Destination, brush and source colours repeat the constants d, p and s of rasterOps_data(),
    // so a change there has to be made here too.
    solid(w, fileOf(0xF00F55)).rectangle(0, 0, 100, 100);
    w.brush(0, fileOf(0x3C99F0)).select(2);
    if (withSource)
        w.stretchDib(rop, 0, 0, 50, 50, 1, 1, W::dib(1, 1, 24, {}, {0xCCAA0F}));
    else
        w.patBlt(rop, 0, 0, 50, 50);
    const QImage image = canvas(w);
    // QColor built from a QRgb ignores alpha, so this compares the three colour channels, and
    // exactly, since a tolerance could hide a wrong bit. The second check, outside 0..50, shows
    // that the operation kept to its rectangle.
    QCOMPARE(QColor(image.pixel(25, 25)), QColor(expected));
    QCOMPARE(QColor(image.pixel(75, 75)), QColor(qRgb(0xF0, 0x0F, 0x55)));
}

void TestMetafile::maskPairKeepsBackground() {
    // The classic mask pair on an empty canvas: where the mask is white the
    // background stays untouched, so it stays transparent.
    W mask;
    // The left half is combined with white by "and" and then with black by "xor", which changes
    // nothing. The right half becomes black first and then red. A player that painted the left
    // half opaque would still look right on white, hence the check of alpha.
    mask.stretchDib(0x008800C6, 0, 0, 100, 100, 2, 1, W::dib(2, 1, 24, {}, {0xFFFFFF, 0x000000}));
    mask.stretchDib(0x00660046, 0, 0, 100, 100, 2, 1, W::dib(2, 1, 24, {}, {0x000000, 0xFF0000}));
    const QImage masked = canvas(mask);
    QCOMPARE(qAlpha(masked.pixel(25, 50)), 0);
    QCOMPARE(QColor(masked.pixel(75, 50)), QColor(kRed));
}

// ---------------------------------------------------------------- objects

void TestMetafile::objectTable() {
    // A new object takes the lowest free slot: after deleting slot 0 the
    // blue brush lands there, not after the green one.
    W reuse;
    reuse.pen(0, 1, 0).brush(0, fileColor(kGreen)).deleteObject(0).brush(0, fileColor(kBlue));
    // Slots 0 and 1 are both taken again, so the null pen gets 2. Without reuse the blue brush
    // would be in 2 and slot 0 would be empty.
    reuse.select(0).nullPen().select(2).rectangle(0, 0, 100, 100);
    QCOMPARE(QColor(canvas(reuse, 3).pixel(50, 50)), QColor(kBlue));

    // The selected object stays in use even after it is deleted.
    W deleted;
    // The null pen moves into the freed slot 0, so that number now names a pen while the deleted
    // red brush goes on filling.
    deleted.brush(0, fileColor(kRed)).select(0).deleteObject(0).nullPen().select(0);
    deleted.brush(0, fileColor(kGreen)).rectangle(0, 0, 100, 100);
    QCOMPARE(QColor(canvas(deleted, 1).pixel(50, 50)), QColor(kRed));

    // A table at the format's limit drops new objects: the green brush never
    // lands, so the default white brush fills.
    W full;
    // Null pens fill the slots 0 to 65534. After the dropped brush, select(0) picks one of these
    // pens, which also keeps an outline from being drawn.
    for (int i = 0; i < 65535; ++i)
        full.nullPen();
    full.brush(0, fileColor(kGreen)).select(0).rectangle(0, 0, 100, 100);
    QCOMPARE(QColor(canvas(full, 0).pixel(50, 50)), QColor(kWhite));

    // Records this player does not draw are stepped over by their size.
    W skipped;
    // The literal is split because a to d are hex digits and would otherwise be read as part of
    // the escape \x00. The length 8 covers the four leading bytes and the text.
    skipped.record(0x0626, QByteArray("\x0f\x00\x04\x00"
                                      "abcd",
                                      8));
    // The 31 bytes are an odd length, which record() pads to a word so that the next record starts
    // where the size field says.
    skipped.record(0x0548, le16s({1, 2, 3, 4, 5})).record(0x7777, QByteArray(31, '\x55'));
    solid(skipped, fileColor(kRed)).rectangle(0, 0, 100, 100);
    QCOMPARE(QColor(canvas(skipped).pixel(50, 50)), QColor(kRed));
}

// ----------------------------------------------------------------- bad files

void TestMetafile::badFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("error");
    auto pic = [](const W& w, int objects = 2) { return w.placeable(0, 0, 100, 100, 96, objects); };
    W ok;
    ok.rectangle(0, 0, 10, 10);
    const QByteArray good = pic(ok);

    QTest::newRow("not a metafile") << QByteArray("GIF89a....................") << 96.0 << 481;
    QTest::newRow("empty") << QByteArray() << 96.0 << 481;
    // A placeable header has 22 bytes and the standard header after it 18, so 15 bytes end inside
    // the first and 30 inside the second.
    QTest::newRow("placeable header cut") << good.left(15) << 96.0 << 481;
    QTest::newRow("standard header cut") << good.left(30) << 96.0 << 481;
    QTest::newRow("record cut") << good.left(good.size() - 10) << 96.0 << 481;
    QTest::newRow("zero inch") << ok.placeable(0, 0, 100, 100, 0, 0) << 96.0 << 481;
    QTest::newRow("empty box") << ok.placeable(10, 0, 10, 100, 96, 0) << 96.0 << 481;
    {
        W w;
        w.words(0x0102, {1});
        QTest::newRow("standard without window or drawing") << w.standard(0) << 96.0 << 481;
    }
    {
        W w;
        // A standard file has only its window to give it a size, so a zero width is an error here.
        // In a placeable file the same record is merely skipped, as the row zero-extents in
        // realWorld_data() expects.
        w.windowExt(0, 100);
        QTest::newRow("standard with empty window") << w.standard(0) << 96.0 << 481;
    }
    // The size counts words and includes the record's own three-word header, so anything under 3
    // is impossible, and 0 would keep a reader on the same record for good.
    for (const quint32 size : {0u, 2u}) {
        W w;
        w.rawSize(size, 0x041B, le16s({1, 1, 0, 0}));
        QTest::newRow(qPrintable(QStringLiteral("record size %1").arg(size)))
            << pic(w) << 96.0 << 481;
    }
    {
        W w;
        // Twice this many bytes no longer fits a signed 32-bit number, so the row also covers a
        // length check done after the multiplication.
        w.rawSize(0x7FFFFFFF, 0x041B, le16s({1, 1, 0, 0}));
        QTest::newRow("record past the end") << pic(w) << 96.0 << 481;
    }
    {
        W w;
        // The largest table has 65535 slots, numbered 0 to 65534, so this is the first number past
        // it.
        w.brush(0, 0).select(65535);
        QTest::newRow("select past the largest table") << pic(w) << 96.0 << 481;
    }
    {
        W w;
        w.deleteObject(-1);
        QTest::newRow("delete outside table") << pic(w) << 96.0 << 481;
    }
    {
        W w;
        // The count claims 32767 points but the record holds two.
        w.record(0x0324, le16s({32767, 0, 0, 10, 10}));
        QTest::newRow("polygon claims more points") << pic(w) << 96.0 << 481;
    }
    {
        W w;
        w.record(0x0538, le16s({2, 32767, 32767, 0, 0, 1, 1}));
        QTest::newRow("polypolygon claims more points") << pic(w) << 96.0 << 481;
    }
    {
        W w;
        w.record(0x0538, le16s({-1, 3, 0, 0}));
        QTest::newRow("negative polygon count") << pic(w) << 96.0 << 481;
    }
    {
        W w;
        w.record(0x0521, le16s({200, 0x4141, 0, 0}));
        QTest::newRow("text longer than record") << pic(w) << 96.0 << 481;
    }
    {
        W w;
        w.record(0x0A32, le16s({0, 0, 100, 0, 0x4141}));
        QTest::newRow("extended text longer than record") << pic(w) << 96.0 << 481;
    }
    const QByteArray dib = W::dib(2, 2, 24, {}, kQuadRgb);
    // Wraps one damaged bitmap in an otherwise good file, so the 481 can only come from the
    // bitmap. The offsets patched below are those of its header: size at 0, width at 4, bit count
    // at 14, compression at 16.
    auto dibCase = [&](const char* name, QByteArray bad) {
        W w;
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, bad);
        QTest::newRow(name) << pic(w) << 96.0 << 481;
    };
    {
        QByteArray bad = dib;
        bad.replace(0, 4, le32(20));
        dibCase("bitmap header size", bad);
    }
    {
        QByteArray bad = dib;
        bad.replace(14, 2, le16s({7}));
        dibCase("bitmap bit count", bad);
    }
    {
        QByteArray bad = dib;
        bad.replace(4, 4, le32(0));
        dibCase("bitmap width zero", bad);
    }
    {
        QByteArray bad = dib;
        bad.replace(16, 4, le32(1)); // run-length compression needs 8 bits
        dibCase("bitmap compression for depth", bad);
    }
    {
        W w;
        // A run-length stream may be short for any size of bitmap: these two bytes only say that
        // it ends. The length of the data thus can't expose the false 60000 by 60000, and the size
        // itself has to be refused, with 7 and not 481.
        QByteArray rle = W::rleDib(2, 2, 8, kQuadPalette, QByteArray("\x00\x01", 2));
        rle.replace(4, 4, le32(60000));
        rle.replace(8, 4, le32(60000));
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, rle);
        QTest::newRow("run-length bitmap too large") << pic(w) << 96.0 << 7;
    }
    // With one unit to the inch, 30000 units at 96 dpi are 2,880,000 pixels a side.
    QTest::newRow("picture too large") << ok.placeable(0, 0, 30000, 30000, 1, 0) << 96.0 << 7;
    // Each side is 20000 / 1000 * 1000 = 20000 pixels, and at four bytes a pixel that makes 1.6
    // thousand million bytes. Each side alone is moderate, so only a limit on the product catches
    // it.
    QTest::newRow("picture over a gigabyte")
        << ok.placeable(0, 0, 20000, 20000, 1000, 0) << 1000.0 << 7;
}

void TestMetafile::badFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(double, dpi);
    QFETCH(int, error);
    QCOMPARE(errorOf(bytes, dpi), error);
}

void TestMetafile::heavyFilesFinish() {
    // Absurd scaling makes shapes millions of pixels across; dotted pens on
    // them must not grind the rasterizer.
    W huge;
    huge.windowExt(1, 1).viewportExt(32767, 32767).pen(2, 1, 0).select(0);
    huge.ellipse(-30000, -30000, 30000, 30000).polygon({-32768, -32768, 32767, 32767, 0, 32767});
    huge.words(0x0214, {-32768, -32768}).words(0x0213, {32767, 32767});
    huge.font(-32768, 400, "Arial").select(1).textOut(0, 0, "HUGE");

    // Shapes just inside the coordinate limit, with dotted and wide pens.
    W large;
    large.windowExt(1, 1).viewportExt(30, 30).pen(2, 0, 0).select(0);
    large.words(0x0214, {-30000, -30000}).words(0x0213, {30000, 30000});
    large.ellipse(-30000, -30000, 30000, 30000)
        .words(0x0817, {0, 0, 0, 0, 30000, 30000, -30000, -30000});
    large.pen(0, 20000, 0).select(1).polygon({-30000, 0, 30000, 0, 0, 30000}, 0x0325);

    // Many records, each filling the whole picture.
    W many;
    solid(many, fileColor(kRed));
    for (int i = 0; i < 20000; ++i)
        many.rectangle(0, 0, 100, 100);

    // Deep save nesting and large exclusion counts stay bounded.
    W nested;
    // One save per pass and no restore, so 5000 states pile up, with another exclusion after each.
    // The excluded squares are one unit wide and walk down the diagonal, starting again after 100.
    for (int i = 0; i < 5000; ++i)
        nested.words(0x001E, {}).words(0x0415, {i % 100 + 1, i % 100 + 1, i % 100, i % 100});
    solid(nested, fileColor(kRed)).rectangle(0, 0, 100, 100);

    // Text in ever new sizes and faces keeps the font machinery busy.
    W fonts;
    for (int i = 0; i < 20000; ++i) {
        const QByteArray face = "Face" + QByteArray::number(i % 500);
        // The font is made, selected and deleted within one pass, so slot 0 is free for the next.
        // Sizes repeat after 3000 passes and faces after 500, which makes 3000 different pairs,
        // too many for a cache to hold cheaply.
        fonts.font(-(5 + i % 3000), 400, face.constData()).select(0).textOut(i % 90, i % 90, "Hi");
        fonts.deleteObject(0);
    }

    // A full object table of the largest size, then objects it must drop.
    W objects;
    for (int i = 0; i < 65535 + 100000; ++i)
        objects.pen(0, 1, 0);
    // Slot 65534 is the last one. Freeing it and putting a brush there shows that a table that has
    // dropped objects still takes a new one once there is room.
    objects.deleteObject(65534).brush(0, fileColor(kRed)).select(65534).rectangle(0, 0, 100, 100);

    // Started after the writers are filled, so the 20 seconds cover wrapping and playing the files
    // but not building the records.
    QElapsedTimer timer;
    timer.start();
    // The same objects again with a header that counts none: the table grows.
    const std::pair<const W*, int> files[] = {{&huge, 4},   {&large, 4}, {&many, 4},
                                              {&nested, 4}, {&fonts, 4}, {&objects, 65535},
                                              {&objects, 0}};
    for (const auto& [w, count] : files) {
        const QImage image = play(w->placeable(0, 0, 100, 100, 96, count), 96);
        QCOMPARE(image.size(), QSize(100, 100));
    }
    qInfo("heavy files took %lld ms", timer.elapsed());
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

// ------------------------------------------------------------ real producers

namespace {

// The directory macro must expand to a string literal, since it is joined with "/" at compile
// time. A missing file ends the whole run through qFatal(), not just the current row.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(TARVOLA_METAFILE_FIXTURES "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// Gives an opaque copy in which see-through pixels are white, so that it can be compared with
// opaque references. The temporary painter is gone at the end of its statement, before the image
// is returned.
QImage onWhite(const QImage& image) {
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter(&out).drawImage(0, 0, image);
    return out;
}

// Mean distance per channel, from 0 for equal images to 255 for black against white; black in
// place of white on a tenth of the pixels gives 25.5. The loops follow the size of a, so callers
// make both sizes equal first.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

void TestMetafile::producers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("frame"); // share of the reference the metafile covers
    QTest::addColumn<QSize>("size");   // at 96 dpi
    QTest::addColumn<double>("maxDifference");
    // This metafile covers only part of the page shown in its reference. The fractions also
    // explain the size: 400 * 9856 / 10583 and 300 * 7210 / 7937 are both about half a pixel above
    // 372 and 272, which rounds to 373 by 273.
    QTest::newRow("libreoffice") << "libreoffice"
                                 << QRectF(364.0 / 10583, 364.0 / 7937, 9856.0 / 10583,
                                           7210.0 / 7937)
                                 << QSize(373, 273) << 8.0;
    QTest::newRow("inkscape") << "inkscape" << QRectF(0, 0, 1, 1) << QSize(400, 300) << 4.0;
    QTest::newRow("gdi") << "gdi" << QRectF(0, 0, 1, 1) << QSize(400, 300) << 4.0;
}

void TestMetafile::producers() {
    QFETCH(QString, name);
    QFETCH(QRectF, frame);
    QFETCH(QSize, size);
    QFETCH(double, maxDifference);
    const QImage ours = onWhite(play(fixture(name + ".wmf"), 96));
    QCOMPARE(ours.size(), size);

    QImage reference;
    QVERIFY(reference.loadFromData(fixture(name + ".png")));
    reference = onWhite(reference.convertToFormat(QImage::Format_ARGB32));
    // Turns the fractions into pixels of the stored reference, whatever its resolution. The
    // cut-out is then scaled to our size without keeping the aspect, so that rounding to whole
    // pixels can't leave the two images unequal.
    const QRectF crop(frame.x() * reference.width(), frame.y() * reference.height(),
                      frame.width() * reference.width(), frame.height() * reference.height());
    const QImage expected =
        reference.copy(crop.toRect())
            .scaled(ours.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = meanDifference(ours, expected);
    qInfo("%s: mean difference %.2f", qPrintable(name), difference);
    // Both pictures are written before the check below can end the test, so a failure leaves them
    // to be viewed side by side.
    if (difference > maxDifference) {
        ours.save(name + "-ours.png");
        expected.save(name + "-expected.png");
    }
    QVERIFY2(difference <= maxDifference, qPrintable(QString::number(difference)));

    // Spot checks in the drawing's own 400 x 300 pixel frame.
    auto probe = [&](double x, double y) {
        // The frame's width in drawing pixels may differ from the image's by rounding, so the
        // scale is worked out anew. For the first row, x = 90 gives (90 - 13.76) * 373 / 372.5,
        // which is cut to pixel 76.
        const double sx = ours.width() / (frame.width() * 400);
        const double sy = ours.height() / (frame.height() * 300);
        return QPoint(int((x - frame.x() * 400) * sx), int((y - frame.y() * 300) * sy));
    };
    const struct {
        double x, y;
        QRgb color;
    } spots[] = {
        {90, 65, qRgb(0xe0, 0x30, 0x30)},  {270, 70, qRgb(0x30, 0x50, 0xd0)},
        {60, 200, qRgb(0x20, 0xa0, 0x40)}, {120, 140, qRgb(0xf4, 0xec, 0xd0)},
        {300, 182, qRgb(230, 30, 30)},     {356, 182, qRgb(30, 170, 40)},
        {300, 222, qRgb(30, 60, 220)},     {356, 222, qRgb(250, 220, 20)},
        {21, 65, qRgb(0, 0, 0)},
    };
    for (const auto& spot : spots) {
        const QPoint p = probe(spot.x, spot.y);
        QVERIFY2(matches(ours.pixel(p), spot.color),
                 qPrintable(QStringLiteral("%1,%2: #%3")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(ours.pixel(p), 8, 16, QLatin1Char('0'))));
    }
    const QPoint textTopLeft = probe(132, 252);
    const QPoint textBottomRight = probe(255, 282);
    // For text only the presence of enough ink is asked for, since the shapes of the letters
    // depend on the fonts and the rasterizer.
    QVERIFY(check(ours, share(QRect(textTopLeft, textBottomRight), kInk, 0.15)).isEmpty());
}

// Classes of files that real producers write and that other players draw.
// Each row was refused or drawn wrong before; the reference is GDI's own
// rendering of the same file (fixtures/gdi-references.sh).
void TestMetafile::realWorld_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("gdiFile"); // what GDI plays for the reference
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("frame"); // what a GDI host maps onto the bitmap
    QTest::addColumn<QList<Probe>>("probes");
    // Shapes as the GDI scene allows; text from another rasterizer as the
    // other producers' renderings allow.
    QTest::addColumn<double>("maxDifference");
    const quint32 red = fileColor(kRed);
    const quint32 green = fileColor(kGreen);
    const quint32 blue = fileColor(kBlue);
    const QRect square(0, 0, 100, 100);
    auto placeable = [](const W& w, int objects = 8) {
        return w.placeable(0, 0, 100, 100, 96, objects);
    };
    // For rows where GDI plays the file as it is, the same bytes serve as input and as source of
    // the reference.
    auto row = [&](const char* name, const W& w, QList<Probe> probes) {
        QTest::newRow(name) << placeable(w) << placeable(w) << QSize(100, 100) << square << probes
                            << 4.0;
    };

    {
        // The header counts one object; the file creates four and uses them
        // all (was 481). GDI keeps to the header's count, so its reference
        // is the file with the count its producer meant.
        W w;
        // The slots run red brush 0, null pen 1, blue pen 2 and hollow brush 3, so three of the
        // four lie past the one the header counts.
        w.brush(0, red).nullPen().select(0).select(1).rectangle(10, 10, 90, 90);
        w.pen(0, 3, blue).brush(1, 0).select(2).select(3).ellipse(30, 30, 70, 70);
        QTest::newRow("objects-past-header-count")
            << placeable(w, 1) << placeable(w, 4) << QSize(100, 100) << square
            << QList<Probe>{at(20, 20, kRed), at(50, 50, kRed), at(30, 50, kBlue), at(5, 5, kClear)}
            << 4.0;
    }
    {
        // No window at all: the frame is what the records draw, in twips
        // (was 481).
        W w;
        // Together the shapes span 720..2880 by 360..1800 twips. At 96 dpi a pixel is 15 twips, so
        // the image is 144 by 96. The ellipse's centre 2160,1260 then lies at (2160 - 720) / 15 =
        // 96 and (1260 - 360) / 15 = 60, where blue is probed.
        solid(w, red).rectangle(720, 360, 2160, 1080);
        w.brush(0, blue).select(2).ellipse(1440, 720, 2880, 1800);
        QTest::newRow("standard-without-window")
            << w.standard(4) << w.standard(4) << QSize(144, 96)
            << QRect(QPoint(720, 360), QPoint(2879, 1799))
            << QList<Probe>{at(10, 10, kRed), at(96, 60, kBlue), at(130, 10, kClear),
                            at(10, 80, kClear)}
            << 4.0;
    }
    {
        // Each zero extent is one record skipped; the mapping stays (was 481).
        W w;
        solid(w, red).windowExt(0, 100).viewportExt(100, 0);
        // The first record has a zero divisor and the second a zero factor; both are passed over.
        // The square at 10..50 therefore still has one unit per pixel, and the window of 200 set
        // afterwards halves the scale as usual.
        w.words(0x0410, {0, 1, 1, 1}).words(0x0412, {1, 0, 1, 1}).rectangle(10, 10, 50, 50);
        w.windowExt(200, 200).brush(0, blue).select(2).rectangle(100, 100, 200, 200);
        row("zero-extents", w, {at(30, 30, kRed), at(75, 75, kBlue), at(75, 25, kClear)});
    }
    {
        // Bitmaps whose colour table or bits run past their record are
        // skipped; the rest is drawn (was 481). GDI reads on past such a
        // record, so its reference is the file without them.
        const QByteArray quad = W::dib(2, 2, 24, {}, kQuadRgb);
        // Drawn at its own size, as GDI stretches without smoothing.
        QList<quint32> quarters;
        // Builds the quad from blocks of 25 pixels: x = 30, y = 10 gives index 0 * 2 + 1 = 1,
        // green. Drawn at 50 by 50 it needs no scaling.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                quarters << kQuadRgb[(y / 25) * 2 + x / 25];
        const QByteArray big = W::dib(50, 50, 24, {}, quarters);
        QByteArray longTable = W::dib(2, 2, 8, kQuadPalette, kQuadIndices);
        longTable.replace(32, 4, le32(100000));
        QByteArray huge = quad;
        huge.replace(4, 4, le32(60000));
        huge.replace(8, 4, le32(60000));
        W w;
        // Cutting four bytes leaves the last stored row incomplete. The bitmap is aimed at a
        // corner of its own, so the clear pixel at 25,25 shows that it was left out as a whole.
        w.stretchDib(0x00CC0020, 0, 0, 50, 50, 2, 2, quad.left(quad.size() - 4));
        w.stretchDib(0x00CC0020, 50, 0, 50, 50, 2, 2, longTable);
        w.stretchDib(0x00CC0020, 0, 0, 100, 100, 2, 2, huge);
        W sound;
        // Both files get the same good records, and only w has the damaged ones before them. The
        // damaged ones create no objects, so solid() finds an empty table in both.
        for (W* file : {&w, &sound}) {
            file->stretchDib(0x00CC0020, 50, 50, 50, 50, 50, 50, big);
            solid(*file, green).rectangle(0, 60, 40, 100);
        }
        QTest::newRow("bitmap-past-record")
            << placeable(w) << placeable(sound) << QSize(100, 100) << square
            << QList<Probe>{at(25, 25, kClear), at(75, 25, kClear), at(62, 62, kRed),
                            at(87, 87, kWhite), at(20, 80, kGreen)}
            << 4.0;
    }
    {
        // Dash, dot, dash-dot and dash-dot-dot one pixel wide, over a yellow
        // fill: in the default opaque mode GDI fills their gaps with the
        // background colour, here blue (the gaps showed the fill).
        W w;
        solid(w, fileColor(kYellow)).rectangle(0, 0, 100, 100);
        w.colorRecord(0x0201, blue);
        for (int style = 1; style <= 4; ++style) {
            w.pen(style, 0, red).select(1 + style);
            w.words(0x0214, {style * 10, 5}).words(0x0213, {style * 10, 95});
        }
        w.words(0x0102, {1}); // transparent: the fill shows through the gaps
        for (int style = 1; style <= 4; ++style) {
            w.pen(style, 1, red).select(5 + style);
            w.words(0x0214, {50 + style * 10, 5}).words(0x0213, {50 + style * 10, 95});
        }
        QList<Probe> probes;
        for (int style = 1; style <= 4; ++style) {
            // Each line is horizontal and one pixel high, so the probe covers a single row; a
            // taller area would count the fill around the line as well.
            const QRect opaque(5, style * 10, 90, 1);
            const QRect transparent(5, 50 + style * 10, 90, 1);
            // Dash patterns differ between the styles, so the bounds are wide. Asking for a share
            // of both colours still rules out a solid line, a missing one, and gaps of the wrong
            // colour.
            probes << share(opaque, kRed, 0.4, 0.8) << share(opaque, kBlue, 0.15, 0.6)
                   << share(transparent, kRed, 0.4, 0.8) << share(transparent, kYellow, 0.15, 0.6);
        }
        row("styled-pens", w, probes);
    }
    {
        // Symbol text: "Drp" is Delta, rho and pi in the symbol encoding,
        // whether the file names the face or only the character set (were D,
        // r and p). Wine has no symbol font, so GDI draws the same letters
        // from the Greek code page for the reference.
        auto symbolText = [](const char* face, int charset, const char* text) {
            W w;
            w.words(0x0102, {1}).font(-28, 400, face, 0, 0, 0, 0, charset).select(0);
            // Both lines are drawn with the one font, because the tested file reaches the same
            // letters in two ways, by face above and by character set below.
            w.textOut(8, 8, text).textOut(8, 56, text);
            return w.placeable(0, 0, 100, 100, 96, 8);
        };
        W w;
        w.words(0x0102, {1}).font(-28, 400, "Symbol").select(0).textOut(8, 8, "Drp");
        w.font(-28, 400, "Arial", 0, 0, 0, 0, 2).select(1).textOut(8, 56, "Drp");
        QTest::newRow("symbol-font")
            << placeable(w) << symbolText("Times New Roman", 161, "\xC4\xF1\xF0") << QSize(100, 100)
            << square
            << QList<Probe>{share(QRect(8, 12, 60, 22), kInk, 0.1),
                            share(QRect(8, 60, 60, 22), kInk, 0.1)}
            << 8.0;
    }
    {
        // A face the machine lacks: the substitute keeps the requested
        // average character width, and fits the record's advances (its glyphs
        // overlapped). The reference is GDI drawing the substitute face with
        // the width that fits those advances.
        auto missing = [](const char* face, int fitWidth) {
            W w;
            w.words(0x0102, {1}).font(-24, 400, face, 0, 0, 0, 0, 0, 7).select(0);
            w.textOut(4, 8, "MWMWMW");
            w.font(-16, 400, face, 0, 0, 0, 0, 0, fitWidth).select(1);
            // Six advances of 11 from x = 4 end at 70, so the last probe allows no ink from 71 on.
            // Glyphs that kept their natural width would run into each other or past that point.
            w.extTextOut(4, 56, 0, {}, "MWMWMW", {11, 11, 11, 11, 11, 11});
            return w.placeable(0, 0, 200, 100, 96, 8);
        };
        QTest::newRow("missing-font")
            << missing("Tarvola Missing Sans", 0) << missing("DejaVu Sans", 6) << QSize(200, 100)
            << QRect(0, 0, 200, 100)
            << QList<Probe>{share(QRect(4, 12, 90, 20), kInk, 0.1),
                            none(QRect(84, 0, 16, 40), kInk),
                            share(QRect(4, 60, 66, 14), kInk, 0.15),
                            none(QRect(71, 50, 29, 50), kInk)}
            << 8.0;
    }
    {
        // A placeable box larger than the window the file sets: GDI maps the
        // window onto the whole picture, so shapes past it are cut at its
        // edge even where they lie inside the box. That is drawn as before.
        W w;
        w.windowOrg(0, 0).windowExt(100, 100);
        solid(w, red).rectangle(-40, -40, 140, 140);
        w.brush(0, blue).select(2).ellipse(0, 0, 100, 100);
        // The window spreads 100 units over 200 pixels, so this rectangle from -45 to -5 lies
        // wholly left of the picture, although the box itself starts at -50. Any green would mean
        // that the box had been mapped instead of the window.
        w.brush(0, green).select(3).rectangle(-45, 60, -5, 100);
        const QByteArray file = w.placeable(-50, -50, 150, 150, 96, 8);
        QTest::newRow("shapes-past-window")
            << file << file << QSize(200, 200) << QRect(-50, -50, 200, 200)
            << QList<Probe>{at(100, 100, kBlue), at(100, 3, kBlue), at(3, 3, kRed),
                            none(QRect(0, 0, 200, 200), kGreen)}
            << 4.0;
    }
}

void TestMetafile::realWorld() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, gdiFile);
    QFETCH(QSize, size);
    QFETCH(QRect, frame);
    QFETCH(QList<Probe>, probes);
    QFETCH(double, maxDifference);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // With the variable set, a row only writes its inputs and returns, so it passes without
    // playing or comparing anything. The variable has to name an existing directory, since opening
    // a file does not create one.
    if (qEnvironmentVariableIsSet("TARVOLA_GDI_INPUTS")) {
        // Inputs for the GDI reference script: the file and the host's frame.
        const QString base = qEnvironmentVariable("TARVOLA_GDI_INPUTS") + "/" + name;
        QFile wmf(base + ".wmf");
        QVERIFY(wmf.open(QIODevice::WriteOnly));
        wmf.write(gdiFile);
        QFile args(base + ".frame");
        QVERIFY(args.open(QIODevice::WriteOnly));
        // QRect::right() and bottom() are the last pixel inside, so one is added to write the
        // outer edge: a frame of 100 from 0 has right() 99 and is written as 100.
        args.write(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(frame.left())
                       .arg(frame.top())
                       .arg(frame.right() + 1)
                       .arg(frame.bottom() + 1)
                       .toLatin1());
        return;
    }
    // Plays the file once just for its error number, so that a refusal shows up as a failed
    // comparison and not as an exception leaving the slot.
    const int error = errorOf(file);
    QCOMPARE(error, 0);
    const QImage image = play(file, 96);
    QCOMPARE(image.size(), size);
    for (const Probe& p : probes) {
        const QString problem = check(image, p);
        if (!problem.isEmpty()) {
            onWhite(image).save(name + "-ours.png");
            QFAIL(qPrintable(problem));
        }
    }
    QImage reference;
    // The reference is found by the row's name, so renaming a row means renaming its picture too.
    QVERIFY2(reference.loadFromData(fixture("gdi/" + name + ".png")), qPrintable(name));
    reference = reference.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), size);
    const QImage ours = onWhite(image);
    const double difference = meanDifference(ours, reference);
    qInfo("%s: mean difference %.2f", qPrintable(name), difference);
    if (difference > maxDifference)
        ours.save(name + "-ours.png");
    QVERIFY2(difference <= maxDifference, qPrintable(QString::number(difference)));
    // What is drawn covers the same place as GDI's drawing.
    const QRect inked = inkBounds(ours);
    // Red and blue count as ink here, yellow and green do not, so the bounds follow the red and
    // blue shapes and dark text. This catches a shifted or missing shape that the mean over the
    // whole picture would smooth away.
    const QRect expected = inkBounds(reference);
    QVERIFY2(std::abs(inked.left() - expected.left()) <= 2 &&
                 std::abs(inked.top() - expected.top()) <= 2 &&
                 std::abs(inked.right() - expected.right()) <= 2 &&
                 std::abs(inked.bottom() - expected.bottom()) <= 2,
             qPrintable(QStringLiteral("ink %1,%2 %3x%4, GDI's %5,%6 %7x%8")
                            .arg(inked.x())
                            .arg(inked.y())
                            .arg(inked.width())
                            .arg(inked.height())
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(expected.width())
                            .arg(expected.height())));
}

namespace {

// One file with every bitmap form and most object kinds, as mutation input.
QByteArray kitchenSink() {
    W w;
    // The slots are palette 0, pattern brush 1, pen 2, font 3 and region 4, and the numbers
    // selected below rely on that order. The unmutated file should play, so that mutations start
    // from records that are really reached.
    w.record(0x00F7, le16s({0x0300, 2}) + le32(0x0000FF) + le32(0xFF0000)).words(0x0234, {0});
    w.record(0x0142, le16s({5, 0}) + W::dib(2, 2, 24, {}, kQuadRgb)).select(1);
    w.pen(1, 1, 0).select(2).font(-12, 700, "Times New Roman", 300).select(3);
    QByteArray region = le16s({0, 6}) + le32(0) + le16s({0, 1, 0, 10, 10, 90, 90});
    region += le16s({2, 10, 90, 10, 90, 2});
    // The save here is matched by the restore at the end of the function, which gives mutations a
    // state stack to disturb as well.
    w.record(0x06FF, region).words(0x012C, {4}).words(0x001E, {});
    w.rectangle(5, 5, 95, 95)
        .ellipse(10, 10, 60, 60)
        .words(0x081A, {10, 50, 50, 90, 90, 90, 10, 10});
    w.polygon({0, 0, 50, 90, 90, 0})
        .extTextOut(10, 50, 6, {0, 40, 80, 70}, "Hello", {9, 9, 9, 9, 9});
    w.stretchDib(0x008800C6, 0, 0, 50, 50, 2, 2, W::dib(2, 2, 4, kQuadPalette, kQuadIndices));
    w.stretchDib(0x00660046, 50, 0, 50, 50, 2, 2, W::dib(2, 2, 1, {kBlack, kWhite}, {0, 1, 1, 0}));
    // The stream holds three literal pixels for a row of two, so even without mutation it runs
    // over the end of a row.
    w.stretchDib(
        0x00CC0020, 0, 50, 50, 50, 2, 2,
        W::rleDib(2, 2, 8, kQuadPalette, QByteArray("\x00\x03\x00\x01\x02\x00\x00\x01", 8)));
    // This one uses the delta code 00 02 with a step of 1,1 after its first run.
    w.stretchDib(
        0x00CC0020, 50, 50, 50, 50, 2, 2,
        W::rleDib(2, 2, 4, kQuadPalette, QByteArray("\x02\x23\x00\x02\x01\x01\x00\x01", 8)));
    w.record(0x0D33, le16s({1, 2, 0, 0, 0, 2, 2, 0, 0}) + W::dib(2, 2, 8, {}, kQuadIndices));
    w.patBlt(0x005A0049, 0, 0, 100, 100).words(0x0127, {-1});
    return w.placeable(0, 0, 100, 100, 96, 6);
}

// Shrinks the resolution so a mutated frame never asks for a large image.
double smallDpi(const QByteArray& bytes) {
    // Sixteen bytes are needed because the resolution is read from offsets 14 and 15. Two of the
    // key's bytes are enough to choose a resolution; whether the header is valid is left to
    // play().
    if (bytes.size() < 16 || quint8(bytes[0]) != 0xD7 || quint8(bytes[3]) != 0x9A)
        return 48; // standard files top out at 32767 twips
    auto s16 = [&](int at) {
        return int(qint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8)));
    };
    const int inch = quint8(bytes[14]) | (quint8(bytes[15]) << 8);
    // The box is four signed words from offset 6: left, top, right, bottom. The longer side
    // counts, and absolute values allow for reversed boxes.
    const int side = std::max(std::abs(s16(10) - s16(6)), std::abs(s16(12) - s16(8)));
    // Without this the division below would give 0 dpi or fail on a zero side. The value hardly
    // matters, since play() is expected to refuse a zero inch or an empty box.
    if (inch == 0 || side == 0)
        return 96;
    // The image's longer side is side / inch * dpi, so 256 * inch / side limits it to about 256
    // pixels. A side of 32767 at one unit to the inch gives 0.0078 dpi, while a box of 100 at 96
    // would allow 245 and stays at 96.
    return std::min(96.0, 256.0 * inch / side);
}

} // namespace

void TestMetafile::mutations() {
    // Deterministic mutations of valid files: every outcome must be an
    // image or a clean Error 481 or 7. TARVOLA_FUZZ_ITERATIONS runs longer
    // campaigns by hand.
    const QList<QByteArray> seeds = {fixture("libreoffice.wmf"), fixture("inkscape.wmf"),
                                     fixture("gdi.wmf"), kitchenSink()};
    const int iterations = qEnvironmentVariableIsSet("TARVOLA_FUZZ_ITERATIONS")
                               ? qEnvironmentVariableIntValue("TARVOLA_FUZZ_ITERATIONS")
                               : 3000;
    // The fixed seed makes a run repeat itself, so the iteration number in a failure message leads
    // back to the same bytes.
    std::mt19937 random(20260415);
    // Gives 0 to n - 1, and 0 when n is 0 or less, which keeps the remainder from dividing by
    // zero. In that case 0 is not a valid index, so the caller has to make sure that there is a
    // byte.
    auto below = [&](qsizetype n) {
        return qsizetype(random() % quint32(std::max<qsizetype>(n, 1)));
    };
    int images = 0;
    int errors = 0;
    for (int i = 0; i < iterations; ++i) {
        QByteArray bytes = seeds[i % seeds.size()];
        const int edits = 1 + int(random() % 4);
        // A truncation can leave nothing, and the edits index into the bytes, so the loop stops as
        // soon as the file is empty. The empty file is still played.
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            switch (random() % 6) {
            case 0:
                bytes[below(bytes.size())] = char(random());
                break;
            case 1: {
                static const quint16 extremes[] = {0, 1, 2, 3, 0x7FFF, 0x8000, 0xFFFF, 0x00FF};
                // Rounding down to an even offset hits whole 16-bit fields, where sizes, counts
                // and coordinates sit. The test for at + 1 below matters only for a file of a
                // single byte.
                const qsizetype at = below(bytes.size() - 1) & ~qsizetype(1);
                const quint16 v = extremes[random() % 8];
                bytes[at] = char(v & 0xFF);
                if (at + 1 < bytes.size())
                    bytes[at + 1] = char(v >> 8);
                break;
            }
            case 2:
                // The new length is below the old one, so this cuts off at least one byte.
                bytes.truncate(below(bytes.size()));
                break;
            case 3:
                // Adds one to eight equal bytes. An odd number shifts everything after it off its
                // word boundary, so later records are read from the middle of a field.
                bytes.insert(below(bytes.size()),
                             QByteArray(int(1 + random() % 8), char(random())));
                break;
            case 4: {
                const qsizetype from = below(bytes.size());
                // Copies up to 64 bytes but no further than the end of the file. Repeated pieces
                // keep plausible content, which gets deeper into the player than random bytes do.
                const qsizetype n = std::min<qsizetype>(1 + below(64), bytes.size() - from);
                bytes.insert(below(bytes.size()), bytes.mid(from, n));
                break;
            }
            default:
                // Flips a single bit, the smallest change, which often leaves a record well-formed
                // but with a slightly wrong value.
                bytes[below(bytes.size())] ^= char(1 << (random() % 8));
                break;
            }
        }
        try {
            const QImage image = play(bytes, smallDpi(bytes));
            QVERIFY(!image.isNull());
            ++images;
        } catch (const Error& e) {
            // Any other number means that a failure inside the player got out under the wrong
            // name. Exceptions of other types are not caught here and so fail the test as well.
            if (e.number() != 481 && e.number() != 7)
                QFAIL(qPrintable(QStringLiteral("iteration %1: error %2").arg(i).arg(e.number())));
            ++errors;
        }
    }
    qInfo("%d mutated files: %d images, %d clean errors", iterations, images, errors);
}

// Supplies main() with the Qt application object that fonts need. The moc output is included after
// it because a Q_OBJECT class defined in a source file has no header for the build to process.
QTEST_MAIN(TestMetafile)
#include "test_metafile.moc"
