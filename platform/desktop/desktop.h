#pragma once

#include "platform/desktop/volumes.h"

#include <QList>
#include <QString>

#include <memory>

namespace platform {

// Icon codes of a message box.
enum MessageIcon : int {
    kCriticalIcon = 16,
    kInformationIcon = 64,
};

// Window style codes of the shell runner.
enum WindowStyle : int {
    kMinimizedWithFocus = 2,
};

// The services the program calls by name. The real one wraps Qt; tests install
// a recording one.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal box with one OK button; returns when the user has closed it.
    virtual void messageBox(const QString& text, int icon, const QString& title) = 0;
    virtual void beep() = 0;
    // Understands "start TARGET": opens TARGET with the desktop's handler and
    // returns the started process's id. Throws Error 53 when it cannot start.
    virtual qint64 shell(const QString& command, int windowStyle) = 0;
    // Ends the program at once: every window goes, nothing after the call
    // runs (no further statement, no other handler), and the process exits
    // with status 0.
    [[noreturn]] virtual void endProgram() = 0;
    virtual QList<Volume> volumes() = 0;
};

// The installed services; the Qt ones until another is installed.
Desktop& desktop();

// Installs services and returns the ones they replace.
std::unique_ptr<Desktop> installDesktop(std::unique_ptr<Desktop> services);

class QtDesktop : public Desktop {
public:
    void messageBox(const QString& text, int icon, const QString& title) override;
    void beep() override;
    qint64 shell(const QString& command, int windowStyle) override;
    [[noreturn]] void endProgram() override;
    QList<Volume> volumes() override;
};

} // namespace platform
