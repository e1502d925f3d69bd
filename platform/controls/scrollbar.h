#pragma once

#include <QScrollBar>

namespace platform {

// A scroll bar with the platform's fixed range and steps: 0 to 32767, one for
// an arrow and one for a click in the track. Its events follow what the user
// does rather than each change of the value: Scroll for every move of the
// thumb while it is dragged, Change once for each completed change (an arrow,
// a click in the track, a key, the wheel, an assignment, the end of a drag).
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int kLargestValue = 32767;

    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void Scroll();
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int valueAtPress_ = 0;
};

} // namespace platform
