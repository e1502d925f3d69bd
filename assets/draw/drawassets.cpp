// Draws the program's icon, cursors and pictures with QPainter and writes them
// into the directory named on the command line. Run it through assets/draw.sh;
// the files it writes are committed, so the build never needs this program.
//
// Everything is drawn from geometry (no fonts, no input files), so the output is
// the same bytes on every run.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// 72 dpi, written into PNG and BMP headers; fixed so the bytes do not depend on
// the screen of whoever runs this.
constexpr int dotsPerMeter = 2835;

// A new QImage has undefined pixels, so the fill is what makes each drawing start from the same
// bytes. For the RGB32 format, which has no alpha, the result is plain black.
QImage canvas(int width, int height, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    QImage image(width, height, format);
    image.fill(Qt::transparent);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Truncate drops the tail of a longer earlier file. A short write is reported just like a failed
// open.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The format is passed explicitly, so it does not depend on the suffix of path. Failure is
// reported here and returned, which leaves the caller free to go on with the next picture.
bool saveImage(const QImage& image, const QString& path, const char* format) {
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// --- Program icon -------------------------------------------------------------

// The head is designed on a 48x48 grid and scaled; only the line widths and the
// amount of detail change with the size.
QImage drawAlienHead(int size) {
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 16 this is 3 grid units, at 32 it is 1.5 and at 48 it is 1.
    const qreal unit = 48.0 / size; // one device pixel in grid units
    p.scale(size / 48.0, size / 48.0);

    QPainterPath head;
    head.moveTo(24, 46.5);
    head.cubicTo(15, 45.5, 6.5, 34, 4.5, 22.5);
    head.cubicTo(2.5, 10, 12, 1.5, 24, 1.5);
    head.cubicTo(36, 1.5, 45.5, 10, 43.5, 22.5);
    head.cubicTo(41.5, 34, 33, 45.5, 24, 46.5);

    QRadialGradient skin(QPointF(18, 13), 38);
    skin.setColorAt(0.0, QColor(0xd8, 0xdb, 0xde));
    skin.setColorAt(0.55, QColor(0x9c, 0xa1, 0xa6));
    skin.setColorAt(1.0, QColor(0x62, 0x66, 0x6b));
    p.setBrush(skin);
    // The outline never gets thinner than one device pixel: at size 16 the pen is 3 units wide,
    // which scales back to 1 pixel, while at 48 the minimum of 1.5 applies.
    p.setPen(QPen(QColor(0x26, 0x28, 0x2b), std::max(unit, 1.5)));
    p.drawPath(head);

    // Large slanted eyes, the outer ends higher.
    for (const int side : {-1, 1}) {
        // Each eye is drawn around its own origin. Side -1 goes to x = 14.5 and turns by +28
        // degrees, which is clockwise because y points down, so its outer left end rises; side 1
        // mirrors this at x = 33.5. Without the save and restore the second eye would be placed
        // relative to the first.
        p.save();
        p.translate(24 + side * 9.5, 25);
        p.rotate(-side * 28);
        QPainterPath eye;
        eye.moveTo(-8, 0);
        eye.cubicTo(-6, -5.2, 6, -5.2, 8, 0);
        eye.cubicTo(6, 4.2, -6, 4.2, -8, 0);
        QLinearGradient dark(0, -4, 0, 4);
        dark.setColorAt(0, QColor(0x2c, 0x33, 0x40));
        dark.setColorAt(1, QColor(0x05, 0x06, 0x08));
        p.setBrush(dark);
        p.setPen(Qt::NoPen);
        p.drawPath(eye);
        // The highlight sits on the side towards the nose, since its offset has the opposite sign
        // to side. The smallest icon goes without it.
        if (size >= 32) {
            p.setBrush(QColor(0xf4, 0xf6, 0xf8));
            p.drawEllipse(QPointF(-side * 2.5, -1.6), 1.9, 1.2);
        }
        p.restore();
    }

    p.setBrush(Qt::NoBrush);
    // The nostrils are dots 1.2 units wide: 0.8 of a pixel at size 32, but only 0.4 at size 16,
    // where they would be a faint smudge.
    if (size >= 32) {
        p.setPen(QPen(QColor(0x3a, 0x3d, 0x41), 1.2));
        p.drawPoint(QPointF(22.3, 33.5));
        p.drawPoint(QPointF(25.7, 33.5));
    }
    QPainterPath mouth;
    mouth.moveTo(20.5, 38.5);
    mouth.quadTo(24, 40, 27.5, 38.5);
    p.setPen(QPen(QColor(0x3a, 0x3d, 0x41), std::max(unit, 1.3), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(mouth);
    return image;
}

// One distinct colour and the number of pixels that have it; the count is its weight in the median
// and in the mean.
struct Swatch {
    QRgb rgb;
    int count;
};

// Channel 0 is red, 1 is green and any other value is blue.
int channel(QRgb rgb, int which) {
    return which == 0 ? qRed(rgb) : which == 1 ? qGreen(rgb) : qBlue(rgb);
}

// Median cut: split the box with the widest channel range at its weighted
// median until there are enough boxes, then take each box's weighted mean.
std::vector<QRgb> medianCut(std::vector<Swatch> swatches, std::size_t maxColours) {
    std::sort(swatches.begin(), swatches.end(),
              [](const Swatch& a, const Swatch& b) { return a.rgb < b.rgb; });
    // With few enough colours nothing is merged and each is returned exactly, in ascending order.
    // An empty input also leaves here, with an empty palette.
    if (swatches.size() <= maxColours) {
        std::vector<QRgb> all;
        for (const Swatch& s : swatches)
            all.push_back(s.rgb);
        return all;
    }
    using Box = std::vector<Swatch>;
    // Returns the largest channel range in the box and stores that channel in which. On a tie the
    // earlier channel stays, so red goes before green and green before blue. Starting at -1 lets
    // even a range of 0 set which.
    const auto widest = [](const Box& box, int& which) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (const Swatch& s : box) {
                lo = std::min(lo, channel(s.rgb, c));
                hi = std::max(hi, channel(s.rgb, c));
            }
            if (hi - lo > best) {
                best = hi - lo;
                which = c;
            }
        }
        return best;
    };
    std::vector<Box> boxes{swatches};
    while (boxes.size() < maxColours) {
        // An index equal to boxes.size() means that no box to split has been found yet. A box
        // qualifies only with at least two swatches and a range above 0; among equal ranges the
        // first box wins.
        std::size_t pick = boxes.size();
        int pickRange = 0, pickChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int which = 0;
            const int range = widest(boxes[i], which);
            if (boxes[i].size() > 1 && range > pickRange) {
                pick = i;
                pickRange = range;
                pickChannel = which;
            }
        }
        if (pick == boxes.size())
            break;
        Box box = std::move(boxes[pick]);
        // Swatches with equal channel values are ordered by their full colour. std::sort does not
        // keep the order of equal elements, so without this tie-break the palette could differ
        // between standard libraries.
        std::sort(box.begin(), box.end(), [pickChannel](const Swatch& a, const Swatch& b) {
            const int ca = channel(a.rgb, pickChannel), cb = channel(b.rgb, pickChannel);
            return ca != cb ? ca < cb : a.rgb < b.rgb;
        });
        long total = 0;
        for (const Swatch& s : box)
            total += s.count;
        // Finds the first cut at which the lower part holds at least half of the pixels. Counts 5,
        // 2, 1 give a total of 8, and 2 * 5 >= 8 stops at cut 1. Counts 1, 1, 6 do not reach half
        // early, so the loop ends at cut 2. Since cut stays between 1 and size - 1, neither part
        // is ever empty.
        long running = 0;
        std::size_t cut = 1;
        for (; cut < box.size() - 1; ++cut) {
            running += box[cut - 1].count;
            if (2 * running >= total)
                break;
        }
        // The lower part takes over the old slot and the upper part is appended, so each pass adds
        // exactly one box.
        boxes[pick] = Box(box.begin(), box.begin() + static_cast<long>(cut));
        boxes.emplace_back(box.begin() + static_cast<long>(cut), box.end());
    }
    std::vector<QRgb> palette;
    for (const Box& box : boxes) {
        long r = 0, g = 0, b = 0, n = 0;
        for (const Swatch& s : box) {
            r += long(qRed(s.rgb)) * s.count;
            g += long(qGreen(s.rgb)) * s.count;
            b += long(qBlue(s.rgb)) * s.count;
            n += s.count;
        }
        // Adding n / 2 rounds to the nearest value instead of down: one pixel of 10 and one of 13
        // give (23 + 1) / 2 = 12. No box is empty and each count is at least 1, so n cannot be 0.
        palette.push_back(qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n)));
    }
    return palette;
}

// Low byte first, as the .ico format requires: 0x0128 becomes 28 01. Bits above the sixteenth are
// dropped.
void put16(QByteArray& out, int value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Four bytes, lowest first: 40 becomes 28 00 00 00. The value is a qint64 so that QByteArray sizes
// and offsets can be passed without a cast.
void put32(QByteArray& out, qint64 value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xff));
}

// One icon image as stored in an .ico: BITMAPINFOHEADER, colour table, 8-bit
// XOR bitmap and 1-bit AND mask, rows bottom-up, each padded to 4 bytes.
// Pixels the mask hides point at black, so that AND-then-XOR leaves the
// background untouched.
QByteArray encodeIconImage(const QImage& drawn) {
    // Converting from the premultiplied format restores the real colour of half-transparent edge
    // pixels, which would otherwise enter the palette too dark.
    const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // The AND mask has one bit per pixel, so partial alpha has to be decided one way: 128 and
    // above is drawn, 127 and below is hidden.
    const auto opaque = [&](int x, int y) { return qAlpha(image.pixel(x, y)) >= 128; };

    // Forcing alpha to 255 makes pixels that differ only in alpha count as one colour. The map
    // also hands its colours on in a fixed, ascending order.
    std::map<QRgb, int> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (opaque(x, y))
                ++counts[image.pixel(x, y) | 0xff000000u];
    std::vector<Swatch> swatches;
    for (const auto& [rgb, count] : counts)
        swatches.push_back({rgb, count});
    // Black is put at index 0, the value that hidden pixels and row padding get. That leaves 255
    // entries for medianCut, so the total stays within the 256 that an 8-bit index can address.
    std::vector<QRgb> palette{qRgb(0, 0, 0)};
    for (const QRgb rgb : medianCut(swatches, 255))
        palette.push_back(rgb);

    // Remembers the palette index per colour, so the whole palette is searched only once for each
    // distinct colour.
    std::map<QRgb, int> nearest;
    const auto indexOf = [&](QRgb rgb) {
        const auto found = nearest.find(rgb);
        if (found != nearest.end())
            return found->second;
        int best = 0;
        long bestDistance = -1;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const long dr = qRed(rgb) - qRed(palette[i]), dg = qGreen(rgb) - qGreen(palette[i]),
                       db = qBlue(rgb) - qBlue(palette[i]);
            const long distance = dr * dr + dg * dg + db * db;
            // A negative bestDistance means that nothing has been compared yet. The strict
            // comparison keeps the lowest index when two entries are equally near.
            if (bestDistance < 0 || distance < bestDistance) {
                best = int(i);
                bestDistance = distance;
            }
        }
        nearest.emplace(rgb, best);
        return best;
    };

    // Both strides round up to whole groups of 4 bytes. A width of 16 gives 16 bytes of indexes
    // and 4 of mask; a width of 48 gives 48 and 8, since 48 bits need two groups of 32.
    const int xorStride = (w + 3) & ~3;
    const int andStride = ((w + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, w);
    put32(out, 2 * h); // the XOR bitmap and the AND mask, stacked
    put16(out, 1);
    put16(out, 8);
    put32(out, 0); // BI_RGB
    // Size of both bitmaps with their padding, without header and colour table: (48 + 8) * 48 =
    // 2688 for the 48-pixel icon.
    put32(out, qint64(xorStride + andStride) * h);
    put32(out, 0);
    put32(out, 0);
    // The real number of entries has to be stated, because a reader takes 0 to mean a full table
    // of 256 and would look for the pixels too far on.
    put32(out, qint64(palette.size()));
    put32(out, 0);
    for (const QRgb rgb : palette) {
        // Table entries are stored as blue, green, red and a zero byte, the reverse of the QRgb
        // reading order.
        out.append(char(qBlue(rgb)));
        out.append(char(qGreen(rgb)));
        out.append(char(qRed(rgb)));
        out.append('\0');
    }
    for (int y = h - 1; y >= 0; --y) {
        // The row starts out as zeros, so hidden pixels and padding need no code of their own.
        QByteArray row(xorStride, '\0');
        for (int x = 0; x < w; ++x)
            if (opaque(x, y))
                row[x] = char(indexOf(image.pixel(x, y) | 0xff000000u));
        out.append(row);
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(andStride, '\0');
        // A set bit hides the pixel, and the leftmost pixel is the highest bit of its byte: x = 10
        // sets 0x80 >> 2 = 0x20 in byte 1.
        for (int x = 0; x < w; ++x)
            if (!opaque(x, y))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

// Writes a 6-byte header, a 16-byte directory entry for each image and then the image data in the
// same order. Width and height get one byte each, so the images must not be larger than 256 pixels
// a side.
QByteArray encodeIcon(const std::vector<QImage>& images) {
    // All images are encoded first, because the directory comes before the data but has to state
    // each image's length and position.
    std::vector<QByteArray> encoded;
    for (const QImage& image : images)
        encoded.push_back(encodeIconImage(image));
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // icon, not cursor
    put16(out, int(images.size()));
    // The first image starts right after the directory: 6 + 16 * 3 = 54 for three images. Each
    // later one starts where the one before it ends.
    qint64 offset = 6 + 16 * qint64(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.append(char(images[i].width()));
        out.append(char(images[i].height()));
        out.append('\0'); // 0: 256 colours or fewer stated in the header
        out.append('\0');
        put16(out, 1);
        put16(out, 8);
        put32(out, encoded[i].size());
        put32(out, offset);
        offset += encoded[i].size();
    }
    for (const QByteArray& bytes : encoded)
        out.append(bytes);
    return out;
}

// --- Cursors ------------------------------------------------------------------

// Cursors are crisp: the silhouette is filled without antialiasing, its border
// pixels become the black outline, and creases are drawn on top. No greys, so
// they look the same on every cursor theme and background.
QImage outlinedCursor(const QPainterPath& silhouette, const std::vector<QLineF>& creases) {
    QImage shape = canvas(32, 32, QImage::Format_ARGB32);
    {
        // The inner block ends this painter before the pixels of shape are read.
        QPainter p(&shape);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(silhouette);
    }
    // Positions beyond the image count as outside. This keeps pixel() within its range and gives a
    // shape that touches the border its black outline there too.
    const auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < 32 && y < 32 && qAlpha(shape.pixel(x, y)) != 0;
    };
    QImage cursor = canvas(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!inside(x, y))
                continue;
            // Only the four direct neighbours are tested. Counting diagonal ones as well would
            // thicken the outline at its corners.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            cursor.setPixel(x, y, edge ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    // The painter keeps antialiasing off, so the creases too are pure black.
    QPainter p(&cursor);
    p.setPen(QPen(Qt::black, 1));
    for (const QLineF& line : creases)
        p.drawLine(line);
    return cursor;
}

// A round tip of diameter width with a rectangle from the middle of the circle down. bottom is a y
// position, not a length: finger(10, 1, 5, 18) has its circle from y = 1 to 6 and its rectangle
// from 3.5 to 18.
QPainterPath finger(qreal left, qreal top, qreal width, qreal bottom) {
    QPainterPath tip, rest;
    tip.addEllipse(QRectF(left, top, width, width));
    rest.addRect(QRectF(left, top + width / 2, width, bottom - top - width / 2));
    return tip.united(rest);
}

// A hand pointing up with the index finger; its tip is the hot spot (12, 1).
QImage drawHandCursor() {
    // All parts overlap the palm and are united into one silhouette, so the outline runs around
    // the whole hand and not around each part. If the index finger moves, the hot spot in
    // handCursor() in assets.cpp has to move with it.
    QPainterPath hand = finger(10, 1, 5, 18);
    hand = hand.united(finger(15, 10, 5, 19));
    hand = hand.united(finger(20, 11, 5, 20));
    hand = hand.united(finger(25, 13, 4, 21));
    QPainterPath palm;
    palm.addRoundedRect(QRectF(9, 15, 20, 15), 5, 5);
    hand = hand.united(palm);
    QPainterPath thumb;
    thumb.moveTo(10, 18);
    thumb.lineTo(6, 14.5);
    thumb.cubicTo(3.5, 12.5, 1, 15, 2.5, 17.5);
    thumb.lineTo(9.5, 26);
    thumb.closeSubpath();
    hand = hand.united(thumb);
    // The fingers touch at x = 15, 20 and 25, where uniting them removed the borders; these
    // creases bring them back. The last one marks the root of the thumb.
    return outlinedCursor(hand, {QLineF(15, 11, 15, 17), QLineF(20, 12, 20, 18),
                                 QLineF(25, 14, 25, 19), QLineF(10, 19, 11, 21)});
}

// An open hand, fingers spread; the hot spot (16, 14) is at the base of the
// middle finger.
QImage drawGrabCursor() {
    // Here the fingers are one pixel apart: 8 to 13, 14 to 19, 20 to 25 and from 26 on. The gaps
    // end at the palm, and the creases below continue them a little way into it.
    QPainterPath hand = finger(8, 5, 5, 16);
    hand = hand.united(finger(14, 2, 5, 16));
    hand = hand.united(finger(20, 3, 5, 16));
    hand = hand.united(finger(26, 7, 4, 18));
    QPainterPath palm;
    palm.addRoundedRect(QRectF(8, 12, 22, 17), 6, 6);
    hand = hand.united(palm);
    QPainterPath thumb;
    thumb.moveTo(9, 16);
    thumb.lineTo(4.5, 12);
    thumb.cubicTo(2, 10, -0.5, 13, 1.5, 15.5);
    thumb.lineTo(9, 25);
    thumb.closeSubpath();
    hand = hand.united(thumb);
    return outlinedCursor(hand,
                          {QLineF(13, 14, 13, 16), QLineF(19, 14, 19, 16), QLineF(25, 14, 25, 16)});
}

// --- Title picture ------------------------------------------------------------

// "Tarvola" as round-capped strokes; letters are laid out on a baseline at y=0
// with the cap height 70 and x-height 48.
QPainterPath titleLettering(qreal& width) {
    QPainterPath path;
    qreal x = 0;
    // Distance between the centre lines of neighbouring strokes. With the 11-unit pen used for the
    // title, 17 leaves 6 units clear between two upright stems.
    const qreal gap = 17;
    const auto bowl = [&](qreal left) { path.addEllipse(QRectF(left, -48, 48, 48)); };
    // T
    path.moveTo(x, -70);
    path.lineTo(x + 46, -70);
    path.moveTo(x + 23, -70);
    path.lineTo(x + 23, 0);
    // x moves to the left edge of the next letter. T, r and v subtract a little from the gap,
    // since their open shapes would otherwise look too far from what follows.
    x += 46 + gap - 6;
    // a
    bowl(x);
    path.moveTo(x + 48, -48);
    path.lineTo(x + 48, 0);
    x += 48 + gap;
    // r
    path.moveTo(x, -48);
    path.lineTo(x, 0);
    path.moveTo(x, -24);
    path.cubicTo(x, -40, x + 12, -49, x + 30, -47);
    x += 30 + gap - 4;
    // v
    path.moveTo(x, -48);
    path.lineTo(x + 23, 0);
    path.lineTo(x + 46, -48);
    x += 46 + gap - 2;
    // o
    bowl(x);
    x += 48 + gap;
    // l
    path.moveTo(x, -72);
    path.lineTo(x, 0);
    x += gap;
    // a
    bowl(x);
    path.moveTo(x + 48, -48);
    path.lineTo(x + 48, 0);
    // No gap follows the last letter, so width ends at the centre of its stem: 57 + 65 + 43 + 61 +
    // 65 + 17 + 48 = 356.
    x += 48;
    width = x;
    return path;
}

// Draws one tilted photo around its own centre. The save and restore keep its transform, clip, pen
// and brush from reaching the caller's later drawing.
void drawPhotoCard(QPainter& p, QPointF centre, qreal angle, const QColor& skyTop,
                   const QColor& skyBottom, bool withSun) {
    const QRectF card(-95, -68, 190, 136);
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // A soft shadow from a few stacked translucent rectangles.
    p.setPen(Qt::NoPen);
    // The layers shrink from 6 units beyond the card to 1. Under a single layer the black is about
    // 9 percent, under all six about 42, which makes the soft edge.
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawRoundedRect(card.adjusted(-i, -i, i, i).translated(4, 7), 4 + i, 4 + i);
    }
    p.setBrush(QColor(0xee, 0xea, 0xe0));
    p.drawRoundedRect(card, 3, 3);

    // The border is 9 units wide on three sides and 25 at the bottom, so the view runs from (-86,
    // -59) to (86, 43). The clip confines all later drawing to it.
    const QRectF view = card.adjusted(9, 9, -9, -25);
    p.setClipRect(view);
    QLinearGradient sky(view.topLeft(), view.bottomLeft());
    sky.setColorAt(0, skyTop);
    sky.setColorAt(1, skyBottom);
    p.fillRect(view, sky);
    if (withSun) {
        // The glow reaches alpha 0 at radius 40, the same as the ellipse, so no rim shows. Sun and
        // glow come before the hills, so the far ridge covers part of the disc.
        QRadialGradient glow(QPointF(28, -12), 40);
        glow.setColorAt(0, QColor(255, 236, 180, 200));
        glow.setColorAt(1, QColor(255, 200, 120, 0));
        p.setBrush(glow);
        p.drawEllipse(QPointF(28, -12), 40, 40);
        p.setBrush(QColor(0xff, 0xe6, 0xa8));
        p.drawEllipse(QPointF(28, -12), 13, 13);
    }
    QPainterPath far;
    far.moveTo(view.left(), 20);
    far.lineTo(-52, -8);
    far.lineTo(-30, 6);
    far.lineTo(4, -22);
    far.lineTo(40, 12);
    far.lineTo(62, 0);
    far.lineTo(view.right(), 16);
    far.lineTo(view.bottomRight());
    far.lineTo(view.bottomLeft());
    far.closeSubpath();
    p.setBrush(QColor(0x4b, 0x4f, 0x78));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(view.left(), 30);
    near.cubicTo(-40, 14, -10, 40, 20, 22);
    near.cubicTo(40, 12, 70, 24, view.right(), 20);
    near.lineTo(view.bottomRight());
    near.lineTo(view.bottomLeft());
    near.closeSubpath();
    p.setBrush(QColor(0x23, 0x26, 0x40));
    p.drawPath(near);
    p.restore();
}

QImage drawTitlePicture() {
    QImage image = canvas(600, 400, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, 0, 400);
    background.setColorAt(0, QColor(0x1c, 0x22, 0x38));
    background.setColorAt(0.65, QColor(0x0c, 0x0e, 0x17));
    background.setColorAt(1, QColor(0x03, 0x03, 0x05));
    p.fillRect(image.rect(), background);
    QRadialGradient halo(QPointF(300, 140), 230);
    halo.setColorAt(0, QColor(0x5a, 0x4a, 0x7a, 90));
    halo.setColorAt(1, QColor(0x5a, 0x4a, 0x7a, 0));
    p.fillRect(image.rect(), halo);

    // Faint stars, from a fixed little generator rather than rand().
    quint32 seed = 0x7a2c11u;
    // Unsigned overflow wraps modulo 2^32, which the generator relies on. The shift discards the
    // lowest bits, which repeat after very short cycles in a generator of this kind.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        // Each star takes three numbers in the order x, y, alpha; one more call to next() would
        // move all the stars after it. Stars stay above y = 260, with alpha from 40 to 149.
        const qreal x = next() % 600, y = next() % 260;
        const int alpha = 40 + int(next() % 110);
        p.setBrush(QColor(220, 225, 255, alpha));
        p.drawEllipse(QPointF(x, y), 0.9, 0.9);
    }

    drawPhotoCard(p, QPointF(272, 150), -9, QColor(0x3b, 0x5b, 0x8c), QColor(0x9c, 0xb8, 0xc8),
                  false);
    drawPhotoCard(p, QPointF(322, 140), 5, QColor(0x6a, 0x3d, 0x7a), QColor(0xf2, 0x9a, 0x5c),
                  true);

    qreal width = 0;
    const QPainterPath letters = titleLettering(width);
    const qreal scale = 0.78;
    // Centres the lettering on x = 300: 356 * 0.78 is about 278, so it starts near x = 161. The
    // baseline lies at y = 330.
    p.translate(300 - width * scale / 2, 330);
    p.scale(scale, scale);
    // With a brush set, the round bowls and the open strokes would be filled.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 120), 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(letters.translated(3, 4));
    // The gradient is in letter units, like the path: it runs from the top of the l at -72 to the
    // baseline.
    QLinearGradient ink(0, -72, 0, 0);
    ink.setColorAt(0, QColor(0xfb, 0xf3, 0xe4));
    ink.setColorAt(1, QColor(0xd9, 0xb7, 0x86));
    p.setPen(QPen(QBrush(ink), 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(letters);
    // Back to pixel coordinates for the line under the title, which fades out at both ends.
    p.resetTransform();
    QLinearGradient rule(150, 0, 450, 0);
    rule.setColorAt(0, QColor(0xd9, 0xb7, 0x86, 0));
    rule.setColorAt(0.5, QColor(0xd9, 0xb7, 0x86, 200));
    rule.setColorAt(1, QColor(0xd9, 0xb7, 0x86, 0));
    p.fillRect(QRectF(150, 352, 300, 1.5), rule);
    return image;
}

// --- Small pictures -------------------------------------------------------------

QImage drawOkPicture() {
    QImage image = canvas(28, 21);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient yellow(QPointF(11, 7), 17);
    yellow.setColorAt(0, QColor(0xff, 0xf2, 0x8a));
    yellow.setColorAt(1, QColor(0xf0, 0xc0, 0x10));
    p.setBrush(yellow);
    p.setPen(QPen(QColor(0xa8, 0x7a, 0x00), 1));
    // The half-pixel inset keeps the 1-pixel border whole: it reaches exactly from 0 to 28 and
    // from 0 to 21.
    p.drawEllipse(QRectF(0.5, 0.5, 27, 20));
    // The letters leave the middle column clear.
    const QPen ink(QColor(0x40, 0x2c, 0x00), 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(ink);
    p.setBrush(Qt::NoBrush);
    // With its pen the O ends at x = 12.8, and the stem of the K begins at 16.3.
    p.drawEllipse(QPointF(8.6, 10.5), 3.3, 4.6);
    p.drawLine(QPointF(17.2, 5.8), QPointF(17.2, 15.2));
    p.drawLine(QPointF(22.4, 5.8), QPointF(17.8, 11.2));
    p.drawLine(QPointF(19.2, 9.8), QPointF(22.6, 15.2));
    return image;
}

QImage drawMoonPicture() {
    QImage image = canvas(60, 80);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Outer rim on the left, the face in profile along the inner curve.
    QPainterPath moon;
    // The path runs down the outer rim and back up along the face. Its last curve ends at this
    // starting point, so closing it adds no extra edge.
    moon.moveTo(40, 2.5);
    moon.cubicTo(16, 5, 2, 22, 2, 40);
    moon.cubicTo(2, 59, 17, 76, 41, 77.5);
    moon.cubicTo(30, 71, 24, 63, 24.5, 56);       // up towards the chin
    moon.cubicTo(27.5, 55.5, 30.5, 54, 31, 51.5); // chin
    moon.cubicTo(30, 50, 29.5, 48.5, 31.5, 47.5); // lower lip
    moon.lineTo(29.5, 46.5);
    moon.cubicTo(30, 45.5, 30.5, 44.5, 32, 44);   // upper lip
    moon.cubicTo(33, 42, 30, 41.5, 31.5, 40.5);   // under the nose
    moon.cubicTo(36, 40.5, 38.5, 38.5, 37, 37);   // nose tip
    moon.cubicTo(33, 34, 30, 31, 28.5, 27.5);     // bridge
    moon.cubicTo(26.5, 26.5, 26.5, 25, 27.5, 24); // brow
    moon.cubicTo(28, 14, 33, 7, 40, 2.5);         // forehead up to the tip
    moon.closeSubpath();

    QRadialGradient light(QPointF(16, 30), 48);
    light.setColorAt(0, QColor(0xe6, 0xe6, 0xe0));
    light.setColorAt(0.6, QColor(0xb4, 0xb5, 0xb2));
    light.setColorAt(1, QColor(0x80, 0x82, 0x86));
    p.setBrush(light);
    p.setPen(QPen(QColor(0x5e, 0x60, 0x64), 1.2));
    p.drawPath(moon);

    // A few craters, clipped to the moon.
    p.setClipPath(moon);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8a, 0x8c, 0x8e, 70));
    p.drawEllipse(QPointF(9, 44), 3.2, 3.8);
    p.drawEllipse(QPointF(14, 62), 2.4, 2.2);
    p.drawEllipse(QPointF(11, 22), 2, 2.3);
    // The clip would otherwise stay in force for the face drawn next.
    p.setClipping(false);

    // Closed eye, a brow and a cheek.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x4a, 0x4c, 0x50), 1.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath eye;
    eye.moveTo(19.5, 31);
    // The control point lies below the ends, so the line sags like a closed lid; the brow's lies
    // above them and arches.
    eye.quadTo(23, 33.5, 26, 31);
    p.drawPath(eye);
    QPainterPath brow;
    brow.moveTo(19, 27.5);
    brow.quadTo(22.5, 25.5, 25.5, 27);
    p.setPen(QPen(QColor(0x6a, 0x6c, 0x70), 1, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(brow);
    p.setPen(Qt::NoPen);
    QRadialGradient cheek(QPointF(24, 43), 5);
    cheek.setColorAt(0, QColor(0xc8, 0x9a, 0x96, 90));
    cheek.setColorAt(1, QColor(0xc8, 0x9a, 0x96, 0));
    p.setBrush(cheek);
    p.drawEllipse(QPointF(24, 43), 5, 5);
    return image;
}

// A cameo: a dark profile silhouette in an oval medallion.
QImage drawPortraitPicture() {
    QImage image = canvas(142, 142, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient back(0, 0, 142, 142);
    back.setColorAt(0, QColor(0x3a, 0x2f, 0x3f));
    back.setColorAt(1, QColor(0x1a, 0x16, 0x20));
    p.fillRect(image.rect(), back);

    // The 4-unit rim is centred on this oval and so covers 2 units on either side of it.
    const QRectF oval(15, 6, 112, 130);
    QRadialGradient paper(QPointF(64, 56), 80);
    paper.setColorAt(0, QColor(0xf5, 0xe9, 0xd2));
    paper.setColorAt(1, QColor(0xc9, 0xae, 0x86));
    p.setPen(QPen(QColor(0xb8, 0x92, 0x4a), 4));
    p.setBrush(paper);
    p.drawEllipse(oval);

    QPainterPath person;
    // The shoulders run down to y = 136, the bottom of the oval, and their corners lie outside it,
    // so the shape depends on the clip set below.
    person.moveTo(94, 108);
    person.cubicTo(102, 94, 106, 72, 100, 52);    // back of the head
    person.cubicTo(94, 30, 76, 22, 61, 26);       // crown
    person.cubicTo(50, 29, 44, 38, 44.5, 49);     // forehead
    person.cubicTo(44.5, 52, 43.5, 54, 42.5, 56); // brow
    person.cubicTo(41, 60, 37, 65, 37.5, 67.5);   // nose
    person.cubicTo(38.5, 69, 41, 69.5, 43.5, 70);
    person.cubicTo(43, 72, 42, 73.5, 42.5, 75); // upper lip
    person.lineTo(44.5, 76.5);
    person.cubicTo(43, 78, 43, 80, 44.5, 81.5); // lower lip
    person.cubicTo(43.5, 85, 45, 90, 52, 91.5); // chin
    person.cubicTo(58, 92.5, 61, 97, 61, 104);  // under the jaw
    person.lineTo(59, 112);
    person.cubicTo(44, 116, 30, 121, 24, 136); // shoulder
    person.lineTo(124, 136);
    person.cubicTo(120, 122, 108, 113, 94, 108);
    person.closeSubpath();

    p.save();
    QPainterPath clip;
    // Inset by 2, the clip follows the inner edge of the rim, so the silhouette cannot paint over
    // it.
    clip.addEllipse(oval.adjusted(2, 2, -2, -2));
    p.setClipPath(clip);
    // Head and bun share this brush, whose gradient is fixed to the picture, so no seam shows
    // where they overlap.
    QLinearGradient shade(40, 30, 110, 130);
    shade.setColorAt(0, QColor(0x3b, 0x2d, 0x42));
    shade.setColorAt(1, QColor(0x1c, 0x15, 0x22));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(person);
    // Hair tied back in a bun.
    p.drawEllipse(QPointF(100, 44), 11, 10);
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe8, 0xcf, 0x8e), 1));
    // The thin ring covers 2.5 to 3.5 units outside the oval, half a unit clear of the rim. It
    // needs the clip gone, hence the restore before it.
    p.drawEllipse(oval.adjusted(-3, -3, 3, 3));
    return image;
}

} // namespace

// Returns 2 for wrong usage or a missing directory, which is not created here, 1 when a file could
// not be written and 0 when all were. The file names must match those that assets.cpp loads.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists()) {
        std::fprintf(stderr, "no such directory: %s\n", argv[1]);
        return 2;
    }
    const auto path = [&](const char* name) { return out.filePath(QString::fromLatin1(name)); };

    bool ok = writeFile(path("programicon.ico"),
                        encodeIcon({drawAlienHead(16), drawAlienHead(32), drawAlienHead(48)}));
    // The call stands to the left of && ok, so it runs even after an earlier failure. With ok
    // first, one failed file would skip all the rest.
    ok = saveImage(drawHandCursor(), path("handcursor.png"), "PNG") && ok;
    ok = saveImage(drawGrabCursor(), path("grabcursor.png"), "PNG") && ok;
    // RGB32 has no alpha, so Qt writes it as a 24-bit BI_RGB bitmap.
    ok = saveImage(drawTitlePicture(), path("titlepicture.bmp"), "BMP") && ok;
    // The canvas holds premultiplied colours, while PNG stores straight alpha. The cursors are
    // already in ARGB32 and need no conversion.
    ok = saveImage(drawOkPicture().convertToFormat(QImage::Format_ARGB32), path("okpicture.png"),
                   "PNG") &&
         ok;
    ok = saveImage(drawMoonPicture().convertToFormat(QImage::Format_ARGB32),
                   path("moonpicture.png"), "PNG") &&
         ok;
    ok = saveImage(drawPortraitPicture(), path("portraitpicture.png"), "PNG") && ok;
    return ok ? 0 : 1;
}
