#pragma once

#include "platform/desktop/desktop.h"
#include "platform/window/error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Desktop services that record what the program asked of them.
class RecordingDesktop : public platform::Desktop {
public:
    struct Box {
        QString text;
        int icon;
        QString title;
        friend bool operator==(const Box&, const Box&) = default;
    };
    struct Command {
        QString text;
        int windowStyle;
        friend bool operator==(const Command&, const Command&) = default;
    };

    QList<Box> boxes;
    QList<Command> commands;
    int beeps = 0;
    int ends = 0;
    QList<platform::Volume> volumeList;
    bool shellFails = false;
    // What was asked, in order: "box", "beep", "command", "end".
    QStringList log;
    int volumesFailure = platform::kNoError; // the number volumes() fails with, 0 for none

    void messageBox(const QString& text, int icon, const QString& title) override {
        boxes.append({text, icon, title});
        log.append("box");
    }
    void beep() override {
        ++beeps;
        log.append("beep");
    }
    qint64 shell(const QString& command, int windowStyle) override {
        if (shellFails)
            throw platform::Error(platform::kFileNotFound);
        commands.append({command, windowStyle});
        log.append("command");
        return 4242;
    }
    // Stands for the end of the program: the handler stops here.
    struct ProgramEnded {};
    [[noreturn]] void endProgram() override {
        ++ends;
        log.append("end");
        throw ProgramEnded{};
    }
    QList<platform::Volume> volumes() override {
        if (volumesFailure != platform::kNoError)
            throw platform::Error(volumesFailure);
        return volumeList;
    }
};

// Installs a RecordingDesktop for one test and puts the previous services back.
class RecordingDesktopScope {
public:
    RecordingDesktopScope() {
        auto recording = std::make_unique<RecordingDesktop>();
        desktop_ = recording.get();
        previous_ = platform::installDesktop(std::move(recording));
    }
    ~RecordingDesktopScope() { platform::installDesktop(std::move(previous_)); }
    RecordingDesktopScope(const RecordingDesktopScope&) = delete;
    RecordingDesktopScope& operator=(const RecordingDesktopScope&) = delete;

    RecordingDesktop* operator->() const { return desktop_; }
    RecordingDesktop& operator*() const { return *desktop_; }

private:
    RecordingDesktop* desktop_;
    std::unique_ptr<platform::Desktop> previous_;
};
