#pragma once

#include <QPlainTextEdit>

namespace platform {

// A multi-line text box without scroll bars that wraps its lines at blanks
// where they are wider than the box. Its text keeps its line breaks as stored
// (CR LF); disabled, it can be neither focused, selected, scrolled nor changed.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QString text_;
};

} // namespace platform
