/*
 * Declares the windows after the QApplication, so they are destroyed before it once exec()
 * returns.
 */
#include "app/programwindows.h"
#include "platform/desktop/fonts.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(TARVOLA_VERSION));
    platform::installFonts();
    app::ProgramWindows windows;
    windows.start();
    return application.exec();
}
