/*
 * Edits the account set's settings and bill numbering rules in two grids, each showing a
 * ClientDataSet through a model. FormShow loads both datasets when the window appears. Every way
 * of changing a row, typing, double click or the "..." button, ends in a post, where the
 * beforePost handlers call CheckedSetting or BillRuleRefusal and either tidy the row or stop the
 * post through refuseCell and AbortAction. BitBtn4Click posts what is still being edited, then
 * sends the changes of both datasets in one call.
 */
#include "Xt_config.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/frames/lists/CellEllipsis.h"
#include "common/localclock.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace xh::client {

using xh::data::ClientDataSet;

namespace {
// A row's remark is compared with these texts as a whole to choose its check. They must match the
// remarks stored in xt_accountset to the last space, or the row falls through to plain text that
// CheckedSetting takes unchecked.
const QString kYesNo = QStringLiteral("1---是   0---否");
const QString kDecimals = QStringLiteral("-1---自动   0---不保留小数   1---1位小数   2---2位小数   3---3位小数   4---4位小数");
const QString kServerPath = QStringLiteral("服务器电脑上路径");
const QStringList kAheadRemarks = {QStringLiteral("账款提醒"), QStringLiteral("生日提醒"), QStringLiteral("采购订单提醒"),
                                   QStringLiteral("预约送货提醒"), QStringLiteral("预约安装提醒"), QStringLiteral("外协收货提醒")};
const QStringList kCodeTypes = {QStringLiteral("年"), QStringLiteral("年月"), QStringLiteral("月年"),
                                QStringLiteral("年月日"), QStringLiteral("月日年"), QStringLiteral("自定义")};
// Two to eight digits, zeros followed by a 1. The text itself is looked up, so "1" or "002" is not
// a valid start.
const QStringList kStartNos = {QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("0001"), QStringLiteral("00001"),
                               QStringLiteral("000001"), QStringLiteral("0000001"), QStringLiteral("00000001")};
const QString kConfigTick = QStringLiteral("√");

// Why a folder typed as 图片存放目录 is none: empty, or longer than the 100 characters the server
// keeps. Empty when it may go to the server, which tells whether it can keep files there.
QString typedServerFolderRefusal(const QString &folder)
{
    // Blanks alone count as empty, while the length is taken from the text as passed, outer blanks
    // included: 100 characters pass, 101 do not.
    if (folder.trimmed().isEmpty())
        return QStringLiteral("路径不能为空，请重新选择！");
    if (folder.size() > 100)
        return QStringLiteral("路径太长，请重新选择！");
    return {};
}
} // namespace

// The tests run in order and the first that matches decides: the yes/no remark, the page size key,
// the decimals remark, the reminder remarks. A refusal returns the value as it came with the
// reason; otherwise the reason is empty and the value may be tidied, so " 1 " in a yes/no row
// comes back as "1".
SettingCheck CheckedSetting(const QString &cfgkey, const QString &remark, const QString &name, const QString &value)
{
    const QString typed = value.trimmed();
    if (remark == kYesNo) {
        if (typed != QLatin1String("0") && typed != QLatin1String("1"))
            return {value, name + QStringLiteral("只能是1（是）或0（否），请重新输入！")};
        return {typed, {}};
    }
    // The page size is known by its key; its row id differs between account sets.
    if (cfgkey == QLatin1String("pagesize")) {
        const TypedFigure read = ReadTypedFigure(value, FigureRule::wholeNumber());
        if (!read.fine())
            return {value, TypedFigureRefusal(name, read, FigureRule::wholeNumber())};
        // Both ends are allowed: 1 and 1000 pass, 0 and 1001 are refused. A figure that reads as
        // fine but was not taken is refused here too, while the reminder days below store it as 0.
        if (!read.taken() || read.value < xh::Money::whole(1) || xh::Money::whole(1000) < read.value)
            return {value, name + QStringLiteral("须在1到1000之间，请重新输入！")};
        return {read.value.toString(), {}};
    }
    // -1 (automatic) is one of the choices the remark offers.
    if (remark == kDecimals) {
        // The choices are compared as text, so "02" is refused although it equals 2.
        if (!QStringList{"-1", "0", "1", "2", "3", "4"}.contains(typed))
            return {value, name + QStringLiteral("只能是-1、0、1、2、3或4，请重新输入！")};
        return {typed, {}};
    }
    // The days ahead of a reminder list: whole days, as the lists read them.
    if (kAheadRemarks.contains(remark)) {
        const TypedFigure read = ReadTypedFigure(value, FigureRule::wholeNumber());
        if (!read.fine())
            return {value, TypedFigureRefusal(name, read, FigureRule::wholeNumber())};
        return {read.taken() ? read.value.toString() : QStringLiteral("0"), {}};
    }
    return {value, {}};
}

// The numbering way is checked before the start number, so a row wrong in both is told about its
// codetype first. The beforePost handler of ClientDataSet6 relies on this order when it picks the
// cell to point at.
QString BillRuleRefusal(const BillRule &rule, const QString &billType)
{
    if (!kCodeTypes.contains(rule.codetype))
        return billType + QStringLiteral("的编号方式只能是年、年月、月年、年月日、月日年或自定义，请重新选择！");
    if (!kStartNos.contains(rule.startno))
        return billType + QStringLiteral("的起始编号只能是01、001、0001、00001、000001、0000001或00000001，请重新选择！");
    return {};
}

// The separator always stands between mark, date and start number; dateseparator only decides
// whether it also stands inside the date. With mark "XS", separator "-", start "001" and 年月 in
// month 03 of 2024, the result is "XS-2024-03-001" with dateseparator on and "XS-202403-001" with
// it off.
QString BillCodeExample(const BillRule &rule, const QDate &day)
{
    const QString S = rule.dateseparator ? rule.separator : QString();
    const QString y = day.toString(QStringLiteral("yyyy")), m = day.toString(QStringLiteral("MM")),
                  d = day.toString(QStringLiteral("dd"));
    QString datePart;
    if (rule.codetype == QStringLiteral("年"))
        datePart = y;
    else if (rule.codetype == QStringLiteral("年月"))
        datePart = y + S + m;
    else if (rule.codetype == QStringLiteral("月年"))
        datePart = m + S + y;
    else if (rule.codetype == QStringLiteral("年月日"))
        datePart = y + S + m + S + d;
    else if (rule.codetype == QStringLiteral("月日年"))
        datePart = m + S + d + S + y;
    // 自定义 gives no date part. The separator that would follow it is dropped as well, so the result
    // is "XS-001" and not "XS--001".
    if (datePart.isEmpty())
        return rule.billmark + rule.separator + rule.startno;
    return rule.billmark + rule.separator + datePart + rule.separator + rule.startno;
}

QJsonArray SettingsRowsRequest()
{
    // Sorting by remark first keeps the rows that share a remark, and so share a check, next to
    // each other in the grid.
    return TableQuery(0, QStringLiteral("xt_accountset"), QStringLiteral("*"), QStringLiteral("remark asc,cfgkey asc"), 1,
                      QStringLiteral("typeflag=0"));
}

QJsonArray BillConfigRowsRequest()
{
    return TableQuery(0, QStringLiteral("xt_billconfig"), QStringLiteral("*"), QStringLiteral("billconfigid asc"), 1, QString());
}

QJsonArray SettingsSaveHeader(int operatorId)
{
    // The entries carry no names, only their places: the operator's id is the eighth of eleven,
    // and adding or removing an entry would shift those behind it.
    return xh::transport::textArray({"100", "0", "0", "0", "", "", "", QString::number(operatorId), "0", "0", "2"});
}

TForm_XT_Config::TForm_XT_Config(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_Config"));
    setWindowTitle(QStringLiteral("系统设置"));
    setMinimumSize(835, 500);
    // Opens maximised, so that every column (说明 too) is in view.
    setWindowState(windowState() | Qt::WindowMaximized);

    ClientDataSet2 = new ClientDataSet(this);
    ClientDataSet2->setObjectName(QStringLiteral("ClientDataSet2"));
    ClientDataSet6 = new ClientDataSet(this);
    ClientDataSet6->setObjectName(QStringLiteral("ClientDataSet6"));
    // No rows are ever added.
    ClientDataSet2->events.beforeInsert = [](ClientDataSet &) { throw xh::data::AbortAction(); };
    ClientDataSet6->events.beforeInsert = [](ClientDataSet &) { throw xh::data::AbortAction(); };
    // Keeps the text from before the edit so that beforePost can tell whether the folder was
    // changed. A stored folder that would be refused today can still be posted as long as its text
    // is untouched.
    ClientDataSet2->events.beforeEdit = [this](ClientDataSet &ds) { valueAtEdit_ = ds.asString(QStringLiteral("cfgvalues")); };
    ClientDataSet2->events.beforePost = [this](ClientDataSet &ds) {
        const QString v = ds.asString(QStringLiteral("cfgvalues"));
        // The server's folder as typed, when it was changed: refused where it was typed, the
        // row left in its edit.
        if (ds.asString(QStringLiteral("remark")) == kServerPath && v != valueAtEdit_) {
            if (const QString refusal = typedServerFolderRefusal(v); !refusal.isEmpty()) {
                refuseCell(DBGridEh2, model2_, ds.currentRow(), QStringLiteral("cfgvalues"), refusal);
                throw xh::data::AbortAction();
            }
        }
        const SettingCheck checked =
            CheckedSetting(ds.asString(QStringLiteral("cfgkey")), ds.asString(QStringLiteral("remark")), ds.asString(QStringLiteral("name")), v);
        if (!checked.refusal.isEmpty()) {
            refuseCell(DBGridEh2, model2_, ds.currentRow(), QStringLiteral("cfgvalues"), checked.refusal);
            throw xh::data::AbortAction();
        }
        // Written back only when the check tidied the text, for example "1 " to "1"; a value
        // already in its stored form is left alone.
        if (checked.value != v)
            ds.setValue(QStringLiteral("cfgvalues"), checked.value);
    };
    // The two calculated fields show the booleans departmentlimit and dateseparator as a tick or
    // nothing. They only display: DBGridEh6DblClick changes the booleans behind them.
    ClientDataSet6->addCalculatedField(QStringLiteral("by_departmentlimit"), xh::ColumnType::Text);
    ClientDataSet6->addCalculatedField(QStringLiteral("by_dateseparator"), xh::ColumnType::Text);
    ClientDataSet6->events.onCalcFields = [](ClientDataSet &ds) {
        ds.setValue(QStringLiteral("by_departmentlimit"), ds.asBoolean(QStringLiteral("departmentlimit")) ? kConfigTick : QString());
        ds.setValue(QStringLiteral("by_dateseparator"), ds.asBoolean(QStringLiteral("dateseparator")) ? kConfigTick : QString());
    };
    ClientDataSet6->events.beforePost = [this](ClientDataSet &ds) {
        // The order must follow the members of BillRule. The first four are all strings, so a
        // swapped pair would compile and quietly give wrong checks and examples.
        const BillRule r{ds.asString(QStringLiteral("billmark")), ds.asString(QStringLiteral("codetype")),
                         ds.asString(QStringLiteral("separator")), ds.asString(QStringLiteral("startno")),
                         ds.asBoolean(QStringLiteral("dateseparator"))};
        if (const QString refusal = BillRuleRefusal(r, ds.asString(QStringLiteral("billtype"))); !refusal.isEmpty()) {
            // Points at codetype when that is not in its list and at startno otherwise, in step
            // with the order of BillRuleRefusal.
            refuseCell(DBGridEh6, model6_, ds.currentRow(),
                       kCodeTypes.contains(r.codetype) ? QStringLiteral("startno") : QStringLiteral("codetype"), refusal);
            throw xh::data::AbortAction();
        }
        // The example is built only from a rule that passed, and uses today's date. Posting a
        // dated rule on a later day therefore changes its example even if the rule itself stayed
        // the same.
        const QString example = BillCodeExample(r, xh::localToday());
        if (example != ds.asString(QStringLiteral("example")))
            ds.setValue(QStringLiteral("example"), example);
    };

    model2_ = new xh::data::ClientDataSetModel(ClientDataSet2, this);
    model2_->setColumns({{QStringLiteral("name"), QStringLiteral("功能名称"), true},
                         {QStringLiteral("cfgvalues"), QStringLiteral("值"), false},
                         {QStringLiteral("remark"), QStringLiteral("说明"), true}});
    model6_ = new xh::data::ClientDataSetModel(ClientDataSet6, this);
    model6_->setColumns({{QStringLiteral("billtype"), QStringLiteral("单据类型"), true},
                         {QStringLiteral("billmark"), QStringLiteral("单据代号"), false},
                         {QStringLiteral("codetype"), QStringLiteral("编号方式"), false},
                         {QStringLiteral("separator"), QStringLiteral("分隔符"), false},
                         {QStringLiteral("startno"), QStringLiteral("起始编号"), false},
                         {QStringLiteral("by_departmentlimit"), QStringLiteral("编号按部门生成"), true},
                         {QStringLiteral("by_dateseparator"), QStringLiteral("日期包含分隔符"), true},
                         {QStringLiteral("example"), QStringLiteral("例子"), true}});

    auto makeGrid = [this](const char *name, QAbstractItemModel *model) {
        auto *g = new QTableView(this);
        g->setObjectName(QString::fromLatin1(name));
        g->setModel(model);
        g->setAlternatingRowColors(true);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        return g;
    };
    DBGridEh2 = makeGrid("DBGridEh2", model2_);
    DBGridEh2->setColumnWidth(0, 650);
    DBGridEh2->setColumnWidth(1, 200);
    DBGridEh2->setColumnWidth(2, 450);
    DBGridEh6 = makeGrid("DBGridEh6", model6_);
    // One width for each of the eight columns set on model6_, in the same order. A column added
    // there needs a width here and a higher loop limit.
    const int widths6[] = {120, 80, 140, 80, 120, 120, 120, 300};
    for (int i = 0; i < 8; ++i)
        DBGridEh6->setColumnWidth(i, widths6[i]);
    // The 值 column's "..." (DBGridEh2EditButtonClick).
    auto *valueButton = new CellEllipsis(DBGridEh2, [this](int column) {
        return model2_->columns().value(column).field == QLatin1String("cfgvalues");
    });
    connect(valueButton, &CellEllipsis::clicked, this, &TForm_XT_Config::DBGridEh2EditButtonClick);
    connect(DBGridEh2, &QTableView::doubleClicked, this, &TForm_XT_Config::DBGridEh2DblClick);
    connect(DBGridEh6, &QTableView::doubleClicked, this, &TForm_XT_Config::DBGridEh6DblClick);
    // A cell typed into and left posts its row at once, so that a value the row does not take
    // is refused while the operator is at it; left for a button of the window, the button
    // decides (保存 posts the row and refuses it there, once; 退出 closes).
    for (auto [grid, ds] : {std::pair{DBGridEh2, ClientDataSet2}, std::pair{DBGridEh6, ClientDataSet6}})
        connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this, ds = ds] {
            // By the time the editor closes, the focus already belongs to the widget the user
            // moved to. Only a push button inside this window holds the post back; moving to
            // another cell or tab still posts the row.
            if (QWidget *next = QApplication::focusWidget(); qobject_cast<QPushButton *>(next) && isAncestorOf(next))
                return;
            // An editor can close with no edit pending, and then there is nothing to post.
            if (ds->state() == xh::data::DataSetState::Edit)
                ds->post();
        });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(DBGridEh2, QStringLiteral("功能设置"));
    PageControl1->addTab(DBGridEh6, QStringLiteral("自定义单据编号"));

    BitBtn4 = new QPushButton(QStringLiteral("保存(&S)"), this);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn1 = new QPushButton(QStringLiteral("退出(&C)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn4, &QPushButton::clicked, this, &TForm_XT_Config::BitBtn4Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(PageControl1, 1);
    lay->addLayout(buttons);
}

void TForm_XT_Config::refuseCell(QTableView *grid, const xh::data::ClientDataSetModel *model, int row, const QString &field,
                                 const QString &text)
{
    RefuseAt(text, grid);
    // The field is turned into a column through the model, so the right cell is found even if the
    // columns are rearranged. For a field without a column, the max falls back to the first column
    // instead of passing a negative one, which would give an invalid index.
    grid->setCurrentIndex(grid->model()->index(row, std::max(0, model->columnOf(field))));
}

void TForm_XT_Config::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading again then would replace rows the user has changed but not saved.
    if (!e->spontaneous())
        FormShow();
}

void TForm_XT_Config::FormShow()
{
    auto load = [](ClientDataSet *ds, const QJsonArray &query) {
        return ReadPacked(*ds, ReadFailedText, [&](auto &proxy) { proxy.AA_GetPackData(query); });
    };
    // When the settings cannot be read the numbering rules are not asked for, so one failed
    // connection does not lead to a second attempt.
    if (!load(ClientDataSet2, SettingsRowsRequest()))
        return;
    load(ClientDataSet6, BillConfigRowsRequest());
}

void TForm_XT_Config::DBGridEh2DblClick(const QModelIndex &index)
{
    if (!index.isValid() || model2_->columns().value(index.column()).field != QLatin1String("cfgvalues"))
        return;
    // The dataset has to stand on the clicked row before its remark is read. If the move fails, or
    // the row is not a yes/no setting, nothing is changed.
    if (!ClientDataSet2->moveTo(index.row()) || ClientDataSet2->asString(QStringLiteral("remark")) != kYesNo)
        return;
    const QString v = ClientDataSet2->asString(QStringLiteral("cfgvalues"));
    ClientDataSet2->edit();
    // Only "0" turns into "1"; any other content, an empty value included, turns into "0", so the
    // result is one that CheckedSetting takes.
    ClientDataSet2->setValue(QStringLiteral("cfgvalues"), v == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
    ClientDataSet2->post();
}

void TForm_XT_Config::DBGridEh6DblClick(const QModelIndex &index)
{
    // A double click on any column makes its row current, but only the two tick columns go on to
    // change something.
    if (!index.isValid() || !ClientDataSet6->moveTo(index.row()))
        return;
    const QString field = model6_->columns().value(index.column()).field;
    QString flag;
    if (field == QLatin1String("by_departmentlimit"))
        flag = QStringLiteral("departmentlimit");
    else if (field == QLatin1String("by_dateseparator"))
        flag = QStringLiteral("dateseparator");
    else
        return;
    const bool on = ClientDataSet6->asBoolean(flag);
    ClientDataSet6->edit();
    // The column clicked shows a calculated field, so the boolean behind it is what gets flipped.
    // The post that follows runs beforePost, which rebuilds the example, so a changed
    // dateseparator shows there at once.
    ClientDataSet6->setValue(flag, !on);
    ClientDataSet6->post();
}

void TForm_XT_Config::DBGridEh2EditButtonClick()
{
    const QModelIndex cell = DBGridEh2->currentIndex();
    if (ClientDataSet2->isEmpty() || !cell.isValid())
        return;
    // A value being typed into the cell is handed over first and its row posted, as a click
    // leaving the cell does (a click on the button itself takes the focus to the grid): one the
    // row refuses is refused in the row's words and stays in the cell, where the answer below
    // may replace it; Cancel leaves it there.
    if (DBGridEh2->indexWidget(cell))
        DBGridEh2->setFocus(Qt::OtherFocusReason);
    if (!ClientDataSet2->moveTo(cell.row()))
        return;
    // Every value, the server's picture folder included, is typed: that folder is a path on
    // the server's machine, which a folder dialog on this machine cannot browse. A folder that
    // is none is refused in words and asked for again, with what was typed.
    const bool folder = ClientDataSet2->asString(QStringLiteral("remark")) == kServerPath;
    QInputDialog box(this);
    box.setWindowTitle(QStringLiteral("输入值"));
    box.setLabelText(folder ? QStringLiteral("请输入服务器电脑上的目录") : QStringLiteral("值："));
    box.setTextValue(QString());
    QString answer;
    for (;;) {
        if (box.exec() != QDialog::Accepted)
            return;
        answer = box.textValue().trimmed();
        // Only a folder is checked inside the loop; other values are checked by beforePost when
        // the row is posted below. An empty folder is refused here, so the test for an empty
        // answer after the loop matters only for the other settings.
        const QString refusal = folder ? typedServerFolderRefusal(answer) : QString();
        if (refusal.isEmpty())
            break;
        ShowInfo(refusal);
    }
    // An empty answer changes nothing.
    if (answer.isEmpty())
        return;
    // Goes through the same edit and post as a typed value, so beforeEdit records the old text and
    // beforePost can still refuse the answer.
    ClientDataSet2->edit();
    ClientDataSet2->setValue(QStringLiteral("cfgvalues"), answer);
    ClientDataSet2->post();
}

void TForm_XT_Config::BitBtn4Click()
{
    // A row still in edit is posted first so that its change is among those collected. If the row
    // is refused, the save stops before anything is sent and the refused cell stays current.
    for (ClientDataSet *ds : {ClientDataSet2, ClientDataSet6})
        if (ds->state() == xh::data::DataSetState::Edit && !ds->post())
            return;
    const QJsonArray header = SettingsSaveHeader(signIn().CurrentOperatorId);
    DetailChanges changes;
    try {
        // The settings take the first slot and the numbering rules the second. A dataset that was
        // never loaded still adds an unused slot, because leaving it out would move the other
        // one's changes into the wrong place.
        for (auto [ds, key] : {std::pair{ClientDataSet2, QStringLiteral("accountsetid")},
                               std::pair{ClientDataSet6, QStringLiteral("billconfigid")}}) {
            if (ds->isActive())
                CollectDetailChanges(*ds, key, changes);
            else
                changes.addUnusedSlot();
        }
    } catch (const DetailChangesError &e) {
        ShowInfo(e.text());
        return;
    }
    // With nothing to insert or update the window closes without calling the server, and
    // SettingsSaved stays false.
    if (changes.InsertSqlList.isEmpty() && changes.UpdateSqlList.isEmpty()) {
        close();
        return;
    }
    // Both datasets travel in this single call. On failure the window stays open with the edits in
    // place, so 保存 can be pressed again.
    if (!CallDone(QStringLiteral("保存失败！"), [&](auto &proxy) {
            return proxy.AA_EditBill(header, changes.insertCountArray(), changes.insertSqlArray(), changes.updateCountArray(),
                                     changes.updateSqlArray(), changes.deleteCountArray(), changes.deleteSqlArray());
        }))
        return;
    // Set before accept so that it already holds when the dialog's closing reaches its caller.
    SettingsSaved = true;
    accept();
}

} // namespace xh::client
