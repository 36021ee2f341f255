// 应收应付对冲开单: a new offset bill, one configuration of the bill layer (BillForm). For one
// trading partner it settles open receivables (what he owes, the upper grid) against open
// payables (what is owed to him, the lower grid) without money changing hands.
//
// Header: 开单日期, 单据编号 (a preview), 开单人, 往来单位 (any partner: his department, salesman
// and 往来余款 come with him; "..." 选择往来单位; taking a partner empties both grids), 往来余款,
// 对冲金额 (an amount not below 0: a text it refuses is refused in its caption, the text kept),
// 凭证号码, 业务部门, 业务员, 备注.
//
// Lines: each grid holds open items of the partner of its side (新增: the open-item picker of
// receivables or of payables), added only by the program; 本次结算 is typed (below 0 or above
// what is open of the line's item it is refused at the cell, never cut); the captions show each grid's settled
// sum; 自动分配 spreads the offset amount over both grids (OffsetAllocation.h) and 清除分配
// undoes it; 删除 and 全部删除 ask first; 业务明细 opens a line's source document. Both grids
// are one line set of the bill: typeflag 0 the receivable lines, 1 the payable lines.
//
// 保存新增 and 审核 (rights 应收应付对冲开单's 新增 / 应收应付对冲开单's 审核) check the partner, that each grid has lines and
// that 对冲金额 reads exactly as each grid's settled sum ("100.00" is not 100); then one
// AA_EditBill stores the bill with the lines of both grids, audited at once with 审核; the
// server settles the open items at the audit (docs/BOOKS.md). A stored bill is printed when
// 打印单据 is ticked and the window starts the next one; a refused bill keeps everything, and
// the next 保存 sends the whole bill as it then stands.
//
// Made in OpenMode::Edit it is 修改单据 of a stored offset bill (title 应收应付对冲单), opened
// modally by 应收应付对冲查询's 修改单据 and, view-only (caption 单据明细), through the catalogue of
// bill kinds (ac_income): the same header, the two grids with their line rules, the open-item
// picker of the bill's partner, 自动分配 and the checks of the entry form. The bill BillId is
// read from v_ac_income and its lines from v_ac_incomedetail, the receivable lines (typeflag 0)
// into the upper grid and the payable lines (typeflag 1) into the lower one; 往来单位 stays as
// stored (no "...", no quick add). 保存 (修改, 应收应付对冲开单's 修改) sends the header fields that differ from
// the loaded row (OffsetChangedSet) with the inserts, updates and deletes of the lines of both
// grids, nothing at all when nothing changed; 审核 (应收应付对冲开单's 审核) the same with the audit, sent even
// when nothing changed. A stored save sets Saved and closes the window; a refusal keeps
// everything typed. A viewer, an audited bill and a bill that cannot be read keep 保存, 审核 and
// 自动分配 disabled: whatever is changed on the screen is never sent.
#pragma once

#include "client/accounts/offsets/OffsetCalls.h"
#include "client/frames/bill/EntryBillForm.h"

#include "common/money.h"

#include <QList>

class QAction;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace xh::client {

class PartnerHeader;

class TForm_AC_Income : public EntryBillForm {
    Q_OBJECT
public:
    explicit TForm_AC_Income(QWidget *parent = nullptr);
    // The entry form (OpenMode::New), or the editor or viewer of the stored bill BillId.
    explicit TForm_AC_Income(OpenMode mode, QWidget *parent = nullptr);
    ~TForm_AC_Income() override;

    static BillFormConfig Config();

    PartnerHeader *Partner;       // the partner's fields:
    QComboBox *BoxCompany;        //   往来单位
    QToolButton *SpBCustomer1;    //   "..." 选择往来单位
    QLineEdit *Edit6;             //   往来余款 (shown only)
    QComboBox *BoxDepartment;     //   业务部门
    QComboBox *BoxSalesman;       //   业务员
    QLineEdit *Edit3;             // 对冲金额
    QLineEdit *Edit9;             // 凭证号码
    QLineEdit *Edit2;             // 备注
    QLabel *Panel7;               // 应收明细(合计结算：n)
    QToolButton *SpeedButton1;    // 新增 (receivables)
    QToolButton *SpeedButton2;    // 删除 (receivables)
    QToolButton *BitBtn5;         // 自动分配 / 清除分配
    QAction *N5;                  // 业务明细 (receivable line menu)
    QLabel *Panel14;              // 应付明细(合计结算：n)
    QToolButton *SpeedButton3;    // 新增 (payables)
    QToolButton *SpeedButton4;    // 删除 (payables)
    BillLineGrid *DBGridEh3;      // the payable lines
    xh::data::ClientDataSet *ClientDataSet3;
    QMenu *PopupMenu3;            // 全部删除, 业务明细 of the payable grid
    QAction *MenuItem1;           // 全部删除 (payables)
    QAction *MenuItem3;           // 业务明细 (payables)

    int CompanyId = 0;
    int SalesmanId = 0;
    int DepartmentId = 0;
    // Sums of each grid's by_shouldamt and amt (UpdateOffsetTotals).
    xh::Money ReceivableOutstanding, PayableOutstanding, ReceivableSettled, PayableSettled;

    // The grid of a side (0 receivables, 1 payables) and its lines.
    BillLineGrid *gridOf(int side) const;
    xh::data::ClientDataSet *linesOf(int side) const;

    void ResetBill() override;
    // Both grids empty, and their totals.
    void ClearOffsetLines();
    void UpdateOffsetTotals();
    // The header as the form holds it.
    OffsetFields Fields() const;
    // Saves (audit false) or saves and audits the new bill; true when stored.
    bool SaveBill(bool audit) override;
    // The checks before a save, in order, each with its message and focus.
    bool OffsetChecks();
    // Appends a line (at 0) of the side for each open item of these ids not among its lines
    // yet, read again from v_ac_counteract in one read, in this order; an item the server does
    // not give is skipped, a failed read adds none. Gives the number of lines added.
    int AddOpenItems(int side, const QList<qint64> &counteractIds);

public slots:
    void BitBtn5Click(); // 自动分配 / 清除分配
    void AddLinesClick(int side);    // 新增 of a grid
    void DeletePayableClick();       // 删除 of the payable grid
    void DeleteAllPayablesClick();   // 全部删除 of the payable grid
    void SourceBillClick(int side);  // 业务明细 (and a double click on a line)

    // The editor: saves (audit false) or saves and audits the changes; true when stored (or
    // nothing to send).
    bool SaveChangedBill(bool audit) override;

protected:
    void FormShow() override;
    void ShowStoredBill() override;
    void LinePosting(xh::data::ClientDataSet &lines) override;
    void ShowTotals() override;

private:
    // The stored lines came in one set: the payable ones go to their own grid.
    void splitStoredLines();
    BillRights entryRights() const override;
    void openEmptyPayables();
};

} // namespace xh::client
