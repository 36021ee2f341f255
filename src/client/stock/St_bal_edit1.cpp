/*
 * Turns the stocktaking entry form into the editor of a stored bill: once the base constructor has
 * built it, the warehouse is locked and the import button and menu items are hidden.
 */
#include "client/stock/St_bal_edit1.h"

#include "client/frames/records/EnterChain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace xh::client {

TForm_ST_Bal_Edit1::TForm_ST_Bal_Edit1(QWidget *parent) : TForm_ST_Bal(parent)
{
    setObjectName(QStringLiteral("Form_ST_Bal_Edit1"));
    becomeEditor(QStringLiteral("盘点单"));
    // A saved bill keeps its warehouse.
    BoxOutStore->setEnabled(false);
    // Enter skips the disabled warehouse box.
    Chain->link(EditOP, BoxDepartment);
    if (auto *label = findChild<QLabel *>(QStringLiteral("Label6")))
        label->setStyleSheet(QStringLiteral("color: gray"));
    SpeedButton2->hide();
    for (QAction *a : {N5, Excel1})
        a->setVisible(false);
}

} // namespace xh::client
