#include "platform/controls/line.h"

#include "platform/controls/accessibility.h"

#include <QPainter>

#include <algorithm>

namespace platform {

Line::Line(QWidget* parent) : QWidget(parent) {
    installAccessibility();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Line::setEnds(const QLine& ends, int width) {
    ends_ = ends;
    width_ = std::max(width, 1);
    // The widget covers the line's pixels: a pen centred on the points.
    const int before = (width_ - 1) / 2, after = width_ / 2;
    const QRect box = QRect(ends.p1(), ends.p2()).normalized();
    setGeometry(box.adjusted(-before, -before, after, after));
    update();
}

void Line::setColor(const QColor& color) {
    color_ = color;
    update();
}

void Line::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A level or upright line covers exactly the widget.
    if (ends_.dx() == 0 || ends_.dy() == 0) {
        painter.fillRect(rect(), color_);
        return;
    }
    painter.setPen(QPen(color_, width_, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(ends_.translated(-geometry().topLeft()));
}

} // namespace platform
