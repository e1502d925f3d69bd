/*
 * Builds the drive list from what is mounted and what /etc/fstab names, and finds the drive a path
 * lies on. readVolumes gathers the system's data and hands it to volumesFrom, which filters and
 * merges it, with the cleaned mount point as the key. driveOf and currentFolderOf compare paths
 * with such a list as text, so they see the mounts as they were when it was read.
 */
#include "platform/desktop/volumes.h"

#include "platform/window/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <algorithm>

namespace platform {

// The type is compared whole and with regard to case: "fuse.portal" matches, while "fuse.sshfs"
// counts as a real file system.
bool isPseudoFileSystem(const QByteArray& type) {
    static const QByteArrayList pseudo = {
        "autofs",          "binfmt_misc", "bpf",        "cgroup",
        "cgroup2",         "configfs",    "debugfs",    "devpts",
        "devtmpfs",        "efivarfs",    "fusectl",    "hugetlbfs",
        "mqueue",          "nsfs",        "overlay",    "proc",
        "pstore",          "ramfs",       "rpc_pipefs", "securityfs",
        "selinuxfs",       "squashfs",    "swap",       "sysfs",
        "tmpfs",           "tracefs",     "none",       "fuse.portal",
        "fuse.gvfsd-fuse", "fuse.lxcfs",  "nfsd"};
    return pseudo.contains(type);
}

namespace {

QString cleanMountPoint(const QString& path) {
    return QDir::cleanPath(path);
}

// fstab escapes blanks and tabs in paths as octal, \040.
QString unescapeFstabField(const QString& field) {
    QString result;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Near the end of the field fewer than three characters are left, and the backslash is
        // kept as it is. "\040" reads as octal 32, a blank, and i then skips the digits so that
        // they are not copied too.
        const QString code = field.mid(i + 1, 3);
        bool octal = false;
        const int value = field[i] == u'\\' && code.size() == 3 ? code.toInt(&octal, 8) : 0;
        if (octal) {
            result += QChar(value);
            i += 3;
        } else {
            result += field[i];
        }
    }
    return result;
}

} // namespace

QList<Volume> volumesFrom(const QList<Mount>& mounts, const QString& fstabText) {
    QList<Volume> volumes;
    const auto known = [&volumes](const QString& mountPoint) {
        return std::any_of(volumes.cbegin(), volumes.cend(),
                           [&](const Volume& v) { return v.mountPoint == mountPoint; });
    };
    for (const Mount& mount : mounts) {
        const QString mountPoint = cleanMountPoint(mount.mountPoint);
        // The root skips both tests below: in a container it is often an overlay, which the type
        // test would drop.
        const bool root = mountPoint == QLatin1String("/");
        if (!root && isPseudoFileSystem(mount.fileSystemType))
            continue;
        // Bind mounts of single files (containers do this for /etc/hosts) are no drives.
        if (!root && !QFileInfo(mountPoint).isDir())
            continue;
        // The first mount reported for a folder wins; later ones at the same place are dropped.
        if (!known(mountPoint))
            volumes.append({mountPoint, mount.label, true});
    }
    const QStringList lines = fstabText.split(u'\n');
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // Splitting comes before unescaping, or an escaped blank would cut a mount point in two.
        const QStringList fields = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
        if (fields.size() < 3)
            continue;
        const QString mountPoint = cleanMountPoint(unescapeFstabField(fields[1]));
        if (!mountPoint.startsWith(u'/') || isPseudoFileSystem(fields[2].toUtf8()))
            continue;
        // Mounted volumes are in the list by now, so what is added here is unavailable.
        if (!known(mountPoint))
            volumes.append({mountPoint, QString(), false});
    }
    std::sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) {
        return QString::compare(a.mountPoint, b.mountPoint, Qt::CaseInsensitive) < 0;
    });
    return volumes;
}

QList<Volume> readVolumes() {
    QList<Mount> mounts;
    const QList<QStorageInfo> storages = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& storage : storages)
        mounts.append({storage.rootPath(), storage.fileSystemType(), storage.name()});
    QFile fstab(QStringLiteral("/etc/fstab"));
    QString fstabText;
    // An fstab that cannot be opened leaves the text empty, and the list then holds mounted
    // volumes only.
    if (fstab.open(QIODevice::ReadOnly))
        fstabText = QString::fromUtf8(fstab.readAll());
    return volumesFrom(mounts, fstabText);
}

QString driveOf(const QString& path, const QList<Volume>& volumes) {
    const QString clean = QDir::cleanPath(path);
    QString best = QStringLiteral("/");
    for (const Volume& volume : volumes) {
        const QString& point = volume.mountPoint;
        // The added separator keeps /home from claiming /homework.
        const bool inside =
            clean == point || point == QLatin1String("/") || clean.startsWith(point + u'/');
        // With "/", "/home" and "/home/data" in the list, /home/data/x ends at "/home/data",
        // whatever the list's order.
        if (inside && point.size() > best.size())
            best = point;
    }
    return best;
}

QString currentFolderOf(const QString& drive, const QList<Volume>& volumes,
                        const QString& workingFolder) {
    const QString mountPoint = QDir::cleanPath(drive);
    QList<Volume> mounted = volumes;
    // Unmounted entries are removed first, so a working folder under an unmounted /mnt/usb counts
    // as lying on the mounted drive around it.
    mounted.removeIf([](const Volume& volume) { return !volume.available; });
    if (std::none_of(mounted.cbegin(), mounted.cend(),
                     [&](const Volume& volume) { return volume.mountPoint == mountPoint; }))
        throw Error(kDeviceUnavailable);
    // A working folder that was deleted has no path, and so lies on no drive.
    if (QDir::isAbsolutePath(workingFolder) && driveOf(workingFolder, mounted) == mountPoint)
        return QDir::cleanPath(workingFolder);
    return mountPoint;
}

} // namespace platform
