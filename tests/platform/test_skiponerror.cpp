/*
 * Checks that a failing statement costs only itself. Each step or test runs under a SkipOnError
 * that catches what the lambda throws and keeps a number, read once the steps are done. The
 * methods ending in _data supply rows to the test of the same name, which runs once for each row.
 * The last two tests go through dispatch and connectHandler, where the failure has to stop before
 * it reaches the caller or the signal.
 */
#include "platform/window/dispatch.h"
#include "platform/window/error.h"
#include "platform/window/skiponerror.h"

#include <QObject>
#include <QTest>

#include <new>
#include <stdexcept>

using platform::Error;
using platform::SkipOnError;

namespace {

// Negative, so the step > 0 check can't take a marker for an Error number.
constexpr int kOutOfMemoryStep = -1;
constexpr int kUnnumberedStep = -2;
constexpr int kFalseTest = -3;

} // namespace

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
        // The second step succeeded after the failure, and the number still stands.
        QCOMPARE(errors.number(), 53);
    }

    void freshModeStartsAtZero() {
        {
            // Gone before the next mode is built, so a number kept outside the object would show
            // up below as 68.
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
        // The lambda throws before it has a result, so the true comes from test() itself.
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

    void numberAfterTheSteps_data() {
        // Each step: 0 succeeds, a positive number throws that Error, kOutOfMemoryStep
        // throws std::bad_alloc, kUnnumberedStep another exception, kFalseTest is a
        // test that comes out false.
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("number");
        QTest::newRow("nothing fails") << QList<int>{0, kFalseTest, 0} << 0;
        // 481 outlives both a successful step and a test that comes out false.
        QTest::newRow("a later success keeps the number") << QList<int>{481, 0, kFalseTest} << 481;
        // 53 is recorded first, the success leaves it alone, then 70 replaces it.
        QTest::newRow("the last failure wins") << QList<int>{53, 0, 70} << 70;
        // std::bad_alloc carries no number of its own, so 7 is chosen from the exception's type.
        QTest::newRow("out of memory without a number") << QList<int>{kOutOfMemoryStep} << 7;
        QTest::newRow("a failure the platform did not number") << QList<int>{kUnnumberedStep} << 51;
    }
    void numberAfterTheSteps() {
        QFETCH(QList<int>, steps);
        QFETCH(int, number);
        SkipOnError errors;
        for (const int step : steps) {
            if (step == kFalseTest) {
                QCOMPARE(errors.test([] { return false; }), false);
                // Passed on to step(), the marker would match no branch there and count as a
                // success.
                continue;
            }
            errors.step([step] {
                if (step == kOutOfMemoryStep)
                    throw std::bad_alloc();
                if (step == kUnnumberedStep)
                    throw std::runtime_error("unnumbered");
                // A step of 0 falls through all three checks and returns normally.
                if (step > 0)
                    throw Error(step);
            });
        }
        QCOMPARE(errors.number(), number);
    }

    void dispatchStopsTheHandlerAndSwallowsTheFailure() {
        QStringList ran;
        platform::dispatch([&] {
            ran << "before";
            throw Error(53);
        });
        // Exceptions other than Error are held back too; an escape would keep "after" from being
        // appended.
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
        // Qt emits objectNameChanged only when the name differs, hence a new name. The count of 2
        // shows that the connection outlasts the first failure.
        sender.setObjectName("again");
        QCOMPARE(receiver.calls, 2);
    }
};

QTEST_GUILESS_MAIN(TestSkipOnError)
#include "test_skiponerror.moc"
