/*
 * Shows a picture that is prepared once, when it is set, so that painting only has to draw it.
 * setPicture scales it if stretched and has it converted where its format needs that; each new
 * image is made through copy, which enforces the limit. The position is kept in twips and turned
 * into pixels by place.
 */
#include "platform/controls/imagecontrol.h"

#include "platform/controls/accessibility.h"

#include "platform/window/error.h"
#include "platform/window/twips.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

namespace {

constexpr qint64 kBytesPerDrawnPixel = 4;

QImage::Format drawableFormat(const QImage& picture) {
    return picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

} // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    installAccessibility();
    setFocusPolicy(Qt::NoFocus);
}

void ImageControl::setStretch(bool stretch) {
    // Takes effect at the next setPicture; the picture already kept is not rescaled.
    stretch_ = stretch;
}

void ImageControl::setCopyLimit(qint64 bytes) {
    copyLimit_ = bytes;
}

void ImageControl::setPicture(const Picture& picture) {
    QImage kept;
    if (!picture.isNull() && stretch_) {
        // An empty control has no size to scale to, so it ends up holding no picture.
        if (!size().isEmpty())
            kept = drawable(copy(size(), [&] { return picture.scaled(size()); }));
    } else if (!picture.isNull()) {
        kept = drawable(picture.image());
    }
    // Nothing changes until every copy is made.
    picture_ = kept;
    if (!stretch_ && !kept.isNull())
        resize(kept.size());
    update();
}

// The format QPainter draws without converting at every paint.
QImage ImageControl::drawable(const QImage& picture) const {
    const QImage::Format format = drawableFormat(picture);
    if (picture.format() == format)
        return picture;
    return copy(picture.size(), [&] { return picture.convertToFormat(format); });
}

QImage ImageControl::copy(const QSize& size, const std::function<QImage()>& make) const {
    // The check comes before make runs, so a refused copy costs no memory. A limit of 4000 bytes
    // admits 1000 pixels: 40 by 25 passes, 40 by 26 throws.
    if (qint64(size.width()) * size.height() > copyLimit_ / kBytesPerDrawnPixel)
        throw Error(kOutOfMemory);
    // QImage answers an allocation it cannot make with a null image.
    QImage made = make();
    if (made.isNull())
        throw Error(kOutOfMemory);
    return made;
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
    // Picture and control share their origin and scale, so the exposed rectangle serves as both
    // target and source.
    painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

// Taking the press makes the release come here, where a click is complete.
void ImageControl::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::LeftButton);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    // The pressed control also receives a release made outside its rectangle; that one is no
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace platform
