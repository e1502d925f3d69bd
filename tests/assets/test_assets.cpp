/*
 * Checks the embedded pictures at two levels: the raw resource bytes are read by hand against the
 * ICO and BMP layouts, and the results of the assets functions are checked for size, transparency
 * and colour. The byte tests fetch a file with resourceBytes and read its numbers with le, on
 * which iconDirectory builds its list. Each data function supplies the rows for the test whose
 * name it extends. The tests share no state, so their order does not matter.
 */
#include "assets.h"

#include <QFile>
#include <QPixmap>
#include <QtTest>

#include <algorithm>

namespace {

// A resource that cannot be opened gives an empty array, just as an empty file would. The size
// checks that open iconDirectoryListsThreeSizes and titlePictureIs24BitBmp turn that into a test
// failure.
QByteArray resourceBytes(const QString& name) {
    QFile file(QStringLiteral(":/assets/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads a little-endian number by starting at its last byte and shifting towards the first, so the
// bytes 00 01 with size 2 give 256. The quint8 cast keeps bytes above 127 from being
// sign-extended. A size above 4 would push bits out of the result, and the whole range must lie
// inside the array.
quint32 le(const QByteArray& bytes, qsizetype offset, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// Width and height come from single bytes of the directory, so they cannot exceed 255 here. The
// offset counts from the start of the file, not from the directory.
struct IconEntry {
    int width, height, planes, bitCount;
    quint32 bytes, offset;
};

QList<IconEntry> iconDirectory(const QByteArray& ico) {
    QList<IconEntry> entries;
    const int count = int(le(ico, 4, 2));
    // The directory follows a 6-byte header in steps of 16 bytes, so a third entry needs 54 bytes.
    // A file that announces more entries than it holds gives a shorter list instead of a read past
    // the end.
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
        const qsizetype at = 6 + 16 * i;
        entries.append({int(le(ico, at, 1)), int(le(ico, at + 1, 1)), int(le(ico, at + 4, 2)),
                        int(le(ico, at + 6, 2)), le(ico, at + 8, 4), le(ico, at + 12, 4)});
    }
    return entries;
}

QList<int> sizesOf(const QList<QSize>& sizes) {
    QList<int> sides;
    for (const QSize& size : sizes) {
        // A size that is not square is left out, so it shows up as a missing number when the list
        // is compared. Sorting makes the result independent of the order Qt reports.
        if (size.width() == size.height())
            sides.append(size.width());
    }
    std::sort(sides.begin(), sides.end());
    return sides;
}

} // namespace

class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void iconDirectoryListsThreeSizes();
    void iconImage_data();
    void iconImage();
    void iconOffersAllSizes();
    void cursors_data();
    void cursors();
    void pictures_data();
    void pictures();
    void titlePictureIs24BitBmp();
    void okPictureIsYellow();
};

void TestAssets::iconDirectoryListsThreeSizes() {
    const QByteArray ico = resourceBytes(QStringLiteral("programicon.ico"));
    QVERIFY(ico.size() > 6);
    QCOMPARE(le(ico, 0, 2), 0u);
    QCOMPARE(le(ico, 2, 2), 1u); // icon, not cursor
    // The announced count is checked apart from the entries because iconDirectory stops early on a
    // short file. The two checks together show that all three entries are really there.
    QCOMPARE(le(ico, 4, 2), 3u);
    QList<int> sizes;
    for (const IconEntry& entry : iconDirectory(ico)) {
        QCOMPARE(entry.width, entry.height);
        sizes.append(entry.width);
    }
    std::sort(sizes.begin(), sizes.end());
    QCOMPARE(sizes, (QList<int>{16, 32, 48}));
}

void TestAssets::iconImage_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("16") << 16;
    QTest::newRow("32") << 32;
    QTest::newRow("48") << 48;
}

// Each image is an 8-bit palette bitmap with an AND mask that hides the corners
// and shows the head; hidden pixels must be black or they tint the background.
void TestAssets::iconImage() {
    QFETCH(int, size);
    const QByteArray ico = resourceBytes(QStringLiteral("programicon.ico"));
    const QList<IconEntry> entries = iconDirectory(ico);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [size](const IconEntry& e) { return e.width == size; });
    QVERIFY(found != entries.end());
    const IconEntry entry = *found;
    QCOMPARE(entry.planes, 1);
    QCOMPARE(entry.bitCount, 8);
    // Both values are widened before the addition, since two 32-bit numbers could wrap round and
    // pass the check.
    QVERIFY(qsizetype(entry.offset) + qsizetype(entry.bytes) <= ico.size());

    const qsizetype at = entry.offset;
    QCOMPARE(le(ico, at, 4), 40u);
    QCOMPARE(int(le(ico, at + 4, 4)), size);
    // The stored height covers the colour rows and the mask rows together, so the 16-pixel image
    // says 32.
    QCOMPARE(int(le(ico, at + 8, 4)), 2 * size);
    QCOMPARE(le(ico, at + 12, 2), 1u);
    QCOMPARE(le(ico, at + 14, 2), 8u);
    QCOMPARE(le(ico, at + 16, 4), 0u);
    // A count of zero stands for the full palette of 256 colours.
    const quint32 colours = le(ico, at + 32, 4) ? le(ico, at + 32, 4) : 256;
    QVERIFY(colours <= 256);

    // Rows of both bitmaps are padded to a multiple of 4 bytes. At size 48 a colour row takes 48
    // bytes, while a mask row takes 8, although its 48 bits would fit in 6.
    const qsizetype xorStride = (size + 3) & ~3;
    const qsizetype andStride = ((size + 31) / 32) * 4;
    const qsizetype table = at + 40;
    const qsizetype xorBits = table + 4 * qsizetype(colours);
    const qsizetype andBits = xorBits + xorStride * size;
    // Header, palette, colour rows and mask must fill the entry exactly. At size 16 with 256
    // colours that is 40 + 1024 + 256 + 64 = 1384 bytes. This also keeps the pixel reads below
    // inside the file, as the entry's own range was checked above.
    QCOMPARE(qsizetype(entry.bytes), andBits + andStride * size - at);

    // Rows are stored bottom-up.
    const auto hidden = [&](int x, int y) {
        // The leftmost pixel is the highest bit of its byte: x = 10 is tested with 0x20 in the
        // second byte of the row.
        return (quint8(ico.at(andBits + (size - 1 - y) * andStride + x / 8)) & (0x80 >> (x % 8))) !=
               0;
    };
    const auto colour = [&](int x, int y) {
        const quint32 index = quint8(ico.at(xorBits + (size - 1 - y) * xorStride + x));
        // An index past the palette gives a value that no three-byte colour can equal, so the loop
        // below can tell it from a real colour.
        return index < colours ? le(ico, table + 4 * qsizetype(index), 3) : 0xffffffffu;
    };
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QVERIFY2(hidden(corner.x(), corner.y()), qPrintable(QString::number(corner.x())));
    // A mask that hides everything would pass the corner checks, so the centre has to be visible.
    QVERIFY(!hidden(size / 2, size / 2));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            QVERIFY(colour(x, y) != 0xffffffffu);
            if (hidden(x, y))
                QCOMPARE(colour(x, y), 0u);
        }
}

void TestAssets::iconOffersAllSizes() {
    const QIcon icon = assets::programIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(sizesOf(icon.availableSizes()), (QList<int>{16, 32, 48}));
    const QImage image = icon.pixmap(48).toImage();
    QCOMPARE(image.size(), QSize(48, 48));
    // The transparent corner and opaque centre show that the mask reached the image as alpha.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(24, 24)), 255);
}

void TestAssets::cursors_data() {
    QTest::addColumn<QCursor>("cursor");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::addColumn<QRgb>("hotSpotColour");
    QTest::addColumn<bool>("fingertip");
    QTest::newRow("hand") << assets::handCursor() << QPoint(12, 1) << qRgb(0, 0, 0) << true;
    QTest::newRow("grab") << assets::grabCursor() << QPoint(16, 14) << qRgb(255, 255, 255) << false;
}

// Black outline, white fill, nothing in between, and the hot spot on the hand.
void TestAssets::cursors() {
    QFETCH(QCursor, cursor);
    QFETCH(QPoint, hotSpot);
    QFETCH(QRgb, hotSpotColour);
    QFETCH(bool, fingertip);
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // qRgb gives an alpha of 255, so half-transparent black or white fails here as well as
            // grey does.
            const bool clean =
                qAlpha(pixel) == 0 || pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255);
            QVERIFY2(clean, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    QCOMPARE(image.pixel(hotSpot), hotSpotColour);
    // For the hand, with its hot spot at 12,1, this leaves one pixel to check, 12,0: nothing may
    // be drawn above the hot spot in its column.
    if (fingertip) {
        for (int y = 0; y < hotSpot.y(); ++y)
            QCOMPARE(qAlpha(image.pixel(hotSpot.x(), y)), 0);
    }
}

void TestAssets::pictures_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("cornerAlpha");
    QTest::newRow("title") << assets::titlePicture() << QSize(600, 400) << 255;
    QTest::newRow("ok") << assets::okPicture() << QSize(28, 21) << 0;
    QTest::newRow("moon") << assets::moonPicture() << QSize(60, 80) << 0;
    QTest::newRow("portrait") << assets::portraitPicture() << QSize(142, 142) << 255;
}

void TestAssets::pictures() {
    QFETCH(QImage, image);
    QFETCH(QSize, size);
    QFETCH(int, cornerAlpha);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    const int right = size.width() - 1, bottom = size.height() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        QCOMPARE(qAlpha(image.pixel(corner)), cornerAlpha);
    // Something is drawn: not one flat colour.
    const QImage flat = image.convertToFormat(QImage::Format_ARGB32);
    // The scan stops at the first pixel that differs from the top left one.
    bool varied = false;
    for (int y = 0; y < size.height() && !varied; ++y)
        for (int x = 0; x < size.width() && !varied; ++x)
            varied = flat.pixel(x, y) != flat.pixel(0, 0);
    QVERIFY(varied);
}

void TestAssets::titlePictureIs24BitBmp() {
    const QByteArray bmp = resourceBytes(QStringLiteral("titlepicture.bmp"));
    // The two headers take 14 + 40 bytes, which covers every fixed offset read below.
    QVERIFY(bmp.size() > 54);
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(qsizetype(le(bmp, 2, 4)), bmp.size());
    QVERIFY(le(bmp, 14, 4) >= 40);
    QCOMPARE(int(le(bmp, 18, 4)), 600);
    // A negative height means rows stored top-down. The cast to int brings the sign back, so
    // either row order passes.
    QCOMPARE(std::abs(int(le(bmp, 22, 4))), 400);
    QCOMPARE(le(bmp, 28, 2), 24u);
    QCOMPARE(le(bmp, 30, 4), 0u); // BI_RGB
    // A row of 600 * 3 = 1800 bytes is already a multiple of 4, so no padding has to be added to
    // the sum.
    QVERIFY(qsizetype(le(bmp, 10, 4)) + 600 * 3 * 400 <= bmp.size());
}

void TestAssets::okPictureIsYellow() {
    // The point is the middle of the 28 by 21 picture. Limits are used instead of one exact
    // colour, so shades of yellow pass.
    const QRgb centre = assets::okPicture().pixel(14, 10);
    QCOMPARE(qAlpha(centre), 255);
    QVERIFY2(qRed(centre) > 200 && qGreen(centre) > 160 && qBlue(centre) < 120,
             qPrintable(QString::number(centre, 16)));
}

QTEST_MAIN(TestAssets)
#include "test_assets.moc"
