#pragma once

#include <QPoint>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

// Where a part of a scroll bar (an arrow, the track, the thumb) lies on it, as
// its style draws it.
inline QRect scrollBarPart(const QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

inline void clickScrollBarPart(QScrollBar* bar, QStyle::SubControl part) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, scrollBarPart(bar, part).center());
}

// Drags the thumb along the bar by pixels, a few pixels a move, calling
// afterEachMove while the button is still down.
template <typename AfterEachMove>
void dragThumb(QScrollBar* bar, int pixels, int moves, AfterEachMove afterEachMove) {
    QPoint at = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
    const QPoint step = bar->orientation() == Qt::Horizontal ? QPoint(pixels / moves, 0)
                                                             : QPoint(0, pixels / moves);
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    for (int move = 0; move < moves; ++move) {
        at += step;
        QTest::mouseMove(bar, at);
        afterEachMove();
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
}
