/*
 * Lists the shared documents and runs download, add, change and delete on them. An action on an
 * existing document takes the selected row, tests the operator's right and then the rule on the
 * row itself, and stops with a message at the first refusal. Download fetches the packed file,
 * unpacks it and writes it to the chosen path; add and change hand this list to the editor dialog;
 * delete takes the row out only after the server has accepted the request.
 */
#include "client/office/documents/Oa_sharedoc.h"
#include "common/rightcodes.h"

#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/office/documents/Oa_sharedoc_edit1.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/office/documents/SharedDocCalls.h"
#include "common/packedfile.h"
#include "platform/transport/ServerProxy.h"

#include <QAction>
#include <QSaveFile>
#include <QToolButton>

namespace xh::client {

namespace {

const QString Place = QStringLiteral("办公管理->共享文档");

QString refusal(const char *action)
{
    return RightToAddText(Place, QString::fromUtf8(action));
}

} // namespace

ListFrameConfig SharedDocListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("共享文档");
    c.gridName = QStringLiteral("共享文档");
    c.view = QStringLiteral("v_oa_sharedoc a");
    // filename is the stored name under which the server is asked for the file, while username is
    // the name shown to people and offered for saving. opid is compared with the signed-in
    // operator, and shareids decides who may download.
    c.ownFields = QStringLiteral("sharedocid,filename,shareuser,shareids,opid,username,filetype");
    c.keyField = QStringLiteral("sharedocid");
    c.codeField = QStringLiteral("username");
    c.orderBy = QStringLiteral("sharedocid asc");
    // A condition that holds for every row, so the list itself filters nothing by operator; the
    // share list is tested only at download.
    c.showCondition = QStringLiteral("1=1");
    c.checkable = false;
    c.searchLabel = QStringLiteral("请输入查询关键词：");
    c.searchFields = {ListSearchField{QStringLiteral("关键词"), SharedDocSearchCondition}};
    c.rememberQueryField = false;
    c.changeKind = QStringLiteral("oa_sharedoc");
    return c;
}

TForm_OA_Sharedoc::TForm_OA_Sharedoc(QWidget *parent) : ListFrame(SharedDocListConfig(), parent)
{
    setObjectName(QStringLiteral("Form_OA_Sharedoc"));
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("下载"));
    SpBtAdd = AddToolButton(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
    SpBtEdit = AddToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("修改"));
    SpBtDelete = AddToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    Named(RefreshAction, "N6");
    Named(ExportAction, "N8");
    Named(GridConfigAction, "N1");
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_OA_Sharedoc::SpeedButton1Click);
    connect(SpBtAdd, &QToolButton::clicked, this, &TForm_OA_Sharedoc::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &TForm_OA_Sharedoc::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &TForm_OA_Sharedoc::SpBtDeleteClick);
}

void TForm_OA_Sharedoc::SpeedButton1Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (!HasRight(rights::right("共享文档", "导出").text())) {
        ShowInfo(refusal("导出"));
        return;
    }
    const SignInState &s = signIn();
    if (!SharedDocMayDownload(fieldValue(row, QStringLiteral("opid")).toLongLong(), fieldText(row, QStringLiteral("shareids")),
                              s.CurrentOperatorId, IsAdministrator())) {
        ShowInfo(QStringLiteral("该文档您没有查看权限！"));
        return;
    }
    // The save dialog asks before it replaces an existing file.
    const QString path =
        chooseDocSavePath(this, SharedDocDownloadName(fieldText(row, QStringLiteral("username")), fieldText(row, QStringLiteral("filetype"))));
    // An empty path ends the download here, before anything has been asked of the server.
    if (path.isEmpty())
        return;
    const QString failed = QStringLiteral("下载文档失败！");
    // Lives until the function returns, so it spans the transfer, the unpacking and the writing.
    BusyHint hint(QStringLiteral("正在下载文档，请稍候......"));
    try {
        // SharedDocFileProxy throws when there is no connection, so it is called inside the try
        // and ends in the same failure message as a broken transfer.
        const QByteArray packed = SharedDocFileProxy().AA_RecFile(SharedDocFileRequest(fieldText(row, QStringLiteral("filename"))));
        if (packed.isEmpty()) {
            ShowInfo(failed, QStringLiteral("服务器上没有此文档的文件。"));
            return;
        }
        const QByteArray bytes = xh::UnpackFileStream(packed, xh::kSharedDocumentMaxSize);
        // QSaveFile writes to a temporary file and puts it in place of the target only at
        // commit(), so a write that fails halfway leaves an existing file as it was.
        QSaveFile file(path);
        // The tests run in this order and stop at the first failure; a count below bytes.size() is
        // a failure too, so a partly written file is never committed.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            ShowInfo(failed, file.errorString());
    } catch (const std::exception &e) {
        reportCallFailure(failed, e);
    }
}

void TForm_OA_Sharedoc::openEditor(int mode)
{
    TForm_OA_Sharedoc_Edit1 editor(this);
    editor.SharedDocEditMode = mode;
    editor.DocList = this;
    // Only a change refers to a row; a new document gets -1, which the editor does not read in
    // that mode.
    editor.DocItem = mode == 1 ? selectedRow() : -1;
    editor.exec();
}

void TForm_OA_Sharedoc::SpBtAddClick()
{
    if (!HasRight(rights::right("共享文档", "新增").text())) {
        ShowInfo(refusal("新增"));
        return;
    }
    openEditor(0);
}

void TForm_OA_Sharedoc::SpBtEditClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (!HasRight(rights::right("共享文档", "修改").text())) {
        ShowInfo(refusal("修改"));
        return;
    }
    // Compared by operator id. Unlike the download, this test makes no exception for an
    // administrator.
    if (fieldValue(row, QStringLiteral("opid")).toLongLong() != signIn().CurrentOperatorId) {
        ShowInfo(QStringLiteral("该文档不是由您上传，不能修改！"));
        return;
    }
    openEditor(1);
}

void TForm_OA_Sharedoc::ListView1DblClick()
{
    // Goes through the button's handler, so a double click passes the same tests of right and
    // uploader.
    SpBtEditClick();
}

void TForm_OA_Sharedoc::SpBtDeleteClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (!HasRight(rights::right("共享文档", "删除").text())) {
        ShowInfo(refusal("删除"));
        return;
    }
    const qint64 me = signIn().CurrentOperatorId;
    if (fieldValue(row, QStringLiteral("opid")).toLongLong() != me) {
        ShowInfo(QStringLiteral("该文档不是由您上传，不能删除！"));
        return;
    }
    // Asked only after the tests above, so nobody confirms a delete that would then be refused.
    if (!AskQuestion(QStringLiteral("是否确定删除文档资料？")))
        return;
    // The same key names the record in the request and the row to remove afterwards.
    const qint64 id = keyAt(row);
    try {
        const QJsonArray reply =
            SharedDocFileProxy().AA_Doc(SharedDocDeleteHeader(fieldText(row, QStringLiteral("filename")), id, me), QByteArray(), QByteArray());
        // The first text of the reply carries the server's refusal; empty means the delete went
        // through. A refusal keeps the row in the list.
        if (const QString error = xh::transport::replyText(reply, 0); !error.isEmpty()) {
            ShowInfo(error);
            return;
        }
    } catch (const std::exception &e) {
        reportCallFailure(QStringLiteral("删除失败！"), e);
        return;
    }
    RemoveRows({id});
}

} // namespace xh::client
