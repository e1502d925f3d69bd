// Ends the program from inside a handler while two windows are open, with a
// second handler queued behind it. Prints what ran; the test reads it.
#include "platform/desktop/desktop.h"
#include "platform/window/dispatch.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget main, about;
    main.show();
    about.show();
    QTimer::singleShot(0, [] {
        platform::dispatch([] {
            std::puts("handler");
            platform::desktop().endProgram();
            std::puts("after the end");
        });
    });
    QTimer::singleShot(0, [] { std::puts("another handler"); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit,
                     [] { std::puts("closing step"); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
    return QApplication::exec() == 0 ? 4 : 5;
}
