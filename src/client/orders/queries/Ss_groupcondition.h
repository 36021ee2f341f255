// 高级查询 of the order lists: the dialog of the combined order conditions
// (OrderConditionPanel, GroupConditionCalls.h), building the order fragment OrderCondition
// and, over the same controls, the line fragment LineCondition.
//
// The opener creates it owned by itself (the order windows through the form registry, as
// OrderConditionsForm: OpenOrderConditions), may fix 单据状态 to its stage (CheckBox4 ticked
// and disabled, BoxBillState set and disabled) and show 未收款业务 (CheckBox13, in bold red,
// hidden until then), shows it modally and reads OrderCondition (also ConditionText): empty
// means cancelled (取消, Escape, the close box), else it starts "1=1". Nothing is remembered
// between two openings.
#pragma once

#include "client/frames/conditions/ConditionPanel.h"

#include <QString>

namespace xh::client {

class TForm_SS_GroupCondition : public ConditionPanelDialog {
    Q_OBJECT
public:
    explicit TForm_SS_GroupCondition(QWidget *parent = nullptr);

    QString OrderCondition;
    QString LineCondition;
    QString lineConditionText() const override { return LineCondition; }

    // Fixes 单据状态 to the stage (0 .. 6): ticked, chosen, both disabled.
    void FixStage(int stage);

public slots:
    void BitBtn3Click() override;

protected:
    // Sets OrderCondition and LineCondition; the order fragment is the dialog's condition.
    QString BuildCondition() override;
};

} // namespace xh::client
