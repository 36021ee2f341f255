// 外协开单: a new outsourcing bill, work of the shop handed to an outsourcer, the outsourcing
// configuration of the bill layer (BillForm). Header: 开单时间 (its drop-down opens 选择时间),
// 单据编号 (a preview of the next code), 开单人, 业务类别, 关联业务 (a business order past
// 业务确认 taken through 引用历史业务; a double click clears it), 外协厂商 (an outsourcer
// lookup; taking one brings his department, salesman and 厂商总欠款, a name never taken offers
// the quick add with 外协标志), 业务部门, 业务员, 预计收货 (blank until set), 备注. Lines:
// products from 选择项目和配件 at their outsourcing price, in the operator's layout of
// 外协开单明细1, amounts by calculation type (OtOutLines); the column buttons pick 材料类型,
// 工艺要求, 装订要求, the calculation type and a content file. Footer: 项目数量, 项目金额 from
// the lines, 送货费用 and 优惠金额 typed, 实际金额 = 项目金额 + 送货费用 − 优惠金额 (the
// operator may type over it; a later change of the lines, the fee or the discount makes it the
// sum again), 本次现结 with its 结算方式 and 结算日期, 发票类别 and 发票号码. 保存新增 (right
// 外协开单's 新增) and 审核 (外协开单's 审核) send one SO_EditBill kind 1 (OtOutCalls); a stored
// bill is printed when 打印单据 is ticked and the window starts the next one.
//
// Made in OpenMode::Edit it is 修改单据 of a stored outsourcing bill (title 外协单), opened modally
// by 外协查询 (editable) and, view-only (caption 单据明细), by the reports and reminders through
// the catalogue of bill kinds (ot_out). It reads the bill BillId with its lines and shows the
// stored amounts (a stored 实际金额 stands until a line, the fee or the discount changes);
// 关联客户 (Edit5) shows the customer of the related order (a double click shows that order in
// the order viewer); the supplier box takes no quick add and no picker. While the bill is
// pending, 保存 (right 外协查询's 修改 of 外协查询) sends the header fields that differ from the
// loaded row (OtOutChangedSet) with the line changes in one SO_EditBill kind 1 action 0, nothing
// at all when nothing changed; Saved turns 1 and the window closes. The editor has no 审核. An
// audited or received bill, or a viewer, keeps 保存 and the related-order button disabled:
// whatever is changed on the screen is never sent.
#pragma once

#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/SettlementFooter.h"

#include "client/outsourcing/OtOutCalls.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace xh::client {

class BillDateTimeBox;
class BlankableDateEdit;
class PartnerHeader;

class TForm_OT_Reg : public BillForm, public SettlementFooter {
    Q_OBJECT
public:
    explicit TForm_OT_Reg(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_OT_Reg(OpenMode mode, QWidget *parent = nullptr);
    ~TForm_OT_Reg() override;

    static BillFormConfig Config();

    // Title strip
    BillDateTimeBox *BillDateTime; // 开单时间
    QLineEdit *Edit1;              // 单据编号
    QLineEdit *EditOP;             // 开单人
    // Header
    QComboBox *BoxOuttype;         // 业务类别
    QLineEdit *Edit7;              // 关联业务 (the order's bill code)
    QToolButton *SpeedButton2;     // "..." 选择引用单据
    PartnerHeader *Partner;        // the outsourcer's fields:
    QComboBox *BoxProvider;        //   外协厂商
    QToolButton *SpBCustomer1;     //   "..." 选择厂商
    QLineEdit *Edit8;              //   厂商总欠款
    QComboBox *BoxDepartment;      //   业务部门
    QComboBox *BoxSalesman;        //   业务员
    BlankableDateEdit *MaskEdit2;  // 预计收货
    QLineEdit *Edit2;              // 备注
    // Lines
    QToolButton *SpBtAdd;          // 新增
    QToolButton *SpBtDelete;       // 删除
    QLabel *Label16;               // the hint of the calculation types
    // Footer
    QLineEdit *Edit10;             // 项目数量
    QLineEdit *Edit12;             // 项目金额
    QLineEdit *Edit13;             // 送货费用
    QLineEdit *Edit14;             // 优惠金额
    QLineEdit *Edit15;             // 实际金额
    // 本次现结, 结算方式, 结算日期, 发票类别, 发票号码 and the buttons: SettlementFooter

    // Header ids, 0 for none.
    int ProviderId = 0;
    int DepartmentId = 0;
    int SalesmanId = 0;
    int ServiceTypeId = 0;
    int ReferBillType = 0;  // 1: a business order is related
    qint64 ReferBillId = 0; // its serviceid

    // The editor and viewer: 关联客户, the customer of the related order (nullptr in the entry
    // form).
    QLineEdit *Edit5 = nullptr;

    // The header and footer as the save reads them.
    OtOutFields Fields() const;
    // The next bill: defaults of the sign-in state, the next code, now, empty lines.
    void ResetBill();
    // Saves (audit false) or saves and audits the new bill; true when stored (BillId).
    bool SaveBill(bool audit);
    // The checks before a save, each refusal with the focus on its field.
    bool OutChecks();
    // The editor's save of what changed in the stored bill; true when stored (or nothing
    // changed).
    bool SaveChangedBill(bool audit) override;
    // A basket row of 选择项目和配件 as a new line; false when the line was refused.
    bool AddBasketRow(const QVariantMap &row);
    // Ties the bill to a business order (serviceid and code), or unties it (0, "0").
    void SetRelatedOrder(qint64 serviceId, const QString &billCode);

public slots:
    void BitBtn1Click();   // 保存新增
    void BitBtn2Click();   // 审核
    void SpBtAddClick();   // 新增: 选择项目和配件
    void SpeedButton2Click(); // 引用历史业务
    void Edit7DblClick();  // clears the related order
    void DBGridEh2EditButtonClick(const QString &field);

protected:
    void FormShow() override;
    void ShowStoredBill() override;
    void LinePosting(xh::data::ClientDataSet &lines) override;
    void LineCalcFields(xh::data::ClientDataSet &lines) override;
    void ShowTotals() override;
    void AdjustLineColumns(QList<LineColumn> &columns) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The editor: no price column chosen for the picker, and 送货费用 and 优惠金额 recompute only
    // once the stored bill is shown.
    QString AddPriceCaption = QStringLiteral("成本单价");
    bool MoneyFollows = true;

    void RecalcFactAmt();
    // The sum 实际金额 follows; nothing while 送货费用 or 优惠金额 holds no figure.
    std::optional<xh::Money> PayableAmount() const;

private:
    void buildHeader();
    void buildLinesAndFooter();
    void setupLookups();
    void moneyChanged();
    void saveAndReset(bool audit);
    void becomeOutEditor(OpenMode mode);
    // 关联客户's double click: the related business order in the order viewer.
    void Edit5DblClick();
};

} // namespace xh::client
