#include "platform/picture.h"

#include "platform/error.h"
#include "platform/metafile/metafile.h"
#include "platform/pictureformat.h"
#include "platform/twips.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kBytesPerDecodedPixel = 4;
constexpr qint64 kHeaderBytes = 64;

// QFile reports every refusal to open as OpenError, never PermissionsError:
// only the system's own answer tells a file we may not read.
bool isReadDenied(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

[[noreturn]] void failToOpen(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        throw Error(info.absoluteDir().exists() ? kFileNotFound : kPathNotFound);
    if (isReadDenied(path))
        throw Error(kPermissionDenied);
    throw Error(kPathFileAccessError);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        failToOpen(path);
    // Content that is no picture is refused before the rest is read.
    const QByteArray head = file.peek(kHeaderBytes);
    if (recogniseFormat(head) == PictureFormat::Unknown)
        throw Error(kInvalidPicture);
    if (file.size() > kMaximumPictureBytes)
        throw Error(kOutOfMemory);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(kPathFileAccessError);
    return bytes;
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

void checkDecodedSize(const QSize& size) {
    // Pixels are compared, not bytes: width * height * 4 overflows for a header
    // claiming near the largest int each way.
    if (qint64(size.width()) * size.height() > kMaximumPictureBytes / kBytesPerDecodedPixel)
        throw Error(kOutOfMemory);
}

// An image the decoder fills in place, cleared first so that a damaged file
// never shows memory the decoder did not write.
QImage clearedImage(const QSize& size, QImage::Format format) {
    QImage image(size, format == QImage::Format_Invalid ? QImage::Format_ARGB32 : format);
    if (image.isNull())
        throw Error(kOutOfMemory);
    if (image.depth() <= 8)
        image.fill(0u);
    else
        image.fill(image.hasAlphaChannel() ? Qt::transparent : Qt::black);
    return image;
}

Picture decode(PictureFormat format, const QByteArray& bytes) {
    const std::optional<PictureHeader> header = readHeader(format, bytes);
    if (!header)
        throw Error(kInvalidPicture);
    checkDecodedSize(header->size);
    if (!header->complete)
        throw Error(kInvalidPicture);

    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, readerFormat(format));
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    if (header->imageIndex != 0 && !reader.jumpToImage(header->imageIndex))
        throw Error(kInvalidPicture);
    const QSize size = reader.size().isValid() ? reader.size() : header->size;
    checkDecodedSize(size);
    QImage image = clearedImage(size, reader.imageFormat());
    if (!reader.read(&image) || image.isNull())
        throw Error(kInvalidPicture);
    return image;
}

} // namespace

Picture loadPicture(const QString& path) {
    if (path.isEmpty())
        return {};
    QImageReader::setAllocationLimit(int(kMaximumPictureBytes / (1024 * 1024)));
    const QByteArray bytes = readFile(path);
    const PictureFormat format = recogniseFormat(bytes);
    if (format == PictureFormat::Wmf)
        return metafile::play(bytes, screenDotsPerInch());
    return decode(format, bytes);
}

} // namespace platform
