#pragma once

#include "platform/picture/picture.h"

#include <QColor>
#include <QFrame>

namespace platform {

// A picture box: a sunken border around an inner area that shows the box's
// own picture at its natural size in the top-left corner over the back colour
// (the button face unless set).
// Child controls belong to the inner area, which clips them.
// It takes the focus from a click and from Tab.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setBackColor(const QColor& color);
    QColor backColor() const;
    void setPicture(const Picture& picture);
    QImage picture() const;

    // The parent of the box's child controls.
    QWidget* innerArea() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class InnerArea;
    InnerArea* innerArea_;
};

} // namespace platform
