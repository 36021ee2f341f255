// 未结应收应付查询 (TForm_AC_Counteract_Query1): per trading partner, what is still to be received
// and paid. The companies list (v_ac_counteract_company: 应收款 ar, 应付款 ap, 往来余款 balance)
// holds the partners in use with something open, narrowed by the fixed tree 全部 / 客户 / 厂商 /
// 外协 and the search line, with the totals of the rows shown under it and in the status bar;
// under it the open items of the selected partner (v_ac_counteract_query), receivables on 应收明细
// and payables on 应付明细, each with its totals. The server narrows both lists and the print to
// what the operator may see (no outsourcer for an operator held by 查看未结应收应付中外协明细).
//
// From the lists: 收款开单 / 付款开单 start a receipt or payment of the partner (all his items
// of the side) or of one item, through the main window (FormHost::OpenChargeBillImport);
// 修改明细 sets an item's reminder date and remark (TForm_AC_Counteract_Edit1), its row read
// again from the list's own view; 业务明细 (a double click) opens the bill behind an item;
// 短信催款 opens the SMS dialog about an item under 导出 (RemindOpenItemBySms) and reads its row
// again; 打印 prints
// the companies list (应收应付清单, print kind 7/1) under its condition; 导出Excel exports a list.
#pragma once

#include "client/frames/ListFrame.h"

class QKeyEvent;

namespace xh::client {

class TForm_AC_Counteract_Query1;

// A list of open items under the companies: one side of the selected partner.
class CounteractItemList : public ListFrame {
    Q_OBJECT
public:
    CounteractItemList(int side, TForm_AC_Counteract_Query1 *query);

    const int Side;         // 0 receivables (应收明细), 1 payables (应付明细)
    qint64 CompanyId = 0;   // whose items are shown; 0: none
    bool Stale = true;      // another partner was selected since the last load

    // Shows the items of the company (none for 0). The rows of the partner before go first,
    // so that a failed read leaves no other partner's items under this one.
    void ShowCompany(qint64 companyId);

    void ListView1DblClick() override;

protected:
    QString ShowCondition() const override;
    // Escape closes the query, not the list within it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    TForm_AC_Counteract_Query1 *query_;
};

class TForm_AC_Counteract_Query1 : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_AC_Counteract_Query1(QWidget *parent = nullptr);

    // companyid of the selected companies row; 0 for none.
    qint64 SelectedCompanyId() const;

    QToolButton *SpdPrint1;     // 打印
    QAction *Refresh1;          // 刷新 (F5)
    QAction *N12;               // 收款开单 of the partner
    QAction *N13;               // 付款开单 of the partner
    QAction *Excel2;            // 导出Excel
    QAction *N2;                // 表格列配置
    QTabWidget *ItemPages;      // 应收明细, 应付明细 (objectName PageControl1)
    CounteractItemList *Receivables; // ListView2 within it
    CounteractItemList *Payables;    // ListView3 within it
    // The receivables' pop-up (PopupMenu2) and the payables' (PopupMenu3).
    QAction *N5, *N8, *N10, *N15, *Excel1;   // 修改明细, 业务明细, 短信催款, 收款开单, 导出Excel
    QAction *N7, *N9, *N17, *MenuItem1;      // 修改明细, 业务明细, 付款开单, 导出Excel

    // The list of the active tab.
    CounteractItemList *ActiveItems() const;

public slots:
    // 收款开单 (0) or 付款开单 (1): of the selected partner, or of the selected item of items.
    void StartCharge(int kind, CounteractItemList *items = nullptr);
    void EditItem(CounteractItemList *items);      // 修改明细
    void ShowSourceBill(CounteractItemList *items); // 业务明细
    void SendReminder();                           // 短信催款 of the selected receivable
    void SpdPrint1Click();
    void PrintList(int recId);

protected:
    // Partners in use with something open, whatever the condition.
    QString ScopeCondition() const override;

private:
    CounteractItemList *makeItems(int side, const QString &caption);
    void companySelected();
    void loadActiveItems();

    qint64 shownCompany_ = 0;
    bool companiesReset_ = true;
};

} // namespace xh::client
