/*
 * Offers the volumes of the desktop as a drop-down list and remembers the picked one by its mount
 * point. The remembered drive, not the combo's index, is what counts: each refill rebuilds the
 * entries and selects that drive again.
 */
#include "platform/controls/drivelistbox.h"

#include "platform/desktop/desktop.h"
#include "platform/desktop/volumes.h"
#include "platform/window/dispatch.h"

#include <QDir>
#include <QStyle>

namespace platform {

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
    QList<Volume> volumes;
    dispatch([&] { volumes = desktop().volumes(); });
    // The current drive must be known before filling, since fill() selects it.
    drive_ = driveOf(QDir::currentPath(), volumes);
    fill(volumes);
    connect(this, &QComboBox::activated, this, &DriveListBox::pick);
}

void DriveListBox::showPopup() {
    dispatch([&] { fill(desktop().volumes()); });
    QComboBox::showPopup();
}

void DriveListBox::fill(const QList<Volume>& volumes) {
    // Clearing and refilling move the current index, and listeners should not take that for a
    // choice by the user.
    const QSignalBlocker quiet(this);
    clear();
    const QIcon available = style()->standardIcon(QStyle::SP_DriveHDIcon);
    const QIcon unavailable = style()->standardIcon(QStyle::SP_DriveNetIcon);
    for (const Volume& volume : volumes) {
        const QString text = volume.label.isEmpty()
                                 ? volume.mountPoint
                                 : QStringLiteral("%1 [%2]").arg(volume.mountPoint, volume.label);
        addItem(volume.available ? available : unavailable, text, volume.mountPoint);
    }
    // The drive shown stays in the list even when it has gone away since.
    if (findData(drive_) < 0)
        addItem(unavailable, drive_, drive_);
    setCurrentIndex(findData(drive_));
}

void DriveListBox::pick(int index) {
    const QString picked = itemData(index).toString();
    // Picking the drive already shown raises no Change.
    if (picked == drive_)
        return;
    drive_ = picked;
    emit Change();
}

} // namespace platform
