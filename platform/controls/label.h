#pragma once

#include <QLabel>

namespace platform {

// A label: its caption as plain text from the top-left corner, on its own back
// colour over its whole rectangle. Sizing itself, it takes the extent of its
// one-line caption in its font, growing right and down from its top-left
// corner; otherwise it keeps its rectangle. Screen readers read the caption.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
    void setForeColor(const QColor& color);
    void setBackColor(const QColor& color);
    void setAutoSize(bool autoSize);
    bool autoSize() const { return autoSize_; }

signals:
    void Click();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fitCaption();

    bool autoSize_ = false;
};

} // namespace platform
