/*
 * Paints a captioned border from two stored values, the caption and an optional back colour. The
 * setters only store and request a repaint; paintEvent measures the font afresh and layers back
 * colour, border, caption background and text in that order.
 */
#include "platform/controls/frame.h"

#include "platform/controls/accessibility.h"

#include <QPainter>

namespace platform {

namespace {

constexpr int kCaptionIndent = 8;
constexpr int kCaptionPadding = 1;

} // namespace

Frame::Frame(QWidget* parent) : QWidget(parent) {
    installAccessibility();
    setFocusPolicy(Qt::NoFocus);
}

void Frame::setCaption(const QString& caption) {
    caption_ = caption;
    // Screen readers read the caption as the frame's name, and hear when it changes.
    setAccessibleName(caption);
    update();
}

void Frame::setBackColor(const QColor& color) {
    backColor_ = color;
    update();
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (backColor_)
        painter.fillRect(rect(), *backColor_);
    const QFontMetrics metrics(font());
    // The border starts half a text line down, so the caption straddles it. drawRect reaches one
    // pixel past its rectangle: in a frame 100 pixels wide the dark outline spans 0 to 98 and the
    // light one 1 to 99.
    const QRect border = rect().adjusted(0, metrics.height() / 2, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(border);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.translated(1, 1));
    if (caption_.isEmpty())
        return;
    const QRect text(kCaptionIndent, 0, metrics.horizontalAdvance(caption_) + 2 * kCaptionPadding,
                     metrics.height());
    // Without this fill the top edge would run through the letters.
    painter.fillRect(text, backColor_.value_or(palette().color(QPalette::Button)));
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

} // namespace platform
