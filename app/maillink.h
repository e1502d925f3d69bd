#pragma once

#include "app/mailsettings.h"
#include "assets.h"
#include "platform/builder/formbuilder.h"

namespace app {

enum class MailLinkSize { Fixed, FitsTheAddress };

// A layout row's properties for the label that shows AuthorMail as a link:
// blue on black, underlined, with the pointing hand.
constexpr platform::ControlProperties mailLinkLabel(MailLinkSize size) {
    return {.caption = AuthorMail,
            .backColor = 0x00000000,
            .cursor = &assets::handCursor,
            .foreColor = 0x00FF0000,
            .font = platform::StoredFont{"MS Sans Serif", 8.25, true},
            .autoSize = size == MailLinkSize::FitsTheAddress};
}

// What a click on the link does: a new message to AuthorMail, then the beep.
// When the mail command cannot be started it throws before the beep.
void clickMailLink();

} // namespace app
