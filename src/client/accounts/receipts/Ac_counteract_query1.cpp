/*
 * Lists the open amounts per partner and, below them, the open items of the selected partner on
 * two tabs. A changed selection or a finished load goes through companySelected, which marks both
 * item lists stale; loadActiveItems then reads the one in view, and the other when its tab is
 * opened. The item lists hand double click and Escape back to the window. The actions start from
 * the selected rows and pass on to the charge bill, the editor, the source bill, the SMS dialog or
 * the print.
 */
#include "client/accounts/receipts/Ac_counteract_query1.h"
#include "common/rightcodes.h"

#include "client/accounts/receipts/AcCounteractQueryCalls.h"
#include "client/accounts/receipts/Ac_counteract_edit1.h"
#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/OpenItemSms.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

namespace {

const QString Caption = QStringLiteral("未结应收应付查询");
// The name the rights use for this window, which lacks the last two characters of the caption; the
// refusal texts are built with it.
const QString Place = QStringLiteral("未结应收应付");
const QString ExportRight = rights::right("未结应收应付", "导出").text();
// 应收应付清单: the print kind of the companies list.
const QString PrintStyles =
    QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=7 and flag2=1 order by defaultstyle asc,flag2 asc");

ListFrameConfig companiesConfig()
{
    ListFrameConfig c;
    c.caption = Caption;
    c.minimumSize = QSize(835, 500);
    c.view = QStringLiteral("v_ac_counteract_company a");
    c.ownFields = QStringLiteral("companyid,ar,ap,balance");
    c.keyField = QStringLiteral("companyid");
    c.codeField = QStringLiteral("tablecode");
    c.orderBy = QStringLiteral("companyid asc");
    // The same constant is given as rootCondition below, so the list as first shown and the root
    // of the tree agree.
    c.showCondition = CounteractRootCondition;
    c.paged = false;
    c.checkable = false;
    c.gridName = QStringLiteral("未结应收应付查询主项");
    c.amountFields = {QStringLiteral("ar"), QStringLiteral("ap"), QStringLiteral("balance")};
    c.searchFields = CounteractSearchFields();
    c.rootCondition = CounteractRootCondition;
    c.fixedTree = CounteractTreeNodes();
    c.totalsRow = true;
    c.totalPanels = {{QStringLiteral("合计应收款："), QStringLiteral("ar")},
                     {QStringLiteral("合计应付款："), QStringLiteral("ap")},
                     {QStringLiteral("合计余款："), QStringLiteral("balance")}};
    // What a partner owes and is owed, which 查看往来余款 hides: no total to whom it holds.
    c.figureColumns = {{QStringLiteral("ar"), {rights::Figure::Balance}},
                       {QStringLiteral("ap"), {rights::Figure::Balance}},
                       {QStringLiteral("balance"), {rights::Figure::Balance}}};
    c.exportRight = ExportRight;
    c.exportRefusal = CounteractRefusal(Place, QStringLiteral("导出"));
    return c;
}

// Both sides read the same view; the condition that ShowCompany applies later tells receivables
// from payables. Each side has its own grid name.
ListFrameConfig itemsConfig(int side)
{
    ListFrameConfig c;
    c.caption = side == 0 ? QStringLiteral("应收明细") : QStringLiteral("应付明细");
    c.minimumSize = QSize(200, 120);
    c.view = QStringLiteral("v_ac_counteract_query a");
    // What the actions read of a row: the item, its partner and the bill behind it.
    c.ownFields = side == 0 ? QStringLiteral("counteractid,companyid,chargetype,referbillid,smsflag")
                            : QStringLiteral("counteractid,companyid,chargetype,referbillid");
    c.keyField = QStringLiteral("counteractid");
    c.codeField = QStringLiteral("billcode");
    c.orderBy = QStringLiteral("counteractid asc");
    // 1=0 matches no row. Together with loadOnShow off, the list stays empty until ShowCompany
    // names a partner.
    c.showCondition = QStringLiteral("1=0");
    c.paged = false;
    c.checkable = false;
    c.loadOnShow = false;
    c.rememberQueryField = false;
    c.gridName = side == 0 ? QStringLiteral("未结应收应付查询明细1") : QStringLiteral("未结应收应付查询明细2");
    c.amountFields = {QStringLiteral("totalamt"), QStringLiteral("referamt"), QStringLiteral("by_shouldamt")};
    c.totalsRow = true;
    // Only this side reads smsflag in its ownFields, so only this side gets the icon. The shared
    // form holding the images may be absent, in which case the row has none.
    if (side == 0) // a receivable whose reminder SMS was sent
        c.rowIcon = [](const ListRowsModel &rows, int row) {
            if (!Form_XT_ShareControl || !rows.value(row, QStringLiteral("smsflag")).toBool())
                return QIcon();
            return Form_XT_ShareControl->ImgBillState1.images.value(2);
        };
    c.exportRight = ExportRight;
    c.exportRefusal = CounteractRefusal(Place, QStringLiteral("导出"));
    return c;
}

} // namespace

// ------------------------------------------------------------------------ the open items

CounteractItemList::CounteractItemList(int side, TForm_AC_Counteract_Query1 *query)
    : ListFrame(itemsConfig(side), nullptr), Side(side), query_(query)
{
    setObjectName(side == 0 ? QStringLiteral("Receivables") : QStringLiteral("Payables"));
    // A list within the query: no search line, no status bar, no 退出 of its own.
    Panel1->hide();
    Panel4->hide();
    // A refresh is left to the window's own Refresh1: it loads the companies, and companySelected
    // then has the items read again.
    RefreshAction->setVisible(false);
    RefreshAction->setEnabled(false);
}

// Stale is cleared before the read, so switching tabs does not repeat a failed one; a new
// selection or a reload of the companies does. CurrentRow returns to 0 because the old index
// belonged to the previous partner's rows. For company 0 the list is emptied and nothing is read.
void CounteractItemList::ShowCompany(qint64 companyId)
{
    CompanyId = companyId;
    Stale = false;
    rowsModel()->clearRows();
    CurrentRow = 0;
    if (companyId > 0)
        ApplyListCondition(CounteractItemsCondition(Side, companyId));
}

QString CounteractItemList::ShowCondition() const
{
    // Built from CompanyId at each call, so it follows the partner now shown.
    return CompanyId > 0 ? CounteractItemsCondition(Side, CompanyId) : QStringLiteral("1=0");
}

void CounteractItemList::ListView1DblClick()
{
    // The list passes itself, so that the window reads the selection of the right side.
    query_->ShowSourceBill(this);
}

void CounteractItemList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        query_->CloseWindow();
        return;
    }
    ListFrame::keyPressEvent(event);
}

// ------------------------------------------------------------------------ the window

TForm_AC_Counteract_Query1::TForm_AC_Counteract_Query1(QWidget *parent) : ListFrame(companiesConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AC_Counteract_Query1"));
    // The object name PageControl1 goes to ItemPages below, so the frame's own pages are given
    // another.
    Named(PageControl1, "CategoryPages");
    Named(TabSheet1, "CategoryPage");
    SpdPrint1 = AddToolButton(QStringLiteral("SpdPrint1"), QStringLiteral("打印"));
    Named(PopupMenu1, "AutoResfreshPop1");
    Refresh1 = Named(RefreshAction, "Refresh1");
    N12 = AddPopupEntry(QStringLiteral("N12"), QStringLiteral("收款开单"));
    N13 = AddPopupEntry(QStringLiteral("N13"), QStringLiteral("付款开单"));
    Excel2 = Named(ExportAction, "Excel2");
    N2 = Named(GridConfigAction, "N2");

    ItemPages = new QTabWidget;
    ItemPages->setObjectName(QStringLiteral("PageControl1"));
    // ItemPages must exist by now, since makeItems adds its tab there. The order of the two calls
    // fixes the tab indexes, 0 for receivables and 1 for payables, on which ActiveItems relies.
    Receivables = makeItems(0, QStringLiteral("应收明细"));
    Payables = makeItems(1, QStringLiteral("应付明细"));
    AddBelowList(ItemPages, true);

    N5 = Receivables->AddPopupEntry(QStringLiteral("N5"), QStringLiteral("修改明细"));
    N8 = Receivables->AddPopupEntry(QStringLiteral("N8"), QStringLiteral("业务明细"));
    N10 = Receivables->AddPopupEntry(QStringLiteral("N10"), QStringLiteral("短信催款"));
    N15 = Receivables->AddPopupEntry(QStringLiteral("N15"), QStringLiteral("收款开单"));
    Excel1 = Named(Receivables->ExportAction, "Excel1");
    N7 = Payables->AddPopupEntry(QStringLiteral("N7"), QStringLiteral("修改明细"));
    N9 = Payables->AddPopupEntry(QStringLiteral("N9"), QStringLiteral("业务明细"));
    N17 = Payables->AddPopupEntry(QStringLiteral("N17"), QStringLiteral("付款开单"));
    MenuItem1 = Named(Payables->ExportAction, "MenuItem1");

    connect(SpdPrint1, &QToolButton::clicked, this, &TForm_AC_Counteract_Query1::SpdPrint1Click);
    connect(N12, &QAction::triggered, this, [this] { StartCharge(0); });
    connect(N13, &QAction::triggered, this, [this] { StartCharge(1); });
    connect(N5, &QAction::triggered, this, [this] { EditItem(Receivables); });
    connect(N7, &QAction::triggered, this, [this] { EditItem(Payables); });
    connect(N8, &QAction::triggered, this, [this] { ShowSourceBill(Receivables); });
    connect(N9, &QAction::triggered, this, [this] { ShowSourceBill(Payables); });
    connect(N10, &QAction::triggered, this, &TForm_AC_Counteract_Query1::SendReminder);
    connect(N15, &QAction::triggered, this, [this] { StartCharge(0, Receivables); });
    connect(N17, &QAction::triggered, this, [this] { StartCharge(1, Payables); });

    // The selected partner's items of the tab shown; the other tab's when it is shown.
    connect(rowsModel(), &QAbstractItemModel::modelReset, this, [this] { companiesReset_ = true; });
    // A view gets a new selection model with setModel(), so replacing the model of ListView1 later
    // would silently drop this connection.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm_AC_Counteract_Query1::companySelected);
    connect(this, &ListFrame::rowsLoaded, this, &TForm_AC_Counteract_Query1::companySelected);
    // Connected after the tabs are in place: adding the first tab already emits currentChanged, at
    // a time when Receivables and Payables are not yet assigned.
    connect(ItemPages, &QTabWidget::currentChanged, this, &TForm_AC_Counteract_Query1::loadActiveItems);
}

CounteractItemList *TForm_AC_Counteract_Query1::makeItems(int side, const QString &caption)
{
    // Created without a parent; addTab below puts the list under ItemPages, which then owns it.
    auto *items = new CounteractItemList(side, this);
    Named(items->ListView1, side == 0 ? "ListView2" : "ListView3");
    Named(items->PopupMenu1, side == 0 ? "PopupMenu2" : "PopupMenu3");
    items->ListView1->setToolTip(QStringLiteral("单击右键操作"));
    ItemPages->addTab(items, caption);
    return items;
}

qint64 TForm_AC_Counteract_Query1::SelectedCompanyId() const
{
    const int row = selectedRow();
    // 0 stands for no partner here as in ShowCompany, so losing the selection empties the item
    // lists.
    return row >= 0 ? keyAt(row) : 0;
}

CounteractItemList *TForm_AC_Counteract_Query1::ActiveItems() const
{
    return ItemPages->currentIndex() == 1 ? Payables : Receivables;
}

void TForm_AC_Counteract_Query1::companySelected()
{
    // After a load the partner selected (the same as before or another) has his items read again.
    const qint64 company = SelectedCompanyId();
    // Going from partner 12 to 15 passes because the ids differ; a refresh that leaves 15 selected
    // passes because the model reset has set the flag. A load can bring both selectionChanged and
    // rowsLoaded: the first call clears the flag, so a second with the same partner stops here.
    // The flag starts as true, which lets the first call through even when no partner is selected
    // and both ids are 0.
    if (company == shownCompany_ && !companiesReset_)
        return;
    companiesReset_ = false;
    shownCompany_ = company;
    Receivables->Stale = true;
    Payables->Stale = true;
    loadActiveItems();
}

void TForm_AC_Counteract_Query1::loadActiveItems()
{
    CounteractItemList *items = ActiveItems();
    // Returning to a tab already read for this partner costs no further call.
    if (items->Stale)
        items->ShowCompany(shownCompany_);
}

QString TForm_AC_Counteract_Query1::ScopeCondition() const
{
    // PrintList joins this text directly to ListCondition, so it must be able to follow a
    // condition as it stands.
    return CounteractOpenScope;
}

// ------------------------------------------------------------------------ the actions

void TForm_AC_Counteract_Query1::StartCharge(int kind, CounteractItemList *items)
{
    OpenItemImport import;
    if (items) {
        const int row = items->selectedRow();
        // For a single item both an item and a companies row must be selected. Without a selection
        // the method ends before the right is checked, so no refusal appears.
        if (row < 0 || selectedRow() < 0)
            return;
        import.ImportSingleItem = true;
        import.ImportOpenItemId = items->keyAt(row);
        // The item's own partner: the bill and the item can never name two.
        import.ImportCompanyId = items->fieldValue(row, QStringLiteral("companyid")).toLongLong();
    } else {
        if (selectedRow() < 0)
            return;
        import.ImportCompanyId = SelectedCompanyId();
    }
    const QString entry = kind == 0 ? QStringLiteral("收款开单") : QStringLiteral("付款开单");
    if (!HasRight(kind == 0 ? rights::right("收款开单", "浏览").text() : rights::right("付款开单", "浏览").text())) {
        ShowInfo(CounteractRefusal(entry, QStringLiteral("浏览")));
        return;
    }
    // A selected row can still yield 0, as toLongLong() does for an empty value. Such a partner
    // or, when a single item is charged, such an item opens no bill.
    if (import.ImportCompanyId <= 0 || (items && import.ImportOpenItemId <= 0))
        return;
    FormHost *host = CurrentFormHost();
    // A missing host and a host that reports failure end in the same message.
    if (!host || !host->OpenChargeBillImport(kind, import))
        ShowInfo(QStringLiteral("无法打开%1！").arg(entry));
}

void TForm_AC_Counteract_Query1::EditItem(CounteractItemList *items)
{
    // The row is taken from the list passed in, not from the active tab, so each menu entry stays
    // with its own side.
    const int row = items->selectedRow();
    if (row < 0)
        return;
    if (!HasRight(rights::right("未结应收应付", "修改").text())) {
        ShowInfo(CounteractRefusal(Place, QStringLiteral("修改")));
        return;
    }
    TForm_AC_Counteract_Edit1 editor(this);
    editor.OpenItemId = items->keyAt(row);
    editor.SourceList = items; // its row is read again from the list's own view
    // exec() returns once the dialog has closed, and the editor goes with this call, so its
    // pointer to the list is not kept beyond it.
    editor.exec();
}

void TForm_AC_Counteract_Query1::ShowSourceBill(CounteractItemList *items)
{
    const int row = items->selectedRow();
    if (row < 0)
        return;
    OpenSourceBill(items->fieldValue(row, QStringLiteral("chargetype")).toInt(),
                   items->fieldValue(row, QStringLiteral("referbillid")).toLongLong(), this);
}

void TForm_AC_Counteract_Query1::SendReminder()
{
    const int row = Receivables->selectedRow();
    if (row < 0)
        return;
    // The key is taken before the dialog opens, since the selection may have moved by the time it
    // closes. RewriteRecord is given the item by key, not by row.
    const qint64 item = Receivables->keyAt(row);
    // Sent or not, the row shows the item as it is now (短信 sent: its icon).
    if (RemindOpenItemBySms(item, this))
        Receivables->RewriteRecord(item, false);
}

void TForm_AC_Counteract_Query1::SpdPrint1Click()
{
    // The chosen style's RecID arrives in PrintList, so the right to print is checked after the
    // choice, and for any other caller of PrintList too.
    PopupPrintStyles(SpdPrint1, PrintStyles, [this](int recId) { PrintList(recId); });
}

void TForm_AC_Counteract_Query1::PrintList(int recId)
{
    if (!HasRight(rights::right("未结应收应付", "打印").text())) {
        ShowInfo(CounteractRefusal(Place, QStringLiteral("打印")));
        return;
    }
    // With no rows in the list nothing is printed and no message appears.
    if (listRowCount() == 0)
        return;
    // The list's own condition; the server narrows the print as it narrows the list.
    try {
        // The print gets the condition rather than the rows, so it reads the data afresh and can
        // differ from a list loaded some time ago. Exceptions are caught here because Qt does not
        // support letting them pass out of a slot into its event loop.
        PrintBill(false, 0, ListCondition + ScopeCondition(), recId);
    } catch (const std::exception &e) {
        reportCallFailure(QStringLiteral("打印失败！"), e);
    }
}

} // namespace xh::client
