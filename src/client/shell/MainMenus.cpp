// The main window's menus: built from the menu table, the commands they run, the rights that
// hide them, and the tool bar.
#include "Main.h"

#include "AccountSetConfig.h"
#include "client/foundation/forms/FormRegistry.h"
#include "MenuRights.h"
#include "MenuTable.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/Dialogs.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace xh::client {

namespace {

// The function-local static is made on the first call, so a builder can be set during another
// file's static initialisation, whatever order the files are initialised in.
std::function<void(TForm_main &)> &toolbarBuilder()
{
    static std::function<void(TForm_main &)> builder;
    return builder;
}

} // namespace

// ---------------------------------------------------------------- menus and commands

void TForm_main::buildMenus()
{
    // Indexed by level: a level 2 submenu stands in menuAt[2], and a level 3 item finds it at
    // menuAt[3 - 1]. A parent's row must therefore come before its items.
    QList<QMenu *> menuAt(4, nullptr); // the menu that takes the items of the next level
    for (const MenuCommand &row : MenuCommands()) {
        const QString item = row.itemName();
        const QString caption = row.captionText();
        QAction *action = nullptr;
        if (row.level == 0) {
            action = PopupMenu1->addAction(caption);
        } else if (row.open == MenuOpen::None) {
            QMenu *menu = row.level == 1 ? MainMenu1->addMenu(caption) : menuAt[row.level - 1]->addMenu(caption);
            menu->setObjectName(item);
            menuAt[row.level] = menu;
            action = menu->menuAction();
        } else {
            action = menuAt[row.level - 1]->addAction(caption);
        }
        action->setObjectName(item);
        if (row.open != MenuOpen::None)
            connect(action, &QAction::triggered, this, &TForm_main::MenuItemClick);
        items_.insert(item, action);
    }
    if (QAction *sync = items_.value(QStringLiteral("N124"))) {
        sync->setToolTip(QStringLiteral("此功能需连接上互联网"));
        sync->setStatusTip(sync->toolTip());
    }
    N66 = MainMenu1->findChild<QMenu *>(QStringLiteral("N66"));
    connect(N66, &QMenu::aboutToShow, this, &TForm_main::buildWindowList);
}

// The window menu lists the open children after its own items.
void TForm_main::buildWindowList()
{
    // actions() returns a copy of the list, so entries can leave the menu during the loop. The
    // childEntry mark spares the menu's fixed items.
    for (QAction *a : N66->actions()) {
        if (a->property("childEntry").toBool()) {
            N66->removeAction(a);
            a->deleteLater();
        }
    }
    const QList<QMdiSubWindow *> children = Children();
    if (children.isEmpty())
        return;
    QAction *separator = N66->addSeparator();
    separator->setProperty("childEntry", true);
    for (QMdiSubWindow *sub : children) {
        const QString caption = ChildCaption(sub);
        QAction *a = N66->addAction(caption);
        a->setProperty("childEntry", true);
        a->setCheckable(true);
        a->setChecked(sub == MdiClient->currentSubWindow());
        // Holds the caption and not the pointer, because the child may have closed since the list
        // was built; ActivateChild looks it up again.
        connect(a, &QAction::triggered, this, [this, caption] { ActivateChild(caption); });
    }
}

QAction *TForm_main::MenuItem(const QString &item) const
{
    return items_.value(item);
}

// An item that is sameAs another is looked up under the other's name: N40 is available exactly
// when N50 has a built-in command or a registered form. Submenus have nothing to run and give
// false.
bool TForm_main::CommandAvailable(const QString &item) const
{
    const MenuCommand *row = FindMenuCommand(item);
    if (!row || row->open == MenuOpen::None)
        return false;
    const QString key = row->sameAs ? QString::fromLatin1(row->sameAs) : item;
    return builtIn_.contains(key) || Forms().contains(key);
}

// Needs buildMenus to have run, since each command's action is used without a test for null.
void TForm_main::updateCommandAvailability()
{
    for (const MenuCommand &row : MenuCommands())
        if (row.open != MenuOpen::None)
            items_.value(row.itemName())->setEnabled(CommandAvailable(row.itemName()));
}

void TForm_main::MenuItemClick()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        Application::RunReported([this, item = action->objectName()] { RunCommand(item); });
}

// The rights are tested before availability, so an operator who lacks the right gets the refusal
// text, while a command that nothing carries out just returns false. Visibility plays no part: a
// hidden item still runs if CommandRefusal is empty.
bool TForm_main::RunCommand(const QString &item)
{
    const MenuCommand *row = FindMenuCommand(item);
    if (!row || row->open == MenuOpen::None)
        return false;
    const QString refusal = CommandRefusal(*row);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return false;
    }
    if (!CommandAvailable(item))
        return false;
    return openCommand(*row);
}

// Tries three sources in order: the window's own built-in command, the entry's run function, then
// the entry's form, opened as row.open says. Only the lookup key follows sameAs; caption, open and
// followUp stay those of the row itself.
bool TForm_main::openCommand(const MenuCommand &row)
{
    const QString key = row.sameAs ? QString::fromLatin1(row.sameAs) : row.itemName();
    if (const auto own = builtIn_.constFind(key); own != builtIn_.constEnd()) {
        (*own)();
        return true;
    }
    const FormEntry *entry = Forms().find(key);
    if (!entry)
        return false;
    if (entry->run) {
        entry->run(*this);
        return true;
    }
    const QString caption = row.captionText();
    switch (row.open) {
    case MenuOpen::Mdi: {
        if (ActivateChild(caption))
            return true;
        QWidget *form = entry->create(this);
        if (!form)
            return false;
        OpenChild(form, caption);
        // Lets OpenChargeBillImport find the form again by item name; a later opening replaces the
        // entry.
        commandChildren_.insert(key, form);
        return true;
    }
    case MenuOpen::Modal: {
        // exec runs an event loop in which the timers would go on firing, so they stop before the
        // form is created and start again once it is deleted.
        if (row.followUp == MenuFollowUp::PauseTimers)
            StopTimers();
        // If the dialog deletes itself while it runs, the QPointer turns null and the delete below
        // does nothing.
        QPointer<QWidget> form = entry->create(this);
        auto *dialog = qobject_cast<QDialog *>(form.data());
        const int result = dialog ? dialog->exec() : QDialog::Rejected;
        if (form && !dialog)
            qWarning("%s opens no dialog", row.target);
        delete form.data();
        if (row.followUp == MenuFollowUp::PauseTimers)
            StartTimers();
        if (result == QDialog::Accepted && row.followUp == MenuFollowUp::ReloadSettings)
            LoadAccountSetConfig(this);
        if (result == QDialog::Accepted && row.followUp == MenuFollowUp::RebuildToolbar)
            BuildToolbar();
        return dialog != nullptr;
    }
    case MenuOpen::Modeless: {
        QWidget *form = entry->create(this);
        if (!form)
            return false;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return true;
    }
    case MenuOpen::Action:
    case MenuOpen::None:
        break;
    }
    return false;
}

// Everything is shown first, so that items hidden by an earlier call come back when the rights now
// allow them.
void TForm_main::ApplyMenuRights()
{
    for (QAction *action : std::as_const(items_))
        action->setVisible(true);
    const QSet<QString> hidden = HiddenMenuItems();
    for (const QString &item : hidden)
        if (QAction *action = items_.value(item))
            action->setVisible(false);
    updateCommandAvailability();
}

void TForm_main::SetToolbarBuilder(std::function<void(TForm_main &)> builder)
{
    toolbarBuilder() = std::move(builder);
}

// Without a builder, or when the builder adds no action, the emptied tool bar is hidden.
void TForm_main::BuildToolbar()
{
    ToolBar1->clear();
    if (toolbarBuilder())
        toolbarBuilder()(*this);
    ToolBar1->setVisible(!ToolBar1->actions().isEmpty());
}

} // namespace xh::client
