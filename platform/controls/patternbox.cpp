#include "platform/controls/patternbox.h"

#include <QEvent>
#include <QLineEdit>

namespace platform {

PatternBox::PatternBox(QWidget* parent) : QComboBox(parent) {
    auto* edit = new QLineEdit(this);
    // Slots run in the order they were connected: these brackets enclose the
    // combo box's own handling, which setLineEdit connects in between.
    const auto begin = [this] { ++editFinishing_; };
    const auto end = [this] { --editFinishing_; };
    connect(edit, &QLineEdit::returnPressed, this, begin);
    connect(edit, &QLineEdit::editingFinished, this, begin);
    setLineEdit(edit);
    connect(edit, &QLineEdit::returnPressed, this, end);
    connect(edit, &QLineEdit::editingFinished, this, end);
    // Completing typed text would pick an entry too.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, &PatternBox::activate);
}

void PatternBox::setText(const QString& text) {
    setEditText(text);
}

void PatternBox::append(const QString& entry) {
    const QSignalBlocker quiet(this);
    const QString text = currentText();
    const int index = currentIndex();
    // The combo box makes the first entry of an empty list current.
    addItem(entry);
    if (currentIndex() != index)
        setCurrentIndex(index);
    if (currentText() != text)
        setEditText(text);
}

void PatternBox::activate() {
    if (editFinishing_ == 0)
        emit Click();
}

bool PatternBox::event(QEvent* event) {
    // The edit part sets an I-beam of its own; it follows the control's cursor.
    if (event->type() == QEvent::CursorChange && lineEdit())
        lineEdit()->setCursor(testAttribute(Qt::WA_SetCursor) ? cursor()
                                                              : QCursor(Qt::IBeamCursor));
    return QComboBox::event(event);
}

} // namespace platform
