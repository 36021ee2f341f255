#include "client/accounts/cash/Ac_cash_query1.h"

#include "client/accounts/cash/Ac_cash_groupcondition.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace xh::client {

TForm_AC_Cash_Query1::TForm_AC_Cash_Query1(QWidget *parent)
    : BillListWindow(AcCashQueryDescriptor([this](qint64 key) { return KindOf(key); }), parent)
{
    setObjectName(QStringLiteral("Form_AC_Cash_Query1"));
    SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AC_Cash_Query1::SpeedButton4Click);
}

int TForm_AC_Cash_Query1::KindOf(qint64 cashId) const
{
    const xh::DataSet &set = rowsModel()->rows();
    for (int r = 0; r < set.rowCount(); ++r)
        if (set.value(r, QStringLiteral("cashid")).toLongLong() == cashId)
            return set.value(r, QStringLiteral("billtype")).toInt();
    return -1;
}

std::optional<QString> TForm_AC_Cash_Query1::QueryCondition() const
{
    if (ComboBox1->currentIndex() == AcCashAmountField && !Edit1->text().isEmpty()) {
        const AcCashAmountSearch amount = AcCashAmountSearchOf(Edit1->text());
        if (!amount.refusal.isEmpty()) {
            ShowInfo(amount.refusal);
            Edit1->setFocus(Qt::OtherFocusReason);
            return std::nullopt;
        }
        return AcCashQueryFields().at(AcCashAmountField).condition.arg(amount.number) + ScopeAppended();
    }
    return BillListWindow::QueryCondition();
}

void TForm_AC_Cash_Query1::SpeedButton4Click()
{
    TForm_AC_Cash_GroupCondition conditions(this);
    conditions.exec();
    // The scope and query-field boxes keep what they show.
    if (!conditions.ConditionText.isEmpty())
        ApplyListCondition(conditions.ConditionText);
}

} // namespace xh::client
