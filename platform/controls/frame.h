#pragma once

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

} // namespace platform
