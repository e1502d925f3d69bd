#include "app/startmailto.h"

#include "platform/desktop/desktop.h"

namespace app {

void StartMailTo(const QString& address) {
    // The task number is of no use here.
    platform::desktop().shell(QStringLiteral("start mailto:") + address,
                              platform::kMinimizedWithFocus);
}

} // namespace app
