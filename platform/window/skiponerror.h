#pragma once

#include "platform/window/error.h"

#include <new>
#include <utility>

namespace platform {

// The skip-on-error mode of a handler: a failing statement is abandoned and its
// number kept, and the handler goes on with the next statement. Creating the
// mode clears the number; nothing else does.
class SkipOnError {
public:
    SkipOnError() = default;
    SkipOnError(const SkipOnError&) = delete;
    SkipOnError& operator=(const SkipOnError&) = delete;

    // Runs one statement.
    template <typename Statement> void step(Statement&& statement) noexcept {
        run([&] {
            std::forward<Statement>(statement)();
            return true;
        });
    }

    // Runs one test. A test that fails counts as true, so the branch right
    // after it runs.
    template <typename Test> bool test(Test&& condition) noexcept {
        bool result = true;
        run([&] {
            result = static_cast<bool>(std::forward<Test>(condition)());
            return true;
        });
        return result;
    }

    // The last failure's number, 0 while nothing has failed.
    int number() const noexcept { return number_; }

private:
    template <typename Body> void run(Body&& body) noexcept {
        try {
            body();
        } catch (const Error& error) {
            number_ = error.number();
        } catch (const std::bad_alloc&) {
            number_ = kOutOfMemory;
        } catch (...) {
            // A failure the platform did not number still counts as one.
            number_ = kInternalError;
        }
    }

    int number_ = kNoError;
};

} // namespace platform
