// 厂商/外协目录: the suppliers and outsourcers, an MDI child opened by the main menu after the
// browse right (厂商目录's 浏览). The list frame set up with the supplier view and its category
// tree, plus 新增/修改 through the supplier editor, 删除 of ticked partners and the batch
// updates of category, flags and salesman.
#pragma once

#include "client/foundation/helpers/SetList.h"
#include "client/masterdata/customers/PartnerList.h"

class QAction;

namespace xh::client {

// The frame's settings of the supplier list.
ListFrameConfig ProviderListConfig();
// The refusal of an action (新增, 修改, 删除, 导出) to an operator without its right of 厂商目录.
QString ProviderRightRefusal(const QString &action);

class TForm_AA_Provider : public PartnerList {
    Q_OBJECT
public:
    explicit TForm_AA_Provider(QWidget *parent = nullptr);

    QAction *N17; // 更新类别
    QAction *N18; // 更新标志
    QAction *N3;  // 更新业务员

public slots:
    void N17Click();
    void N18Click();
};

} // namespace xh::client
