/*
 * Offers parts and materials in a paged list, collects the chosen ones in a basket and shows one
 * product's stock per warehouse on a further tab. Selecting a list row sets SelectedGoodsId;
 * LoadStoreStock reads that product's stock and only on success copies the id to StockGoodsId. A
 * double click on a warehouse goes by StockGoodsId, so it reaches the basket row of the product
 * really shown. PickProductLines runs the picker over a bill and passes the confirmed rows on.
 */
#include "client/frames/bill/PlainBills.h"
#include "client/pickers/Aa_goods_select1.h"

#include "client/pickers/ProductPickerCalls.h"

#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/BillLineGrid.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListSort.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_Goods_Select1::TForm_AA_Goods_Select1(QWidget *parent)
    : PricedGoodsPicker(QStringLiteral("选择配件和材料"), QStringLiteral("Form_AA_Goods_Select1"), GridName, GoodsSelect1Fields, 1, parent)
{
    AddPopupSeparator();

    CheckBox1 = AddHideZeroStockBox();

    using M = ColumnEditMode;
    SetBasketColumns({
        LineColumn(QStringLiteral("store"), QStringLiteral("仓库"), 80, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("tablecode"), QStringLiteral("编号"), 80, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("name"), QStringLiteral("名称"), 120, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("goodsmodal"), QStringLiteral("型号"), 120, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("goodsunit"), QStringLiteral("单位"), 40, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("goodsbrand"), QStringLiteral("品牌"), 70, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("goodscolor"), QStringLiteral("颜色"), 70, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("qty"), QStringLiteral("数量"), 45).reading(StockQuantityRule()),
        LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 100),
    });

    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    auto *stockLayout = new QVBoxLayout(TabSheet3);
    stockLayout->setContentsMargins(0, 0, 0, 0);
    ListView2 = new QTableWidget(0, 2, TabSheet3);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setToolTip(QStringLiteral("双击选择仓库"));
    ListView2->setHorizontalHeaderLabels({QStringLiteral("仓库名称"), QStringLiteral("实际库存")});
    ListView2->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ListView2->setColumnWidth(0, 200);
    ListView2->setColumnWidth(1, 100);
    ListView2->verticalHeader()->hide();
    ListView2->setAlternatingRowColors(true);
    ApplyListLook(ListView2);
    stockLayout->addWidget(ListView2);
    PageControl2->addTab(TabSheet3, QStringLiteral("分仓库存"));

    // The stock is read only while its tab is in front, so moving through the list on another tab
    // costs no server call. The row count is checked because SelectedGoodsId outlives a reload and
    // could otherwise bring up an earlier product beside an empty list.
    connect(PageControl2, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl2->widget(index) == TabSheet3 && listRowCount() > 0)
            LoadStoreStock();
    });
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = selectedRow();
        if (row < 0)
            return;
        SelectedGoodsId = fieldValue(row, QStringLiteral("goodsid")).toInt();
        if (PageControl2->currentWidget() == TabSheet3)
            LoadStoreStock();
    });
    connect(ListView2, &QTableWidget::cellDoubleClicked, this, [this] { ListView2DblClick(); });
    // New list rows empty the stock tab, so no warehouse can be picked there for a product of the
    // previous page until stock is loaded again.
    connect(this, &ListFrame::rowsLoaded, this, &TForm_AA_Goods_Select1::ClearStoreStock);
}

// Runs at the first show and not in the constructor because the opener sets ChooseWarehouse only
// after construction.
void TForm_AA_Goods_Select1::PricedFirstShow()
{
    DBGridEh2->setColumnHidden(DBGridEh2->columnOf(QStringLiteral("store")), ChooseWarehouse == 0);
    // The blocker keeps the starting value from acting like a click by the operator; it lasts to
    // the end of the method.
    const QSignalBlocker quiet(CheckBox1);
    CheckBox1->setChecked(signIn().HideZeroStock);
}

QString TForm_AA_Goods_Select1::PageCondition(const QString &listWhere) const
{
    return GoodsSelect1PageCondition(listWhere, CheckBox1->isChecked());
}

// A product already in the basket has its quantity raised and gets no second line. This is decided
// per row, so the same product twice in shownRows gives one line as well.
void TForm_AA_Goods_Select1::FillBasket(const QList<int> &shownRows)
{
    using V = BasketValue;
    for (int r : shownRows) {
        if (RaiseBasketQuantity(fieldValue(r, QStringLiteral("goodsid")).toInt()))
            continue;
        // The copy list names fixed fields, while the price column depends on PriceField, so the
        // price is set separately in the callback.
        AppendBasketLine(r, StoreProductCopies() + QList<BasketCopy>{{"stock", "stock", V::Number}},
                         [&](xh::data::ClientDataSet &ds) { ds.setValue(QStringLiteral("price"), fieldValue(r, PriceField).toDouble()); });
    }
}

void TForm_AA_Goods_Select1::ClearStoreStock()
{
    ListView2->setRowCount(0);
    StockGoodsId = 0;
}

// Leaves before touching the table when no product is selected or the read fails. If product 12 is
// shown and the read for 15 fails, the rows and StockGoodsId both stay at 12, and a double click
// still writes to the line of 12.
void TForm_AA_Goods_Select1::LoadStoreStock()
{
    if (SelectedGoodsId <= 0)
        return;
    xh::DataSet rows;
    // Should the read fail, the list keeps what it showed.
    if (!RunCall(
            ReadFailedText, [&](auto &proxy) { rows = proxy.AA_GetDataSet(StoreStockRequest(SelectedGoodsId)); },
            CallFailureTold::Logged))
        return;
    // Repainting is held back while the rows are rebuilt. Both early returns lie above this line,
    // so updates are always switched on again below.
    ListView2->setUpdatesEnabled(false);
    ListView2->setRowCount(0);
    ListView2->setRowCount(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        auto *store = new QTableWidgetItem(rows.value(r, QStringLiteral("by_store")).toString());
        // The warehouse id travels with the name cell; ListView2DblClick reads it back from
        // Qt::UserRole of column 0, so role and column must agree in both places.
        store->setData(Qt::UserRole, rows.value(r, QStringLiteral("storeid")).toInt());
        store->setData(Qt::UserRole + 1, rows.value(r, QStringLiteral("partstoreid")).toInt());
        store->setFlags(store->flags() & ~Qt::ItemIsEditable);
        auto *stock = new QTableWidgetItem(rows.value(r, QStringLiteral("stock")).toString());
        stock->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        stock->setFlags(stock->flags() & ~Qt::ItemIsEditable);
        ListView2->setItem(r, 0, store);
        ListView2->setItem(r, 1, stock);
    }
    if (rows.rowCount() > 0)
        ListView2->setCurrentCell(0, 0);
    ListView2->setUpdatesEnabled(true);
    StockGoodsId = SelectedGoodsId;
}

// Does nothing unless a warehouse row is current, the opener chooses warehouses, stock is loaded
// and the basket is open.
void TForm_AA_Goods_Select1::ListView2DblClick()
{
    const int row = ListView2->currentRow();
    if (row < 0 || ChooseWarehouse == 0 || StockGoodsId <= 0 || !ClientDataSet2->isActive())
        return;
    // The warehouse goes to the basket row of the product whose stock is shown, not to
    // whichever row happens to be current; without such a row nothing changes.
    if (!ClientDataSet2->locate(QStringLiteral("goodsid"), StockGoodsId))
        return;
    const QTableWidgetItem *store = ListView2->item(row, 0);
    DBGridEh2->postLine();
    if (!ClientDataSet2->edit())
        return;
    // Id and name are written in the same edit so that they cannot name different warehouses; if
    // edit() is refused, neither changes.
    ClientDataSet2->setValue(QStringLiteral("storeid"), store->data(Qt::UserRole).toInt());
    ClientDataSet2->setValue(QStringLiteral("store"), store->text());
    ClientDataSet2->post();
    PageControl2->setCurrentWidget(TabSheet2);
}

// The caption and ChooseWarehouse are set before ExecModal because the first show reads
// ChooseWarehouse. The append scope opens only after confirmation and closes on return. The result
// of add is not looked at: one row answering false does not stop the next, and true here means
// confirmed, not that every row was added.
bool PickProductLines(BillForm &form, const QString &priceCaption, bool chooseWarehouse,
                      const std::function<bool(const QVariantMap &)> &add)
{
    TForm_AA_Goods_Select1 picker(&form);
    picker.PriceCaption = priceCaption;
    picker.ChooseWarehouse = chooseWarehouse ? 1 : 0;
    if (!picker.ExecModal())
        return false;
    BillForm::LineAppendScope scope(&form);
    for (const QVariantMap &row : picker.BasketRows())
        add(row);
    return true;
}

} // namespace xh::client
