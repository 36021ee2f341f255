/*
 * Lists the queued messages through ListFrame, narrowed by a date node and a keyword. The
 * constructor hands the frame its settings, builds the date tree and adds the content box below
 * the list; the frame then gets its conditions from the overrides TreeCondition, QueryCondition
 * and ShowAllCondition. These take their date part from SmsDateCondition, so the ids in the tree
 * and the cases there must agree. New messages and replies go through openManual, deletions
 * through RunBatch, one server call for a row.
 */
#include "client/office/sms/Oa_sms_query1.h"
#include "common/rightcodes.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/office/sms/Oa_sms_send1.h"
#include "platform/transport/ServerProxy.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace xh::client {

namespace {

// The table the delete works on; the list itself reads the view v_oa_sms.
const QString SmsTable = QStringLiteral("oa_sms");
// Style 23 turns a date into yyyy-mm-dd text, so the comparison ignores the time of day. The day
// is that of the database server's clock, not of this computer.
const QString Today = QStringLiteral("(convert(nvarchar,a.createdate,23)=convert(nvarchar,getdate(),23))");

QString refusal(const QString &action)
{
    return RightToAddText(QStringLiteral("办公管理->短信查询"), action);
}

// The conditions in this file name their columns with the alias a, so the view's text here must
// keep that alias.
ListFrameConfig SmsQueryConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("短信查询");
    c.minimumSize = QSize(835, 500);
    c.gridName = QStringLiteral("短信查询");
    c.view = QStringLiteral("v_oa_sms a");
    c.ownFields = QStringLiteral("smsid,content,mobile");
    c.keyField = QStringLiteral("smsid");
    c.codeField = QStringLiteral("mobile");
    c.orderBy = QStringLiteral("smsid desc");
    // The same test as Today without the brackets, so it agrees with the node 今天 that the
    // constructor selects.
    c.showCondition = QStringLiteral("convert(nvarchar,a.createdate,23)=convert(nvarchar,getdate(),23)");
    // The position in this list is the field number that SmsQueryCondition receives from
    // ComboBox1: 0 number, 1 content, 2 recipient, 3 all three. A field inserted or moved here
    // needs the same change there.
    c.searchFields = {{QStringLiteral("按手机号码查询"), {}}, {QStringLiteral("按短信内容查询"), {}}, {QStringLiteral("按接收人查询"), {}},
                      {QStringLiteral("模糊查询"), {}}, ShowAllSearchField()};
    c.exportRight = rights::right("短信查询", "导出").text();
    c.exportRefusal = refusal(QStringLiteral("导出"));
    return c;
}

} // namespace

QString SmsDateCondition(int node)
{
    switch (node) {
    case 0:
        return QStringLiteral("1=1");
    case 1:
        return Today;
    case 2:
        return QStringLiteral("(convert(nvarchar,a.createdate,23)=convert(nvarchar,getdate()-1,23))");
    // Any other id counts as the current month. The year is compared as well, since the month
    // alone would also match the same month of earlier years.
    default:
        return QStringLiteral("(Year(a.createdate)=Year(getdate())and Month(a.createdate)=Month(getdate()))");
    }
}

// The keyword is quoted first and tested for emptiness before the field is looked at, so an empty
// one gives " 1=1" for every field. In '%%1%' only %1 is replaced and the outer percent signs stay
// as SQL wildcards: 138 in field 0 becomes a.mobile like '%138%'. Field 3 fills all three places
// with one arg call, and its brackets are needed because the date is joined with "and", which
// binds tighter than "or".
std::optional<QString> SmsQueryCondition(int field, const QString &keyword, int node)
{
    const QString k = QuoteSql(keyword);
    QString condition;
    if (k.isEmpty())
        condition = QStringLiteral(" 1=1");
    else if (field == 0)
        condition = QStringLiteral("a.mobile like '%%1%' ").arg(k);
    else if (field == 1)
        condition = QStringLiteral("a.content like '%%1%' ").arg(k);
    else if (field == 2)
        condition = QStringLiteral("a.linkman like '%%1%' ").arg(k);
    else if (field == 3)
        condition = QStringLiteral("(a.mobile like '%%1%' or a.content like '%%1%' or a.linkman like '%%1%') ").arg(k);
    else
        return std::nullopt;
    return condition + QStringLiteral(" and ") + SmsDateCondition(node);
}

TForm_OA_Sms_Query1::TForm_OA_Sms_Query1(QWidget *parent) : ListFrame(SmsQueryConfig(), parent)
{
    setObjectName(QStringLiteral("Form_OA_Sms_Query1"));
    SpBtAdd = AddToolButton(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
    SpBtEdit = AddToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("回复"));
    SpBtDelete = AddToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    Named(RefreshAction, "N6");
    Named(TickAllAction, "N4");
    Named(ClearTicksAction, "N1");
    Named(InvertTicksAction, "N2");
    Named(ExportAction, "N8");
    Named(GridConfigAction, "N7");

    // The date tree on the tab 类别: 发件箱 with 今天, 昨天 and 本月; 今天 selected.
    xh::DataSet nodes;
    nodes.columns = {{QStringLiteral("id")}, {QStringLiteral("parentid")}, {QStringLiteral("name")}};
    // Each row is id, parent id, name. The ids are what SmsDateCondition switches on; the parent
    // -1 belongs to the root and the other three hang below it.
    nodes.rows = {{0, -1, QStringLiteral("发件箱")}, {1, 0, QStringLiteral("今天")}, {2, 0, QStringLiteral("昨天")}, {3, 0, QStringLiteral("本月")}};
    FillTreeFromDataSet(nodes, 0, TreeView1, QStringLiteral("id"));
    TreeView1->expandAll();
    // The inner index is the root 发件箱, the outer one its first child.
    TreeView1->setCurrentIndex(TreeView1->model()->index(0, 0, TreeView1->model()->index(0, 0)));
    PageControl1->setTabText(0, QStringLiteral("类别"));
    PageControl1->show();

    Memo1 = new QTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    auto *contentTab = new QTabWidget;
    contentTab->addTab(Memo1, QStringLiteral("短信内容"));
    AddBelowList(contentTab, true);

    connect(SpBtAdd, &QToolButton::clicked, this, &TForm_OA_Sms_Query1::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &TForm_OA_Sms_Query1::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &TForm_OA_Sms_Query1::SpBtDeleteClick);
    // The content of the selected row, after every load and every change of the selection.
    const auto showContent = [this] {
        // Without a selected row the box is emptied, so it does not keep the text of a row that
        // has gone.
        const int row = selectedRow();
        Memo1->setPlainText(row < 0 ? QString() : fieldText(row, QStringLiteral("content")));
    };
    connect(this, &ListFrame::rowsLoaded, this, showContent);
    // This connection belongs to the selection model ListView1 has now. Giving the view another
    // model later would create a new selection model, and the connection would have to be made
    // again.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, showContent);
}

// With no node selected the answer is 1, today, the same range as the list's showCondition.
int TForm_OA_Sms_Query1::selectedNode() const
{
    const std::optional<NODEDATA> node = SelectedNode(TreeView1);
    return node ? node->id : 1;
}

QString TForm_OA_Sms_Query1::TreeCondition(const NODEDATA &node, bool) const
{
    return SmsDateCondition(node.id);
}

// Combines the search box, the chosen field and the tree, so a search stays within the selected
// date node.
std::optional<QString> TForm_OA_Sms_Query1::QueryCondition() const
{
    return SmsQueryCondition(ComboBox1->currentIndex(), Edit1->text(), selectedNode());
}

QString TForm_OA_Sms_Query1::ShowAllCondition() const
{
    return SmsDateCondition(selectedNode());
}

// Shared by 新增, with an empty number, and 回复, with the row's number; both therefore need the right
// 新增 of 短信查询. The dialog is modal and lives on the stack, so it is gone when this returns.
void TForm_OA_Sms_Query1::openManual(const QString &mobile)
{
    if (!HasRight(rights::right("短信查询", "新增").text())) {
        ShowInfo(refusal(QStringLiteral("新增")));
        return;
    }
    TForm_OA_Sms_Send1 dialog(this);
    dialog.Edit5->setText(mobile);
    dialog.exec();
}

void TForm_OA_Sms_Query1::SpBtAddClick()
{
    openManual(QString());
}

void TForm_OA_Sms_Query1::SpBtEditClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    openManual(fieldText(row, QStringLiteral("mobile")));
}

void TForm_OA_Sms_Query1::SpBtDeleteClick()
{
    if (!HasRight(rights::right("短信查询", "删除").text())) {
        ShowInfo(refusal(QStringLiteral("删除")));
        return;
    }
    // The rows are tested first, so the question is not asked when there is nothing to delete.
    if (!HasBatchRows() || !AskQuestion(QStringLiteral("是否确定删除？")))
        return;
    // The first function deletes one message by its key, for example with the condition smsid=12,
    // and hands back the text at position 0 of the reply. The second takes that row out of the
    // list by the same key, without reading the page again.
    RunBatch(
        true,
        [](const RowRef &row) {
            return xh::transport::replyText(ShareDM1->ServerProxy().AA_Delete1(QJsonArray{SmsTable, QStringLiteral("smsid=%1").arg(row.key)}), 0);
        },
        QStringLiteral("删除失败！"), [this](const RowRef &row) { RemoveRows({row.key}); });
    // The text shown may belong to a message that has just been deleted.
    Memo1->clear();
}

} // namespace xh::client
