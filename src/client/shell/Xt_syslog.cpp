/*
 * Sets up the shared list frame to show the system log and adds a delete command to it. Paging,
 * searching, ticking and exporting are left to the frame: sysLogConfig tells it what to load, and
 * the N…Click slots only pass on to its own methods. Deletion is built here, as one server request
 * for each row of the batch.
 */
#include "client/shell/Xt_syslog.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"

#include <QAction>
#include <QLabel>

namespace xh::client {

namespace {

ListFrameConfig sysLogConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("系统日志");
    c.minimumSize = QSize(835, 500);
    c.view = QStringLiteral("v_xt_log");
    c.ownFields = QStringLiteral("opdate,opcontent,billcode,by_op,logid");
    c.keyField = QStringLiteral("logid");
    c.codeField = QStringLiteral("billcode");
    c.orderBy = QStringLiteral("logid desc");
    c.countOrderBy = QStringLiteral("logid asc");
    c.showCondition = QString();
    c.paged = true;
    c.checkable = true;
    c.fixedColumns = {
        {0, QStringLiteral("操作员"), QStringLiteral("操作员"), 120, QStringLiteral("by_op"), 0},
        {1, QStringLiteral("操作时间"), QStringLiteral("操作时间"), 145, QStringLiteral("opdate"), 0},
        {2, QStringLiteral("单据编号"), QStringLiteral("单据编号"), 145, QStringLiteral("billcode"), 0},
        {3, QStringLiteral("事件"), QStringLiteral("事件"), 300, QStringLiteral("opcontent"), 0},
    };
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.searchLabel = QStringLiteral("请输入查询关键词：");
    // The single search field has no name of its own; its function turns the typed text into a
    // condition over several columns at once.
    c.searchFields = {{QString(), [](const QString &typed) { return SysLogSearchFilter(typed); }}};
    c.rememberQueryField = false;
    return c;
}

} // namespace

QString SysLogSearchFilter(const QString &keyword)
{
    if (keyword.isEmpty())
        return {};
    // by_opcode is searched although ownFields does not list it and no column shows it, so a row
    // can match with nothing visible on it containing the keyword.
    return AnyLike({QStringLiteral("billcode"), QStringLiteral("opdate"), QStringLiteral("opcontent"), QStringLiteral("by_op"),
                    QStringLiteral("by_opcode")},
                   keyword);
}

QJsonArray SysLogDeleteRequest(qint64 logId)
{
    return xh::transport::textArray({QStringLiteral("xt_log"), Equals(QStringLiteral("logid"), logId)});
}

TForm_XT_SysLog::TForm_XT_SysLog(QWidget *parent) : ListFrame(sysLogConfig(), parent)
{
    setObjectName(QStringLiteral("TForm_XT_SysLog"));
    // These names point at widgets and actions the frame has already built; only N10 is a new
    // entry.
    Label1 = Named(Label7, "Label1");
    N6 = Named(RefreshAction, "N6");
    N2 = Named(TickAllAction, "N2");
    N3 = Named(ClearTicksAction, "N3");
    N13 = Named(InvertTicksAction, "N13");
    N8 = Named(ExportAction, "N8");
    N10 = AddPopupEntry(QStringLiteral("N10"), QStringLiteral("删除"));
    connect(N10, &QAction::triggered, this, &TForm_XT_SysLog::N10Click);
}

qint64 TForm_XT_SysLog::logIdAt(int row) const
{
    // The range is checked before keyAt is asked: with 3 rows shown, both -1 and 3 give 0.
    return row >= 0 && row < listRowCount() ? keyAt(row) : 0;
}

void TForm_XT_SysLog::LoadSysLogPage()
{
    LoadListPage();
}

void TForm_XT_SysLog::N6Click()
{
    RefreshClick();
}

void TForm_XT_SysLog::N2Click()
{
    TickAllClick();
}

void TForm_XT_SysLog::N3Click()
{
    ClearTicksClick();
}

void TForm_XT_SysLog::N13Click()
{
    InvertTicksClick();
}

void TForm_XT_SysLog::N8Click()
{
    ExportClick();
}

// HasBatchRows comes first, so the question is not put when there is nothing to delete. A row is
// taken off the list by its key, not by its position, which shifts as other rows go.
void TForm_XT_SysLog::N10Click()
{
    // The ticked rows, else the selected one; walked from the bottom of the list up.
    if (!HasBatchRows() || !AskQuestion(QStringLiteral("是否确定删除？")))
        return;
    RunBatch(
        true,
        [](const RowRef &row) {
            return xh::transport::replyText(ShareDM1->ServerProxy().AA_Delete1(SysLogDeleteRequest(row.key)), 0);
        },
        QStringLiteral("删除失败！"), [this](const RowRef &row) { RemoveRows({row.key}); });
}

} // namespace xh::client
