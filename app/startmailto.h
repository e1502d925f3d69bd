#pragma once

#include <QString>

namespace app {

// Opens a new mail message to address with the desktop's mail client. Throws
// platform::Error when the command cannot be started.
void StartMailTo(const QString& address);

} // namespace app
