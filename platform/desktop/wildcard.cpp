/*
 * Turns a file pattern into regular expressions once, at construction, and then tests names
 * against them. Each part between semicolons that is not blank adds one expression, or two when it
 * ends in ".*", and a name matches when any of them does. A pattern without such parts matches
 * nothing.
 */
#include "platform/desktop/wildcard.h"

#include <algorithm>

namespace platform {

namespace {

QRegularExpression expressionFor(const QString& pattern) {
    QString expression;
    for (const QChar character : pattern) {
        if (character == u'*')
            expression += QStringLiteral(".*");
        else if (character == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(character));
    }
    // Anchoring makes the whole name count: "*.c" takes "a.c" but not "a.cpp".
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

Wildcard::Wildcard(const QString& pattern) {
    const QStringList parts = pattern.split(u';', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed == QLatin1String("*") || trimmed == QLatin1String("*.*"))
            matchesEverything_ = true;
        expressions_.append(expressionFor(trimmed));
        // "readme.*" also adds "readme", which takes the name without an extension.
        if (trimmed.endsWith(QLatin1String(".*")))
            expressions_.append(expressionFor(trimmed.chopped(2)));
    }
}

bool Wildcard::matches(const QString& fileName) const {
    return matchesEverything_ || std::any_of(expressions_.cbegin(), expressions_.cend(),
                                             [&](const QRegularExpression& expression) {
                                                 return expression.match(fileName).hasMatch();
                                             });
}

} // namespace platform
