#include "browser/form2.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    auto* window = new browser::Form2;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return application.exec();
}
