#include "platform/controls/scrollbar.h"

#include <QKeyEvent>

namespace platform {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    setRange(0, kLargestValue);
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        if (isSliderDown())
            emit Scroll();
        else
            emit Change();
    });
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { valueAtPress_ = value(); });
    // A drag that ends where it began changed nothing.
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (value() != valueAtPress_)
            emit Change();
    });
}

// Qt's scroll bar turns its arrow keys round for the wheel's sake, so that on a
// horizontal bar Left would move the thumb right.
void ScrollBar::keyPressEvent(QKeyEvent* event) {
    const bool left = event->key() == Qt::Key_Left;
    if (orientation() != Qt::Horizontal || (!left && event->key() != Qt::Key_Right)) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    triggerAction(left != isRightToLeft() ? SliderSingleStepSub : SliderSingleStepAdd);
    event->accept();
}

} // namespace platform
