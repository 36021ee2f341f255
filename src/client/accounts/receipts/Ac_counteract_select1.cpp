/*
 * Shows a modal list of one partner's open items and turns the keyword and date boxes above it
 * into the list's condition. Control runs both ways: the dialog creates the list, and the list
 * asks the dialog for partner, side and search whenever it needs a condition, so the caller sets
 * CompanyId and BillType before exec(). Confirming lets the list settle its ticks, records the
 * outcome in Accepted and closes. The ids are then read from the closed but still living dialog.
 */
#include "client/accounts/receipts/Ac_counteract_select1.h"

#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "common/localclock.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

ListFrameConfig openItemListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("选择单据");
    c.minimumSize = QSize(835, 500);
    c.view = QStringLiteral("v_ac_counteract a");
    // What a row needs besides its columns: the source bill (业务明细) and the item itself.
    c.ownFields = QStringLiteral("chargetype,referbillid,counteractid,billtype");
    // TickedOpenItemIds hands these keys back, and ReadOpenItems later finds the items again by
    // them.
    c.keyField = QStringLiteral("counteractid");
    c.codeField = QStringLiteral("billcode");
    c.orderBy = QStringLiteral("counteractid asc");
    c.paged = false;
    c.checkable = true;
    c.rememberQueryField = false;
    c.gridName = OpenItemList::GridName;
    c.amountFields = {QStringLiteral("totalamt"), QStringLiteral("referamt"), QStringLiteral("by_shouldamt")};
    // One keyword box; the picker makes the condition (QueryCondition).
    c.searchFields = {ListSearchField{QStringLiteral("条件"), [](const QString &) { return QString(); }}};
    return c;
}

} // namespace

// ------------------------------------------------------------------------ the list

OpenItemList::OpenItemList(TForm_AC_Counteract_Select1 *picker) : ListFrame(openItemListConfig(), picker), picker_(picker)
{
    setObjectName(QStringLiteral("OpenItemList"));
}

// Shares the path of the menu entry N5, so a double click with no row selected does nothing.
void OpenItemList::ListView1DblClick()
{
    picker_->N5Click();
}

// Reads the picker's fields at each call instead of copying them at construction, because the
// caller sets them only after the constructor has run.
QString OpenItemList::ShowCondition() const
{
    return ConditionBuilder(Equals(QStringLiteral("companyid"), picker_->CompanyId))
        .andClause(Equals(QStringLiteral("billtype"), picker_->BillType))
        .text();
}

std::optional<QString> OpenItemList::QueryCondition() const
{
    return picker_->SearchCondition();
}

// ------------------------------------------------------------------------ the picker

TForm_AC_Counteract_Select1::TForm_AC_Counteract_Select1(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_AC_Counteract_Select1"));
    setWindowTitle(QStringLiteral("选择单据"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // The list gets a pointer to a dialog still being built. SearchCondition dereferences Edit3
    // and CheckBox1, so no search may start before both are assigned below.
    List = new OpenItemList(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);
    setMinimumSize(List->minimumSize());
    resize(List->size());

    // The search line: the keyword, then 制单日期 from and to, then 查询.
    Edit3 = ListFrame::Named(List->Edit1, "Edit3");
    Edit3->setToolTip(QStringLiteral("单据编号/制单人/业务部门/制单日期/提醒日期/备注"));
    SpeedButton3 = List->SpeedButton3;
    CheckBox1 = new QCheckBox(QStringLiteral("制单日期"), List->Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    const auto dateBox = [this](const char *name) {
        auto *d = new QDateEdit(List->Panel1);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    DateTimePicker1 = dateBox("DateTimePicker1");
    DateTimePicker2 = dateBox("DateTimePicker2");
    auto *to = new QLabel(QStringLiteral("至"), List->Panel1);
    // The cast is unchecked and relies on Panel1 being laid out by a QHBoxLayout.
    auto *search = static_cast<QHBoxLayout *>(List->Panel1->layout());
    // Each insert pushes the search button one place right while the index moves along, which
    // keeps the order. With the button at 2, the four widgets take 2 to 5 and the button ends at
    // 6.
    int at = search->indexOf(SpeedButton3);
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox1, DateTimePicker1, to, DateTimePicker2})
        search->insertWidget(at++, w);

    ToolButton1 = List->AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = ListFrame::Named(List->SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));

    // The pop-up: 全选, 全清, 反选, 业务明细, 表格列配置.
    List->RefreshAction->setVisible(false);
    List->ExportAction->setVisible(false);
    N1 = ListFrame::Named(List->TickAllAction, "N1");
    N2 = ListFrame::Named(List->ClearTicksAction, "N2");
    N3 = ListFrame::Named(List->InvertTicksAction, "N3");
    N5 = List->AddPopupEntry(QStringLiteral("N5"), QStringLiteral("业务明细"));
    N7 = ListFrame::Named(List->GridConfigAction, "N7");

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AC_Counteract_Select1::ToolButton1Click);
    connect(N5, &QAction::triggered, this, &TForm_AC_Counteract_Select1::N5Click);
}

// An empty result is valid even when Accepted is true: the operator confirmed without ticking a
// row.
QList<qint64> TForm_AC_Counteract_Select1::TickedOpenItemIds() const
{
    QList<qint64> ids;
    for (int row : List->tickedRows())
        ids << List->keyAt(row);
    return ids;
}

// Starts again from partner and side, so a search can't widen the list beyond them. With no
// keyword and the date box unticked the text equals that of ShowCondition; the dates in the two
// pickers then have no effect.
QString TForm_AC_Counteract_Select1::SearchCondition() const
{
    ConditionBuilder c(ConditionBuilder(Equals(QStringLiteral("companyid"), CompanyId))
                           .andClause(Equals(QStringLiteral("billtype"), BillType))
                           .text());
    // No keyword, no condition: an item whose texts are all empty is still listed.
    const QString keyword = Edit3->text();
    if (!keyword.isEmpty())
        c.andClause(AnyLike({QStringLiteral("a.billcode"), QStringLiteral("a.by_op"), QStringLiteral("a.by_opcode"),
                             QStringLiteral("a.by_department"), QStringLiteral("a.by_departmentcode"), DayText(QStringLiteral("a.billdate")),
                             DayText(QStringLiteral("a.warndate")), QStringLiteral("a.remark")},
                            keyword));
    if (CheckBox1->isChecked())
        c.andClause(DaysBetween(QStringLiteral("a.billdate"), DateTimePicker1->date(), DateTimePicker2->date()));
    return c.text();
}

// Qt sends a show event again when a minimized window is restored, so shown_ limits the defaults
// to the first one and keeps dates the operator has changed. On 17 May the range starts as 1 May
// to 17 May.
void TForm_AC_Counteract_Select1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    const QDate today = xh::localToday();
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
    Edit3->setFocus();
}

void TForm_AC_Counteract_Select1::ToolButton1Click()
{
    // What the operator did last: the rows ticked, or the one item his keyword finds, or the row
    // he chose, ticked; a keyword of no item is refused, one of several items waits for his pick.
    if (!List->TakeTicks(QStringLiteral("billcode"), QStringLiteral("该单据不存在，请重新选择！")))
        return;
    // Rows without a tick are an answer too (the caller adds nothing); an empty list is none.
    Accepted = List->listRowCount() > 0;
    // Both branches close the dialog. With 12 rows and no tick Accepted is true; with no rows it
    // is false, and PickOpenItems then reports a cancel.
    if (Accepted)
        accept();
    else
        reject();
}

// Both fields read here must stay in ownFields of the list's configuration, as they identify the
// bill to open.
void TForm_AC_Counteract_Select1::N5Click()
{
    const int row = List->selectedRow();
    if (row < 0)
        return;
    OpenSourceBill(List->fieldValue(row, QStringLiteral("chargetype")).toInt(),
                   List->fieldValue(row, QStringLiteral("referbillid")).toLongLong(), this);
}

} // namespace xh::client
