// libFuzzer entry for the metafile player; run by hand, not in CI:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
//     -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
//     -DTARVOLA_METAFILE_FUZZER=ON
//   cmake --build build-fuzz --target fuzz_metafile
//   QT_QPA_PLATFORM=offscreen build-fuzz/tests/metafile/fuzz_metafile corpus/ \
//     tests/metafile/fixtures -max_len=65536
#include "metafile/metafile.h"
#include "platform/window/error.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Keeps images small whatever the mutated frame asks for.
double smallDpi(const std::uint8_t* d, std::size_t n) {
    if (n < 16 || d[0] != 0xD7 || d[3] != 0x9A)
        return 48;
    auto s16 = [&](std::size_t at) { return int(std::int16_t(d[at] | (d[at + 1] << 8))); };
    const int inch = d[14] | (d[15] << 8);
    const int side = std::max(std::abs(s16(10) - s16(6)), std::abs(s16(12) - s16(8)));
    if (inch == 0 || side == 0)
        return 96;
    return std::min(96.0, 256.0 * inch / side);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_metafile";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::metafile::isMetafile(bytes);
    try {
        const QImage image = platform::metafile::play(bytes, smallDpi(data, size));
        if (image.isNull())
            std::abort();
    } catch (const platform::Error& e) {
        if (e.number() != platform::kInvalidPicture && e.number() != platform::kOutOfMemory)
            std::abort();
    }
    return 0;
}
