/*
 * Lists a folder's files or subfolders sorted without regard to case. listEntries first has
 * checkFolder tell a missing folder from a forbidden one, then readFolder collect the names of one
 * kind, then sortNames order them; listFiles filters the sorted names, which keeps their order.
 * Failures to open or read the folder leave as a thrown Error, so they are not mistaken for an
 * empty list.
 */
#include "platform/desktop/folders.h"

#include "platform/window/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void sortNames(QStringList& names) {
    // Folding each name once, rather than in every comparison, keeps a folder of
    // 100,000 files quick to sort.
    struct Keyed {
        QString folded;
        QString name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(names.size()));
    // A braced list is evaluated left to right, so the name is folded before it is moved out.
    for (QString& name : names)
        keyed.push_back({name.toCaseFolded(), std::move(name)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int folded = QString::compare(a.folded, b.folded, Qt::CaseSensitive);
        // Names that fold alike, such as README and readme, are ordered by their exact characters,
        // README first, so the result does not depend on the order the folder yields them in.
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[std::size_t(i)].name);
}

bool isOfKind(int folder, const dirent& entry, EntryKind kind) {
    unsigned char type = entry.d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
        // A link counts as what it leads to; a dangling one as nothing.
        struct stat status {};
        // The name is looked up relative to the open folder, and flags of 0 make the call follow
        // links.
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
    // The cleaning is purely textual: with /a/b as the working folder, ../c becomes /a/c whether
    // or not that exists.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

void checkFolder(const QString& path) {
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.isDir())
        throw Error(kPathNotFound);
    // Asked of the identity that opens files, as opening the folder will be.
    if (faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK | X_OK, AT_EACCESS) != 0)
        throw Error(kPermissionDenied);
}

QStringList readFolder(const QString& folder, EntryKind kind) {
    DIR* entries = opendir(QFile::encodeName(folder).constData());
    if (!entries)
        throw Error(kPathFileAccessError);
    const auto close = qScopeGuard([entries] { closedir(entries); });
    QStringList names;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared before each call because isOfKind may have left it set, for instance on a
        // dangling link.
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
