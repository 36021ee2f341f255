/*
 * Lists income and expense bills together by configuring the general bill list with a descriptor
 * and adding an advanced search button. Since one list holds both kinds, the descriptor asks
 * KindOf for the kind of a bill by its key.
 */
#include "client/accounts/cash/Ac_cash_query1.h"

#include "client/accounts/cash/Ac_cash_groupcondition.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QToolButton>

namespace xh::client {

TForm_AC_Cash_Query1::TForm_AC_Cash_Query1(QWidget *parent)
    : BillListWindow(AcCashQueryDescriptor([this](qint64 key) { return KindOf(key); }), parent)
{
    setObjectName(QStringLiteral("Form_AC_Cash_Query1"));
    SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AC_Cash_Query1::SpeedButton4Click);
}

// Searches the rows now loaded and not the database, so a bill on another page gives -1, which is
// neither kind.
int TForm_AC_Cash_Query1::KindOf(qint64 cashId) const
{
    const xh::DataSet &set = rowsModel()->rows();
    for (int r = 0; r < set.rowCount(); ++r)
        if (set.value(r, QStringLiteral("cashid")).toLongLong() == cashId)
            return set.value(r, QStringLiteral("billtype")).toInt();
    return -1;
}

void TForm_AC_Cash_Query1::SpeedButton4Click()
{
    // The text alone decides, not the result of exec.
    ConditionPanelDialog conditions(AcCashGroupConditions(), this);
    conditions.exec();
    // The scope and query-field boxes keep what they show.
    if (!conditions.ConditionText.isEmpty())
        ApplyListCondition(conditions.ConditionText);
}

} // namespace xh::client
