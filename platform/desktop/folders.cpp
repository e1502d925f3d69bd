#include "platform/desktop/folders.h"

#include "platform/window/error.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

void sortNames(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
}

QStringList listEntries(const QString& folder, QDir::Filters filters) {
    checkFolder(folder);
    QStringList names;
    QDirIterator entries(folder, filters | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        names.append(entries.fileName());
    }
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

QStringList listFiles(const QString& folder, const Wildcard& pattern) {
    QStringList names = listEntries(folder, QDir::Files);
    names.removeIf([&](const QString& name) { return !pattern.matches(name); });
    return names;
}

QStringList listSubfolders(const QString& folder) {
    return listEntries(folder, QDir::Dirs);
}

} // namespace platform
