#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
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

// The entries of a list, in their order.
inline QStringList entryTexts(const QAbstractItemView& view) {
    QStringList texts;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        texts << view.model()->index(row, 0).data().toString();
    return texts;
}

// The entries of a drop-down's list, in their order.
inline QStringList itemTexts(const QComboBox& box) {
    QStringList texts;
    for (int index = 0; index < box.count(); ++index)
        texts << box.itemText(index);
    return texts;
}

// Picks the entry named name from a drop-down's list with the mouse, as the
// user would.
inline bool pickFromList(QComboBox* box, const QString& name) {
    const int row = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0)
        return false;
    box->showPopup();
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([&] { return list->isVisible(); }))
        return false;
    // The list ignores a release that closely follows its opening.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint where = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseMove(list->viewport(), where);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
    return QTest::qWaitFor([&] { return !list->isVisible(); });
}

// Whether a closed window is gone, destroyed as an unloaded window is.
template <typename Window> bool unloaded(const QPointer<Window>& window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}
