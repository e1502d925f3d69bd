/*
 * Draws the text records of a metafile. Both handlers read a string, its position and their
 * options, then call drawText, which builds a Qt font from the selected font object, measures the
 * string and draws it turned about its reference point. Sizes are worked out in device pixels and
 * become points only when given to the font. The faces seen, the number of draws and the last font
 * are kept between calls to limit and charge the work.
 */
#include "player.h"

#include "platform/window/error.h"
#include "playerlimits.h"
#include "records.h"
#include "text.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>
#include <numbers>

namespace platform::metafile {

namespace {

// The average character width as fonts made for the original devices give
// it: lowercase letters and the space weighted by how often they occur in
// text. Newer fonts average over all their glyphs, which gives a width that
// does not match what files ask for.
double averageCharWidth(const QFontMetricsF& fm) {
    // Weights for a to z and then the space. They add up to 1000, so the division below yields a
    // true average: glyphs that are all 10 wide give 10.
    static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                         56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    double sum = 0;
    for (int i = 0; i < 27; ++i)
        sum += kWeights[i] * fm.horizontalAdvance(QChar(i < 26 ? char16_t(u'a' + i) : u' '));
    return sum / 1000;
}

} // namespace

void Player::drawText(QPointF logical, QByteArrayView text, const std::vector<int>& dx, int options,
                      const std::optional<QRectF>& logicalRect) {
    const FontObject& lf = dc_.font;
    // With this flag the text starts at the current position, and the record's own coordinates are
    // ignored.
    const bool updateCp = (dc_.textAlign & kTaUpdateCp) != 0;
    const QPointF origin =
        map(updateCp ? dc_.position.x() : logical.x(), updateCp ? dc_.position.y() : logical.y());
    if (!withinLimits(QRectF(origin, QSizeF(0, 0))))
        return;
    applyClip();

    std::optional<QRectF> box;
    if (logicalRect) {
        box = mapRect(logicalRect->left(), logicalRect->top(), logicalRect->right(),
                      logicalRect->bottom());
        // A box out of range is forgotten altogether, so it neither fills nor clips.
        if (!withinLimits(*box))
            box.reset();
    }
    // Filled before the limits on text are checked, so the background appears even when the text
    // itself is not drawn.
    if (box && (options & kEtoOpaque)) {
        const QRectF visible = box->intersected(QRectF(image_.rect()));
        charge(visible.width() * visible.height());
        painter_.fillRect(*box, color(dc_.bkColor));
    }

    if (++textDraws_ > kMaxTextDraws)
        return;
    QString face = lf.face.isEmpty() ? QStringLiteral("Arial") : lf.face;
    if (!faces_.contains(face)) {
        if (faces_.size() >= kMaxFaces)
            face = QStringLiteral("Arial");
        else
            faces_.insert(face);
    }
    // Symbol text is mapped to Unicode and drawn with a face that has the
    // symbol font's letters and signs.
    const QString family = isSymbolText(lf.charset, lf.face) ? QString::fromLatin1(kSymbolFamily)
                                                             : substituteFamily(face);
    QFont font(family);
    // The upper four bits name the font family class: 0x12 gives 1, a serif face. It is only a
    // hint for Qt's choice of a replacement.
    switch ((lf.pitchAndFamily >> 4) & 0x0F) {
    case 1:
        font.setStyleHint(QFont::Serif);
        break;
    case 2:
        font.setStyleHint(QFont::SansSerif);
        break;
    case 3:
        font.setStyleHint(QFont::TypeWriter);
        break;
    case 4:
        font.setStyleHint(QFont::Cursive);
        break;
    case 5:
        font.setStyleHint(QFont::Decorative);
        break;
    default:
        break;
    }
    // A weight of 0 leaves the choice open and becomes 400, the normal weight.
    font.setWeight(QFont::Weight(std::clamp(lf.weight == 0 ? 400 : lf.weight, 1, 1000)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    font.setKerning(false);
    // At 96 dots per inch an em of 32 pixels becomes 24 points.
    const double toPoints = 72.0 / logicalDpi_;
    // A zero height asks for the default size, about 12 points.
    double em = lf.height == 0 ? 12.0 / 72.0 * placement_.pixels.height() /
                                     placement_.bounds.height() * placement_.inch
                               : std::abs(lf.height * t_.m22);
    // The finite test is needed because NaN compares false both ways and would pass the range
    // checks.
    if (!std::isfinite(em) || em < 0.5 || em > kMaxFontPixels)
        return;
    font.setPointSizeF(em * toPoints);
    if (lf.height > 0) {
        // Positive heights give the cell (ascent plus descent), not the em.
        const QFontMetricsF fm(font, &image_);
        const double cell = fm.ascent() + fm.descent();
        // The font was first set with the cell height as its em, and the cell grows in proportion.
        // A height of 20 that measures 24 is therefore corrected to 20 * 20 / 24, about 16.7
        // pixels.
        if (cell > 0)
            em = em * em / cell;
        if (em < 0.5 || em > kMaxFontPixels)
            return;
        font.setPointSizeF(em * toPoints);
    }
    if (lf.width != 0) {
        // Measured only now that the size is final. A wanted width of 6 against an average of 8
        // gives a stretch of 75 percent.
        const double average = averageCharWidth(QFontMetricsF(font, &image_));
        const double wanted = std::abs(lf.width * t_.m11);
        if (average > 0)
            font.setStretch(std::clamp(int(std::lround(100 * wanted / average)), 1, 4000));
    }
    if (dc_.charExtra != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, dc_.charExtra * std::abs(t_.m11));

    const std::vector<DecodedChar> chars = decodeString(text, lf.charset, lf.face);
    std::vector<double> advances;
    double total = 0;
    const bool spaced = !dx.empty();
    if (spaced) {
        std::size_t at = 0;
        for (const DecodedChar& ch : chars) {
            double a = 0;
            // dx has one entry per byte, not per character, so a two-byte character with 7 and 5
            // advances by 12. When the entries run out, the advance is zero.
            for (int i = 0; i < ch.bytes && at < dx.size(); ++i, ++at)
                a += dx[at];
            a *= std::abs(t_.m11);
            advances.push_back(a);
            total += a;
        }
    }
    QString whole;
    for (const DecodedChar& ch : chars)
        whole += ch.text;
    // The advances were measured on the face the file names; a wider
    // substitute is narrowed to fit them, so its glyphs do not overlap.
    if (spaced && lf.width == 0 && total > 0 &&
        !QFontInfo(font).family().startsWith(family, Qt::CaseInsensitive)) {
        // A natural width of 120 against 90 in the file gives 75 percent. The text is only ever
        // narrowed here, never widened.
        const double natural = QFontMetricsF(font, &image_).horizontalAdvance(whole);
        if (natural > total)
            font.setStretch(std::clamp(int(std::lround(100 * total / natural)), 1, 100));
    }
    // Measured again, since the stretch may just have changed.
    const QFontMetricsF fm(font, &image_);
    if (font != lastFont_) {
        charge(kFontChangeCost);
        lastFont_ = font;
    }
    if (!spaced)
        total = fm.horizontalAdvance(whole);
    if (!std::isfinite(total) || std::abs(total) > kCoordLimit)
        return;

    // Start of the text relative to its reference point: a right-aligned string 80 wide starts at
    // -80, a centred one at -40.
    double x0 = 0;
    switch (dc_.textAlign & kTaHorizontalMask) {
    case kTaRight:
        x0 = -total;
        break;
    case kTaCenter:
        x0 = -total / 2;
        break;
    default:
        break;
    }
    // By default the reference point is the top of the cell, so the baseline lies one ascent below
    // it.
    double baseline = fm.ascent();
    switch (dc_.textAlign & kTaVerticalMask) {
    case kTaBaseline:
        baseline = 0;
        break;
    case kTaBottom:
        baseline = -fm.descent();
        break;
    default:
        break;
    }
    // The escapement is in tenths of a degree, anticlockwise. QPainter turns clockwise, hence the
    // minus sign at rotate.
    const double angle = lf.escapement / 10.0;
    charge((std::abs(total) + em) * (fm.ascent() + fm.descent()) +
           kCharacterCost * double(chars.size()));

    painter_.save();
    // Must come before the translation and rotation, because the box is in device coordinates.
    if (box && (options & kEtoClipped))
        painter_.setClipRect(*box, Qt::IntersectClip);
    painter_.translate(origin);
    painter_.rotate(-angle);
    if (dc_.bkMode == kOpaque)
        painter_.fillRect(QRectF(x0, baseline - fm.ascent(), total, fm.ascent() + fm.descent()),
                          color(dc_.bkColor));
    // Glyph indexes are not characters and cannot be drawn as text, but the background and the
    // position update still apply.
    if (!(options & kEtoGlyphIndex)) {
        painter_.setFont(font);
        painter_.setPen(color(dc_.textColor));
        if (spaced) {
            double x = x0;
            for (std::size_t i = 0; i < chars.size(); ++i) {
                painter_.drawText(QPointF(x, baseline), chars[i].text);
                x += advances[i];
            }
        } else {
            painter_.drawText(QPointF(x0, baseline), whole);
        }
    }
    painter_.restore();

    if (updateCp) {
        // Right-aligned text moves the position back to its left end, and centred text leaves it
        // in place.
        double move = total;
        if ((dc_.textAlign & kTaHorizontalMask) == kTaRight)
            move = -total;
        else if ((dc_.textAlign & kTaHorizontalMask) == kTaCenter)
            move = 0;
        // The move follows the text's direction on the device: 50 pixels at 90 degrees go straight
        // up. The end is then mapped back, since the position is kept in logical units.
        const double rad = angle * std::numbers::pi / 180;
        const QPointF end = origin + QPointF(std::cos(rad), -std::sin(rad)) * move;
        dc_.position = t_.unmap(end);
    }
}

void Player::onTextOut(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int length = p.s16();
    if (length < 0)
        throw Error(kInvalidPicture);
    const QByteArrayView s = p.bytes(length);
    // Strings are padded to an even length, so 5 bytes are followed by one more before the
    // position.
    p.skip(length & 1);
    const int y = p.s16();
    const int x = p.s16();
    drawText(QPointF(x, y), s, {}, 0, std::nullopt);
}

void Player::onExtTextOut(RawRecord& r) {
    ByteReader& p = r.parameters;
    const int y = p.s16();
    const int x = p.s16();
    const int length = p.s16();
    const int options = p.u16();
    if (length < 0)
        throw Error(kInvalidPicture);
    std::optional<QRectF> rect;
    // The rectangle is stored only if one of these flags is set; reading it otherwise would eat
    // into the string.
    if (options & (kEtoOpaque | kEtoClipped)) {
        const int left = p.s16();
        const int top = p.s16();
        const int right = p.s16();
        const int bottom = p.s16();
        rect = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    const QByteArrayView s = p.bytes(length);
    // The padding byte may be missing when the string ends the record.
    if (p.remaining() > 0 && (length & 1))
        p.skip(1);
    std::vector<int> dx;
    const int stride = (options & kEtoPdy) ? 2 : 1;
    // Three characters need 6 bytes of advances, or 12 when each also has a vertical one, which is
    // read and dropped. If fewer are left, dx stays empty and the font's own widths are used.
    if (length > 0 && p.remaining() >= qint64(length) * 2 * stride) {
        dx.reserve(std::size_t(length));
        for (int i = 0; i < length; ++i) {
            dx.push_back(p.s16());
            if (stride == 2)
                p.s16();
        }
    }
    drawText(QPointF(x, y), s, dx, options, rect);
}

} // namespace platform::metafile
