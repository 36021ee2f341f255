// An entry form with the four buttons of a new bill (BillForm::addEntryButtons): 新单(&N)
// starts the bill again (ResetBill); 保存新增(&S) and 审核(&O) save the new bill (SaveBill, audit
// false or true) under the right of the kind's entry form (entryRights), print it when 打印单据
// is ticked and start the next one, a refusal of the server or a failed call putting the focus
// on the field the form names; 退出(&C) closes the window. Made an editor or viewer of a stored
// bill (becomeEditor) the same buttons save its changes instead.
// The money entry forms stand on it:
//
//     addNewBillButtons(BoxChargetype);
//     becomeEditor(mode, title, entryRights(), BoxChargetype);
//     addMoneyBox(Edit4);
#pragma once

#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/PlainBills.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace xh::client {

class EntryBillForm : public BillForm, public PlainTitleStrip {
    Q_OBJECT
public:
    using BillForm::BillForm;

    QPushButton *BitBtn4 = nullptr; // 新单(&N) (hidden in an editor)
    QPushButton *BitBtn1 = nullptr; // 保存新增(&S) / 保存(&S)
    QPushButton *BitBtn2 = nullptr; // 审核(&O)
    QPushButton *BitBtn3 = nullptr; // 退出(&C)

    // A new bill: the fields as a new bill starts them, no lines.
    virtual void ResetBill() = 0;
    // Saves (audit false) or saves and audits the new bill; true when stored.
    virtual bool SaveBill(bool audit) = 0;

public slots:
    void BitBtn1Click(); // 保存新增
    void BitBtn2Click(); // 审核

protected:
    // The rights of the kind's entry form, those of every save of a new bill.
    virtual BillRights entryRights() const = 0;
    // The title strip (PlainTitleStrip): 开单日期 DateTimePicker1, 单据编号 Edit1, 开单人 EditOP.
    void addTitleStrip() { makeTitleStrip(*this); }
    // A new bill of the kind in the strip: no stored id (BillId 0), 打印单据 open as the entry
    // form's right 07 allows, the next code of the kind's series, today, the operator signed in.
    void startNewBill(const BillKind &kind);
    // The stored bill's strip from its header row (PlainTitleStrip::showStoredTitle).
    void showStoredStrip(const QVariantHash &row) { showStoredTitle(row); }
    // The focus on a box, the cursor at the end of its text.
    static void focusAtEnd(QComboBox *box);
    // Makes the four buttons at the foot (BitBtn4, BitBtn1, BitBtn2, BitBtn3); a refused or
    // failed save of a new bill puts the focus on failFocus.
    void addNewBillButtons(QWidget *failFocus);
private:
    QWidget *failFocus_ = nullptr;
};

} // namespace xh::client
