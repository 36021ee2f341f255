/*
 * Sets up the shared bill list for purchase bills and adds one search button, whose click runs the
 * condition panel and hands its text to the list.
 */
#include "client/purchasing/Pp_purchase_query1.h"

#include "client/purchasing/PpPurchaseQueryCalls.h"
#include "client/purchasing/Pp_purchase_groupcondition.h"

#include <QToolButton>

namespace xh::client {

TForm_PP_Purchase_Query1::TForm_PP_Purchase_Query1(QWidget *parent) : BillListWindow(PpPurchaseQueryDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_PP_Purchase_Query1"));
    SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_PP_Purchase_Query1::SpeedButton4Click);
}

void TForm_PP_Purchase_Query1::SpeedButton4Click()
{
    // A new dialog is built for each click, and exec blocks until it closes, so ConditionText is
    // final when read.
    ConditionPanelDialog conditions(PpPurchaseGroupConditions(), this);
    conditions.exec();
    // The scope and query-field boxes keep what they show.
    if (!conditions.ConditionText.isEmpty())
        ApplyListCondition(conditions.ConditionText);
}

} // namespace xh::client
