/*
 * Splits the control in two: an outer frame that draws the border and takes the focus, and an
 * inner widget that paints the back colour and picture. The outer setters write straight to the
 * inner widget's fields and then request its repaint, as a plain field cannot.
 */
#include "platform/controls/picturebox.h"

#include "platform/controls/accessibility.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

class PictureBox::InnerArea : public QWidget {
public:
    explicit InnerArea(QWidget* parent)
        : QWidget(parent), backColor(palette().color(QPalette::Button)) {
        // Qt does not erase the area before painting, so paintEvent must fill the whole exposed
        // rectangle first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QColor backColor;
    QImage picture;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), backColor);
        if (!picture.isNull())
            painter.drawImage(event->rect().topLeft(), picture, event->rect());
    }
};

PictureBox::PictureBox(QWidget* parent) : QFrame(parent), innerArea_(new InnerArea(this)) {
    installAccessibility();
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    innerArea_->setGeometry(contentsRect());
}

QWidget* PictureBox::innerArea() const {
    return innerArea_;
}

void PictureBox::setBackColor(const QColor& color) {
    innerArea_->backColor = color;
    innerArea_->update();
}

QColor PictureBox::backColor() const {
    return innerArea_->backColor;
}

void PictureBox::setPicture(const Picture& picture) {
    innerArea_->picture = picture.image();
    innerArea_->update();
}

QImage PictureBox::picture() const {
    return innerArea_->picture;
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // No layout manages the inner area; without this it would keep its old size when the box
    // changes.
    innerArea_->setGeometry(contentsRect());
}

} // namespace platform
