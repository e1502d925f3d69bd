#include "platform/controls/label.h"

#include <QEvent>
#include <QMouseEvent>

namespace platform {

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
    fitCaption();
}

void Label::setForeColor(const QColor& color) {
    setColors(color, std::nullopt);
}

void Label::setBackColor(const QColor& color) {
    setColors(std::nullopt, color);
}

void Label::setColors(std::optional<QColor> fore, std::optional<QColor> back) {
    if (!fore && !back)
        return;
    QPalette colours = palette();
    if (fore)
        colours.setColor(QPalette::WindowText, *fore);
    if (back)
        colours.setColor(QPalette::Window, *back);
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
