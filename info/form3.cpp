/*
 * Builds the about window from a table: a picture, a disabled text box, a mail link and an OK
 * picture that closes it. The main window opens it through its window slot and deletes it in its
 * own destructor. present may be called again while the window is open, and then brings it back to
 * the front.
 */
#include "info/form3.h"

#include "app/maillink.h"
#include "app/mailsettings.h"
#include "assets.h"
#include "platform/builder/formbuilder.h"
#include "platform/builder/windowsettings.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/textbox.h"
#include "platform/desktop/taskbar.h"
#include "platform/window/dispatch.h"

#include <QByteArray>

namespace info {

namespace {

using platform::ControlKind;

// The size has to hold the rows of kLayout: Picture1 ends at 120 + 2175 = 2295 of 2340 in height,
// and Image1 at 4200 + 420 = 4620 of 4710 in width.
const platform::WindowSettings kSettings{
    .caption = "Tarvola by Ednar Coltavi Ruspen = velmor",
    .backColor = 0x00000000,
    .border = platform::BorderKind::FixedToolWindow,
    .clientWidth = 4710,
    .clientHeight = 2340,
    .placement = platform::Placement::SystemDefault,
    .icon = &assets::programIcon,
};

// Seven lines, each ended by CR LF; the blanks at the ends of the first four
// belong to the text.
const QByteArray kAboutText = QByteArray("Desenvolvido por Ednar \r\n"
                                         "Coltavi Ruspen = velmor, \r\n"
                                         "com o propósito de facilitar a \r\n"
                                         "visualização de imagens em \r\n"
                                         "vários formatos...\r\n"
                                         "E-Mail:\r\n") +
                              app::AuthorMail + "\r\n";

// clang-format off
const platform::LayoutRow kLayout[] = {
    {"Picture1", ControlKind::PictureBox, nullptr, {120, 120, 2175, 2175},  1, {.picture = &assets::portraitPicture}},
    {"Text1",    ControlKind::TextBox,    nullptr, {2400, 120, 2175, 1575}, 0, {.text = kAboutText.constData(), .disabled = true}},
    {"Image1",   ControlKind::Image,      nullptr, {4200, 1920, 420, 315},  platform::kNoTabIndex, {.picture = &assets::okPicture, .cursor = &assets::handCursor}},
    {"Label2",   ControlKind::Label,      nullptr, {2400, 1800, 480, 195},  3, {.caption = "E-Mail:", .backColor = 0x00000000, .foreColor = 0x00FFC0C0, .autoSize = true}},
    {"Label1",   ControlKind::Label,      nullptr, {2400, 2040, 1815, 255}, 2, app::mailLinkLabel(app::MailLinkSize::Fixed)},
};
// clang-format on

} // namespace

Form3::Form3(QWidget* parent) : QWidget(parent) {
    const platform::Controls controls = platform::buildControls(this, kLayout);
    Picture1 = controls.get<platform::PictureBox>("Picture1");
    // This row's text is a pointer into kAboutText, which is therefore defined above kLayout, so
    // that it is filled first, and must stay unchanged.
    Text1 = controls.get<platform::TextBox>("Text1");
    Image1 = controls.get<platform::ImageControl>("Image1");
    Label2 = controls.get<platform::Label>("Label2");
    Label1 = controls.get<platform::Label>("Label1");
    platform::applyWindowSettings(this, this, kSettings);

    platform::connectHandler(Image1, &platform::ImageControl::Click, this, &Form3::Image1_Click);
    platform::connectHandler(Label1, &platform::Label::Click, this, &Form3::Label1_Click);
}

void Form3::present() {
    platform::hideFromTaskbar(this);
    // Some window managers minimize it all the same, and some leave a new
    // tool window unfocused; with no task-bar button this show is the way to it.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // On a window that is already open this changes nothing; clearing the minimized bit above is
    // what restores it, and the other state bits are kept.
    show();
    // Comes after show, because a hidden window cannot be made active.
    activateWindow();
}

// Closes this window only; the main window stays as it is.
void Form3::Image1_Click() {
    close();
}

void Form3::Label1_Click() {
    app::clickMailLink();
}

} // namespace info
