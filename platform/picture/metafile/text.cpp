#include "text.h"

#include <QStringDecoder>

#include <array>

namespace platform::metafile {

namespace {

// Windows-1252 for 0x80..0x9F; the rest of the code page matches Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The symbol font's Greek letters, at 0x41..0x5A and 0x61..0x7A.
constexpr std::array<char16_t, 26> kSymbolUpper = {
    0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
    0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
    0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
constexpr std::array<char16_t, 26> kSymbolLower = {
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
    0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
    0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};

char16_t cp1252(quint8 b) {
    if (b >= 0x80 && b < 0xA0)
        return kCp1252High[b - 0x80];
    return char16_t(b);
}

char16_t symbol(quint8 b) {
    if (b >= 0x41 && b <= 0x5A)
        return kSymbolUpper[b - 0x41];
    if (b >= 0x61 && b <= 0x7A)
        return kSymbolLower[b - 0x61];
    return cp1252(b);
}

const char* codecFor(int charset) {
    switch (charset) {
    case 128:
        return "Shift_JIS";
    case 129:
        return "windows-949";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    default:
        return nullptr;
    }
}

} // namespace

QString substituteFamily(const QString& face) {
    struct Pair {
        const char* from;
        const char* to;
    };
    static constexpr Pair kSubstitutes[] = {
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
    };
    for (const Pair& p : kSubstitutes) {
        if (face.compare(QLatin1String(p.from), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(p.to);
    }
    return face;
}

std::vector<DecodedChar> decodeString(QByteArrayView bytes, int charset, const QString& face) {
    std::vector<DecodedChar> out;
    out.reserve(std::size_t(bytes.size()));
    if (const char* name = codecFor(charset)) {
        QStringDecoder decoder(name);
        if (decoder.isValid()) {
            int pending = 0;
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                ++pending;
                const QString piece = decoder.decode(bytes.sliced(i, 1));
                if (!piece.isEmpty()) {
                    out.push_back({piece, pending});
                    pending = 0;
                }
            }
            if (pending > 0 && !out.empty())
                out.back().bytes += pending;
            return out;
        }
    }
    const bool greek =
        charset == 2 && face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
    for (const char c : bytes) {
        const auto b = quint8(c);
        out.push_back({QString(QChar(greek ? symbol(b) : cp1252(b))), 1});
    }
    return out;
}

QString decodeFaceName(QByteArrayView bytes) {
    QString name;
    for (const char c : bytes) {
        if (c == 0)
            break;
        name.append(QChar(cp1252(quint8(c))));
    }
    return name.trimmed();
}

} // namespace platform::metafile
