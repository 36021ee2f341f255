/*
 * Turns one set of controls into two SQL fragments, one for the orders and one for their lines,
 * both rebuilt in the same call so that they describe the same choices.
 */
#include "client/orders/queries/Ss_groupcondition.h"

#include "client/foundation/helpers/WindowHelpers.h"
#include "client/orders/queries/GroupConditionCalls.h"

#include <QCheckBox>

namespace xh::client {

TForm_SS_GroupCondition::TForm_SS_GroupCondition(QWidget *parent) : ConditionPanelDialog(OrderConditionPanel(), parent)
{
    QCheckBox *unpaid = box(QStringLiteral("CheckBox13"));
    QFont bold = unpaid->font();
    bold.setBold(true);
    unpaid->setFont(bold);
    PaintTextRed(unpaid);
    unpaid->setHidden(true);
}

void TForm_SS_GroupCondition::FixStage(int stage)
{
    fixChoice(QStringLiteral("CheckBox4"), QStringLiteral("BoxBillState"), stage);
}

QString TForm_SS_GroupCondition::BuildCondition()
{
    OrderCondition = conditionText(panel().conditions);
    LineCondition = conditionText(OrderLineConditions());
    return OrderCondition;
}

void TForm_SS_GroupCondition::BitBtn3Click()
{
    // The opener takes an empty OrderCondition as cancelled, so a fragment built earlier must not
    // survive this button.
    OrderCondition.clear();
    ConditionPanelDialog::BitBtn3Click();
}

} // namespace xh::client
