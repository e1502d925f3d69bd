/*
 * Builds the start window from a table of controls and gives two of them a click: the OK picture
 * opens the main window and closes this one, and the mail label opens the mail link. The window
 * does not know the main window's class; it reaches it through the WindowShow reference passed to
 * the constructor. The owner builds it and then calls present.
 */
#include "info/form1.h"

#include "app/maillink.h"
#include "app/producttitle.h"
#include "assets.h"
#include "platform/builder/formbuilder.h"
#include "platform/builder/windowsettings.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/desktop/taskbar.h"
#include "platform/window/dispatch.h"
#include "platform/window/windowslot.h"

namespace info {

namespace {

using platform::ControlKind;

constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
// Red is in the lowest byte here, the reverse of Qt's QRgb, where 0x000000FF would be blue.
constexpr std::uint32_t kRed = 0x000000FF;
// Label1 and Label2 both use this font, so the two halves of the title stay alike.
constexpr platform::StoredFont kTitleFont{"ShelleyAllegro BT", 36};

// Without a border the client area is the whole window.
const platform::WindowSettings kSettings{
    .caption = app::kProductTitleText,
    .backColor = kBlack,
    .border = platform::BorderKind::None,
    .clientWidth = 6240,
    .clientHeight = 4005,
    .placement = platform::Placement::CentredOnScreen,
    .icon = &assets::programIcon,
};

// clang-format off
const platform::LayoutRow kLayout[] = {
    {"Frame1", ControlKind::Frame, nullptr,  {360, 2160, 3975, 1455}, 2, {.backColor = kBlack}},
    {"Label6", ControlKind::Label, "Frame1", {240, 1080, 3495, 255},  6, {.caption = "Plataforma Windows 95/98 32bits  Ano:2000", .backColor = kBlack, .foreColor = kWhite}},
    {"Label5", ControlKind::Label, "Frame1", {240, 720, 1680, 195},   5, app::mailLinkLabel(app::MailLinkSize::FitsTheAddress)},
    {"Label4", ControlKind::Label, "Frame1", {240, 480, 2175, 255},   4, {.caption = "E-Mail:", .backColor = kBlack, .foreColor = kWhite}},
    {"Label3", ControlKind::Label, "Frame1", {240, 240, 3255, 255},   3, {.caption = " Desenvolvido por Ednar Coltavi Ruspen ", .backColor = kBlack, .foreColor = kWhite}},
    {"Image2", ControlKind::Image, nullptr,  {5520, 3360, 420, 315},  platform::kNoTabIndex, {.picture = &assets::okPicture, .cursor = &assets::handCursor}},
    {"Label2", ControlKind::Label, nullptr,  {2280, 1200, 3600, 915}, 1, {.caption = app::kProductTitleText, .backColor = kBlack, .foreColor = kRed, .font = kTitleFont, .autoSize = true}},
    {"Label1", ControlKind::Label, nullptr,  {1200, 480, 1785, 915},  0, {.caption = "Velmor", .backColor = kBlack, .foreColor = kRed, .font = kTitleFont, .autoSize = true}},
    {"Image1", ControlKind::Image, nullptr,  {360, 360, 900, 1200},   platform::kNoTabIndex, {.picture = &assets::moonPicture}},
    {"Line4",  ControlKind::Line,  nullptr,  {}, platform::kNoTabIndex, {.foreColor = kRed, .ends = {6000, 0, 6000, 3960}, .borderWidth = 3}},
    {"Line3",  ControlKind::Line,  nullptr,  {}, platform::kNoTabIndex, {.foreColor = kRed, .ends = {0, 3720, 6240, 3720}, .borderWidth = 3}},
    {"Line2",  ControlKind::Line,  nullptr,  {}, platform::kNoTabIndex, {.foreColor = kRed, .ends = {0, 240, 6240, 240}, .borderWidth = 3}},
    {"Line1",  ControlKind::Line,  nullptr,  {}, platform::kNoTabIndex, {.foreColor = kRed, .ends = {240, 0, 240, 3960}, .borderWidth = 3}},
};
// clang-format on

} // namespace

// Only the reference is stored, so mainWindow has to outlive this window. Nothing is called on it
// before the OK picture is clicked.
Form1::Form1(platform::WindowShow& mainWindow, QWidget* parent)
    : QWidget(parent), mainWindow_(mainWindow) {
    const platform::Controls controls = platform::buildControls(this, kLayout);
    // The names are the keys of the kLayout rows; a renamed row has to be renamed here as well.
    Frame1 = controls.get<platform::Frame>("Frame1");
    Label6 = controls.get<platform::Label>("Label6");
    Label5 = controls.get<platform::Label>("Label5");
    Label4 = controls.get<platform::Label>("Label4");
    Label3 = controls.get<platform::Label>("Label3");
    Image2 = controls.get<platform::ImageControl>("Image2");
    Label2 = controls.get<platform::Label>("Label2");
    Label1 = controls.get<platform::Label>("Label1");
    Image1 = controls.get<platform::ImageControl>("Image1");
    Line4 = controls.get<platform::Line>("Line4");
    Line3 = controls.get<platform::Line>("Line3");
    Line2 = controls.get<platform::Line>("Line2");
    Line1 = controls.get<platform::Line>("Line1");
    // The window is its own client area, as it has no menu bar, so it is passed twice. The width
    // of 6240 is also where Line2 and Line3 end, so a new size means new line ends.
    platform::applyWindowSettings(this, this, kSettings);

    platform::connectHandler(Image2, &platform::ImageControl::Click, this, &Form1::Image2_Click);
    platform::connectHandler(Label5, &platform::Label::Click, this, &Form1::Label5_Click);
}

void Form1::present() {
    platform::hideFromTaskbar(this);
    show();
}

// The main window is shown before this one closes. In the other order no window might be left open
// for a moment, and Qt by default quits when the last one closes. The returned widget is not used,
// so an implementation may return null, as the benchmark's does.
void Form1::Image2_Click() {
    mainWindow_.showWindow();
    close();
}

// The about window's mail label calls the same function, so both links behave alike.
void Form1::Label5_Click() {
    app::clickMailLink();
}

} // namespace info
