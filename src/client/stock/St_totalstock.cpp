/*
 * Builds the product stock lists: a shared frame for both inquiries, and the window over all
 * warehouses with its lower list. Settings become a list configuration before the frame is
 * constructed; afterwards the frame's overrides turn the selected category, search mode and typed
 * text into conditions through the functions of St_totalstockCalls. Row actions start from
 * SelectedGoodsId and do nothing when it is 0. Selecting a product also drives LoadStoreStock,
 * which refills the lower list.
 */
#include "client/stock/St_totalstock.h"
#include "common/rightcodes.h"

#include "client/stock/St_orderqtydetail1.h"
#include "client/stock/St_stockgroupcondition.h"
#include "client/stock/StockKinds.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/SortedListView.h"
#include "client/pickers/GoodsEditorOpener.h"
#include "client/pickers/ProductPicker.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace xh::client {

StockInquirySettings TotalStockSettings()
{
    StockInquirySettings s;
    s.inquiry = StockInquiry::Total;
    s.caption = QStringLiteral("总库存");
    s.view = QStringLiteral("v_st_totalstock a");
    s.ownFields = QStringLiteral("goodsid,by_goodspic");
    s.orderBy = QStringLiteral("goodsid asc");
    s.pictureRight = rights::right("总库存", "修改").text();
    s.exportRight = rights::right("总库存", "导出").text();
    // The latest purchase price is no amount: its sum would mean nothing.
    s.zeroTotals = {QStringLiteral("by_newprice")};
    return s;
}

// Takes the settings as a parameter and not from the frame, because it runs in the base-class
// initializer, before settings_ exists. What differs between the two inquiries comes from s; the
// rest is fixed here.
ListFrameConfig StockInquiryConfig(const StockInquirySettings &s)
{
    ListFrameConfig c;
    c.caption = s.caption;
    // The caption doubles as the grid's name, so rewording a caption also renames its grid.
    c.gridName = s.caption;
    c.minimumSize = QSize(835, 500);
    c.view = s.view;
    c.ownFields = s.ownFields;
    // SelectedGoodsId passes the row's key on as the product, so the key has to be goodsid; both
    // settings list it among their own fields.
    c.keyField = QStringLiteral("goodsid");
    c.orderBy = s.orderBy;
    c.checkable = false;
    c.sortStyle = ListSortStyle::TextAscendingFirst;
    // The stock's value and the prices in the account's amount decimals.
    c.amountFields = {QStringLiteral("amt"), QStringLiteral("by_costprice"), QStringLiteral("by_newprice")};
    c.rowIcon = GoodsPictureIcon;
    c.categoryTable = QStringLiteral("aa_goodstype");
    c.categoryKey = QStringLiteral("goodstypeid");
    c.rootCondition = QStringLiteral("1=1");
    const QStringList captions = GoodsSearchCaptions();
    // A field's position is its mode number: QueryCondition passes the chooser's index straight on
    // as the mode, so the fields have to be added in caption order with no gaps.
    for (int mode = 0; mode < captions.size(); ++mode) {
        // The conditions are the window's (StockQueryCondition, with the zero-stock fragment).
        c.searchFields << (mode == int(GoodsSearchMode::ShowAll) ? ShowAllSearchField()
                                                                 : ListSearchField{captions[mode], [](const QString &) { return QString(); }});
    }
    c.exportRight = s.exportRight;
    c.exportRefusal = StockWindowRefusal(s.caption, QStringLiteral("导出"));
    c.totalsRow = true;
    c.totalsZeroFields = s.zeroTotals;
    // The stock's value and cost price (made of the prices goods came in at), which 查看库存总价值
    // and 查看入库价 hide, and the latest purchase price, which 查看入库价 hides: no total to whom
    // they are hidden.
    c.figureColumns = {{QStringLiteral("amt"), {rights::Figure::StockValue, rights::Figure::IncomingPrice}},
                       {QStringLiteral("by_costprice"), {rights::Figure::StockValue, rights::Figure::IncomingPrice}},
                       {QStringLiteral("by_newprice"), {rights::Figure::IncomingPrice}}};
    return c;
}

// ------------------------------------------------------------------------ the shared frame

StockInquiryFrame::StockInquiryFrame(const StockInquirySettings &settings, QWidget *parent)
    : ListFrame(StockInquiryConfig(settings), parent), settings_(settings)
{
    Named(PopupMenu1, "AutoResfreshPop1");
    Named(RefreshAction, "Refresh1");
    Named(ExportAction, "N8");
    N1 = AddPopupEntry(QStringLiteral("N1"), QStringLiteral("查看图片"));
    connect(N1, &QAction::triggered, this, &StockInquiryFrame::N1Click);
}

// Returns 0 for no selection, which callers catch together with invalid ids by stopping at any
// value not above 0.
qint64 StockInquiryFrame::SelectedGoodsId() const
{
    const int row = selectedRow();
    return row < 0 ? 0 : keyAt(row);
}

// Keeps "no category selected" apart from a category with an empty level code: only the former
// gives nullopt, and StockShowAllCondition and StockCombinedCondition then leave the category test
// out.
std::optional<QString> StockInquiryFrame::selectedLevelcode() const
{
    const std::optional<NODEDATA> node = SelectedCategory();
    return node ? std::optional<QString>(node->levelcode) : std::nullopt;
}

QString StockInquiryFrame::ShowCondition() const
{
    return StockShowCondition(settings_.inquiry, signIn().HideZeroStock);
}

QString StockInquiryFrame::TreeCondition(const NODEDATA &node, bool root) const
{
    return StockTreeCondition(settings_.inquiry, node.levelcode, root, signIn().HideZeroStock);
}

std::optional<QString> StockInquiryFrame::QueryCondition() const
{
    return StockQueryCondition(settings_.inquiry, ComboBox1->currentIndex(), Edit1->text(), selectedLevelcode(),
                               signIn().HideZeroStock);
}

QString StockInquiryFrame::ShowAllCondition() const
{
    return StockShowAllCondition(settings_.inquiry, selectedLevelcode(), signIn().HideZeroStock);
}

void StockInquiryFrame::N1Click()
{
    const qint64 goodsId = SelectedGoodsId();
    if (goodsId <= 0)
        return;
    // Tested after the selection, so a click without a product stays silent instead of reporting a
    // missing right.
    if (!HasRight(settings_.pictureRight)) {
        ShowInfo(StockWindowRefusal(settings_.caption, QStringLiteral("修改")));
        return;
    }
    ShowPictureManager(PictureOwnerKind::Goods, int(goodsId));
}

void StockInquiryFrame::MovesClick()
{
    const qint64 goodsId = SelectedGoodsId();
    if (goodsId <= 0)
        return;
    OpenRequest request;
    request.owner = this;
    request.id = goodsId;
    request.mode = OpenMode::ViewOnly;
    // The detail is left out altogether when movesStore gives nothing, as in 总库存; 分仓库存 always
    // supplies its chosen id, even 0.
    if (const std::optional<qint64> store = movesStore())
        request.details.insert(QStringLiteral("store"), *store);
    Forms().open(Openable::StockMoves, request);
}

// ------------------------------------------------------------------------ 总库存

TForm_ST_TotalStock::TForm_ST_TotalStock(QWidget *parent) : StockInquiryFrame(TotalStockSettings(), parent)
{
    setObjectName(QStringLiteral("Form_ST_TotalStock"));
    setWindowTitle(settings_.caption);
    SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
    N3 = AddPopupEntry(QStringLiteral("N3"), QStringLiteral("在途量明细"));
    N2 = AddPopupEntry(QStringLiteral("N2"), QStringLiteral("出入库明细"));
    Named(GridConfigAction, "N10");

    PageControl2 = new QTabWidget;
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    ListView2 = new SortedListView;
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setListColumns({{QStringLiteral("仓库"), 100, Qt::AlignLeft}, {QStringLiteral("实际库存"), 80, Qt::AlignRight}});
    PageControl2->addTab(ListView2, QStringLiteral("存放仓库"));
    AddBelowList(PageControl2, true);

    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_ST_TotalStock::SpeedButton4Click);
    connect(N3, &QAction::triggered, this, &TForm_ST_TotalStock::N3Click);
    connect(N2, &QAction::triggered, this, &StockInquiryFrame::MovesClick);
    // The lower list follows the selected product; a page without rows empties it.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm_ST_TotalStock::LoadStoreStock);
    // A model reset clears a selection without emitting selectionChanged, so an empty page needs
    // its own trigger.
    connect(this, &ListFrame::rowsLoaded, this, [this] {
        if (listRowCount() == 0)
            LoadStoreStock();
    });
}

// The parentheses inside this text matter: "and" binds tighter than "or" in SQL, so without them
// products with goodsflag 2 would pass whatever the search and category say.
QString TForm_ST_TotalStock::ScopeCondition() const
{
    return TotalStockKindsCondition;
}

// Takes the product from the current selection, so its triggers need not say which row.
// CurrentGoodsId records it, 0 for none, before the lower list is touched.
void TForm_ST_TotalStock::LoadStoreStock()
{
    const qint64 goodsId = SelectedGoodsId();
    CurrentGoodsId = goodsId;
    if (goodsId <= 0) {
        ListView2->clearRows();
        return;
    }
    const std::optional<xh::DataSet> stores = FetchDataSet(0, QStringLiteral("v_aa_partstorelist"), QStringLiteral("*"),
                                                           QStringLiteral("by_store asc"), 1,
                                                           Equals(QStringLiteral("goodsid"), goodsId));
    if (!stores)
        return;
    ListView2->clearRows();
    for (int r = 0; r < stores->rowCount(); ++r)
        ListView2->addRow({stores->value(r, QStringLiteral("by_store")).toString(),
                           FloatToText(stores->value(r, QStringLiteral("stock")).toDouble())},
                          stores->value(r, QStringLiteral("storeid")));
    ListView2->selectFirst();
}

void TForm_ST_TotalStock::SpeedButton4Click()
{
    ConditionPanelDialog dialog(StockGroupConditions(), this);
    // The inquiry lists stopped products too: 停用标志 is not asked for.
    dialog.disableFields({QStringLiteral("CheckBox24")});
    dialog.exec();
    // Only a cancelled dialog stops here; confirming with nothing ticked still yields a text and
    // reloads the list.
    if (dialog.ConditionText.isEmpty())
        return;
    ApplyListCondition(StockCombinedCondition(dialog.ConditionText, selectedLevelcode(), signIn().HideZeroStock));
}

void TForm_ST_TotalStock::N3Click()
{
    const qint64 goodsId = SelectedGoodsId();
    if (goodsId <= 0)
        return;
    TForm_ST_OrderqtyDetail1 detail(this);
    // With GoodsId left at 0 the detail list would filter on product 0, so it is set before
    // ExecModal runs the window.
    detail.GoodsId = goodsId;
    detail.ExecModal();
}

} // namespace xh::client
