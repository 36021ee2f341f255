// 选择厂商: a bill form's choice of one supplier or outsourcer in use, a paged picker on the
// list frame with the category tree and a keyword over six columns; 新增 and 修改 open the
// supplier editor without leaving the picker, and a partner added there can be chosen at
// once. The caller shows it with ExecModal() and, when Accepted, reads SelectedId().
#pragma once

#include "client/pickers/PartnerPickerEditing.h"

namespace xh::client {

// The frame's settings of 选择厂商.
ListFrameConfig ProviderSelect1Config();

class TForm_AA_Provider_Select1 : public PartnerPicker {
    Q_OBJECT
public:
    explicit TForm_AA_Provider_Select1(QWidget *parent = nullptr);

    QLabel *Label1;            // "请输入查询关键词："

    // The chosen partner's companyid (the selected row's), 0 for none.
    int SelectedId() const;

protected:
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;
};

// Shows the picker modally (maximized) and frees it: the chosen companyid, nothing when
// the operator chose none.
std::optional<int> PickProvider(QWidget *owner);

} // namespace xh::client
