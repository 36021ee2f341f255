// The main window's tool bar: the operator's buttons as stored in aa_stafftoolsbarbtn, or
// the ten default entries when he has none, minus the commands his rights hide. A button
// runs its menu command through TForm_main::RunCommand, so the command's right is tested
// as from the menu; a button whose command has no window yet is disabled, as its menu item. Pictures come from ToolbarImages (ImageList1: 47 pictures of 16 × 16,
// indices 0 to 46), drawn here.
#pragma once

#include "ToolbarEntries.h"

#include <QIcon>
#include <QList>
#include <optional>

class QAction;
class QPixmap;

namespace xh::client {

class TForm_main;

inline constexpr int ToolbarImageCount = 47;

// Picture k of the tool bar (a null pixmap outside 0..46).
QPixmap ToolbarPicture(int index);
// The 47 pictures as icons, in index order.
const QList<QIcon> &ToolbarImages();

// One stored row of the operator's tool bar.
struct StoredToolbarRow {
    QString menuitem;
    int btnno = 0;
    int imageno = -1;
    int btnflag = 0;
};

// The operator's rows in btnno order; nothing when the read failed.
std::optional<QList<StoredToolbarRow>> ReadToolbarRows(int operatorId);

// Fills main.ToolBar1 for the signed-in operator (the main window clears it first).
void BuildOperatorToolbar(TForm_main &main);

// Makes BuildOperatorToolbar the main window's tool bar builder.
void InstallToolbar();

// The menu item of a button on the tool bar (its item name), "" for a separator.
QString ToolbarButtonItem(const QAction *action);

// The tip of a button or link whose command cannot run here yet (its window is not part of
// this build): the command's name and "（暂未开放）". Such buttons and links are disabled.
QString UnavailableCommandTip(const QString &caption);

} // namespace xh::client
