#include "platform/controls/textbox.h"

#include <QWheelEvent>

namespace platform {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WordWrap);
    setUndoRedoEnabled(false);
    // The text runs up to the border, as in a classic edit box: the usual
    // margin breaks lines that fit there, and without scroll bars the lines
    // pushed below the box are lost to the reader.
    document()->setDocumentMargin(0);
}

void TextBox::setText(const QString& text) {
    text_ = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
}

// A disabled box shows the standard pointer, not the text cursor.
void TextBox::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        viewport()->setCursor(isEnabled() ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void TextBox::wheelEvent(QWheelEvent* event) {
    if (isEnabled())
        QPlainTextEdit::wheelEvent(event);
    else
        event->ignore();
}

} // namespace platform
