#pragma once

#include "platform/desktop/wildcard.h"

#include <QString>
#include <QStringList>

namespace platform {

inline constexpr QChar kPathSeparator = u'/';

// An absolute, clean folder path: "/" for the root, no separator at the end
// otherwise.
QString cleanFolderPath(const QString& path);

// Throws Error 76 when path is no folder, 70 when it may not be listed. The
// listings below check first, then fail with 75 when the folder cannot be
// read after all.
void checkFolder(const QString& path);

enum class EntryKind { File, Folder };

// The names of folder's entries of one kind, unsorted, hidden ones left out. A
// link counts as what it leads to; special files (sockets, devices, pipes) are
// neither kind. Throws Error 75 when the folder cannot be opened or read to
// its end.
QStringList readFolder(const QString& folder, EntryKind kind);

// The names of the files in folder that match pattern, hidden files and
// special files (sockets, devices, pipes) left out, sorted by name without
// regard to case.
QStringList listFiles(const QString& folder, const Wildcard& pattern);

// The names of the folders in folder, hidden ones left out, sorted the same way.
QStringList listSubfolders(const QString& folder);

} // namespace platform
