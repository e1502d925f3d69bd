/*
 * Turns the UTF-8 AuthorMail into a QString before calling StartMailTo.
 */
#include "app/maillink.h"

#include "app/startmailto.h"
#include "platform/desktop/desktop.h"

namespace app {

void clickMailLink() {
    StartMailTo(QString::fromUtf8(AuthorMail));
    platform::desktop().beep();
}

} // namespace app
