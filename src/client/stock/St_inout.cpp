/*
 * Runs one window that enters a new stock in/out bill or, made in another mode, shows and edits a
 * stored one. ResetBill empties the header and lines for entry, while ShowStoredBill fills the
 * fields from LoadedHeader. The lookups write the chosen ids into InoutTypeId, DepartmentId and
 * SalesmanId, and Fields() gathers these with the date, direction and remark for both save paths.
 * SaveBill passes 0 as the bill id; SaveChangedBill passes BillId and compares with LoadedHeader.
 * StockChecks is handed to both.
 */
#include "client/stock/St_inout.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/BillLineStores.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/bill/PlainBills.h"
#include "client/frames/records/EnterChain.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "client/pickers/Aa_goods_select1.h"

#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <optional>

namespace xh::client {

TForm_ST_Inout::TForm_ST_Inout(QWidget *parent) : TForm_ST_Inout(OpenMode::New, parent) {}

// The build order matters: boxes and buttons must exist before the lookups and the Enter chain
// take their pointers, and becomeEditor gets the mode before IsEditor() is asked.
TForm_ST_Inout::TForm_ST_Inout(OpenMode mode, QWidget *parent)
    : BillForm(PlainBillConfig(QStringLiteral("出入库开单"), Kind(), QStringLiteral("N4")),
               parent)
{
    setObjectName(QStringLiteral("Form_ST_Inout"));
    makeTitleStrip(*this);

    // Each item's data equals its index. BillType() reads the data while ShowStoredBill and
    // ResetBill select by index, so reordering the items would swap the directions.
    BoxBillType = new QComboBox;
    BoxBillType->setObjectName(QStringLiteral("BoxBillType"));
    BoxBillType->addItem(QStringLiteral("入库单"), 0);
    BoxBillType->addItem(QStringLiteral("出库单"), 1);
    BoxInouttype = NewLookupBox(QStringLiteral("BoxInouttype"));
    BoxDepartment = NewLookupBox(QStringLiteral("BoxDepartment"));
    BoxSalesman = NewLookupBox(QStringLiteral("BoxSalesman"));
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);
    addField(QStringLiteral("单据类型："), BoxBillType, FieldAt(Area::Header, 1, 1));
    addField(QStringLiteral("出入库类型："), BoxInouttype, FieldAt(Area::Header, 1, 2));
    addField(QStringLiteral("业务部门："), BoxDepartment, FieldAt(Area::Header, 1, 3));
    addField(QStringLiteral("业务员："), BoxSalesman, FieldAt(Area::Header, 1, 4));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 2, 1, 2));
    setHeaderHeight(80);

    SpeedButton1 = addLineButton(QStringLiteral("SpeedButton1"), QStringLiteral("新增"));
    SpeedButton3 = addLineButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_ST_Inout::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &BillForm::DeleteLineClick);
    LineHint->setText(QStringLiteral("单击右键操作"));
    N2 = BillLineStores::addAllStoresItem(*this, QStringLiteral("N2"), pickStore());

    AddPlainTotals(FieldAt(Area::Money, 1, 1), FieldAt(Area::Money, 1, 2));
    setMoneyHeight(36);

    using M = ColumnEditMode;
    // The warehouse cell takes no typing and is filled through its button. The amount is grey
    // because LinePosting computes it from quantity and price.
    QList<LineColumn> columns{LineColumn(QStringLiteral("by_goodsstore"), QStringLiteral("仓库"), 120, M::ReadOnlyButton)};
    // The server's rules of an in/out line (stock_kinds.cpp, the books): a quantity of stock
    // above 0; a stock-in's price below the bound of prices, a stock-out's (the cost price copied
    // from the product) at most that bound; neither below 0. The price's rule follows 单据类型.
    columns << ProductLineColumns() << LineColumn(QStringLiteral("qty"), QStringLiteral("数量"), 70).reading(StockMoveQuantityRule())
            << LineColumn(QStringLiteral("price"), QStringLiteral("单价"), 80).reading(StockPriceRule())
            << LineColumn(QStringLiteral("amt"), QStringLiteral("金额"), 100, M::ReadOnlyGrey)
            << LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 200);
    DBGridEh2->setLineColumns(columns);
    // The column starts with StockPriceRule, which fits the initial index 0. Choosing 出库单 switches
    // to StockCostPriceRule and going back restores the first. Setting the index from code fires
    // this too, so a stored stock-out gets its rule although its box is disabled.
    connect(BoxBillType, &QComboBox::currentIndexChanged, this,
            [this] { DBGridEh2->setColumnRule(QStringLiteral("price"), BillType() == 1 ? StockCostPriceRule() : StockPriceRule()); });
    connect(DBGridEh2, &BillLineGrid::ellipsisClicked, this,
            [this](const QString &field, int row) { BillLineStores::pickLineStore(*this, field, row, pickStore()); });

    // The tie follows the order in which the buttons are returned: 新单, 保存, 审核, 退出. The three
    // callbacks serve the first three, so a changed order would put a pointer on the wrong button.
    std::tie(BitBtn4, BitBtn1, BitBtn2, BitBtn3) =
        addEntryButtons([this] { ResetBill(); }, [this] { saveAndReset(false); }, [this] { saveAndReset(true); });
    becomeEditor(mode, QStringLiteral("出入库单"), Kind().entry, BoxInouttype);
    // Edit5 and SpeedButton2 are made in this branch and stay null in the entry form, so code
    // shared by both modes must not touch them.
    if (IsEditor()) {
        setObjectName(QStringLiteral("Form_ST_Inout_Edit1"));
        Edit5 = NewTextBox("Edit5", true);
        SpeedButton2 = new QToolButton;
        SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
        SpeedButton2->setText(QStringLiteral("查看引用的原始单据>>"));
        SpeedButton2->setAutoRaise(true);
        addField(QStringLiteral("引用类型："), Edit5, FieldAt(Area::Header, 3, 1));
        attachButton(Edit5, SpeedButton2);
        // The source bill is only shown: a viewer may follow it.
        keepForViewer(SpeedButton2);
        // The third header row with 引用类型 needs more room than the 80 set above for two rows.
        setHeaderHeight(110);
        // The stored bill keeps its direction.
        BoxBillType->setEnabled(false);
        connect(SpeedButton2, &QToolButton::clicked, this, &TForm_ST_Inout::SpeedButton2Click);
    }

    // 出入库类型: only the types of the direction chosen in 单据类型.
    LookupBox type = InUseLookup(BoxInouttype, &InoutTypeId, QStringLiteral("aa_inouttype"), QStringLiteral("inouttypeid"),
                                     QStringLiteral("该出入库类型不存在，请重新选择！"), BoxDepartment);
    // Both conditions are lambdas so that BillType() is read when a condition is asked for; a
    // value taken here would stay at 入库单 after the user changes the direction.
    type.spec.openCondition = [this](qint64 chosen) { return InOutTypeOpenCondition(chosen, BillType()); };
    type.spec.searchCondition = [this](const QString &typed) { return InOutTypeSearchCondition(typed, BillType()); };
    addLookup(type);
    addLookup(DepartmentLookup(BoxDepartment, &DepartmentId, BoxSalesman));
    addLookup(SalesmanLookup(BoxSalesman, &SalesmanId, &DepartmentId, BoxDepartment, Edit2));
    Chain->follow({DateTimePicker1, Edit1, EditOP, BoxBillType, BoxInouttype});
    // 备注 ends in 保存 while it can be pressed (a new bill, a pending one), else in 退出.
    Chain->link(Edit2, EnterChain::firstEnabled({BitBtn1}, BitBtn3));
}

void TForm_ST_Inout::FormShow()
{
    ResetBill();
    FillPrintStyles(Kind().printKind, Kind().printStyles, BoxPrintStyle);
}

// Fills the window from the stored row. LoadedHeader must keep its loaded values afterwards,
// because SaveChangedBill compares the edited fields with it. A bill with billstate 0 and
// referbilltype 21, for example, is not editable, yet its source button is enabled.
void TForm_ST_Inout::ShowStoredBill()
{
    const bool read = LoadStoredBill(Kind().headerView, Kind().headerKey);
    const QVariantHash &row = LoadedHeader;
    // A bill that is gone, audited or made by the server from another bill is only shown.
    setStoredBillState(read && !row.isEmpty(), LoadedInt(row, "billstate") == 0 && LoadedInt(row, "referbilltype") == 0);
    showStoredTitle(row);
    // A stored value other than 1 is shown as 入库单.
    BoxBillType->setCurrentIndex(LoadedInt(row, "billtype") == 1 ? 1 : 0);
    setLookupValue(BoxInouttype, int(LoadedInt(row, "inouttypeid")), LoadedText(row, "by_inouttype"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    Edit2->setText(LoadedText(row, "remark"));
    Edit5->setText(LoadedText(row, "by_referbilltype"));
    SpeedButton2->setEnabled(LoadedInt(row, "referbilltype") != 0);
    BoxInouttype->setFocus(Qt::OtherFocusReason);
    // Comes after the load so that the totals are reckoned from the stored lines.
    RecalcTotals();
}

void TForm_ST_Inout::SpeedButton2Click()
{
    // A bill made from a purchase receipt (1) or return (21) shows that bill.
    const qint64 kind = LoadedInt(LoadedHeader, "referbilltype");
    if (kind == 1 || kind == 21)
        OpenBill(BillTables::Purchase, this, LoadedInt(LoadedHeader, "referbillid"), OpenMode::ViewOnly);
}

// Passes BillId, so the save concerns the stored bill. The lambdas call Fields() when they run and
// so read the header as it stands at that moment.
bool TForm_ST_Inout::SaveChangedBill(bool audit)
{
    const KindSaveCalls calls(
        Kind(), [this] { return StInoutNewLists(Fields(), signIn().CurrentOperatorId); },
        [this](const QVariantHash &loaded) { return StInoutChangedSet(Fields(), loaded); }, audit, BillId,
        signIn().CurrentOperatorId);
    return SaveChanges(calls, LoadedHeader, [this] { return StockChecks(); });
}

int TForm_ST_Inout::BillType() const
{
    return BoxBillType->currentData().toInt();
}

// The ids come from the members whose addresses the constructor gave to the lookups, not from the
// texts shown in the boxes.
StInoutFields TForm_ST_Inout::Fields() const
{
    StInoutFields f;
    f.billDate = DateTimePicker1->date();
    f.billType = BillType();
    f.inoutTypeId = InoutTypeId;
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    f.remark = Edit2->text();
    return f;
}

// Id 0 with an empty text clears a lookup, and BillId returns to 0 because no stored bill is
// shown. Setting the direction back to index 0 also restores the price rule of a stock-in if the
// last bill was a stock-out. The totals come last, after the lines have been emptied.
void TForm_ST_Inout::ResetBill()
{
    ResetPrintTick(HasRight(Kind().entry.right("打印")));
    for (QComboBox *box : {BoxInouttype, BoxDepartment, BoxSalesman})
        setLookupValue(box, 0, QString());
    BillId = 0;
    startTitle(Kind().codeSeries);
    BoxBillType->setCurrentIndex(0);
    Edit2->clear();
    OpenEmptyLines();
    BoxBillType->setFocus(Qt::OtherFocusReason);
    RecalcTotals();
}

// Sets the amount of a line as it is posted: quantity 3 at price 2.50 gives 7.50.
void TForm_ST_Inout::LinePosting(xh::data::ClientDataSet &lines)
{
    BillMoney::postQtyTimesPrice(lines);
}

// Example: 5 pieces of a product for warehouse 1 followed by 3 more for warehouse 1 make one line
// of 8; 3 for warehouse 2 make a second line. The rule is static since it is the same for each
// call.
bool TForm_ST_Inout::AddBasketRow(const QVariantMap &row)
{
    // One line per product and warehouse: a second warehouse's quantity never joins the first's.
    static const BillLineStores::BasketLineRule rule{
        false, true, ProductBasketCopies() + QList<std::pair<const char *, const char *>>{{"qty", "qty"}, {"price", "price"}}};
    return BillLineStores::addBasketRow(*this, row, rule);
}

// The line being edited is posted first. If it is refused, the picker stays closed and the user
// can correct that line before others are added.
void TForm_ST_Inout::SpeedButton1Click()
{
    if (DBGridEh2->postLine())
        PickProductLines(*this, QStringLiteral("成本单价"), true, [this](const QVariantMap &row) { return AddBasketRow(row); });
}

// Wraps the warehouse dialog in a callable, so building the menu item in the constructor opens
// nothing; the dialog appears when the picker is called.
BillLineStores::StorePicker TForm_ST_Inout::pickStore()
{
    return BillLineStores::storePickerOf<DictionaryPick>([this] { return PickStore(this); });
}

// An empty line set has no current row to write to, so the call does nothing then.
void TForm_ST_Inout::SetLineStore(int storeId, const QString &name)
{
    if (!ClientDataSet2->isEmpty())
        BillLineStores::setStore(*this, ClientDataSet2->currentRow(), storeId, name);
}

void TForm_ST_Inout::SetAllLinesStore(int storeId, const QString &name)
{
    BillLineStores::setAllStores(*this, storeId, name);
}

bool TForm_ST_Inout::StockChecks()
{
    return BillLineStores::linesReady(*this);
}

// Differs from SaveChangedBill in passing id 0 and going through SaveNew, which needs no loaded
// row to compare with.
bool TForm_ST_Inout::SaveBill(bool audit)
{
    const KindSaveCalls calls(
        Kind(), [this] { return StInoutNewLists(Fields(), signIn().CurrentOperatorId); },
        [this](const QVariantHash &loaded) { return StInoutChangedSet(Fields(), loaded); }, audit, 0, signIn().CurrentOperatorId);
    return SaveNew(calls, [this] { return StockChecks(); });
}

// SaveBill leaves the window's fields alone; ResetBill is handed over separately as the step that
// starts the next bill.
void TForm_ST_Inout::saveAndReset(bool audit)
{
    SaveAndStartNext(*this, Kind().entry, audit, [this, audit] { return SaveBill(audit); }, BoxInouttype, [this] { ResetBill(); });
}

} // namespace xh::client
