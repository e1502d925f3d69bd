#pragma once

#include <QObject>

#include <utility>

namespace platform {

// Runs one event handler. Whatever it throws ends the handler there and goes no
// further: no exception may cross Qt's event loop, and nothing is shown or
// logged for it.
template <typename Handler> void dispatch(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
    }
}

// Connects a control's event to a handler of the window, through dispatch().
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver,
                                       Handler handler) {
    return QObject::connect(sender, signal, receiver,
                            [receiver, handler] { dispatch([&] { (receiver->*handler)(); }); });
}

} // namespace platform
