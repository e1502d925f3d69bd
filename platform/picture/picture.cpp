#include "platform/picture/picture.h"

#include "platform/picture/bmpmasks.h"
#include "platform/picture/metafile/metafile.h"
#include "platform/picture/pictureformat.h"
#include "platform/window/error.h"
#include "platform/window/twips.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>
#include <QtMath>

#include <cerrno>
#include <cstdlib>

#include <sys/mman.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kBytesPerDecodedPixel = 4;
constexpr qint64 kHeaderBytes = 64;

// The failure number for what the system said when the file would not open.
int openFailure(int code, const QString& path) {
    switch (code) {
    case ENOENT:
        return QFileInfo(path).absoluteDir().exists() ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
        return kPathNotFound;
    case EACCES:
    case EPERM:
        return kPermissionDenied;
    case ENOMEM:
        return kOutOfMemory;
    default:
        return kPathFileAccessError;
    }
}

// A picture file's content and the format its first bytes announce.
struct PictureFile {
    PictureFormat format = PictureFormat::Unknown;
    QByteArray bytes;
};

PictureFile readFile(const QString& path) {
    // Opened by hand: QFile reports every refusal alike, and a pipe put in the
    // file's place must not block the window.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        throw Error(openFailure(errno, path));
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw Error(kPathFileAccessError);
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        throw Error(kPathFileAccessError);
    // Content that is no picture is refused before the rest is read.
    const PictureFormat format = recogniseFormat(file.peek(kHeaderBytes));
    if (format == PictureFormat::Unknown)
        throw Error(kInvalidPicture);
    if (file.size() > kMaximumPictureBytes)
        throw Error(kOutOfMemory);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(kPathFileAccessError);
    return {format, bytes};
}

const char* readerFormat(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Ico:
        return "ico";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Wmf:
    case PictureFormat::Unknown:
        break;
    }
    return "";
}

// Fails with 7 unless copies pictures of size fit in the limit together.
void checkDecodedSize(const QSize& size, int copies = 1) {
    // Pixels are compared, not bytes: width * height * 4 overflows for a header
    // claiming near the largest int each way.
    if (qint64(size.width()) * size.height() >
        kMaximumPictureBytes / kBytesPerDecodedPixel / copies)
        throw Error(kOutOfMemory);
}

// Zeroed memory for a picture's pixels. A large picture gets fresh pages from
// the system, asked for in huge pages: a photo then costs a few dozen page
// faults instead of tens of thousands, a third of its decoding time.
struct PixelMemory {
    static constexpr std::size_t kMappedFrom = std::size_t(4) << 20;

    void* pixels = nullptr;
    std::size_t bytes = 0;

    static PixelMemory* allocate(std::size_t bytes) {
        void* pixels = nullptr;
        if (bytes < kMappedFrom) {
            pixels = std::calloc(bytes, 1);
        } else {
            pixels =
                mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pixels == MAP_FAILED)
                pixels = nullptr;
            else
                madvise(pixels, bytes, MADV_HUGEPAGE);
        }
        return pixels ? new PixelMemory{pixels, bytes} : nullptr;
    }

    // An image's cleanup function.
    static void release(void* memory) {
        auto* owned = static_cast<PixelMemory*>(memory);
        if (owned->bytes < kMappedFrom)
            std::free(owned->pixels);
        else
            munmap(owned->pixels, owned->bytes);
        delete owned;
    }
};

// The format to decode into: the reader's, when it is one QImage has.
QImage::Format pixelFormat(QImage::Format reported) {
    if (reported == QImage::Format_Invalid)
        return QImage::Format_ARGB32; // the reader does not say before reading
    if (reported < QImage::Format_Invalid || reported >= QImage::NImageFormats)
        throw Error(kInvalidPicture);
    return reported;
}

// An image the decoder fills in place, zeroed first so that a damaged file
// never shows memory the decoder did not write.
QImage clearedImage(const QSize& size, QImage::Format format) {
    const qsizetype bitsPerLine =
        qsizetype(QImage::toPixelFormat(format).bitsPerPixel()) * size.width();
    const qsizetype bytesPerLine = (bitsPerLine + 31) / 32 * 4; // lines start on 32 bits
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    PixelMemory* memory = PixelMemory::allocate(bytes);
    if (!memory)
        throw Error(kOutOfMemory);
    QImage image(static_cast<uchar*>(memory->pixels), size.width(), size.height(), bytesPerLine,
                 format, &PixelMemory::release, memory);
    if (image.isNull()) {
        PixelMemory::release(memory);
        throw Error(kOutOfMemory);
    }
    return image;
}

// The picture turned as its EXIF orientation says. Mirroring works in place;
// a quarter turn needs a second image.
QImage upright(QImage image, QImageIOHandler::Transformations turn) {
    const bool horizontally = turn & QImageIOHandler::TransformationMirror;
    const bool vertically = turn & QImageIOHandler::TransformationFlip;
    if (horizontally || vertically)
        image = std::move(image).mirrored(horizontally, vertically);
    if (turn & QImageIOHandler::TransformationRotate90) {
        image = image.transformed(QTransform().rotate(90));
        if (image.isNull())
            throw Error(kOutOfMemory);
    }
    return image;
}

// A file's headers, read and checked: the size they claim must fit, and the
// data they announce must all be there.
PictureHeader checkedHeader(PictureFormat format, const QByteArray& bytes) {
    const std::optional<PictureHeader> header = readHeader(format, bytes);
    if (!header)
        throw Error(kInvalidPicture);
    checkDecodedSize(header->size);
    if (!header->complete)
        throw Error(kInvalidPicture);
    return *header;
}

// The eighths of its size that a JPEG is decoded at for a preview of size
// preview: halved while the decoded picture stays at least twice the preview
// both ways. Only halves: measured on grainy photos, the decoder's other
// scales, and scaling by less than two afterwards, leave a preview up to three
// steps of 255 off the one scaled from the full decode; these keep it near one.
int previewEighths(const QSize& size, const QSize& preview) {
    const auto covers = [&](int eighths) {
        return qint64(size.width()) * eighths / 8 >= 2 * qint64(preview.width()) &&
               qint64(size.height()) * eighths / 8 >= 2 * qint64(preview.height());
    };
    int eighths = 8;
    while (eighths > 1 && covers(eighths / 2))
        eighths /= 2;
    return eighths;
}

// The size libjpeg decodes a picture of size at when Qt's reader is asked for
// scaledSize: the smallest of its scales M/8 that covers scaledSize both ways,
// reckoned as the reader reckons it. The reader decodes into an image of that
// size that it is handed, and then scales it to scaledSize if they differ.
QSize jpegDecodedSize(const QSize& size, const QSize& scaledSize) {
    const double factor = qMin(double(size.width()) / scaledSize.width(),
                               double(size.height()) / scaledSize.height());
    const int eighths = qBound(1, qCeil(8 / factor), 8);
    const auto scale = [&](int length) { return int((qint64(length) * eighths + 7) / 8); };
    return {scale(size.width()), scale(size.height())};
}

QImage scaledSmoothly(const QImage& image, const QSize& size) {
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Qt's reader on a file's bytes, with what it says before reading checked
// against the file's own headers.
class CheckedReader {
public:
    CheckedReader(PictureFormat format, const QByteArray& bytes, const PictureHeader& header) {
        device_.setData(bytes);
        device_.open(QIODevice::ReadOnly);
        reader_.setDevice(&device_);
        reader_.setFormat(readerFormat(format));
        reader_.setDecideFormatFromContent(false);
        // Turned here rather than by the reader, so that the turned copy is counted.
        reader_.setAutoTransform(false);
        if (header.imageIndex != 0 && !reader_.jumpToImage(header.imageIndex))
            throw Error(kInvalidPicture);
        // What the reader says before reading is checked, not trusted: a reader
        // that could not read the header reports no size, and then any format,
        // even one left uninitialised.
        size_ = reader_.size();
        if (format == PictureFormat::Bmp)
            size_.setHeight(std::abs(size_.height())); // rows stored top first count negative
        if (size_ != header.size)
            throw Error(kInvalidPicture);
        turn_ = reader_.transformation();
        checkDecodedSize(size_, turn_ & QImageIOHandler::TransformationRotate90 ? 2 : 1);
        format_ = pixelFormat(reader_.imageFormat());
    }

    // The picture at its natural size, upright.
    QImage read() { return readAt(size_, size_); }

    // The picture scaled to size as it stands upright, decoded at a reduced
    // scale where that keeps the preview as it would be (JPEG).
    QImage readScaled(const QSize& size) {
        const QSize stored =
            turn_ & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
        const int eighths = previewEighths(size_, stored);
        if (eighths == 8)
            return scaledSmoothly(read(), size);
        // Asked for the reduced size rounded down, the reader picks exactly
        // that scale; libjpeg rounds up, and the reader scales the odd line away.
        const QSize reduced(int(qint64(size_.width()) * eighths / 8),
                            int(qint64(size_.height()) * eighths / 8));
        reader_.setScaledSize(reduced);
        return scaledSmoothly(readAt(jpegDecodedSize(size_, reduced), reduced), size);
    }

private:
    QImage readAt(const QSize& decoded, const QSize& result) {
        QImage image = clearedImage(decoded, format_);
        if (!reader_.read(&image) || image.isNull() || image.size() != result)
            throw Error(kInvalidPicture);
        return upright(std::move(image), turn_);
    }

    QBuffer device_;
    QImageReader reader_;
    QSize size_;
    QImageIOHandler::Transformations turn_;
    QImage::Format format_ = QImage::Format_Invalid;
};

QImage decode(PictureFormat format, const QByteArray& bytes, const PictureHeader& header) {
    if (format == PictureFormat::Bmp) {
        if (const std::optional<MaskedBmp> masked = maskedBmpLayout(bytes)) {
            QImage image = clearedImage(header.size, masked->alpha ? QImage::Format_ARGB32
                                                                   : QImage::Format_RGB32);
            if (!decodeMaskedPixels(bytes, *masked, image))
                throw Error(kInvalidPicture);
            return image;
        }
    }
    return CheckedReader(format, bytes, header).read();
}

// Qt's readers refuse more than 128 MB by default, a 54-megapixel photo among
// them. Raised once, as the application starts, in every program that loads
// pictures; nothing else changes it.
void raiseReaderAllocationLimit() {
    QImageReader::setAllocationLimit(int(kMaximumPictureBytes / (1024 * 1024)));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(raiseReaderAllocationLimit)

struct Picture::Source {
    QByteArray bytes;
    PictureHeader header;
};

Picture::Picture(QImage image) : image_(std::move(image)) {}

Picture::Picture(std::shared_ptr<const Source> source) : source_(std::move(source)) {}

QImage Picture::image() const {
    if (!source_)
        return image_;
    return CheckedReader(PictureFormat::Jpeg, source_->bytes, source_->header).read();
}

QImage Picture::scaled(const QSize& size) const {
    if (!source_)
        return scaledSmoothly(image_, size);
    return CheckedReader(PictureFormat::Jpeg, source_->bytes, source_->header).readScaled(size);
}

Picture loadPicture(const QString& path) {
    if (path.isEmpty())
        return {};
    const PictureFile file = readFile(path);
    if (file.format == PictureFormat::Wmf)
        return metafile::play(file.bytes, screenDotsPerInch());
    const PictureHeader header = checkedHeader(file.format, file.bytes);
    if (file.format != PictureFormat::Jpeg)
        return decode(file.format, file.bytes, header);
    // Checked now, as every file is; decoded where it is drawn.
    [[maybe_unused]] const CheckedReader checked(file.format, file.bytes, header);
    return Picture(std::make_shared<const Picture::Source>(Picture::Source{file.bytes, header}));
}

} // namespace platform
