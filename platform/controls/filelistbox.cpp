#include "platform/controls/filelistbox.h"

#include "platform/desktop/folders.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringListModel>

namespace platform {

FileListBox::FileListBox(QWidget* parent) : QListView(parent), names_(new QStringListModel(this)) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setModel(names_);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    path_ = cleanFolderPath(QDir::currentPath());
    // A working folder that cannot be listed leaves the list empty.
    try {
        list(path_, pattern_);
    } catch (...) {
    }
}

void FileListBox::setPath(const QString& folder) {
    list(cleanFolderPath(folder), pattern_);
}

void FileListBox::setPattern(const QString& pattern) {
    // The pattern stays in force for the next folder even when this one can
    // no longer be listed.
    pattern_ = pattern;
    try {
        list(path_, pattern);
    } catch (...) {
        names_->setStringList({});
        throw;
    }
}

void FileListBox::list(const QString& folder, const QString& pattern) {
    const QStringList names = listFiles(folder, Wildcard(pattern));
    path_ = folder;
    pattern_ = pattern;
    names_->setStringList(names);
}

QString FileListBox::fileName() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data().toString();
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit Click();
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    const QString before = fileName();
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    // Qt puts the focus on an entry without selecting it; the first arrow
    // selects that entry instead of stepping past it.
    if (arrow && before.isEmpty() && currentIndex().isValid() &&
        event->modifiers() == Qt::NoModifier)
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    else
        QListView::keyPressEvent(event);
    if (fileName() != before)
        emit Click();
}

} // namespace platform
