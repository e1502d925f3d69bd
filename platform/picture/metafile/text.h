#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace platform::metafile {

// Family to ask for in place of a face name a file names; faces without a
// metric-compatible substitute come back unchanged.
QString substituteFamily(const QString& face);

// One character (or surrogate pair) of a decoded string and how many bytes of
// the file's string it came from, so per-byte spacing can be summed per
// character.
struct DecodedChar {
    QString text;
    int bytes = 1;
};

constexpr int kSymbolCharset = 2;
// A font in the symbol character set, or the Symbol face: its bytes are the
// symbol font's encoding, drawn with kSymbolFamily.
bool isSymbolText(int charset, const QString& face);
inline constexpr char kSymbolFamily[] = "Liberation Serif";

// Decodes a string written in the font's character set.
std::vector<DecodedChar> decodeString(QByteArrayView bytes, int charset, const QString& face);

// Decodes a face name (NUL terminated within its field).
QString decodeFaceName(QByteArrayView bytes);

} // namespace platform::metafile
