#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace platform {

// A frame: an etched border with its caption set into the top edge. Children
// are placed from its outer top-left corner. The caption is plain text: an
// "&" in a file's path is shown as it is.
class Frame : public QWidget {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Fills the frame and its caption's background; without one the frame
    // shows its container and the caption sits on the button face.
    void setBackColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    std::optional<QColor> backColor_;
};

} // namespace platform
