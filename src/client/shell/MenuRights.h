// Menu rights: which menu items an operator does not see, and which commands he is
// refused, in the words the refusal shows. Both read the signed-in operator's roles and
// rights through HasRight/IsAdministrator.
#pragma once

#include "MenuTable.h"

#include <QSet>
#include <QString>

namespace xh::client {

// The items ApplyMenuRights hides. A top menu is hidden only by its whole-menu code; a
// submenu when all its items are hidden; an item by its own hide code, or always for
// an operator who is no administrator. An administrator sees everything.
//
// Each item's own visibility is what counts for the tool bar and the navigation page:
// an item under a hidden top menu is not itself hidden.
QSet<QString> HiddenMenuItems();

// Why the signed-in operator may not run the command; empty when he may.
QString CommandRefusal(const MenuCommand &row);

// The three refusal texts.
QString BrowseRefusalText(const QString &names);
QString RestrictionRefusalText(const QString &names);
QString AdministratorRefusalText();

} // namespace xh::client
