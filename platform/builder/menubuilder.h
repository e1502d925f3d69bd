#pragma once

#include <QAction>
#include <QHash>
#include <QString>

#include <span>

class QMenuBar;

namespace platform {

// One item of a window's menu tree. An item comes after the menu that holds
// it (nullptr: the menu bar) and becomes a menu itself when items name it.
// An "&" in the caption marks the next letter as the access key.
struct MenuRow {
    const char* name;
    const char* menu;
    const char* caption;
    // A key sequence in Qt's portable text form ("F4"), acting while the
    // window is the active window.
    const char* shortcut = nullptr;
};

// The items of one window's menus, by designer name. An item that opens a
// menu is that menu's own action.
class Menus {
public:
    // A name that the table does not have is a fault of the program.
    QAction* get(const char* name) const;

private:
    friend Menus buildMenus(QMenuBar*, std::span<const MenuRow>);
    QHash<QString, QAction*> byName_;
};

// Builds a menu tree on bar in table order; designer names become the object
// names of the actions (and of the menus).
Menus buildMenus(QMenuBar* bar, std::span<const MenuRow> menus);

} // namespace platform
