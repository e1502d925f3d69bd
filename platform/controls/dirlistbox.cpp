/*
 * Shows a folder as an indented list, with its ancestors above and its subfolders below, and keeps
 * track of the current path. A move, whether asked for by the program or by the user, first fills
 * the list and only then records the path and raises the signal. As the listing is what can fail,
 * a failed move leaves both list and path as they were. A linked drive list decides whether a
 * given text means a drive or a folder.
 */
#include "platform/controls/dirlistbox.h"

#include "platform/controls/drivelistbox.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/folders.h"
#include "platform/desktop/volumes.h"
#include "platform/window/dispatch.h"
#include "platform/window/error.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace platform {

namespace {

// Each entry carries its full path and its depth; the text on show is only the folder's own name.
constexpr int kFolderRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 8;

// Indents each entry by its depth below the root.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        // An entry at level 3 is drawn 24 pixels further right than the root.
        indented.rect.adjust(index.data(kLevelRole).toInt() * kIndentPixels, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) +
               QSize(index.data(kLevelRole).toInt() * kIndentPixels, 0);
    }
};

// The folders from the root down to folder itself.
QStringList ancestorsOf(const QString& folder) {
    // Climbs until cdUp fails, as it does at the root, adding each folder in front. "/usr/share"
    // gives "/", "/usr", "/usr/share".
    QStringList chain;
    QDir dir(folder);
    do {
        chain.prepend(dir.absolutePath());
    } while (dir.cdUp());
    return chain;
}

// The root has no name of its own, so its path is shown instead.
QString displayName(const QString& folder) {
    const QString name = QDir(folder).dirName();
    return name.isEmpty() ? folder : name;
}

} // namespace

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QListWidget::itemDoubleClicked, this, &DirListBox::open);
    path_ = cleanFolderPath(QDir::currentPath());
    // A working folder that cannot be listed leaves the list empty.
    try {
        showFolder(path_);
    } catch (...) {
    }
}

void DirListBox::setPath(const QString& folder) {
    // The drive list is held by a QPointer, which turns null when that list is destroyed; every
    // text is then taken as a folder path.
    const bool drive = drives_ && drives_->lists(folder);
    const QString target = drive ? currentFolderOfDrive(folder) : cleanFolderPath(folder);
    try {
        showFolder(target);
    } catch (const Error& error) {
        // A drive whose folder cannot be opened or read is a drive not available.
        const bool unreadable = error.number() == kPathNotFound ||
                                error.number() == kPermissionDenied ||
                                error.number() == kPathFileAccessError;
        if (drive && unreadable)
            throw Error(kDeviceUnavailable);
        throw;
    }
    moveTo(target);
}

QString DirListBox::currentFolderOfDrive(const QString& drive) const {
    // Read now: the volume may have gone since the drive list was filled.
    return currentFolderOf(drive, desktop().volumes(), QDir::currentPath());
}

// The path is stored before the signal goes out, so a handler that reads path() sees the new
// folder.
void DirListBox::moveTo(const QString& folder) {
    if (folder != path_) {
        path_ = folder;
        emit Change();
    }
}

void DirListBox::showFolder(const QString& folder) {
    // Read the subfolders before clear(): if the listing throws, the old entries are still in
    // place.
    const QStringList subfolders = listSubfolders(folder);
    const QStringList ancestors = ancestorsOf(folder);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    clear();
    int level = 0;
    for (const QString& ancestor : ancestors) {
        auto* item = new QListWidgetItem(openIcon, displayName(ancestor), this);
        item->setData(kFolderRole, ancestor);
        item->setData(kLevelRole, level++);
    }
    // Only the ancestors are in the list at this point, so the last row is the folder itself. For
    // "/usr" the root has level 0, "/usr" level 1 and the subfolders level 2.
    setCurrentRow(count() - 1);
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(closedIcon, name, this);
        item->setData(kFolderRole, QDir(folder).filePath(name));
        item->setData(kLevelRole, level);
    }
}

void DirListBox::open(QListWidgetItem* item) {
    if (item)
        dispatch([&] {
            // The folder the entry names, even where its path is also a drive's text.
            const QString folder = item->data(kFolderRole).toString();
            // showFolder clears the list and so deletes item. From here on only the copied path
            // may be used.
            showFolder(folder);
            moveTo(folder);
        });
}

void DirListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        open(currentItem());
    else
        QListWidget::keyPressEvent(event);
}

} // namespace platform
