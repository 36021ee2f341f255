/*
 * Lets the operator collect products from a list into a basket and hands the basket's rows to the
 * bill. Chosen rows pass through AddToBasket to FillBasket; AppendBasketLine and
 * RaiseBasketQuantity are the two ways to write a line, and BasketRows reads the result. Tree,
 * keyword and first-show conditions are kept in ListWhere, from which PageCondition makes the
 * list's full condition. The first show must lay out the basket before anything can be added.
 * PricedGoodsPicker supplies the conditions for goods and settles its price field at that first
 * show.
 */
#include "client/pickers/ProductPicker.h"
#include "common/rightcodes.h"

#include "client/pickers/GoodsEditorOpener.h"
#include "client/pickers/ProductPickerCalls.h"

#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/bill/BillMoneyEdits.h"

#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QLayout>
#include <QAction>
#include <QLineEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

using xh::data::ClientDataSet;

namespace {

QString productPickerRefusal(const QString &action)
{
    return RightToAddText(QStringLiteral("基础数据->产品目录"), action);
}

} // namespace

// The icon depends on by_goodspic: 0, a negative number or no value gives an empty icon, and so
// does a call made while Form_XT_ShareControl does not exist.
QIcon GoodsPictureIcon(const ListRowsModel &rows, int row)
{
    if (!Form_XT_ShareControl || rows.value(row, QStringLiteral("by_goodspic")).toInt() <= 0)
        return QIcon();
    return Form_XT_ShareControl->ImgShowPic.images.value(1);
}

ListFrameConfig ProductPicker::PickerConfig(const QString &caption, const QString &view, const QString &ownFields,
                                            const QString &keyField, const QString &codeField, const QString &gridName)
{
    ListFrameConfig c;
    c.caption = caption;
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = view;
    c.ownFields = ownFields;
    c.keyField = keyField;
    c.codeField = codeField;
    // Sorted by whatever key the picker names: goodsid gives "goodsid asc".
    c.orderBy = keyField + QStringLiteral(" asc");
    c.checkable = false;
    c.busyHint = false;
    c.gridName = gridName;
    c.sortStyle = ListSortStyle::TextAscendingFirst;
    // Cost prices in the account's amount decimals.
    c.amountFields = {QStringLiteral("costprice"), QStringLiteral("by_costprice")};
    c.searchLabel = QString();
    // One keyword box tied to no field; QueryCondition builds the condition from its text.
    c.searchFields = {{QString(), {}}};
    c.rememberQueryField = false;
    c.categoryTable = QStringLiteral("aa_goodstype");
    c.categoryKey = QStringLiteral("goodstypeid");
    c.rowIcon = GoodsPictureIcon;
    return c;
}

ProductPicker::ProductPicker(ListFrameConfig config, int editorCallerKind, QWidget *parent)
    : ListFrame(std::move(config), parent), editorCallerKind_(editorCallerKind)
{
    Edit3 = Named(Edit1, "Edit3");
    ListView1->setToolTip(QStringLiteral("双击选择产品；单击右键查看产品图片"));
    // Kind 0 makes a picker without 新增 and 修改. The two buttons are made together or not at all,
    // and UpdateOpenerEntries relies on that.
    if (editorCallerKind_ != 0) {
        ToolButton7 = AddToolButton(QStringLiteral("ToolButton7"), QStringLiteral("新增"));
        ToolButton8 = AddToolButton(QStringLiteral("ToolButton8"), QStringLiteral("修改"));
        connect(ToolButton7, &QToolButton::clicked, this, &ProductPicker::ToolButton7Click);
        connect(ToolButton8, &QToolButton::clicked, this, &ProductPicker::ToolButton8Click);
    }
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));

    // The pop-up: 全选, 浏览图片 and, with a grid of its own, 表格列配置.
    RefreshAction->setVisible(false);
    RefreshAction->setEnabled(false);
    ExportAction->setVisible(false);
    N1 = AddPopupEntry(QStringLiteral("N1"), QStringLiteral("全选"));
    AddPopupSeparator();
    N3 = AddPopupEntry(QStringLiteral("N3"), QStringLiteral("浏览图片"));

    // The basket under the list.
    PageControl2 = new QTabWidget(Panel2);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *basketLayout = new QVBoxLayout(TabSheet2);
    basketLayout->setContentsMargins(0, 0, 0, 0);
    // The basket's data belongs to the picker and its grid to the tab page. The dataset stays
    // inactive until PrepareBasket has filled in its fields at the first show.
    ClientDataSet2 = new ClientDataSet(this);
    ClientDataSet2->setObjectName(QStringLiteral("ClientDataSet2"));
    DBGridEh2 = new BillLineGrid(TabSheet2);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setToolTip(QStringLiteral("双击删除"));
    DBGridEh2->setDataSet(ClientDataSet2);
    basketLayout->addWidget(DBGridEh2);
    PageControl2->addTab(TabSheet2, QStringLiteral("已选择"));
    // The cast is unchecked: Panel2 must keep a QVBoxLayout, with ListView1 in it, for the basket
    // to be placed below the list.
    auto *right = static_cast<QVBoxLayout *>(Panel2->layout());
    // List and basket share the height 3 to 2: of 500 pixels to divide, about 300 go to the list
    // and 200 to the basket.
    right->setStretchFactor(ListView1, 3);
    right->addWidget(PageControl2, 2);

    connect(ToolButton1, &QToolButton::clicked, this, &ProductPicker::ToolButton1Click);
    connect(N1, &QAction::triggered, this, &ProductPicker::N1Click);
    connect(N3, &QAction::triggered, this, &ProductPicker::N3Click);
    // A double click deletes the basket row, after the click itself is done with it.
    connect(
        DBGridEh2, &BillLineGrid::lineDoubleClicked, this, [this] { DBGridEh2->deleteLine(); }, Qt::QueuedConnection);
    UpdateOpenerEntries();
}

void ProductPicker::SetBasketColumns(const QList<LineColumn> &columns)
{
    DBGridEh2->setLineColumns(columns);
}

void ProductPicker::UpdateOpenerEntries()
{
    // Testing ToolButton7 alone is enough, since ToolButton8 is made with it. Both follow whether
    // the goods editor can be opened at this moment, which is why each show asks again.
    if (ToolButton7) {
        const bool editor = GoodsEditorAvailable();
        ToolButton7->setEnabled(editor);
        ToolButton8->setEnabled(editor);
    }
    N3->setEnabled(PictureManagerAvailable());
}

void ProductPicker::showEvent(QShowEvent *event)
{
    // The flag is set before FirstShow runs, so a show event arriving during the first one does
    // not repeat the first-time steps. FirstShow comes before the frame's own showEvent because it
    // may still change the fields the list reads, as PricedGoodsPicker does.
    const bool first = !shownOnce_;
    shownOnce_ = true;
    if (first)
        FirstShow();
    UpdateOpenerEntries();
    if (first)
        PrepareBasket();
    ListFrame::showEvent(event);
}

// Toggling the box rebuilds the condition from the stored ListWhere, so the last search stays in
// force even if the text in Edit3 has been changed since. The box itself has to be taken into
// account by PageCondition.
QCheckBox *ProductPicker::AddHideZeroStockBox()
{
    auto *box = new QCheckBox(QStringLiteral("隐藏零库存"), TabSheet1);
    box->setObjectName(QStringLiteral("CheckBox1"));
    TabSheet1->layout()->addWidget(box);
    connect(box, &QCheckBox::toggled, this, [this] { RefreshPageCondition(); });
    return box;
}

// A failure is logged without a message to the operator and leaves ClientDataSet2 inactive.
// AddToBasket, BasketRows and ToolButton1Click therefore test isActive before they use it.
void ProductPicker::PrepareBasket()
{
    // The empty basket with the fields the bills read, as the server lays it out.
    // Should it fail, the picker stays usable for looking; nothing can be chosen.
    ReadPacked(*ClientDataSet2, ReadFailedText, [](auto &proxy) { proxy.TT_Tmp(QJsonArray()); }, CallFailureTold::Logged);
}

// ------------------------------------------------------------------------ conditions

QString ProductPicker::selectedLevelCode() const
{
    const std::optional<NODEDATA> node = SelectedCategory();
    return node ? node->levelcode : QString();
}

QString ProductPicker::TreeCondition(const NODEDATA &node, bool root) const
{
    // The method is const, yet it has to remember the condition for RefreshPageCondition; hence
    // the cast. The root passes an empty level code, so the condition is not tied to one category.
    auto *self = const_cast<ProductPicker *>(this);
    self->ListWhere = TreeWhere(root ? QString() : node.levelcode);
    return PageCondition(ListWhere);
}

std::optional<QString> ProductPicker::QueryCondition() const
{
    auto *self = const_cast<ProductPicker *>(this);
    // The keyword is combined with the category selected in the tree; with none selected the level
    // code is empty. The result is also kept in ListWhere, replacing the condition of an earlier
    // tree click.
    self->ListWhere = KeywordWhere(selectedLevelCode(), Edit3->text());
    return PageCondition(ListWhere);
}

QString ProductPicker::ShowCondition() const
{
    auto *self = const_cast<ProductPicker *>(this);
    // The starting condition is stored like the others, so the zero stock box works before any
    // search has been made.
    self->ListWhere = FirstWhere();
    return PageCondition(ListWhere);
}

void ProductPicker::RefreshPageCondition()
{
    // Works from ListWhere and not from the old ListCondition; otherwise each toggle would add its
    // part to a condition that already has one.
    ListCondition = PageCondition(ListWhere);
}

// ------------------------------------------------------------------------ the basket

void ProductPicker::AddToBasket(const QList<int> &shownRows)
{
    // An inactive basket has no fields to write to, so the rows are dropped without a message.
    if (shownRows.isEmpty() || !ClientDataSet2->isActive())
        return;
    // A basket cell holding a text its column refuses is refused where it is first.
    if (!DBGridEh2->postLine())
        return;
    // Painting is off for both grids while the rows go in, so that 全选 does not redraw them for
    // every line.
    DBGridEh2->setUpdatesEnabled(false);
    ListView1->setUpdatesEnabled(false);
    try {
        FillBasket(shownRows);
    } catch (...) {
        // Painting must be turned on again on this path too, or both grids would stay frozen after
        // a failed fill. The exception then goes on to the caller.
        DBGridEh2->setUpdatesEnabled(true);
        ListView1->setUpdatesEnabled(true);
        throw;
    }
    DBGridEh2->setUpdatesEnabled(true);
    ListView1->setUpdatesEnabled(true);
}

QList<ProductPicker::BasketCopy> ProductPicker::StoreProductCopies()
{
    // The copies shared by pickers that list products by store. Some fields have a by_ name on one
    // side, such as store and by_store; AppendBasketLine reads listField and writes basketField,
    // so the order within a pair matters.
    return {{"storeid", "storeid", BasketValue::Integer},
            {"store", "by_store"},
            {"tablecode", "tablecode"},
            {"name", "name"},
            {"goodsmodal", "goodsmodal"},
            {"goodsunit", "by_goodsunit"},
            {"goodsbrand", "by_goodsbrand"},
            {"goodscolor", "by_goodscolor"}};
}

// Writes a new line in a fixed order: goodsid and quantity 1, then the copies, then more. A later
// step can overwrite an earlier one, so more may replace the quantity or a copied value.
void ProductPicker::AppendBasketLine(int shownRow, const QList<BasketCopy> &copies,
                                     const std::function<void(xh::data::ClientDataSet &)> &more)
{
    const int goodsId = fieldValue(shownRow, QStringLiteral("goodsid")).toInt();
    DBGridEh2->appendLine(
        [&](xh::data::ClientDataSet &ds) {
            ds.setValue(QStringLiteral("goodsid"), goodsId);
            ds.setValue(QStringLiteral("qty"), 1.0);
            for (const BasketCopy &c : copies) {
                const QVariant v = fieldValue(shownRow, QString::fromLatin1(c.listField));
                const QString field = QString::fromLatin1(c.basketField);
                switch (c.kind) {
                case BasketValue::Text:
                    ds.setValue(field, v.toString());
                    break;
                case BasketValue::Integer:
                    ds.setValue(field, v.toInt());
                    break;
                case BasketValue::Number:
                    ds.setValue(field, v.toDouble());
                    break;
                case BasketValue::NumberOrUnknown:
                    // An unknown number stays empty in the basket, where Number would turn it into
                    // 0. A real 0 is kept as 0 by both.
                    ds.setValue(field, v.isNull() ? QVariant() : QVariant(v.toDouble()));
                    break;
                case BasketValue::Flag:
                    // A value of 0 or none gives false; another whole number, such as 1 or 2,
                    // gives true.
                    ds.setValue(field, v.toInt() != 0);
                    break;
                }
            }
            if (more)
                more(ds);
        },
        true);
}

// Returns false when the basket has no line of the product or the line cannot be edited, so the
// caller can tell that nothing was raised. The search goes by goodsid alone, which suits a basket
// with one line for each product, whatever its store.
bool ProductPicker::RaiseBasketQuantity(int goodsId)
{
    if (!ClientDataSet2->locate(QStringLiteral("goodsid"), goodsId))
        return false;
    if (!ClientDataSet2->edit())
        return false;
    // Added as the books add (a typed 0.14 and one more make 1.14): the bill sends it as it is.
    ClientDataSet2->setValue(QStringLiteral("qty"), BillMoney::figureSum(ClientDataSet2->asFloat(QStringLiteral("qty")), 1));
    ClientDataSet2->post();
    return true;
}

// Reads by record and field index, so it does not step through the dataset's current record. A
// cell still being edited has to be posted first, as ToolButton1Click does before it accepts. An
// inactive basket gives an empty list.
QList<QVariantMap> ProductPicker::BasketRows() const
{
    QList<QVariantMap> out;
    if (!ClientDataSet2->isActive())
        return out;
    for (int r = 0; r < ClientDataSet2->recordCount(); ++r) {
        QVariantMap row;
        for (int f = 0; f < ClientDataSet2->dataFieldCount(); ++f)
            row.insert(ClientDataSet2->fieldDef(f).name, ClientDataSet2->valueAt(r, f));
        out << row;
    }
    return out;
}

// Unlike in the partner pickers, a double click adds the row and leaves the dialog open for more.
void ProductPicker::ListView1DblClick()
{
    const int row = selectedRow();
    if (row >= 0)
        AddToBasket({row});
}

void ProductPicker::N1Click()
{
    QList<int> rows;
    for (int r = 0; r < listRowCount(); ++r)
        rows << r;
    // Passed as one call, so a pending basket cell is posted once and painting is switched once
    // for the whole list.
    AddToBasket(rows);
}

void ProductPicker::ToolButton1Click()
{
    // A basket cell holding a text its column refuses: refused where it is, the picker open, and
    // nothing handed to the bill (never the row without what was typed).
    if (!DBGridEh2->postLine())
        return;
    if (!ClientDataSet2->isActive() || ClientDataSet2->isEmpty()) {
        // An empty basket: what the operator did last is his choice. The one product a keyword
        // he typed and did not search finds, or the row he chose, goes into the basket; a
        // keyword of no product is refused, one of several products waits for his pick.
        const bool meant = !Choice()->pendingKeyword().isEmpty() || Choice()->last() == PickerChoice::Act::Row;
        // What the operator meant is read before this call, because a search run here can change
        // the pending keyword and the last act. When it returns false the dialog stays open with
        // the basket still empty.
        if (!TakeChoice(QStringLiteral("name"), QStringLiteral("该产品不存在，请重新选择！")))
            return;
        // A row that is selected without the operator having typed a keyword or chosen it is not
        // put into the basket.
        if (meant && selectedRow() >= 0)
            AddToBasket({selectedRow()});
    }
    // Only a basket with rows is a choice; the dialog closes in any case.
    if (ClientDataSet2->isActive() && !ClientDataSet2->isEmpty()) {
        accept();
    } else {
        // Reached with an empty basket, and also when the basket could not be laid out, since
        // AddToBasket then adds nothing.
        Accepted = false;
        CloseWindow();
    }
}

// ------------------------------------------------------------------------ pictures and the editor

void ProductPicker::N3Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ShowPictureManager(PictureOwnerKind::Goods, fieldValue(row, QStringLiteral("goodsid")).toInt());
}

// Mode 0 opens a new product in the category selected in the tree, if there is one; the other
// mode, 1, opens the selected row. Mode 1 needs a selected row, which ToolButton8Click checks
// before it calls.
void ProductPicker::openEditor(int editMode)
{
    GoodsEditorRequest request;
    request.callerKind = editorCallerKind_;
    request.editMode = editMode;
    if (editMode == 0) {
        if (const std::optional<NODEDATA> category = SelectedCategory()) {
            request.defaultTypeId = category->id;
            request.defaultTypeName = category->name;
        }
    } else {
        request.goodsId = fieldValue(selectedRow(), QStringLiteral("goodsid")).toInt();
    }
    // The row the editor writes back is read again with this picker's own price column.
    request.priceColumn = EditorPriceColumn();
    request.columnSlots = ColumnSlots;
    // The picker is the caller, so the editor can write the saved product back into this list.
    request.caller = this;
    OpenGoodsEditor(request);
}

void ProductPicker::ToolButton7Click()
{
    if (!HasRight(rights::right("产品目录", "新增").text())) {
        ShowInfo(productPickerRefusal(QStringLiteral("新增")));
        return;
    }
    openEditor(0);
}

void ProductPicker::ToolButton8Click()
{
    // No row, no message: this comes before the check of the right, as in the partner pickers.
    if (selectedRow() < 0)
        return;
    if (!HasRight(rights::right("产品目录", "修改").text())) {
        ShowInfo(productPickerRefusal(QStringLiteral("修改")));
        return;
    }
    openEditor(1);
}

// The base class needs its field list before PriceCaption can be set on the new object, so the
// list is first made with the price field of an empty caption. FirstShow replaces it once the
// caption is known. The function is kept in fields_ for that second use.
PricedGoodsPicker::PricedGoodsPicker(const QString &caption, const QString &objectName, const QString &gridName, PricedFields fields,
                                     int editorCallerKind, QWidget *parent)
    : ProductPicker(PickerConfig(caption, QStringLiteral("v_aa_goodslist a"), fields(PriceFieldForCaption(QString())),
                                 QStringLiteral("goodsid"), QStringLiteral("tablecode"), gridName),
                    editorCallerKind, parent),
      fields_(fields)
{
    setObjectName(objectName);
    setWindowState(Qt::WindowMaximized);
    Edit3->setToolTip(QStringLiteral("产品编号/产品名称/助记码/原厂编号/产地/规格型号/单位/产品品牌/条码"));
}

QString PricedGoodsPicker::TreeWhere(const QString &levelCode) const
{
    return GoodsPickerTreeCondition(levelCode);
}

QString PricedGoodsPicker::KeywordWhere(const QString &levelCode, const QString &typed) const
{
    return GoodsPickerKeywordCondition(levelCode, typed);
}

// The list opens on the products in use, before a category or a keyword has been chosen.
QString PricedGoodsPicker::FirstWhere() const
{
    return GoodsPickerInUse;
}

void PricedGoodsPicker::FirstShow()
{
    // PriceCaption must be set between construction and the first show. A later change does not
    // reach the list, because this method runs once.
    PriceField = PriceFieldForCaption(PriceCaption);
    const QString fields = fields_(PriceField);
    // The row source is changed only if the caption leads to other fields than those the
    // constructor used.
    if (fields != config().ownFields)
        ChangeRowSource([&fields](ListFrameConfig &c) { c.ownFields = fields; });
    // Called last, so that PriceField and the row source are already settled when a picker does
    // its own first-show work.
    PricedFirstShow();
}

} // namespace xh::client
