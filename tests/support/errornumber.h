#pragma once

#include "platform/window/error.h"

#include <functional>

// The number of the platform::Error that call throws, 0 when it throws none.
inline int errorNumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::Error& error) {
        return error.number();
    }
    return 0;
}
