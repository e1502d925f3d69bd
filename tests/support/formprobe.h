#pragma once

#include <QAbstractItemView>
#include <QImage>
#include <QTest>
#include <QWidget>

// Finds a window's control by its designer name; fails the test when missing.
template <typename Control> Control* control(const QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The control as it shows on the screen, its children included.
inline QImage grabbed(QWidget* widget) {
    return widget->grab().toImage();
}

// Clicks the entry named name in a list, as the user would.
inline bool clickEntry(QAbstractItemView* list, const QString& name) {
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1,
                             Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    list->scrollTo(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(found.first()).center());
    return true;
}
