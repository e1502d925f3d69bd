/*
 * Checks an editable combo box in which picking an entry raises Click, while typing, appending and
 * setting the index from the program do not. Each test gets a fresh window with the box, holding a
 * text that is not one of its entries, and a line edit to take the focus away. A log records the
 * box's text at the moment of each Click, so one comparison covers how many there were, their
 * order and what a handler would read. Further tests cover the mouse cursor over the parts of the
 * box and what a screen reader is told.
 */
#include "assets.h"
#include "platform/controls/patternbox.h"
#include "support/formprobe.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// Tests depend on this order: row 3 is "*.gif", with "*.wmf" just above it, and row 4 is "*.jpeg".
const QStringList kEntries = {"*.bmp", "*.ico", "*.wmf", "*.gif", "*.jpeg", "*.jpg"};
const QString kLayoutText = QStringLiteral("Todos os Arquivos...");

// What a Click handler would see: the box's text at each Click.
struct ClickLog : QObject {
    // The log itself is the context object of the connection, so the connection ends when a test's
    // local log is destroyed, before the box is.
    explicit ClickLog(platform::PatternBox* box) {
        QObject::connect(box, &platform::PatternBox::Click, this,
                         [this, box] { texts << box->text(); });
    }
    QStringList texts;
};

// Picks row in the dropped-down list with the keyboard.
void enterInList(platform::PatternBox* box, int row) {
    // Opening and closing the list may take some turns of the event loop, so visibility is polled.
    // Setting the view's current index only highlights the row; Return makes the pick. A failed
    // check leaves this helper but not the calling test.
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
}

// One notch of a wheel is 120 units. The minus sign makes positive steps turn the wheel towards
// the user, which moves down the list. sendEvent delivers at once and does not take ownership, so
// the event can live on the stack.
void turnWheel(QWidget* widget, int steps) {
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), {}, QPoint(0, -120 * steps),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

class TestPatternBox : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;
    // Both widgets belong to window_ and are deleted with it in cleanup(); these pointers are
    // valid only between init() and cleanup().
    platform::PatternBox* box_ = nullptr;
    QLineEdit* elsewhere_ = nullptr;

private slots:
    void init() {
        window_ = std::make_unique<QWidget>();
        box_ = new platform::PatternBox(window_.get());
        box_->setGeometry(8, 8, 137, 21);
        elsewhere_ = new QLineEdit(window_.get());
        elsewhere_->setGeometry(8, 40, 137, 21);
        // The text is set before any entry exists, so each append has to leave it alone.
        box_->setText(kLayoutText);
        for (const QString& entry : kEntries)
            box_->append(entry);
        window_->resize(200, 200);
        window_->show();
        // Waits for the window to be active, not merely visible, since keyboard focus depends on
        // it.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        box_->setFocus();
    }
    void cleanup() { window_.reset(); }

    void appendingKeepsTheTextAndSelectsNothing() {
        QCOMPARE(box_->text(), kLayoutText);
        QCOMPARE(box_->lineEdit()->text(), kLayoutText);
        // A plain QComboBox makes the first item added to an empty box current. Here nothing may
        // become current, or the text would turn into "*.bmp".
        QCOMPARE(box_->currentIndex(), -1);
        QCOMPARE(itemTexts(*box_), kEntries);

        // Appending after a pick keeps the pick too, and raises nothing.
        ClickLog log(box_);
        QSignalSpy changes(box_, &QComboBox::currentIndexChanged);
        box_->setCurrentIndex(3);
        // Setting the index has itself raised one change; clearing the spy leaves only what append
        // causes.
        changes.clear();
        box_->append("*.png");
        QCOMPARE(box_->currentIndex(), 3);
        QCOMPARE(box_->text(), QString("*.gif"));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(log.texts, QStringList());
    }

    void pickRaisesClickWithTheEntryInText_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("picked");
        QTest::newRow("click in the list") << "click"
                                           << "*.gif";
        QTest::newRow("Enter in the list") << "enter"
                                           << "*.jpeg";
        QTest::newRow("Down from none picks the first") << "down"
                                                        << "*.bmp";
        QTest::newRow("wheel from none picks the first") << "wheel"
                                                         << "*.bmp";
        QTest::newRow("Up after a pick") << "up"
                                         << "*.wmf";
        QTest::newRow("the same entry again after typing") << "again"
                                                           << "*.gif";
    }
    // Each row makes its pick in a different way. Rows that need an earlier pick put that pick's
    // "*.gif" in front of the expected Clicks.
    void pickRaisesClickWithTheEntryInText() {
        QFETCH(QString, how);
        QFETCH(QString, picked);
        ClickLog log(box_);
        QStringList expected = {picked};
        if (how == "click") {
            QVERIFY(pickFromList(box_, "*.gif"));
        } else if (how == "enter") {
            enterInList(box_, 4);
        } else if (how == "down") {
            // No entry is current at the start, so Down, like one wheel notch, goes from -1 to row
            // 0, "*.bmp".
            QTest::keyClick(box_, Qt::Key_Down);
        } else if (how == "wheel") {
            turnWheel(box_, 1);
        } else if (how == "up") {
            QVERIFY(pickFromList(box_, "*.gif"));
            QTest::keyClick(box_, Qt::Key_Up);
            expected.prepend("*.gif");
        } else if (how == "again") {
            QVERIFY(pickFromList(box_, "*.gif"));
            // Typing replaces the whole text. Picking the same entry again must still raise Click
            // and put "*.gif" back, even though the row may not have changed.
            box_->lineEdit()->selectAll();
            QTest::keyClicks(box_->lineEdit(), "other");
            QVERIFY(pickFromList(box_, "*.gif"));
            expected.prepend("*.gif");
        }
        QCOMPARE(log.texts, expected);
        QCOMPARE(box_->text(), picked);
    }

    void typingRaisesNoClick_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("finish");
        QTest::newRow("an entry, then Enter") << "*.gif" << int(Qt::Key_Return);
        QTest::newRow("an entry, then Tab away") << "*.jpg" << int(Qt::Key_Tab);
        QTest::newRow("an entry in capitals, then Enter") << "*.GIF" << int(Qt::Key_Enter);
        // "*.jp" begins both "*.jpeg" and "*.jpg", so completion would show up as a changed text.
        QTest::newRow("the start of an entry, then Enter") << "*.jp" << int(Qt::Key_Return);
        QTest::newRow("an entry, then the list opened and closed") << "*.ico" << int(Qt::Key_F4);
    }
    // However the typing ends, the text must stay exactly as typed: "*.GIF" may not turn into the
    // entry "*.gif".
    void typingRaisesNoClick() {
        QFETCH(QString, typed);
        QFETCH(int, finish);
        ClickLog log(box_);
        box_->lineEdit()->selectAll();
        QTest::keyClicks(box_->lineEdit(), typed);
        // F4 serves only as a marker in the table. The list is opened by a call and closed with
        // Escape, which must not pick the matching entry.
        if (finish == Qt::Key_F4) {
            box_->showPopup();
            QTRY_VERIFY(box_->view()->isVisible());
            QTest::keyClick(box_->view(), Qt::Key_Escape);
            QTRY_VERIFY(!box_->view()->isVisible());
        } else {
            QTest::keyClick(box_->lineEdit(), Qt::Key(finish));
        }
        if (finish == Qt::Key_Tab)
            QTRY_COMPARE(QApplication::focusWidget(), elsewhere_);
        QCOMPARE(log.texts, QStringList());
        QCOMPARE(box_->text(), typed);
        // By default an editable QComboBox adds typed text to its items on Enter; this one must
        // keep its entries unchanged.
        QCOMPARE(itemTexts(*box_), kEntries);
    }

    void wholeControlShowsItsCursor() {
        box_->setCursor(assets::handCursor());
        const QPoint handHotSpot = assets::handCursor().hotSpot();
        // The edit part, which takes the mouse over most of the box, and the button.
        for (const QPoint& point : {QPoint(4, 10), QPoint(68, 10), QPoint(130, 10)}) {
            // childAt gives null where no child widget covers the point; there the box itself is
            // under the mouse.
            QWidget* hit = box_->childAt(point);
            QWidget* underMouse = hit ? hit : box_;
            // Cursors made from an image all share this shape, so the hot spot is compared as
            // well.
            QCOMPARE(underMouse->cursor().shape(), Qt::BitmapCursor);
            QCOMPARE(underMouse->cursor().hotSpot(), handHotSpot);
        }
        QCOMPARE(box_->childAt(68, 10), box_->lineEdit());

        // Without a cursor of its own, the edit part keeps the text cursor.
        box_->unsetCursor();
        QCOMPARE(box_->lineEdit()->cursor().shape(), Qt::IBeamCursor);
    }

    void screenReaderReadsTheTextAndTheEntries() {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box_);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->text(QAccessible::Value), kLayoutText);
        QCOMPARE(face->text(QAccessible::Name), kLayoutText);
        // The entries must be readable through the list without it ever having been dropped down.
        QAccessibleInterface* list = face->child(0);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QStringList names;
        for (int index = 0; index < list->childCount(); ++index)
            names << list->child(index)->text(QAccessible::Name);
        QCOMPARE(names, kEntries);
        QTest::keyClick(box_, Qt::Key_Down);
        // The same interface object is asked again, so its name must follow the current text and
        // not the one it began with.
        QCOMPARE(face->text(QAccessible::Name), QString("*.bmp"));
    }
};

QTEST_MAIN(TestPatternBox)
#include "test_patternbox.moc"
