#pragma once

#include <QColor>
#include <QLine>
#include <QWidget>

namespace platform {

// A solid line between two points of its container, a given number of pixels
// wide. It takes no clicks: they reach whatever lies behind it.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);

    // The end points in the container's pixels.
    void setEnds(const QLine& ends, int width);
    QLine ends() const { return ends_; }
    int borderWidth() const { return width_; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine ends_;
    int width_ = 1;
    QColor color_ = Qt::black;
};

} // namespace platform
