// 选择往来单位: the modal picker in which the money bills choose their trading partner,
// customer or supplier alike (v_aa_company). A paged configuration of the list frame with
// one keyword box and no tree; stopped partners are listed, in the stopped colour. 新增客户
// and 新增厂商... add a partner through the customer or the supplier editor; the saved
// partner becomes the selected row. Each stays disabled until its editor is registered in the
// form registry (Openable::Customer, Openable::Supplier).
//
// The picker contract (docs/MASTER_EDITORS.md): construct it as the caller's child, call
// ExecModal(); only when it returns true (Accepted) read SelectedKey().
#pragma once

#include "client/frames/ListFrame.h"

namespace xh::client {

class TForm_AA_Company_Select1 : public ListFrame {
    Q_OBJECT
public:
    static inline const QString GridName = QStringLiteral("选择往来单位0");

    explicit TForm_AA_Company_Select1(QWidget *parent = nullptr);

    QLineEdit *Edit3;         // the keyword box
    QToolButton *ToolButton7; // 新增客户
    QToolButton *ToolButton8; // 新增厂商...
    QToolButton *ToolButton1; // 确定
    QToolButton *ToolButton4; // 退出

    // The companyid of the selected row; 0 when none is selected.
    int SelectedKey() const;

public slots:
    // 确定: a keyword typed and not searched, with no row chosen since, is searched first (the
    // one partner found taken, none refused in the picker's words, several listed for the pick);
    // else closes in any case, Accepted only with a selected row.
    void ToolButton1Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ListView1DblClick() override;

protected:
    std::optional<QString> QueryCondition() const override;

private:
    // The selected row is the choice; without one nothing is.
    void takeSelected();
};

} // namespace xh::client
