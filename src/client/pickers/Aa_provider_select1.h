// 选择厂商: a bill form's choice of one supplier or outsourcer in use, a paged picker on the
// list frame with the category tree and a keyword over six columns; 新增 and 修改 open the
// supplier editor without leaving the picker, and a partner added there can be chosen at
// once. A bill whose save takes one kind of partner offers that kind only (ProviderPickerKind:
// a purchase bill its suppliers, an outsourcing bill its outsourcers), and a keyword that finds
// none of it is refused in the kind's words. The caller shows it with ExecModal() and, when
// Accepted, reads SelectedId().
#pragma once

#include "client/pickers/PartnerPickerEditing.h"
#include "client/pickers/ProviderCalls.h"

namespace xh::client {

// The frame's settings of 选择厂商 offering the kind.
ListFrameConfig ProviderSelect1Config(ProviderPickerKind kind = ProviderPickerKind::Any);

class TForm_AA_Provider_Select1 : public PartnerPicker {
    Q_OBJECT
public:
    explicit TForm_AA_Provider_Select1(QWidget *parent = nullptr, ProviderPickerKind kind = ProviderPickerKind::Any);

    QLabel *Label1;            // "请输入查询关键词："

    // The chosen partner's companyid (the selected row's), 0 for none.
    int SelectedId() const;

protected:
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;

private:
    ProviderPickerKind kind_;
};

// Shows the picker of the kind modally (maximized) and frees it: the chosen companyid, nothing
// when the operator chose none.
std::optional<int> PickProvider(QWidget *owner, ProviderPickerKind kind = ProviderPickerKind::Any);

} // namespace xh::client
