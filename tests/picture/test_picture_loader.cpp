/*
 * Feeds picture files, most of them built by the fixtures, to platform::loadPicture and checks
 * either the decoded pixels or the error number thrown. The picture tables share one set of
 * columns and one check, verifyPicture, which writes a row's bytes to the temporary directory,
 * loads them and compares the size and a few probed pixels. The failures table instead writes its
 * files while it is being built, and its body decodes each one twice, at natural size and scaled.
 * The remaining tests cover what a table row cannot show: a size past a reader's limit, a process
 * short of memory, and pixels that the file leaves out.
 */
#include "picture/picturefixtures.h"
#include "platform/picture/picture.h"
#include "platform/window/error.h"
#include "support/asnobody.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

using namespace fixtures;

namespace {

// One expected pixel, in coordinates of the decoded image, so after any turn the EXIF orientation
// asks for.
struct Probe {
    QPoint at;
    QRgb colour; // alpha 0: only transparency is checked
};
using Probes = QList<Probe>;

// The error number loading and decoding the picture throws, or 0 when it
// loads: at its natural size, or scaled as a stretched preview decodes it.
int errorNumberOf(const QString& path, QSize scaledTo = QSize()) {
    // The load and the decode share one try block because either may throw: some faults show only
    // once the pixels are decoded.
    try {
        const platform::Picture picture = platform::loadPicture(path);
        // A default QSize is -1 by -1 and so not valid, which makes the plain call decode at
        // natural size.
        if (scaledTo.isValid())
            picture.scaled(scaledTo);
        else
            picture.image();
        // A file that loads when it should not gives 0 here, which then fails the comparison with
        // the expected number.
        return 0;
    } catch (const platform::Error& error) {
        // Only platform::Error is turned into a number. Another exception type passes through and
        // fails the test that called.
        return error.number();
    }
}

// Compares channel by channel. With a tolerance of 40, an expected red of 255 accepts 215 to 255,
// while alpha must match exactly. Where transparency is expected the colour channels are ignored,
// since nothing of them is seen.
bool near(QRgb actual, QRgb expected, int tolerance) {
    if (qAlpha(expected) == 0)
        return qAlpha(actual) == 0;
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance &&
           qAlpha(actual) == qAlpha(expected);
}

// Probes at the centres of the quadrants of size, listed top left, top right,
// bottom left, bottom right.
Probes quadrantProbes(QSize size, QRgb topLeft, QRgb topRight, QRgb bottomLeft, QRgb bottomRight) {
    // For 22x14 this gives x 5 and 16 and y 3 and 10, well away from the quadrant borders at x 11
    // and y 7, where a lossy format would mix the colours.
    const int left = size.width() / 4, right = size.width() * 3 / 4;
    const int top = size.height() / 4, bottom = size.height() * 3 / 4;
    return {{{left, top}, topLeft},
            {{right, top}, topRight},
            {{left, bottom}, bottomLeft},
            {{right, bottom}, bottomRight}};
}

// For a picture of one colour, probed at the same four points. An icon entry of another colour or
// a partly drawn one shows up.
Probes solid(QSize size, QRgb colour) {
    return quadrantProbes(size, colour, colour, colour, colour);
}

// A new QImage holds whatever its memory held, so the fill is what gives each pixel a known value.
QImage filledImage(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A pixel the file did not supply: palette index 0, or zero/transparent.
bool isCleared(const QImage& image, QPoint at) {
    // In an indexed image the palette may give entry 0 any colour, so the index itself is what
    // tells a cleared pixel.
    if (image.format() == QImage::Format_Indexed8)
        return image.pixelIndex(at) == 0;
    // Masking off the alpha byte lets opaque black count as cleared too, for formats that have no
    // alpha to clear.
    const QRgb pixel = image.pixel(at);
    return qAlpha(pixel) == 0 || (pixel & 0xffffff) == 0;
}

} // namespace

// Lets a test table hold a column of Probes. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Probes)

class TestPictureLoader : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and removes its files with it. The picture tables can reuse
    // names such as a.bmp, because each row's file is written just before it is loaded.
    QTemporaryDir dir_;

    // Returns the path to hand to loadPicture.
    QString write(const QString& name, const QByteArray& bytes) {
        return writeFile(dir_.path(), name, bytes);
    }

    // Rows must stream their values in this order and with these types, and the column names must
    // match the variables verifyPicture fetches. A change here touches every table that calls it.
    static void addPictureColumns() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Probes>("probes");
        QTest::addColumn<int>("tolerance");
    }

    // The check macros return from this function only, not from the slot that called it. The slots
    // do nothing afterwards, so a failure still ends the row; a slot that did more would have to
    // ask whether the test had failed.
    void verifyPicture() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(Probes, probes);
        QFETCH(int, tolerance);
        // Declared outside the try block so that the checks below run on it after the load has
        // succeeded.
        QImage image;
        try {
            image = platform::loadPicture(write(name, bytes)).image();
        } catch (const platform::Error& error) {
            QFAIL(qPrintable(QStringLiteral("refused with %1").arg(error.number())));
        }
        // Comes before the probes because QImage::pixel gives no defined result for a point
        // outside the image.
        QCOMPARE(image.size(), size);
        for (const Probe& probe : probes) {
            const QRgb actual = image.pixel(probe.at);
            // The message prints both colours as eight hexadecimal digits, alpha first, so opaque
            // red reads ffff0000.
            QVERIFY2(near(actual, probe.colour, tolerance),
                     qPrintable(QStringLiteral("pixel (%1,%2) is %3, expected %4")
                                    .arg(probe.at.x())
                                    .arg(probe.at.y())
                                    .arg(actual, 8, 16, QLatin1Char('0'))
                                    .arg(probe.colour, 8, 16, QLatin1Char('0'))));
        }
    }

private slots:
    void initTestCase() {
        // A failure in initTestCase keeps the other tests from running, which would otherwise fail
        // one by one for want of a directory.
        QVERIFY(dir_.isValid());
        // Searchable by anyone, so that only a file's own mode can refuse it.
        QVERIFY(QFile::setPermissions(dir_.path(), QFile::permissions(dir_.path()) |
                                                       QFile::ExeOther | QFile::ExeGroup));
    }

    // An empty path counts as no picture rather than as an error. If the loader threw here, the
    // exception would fail the test.
    void emptyPathGivesNoPicture() { QVERIFY(platform::loadPicture(QString()).isNull()); }

    // Qt Test calls the slot with the _data suffix first and then runs its namesake once for each
    // row. The BMP and GIF rows ask for exact colours, the JPEG rows allow 40 steps because the
    // format is lossy.
    void loadsEachFormat_data() {
        addPictureColumns();
        // At 24 bits a row takes 66 bytes and is padded to 68, at 8 bits it takes 22 and is padded
        // to 24. A reader that skips the padding wrongly slants the picture and misses the probes.
        const QSize bmpSize(22, 14); // rows that need padding
        const Probes bmpProbes = quadrantProbes(bmpSize, kRed, kGreen, kBlue, kYellow);
        QTest::newRow("bmp 24-bit")
            << "a.bmp" << bmp24(quadrants(bmpSize)) << bmpSize << bmpProbes << 0;
        // Same pixels, stored from the top row down. Read in the usual bottom-up order, red would
        // change places with blue and green with yellow.
        QTest::newRow("bmp 24-bit top-down")
            << "a.bmp" << bmp24(quadrants(bmpSize), true) << bmpSize << bmpProbes << 0;
        QTest::newRow("bmp 8-bit")
            << "a.bmp" << bmp8(indexedQuadrants(bmpSize)) << bmpSize << bmpProbes << 0;
        QTest::newRow("bmp rle8") << "a.bmp" << bmpRle8(indexedQuadrants(bmpSize)) << bmpSize
                                  << bmpProbes << 0;

        // The first frame only: the second would paint everything blue.
        QTest::newRow("gif first frame, transparent kept")
            << "a.gif" << twoFrameGif() << QSize(12, 10)
            << Probes{{{0, 0}, kRed}, {{5, 9}, kRed}, {{6, 0}, 0}, {{11, 9}, 0}} << 0;

        // The quadrant borders at x 20 and y 10 cut through the 8x8 blocks that JPEG codes, so
        // neighbouring colours bleed into each other and only near matches can be asked for.
        const QSize jpegSize(40, 20);
        const Probes jpegProbes = quadrantProbes(jpegSize, kRed, kGreen, kBlue, kYellow);
        QTest::newRow("jpeg baseline")
            << "a.jpg" << jpeg(quadrants(jpegSize)) << jpegSize << jpegProbes << 40;
        QTest::newRow("jpeg progressive")
            << "a.jpg" << jpeg(quadrants(jpegSize), true) << jpegSize << jpegProbes << 40;

        // Recognised by content, whatever the name says.
        QTest::newRow("bmp named .gif")
            << "bmp.gif" << bmp24(quadrants(bmpSize)) << bmpSize << bmpProbes << 0;
        QTest::newRow("gif named .jpg")
            << "gif.jpg" << twoFrameGif() << QSize(12, 10) << Probes{{{0, 0}, kRed}} << 0;
        QTest::newRow("jpeg named .ico")
            << "jpeg.ico" << jpeg(quadrants(jpegSize)) << jpegSize << jpegProbes << 40;
        // The icon has a single 32x32 entry, so this row tests recognition alone and leaves the
        // choice between entries to its own table.
        QTest::newRow("ico named .bmp") << "ico.bmp" << ico({{filledImage(QSize(32, 32), kRed)}})
                                        << QSize(32, 32) << solid(QSize(32, 32), kRed) << 0;
    }
    void loadsEachFormat() { verifyPicture(); }

    // Files other readers show that the loader once refused or drew wrong.
    void loadsWhatOtherReadersShow_data() {
        addPictureColumns();
        // At 16 bits a row takes 42 bytes and is padded to 44.
        const QSize size(21, 14); // 16-bit rows that need padding
        // The conversion gives the picture an alpha channel, without which the transparent pixels
        // set below could not be stored.
        QImage picture = quadrants(size).convertToFormat(QImage::Format_ARGB32);
        // Clears x 0 to 9 and y 0 to 6, which contains the top left probe at (5,3).
        for (int y = 0; y < size.height() / 2; ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                picture.setPixel(x, y, 0x00000000); // top left transparent where alpha is kept
        const QList<std::pair<const char*, BmpMasks>> forms{{"A1R5G5B5", kA1R5G5B5},
                                                            {"A4R4G4B4", kA4R4G4B4},
                                                            {"R5G6B5", kR5G6B5},
                                                            {"X4R4G4B4", kX4R4G4B4},
                                                            {"X8R8G8B8", kX8R8G8B8}};
        // The header size settles where the masks lie: 52 is the 40-byte header with three 4-byte
        // masks inside it, and 56 adds a fourth for alpha.
        const QList<std::pair<const char*, int>> headers{
            {"40-byte header, masks after it", 40}, {"V2 header", 52}, {"V3 header", 56}};
        // Three headers, five pixel layouts and two row orders make 30 rows.
        for (const auto& [header, infoSize] : headers)
            for (const auto& [form, masks] : forms)
                for (const bool topDown : {false, true}) {
                    // Only the V3 header carries an alpha mask.
                    const bool alpha = infoSize >= 56 && masks.alpha != 0;
                    // The cleared pixels hold zero in each channel, so they read as black once
                    // their alpha is not carried. Probe colour 0 asks only for transparency, while
                    // kBlack has its alpha compared as well.
                    const QRgb topLeft = alpha ? 0 : kBlack;
                    // The tolerance of 16 covers channels of four bits: 255 keeps only its upper
                    // half, and widened by a plain shift it comes back as 240, which is 15 off.
                    QTest::addRow("bmp %s %s%s", form, header, topDown ? " top-down" : "")
                        << "a.bmp" << bmpMasked(picture, infoSize, masks, topDown) << size
                        << quadrantProbes(size, topLeft, kGreen, kBlue, kYellow) << 16;
                }

        // libjpeg finds the next marker past bytes that are none.
        const QSize jpegSize(40, 20);
        // One encoded file is the base for the baseline rows that follow, so they differ only in
        // the damage done to it.
        const QByteArray photo = jpeg(quadrants(jpegSize));
        const Probes jpegProbes = quadrantProbes(jpegSize, kRed, kGreen, kBlue, kYellow);
        QTest::newRow("jpeg segment length a byte short")
            << "a.jpg" << jpegWithSegmentLengthOff(photo, -1) << jpegSize << jpegProbes << 40;
        QTest::newRow("jpeg segment length three bytes short")
            << "a.jpg" << jpegWithSegmentLengthOff(photo, -3) << jpegSize << jpegProbes << 40;
        QTest::newRow("jpeg segment length a byte long, into a comment")
            << "a.jpg" << jpegWithSegmentLengthOff(photo, 1) << jpegSize << jpegProbes << 40;
        QTest::newRow("jpeg junk between segments")
            << "a.jpg" << jpegWithJunkBetweenSegments(photo) << jpegSize << jpegProbes << 40;
        QTest::newRow("jpeg progressive, junk between segments")
            << "a.jpg" << jpegWithJunkBetweenSegments(jpeg(quadrants(jpegSize), true)) << jpegSize
            << jpegProbes << 40;
    }
    void loadsWhatOtherReadersShow() { verifyPicture(); }

    // Each entry has its own colour, so the probes tell which one was chosen even where two have
    // the same size.
    void choosesIconClosestTo32Deepest_data() {
        addPictureColumns();
        const QSize s16(16, 16), s24(24, 24), s32(32, 32), s48(48, 48), s64(64, 64);
        QTest::newRow("16 32 48") << "a.ico"
                                  << ico({{filledImage(s16, kGreen)},
                                          {filledImage(s32, kRed)},
                                          {filledImage(s48, kBlue)}})
                                  << s32 << solid(s32, kRed) << 0;
        // The same sizes as the row above in another order, so that a choice made by position in
        // the file would fail one of the two.
        QTest::newRow("48 16 32") << "a.ico"
                                  << ico({{filledImage(s48, kBlue)},
                                          {filledImage(s16, kGreen)},
                                          {filledImage(s32, kRed)}})
                                  << s32 << solid(s32, kRed) << 0;
        // From 32, the sizes 16, 24 and 64 are 16, 8 and 32 away, so the yellow 24x24 entry wins.
        QTest::newRow("no 32: closest") << "a.ico"
                                        << ico({{filledImage(s16, kGreen)},
                                                {filledImage(s64, kBlue)},
                                                {filledImage(s24, kYellow)}})
                                        << s24 << solid(s24, kYellow) << 0;
        // Two entries of equal size are told apart by depth. This row and the next swap their
        // order, which rules out simply taking the first or the last.
        QTest::newRow("32 at 8 then 32 bits")
            << "a.ico" << ico({{filledImage(s32, kYellow), 8}, {filledImage(s32, kRed), 32}}) << s32
            << solid(s32, kRed) << 0;
        QTest::newRow("32 at 32 then 8 bits")
            << "a.ico" << ico({{filledImage(s32, kRed), 32}, {filledImage(s32, kYellow), 8}}) << s32
            << solid(s32, kRed) << 0;
        QTest::newRow("png entry") << "a.ico"
                                   << ico({{filledImage(s16, kGreen)},
                                           {filledImage(s32, kRed), 32, true},
                                           {filledImage(s48, kBlue)}})
                                   << s32 << solid(s32, kRed) << 0;
    }
    void choosesIconClosestTo32Deepest() { verifyPicture(); }

    // Stored red, green over blue, yellow at 40x20.
    void turnsJpegUpright_data() {
        addPictureColumns();
        // Encoded once, so the rows differ only in the orientation written into the file.
        const QByteArray stored = jpeg(quadrants(QSize(40, 20)));
        const QSize wide(40, 20), tall(20, 40);
        QTest::newRow("1 as stored") << "a.jpg" << withExifOrientation(stored, 1) << wide
                                     << quadrantProbes(wide, kRed, kGreen, kBlue, kYellow) << 40;
        // A half turn keeps the size and reverses the order of the four colours.
        QTest::newRow("3 half turn") << "a.jpg" << withExifOrientation(stored, 3) << wide
                                     << quadrantProbes(wide, kYellow, kBlue, kGreen, kRed) << 40;
        // Clockwise, the stored bottom left comes to the top left and the stored top left to the
        // top right, which gives blue, red over yellow, green. Width and height change places.
        QTest::newRow("6 quarter turn clockwise")
            << "a.jpg" << withExifOrientation(stored, 6) << tall
            << quadrantProbes(tall, kBlue, kRed, kYellow, kGreen) << 40;
        // The other way round, the stored top right comes to the top left, which gives green,
        // yellow over red, blue.
        QTest::newRow("8 quarter turn anticlockwise")
            << "a.jpg" << withExifOrientation(stored, 8) << tall
            << quadrantProbes(tall, kGreen, kYellow, kRed, kBlue) << 40;
    }
    void turnsJpegUpright() { verifyPicture(); }

    // The table is complete before its first row runs, so all these files exist side by side and
    // each needs a name of its own.
    void failures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("asNobody");
        QTest::addColumn<int>("number");
        const QString d = dir_.path();
        using namespace platform;

        // The cast gives each number the exact type of the int column, which Qt Test checks when a
        // value is streamed in.
        QTest::newRow("garbage named .jpg")
            << write("garbage.jpg", QByteArray("this is no picture at all\n").repeated(8)) << false
            << int(kInvalidPicture);
        // A sound PNG is refused as a file of its own, although the loader takes one as an entry
        // inside an icon.
        QTest::newRow("png") << write("real.png", png(quadrants(QSize(8, 8)))) << false
                             << int(kInvalidPicture);
        QTest::newRow("empty file") << write("empty.bmp", {}) << false << int(kInvalidPicture);
        QTest::newRow("missing file") << d + "/missing.bmp" << false << int(kFileNotFound);
        // A missing file in a folder that exists and a missing folder have different error
        // numbers, so these two rows belong together.
        QTest::newRow("missing folder") << d + "/nowhere/a.bmp" << false << int(kPathNotFound);
        QDir(d).mkdir("folder.bmp");
        QTest::newRow("directory") << d + "/folder.bmp" << false << int(kPathFileAccessError);
        // A complete picture, so that only its mode can be the reason for refusing it.
        const QString unreadable = write("unreadable.bmp", bmp24(quadrants(QSize(4, 4))));
        // Root reads any mode; it is refused only as another user (see AsNobody).
        QFile::setPermissions(unreadable, geteuid() == 0 ? QFile::ReadOwner | QFile::WriteOwner
                                                         : QFile::Permissions());
        QTest::newRow("unreadable") << unreadable << true << int(kPermissionDenied);
        QDir(d).mkdir("closed");
        // Written before the folder loses its search permission, since afterwards an ordinary user
        // could no longer create a file in it. The file keeps its usual mode, so the refusal comes
        // from the folder.
        write("closed/inside.bmp", bmp24(quadrants(QSize(4, 4))));
        QFile::setPermissions(d + "/closed", QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("in a folder that may not be searched")
            << d + "/closed/inside.bmp" << true << int(kPermissionDenied);
        // Opening a pipe for reading would wait for a writer.
        mkfifo(QFile::encodeName(d + "/pipe.jpg").constData(), 0600);
        QTest::newRow("a pipe") << d + "/pipe.jpg" << false << int(kPathFileAccessError);

        // Noise, so that half way falls in the scans rather than the tables.
        const QImage scanned = noise(QSize(64, 64));
        const QList<std::pair<const char*, QByteArray>> whole{
            {"bmp 24-bit", bmp24(quadrants(QSize(22, 14)))},
            {"bmp 8-bit", bmp8(indexedQuadrants(QSize(22, 14)))},
            {"bmp rle8", bmpRle8(indexedQuadrants(QSize(22, 14)))},
            {"ico", ico({{filledImage(QSize(16, 16), kGreen)},
                         {filledImage(QSize(32, 32), kRed)},
                         {filledImage(QSize(48, 48), kBlue)}})},
            {"bmp with masks", bmpMasked(quadrants(QSize(21, 14)), 56, kA1R5G5B5)},
            {"gif", twoFrameGif()},
            {"jpeg baseline", jpeg(scanned)},
            {"jpeg progressive", jpeg(scanned, true)},
        };
        // The first half still begins as its format does, so these files are recognised and then
        // run out of data.
        for (const auto& [format, bytes] : whole)
            QTest::addRow("%s cut at half", format)
                << write(QString("cut %1").arg(format), bytes.left(bytes.size() / 2)) << false
                << int(kInvalidPicture);
        // Rows are padded to four bytes: the last row's padding is announced data too.
        const QByteArray bmp = bmp24(quadrants(QSize(22, 14)));
        // A row has 66 bytes of pixels and two of padding, so with one byte gone every pixel is
        // still there and the file is refused all the same. The row with masks has 42 and two.
        QTest::newRow("bmp 24-bit without its last byte")
            << write("short.bmp", bmp.chopped(1)) << false << int(kInvalidPicture);
        QTest::newRow("bmp with masks without its last byte")
            << write("short masks.bmp", bmpMasked(quadrants(QSize(21, 14)), 52, kR5G6B5).chopped(1))
            << false << int(kInvalidPicture);

        // Coding processes libjpeg refuses; Qt's reader crashed after such a refusal.
        const QList<std::pair<const char*, int>> processes{
            {"lossless", 0xc3},
            {"differential sequential", 0xc5},
            {"differential progressive", 0xc6},
            {"differential lossless", 0xc7},
            {"lossless arithmetic", 0xcb},
            {"differential arithmetic", 0xcd},
            {"differential progressive arithmetic", 0xce},
            {"differential lossless arithmetic", 0xcf},
        };
        // The number is the second byte of the JPEG frame marker, after 0xff, and the only thing
        // that changes from row to row.
        for (const auto& [process, marker] : processes)
            QTest::addRow("jpeg %s", process)
                << write(QString("%1.jpg").arg(process), jpegWithFrameMarker(marker)) << false
                << int(kInvalidPicture);
        QTest::newRow("jpeg hierarchical")
            << write("hierarchical.jpg", jpegWithHierarchy()) << false << int(kInvalidPicture);

        // The reader's size and format were trusted after it failed to read the header.
        QTest::newRow("jpeg scan header a byte long")
            << write("long scan.jpg", jpegWithLongScanHeader()) << false << int(kInvalidPicture);

        // Found only by the decoder, which the preview and the full-size view run alike.
        QTest::newRow("jpeg with a bad table after its scan")
            << write("bad table.jpg", jpegWithBadTableAfterScan(jpeg(scanned))) << false
            << int(kInvalidPicture);
        QTest::newRow("jpeg progressive with a bad table after its scans")
            << write("bad table progressive.jpg", jpegWithBadTableAfterScan(jpeg(scanned, true)))
            << false << int(kInvalidPicture);

        // 12000x12000 fits alone; turned, the second copy does not.
        QTest::newRow("jpeg turned, both copies over the limit")
            << write("turned.jpg", withExifOrientation(jpegClaiming(QSize(12000, 12000)), 6))
            << false << int(kOutOfMemory);

        // The product is 3,600,000,000 pixels, more than a signed 32-bit integer holds, so a size
        // check done in int would overflow before it could refuse.
        const QSize huge(60000, 60000);
        QTest::newRow("bmp claims 60000x60000")
            << write("huge.bmp", bmpClaiming(huge)) << false << int(kOutOfMemory);
        QTest::newRow("gif claims 60000x60000")
            << write("huge.gif", gifClaiming(huge)) << false << int(kOutOfMemory);
        QTest::newRow("jpeg claims 60000x60000")
            << write("huge.jpg", jpegClaiming(huge)) << false << int(kOutOfMemory);
        // The pixel count still fits a signed 64-bit integer, but four bytes for each pixel no
        // longer do.
        QTest::newRow("bmp claims the largest int")
            << write("largest.bmp", bmpClaiming(QSize(0x7fffffff, 0x7fffffff))) << false
            << int(kOutOfMemory);
        // 16384x16384 is exactly the limit: refused only for its missing data.
        QTest::newRow("bmp just over the limit")
            << write("over.bmp", bmpClaiming(QSize(16384, 16385))) << false << int(kOutOfMemory);
        // The limit is 268,435,456 pixels, and the row before this one goes over it by a single
        // line of 16384. By the same measure the turned JPEG needs two copies of 144,000,000
        // pixels, together 288,000,000.
        QTest::newRow("bmp at the limit, data missing")
            << write("limit.bmp", bmpClaiming(QSize(16384, 16384))) << false
            << int(kInvalidPicture);
    }
    void failures() {
        QFETCH(QString, path);
        QFETCH(bool, asNobody);
        QFETCH(int, number);
        // Held in an optional so that only some rows create it. It lasts through both decodes
        // below and is destroyed on every way out, including the early return of a failed check.
        std::optional<AsNobody> nobody;
        if (asNobody) {
            nobody.emplace();
            // Proves that the change of user took effect. Without it, a row that ends in the wrong
            // number could not be told from one whose file was never closed to the reader.
            QVERIFY2(!QFile(path).open(QIODevice::ReadOnly), "the file is still readable");
        }
        QCOMPARE(errorNumberOf(path), number);
        // The preview's decode refuses the same files alike.
        QCOMPARE(errorNumberOf(path, QSize(137, 129)), number);
    }

    // Past the 128 MB Qt's readers allow by default: the limit is raised once,
    // as the application starts.
    void loadsPhotoPastTheReadersDefaultLimit() {
        // At four bytes a pixel this is 144,000,000 bytes, just over the 134,217,728 that make 128
        // MB.
        const QSize size(6000, 6000);
        const QImage image =
            platform::loadPicture(write("photo.jpg", jpeg(quadrants(size)))).image();
        // The size is enough here, since the colours of decoded JPEGs are probed in the tables
        // above.
        QCOMPARE(image.size(), size);
    }

    // The address space left holds the decoded photo but not its turned copy.
    void turnThatCannotAllocateIsOutOfMemory() {
        // Decoded at four bytes a pixel, one copy takes 64 MB.
        const QSize size(4096, 4096);
        // Encoded and written before the fork, so this work is not done under the child's limit.
        const QString path = write("big turned.jpg", withExifOrientation(jpeg(quadrants(size)), 6));
        // The limit is set in a child because it holds for a whole process, and a lowered hard
        // limit cannot be raised again without privileges. The later tests run in the parent,
        // untouched by it.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            long pages = 0;
            // The first number in statm is the size of the process's address space in pages. It
            // stays 0 if it cannot be read, which the check below takes as a failed set-up.
            if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%ld", &pages) != 1)
                    pages = 0;
                std::fclose(statm);
            }
            const rlim_t picture = rlim_t(size.width()) * rlim_t(size.height()) * 4;
            // Allows what the process has mapped already plus one and a half pictures, 96 MB. The
            // decoded 64 MB fit, and the 32 MB left are too few for the turned copy.
            const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + picture * 3 / 2;
            const rlimit space{limit, limit};
            // Without a known size or a limit in force the decode would prove nothing, so the
            // child gives up with 255.
            if (pages == 0 || setrlimit(RLIMIT_AS, &space) != 0)
                _exit(255);
            // Leaves at once, without running exit handlers or flushing output buffers copied from
            // the parent, which would print twice. An exit status has only eight bits, hence the
            // mask.
            _exit(errorNumberOf(path) & 0xff);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        // A child ended by a signal, as after an allocation failure nobody caught, fails here
        // instead of having a meaningless status compared.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), int(platform::kOutOfMemory));
    }

    // The RLE stream supplies the bottom row, part of the next and then ends:
    // every other pixel must come out cleared, not as whatever memory held.
    void damagedBmpLeavesMissingPixelsCleared() {
        // Unlike the RLE file cut at half in the failures table, this one has to load.
        const QImage image =
            platform::loadPicture(write("early.bmp", bmpRle8EndingEarly())).image();
        QCOMPARE(image.size(), QSize(16, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const QPoint at(x, y);
                // BMP stores the bottom row first, so y 7 is the first row supplied and y 6 the
                // second. In the second, x 4 to 11 is left out. Of the 128 pixels 24 are supplied,
                // and the other 104 must be cleared.
                if (y == 7)
                    QCOMPARE(image.pixel(at), kRed);
                else if (y == 6 && (x < 4 || x >= 12))
                    QCOMPARE(image.pixel(at), kGreen);
                else
                    QVERIFY2(isCleared(image, at),
                             qPrintable(QStringLiteral("(%1,%2) is not cleared").arg(x).arg(y)));
            }
    }
};

// A core application is enough, as these tests open no window and draw on nothing but images in
// memory.
QTEST_GUILESS_MAIN(TestPictureLoader)
#include "test_picture_loader.moc"
