/*
 * Builds the stocktake bill form, in which each line sets a counted quantity against the book
 * quantity of one warehouse. Lines come from the product picker or from two import dialogs, and
 * all three ways ask storeChosen first because the stock they bring belongs to StoreId.
 * AddBasketRow takes picked products and MergeImportedLines takes imported ones; both keep one
 * line for a product by looking it up before they append. LinePosting then derives the difference
 * and its value. A stored bill keeps its warehouse, and its columns depend on whether it has been
 * audited.
 */
#include "client/stock/St_bal.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/bill/PlainBills.h"
#include "client/frames/records/EnterChain.h"
#include "client/masterdata/imports/Aa_intodata_excel3.h"
#include "client/masterdata/imports/Aa_intodata_txt1.h"
#include "client/masterdata/imports/ImportCalls.h"
#include "client/pickers/Aa_goods_select2.h"

#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <utility>

namespace xh::client {

namespace {

// A field without a value counts as 0 in the reckoning, so a line with no price gets a difference
// value of 0.
double stBalNumber(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// The lines' columns. An audited count shows the book quantity its difference was posted
// against (the stock at the audit) and beside it the one of the count (盘点时帐面), which
// differ when the stock moved between the count and its audit.
QList<LineColumn> stBalLineColumns(bool audited)
{
    using M = ColumnEditMode;
    QList<LineColumn> columns = ProductLineColumns();
    columns
        << LineColumn(QStringLiteral("accqty"), QStringLiteral("帐面数量"), 80, M::ReadOnlyGrey)
        // A count not below 0 (stock_kinds.cpp), a quantity of stock.
        << LineColumn(QStringLiteral("qty"), QStringLiteral("盘点数量"), 80).reading(StockQuantityRule())
        << LineColumn(QStringLiteral("plqty"), QStringLiteral("盈亏数量"), 80, M::ReadOnlyGrey)
        << LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 200);
    // Position 5 counts from the first product column. It falls right behind 帐面数量 only while
    // ProductLineColumns gives four columns, so a change in their number has to be followed here.
    if (audited)
        columns.insert(5, LineColumn(QStringLiteral("countaccqty"), QStringLiteral("盘点时帐面"), 80, M::ReadOnlyGrey));
    return columns;
}

} // namespace

BillFormConfig TForm_ST_Bal::Config()
{
    return PlainBillConfig(QStringLiteral("盘点开单"), Kind(), QStringLiteral("N4"));
}

TForm_ST_Bal::TForm_ST_Bal(QWidget *parent) : TForm_ST_Bal(OpenMode::New, parent) {}

TForm_ST_Bal::TForm_ST_Bal(OpenMode mode, QWidget *parent) : StockBillForm(Config(), Kind(), parent)
{
    setObjectName(QStringLiteral("Form_ST_Bal"));
    BoxOutStore = NewLookupBox(QStringLiteral("BoxOutStore"));
    QLabel *storeLabel = addField(QStringLiteral("盘点仓库："), BoxOutStore, FieldAt(Area::Header, 1, 1));
    storeLabel->setObjectName(QStringLiteral("Label6"));
    storeLabel->setStyleSheet(QStringLiteral("color: red"));
    placeCommonFields(2, QStringLiteral("经办人："));

    SpeedButton2 = addLineButton(QStringLiteral("SpeedButton2"), QStringLiteral("导入"));
    // The form is the menu's parent because QToolButton::setMenu does not take ownership of the
    // menu.
    PMInToData = new QMenu(this);
    PMInToData->setObjectName(QStringLiteral("PMInToData"));
    // Makes a menu entry with its object name and slot. The button's menu and the grid's popup
    // menu each get their own actions, but share the slots, so both ways run the same import.
    const auto item = [this](QMenu *menu, const char *name, const QString &text, void (TForm_ST_Bal::*slot)()) {
        auto *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    N6 = item(PMInToData, "N6", QStringLiteral("从盘点机导入"), &TForm_ST_Bal::N6Click);
    Excel2 = item(PMInToData, "Excel2", QStringLiteral("从Excel导入"), &TForm_ST_Bal::Excel2Click);
    SpeedButton2->setMenu(PMInToData);
    // The button has no click action of its own; pressing it opens the menu at once.
    SpeedButton2->setPopupMode(QToolButton::InstantPopup);
    PopupMenu2->addSeparator();
    N5 = item(PopupMenu2, "N5", QStringLiteral("从盘点机导入"), &TForm_ST_Bal::N6Click);
    Excel1 = item(PopupMenu2, "Excel1", QStringLiteral("从Excel导入"), &TForm_ST_Bal::Excel2Click);

    // The columns start in the form for a bill not yet audited; ShowStoredKindFields replaces them
    // once the state of a loaded bill is known.
    DBGridEh2->setLineColumns(stBalLineColumns(false));

    addLookup(InUseLookup(BoxOutStore, &StoreId, QStringLiteral("aa_store"), QStringLiteral("storeid"),
                          QStringLiteral("该仓库不存在，请重新选择！"), BoxDepartment));
    addLookup(DepartmentLookup(BoxDepartment, &DepartmentId, BoxSalesman));
    // 经办人: any staff member, not only the salesmen.
    LookupBox handler = SalesmanLookup(BoxSalesman, &SalesmanId, &DepartmentId, BoxDepartment, Edit2);
    // The condition is built each time it is asked for and reads DepartmentId through the captured
    // form, so it follows the department chosen at that moment and not the one at construction.
    handler.spec.openCondition = [this](qint64 chosen) { return StBalHandlerOpenCondition(chosen, DepartmentId); };
    handler.spec.searchCondition = [this](const QString &typed) { return StBalHandlerSearchCondition(typed, DepartmentId); };
    addLookup(handler);
    Chain->follow({DateTimePicker1, Edit1, EditOP, BoxOutStore});
    becomeEditor(mode, QStringLiteral("盘点单"), Kind().entry, FailureFocus());
    // These changes need the finished form: they lock or hide controls that a new bill uses.
    if (IsEditor()) {
        setObjectName(QStringLiteral("Form_ST_Bal_Edit1"));
        // A saved bill keeps its warehouse, and takes no import.
        BoxOutStore->setEnabled(false);
        // Enter skips the disabled warehouse box and goes from the operator to the department.
        Chain->link(EditOP, BoxDepartment);
        storeLabel->setStyleSheet(QStringLiteral("color: gray"));
        SpeedButton2->hide();
        // Hiding the button also takes its menu out of reach, but the grid's popup menu stays, so
        // its two import entries are hidden one by one.
        for (QAction *a : {N5, Excel1})
            a->setVisible(false);
    }
}

TForm_ST_Bal::~TForm_ST_Bal() = default;

StBalFields TForm_ST_Bal::Fields() const
{
    // StoreId is 0 while no warehouse is chosen; HeaderChecks refuses such a bill.
    StBalFields f;
    FillCommonFields(f);
    f.storeId = StoreId;
    return f;
}

BillHeaderLists TForm_ST_Bal::NewLists() const
{
    return StBalNewLists(Fields(), signIn().CurrentOperatorId);
}

BillHeaderLists TForm_ST_Bal::ChangedSet(const QVariantHash &loaded) const
{
    return StBalChangedSet(Fields(), loaded);
}

bool TForm_ST_Bal::HeaderChecks()
{
    if (StoreId != 0)
        return true;
    RefuseSave(QStringLiteral("盘点仓库不能为空，请重新选择！"), BoxOutStore);
    return false;
}

void TForm_ST_Bal::ResetKindFields()
{
    // The form may have shown an audited bill before, so the extra column is taken away again.
    DBGridEh2->setLineColumns(stBalLineColumns(false));
    setLookupValue(BoxOutStore, 0, QString());
    const SignInState &s = signIn();
    // With this setting on, a new bill starts with the signed-in operator as its handler and that
    // operator's department; both can still be changed.
    if (s.DefaultSalesman) {
        setLookupValue(BoxSalesman, s.CurrentOperatorId, s.CurrentOperatorName);
        setLookupValue(BoxDepartment, s.CurrentDepartmentId, s.CurrentDepartmentName);
    }
}

void TForm_ST_Bal::ShowStoredKindFields(const QVariantHash &row)
{
    setLookupValue(BoxOutStore, LoadedInt(row, "storeid"), LoadedText(row, "by_store"));
    // Any billstate other than 0 is treated as audited and brings the column with the book
    // quantity of the count.
    DBGridEh2->setLineColumns(stBalLineColumns(LoadedInt(row, "billstate") != 0));
}

QWidget *TForm_ST_Bal::FailureFocus() const
{
    return IsEditor() ? static_cast<QWidget *>(Edit2) : static_cast<QWidget *>(BoxOutStore);
}

QWidget *TForm_ST_Bal::StartFocus() const
{
    // An editor cannot start at the warehouse box, which is disabled there, so it starts at the
    // department.
    return IsEditor() ? static_cast<QWidget *>(BoxDepartment) : static_cast<QWidget *>(BoxOutStore);
}

void TForm_ST_Bal::LinePosting(xh::data::ClientDataSet &lines)
{
    // As the books reckon them (the server keeps the same at the save): the difference of what
    // was counted against the book exactly, its value at the price to four places.
    const double plqty = BillMoney::figureDifference(stBalNumber(lines.value(QStringLiteral("qty"))),
                                                     stBalNumber(lines.value(QStringLiteral("accqty"))));
    lines.setValue(QStringLiteral("plqty"), plqty);
    lines.setValue(QStringLiteral("plamt"), BillMoney::figureProduct(plqty, stBalNumber(lines.value(QStringLiteral("price")))));
}

// The guard shared by the picker and both imports: it tells the user what is missing and returns
// false, and the caller then stops before opening a dialog.
bool TForm_ST_Bal::storeChosen()
{
    if (StoreId != 0)
        return true;
    ShowInfo(QStringLiteral("请先选择盘点仓库！"));
    // An editor's warehouse box is disabled, so the focus is left where it is.
    if (!IsEditor())
        BoxOutStore->setFocus(Qt::OtherFocusReason);
    return false;
}

// A product new to the bill starts with its stock as both book and counted quantity: stock 12
// gives 12 and 12, a difference of 0 until a count is typed. A product that has a line already
// gets the stock as its count, after a question if the two differ.
bool TForm_ST_Bal::AddBasketRow(const QVariantMap &row)
{
    xh::data::ClientDataSet &lines = *ClientDataSet2;
    const qint64 goodsId = row.value(QStringLiteral("goodsid")).toLongLong();
    const double stock = row.value(QStringLiteral("stock")).toDouble();
    if (const int at = lineOfProduct(goodsId); at >= 0) {
        lines.moveTo(at);
        // With 9 counted and 12 in stock the user is asked, and a no leaves the 9. That answer
        // returns true because the row has been dealt with and did not fail.
        const double counted = stBalNumber(lines.value(QStringLiteral("qty")));
        // A count typed for the product is not thrown away unasked.
        if (counted != stock &&
            !AskQuestion(QStringLiteral("产品【%1】已在盘点明细中，盘点数量为%2，是否改为库存数量%3？")
                             .arg(lines.value(QStringLiteral("by_goodsname")).toString(), FloatToText(counted), FloatToText(stock))))
            return true;
        lines.edit();
        lines.setValue(QStringLiteral("qty"), stock);
        return lines.post();
    }
    return AppendPostedLine([&](xh::data::ClientDataSet &l) {
        CopyBasketProduct(l, row);
        for (const auto &[field, from] :
             {std::pair{"accqty", "stock"}, std::pair{"qty", "stock"}, std::pair{"price", "price"}, std::pair{"remark", "remark"}})
            l.setValue(QString::fromLatin1(field), row.value(QString::fromLatin1(from)));
    });
}

// Lays the imported rows over the lines and returns how many lines were added, not how many rows
// were read: two rows of which one product is listed already give 1. The lines that are merely
// updated are not counted.
int TForm_ST_Bal::MergeImportedLines(const xh::data::ClientDataSet &rows)
{
    xh::data::ClientDataSet &lines = *ClientDataSet2;
    // Reads a cell by row number and field name, so the import's current row does not have to
    // move.
    const auto at = [&rows](int r, const char *field) { return rows.valueAt(r, rows.fieldIndex(QString::fromLatin1(field))); };
    int added = 0;
    LineAppendScope scope(this);
    for (int r = 0; r < rows.recordCount(); ++r) {
        const qint64 goodsId = at(r, "goodsid").toLongLong();
        // An imported count replaces the one on the line without a question, unlike a picked
        // product. If a product comes twice in the rows, the later quantity stays.
        if (const int line = lineOfProduct(goodsId); line >= 0) {
            lines.moveTo(line);
            lines.edit();
            lines.setValue(QStringLiteral("qty"), stBalNumber(at(r, "qty")));
            lines.post();
            continue;
        }
        const bool ok = AppendPostedLine([&](xh::data::ClientDataSet &l) {
            l.setValue(QStringLiteral("goodsid"), goodsId);
            for (const char *f : {"by_goodsno", "by_goodsname", "by_goodsmodal", "by_goodsunit"})
                l.setValue(QString::fromLatin1(f), at(r, f).toString());
            // The numbers pass through stBalNumber, so an empty cell is stored as 0 and not as
            // null.
            for (const char *f : {"price", "accqty", "qty", "accamt", "amt"})
                l.setValue(QString::fromLatin1(f), stBalNumber(at(r, f)));
        });
        // A row whose line could not be posted is left out of the count, and the loop goes on with
        // the next one.
        added += ok ? 1 : 0;
    }
    return added;
}

void TForm_ST_Bal::N6Click()
{
    // A line still being edited is posted before the dialog opens, since the merge moves through
    // the same lines. If the posting is refused, the import does not start.
    if (!storeChosen() || !DBGridEh2->postLine())
        return;
    TForm_AA_InToData_Txt1 dialog(this);
    dialog.StoreId = StoreId;
    dialog.StoreName = BoxOutStore->currentText();
    dialog.exec();
    // The rows belong to the dialog, which is destroyed when this method returns, so they are
    // merged before that. The dialog's result is not asked: what its dataset holds after closing
    // is merged, and no rows means no change.
    MergeImportedLines(*dialog.ClientDataSet2);
}

void TForm_ST_Bal::Excel2Click()
{
    if (!storeChosen() || !DBGridEh2->postLine())
        return;
    TForm_AA_InToData_Excel3 dialog(this);
    // The import kind and the warehouse are set before exec, which returns only once the dialog
    // has closed.
    dialog.ImportType = StocktakeImport;
    dialog.StoreId = StoreId;
    dialog.exec();
    MergeImportedLines(*dialog.ClientDataSet2);
}

void TForm_ST_Bal::AddLines()
{
    if (!storeChosen())
        return;
    TForm_AA_Goods_Select2 picker(this);
    // The picker is limited to the counted warehouse, so the stock it returns can serve as the
    // book quantity.
    picker.WarehouseId = StoreId;
    if (!picker.ExecModal())
        return;
    // The scope spans the whole basket. A row that fails does not stop the rows after it, since
    // the result of AddBasketRow is not read.
    LineAppendScope scope(this);
    for (const QVariantMap &row : picker.BasketRows())
        AddBasketRow(row);
}

} // namespace xh::client
