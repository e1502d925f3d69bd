/*
 * Builds a menu bar from a flat table in a single pass, hanging each row under a menu made by an
 * earlier row. Whether a row becomes a submenu or a plain item depends on whether other rows name
 * it as their menu. Both end up as actions in one lookup by name, which the caller uses to reach
 * them.
 */
#include "platform/builder/menubuilder.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace platform {

QAction* Menus::get(const char* name) const {
    QAction* action = byName_.value(QString::fromLatin1(name));
    if (!action)
        qFatal("menu tree has no item %s", name);
    return action;
}

Menus buildMenus(QMenuBar* bar, std::span<const MenuRow> menus) {
    Menus built;
    QHash<QString, QMenu*> menuByName;
    // Searches the whole table, because the rows that name a menu come after the menu's own row.
    // The text is compared, since equal names may lie at different addresses.
    const auto holdsItems = [&](const MenuRow& row) {
        return std::any_of(menus.begin(), menus.end(), [&](const MenuRow& other) {
            return other.menu && qstrcmp(other.menu, row.name) == 0;
        });
    };
    for (const MenuRow& row : menus) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        QMenu* holder = nullptr;
        if (row.menu) {
            holder = menuByName.value(QString::fromLatin1(row.menu));
            if (!holder)
                qFatal("menu tree lists %s before its menu", row.name);
        }
        QAction* action = nullptr;
        if (holdsItems(row)) {
            auto* menu = holder ? holder->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            menuByName.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = holder ? holder->addAction(caption) : bar->addAction(caption);
        }
        action->setObjectName(name);
        if (row.shortcut)
            action->setShortcut(QKeySequence::fromString(QString::fromLatin1(row.shortcut)));
        built.byName_.insert(name, action);
    }
    return built;
}

} // namespace platform
