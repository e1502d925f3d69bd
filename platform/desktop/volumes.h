#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// One entry of the drive list: a mounted real file system, or a mount point
// listed in /etc/fstab that is not mounted now.
struct Volume {
    QString mountPoint;
    QString label;
    bool available = true;

    friend bool operator==(const Volume&, const Volume&) = default;
};

// One mounted file system as the system reports it.
struct Mount {
    QString mountPoint;
    QByteArray fileSystemType;
    QString label;
};

// True for file systems that hold no user files (proc, sysfs, tmpfs...).
bool isPseudoFileSystem(const QByteArray& type);

// The drive list's entries: every real mounted file system (the root always,
// whatever it is mounted from), then the real mount points of fstabText that
// are not mounted, sorted by mount point.
QList<Volume> volumesFrom(const QList<Mount>& mounts, const QString& fstabText);

// The volumes of this machine, read now.
QList<Volume> readVolumes();

// The drive that holds path: the longest mount point of volumes that contains
// it, the root when none does.
QString driveOf(const QString& path, const QList<Volume>& volumes);

// The folder that drive brings up: workingFolder when it lies on that drive,
// else the drive's root. Throws Error 68 when volumes do not hold drive as
// mounted.
QString currentFolderOf(const QString& drive, const QList<Volume>& volumes,
                        const QString& workingFolder);

} // namespace platform
