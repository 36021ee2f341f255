// What the 调拨单, 盘点单 and 调价单 windows share on the bill layer: the title strip (开单日期,
// 单据编号, 开单人), 业务部门 and 业务员 with 备注, the line buttons 新增 and 删除, the buttons
// 新单 / 保存新增 / 审核 / 退出 with the rights of the kind's entry module, printing after a
// save, and the editor (修改单据, or 单据明细 for a viewer): each kind's form made in
// OpenMode::Edit or OpenMode::ViewOnly calls the bill layer's becomeEditor with its title and
// the rights of its entry module; the stock bill form then reads the stored bill, keeps 保存
// and 审核 off for a viewer, an audited bill and a bill that is gone, saves the header fields
// that changed (the kind's SET list) with the line changes and closes with Saved 1. Each kind
// adds its header fields, line columns, line picker and checks; the server posts the stock at
// the audit (docs/BOOKS.md).
#pragma once

#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/PlainBills.h"
#include "client/stock/StockBillTexts.h"
#include "client/stock/StockKinds.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class StockBillForm : public BillForm, public PlainTitleStrip {
    Q_OBJECT
public:
    StockBillForm(const BillFormConfig &config, const BillKind &kind, QWidget *parent = nullptr);
    ~StockBillForm() override;

    const BillKind &billKind() const { return kind_; }

    // 开单日期, 单据编号, 开单人: PlainTitleStrip
    QComboBox *BoxDepartment;   // 业务部门
    QComboBox *BoxSalesman;     // 业务员 (经办人 of a stocktaking bill)
    QLineEdit *Edit2;           // 备注
    QToolButton *SpeedButton1;  // 新增
    QToolButton *SpeedButton3;  // 删除
    QPushButton *BitBtn4;       // 新单(&N)
    QPushButton *BitBtn1;       // 保存新增(&S) (an editor: 保存(&S))
    QPushButton *BitBtn2;       // 审核(&O)
    QPushButton *BitBtn3;       // 退出(&C)

    int DepartmentId = 0;
    int SalesmanId = 0;


    // Entry: empty header, today, the next code, an empty line set, the print tick.
    void ResetBill();
    // Saves (audit false) or saves and audits: the entry form its new bill, the editor what
    // changed; true when stored (an editor with nothing changed: true, no call).
    bool SaveBill(bool audit);
    // The editor's save: SaveBill.
    bool SaveChangedBill(bool audit) override { return SaveBill(audit); }

public slots:
    void BitBtn1Click(); // 保存新增 / 保存
    void BitBtn2Click(); // 审核
    void SpeedButton1Click();

protected:
    // The kind's header lists.
    virtual BillHeaderLists NewLists() const = 0;
    virtual BillHeaderLists ChangedSet(const QVariantHash &loaded) const = 0;
    // The kind's header checks (each shows its refusal and puts the focus on its field);
    // the empty-bill check follows them.
    virtual bool HeaderChecks() { return true; }
    // The entry form's reset of the kind's own fields, the editor's show of them.
    virtual void ResetKindFields() {}
    virtual void ShowStoredKindFields(const QVariantHash &row) { (void)row; }
    // Where the focus goes after a refused save, and at the start of a bill.
    virtual QWidget *FailureFocus() const = 0;
    virtual QWidget *StartFocus() const { return FailureFocus(); }
    // 新增: the kind's picker.
    virtual void AddLines() = 0;
    // Places 业务部门, 业务员 (its caption) and 备注 in header row 1 from the column given on,
    // 备注 wrapping to row 2 when it does not fit.
    void placeCommonFields(int firstColumn, const QString &salesmanCaption = QStringLiteral("业务员："));

    void FormShow() override;
    void ShowStoredBill() override;
    QWidget *EditorFailFocus() const override { return FailureFocus(); }

    // The line of a product, -1 for none.
    int lineOfProduct(qint64 goodsId) const;
    // A picked product onto a new line: goodsid, and 编号, 名称, 型号, 单位 from the basket row's
    // tablecode, name, goodsmodal, goodsunit.
    static void CopyBasketProduct(xh::data::ClientDataSet &line, const QVariantMap &row);
    // The header fields every stock bill has, as the form holds them.
    void FillCommonFields(StockCommonFields &fields) const;


private:
    void saveClick(bool audit);
    bool checks();

    const BillKind &kind_;
};

} // namespace xh::client
