#include "platform/controls/imagecontrol.h"

#include "platform/window/twips.h"

#include <QPaintEvent>
#include <QPainter>

namespace platform {

namespace {

// The format QPainter draws without converting at every paint.
Picture drawable(const Picture& picture) {
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return picture.format() == format ? picture : picture.convertToFormat(format);
}

} // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ImageControl::setStretch(bool stretch) {
    stretch_ = stretch;
}

void ImageControl::setPicture(const Picture& picture) {
    if (picture.isNull()) {
        picture_ = Picture();
    } else if (stretch_) {
        picture_ =
            drawable(picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        picture_ = drawable(picture);
        resize(picture_.size());
    }
    update();
}

void ImageControl::setLeft(float twips) {
    left_ = twips;
    place();
}

void ImageControl::setTop(float twips) {
    top_ = twips;
    place();
}

void ImageControl::setPosition(float leftTwips, float topTwips) {
    left_ = leftTwips;
    top_ = topTwips;
    place();
}

void ImageControl::place() {
    move(pixelsFromTwips(left_), pixelsFromTwips(top_));
}

void ImageControl::paintEvent(QPaintEvent* event) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

} // namespace platform
