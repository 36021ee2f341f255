#include "client/accounts/loans/Ac_rebate_query1.h"

#include "client/accounts/loans/LoanCalls.h"
#include "client/foundation/helpers/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>

namespace xh::client {

TForm_AC_Rebate_Query1::TForm_AC_Rebate_Query1(QWidget *parent) : BillListWindow(RebateQueryDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_AC_Rebate_Query1"));
}

std::optional<QString> TForm_AC_Rebate_Query1::QueryCondition() const
{
    if (ComboBox1->currentIndex() == RebateAmountField && !Edit1->text().isEmpty()) {
        const std::optional<QString> amount = AmountText(Edit1->text().trimmed());
        if (!amount) {
            ShowInfo(QStringLiteral("总金额应为数字，请重新输入！"));
            Edit1->setFocus(Qt::OtherFocusReason);
            return std::nullopt;
        }
        return RebateQueryFields().at(RebateAmountField).condition.arg(*amount) + ScopeAppended();
    }
    return BillListWindow::QueryCondition();
}

} // namespace xh::client
