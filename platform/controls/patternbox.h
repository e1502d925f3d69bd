#pragma once

#include <QComboBox>

namespace platform {

// An editable drop-down whose list the program appends to. Appending leaves
// the edit part's text as it is and selects nothing. Click is raised only for
// a pick from the list: a click or Enter in the dropped-down list, or the
// arrow keys and the wheel on the closed box, as a combo box does; never for
// typed text, Enter in the edit part or the focus leaving it. When Click is
// raised, text() already holds the picked entry. The whole control, its edit
// part included, shows the control's cursor.
class PatternBox : public QComboBox {
    Q_OBJECT
public:
    explicit PatternBox(QWidget* parent = nullptr);

    // The edit part's text.
    QString text() const { return currentText(); }
    void setText(const QString& text);

    // Adds entry at the end of the list.
    void append(const QString& entry);

signals:
    void Click();

protected:
    bool event(QEvent* event) override;

private:
    void activate();

    // Above zero while the edit part reports a finished edit: the combo box
    // would take typed text that equals an entry for a pick of that entry.
    int editFinishing_ = 0;
};

} // namespace platform
