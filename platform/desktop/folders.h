#pragma once

#include "platform/desktop/wildcard.h"

#include <QString>
#include <QStringList>

namespace platform {

inline constexpr QChar kPathSeparator = u'/';

// An absolute, clean folder path: "/" for the root, no separator at the end
// otherwise.
QString cleanFolderPath(const QString& path);

// Throws Error 76 when path is no folder, 70 when it may not be listed.
void checkFolder(const QString& path);

// The names of the files in folder that match pattern, hidden files and
// special files (sockets, devices, pipes) left out, sorted by name without
// regard to case.
QStringList listFiles(const QString& folder, const Wildcard& pattern);

// The names of the folders in folder, hidden ones left out, sorted the same way.
QStringList listSubfolders(const QString& folder);

} // namespace platform
