#include "platform/desktop/folders.h"

#include "platform/window/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

void sortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

bool isOfKind(int folder, const dirent& entry, EntryKind kind) {
    unsigned char type = entry.d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
        // A link counts as what it leads to; a dangling one as nothing.
        struct stat status {};
        if (fstatat(folder, entry.d_name, &status, 0) != 0)
            return false;
        type = S_ISREG(status.st_mode) ? DT_REG : S_ISDIR(status.st_mode) ? DT_DIR : DT_UNKNOWN;
    }
    return type == (kind == EntryKind::File ? DT_REG : DT_DIR);
}

QStringList listEntries(const QString& folder, EntryKind kind) {
    checkFolder(folder);
    QStringList names = readFolder(folder, kind);
    sortNames(names);
    return names;
}

} // namespace

QString cleanFolderPath(const QString& path) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

void checkFolder(const QString& path) {
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isDir())
        throw Error(kPathNotFound);
    if (!folder.isReadable() || !folder.isExecutable())
        throw Error(kPermissionDenied);
}

QStringList readFolder(const QString& folder, EntryKind kind) {
    DIR* entries = opendir(QFile::encodeName(folder).constData());
    if (!entries)
        throw Error(kPathFileAccessError);
    const auto close = qScopeGuard([entries] { closedir(entries); });
    QStringList names;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(entries);
        if (!entry)
            break;
        // Hidden names, "." and ".." among them, start with a dot.
        if (entry->d_name[0] != '.' && isOfKind(dirfd(entries), *entry, kind))
            names.append(QFile::decodeName(entry->d_name));
    }
    if (errno != 0)
        throw Error(kPathFileAccessError);
    return names;
}

QStringList listFiles(const QString& folder, const Wildcard& pattern) {
    QStringList names = listEntries(folder, EntryKind::File);
    names.removeIf([&](const QString& name) { return !pattern.matches(name); });
    return names;
}

QStringList listSubfolders(const QString& folder) {
    return listEntries(folder, EntryKind::Folder);
}

} // namespace platform
