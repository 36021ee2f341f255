/*
 * Builds the transfer bill form for entry, editing and viewing, and adds the two warehouses to
 * what the common stock bill form does. The constructor lays out the boxes, ties each lookup to
 * its id member, and lets the open mode adapt the result. From then on OutStoreId and InStoreId
 * are the state that matters: the checks, the save lists and the product picker read the ids, not
 * the texts in the boxes. Picked products reach the lines through AddLines and AddBasketRow, and
 * LinePosting keeps their amounts.
 */
#include "client/stock/St_allot.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/PlainBills.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/records/EnterChain.h"
#include "client/pickers/Aa_goods_select2.h"

#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <utility>

namespace xh::client {

BillFormConfig TForm_ST_Allot::Config()
{
    return PlainBillConfig(QStringLiteral("调拨开单"), Kind(), QStringLiteral("N4"));
}

TForm_ST_Allot::TForm_ST_Allot(QWidget *parent) : TForm_ST_Allot(OpenMode::New, parent) {}

TForm_ST_Allot::TForm_ST_Allot(OpenMode mode, QWidget *parent) : StockBillForm(Config(), Kind(), parent)
{
    setObjectName(QStringLiteral("Form_ST_Allot"));
    BoxBillType = new QComboBox;
    BoxBillType->setObjectName(QStringLiteral("BoxBillType"));
    BoxBillType->addItem(QStringLiteral("正常调拨"), 0);
    BoxOutStore = NewLookupBox(QStringLiteral("BoxOutStore"));
    BoxInStore = NewLookupBox(QStringLiteral("BoxInStore"));
    QLabel *typeLabel = addField(QStringLiteral("单据类型："), BoxBillType, FieldAt(Area::Header, 1, 1));
    typeLabel->setObjectName(QStringLiteral("Label11"));
    typeLabel->setStyleSheet(QStringLiteral("color: gray"));
    addMandatoryField(QStringLiteral("调出仓库："), BoxOutStore, FieldAt(Area::Header, 1, 2));
    addMandatoryField(QStringLiteral("调入仓库："), BoxInStore, FieldAt(Area::Header, 1, 3));
    placeCommonFields(4);
    // activated comes from a choice by the user and not from setCurrentIndex. With
    // currentIndexChanged instead, showing a stored bill could empty its warehouses through
    // BoxBillTypeChange.
    connect(BoxBillType, &QComboBox::activated, this, &TForm_ST_Allot::BoxBillTypeChange);

    DBGridEh2->setLineColumns(ProductLineColumns()
                              // A quantity of stock above 0 (stock_kinds.cpp, the books).
                              << LineColumn(QStringLiteral("qty"), QStringLiteral("数量"), 55).reading(StockMoveQuantityRule())
                              << LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 200));

    const QString missing = QStringLiteral("该仓库不存在，请重新选择！");
    addLookup(InUseLookup(BoxOutStore, &OutStoreId, QStringLiteral("aa_store"), QStringLiteral("storeid"), missing, BoxInStore));
    addLookup(InUseLookup(BoxInStore, &InStoreId, QStringLiteral("aa_store"), QStringLiteral("storeid"), missing, BoxDepartment));
    addLookup(DepartmentLookup(BoxDepartment, &DepartmentId, BoxSalesman));
    addLookup(SalesmanLookup(BoxSalesman, &SalesmanId, &DepartmentId, BoxDepartment, Edit2));
    Chain->follow({DateTimePicker1, Edit1, EditOP, BoxBillType, BoxOutStore});
    // This comes after the boxes, lookups and Enter chain exist, since the editor changes below
    // adjust what was built above. IsEditor is asked only after the mode has been applied.
    becomeEditor(mode, QStringLiteral("调拨单"), Kind().entry, FailureFocus());
    if (IsEditor()) {
        setObjectName(QStringLiteral("Form_ST_Allot_Edit1"));
        // The stored bill keeps its type.
        BoxBillType->setEnabled(false);
        // The Enter key goes from the operator straight to the out warehouse, past the type box
        // that was just disabled.
        Chain->link(EditOP, BoxOutStore);
    }
}

TForm_ST_Allot::~TForm_ST_Allot() = default;

StAllotFields TForm_ST_Allot::Fields() const
{
    // The common fields are filled by the base form; this adds the two warehouse ids, with 0 for
    // one that is not chosen. Both save lists start from this result, so a new header field has to
    // be set here to be sent.
    StAllotFields f;
    FillCommonFields(f);
    f.outStoreId = OutStoreId;
    f.inStoreId = InStoreId;
    return f;
}

BillHeaderLists TForm_ST_Allot::NewLists() const
{
    return StAllotNewLists(Fields(), signIn().CurrentOperatorId);
}

BillHeaderLists TForm_ST_Allot::ChangedSet(const QVariantHash &loaded) const
{
    return StAllotChangedSet(Fields(), loaded);
}

void TForm_ST_Allot::BoxBillTypeChange()
{
    // Id 0 and an empty text together mean no warehouse, so HeaderChecks refuses the bill until
    // both are chosen again.
    setLookupValue(BoxOutStore, 0, QString());
    setLookupValue(BoxInStore, 0, QString());
}

bool TForm_ST_Allot::HeaderChecks()
{
    // The two checks for an empty warehouse come before the comparison. With neither chosen both
    // ids are 0, and comparing first would report equal warehouses instead of missing ones.
    if (OutStoreId == 0) {
        RefuseSave(QStringLiteral("调出仓库不能为空，请重新选择！"), BoxOutStore);
        return false;
    }
    if (InStoreId == 0) {
        RefuseSave(QStringLiteral("调入仓库不能为空，请重新选择！"), BoxInStore);
        return false;
    }
    // Goods moved into the warehouse they leave would move nowhere.
    if (OutStoreId == InStoreId) {
        RefuseSave(QStringLiteral("调出仓库与调入仓库不能相同，请重新选择！"), BoxInStore);
        return false;
    }
    return true;
}

void TForm_ST_Allot::ResetKindFields()
{
    // Setting the index does not run BoxBillTypeChange, so the warehouses are emptied here as
    // well.
    BoxBillType->setCurrentIndex(0);
    setLookupValue(BoxOutStore, 0, QString());
    setLookupValue(BoxInStore, 0, QString());
}

void TForm_ST_Allot::ShowStoredKindFields(const QVariantHash &row)
{
    // The box lists type 0 alone. A stored bill of another type gets index -1 and shows an empty
    // box, not the wrong name.
    BoxBillType->setCurrentIndex(LoadedInt(row, "billtype") == 0 ? 0 : -1);
    setLookupValue(BoxOutStore, LoadedInt(row, "outstoreid"), LoadedText(row, "by_outstore"));
    setLookupValue(BoxInStore, LoadedInt(row, "instoreid"), LoadedText(row, "by_instore"));
}

QWidget *TForm_ST_Allot::FailureFocus() const
{
    return BoxOutStore;
}

QWidget *TForm_ST_Allot::StartFocus() const
{
    // An editor starts at the out warehouse because its type box is disabled and cannot take the
    // focus. The casts give both branches of the conditional one pointer type.
    return IsEditor() ? static_cast<QWidget *>(BoxOutStore) : static_cast<QWidget *>(BoxBillType);
}

void TForm_ST_Allot::LinePosting(xh::data::ClientDataSet &lines)
{
    // The amount has no column in the grid, yet it is reckoned at each posting so that it follows
    // a changed quantity.
    BillMoney::postQtyTimesPrice(lines);
}

bool TForm_ST_Allot::AddBasketRow(const QVariantMap &row)
{
    // A product has one line: with 3 on the line and 2 picked, the line holds 5 and keeps its own
    // price and remark.
    if (const int at = lineOfProduct(row.value(QStringLiteral("goodsid")).toLongLong()); at >= 0)
        return AddToLineQuantity(at, row.value(QStringLiteral("qty")));
    return AppendPostedLine([&](xh::data::ClientDataSet &l) {
        CopyBasketProduct(l, row);
        for (const char *field : {"qty", "price", "remark"})
            l.setValue(QString::fromLatin1(field), row.value(QString::fromLatin1(field)));
    });
}

void TForm_ST_Allot::AddLines()
{
    // The picker offers the products of one warehouse, so the out warehouse has to be known before
    // it opens.
    if (OutStoreId == 0) {
        ShowInfo(QStringLiteral("请先选择调出仓库！"));
        BoxOutStore->setFocus(Qt::OtherFocusReason);
        return;
    }
    TForm_AA_Goods_Select2 picker(this);
    picker.WarehouseId = OutStoreId;
    if (!picker.ExecModal())
        return;
    // The scope object lives until the method returns and so spans the whole basket, not a single
    // row.
    LineAppendScope scope(this);
    for (const QVariantMap &row : picker.BasketRows())
        AddBasketRow(row);
}

} // namespace xh::client
