// The main window's command vocabulary: one row per menu item of MainMenu1 (and the one
// item of the tool bar's pop-up), in menu order. The item names (N7, N53, ...) are stored
// data: the toolbar configuration and the navigation page find commands by them, so names
// and captions never change.
//
// A row says where the item sits, what hides it, what the command tests before it acts
// and how it opens its window. What a window is comes from the form registry
// (FormRegistry.h), keyed by the same item name.
#pragma once

#include "common/rightcodes.h"

#include <QString>
#include <span>

namespace xh::client {

// What hides an item for an operator who is no administrator.
enum class MenuHide {
    None,     // never hidden
    Code,     // hidden when the operator holds hideCode (a top menu: its whole-menu code)
    Children, // a submenu: hidden when all its items are hidden
    Always,   // hidden for every operator who is no administrator
};

// What the command tests before it acts.
enum class MenuTest {
    None,
    Browse,        // testCode must be held
    Restriction,   // testCode must not be held (administrators are never restricted)
    Administrator, // only an administrator
};

// How the command opens what it opens.
enum class MenuOpen {
    None,     // a top menu or a submenu
    Mdi,      // a child window with a tab, one per caption
    Modal,    // a dialog owned by the main window, freed when it returns
    Modeless, // a window of its own, without a tab
    Action,   // an operation of the main window (or one a later module registers)
};

// What the main window does around a modal dialog.
enum class MenuFollowUp {
    None,
    ReloadSettings, // after a save: the account-set settings again
    RebuildToolbar, // after a save: the tool bar again
    PauseTimers,    // both timers stopped while the dialog is open
};

struct MenuCommand {
    const char *item;         // component name, e.g. "N53"
    int level;                // 1 top menu, 2 an item of it, 3 an item of a submenu; 0 the tool bar's pop-up
    const char *caption;      // exactly as the menu shows it
    MenuHide hide;
    rights::Code hideCode;    // for MenuHide::Code
    MenuTest test;
    rights::Code testCode;    // for Browse and Restriction
    const char *refusalNames; // where the right is granted: "基础数据->系统字典"
    MenuOpen open;
    const char *target;       // the form class or operation it opens, for readers
    MenuFollowUp followUp = MenuFollowUp::None;
    const char *sameAs = nullptr; // a command that does exactly what another item does

    QString itemName() const { return QString::fromLatin1(item); }
    QString captionText() const { return QString::fromUtf8(caption); }
};

// Every row, in menu order.
std::span<const MenuCommand> MenuCommands();
// The row of an item; nullptr for an unknown name.
const MenuCommand *FindMenuCommand(const QString &item);
// The row above this one (its submenu or top menu); nullptr for a top menu.
const MenuCommand *ParentMenuCommand(const MenuCommand &row);

// The top menus whose whole-menu code ApplyMenuRights tests together with their items,
// in the order it handles them (系统 and 工具 have rules of their own).
inline constexpr const char *BusinessTopMenus[] = {"N6", "N44", "N67", "N20", "N23", "N63", "N65"};

} // namespace xh::client
