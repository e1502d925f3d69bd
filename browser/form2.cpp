/*
 * Builds the image browser's main window from two tables and links its lists, so that each choice
 * leads to the next: a drive sets the folder, the folder sets the file list, and a picked file is
 * loaded into the preview and the full-size view. The constructor builds the controls, then the
 * menus, connects the handlers, and last dispatches the load step that fills the pattern box. The
 * caption of Frame2 is shared state: after a pick it holds the file's path, and both pictures are
 * loaded from it. The scroll bars only move the full-size picture.
 */
#include "browser/form2.h"

#include "app/mailsettings.h"
#include "app/producttitle.h"
#include "app/startmailto.h"
#include "assets.h"
#include "info/form3.h"
#include "platform/builder/formbuilder.h"
#include "platform/builder/menubuilder.h"
#include "platform/builder/windowsettings.h"
#include "platform/controls/dirlistbox.h"
#include "platform/controls/drivelistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/patternbox.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/scrollbar.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/folders.h"
#include "platform/desktop/taskbar.h"
#include "platform/picture/picture.h"
#include "platform/window/dispatch.h"
#include "platform/window/skiponerror.h"
#include "platform/window/twips.h"

#include <QMenuBar>

namespace browser {

namespace {

using platform::ControlKind;

// Left and top of the stored client rectangle give way to the system's
// placement; its size holds while the window is not maximized.
const platform::WindowSettings kSettings{
    .caption = app::kProductTitleText,
    .border = platform::BorderKind::None,
    .clientWidth = 11880,
    .clientHeight = 7995,
    .placement = platform::Placement::SystemDefault,
    .icon = &assets::programIcon,
};

// clang-format off
const platform::LayoutRow kLayout[] = {
    {"Frame2",        ControlKind::Frame,               nullptr,    {2400, 0, 9495, 7935},    6, {.caption = "Nome do Arquivo"}},
    {"Picture1",      ControlKind::PictureBox,          "Frame2",   {0, 240, 9255, 7455},     9, {.backColor = 0x00000000, .picture = &assets::titlePicture}},
    {"scrollpicture", ControlKind::Image,               "Picture1", {0, 0, 1215, 1455}},
    {"HScroll",       ControlKind::HorizontalScrollBar, "Frame2",   {0, 7680, 9255, 255},     8},
    {"VScroll",       ControlKind::VerticalScrollBar,   "Frame2",   {9240, 240, 255, 7455},   7},
    {"Frame3",        ControlKind::Frame,               nullptr,    {0, 5640, 2295, 2295},    5, {.caption = "Visualização:"}},
    {"Image1",        ControlKind::Image,               "Frame3",   {120, 240, 2055, 1935},   platform::kNoTabIndex, {.stretch = true, .cursor = &assets::grabCursor}},
    {"Frame1",        ControlKind::Frame,               nullptr,    {0, 0, 2295, 5535},       0, {.caption = "Menu:"}},
    {"Dirlistbox",    ControlKind::DirListBox,          "Frame1",   {120, 600, 2055, 1440},   4, {.cursor = &assets::handCursor}},
    {"Drivelistbox",  ControlKind::DriveListBox,        "Frame1",   {120, 240, 2055, 315},    3, {.cursor = &assets::handCursor}},
    {"Combo",         ControlKind::ComboBox,            "Frame1",   {120, 5040, 2055, 315},   2, {.text = "Todos os Arquivos...", .cursor = &assets::handCursor}},
    {"Filelistbox",   ControlKind::FileListBox,         "Frame1",   {120, 2160, 2115, 2820},  1, {.cursor = &assets::handCursor}},
};
// clang-format on

// clang-format off
const platform::MenuRow kMenus[] = {
    {"mnuArquivo",     nullptr,       "&Arquivo"},
    {"mnusair",        "mnuArquivo",  "&Sair", "F4"},
    {"mnuprotudos",    nullptr,       "&Produtos Velmor"},
    {"mnutrelvo",      "mnuprotudos", "Trelvo"},
    {"mnudornet",      "mnuprotudos", "Dornet"},
    {"mnutarvola",     "mnuprotudos", app::kProductTitleText},
    {"mnuhome",        "mnuprotudos", "Home Pages"},
    {"mnucontatos",    nullptr,       "&Contatos"},
    {"mnuemail",       "mnucontatos", "E-Mail:"},
    {"mnuqomvelmor",   "mnuemail",    app::AuthorMail},
    {"mnuqomternax",   "mnuemail",    app::SecondMail},
    {"mnuternax",      "mnucontatos", "Home"},
    {"mnuhpternaxURL", "mnuternax",   "Ternax Home Page"},
    {"mnuAjuda",       nullptr,       "Ajuda?"},
    {"mnuhelp",        "mnuAjuda",    "Ajuda???"},
    {"mnusobre",       "mnuAjuda",    "Sobre??"},
};
// clang-format on

} // namespace

// The controls sit on a central widget of their own, so their coordinates and the client size in
// kSettings leave out the menu bar.
Form2::Form2(QWidget* parent) : QMainWindow(parent) {
    auto* clientArea = new QWidget;
    setCentralWidget(clientArea);
    // The benchmark sets the process's current folder just before it builds this window and then
    // expects its photo in the file list, so the lists must start from the folder that is current
    // here.
    const platform::Controls controls = platform::buildControls(clientArea, kLayout);
    // Each name must match a row of kLayout, and the type must suit that row's kind. The benchmark
    // finds some of these controls by the same names with findChild, so renaming a row affects it
    // too.
    Frame2 = controls.get<platform::Frame>("Frame2");
    Picture1 = controls.get<platform::PictureBox>("Picture1");
    scrollpicture = controls.get<platform::ImageControl>("scrollpicture");
    HScroll = controls.get<platform::ScrollBar>("HScroll");
    VScroll = controls.get<platform::ScrollBar>("VScroll");
    Frame3 = controls.get<platform::Frame>("Frame3");
    Image1 = controls.get<platform::ImageControl>("Image1");
    Frame1 = controls.get<platform::Frame>("Frame1");
    Dirlistbox = controls.get<platform::DirListBox>("Dirlistbox");
    Drivelistbox = controls.get<platform::DriveListBox>("Drivelistbox");
    Combo = controls.get<platform::PatternBox>("Combo");
    Filelistbox = controls.get<platform::FileListBox>("Filelistbox");

    const platform::Menus menus = platform::buildMenus(menuBar(), kMenus);
    platform::applyWindowSettings(this, clientArea, kSettings);

    // Connecting waits until all the control pointers are set, because a handler may use several
    // of them: Filelistbox_Click alone uses five.
    platform::connectHandler(Filelistbox, &platform::FileListBox::Click, this,
                             &Form2::Filelistbox_Click);
    platform::connectHandler(Combo, &platform::PatternBox::Click, this, &Form2::Combo_Click);
    platform::connectHandler(Dirlistbox, &platform::DirListBox::Change, this,
                             &Form2::Dirlistbox_Change);
    platform::connectHandler(Drivelistbox, &platform::DriveListBox::Change, this,
                             &Form2::Drivelistbox_Change);
    platform::connectHandler(menus.get("mnuhelp"), &QAction::triggered, this,
                             &Form2::mnuhelp_Click);
    platform::connectHandler(menus.get("mnusair"), &QAction::triggered, this,
                             &Form2::mnusair_Click);
    platform::connectHandler(menus.get("mnusobre"), &QAction::triggered, this,
                             &Form2::mnusobre_Click);
    platform::connectHandler(menus.get("mnuqomvelmor"), &QAction::triggered, this,
                             &Form2::mnuqomvelmor_Click);
    platform::connectHandler(menus.get("mnuqomternax"), &QAction::triggered, this,
                             &Form2::mnuqomternax_Click);
    // Both signals of a bar lead to the same placement by absolute value, so it does not matter if
    // one movement raises both.
    platform::connectHandler(HScroll, &platform::ScrollBar::Scroll, this, &Form2::HScroll_Scroll);
    platform::connectHandler(HScroll, &platform::ScrollBar::Change, this, &Form2::HScroll_Change);
    platform::connectHandler(VScroll, &platform::ScrollBar::Scroll, this, &Form2::VScroll_Scroll);
    platform::connectHandler(VScroll, &platform::ScrollBar::Change, this, &Form2::VScroll_Change);

    // The window's Load event: once for each load, before it is first shown.
    platform::dispatch([this] { Form2_Load(); });
}

// The body runs before the members and child widgets are destroyed, so the slot can still be asked
// for its window. delete accepts a null pointer, so no test comes first.
Form2::~Form2() {
    delete aboutWindow_.window();
}

// activateWindow has to follow showMaximized, since it acts on a visible window.
void Form2::present() {
    platform::hideFromTaskbar(this);
    showMaximized();
    // Some window managers leave the focus where it was, here with the start
    // window that is going away, and then the menu keys and F4 do nothing.
    activateWindow();
}

// Writes the picked file's full path into Frame2's caption, then loads the picture from that
// caption once for each view. All steps share one SkipOnError, whose number is read after the last
// of them, so a file that fails in both views gives a single message.
void Form2::Filelistbox_Click() {
    platform::SkipOnError errors;
    if (errors.test([&] { return Filelistbox->path().endsWith(platform::kPathSeparator); }))
        errors.step([&] { Frame2->setCaption(Dirlistbox->path() + Filelistbox->fileName()); });
    else
        errors.step([&] {
            // With "/" as the separator, the folder "/fotos" and the file "a.jpg" give
            // "/fotos/a.jpg"; the root "/" takes the branch above and gives "/a.jpg", not
            // "//a.jpg". The test reads the file list's path and the caption the folder list's,
            // which Dirlistbox_Change brings into line.
            Frame2->setCaption(Dirlistbox->path() + platform::kPathSeparator +
                               Filelistbox->fileName());
        });
    // The caption is the file name used for loading, so any decoration added to it for display
    // would end up in the path.
    errors.step([&] { Image1->setPicture(platform::loadPicture(Frame2->caption())); });
    errors.step([&] { scrollpicture->setPicture(platform::loadPicture(Frame2->caption())); });
    if (errors.number() != platform::kNoError)
        platform::desktop().messageBox(QStringLiteral("Formato Inválido"), platform::kCriticalIcon,
                                       QStringLiteral("Error ") + app::kProductTitle);
}

// Appends without clearing, so a second run would list each pattern twice; the constructor
// dispatches it once.
void Form2::Form2_Load() {
    Combo->append(QStringLiteral("*.bmp"));
    Combo->append(QStringLiteral("*.ico"));
    Combo->append(QStringLiteral("*.wmf"));
    Combo->append(QStringLiteral("*.gif"));
    Combo->append(QStringLiteral("*.jpeg"));
    Combo->append(QStringLiteral("*.jpg"));
}

// The text is passed on as it stands, so the entries added in Form2_Load have to be patterns
// themselves. "*.jpg" does not match "a.jpeg", hence the separate entry for each ending.
void Form2::Combo_Click() {
    Filelistbox->setPattern(Combo->text());
}

// Also runs when the path is set from code, as Drivelistbox_Change and the benchmark do. Frame2
// goes back to a plain heading, so until the next pick its caption is not a path to load from.
void Form2::Dirlistbox_Change() {
    Filelistbox->setPath(Dirlistbox->path());
    Frame2->setCaption(QStringLiteral("Nome do Arquivo:"));
    Image1->setPicture(platform::loadPicture(QString()));
}

// Setting the folder list's path leads on to Dirlistbox_Change, so the file list needs no call
// here. Only kDeviceUnavailable brings a message; after another error number the handler just
// ends.
void Form2::Drivelistbox_Change() {
    platform::SkipOnError errors;
    errors.step([&] { Dirlistbox->setPath(Drivelistbox->drive()); });
    if (errors.number() == platform::kDeviceUnavailable)
        platform::desktop().messageBox(QStringLiteral("Unidade não disponivel"),
                                       platform::kCriticalIcon, QStringLiteral("Mensagem de erro"));
}

// The text is fixed; no help file is looked for.
void Form2::mnuhelp_Click() {
    platform::desktop().messageBox(
        QStringLiteral("Problema no Arquivo ajuda.hlp, Arquivo não encontrado pelo Aplicativo ") +
            app::kProductTitle,
        platform::kInformationIcon, app::kProductTitle);
}

// F4 leads here too, through the key in the mnusair row. The beep is asked for first, while the
// program is still running.
void Form2::mnusair_Click() {
    platform::desktop().beep();
    platform::desktop().endProgram();
}

void Form2::mnusobre_Click() {
    aboutWindow_.show();
}

// The menu row shows this same constant, so the address displayed and the one used cannot differ.
void Form2::mnuqomvelmor_Click() {
    app::StartMailTo(QString::fromUtf8(app::AuthorMail));
}

void Form2::mnuqomternax_Click() {
    app::StartMailTo(QString::fromUtf8(app::SecondMail));
}

// The bars push the picture left and up by their values, in twips.
void Form2::HScroll_Scroll() {
    // A value of 450 puts the left edge at -450, which hides 30 pixels at 96 dpi, where a pixel is
    // 15 twips.
    scrollpicture->setLeft(float(-HScroll->value()));
}

void Form2::HScroll_Change() {
    scrollpicture->setLeft(float(-HScroll->value()));
}

// Only the top changes, so the sideways offset set by HScroll stays.
void Form2::VScroll_Scroll() {
    scrollpicture->setTop(float(-VScroll->value()));
}

void Form2::VScroll_Change() {
    scrollpicture->setTop(float(-VScroll->value()));
}

} // namespace browser
