/*
 * Keeps a plain text label's size in step with its caption. A change of caption, font or auto-size
 * flag leads to fitCaption, which resizes only while the flag is set; colours go through the
 * palette and leave the size alone. A left press and a release inside the rectangle make a click.
 */
#include "platform/controls/label.h"

#include <QEvent>
#include <QMouseEvent>

namespace platform {

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With margin and indent at zero the text needs no more room than fitCaption measures.
    setMargin(0);
    setIndent(0);
    // Without this the Window colour that setBackColor sets would not be painted.
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
    fitCaption();
}

void Label::setForeColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void Label::setBackColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
}

void Label::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    fitCaption();
}

void Label::fitCaption() {
    if (autoSize_)
        resize(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
}

void Label::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitCaption();
}

// Taking the press makes the release come here, where a click is complete.
void Label::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace platform
