/*
 * Sets up the shared list frame as the product list and adds its own actions: editor, deletion,
 * batch updates, storage warehouses, pictures and labels. GoodsListConfig supplies the queries,
 * search modes and icons to the base class. Batch actions check rows and right, ask for a value or
 * a confirmation, and hand RunBatch a function that makes one server call per row; deletions and
 * field updates also pass one that brings the list up to date and notifies other windows. Editor
 * and picture entries depend on what is available at run time, so they are enabled or disabled on
 * construction and at each show.
 */
#include "client/masterdata/products/Aa_goods.h"
#include "common/rightcodes.h"

#include "client/pickers/GoodsEditorOpener.h"
#include "client/masterdata/products/GoodsListCalls.h"

#include "client/frames/trees/Aa_tree.h"
#include "client/frames/batch/Aa_updateflag1.h"
#include "client/frames/batch/Aa_updateflag2.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/frames/conditions/ConditionDialog.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/foundation/printing/Printing.h"
#include "common/localclock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <memory>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeView>

namespace xh::client {

namespace {

using xh::transport::replyText;

// Shared by the refusals of this list, so they name the same menu path and differ only in the
// action.
QString goodsRefusal(const QString &action)
{
    return RightToAddText(QStringLiteral("基础数据->产品目录"), action);
}

// These texts are built once, at program start; whether the user holds a right is asked through
// HasRight when the action runs.
const QString GoodsAddRight = rights::right("产品目录", "新增").text();
const QString GoodsEditRight = rights::right("产品目录", "修改").text();
const QString GoodsDeleteRight = rights::right("产品目录", "删除").text();
// 导出 of 产品目录: labels print the list's rows, as the export does.
const QString GoodsExportRight = rights::right("产品目录", "导出").text();

} // namespace

// Runs before the window's own members exist, since its result goes to the base constructor. Its
// lambdas therefore capture nothing of the window.
ListFrameConfig GoodsListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("产品目录");
    c.gridName = QStringLiteral("产品目录");
    c.minimumSize = QSize(835, 500);
    // The alias a belongs to the view text: conditions such as the a.levelcode one in
    // SpeedButton4Click name columns through it.
    c.view = QStringLiteral("v_aa_goodslist a");
    // Fields the code itself needs: the key, code and stopped fields named below, and by_goodspic,
    // which rowIcon reads.
    c.ownFields = QStringLiteral("useflag,goodsid,tablecode,by_goodspic");
    c.keyField = QStringLiteral("goodsid");
    c.codeField = QStringLiteral("tablecode");
    c.stoppedField = QStringLiteral("useflag");
    c.orderBy = QStringLiteral("goodsid asc");
    c.showCondition = GoodsShowCondition;
    c.rootCondition = GoodsShowCondition;
    c.categoryTable = QStringLiteral("aa_goodstype");
    c.categoryKey = QStringLiteral("goodstypeid");
    // 显示全部 within a category names the level code without the alias.
    c.showAllLevelField = QStringLiteral("levelcode");
    const QStringList captions = GoodsSearchCaptions();
    // The position of a caption is its search mode. QueryCondition passes the index of ComboBox1
    // on as the mode, so the entry at index 2 must be the one built for mode 2. That is why
    // ShowAll gets an entry of its own at its place instead of being skipped.
    for (int mode = 0; mode < captions.size(); ++mode) {
        if (mode == int(GoodsSearchMode::ShowAll)) {
            c.searchFields << ShowAllSearchField();
            continue;
        }
        // The mode is captured by value because the loop variable is gone when the user searches.
        // A search that yields no condition becomes an empty string here, and no category is
        // passed.
        c.searchFields << ListSearchField{captions[mode], [mode](const QString &typed) {
                                              return GoodsQueryCondition(mode, typed, std::nullopt).value_or(QString());
                                          }};
    }
    // Without the shared image form, or with a count of 0 or no number (toInt gives 0), the row
    // gets an empty icon.
    c.rowIcon = [](const ListRowsModel &rows, int row) {
        if (!Form_XT_ShareControl || rows.value(row, QStringLiteral("by_goodspic")).toInt() <= 0)
            return QIcon();
        return Form_XT_ShareControl->ImgShowPic.images.value(1);
    };
    c.exportRight = GoodsExportRight;
    c.exportRefusal = goodsRefusal(QStringLiteral("导出"));
    c.changeKind = GoodsTable;
    return c;
}

TForm_AA_Goods::TForm_AA_Goods(QWidget *parent) : ListFrame(GoodsListConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Goods"));
    SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
    {
        QFont bold = SpeedButton4->font();
        bold.setBold(true);
        SpeedButton4->setFont(bold);
        QPalette blue = SpeedButton4->palette();
        blue.setColor(QPalette::ButtonText, Qt::blue);
        SpeedButton4->setPalette(blue);
    }
    SpBtAdd = AddToolButton(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
    SpBtEdit = AddToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("修改"));
    SpBtDelete = AddToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    SpdPrint1 = AddToolButton(QStringLiteral("SpdPrint1"), QStringLiteral("打印"));

    // ListFrame's constructor has already made this menu and these actions; they are only given
    // this form's names here.
    Named(PopupMenu1, "AutoResfreshPop1");
    Named(RefreshAction, "N6");
    Named(TickAllAction, "N2");
    Named(ClearTicksAction, "N3");
    Named(InvertTicksAction, "N13");
    Named(ExportAction, "N8");
    Named(GridConfigAction, "N1");
    N10 = AddPopupEntry(QStringLiteral("N10"), QStringLiteral("复制产品"));
    N9 = AddPopupEntry(QStringLiteral("N9"), QStringLiteral("图片管理"));
    AddPopupSeparator();
    N20 = AddPopupEntry(QStringLiteral("N20"), QStringLiteral("更新产品类别"));
    N22 = AddPopupEntry(QStringLiteral("N22"), QStringLiteral("更新产品属性"));
    N23 = AddPopupEntry(QStringLiteral("N23"), QStringLiteral("更新产品品牌"));
    N14 = AddPopupEntry(QStringLiteral("N14"), QStringLiteral("更新默认仓库"));
    N21 = AddPopupEntry(QStringLiteral("N21"), QStringLiteral("更新产品标志"));
    N4 = AddPopupEntry(QStringLiteral("N4"), QStringLiteral("添加存放仓库"));
    N15 = AddPopupEntry(QStringLiteral("N15"), QStringLiteral("删除存放仓库"));
    // Must follow the creation of SpBtAdd, SpBtEdit, N10 and N9, as it dereferences all four.
    UpdateOpenerEntries();

    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AA_Goods::SpeedButton4Click);
    connect(SpBtAdd, &QToolButton::clicked, this, &TForm_AA_Goods::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &TForm_AA_Goods::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &TForm_AA_Goods::SpBtDeleteClick);
    connect(SpdPrint1, &QToolButton::clicked, this, &TForm_AA_Goods::SpdPrint1Click);
    connect(N10, &QAction::triggered, this, &TForm_AA_Goods::N10Click);
    connect(N9, &QAction::triggered, this, &TForm_AA_Goods::N9Click);
    connect(N20, &QAction::triggered, this, &TForm_AA_Goods::N20Click);
    connect(N22, &QAction::triggered, this, &TForm_AA_Goods::N22Click);
    connect(N23, &QAction::triggered, this, &TForm_AA_Goods::N23Click);
    connect(N14, &QAction::triggered, this, &TForm_AA_Goods::N14Click);
    connect(N21, &QAction::triggered, this, &TForm_AA_Goods::N21Click);
    connect(N4, &QAction::triggered, this, &TForm_AA_Goods::N4Click);
    connect(N15, &QAction::triggered, this, &TForm_AA_Goods::N15Click);
}

void TForm_AA_Goods::showEvent(QShowEvent *event)
{
    // Repeated at each show, because the editor or the picture window may have become available
    // since construction.
    UpdateOpenerEntries();
    ListFrame::showEvent(event);
}

void TForm_AA_Goods::UpdateOpenerEntries()
{
    const bool editor = GoodsEditorAvailable();
    SpBtAdd->setEnabled(editor);
    SpBtEdit->setEnabled(editor);
    // Copying goes through SpBtEditClick, so it depends on the editor as well.
    N10->setEnabled(editor);
    N9->setEnabled(PictureManagerAvailable());
}

// ------------------------------------------------------------------------ search and tree

QString TForm_AA_Goods::TreeCondition(const NODEDATA &node, bool root) const
{
    return GoodsTreeCondition(node.levelcode, root);
}

std::optional<QString> TForm_AA_Goods::QueryCondition() const
{
    // With no category selected the level code is passed as nullopt, which is distinct from an
    // empty code.
    const std::optional<NODEDATA> node = SelectedCategory();
    return GoodsQueryCondition(ComboBox1->currentIndex(), Edit1->text(),
                               node ? std::optional<QString>(node->levelcode) : std::nullopt);
}

void TForm_AA_Goods::SpeedButton4Click()
{
    // 高级查询 over products and stock belongs to the stock windows: it comes from the form
    // registry, and the entry stays inert while the stock windows are not there.
    const FormEntry *entry = Forms().find(StockConditionsForm);
    if (!entry || !entry->create)
        return;
    // The unique_ptr frees the dialog on every path out, including a failed cast. Deleting it also
    // detaches it from its parent, so the parent does not delete it again.
    std::unique_ptr<QWidget> made(entry->create(this));
    auto *dialog = qobject_cast<ConditionDialog *>(made.get());
    if (!dialog)
        return;
    // The product list has no stock or quantity on order to ask for.
    dialog->disableFields({QStringLiteral("CheckBox19"), QStringLiteral("CheckBox6"), QStringLiteral("Edit4"),
                           QStringLiteral("Edit5"), QStringLiteral("Edit11"), QStringLiteral("Edit12")});
    // The result of exec is not used: an empty ConditionText is what leaves the list as it was.
    dialog->exec();
    if (dialog->ConditionText.isEmpty())
        return;
    // The selected category narrows the dialog's condition by prefix: with level code 01 selected,
    // rows with 0102 stay in and rows with 02 drop out.
    ConditionBuilder condition(dialog->ConditionText);
    if (const std::optional<NODEDATA> node = SelectedCategory())
        condition.andClause(StartsWith(QStringLiteral("a.levelcode"), node->levelcode));
    ApplyListCondition(condition.text());
}

// ------------------------------------------------------------------------ the editor

void TForm_AA_Goods::openEditor(int editMode)
{
    // Mode 0 is a new product, prefilled with the selected category if there is one; any other
    // mode opens the product of the selected row.
    GoodsEditorRequest request;
    request.callerKind = 0;
    request.editMode = editMode;
    if (editMode == 0) {
        if (const std::optional<NODEDATA> category = SelectedCategory()) {
            request.defaultTypeId = category->id;
            request.defaultTypeName = category->name;
        }
    } else {
        // Needs a selected row; SpBtEditClick has checked that before it calls with mode 1.
        request.goodsId = int(keyAt(selectedRow()));
    }
    request.columnSlots = ColumnSlots;
    request.caller = this;
    OpenGoodsEditor(request);
}

void TForm_AA_Goods::SpBtAddClick()
{
    if (!GoodsEditorAvailable())
        return;
    if (!HasRight(GoodsAddRight)) {
        ShowInfo(goodsRefusal(QStringLiteral("新增")));
        return;
    }
    openEditor(0);
}

void TForm_AA_Goods::SpBtEditClick()
{
    // Double click and N10Click end here too, and a double click on the list is not held back by a
    // disabled button, so availability is tested again.
    if (!GoodsEditorAvailable() || selectedRow() < 0)
        return;
    if (!HasRight(GoodsEditRight)) {
        ShowInfo(goodsRefusal(QStringLiteral("修改")));
        return;
    }
    openEditor(1);
}

void TForm_AA_Goods::ListView1DblClick()
{
    SpBtEditClick();
}

void TForm_AA_Goods::N10Click()
{
    // The editor's 保存新增 stores what it shows as a new product: the copy.
    SpBtEditClick();
}

// ------------------------------------------------------------------------ delete

void TForm_AA_Goods::SpBtDeleteClick()
{
    // The right comes before the rows here, so a user without it is told so even when there is
    // nothing to delete. mayUpdate tests in the other order.
    if (!HasRight(GoodsDeleteRight)) {
        ShowInfo(goodsRefusal(QStringLiteral("删除")));
        return;
    }
    if (!HasBatchRows() || !AskQuestion(QStringLiteral("是否确定删除？")))
        return;
    // Each row is a call of its own, not one transaction: some products may be gone while others
    // are refused. The first text of the reply is handed to RunBatch as the row's outcome.
    RunBatch(
        true, [](const RowRef &row) { return replyText(ShareDM1->ServerProxy().AA_Delete1(GoodsDeleteRequest(row.key)), 0); },
        QStringLiteral("删除失败！"),
        [this](const RowRef &row) {
            RemoveRows({row.key});
            NotifyRecordChanged(GoodsTable, row.key, RecordChange::Deleted, this);
        });
}

// ------------------------------------------------------------------------ batch updates

bool TForm_AA_Goods::mayUpdate() const
{
    // No rows means a silent false, a missing right a message. The update actions call this before
    // opening a dialog, so nobody picks a value that cannot be applied.
    if (!HasBatchRows())
        return false;
    if (!HasRight(GoodsEditRight)) {
        ShowInfo(goodsRefusal(QStringLiteral("修改")));
        return false;
    }
    return true;
}

void TForm_AA_Goods::UpdateTickedRows(const SetList &set)
{
    // Time and operator are read once, before the batch, so that all its rows carry the same stamp
    // even if the calls take a while.
    const QDateTime now = xh::localNow();
    const int op = signIn().CurrentOperatorId;
    // A refused row is listed with the server's own reason.
    const BatchFailures failures = RunBatch(
        false,
        [&](const RowRef &row) {
            return replyText(ShareDM1->ServerProxy().AA_Update1(GoodsUpdateRequest(row.key, set, now, op)), 0);
        },
        QStringLiteral("修改失败！"),
        [this](const RowRef &row) {
            RewriteRecord(row.key, false);
            NotifyRecordChanged(GoodsTable, row.key, RecordChange::Saved, this);
        });
    // Shown only when no row failed. With three rows and one refused there is no success message,
    // yet the other two remain changed.
    if (failures.isEmpty())
        ShowInfo(QStringLiteral("修改成功！"));
}

void TForm_AA_Goods::N20Click()
{
    if (!mayUpdate())
        return;
    const std::optional<int> id = PickCategory(this, QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"),
                                               QStringLiteral("产品分类"));
    if (!id)
        return;
    UpdateTickedRows(GoodsCategorySet(*id));
}

void TForm_AA_Goods::N22Click()
{
    if (!mayUpdate())
        return;
    TForm_AA_UpdateFlag2 dialog(this);
    // The mode must be set before exec, and it must fit the set built below. ChosenId is a bare
    // number, so with another mode the id of, say, a brand would be written as a product kind
    // without any error.
    dialog.UpdateMode = 0;
    dialog.exec();
    // Acceptance is read from the dialog's own flag; a dialog that was closed otherwise changes
    // nothing.
    if (!dialog.Accepted)
        return;
    UpdateTickedRows(GoodsKindSet(dialog.ChosenId()));
}

void TForm_AA_Goods::N23Click()
{
    if (!mayUpdate())
        return;
    TForm_AA_UpdateFlag2 dialog(this);
    dialog.UpdateMode = 1;
    dialog.exec();
    if (!dialog.Accepted)
        return;
    UpdateTickedRows(GoodsBrandSet(dialog.ChosenId()));
}

void TForm_AA_Goods::N14Click()
{
    if (!mayUpdate())
        return;
    TForm_AA_UpdateFlag2 dialog(this);
    // This choice is written to the product record itself. Mode 2, used by ChangeProductStores,
    // serves the separate AA_InsertStore call.
    dialog.UpdateMode = 4;
    dialog.exec();
    if (!dialog.Accepted)
        return;
    UpdateTickedRows(GoodsDefaultStoreSet(dialog.ChosenId()));
}

void TForm_AA_Goods::N21Click()
{
    if (!mayUpdate())
        return;
    TForm_AA_UpdateFlag1 dialog(this);
    dialog.UpdateMode = 2;
    dialog.exec();
    if (!dialog.Accepted)
        return;
    // Unlike the id dialogs, this one delivers a finished SET list, which is passed on as it is.
    UpdateTickedRows(dialog.FlagSetList);
}

// ------------------------------------------------------------------------ storage warehouses

void TForm_AA_Goods::ChangeProductStores(int op)
{
    // An op of 0 adds the chosen warehouse to the products, 1 removes it; the same value goes into
    // the server request and selects the message texts.
    if (!HasRight(GoodsEditRight)) {
        ShowInfo(goodsRefusal(QStringLiteral("修改")));
        return;
    }
    if (!HasBatchRows())
        return;
    TForm_AA_UpdateFlag2 dialog(this);
    dialog.UpdateMode = 2;
    dialog.exec();
    if (!dialog.Accepted)
        return;
    const qint64 storeId = dialog.ChosenId();
    const int operatorId = signIn().CurrentOperatorId;
    // The last argument is empty: unlike in UpdateTickedRows, no row is rewritten and no change
    // notice goes out from here.
    const BatchFailures failures = RunBatch(
        false,
        [&](const RowRef &row) {
            return replyText(ShareDM1->ServerProxy().AA_InsertStore(GoodsStoreRequest(op, row.key, storeId, operatorId)), 0);
        },
        op == 1 ? QStringLiteral("删除失败！") : QStringLiteral("添加失败！"), {});
    if (failures.isEmpty())
        ShowInfo(op == 0 ? QStringLiteral("添加成功！") : QStringLiteral("删除成功！"));
}

void TForm_AA_Goods::N4Click()
{
    ChangeProductStores(0);
}

void TForm_AA_Goods::N15Click()
{
    ChangeProductStores(1);
}

// ------------------------------------------------------------------------ pictures

void TForm_AA_Goods::N9Click()
{
    const int row = selectedRow();
    if (row < 0 || !PictureManagerAvailable())
        return;
    if (!HasRight(GoodsEditRight)) {
        ShowInfo(goodsRefusal(QStringLiteral("修改")));
        return;
    }
    // The key is taken before the window opens and used again after it closes, so the same product
    // is rewritten even if the selection has moved. The rewrite has to come last to pick up the
    // final picture count.
    const qint64 id = keyAt(row);
    ShowPictureManager(PictureOwnerKind::Goods, int(id));
    // The picture count decides the row's icon.
    RewriteRecord(id, false);
}

// ------------------------------------------------------------------------ labels

void TForm_AA_Goods::SpdPrint1Click()
{
    // The menu of styles opens without a check of rights; PrintProductLabels makes it once a style
    // is chosen.
    PopupPrintStyles(SpdPrint1, GoodsLabelStylesQuery, [this](int recId) { PrintProductLabels(recId); });
}

void TForm_AA_Goods::PrintProductLabels(int recId)
{
    if (!HasRight(GoodsExportRight)) {
        ShowInfo(goodsRefusal(QStringLiteral("导出")));
        return;
    }
    if (listRowCount() < 1)
        return;
    try {
        // The list's condition is passed, not its rows, so ticks play no part in what is printed.
        PrintBill(false, 0, ListCondition, recId);
    } catch (const std::exception &e) {
        // Caught here because this runs from a menu callback, and Qt does not support exceptions
        // passing through its event loop.
        reportCallFailure(QStringLiteral("打印失败！"), e);
    }
}

} // namespace xh::client
