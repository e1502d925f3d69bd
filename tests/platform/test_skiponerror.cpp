#include "platform/window/dispatch.h"
#include "platform/window/error.h"
#include "platform/window/skiponerror.h"

#include <QObject>
#include <QTest>

#include <new>
#include <stdexcept>

using platform::Error;
using platform::SkipOnError;

class TestSkipOnError : public QObject {
    Q_OBJECT

private slots:
    void failingStepIsAbandonedAndTheNextRuns() {
        SkipOnError errors;
        QStringList ran;
        errors.step([&] {
            ran << "first";
            throw Error(53);
            ran << "rest of first"; // never reached
        });
        errors.step([&] { ran << "second"; });
        QCOMPARE(ran, QStringList({"first", "second"}));
        QCOMPARE(errors.number(), 53);
    }

    void laterSuccessKeepsTheNumber() {
        SkipOnError errors;
        errors.step([] { throw Error(481); });
        errors.step([] {});
        QVERIFY(errors.test([] { return false; }) == false);
        QCOMPARE(errors.number(), 481);
    }

    void lastFailureWins() {
        SkipOnError errors;
        errors.step([] { throw Error(53); });
        errors.step([] { throw Error(70); });
        QCOMPARE(errors.number(), 70);
    }

    void freshModeStartsAtZero() {
        {
            SkipOnError earlier;
            earlier.step([] { throw Error(68); });
        }
        SkipOnError errors;
        QCOMPARE(errors.number(), 0);
    }

    void testGivesItsResult_data() {
        QTest::addColumn<int>("outcome"); // 0 false, 1 true, 2 throws
        QTest::addColumn<bool>("branchTaken");
        QTest::addColumn<int>("number");
        QTest::newRow("true") << 1 << true << 0;
        QTest::newRow("false") << 0 << false << 0;
        QTest::newRow("failing test takes the branch") << 2 << true << 76;
    }
    void testGivesItsResult() {
        QFETCH(int, outcome);
        QFETCH(bool, branchTaken);
        QFETCH(int, number);
        SkipOnError errors;
        const bool taken = errors.test([&] {
            if (outcome == 2)
                throw Error(76);
            return outcome == 1;
        });
        QCOMPARE(taken, branchTaken);
        QCOMPARE(errors.number(), number);
    }

    void failuresWithoutANumberStillCount() {
        SkipOnError errors;
        errors.step([] { throw std::bad_alloc(); });
        QCOMPARE(errors.number(), int(platform::kOutOfMemory));
        SkipOnError other;
        other.step([] { throw std::runtime_error("unnumbered"); });
        QVERIFY(other.number() != 0);
    }

    void dispatchStopsTheHandlerAndSwallowsTheFailure() {
        QStringList ran;
        platform::dispatch([&] {
            ran << "before";
            throw Error(53);
        });
        platform::dispatch([&] { throw std::runtime_error("anything"); });
        ran << "after";
        QCOMPARE(ran, QStringList({"before", "after"}));
    }

    void connectedHandlerFailureDoesNotReachTheSignal() {
        struct Receiver : QObject {
            int calls = 0;
            void handler() {
                ++calls;
                throw Error(481);
            }
        } receiver;
        QObject sender;
        platform::connectHandler(&sender, &QObject::objectNameChanged, &receiver,
                                 &Receiver::handler);
        sender.setObjectName("raise"); // would terminate if the throw escaped
        sender.setObjectName("again");
        QCOMPARE(receiver.calls, 2);
    }
};

QTEST_GUILESS_MAIN(TestSkipOnError)
#include "test_skiponerror.moc"
