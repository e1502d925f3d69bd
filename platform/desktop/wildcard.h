#pragma once

#include <QRegularExpression>
#include <QString>

namespace platform {

// A file list's pattern: wildcards * and ?, several separated by ";", matched
// without regard to case. As on the desktops the patterns come from, "name.*"
// also matches "name" without an extension, so "*.*" matches every file.
class Wildcard {
public:
    explicit Wildcard(const QString& pattern);

    bool matches(const QString& fileName) const;

private:
    QList<QRegularExpression> expressions_;
    bool matchesEverything_ = false;
};

} // namespace platform
