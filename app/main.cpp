#include "browser/form2.h"
#include "platform/desktop/fonts.h"
#include "platform/window/windowslot.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(TARVOLA_VERSION));
    platform::installFonts();
    platform::WindowSlot<browser::Form2> mainWindow;
    mainWindow.show();
    return application.exec();
}
