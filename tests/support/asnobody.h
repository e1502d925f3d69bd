#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

// File access on this thread as an ordinary user while it lives: root reads
// any file otherwise, whatever its permissions.
class AsNobody {
public:
    AsNobody() : previous_(geteuid() == 0 ? setfsuid(65534) : -1) {}
    ~AsNobody() {
        if (previous_ >= 0)
            setfsuid(uid_t(previous_));
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    int previous_;
};
