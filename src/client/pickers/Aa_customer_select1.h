// 选择客户: the modal picker in which the order and quote forms choose a bill's customer.
// A paged configuration of the list frame over the customers in use, with the customer
// category tree, one keyword box over six columns, the combined conditions, and 新增/修改
// through the customer editor, whose saved customer becomes the picker's selected row.
//
// The picker contract (docs/MASTER_EDITORS.md): construct it as the caller's child, call
// ExecModal(); only when it returns true (Accepted) read SelectedKey() and fetch the
// customer again by it.
#pragma once

#include "client/pickers/PartnerPickerEditing.h"

namespace xh::client {

class TForm_AA_Customer_Select1 : public PartnerPicker {
    Q_OBJECT
public:
    static inline const QString GridName = QStringLiteral("选择客户0");

    explicit TForm_AA_Customer_Select1(QWidget *parent = nullptr);

    // The companyid of the selected row; 0 when none is selected.
    int SelectedKey() const;

public slots:
    void SpeedButton4Click();

protected:
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;
};

} // namespace xh::client
