#include "client/frames/bill/BillMoneyEdits.h"

#include "client/frames/bill/BillMoney.h"

#include <QLineEdit>

namespace xh::client {

QString BillLineCalcHint()
{
    return QStringLiteral(
        "提示：宽x高=单个面积；长边，取宽与高的最大值；金额将根据您选择的计算方式自动计算。\r\n"
        "面积x数量x单价：宽和高单位为毫米(mm)，面积换算为平方米(㎡)。\r\n"
        "长边x数量x单价：长边以实际单位为准。");
}

void FollowMoneyEditChange(QLineEdit *edit, const std::function<void()> &recompute)
{
    switch (BillMoney::onChange(edit->text())) {
    case BillMoney::ChangeAction::Wait:
        return;
    case BillMoney::ChangeAction::ResetZero:
        edit->setText(QStringLiteral("0")); // changes again, and recomputes
        return;
    case BillMoney::ChangeAction::Recompute:
        if (recompute)
            recompute();
        return;
    }
}

void KeepMoneyEditOnLeave(QLineEdit *edit)
{
    const QString kept = BillMoney::onLeave(edit->text());
    if (kept != edit->text())
        edit->setText(kept);
}

} // namespace xh::client
