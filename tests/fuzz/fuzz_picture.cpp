// libFuzzer entry for the whole picture loader: every input goes through
// platform::loadPicture, as a file, so format recognition, the header checks,
// Qt's readers and the metafile player all see it. Built and run by
// tools/fuzz.sh; TARVOLA_FUZZ_FORMAT=bmp|ico|gif|jpeg|wmf keeps a campaign on
// one format.
#include "platform/picture/picture.h"
#include "platform/picture/pictureformat.h"
#include "platform/window/error.h"

#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Pictures larger than this are only sized, not decoded: the loader's size
// checks have their own tests, and a gigabyte decoded per input would leave
// the fuzzer little time for anything else.
constexpr qint64 kLargestDecodedPixels = qint64(2048) * 2048;

platform::PictureFormat wantedFormat() {
    const char* name = std::getenv("TARVOLA_FUZZ_FORMAT");
    const std::string wanted = name ? name : "";
    using platform::PictureFormat;
    if (wanted == "bmp")
        return PictureFormat::Bmp;
    if (wanted == "ico")
        return PictureFormat::Ico;
    if (wanted == "gif")
        return PictureFormat::Gif;
    if (wanted == "jpeg")
        return PictureFormat::Jpeg;
    if (wanted == "wmf")
        return PictureFormat::Wmf;
    return PictureFormat::Unknown;
}

// The pixels a placeable metafile's bounding box asks for at 96 dots per
// inch; a standard one is bounded by its 16-bit extents at 1440 an inch.
qint64 metafilePixels(const std::uint8_t* data, std::size_t size) {
    if (size < 22 || data[0] != 0xD7 || data[1] != 0xCD || data[2] != 0xC6 || data[3] != 0x9A)
        return 0;
    auto s16 = [&](std::size_t at) { return qint64(std::int16_t(data[at] | (data[at + 1] << 8))); };
    const qint64 inch = data[14] | (data[15] << 8);
    if (inch == 0)
        return 0;
    const qint64 width = std::abs(s16(10) - s16(6)) * 96 / inch;
    const qint64 height = std::abs(s16(12) - s16(8)) * 96 / inch;
    return width * height;
}

qint64 claimedPixels(platform::PictureFormat format, QByteArrayView bytes) {
    if (format == platform::PictureFormat::Wmf)
        return metafilePixels(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                              std::size_t(bytes.size()));
    const auto header = platform::readHeader(format, bytes);
    return header ? qint64(header->size.width()) * header->size.height() : 0;
}

// Qt's readers and libjpeg are not instrumented, so libFuzzer cannot see how
// far an input got in them. What they say instead becomes coverage: each kind
// of warning (names and numbers left out) and each outcome sets a counter of its own.
extern "C" {
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t decoderFeatures[4096];
}

void countFeature(std::size_t hash) {
    std::uint8_t& counter = decoderFeatures[hash % sizeof decoderFeatures];
    if (counter < 255)
        ++counter;
}

void countMessage(QtMsgType, const QMessageLogContext& context, const QString& message) {
    // "libpng warning: kLLZ: CRC error" is one kind whatever the chunk's name.
    QString kind = message.sliced(message.lastIndexOf(QLatin1String(": ")) + 1);
    kind.removeIf([](QChar c) { return c.isDigit(); });
    countFeature(qHash(kind, qHash(QByteArrayView(context.category ? context.category : ""))));
}

void countOutcome(platform::PictureFormat format, int error, const QImage& picture) {
    countFeature(qHashMulti(0, int(format), error, int(picture.format()), picture.hasAlphaChannel(),
                            picture.colorCount() > 0));
}

// The input as a file: an anonymous one in memory, reached by its path.
class MemoryFile {
public:
    MemoryFile() : descriptor_(memfd_create("picture", MFD_CLOEXEC)) {
        if (descriptor_ < 0)
            std::abort();
        path_ = QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
    }
    const QString& hold(const std::uint8_t* data, std::size_t size) {
        if (ftruncate(descriptor_, 0) != 0 || pwrite(descriptor_, data, size, 0) != ssize_t(size))
            std::abort();
        return path_;
    }

private:
    int descriptor_;
    QString path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(countMessage);
        return new QGuiApplication(argc, argv);
    }();
    static const platform::PictureFormat wanted = wantedFormat();
    static MemoryFile file;
    (void)application;

    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const platform::PictureFormat format = platform::recogniseFormat(bytes);
    if (wanted != platform::PictureFormat::Unknown && format != wanted)
        return -1; // kept out of the corpus
    if (claimedPixels(format, bytes) > kLargestDecodedPixels)
        return -1;
    platform::Picture loaded;
    QImage picture;
    int number = 0;
    try {
        loaded = platform::loadPicture(file.hold(data, size));
        picture = loaded.image();
        // A file that loads is a picture.
        if (picture.isNull())
            std::abort();
    } catch (const platform::Error& error) {
        number = error.number();
        // Content can only be refused as no picture or as too large.
        if (number != platform::kInvalidPicture && number != platform::kOutOfMemory)
            std::abort();
    }
    // The preview's decode, at a reduced scale, takes and refuses the same files.
    if (!loaded.isNull()) {
        int previewNumber = 0;
        try {
            if (loaded.scaled(QSize(137, 129)).isNull())
                std::abort();
        } catch (const platform::Error& error) {
            previewNumber = error.number();
        }
        if (previewNumber != number)
            std::abort();
    }
    countOutcome(format, number, picture);
    return 0;
}
