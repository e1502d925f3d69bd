/*
 * Checks which events a scroll bar raises for each thing a user or the program can do to it. Most
 * of the work is one table: a row gives the direction, the starting value, an action and the
 * expected outcome, and a single test function performs the action and compares its logs. Dragging
 * the thumb raises Scroll as it moves, and Change only if the value ends up different. Arrows,
 * track, keys, wheel and assignment raise Change alone, and nothing when the value stays put. Two
 * smaller checks cover the initial settings and what a screen reader is told.
 */
#include "platform/controls/scrollbar.h"
#include "support/scrollbarprobe.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSignalSpy>
#include <QTest>

namespace {

// Names what a table row does to the bar. A new value also needs a case in the switch of
// eventsFollowWhatTheUserDoes, or its row would do nothing.
enum class Action {
    AddArrow,
    SubArrow,
    AddTrack,
    SubTrack,
    KeyRight,
    KeyLeft,
    KeyPageDown,
    KeyEnd,
    KeyHome,
    Wheel,
    Drag,
    DragBackToStart,
    PressThumbInPlace,
    Assignment,
};

} // namespace

// Lets Action travel through the test table as a column type. The macro must stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class TestScrollBar : public QObject {
    Q_OBJECT

private slots:
    void platformRangeAndSteps_data() {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::newRow("horizontal") << Qt::Horizontal;
        QTest::newRow("vertical") << Qt::Vertical;
    }
    // Reads the bar straight after construction. Several values differ from Qt's own defaults,
    // which are a maximum of 99 and a page step of 10.
    void platformRangeAndSteps() {
        QFETCH(Qt::Orientation, orientation);
        const platform::ScrollBar bar(orientation);
        QCOMPARE(bar.minimum(), 0);
        QCOMPARE(bar.maximum(), 32767);
        QCOMPARE(bar.singleStep(), 1);
        QCOMPARE(bar.pageStep(), 1);
        QCOMPARE(bar.value(), 0);
        QCOMPARE(bar.focusPolicy(), Qt::StrongFocus);
    }

    void screenReaderReadsTheBarAndItsValue() {
        platform::ScrollBar bar(Qt::Horizontal);
        bar.setValue(300);
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(&bar);
        QVERIFY(readable);
        QCOMPARE(readable->role(), QAccessible::ScrollBar);
        // This is null for an object that offers no value, so it is checked before use.
        QAccessibleValueInterface* value = readable->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 300);
        QCOMPARE(value->maximumValue().toInt(), 32767);
    }

    // Each Scroll and Change sees the value it reports, already in place.
    void eventsFollowWhatTheUserDoes_data() {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("start");
        QTest::addColumn<Action>("action");
        // Says only whether any Scroll is raised, since their number depends on the mouse moves.
        // The number of Change events is checked exactly.
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("end"); // -1: anywhere above start

        const auto h = Qt::Horizontal;
        const auto v = Qt::Vertical;
        QTest::newRow("right arrow") << h << 0 << Action::AddArrow << false << 1 << 1;
        QTest::newRow("down arrow") << v << 0 << Action::AddArrow << false << 1 << 1;
        // At either end an arrow has nowhere to go, and with no new value there is no Change.
        QTest::newRow("left arrow at the lower end")
            << h << 0 << Action::SubArrow << false << 0 << 0;
        QTest::newRow("up arrow at the lower end") << v << 0 << Action::SubArrow << false << 0 << 0;
        QTest::newRow("right arrow at the upper end")
            << h << 32767 << Action::AddArrow << false << 0 << 32767;
        // The page step is 1, so a click in the track moves as far as an arrow does: 0 to 1 here,
        // and 500 to 499 in the next row.
        QTest::newRow("track right of the thumb") << h << 0 << Action::AddTrack << false << 1 << 1;
        QTest::newRow("track above the thumb") << v << 500 << Action::SubTrack << false << 1 << 499;
        QTest::newRow("Right key") << h << 0 << Action::KeyRight << false << 1 << 1;
        QTest::newRow("Left key") << h << 300 << Action::KeyLeft << false << 1 << 299;
        QTest::newRow("Page Down key") << v << 0 << Action::KeyPageDown << false << 1 << 1;
        QTest::newRow("End key") << h << 0 << Action::KeyEnd << false << 1 << 32767;
        QTest::newRow("Home key") << v << 300 << Action::KeyHome << false << 1 << 0;
        // How far one notch goes depends on the system's wheel setting, so only the direction is
        // checked.
        QTest::newRow("wheel") << v << 300 << Action::Wheel << false << 1 << -1;
        QTest::newRow("drag to the right") << h << 0 << Action::Drag << true << 1 << -1;
        QTest::newRow("drag down") << v << 0 << Action::Drag << true << 1 << -1;
        // The thumb moves, so Scroll is raised, but the value ends at 0 where it began, so Change
        // is not.
        QTest::newRow("drag back to where it began")
            << h << 0 << Action::DragBackToStart << true << 0 << 0;
        QTest::newRow("thumb pressed and released in place")
            << h << 1000 << Action::PressThumbInPlace << false << 0 << 1000;
        // Assigning from the program raises Change too, but never Scroll.
        QTest::newRow("assignment") << v << 0 << Action::Assignment << false << 1 << 300;
    }
    void eventsFollowWhatTheUserDoes() {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, start);
        QFETCH(Action, action);
        QFETCH(bool, scrolls);
        QFETCH(int, changes);
        QFETCH(int, end);

        platform::ScrollBar bar(orientation);
        // With 32767 values on a bar 617 pixels long, one pixel of thumb travel stands for at
        // least 53 values, so even short drags change the value clearly.
        bar.resize(orientation == Qt::Horizontal ? QSize(617, 17) : QSize(17, 497));
        bar.setValue(start);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.setFocus();

        // Connected only after the starting value is set, so that assignment is not logged. The
        // handlers read bar.value() and not an argument, which shows whether the value was already
        // in place when the event was raised.
        QList<int> scrollValues, changeValues;
        connect(&bar, &platform::ScrollBar::Scroll, this, [&] { scrollValues << bar.value(); });
        connect(&bar, &platform::ScrollBar::Change, this, [&] { changeValues << bar.value(); });

        switch (action) {
        case Action::AddArrow:
            clickScrollBarPart(&bar, QStyle::SC_ScrollBarAddLine);
            break;
        case Action::SubArrow:
            clickScrollBarPart(&bar, QStyle::SC_ScrollBarSubLine);
            break;
        case Action::AddTrack:
            clickScrollBarPart(&bar, QStyle::SC_ScrollBarAddPage);
            break;
        case Action::SubTrack:
            clickScrollBarPart(&bar, QStyle::SC_ScrollBarSubPage);
            break;
        case Action::KeyRight:
            QTest::keyClick(&bar, Qt::Key_Right);
            break;
        case Action::KeyLeft:
            QTest::keyClick(&bar, Qt::Key_Left);
            break;
        case Action::KeyPageDown:
            QTest::keyClick(&bar, Qt::Key_PageDown);
            break;
        case Action::KeyEnd:
            QTest::keyClick(&bar, Qt::Key_End);
            break;
        case Action::KeyHome:
            QTest::keyClick(&bar, Qt::Key_Home);
            break;
        case Action::Wheel: {
            // The point (8, 100) lies inside the vertical bar, 17 by 497 pixels, which the wheel
            // row uses. The negative delta turns towards the user and raises the value.
            QWheelEvent wheel(QPointF(8, 100), bar.mapToGlobal(QPointF(8, 100)), {}, {0, -120},
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&bar, &wheel);
            break;
        }
        case Action::Drag:
            dragThumb(&bar, 60, 4, [] {});
            break;
        case Action::DragBackToStart: {
            // Measured once, before the press. The thumb moves during the drag, so asking for its
            // position again would not give the point where the drag began.
            const QPoint thumb = scrollBarPart(&bar, QStyle::SC_ScrollBarSlider).center();
            // The pointer must move along the bar, so the offset follows the direction.
            const QPoint away = orientation == Qt::Horizontal ? QPoint(40, 0) : QPoint(0, 40);
            QTest::mousePress(&bar, Qt::LeftButton, {}, thumb);
            QTest::mouseMove(&bar, thumb + away);
            QTest::mouseMove(&bar, thumb);
            QTest::mouseRelease(&bar, Qt::LeftButton, {}, thumb);
            break;
        }
        case Action::PressThumbInPlace:
            clickScrollBarPart(&bar, QStyle::SC_ScrollBarSlider);
            break;
        case Action::Assignment:
            bar.setValue(300);
            break;
        }

        // -1 can stand for "anywhere above start" because the bar's minimum is 0. The message
        // prints the value reached if the check fails.
        if (end == -1)
            QVERIFY2(bar.value() > start, qPrintable(QString::number(bar.value())));
        else
            QCOMPARE(bar.value(), end);
        QCOMPARE(changeValues.size(), changes);
        // The last Change must have seen the final value, not one on the way to it.
        if (changes > 0)
            QCOMPARE(changeValues.last(), bar.value());
        QCOMPARE(!scrollValues.isEmpty(), scrolls);
        if (action == Action::Drag) {
            // Move by move, the thumb only ever going one way.
            QVERIFY(scrollValues.size() >= 3);
            // Each Scroll must bring a strictly greater value, so one repeated without movement
            // would fail as well.
            for (qsizetype i = 1; i < scrollValues.size(); ++i)
                QVERIFY(scrollValues[i] > scrollValues[i - 1]);
            // The final Scroll already shows the value the bar keeps after release.
            QCOMPARE(scrollValues.last(), bar.value());
        }
    }
};

QTEST_MAIN(TestScrollBar)
#include "test_scrollbar.moc"
