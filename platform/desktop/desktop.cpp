#include "platform/desktop/desktop.h"

#include "platform/desktop/taskbar.h"
#include "platform/desktop/volumes.h"
#include "platform/window/error.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

std::unique_ptr<Desktop>& installedDesktop() {
    static std::unique_ptr<Desktop> services = std::make_unique<QtDesktop>();
    return services;
}

QMessageBox::Icon messageBoxIcon(int icon) {
    switch (icon) {
    case kCriticalIcon:
        return QMessageBox::Critical;
    case kInformationIcon:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

Desktop& desktop() {
    return *installedDesktop();
}

std::unique_ptr<Desktop> installDesktop(std::unique_ptr<Desktop> services) {
    std::swap(installedDesktop(), services);
    return services;
}

void QtDesktop::messageBox(const QString& text, int icon, const QString& title) {
    QMessageBox box(messageBoxIcon(icon), title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    hideFromTaskbar(&box);
    box.exec();
}

void QtDesktop::beep() {
    QApplication::beep();
}

qint64 QtDesktop::shell(const QString& command, int /*windowStyle: X11 cannot pass it on*/) {
    static const QString start = QStringLiteral("start ");
    if (!command.startsWith(start))
        throw Error(kFileNotFound);
    // The target is one argument of the opener, never a shell's input.
    const QString target = command.mid(start.size());
    qint64 processId = 0;
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {target}, QString(), &processId))
        throw Error(kFileNotFound);
    return processId;
}

void QtDesktop::endProgram() {
    // Leaving through the event loop would run the rest of the handler and
    // whatever else is queued. Exiting here skips the windows' closing steps
    // and every destructor; the windows go with the display connection.
    std::fflush(nullptr);
    std::_Exit(0);
}

QList<Volume> QtDesktop::volumes() {
    return readVolumes();
}

} // namespace platform
