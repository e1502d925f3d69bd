#pragma once

#include "platform/picture/picture.h"

#include <QWidget>

#include <functional>

namespace platform {

// An image control. Not stretched, it takes its picture's natural size; while
// it has none it keeps the size it was given. Stretched, it scales each picture
// to its own fixed size and keeps only that scaled copy, decoded at that size
// where the picture's format allows it. Where it draws nothing, its container
// shows through.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);

    void setStretch(bool stretch);
    bool stretch() const { return stretch_; }

    // Throws Error 7, and keeps what it showed, when the copy it draws from
    // cannot be made, or what decoding the picture throws.
    void setPicture(const Picture& picture);
    // What the control keeps: the picture itself, or its scaled copy.
    QImage picture() const { return picture_; }

    // Position in twips from the container's top-left corner.
    float left() const { return left_; }
    float top() const { return top_; }
    void setLeft(float twips);
    void setTop(float twips);
    void setPosition(float leftTwips, float topTwips);

    // The largest copy the control makes to draw a picture; a larger one fails
    // as a failed allocation does. Tests lower it to make the copy fail.
    void setCopyLimit(qint64 bytes);

signals:
    // A click anywhere on the control's rectangle, transparent parts included.
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();
    QImage drawable(const QImage& picture) const;
    QImage copy(const QSize& size, const std::function<QImage()>& make) const;

    bool stretch_ = false;
    QImage picture_;
    float left_ = 0;
    float top_ = 0;
    qint64 copyLimit_ = kMaximumPictureBytes;
};

} // namespace platform
