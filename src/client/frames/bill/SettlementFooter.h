// The foot of the bills that may pay their supplier on the spot (采购开单 and 外协开单, their
// editors too): the settlement boxes 本次现结 (Edit3, "0" to start), 结算方式 (BoxChargetype),
// 结算日期 (MaskEdit1, blank until set), 发票类别 (BoxInvoice) and 发票号码 (Edit4, at most 50
// characters) with the ids the two lookups keep, and the entry form's buttons. A form takes it
// as a second base beside its bill form:
//
//     class TForm_PP_Purchase : public BillForm, public SettlementFooter
//
// makes the boxes (makeSettlementBoxes), places them in its money area from a cell on
// (placeSettlement: row by row, four to a row), registers the two lookups
// (addSettlementLookups: 结算方式 going on to 结算日期, 发票类别 to 发票号码, each refusing a
// name that is not in use) and makes its buttons (makeEntryButtons).
#pragma once

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace xh::client {

class BillForm;
class BlankableDateEdit;

class SettlementFooter {
public:
    QLineEdit *Edit3 = nullptr;             // 本次现结
    QComboBox *BoxChargetype = nullptr;     // 结算方式
    BlankableDateEdit *MaskEdit1 = nullptr; // 结算日期
    QComboBox *BoxInvoice = nullptr;        // 发票类别
    QLineEdit *Edit4 = nullptr;             // 发票号码
    QPushButton *BitBtn4 = nullptr;         // 新单(&N)
    QPushButton *BitBtn1 = nullptr;         // 保存新增(&S) (the editor: 保存(&S))
    QPushButton *BitBtn2 = nullptr;         // 审核(&O)
    QPushButton *BitBtn3 = nullptr;         // 退出(&C)

    int ChargeTypeId = 0; // 结算方式, 0 for none
    int InvoiceId = 0;    // 发票类别, 0 for none

protected:
    SettlementFooter() = default;
    ~SettlementFooter() = default;

    void makeSettlementBoxes();
    // The five boxes with their captions in the form's money area, from row and column on.
    void placeSettlement(BillForm &form, int row, int column);
    void addSettlementLookups(BillForm &form);
    // 新单, 保存新增, 审核 and 退出 at the foot of the form (BillForm::addEntryButtons).
    void makeEntryButtons(BillForm &form, const std::function<void()> &reset, const std::function<void()> &save,
                          const std::function<void()> &audit);
};

} // namespace xh::client
