/*
 * Shows the files attached to the selected order in a lower page and lets the operator add,
 * change, delete and download them. The window passes an order id to Load, which sets the list's
 * condition; the button handlers then work on the selected row of that list. Rights are tested at
 * the click, and changes and deletes also pass the uploader test in ownSelectedFile. Deletes and
 * downloads each take a short-lived proxy on the shared connection, while adding and editing are
 * left to dialogs. OrderId is the order listed, whereas selectedOrder_ asks the window for the one
 * selected now.
 */
#include "client/orders/stagewindows/OrderDocsTab.h"

#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/ListFrame.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/orders/common/OrderListWindow.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/DocdetailCalls.h"
#include "client/orders/docs/Ss_docdetail_edit1.h"
#include "client/orders/docs/Ss_docdetail_picbatch1.h"
#include "common/packedfile.h"
#include "platform/transport/ServerProxy.h"

#include <QByteArray>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace xh::client {

namespace {

const QString DocsNotMineEditText = QStringLiteral("该项目图文不是由您上传，不能修改！");
const QString DocsNotMineDeleteText = QStringLiteral("该项目图文不是由您上传，不能删除！");
const QString DocsDeleteQuestion = QStringLiteral("是否确定删除项目图文？");
const QString DocsDeleteFailedText = QStringLiteral("删除失败！");
const QString DocsDownloadFailedText = QStringLiteral("下载图文失败！");
const QString DocsDownloadHint = QStringLiteral("正在下载图文，请稍候......");

// The list of the tab: a list frame without its bars, inside the window; Escape is the
// window's.
class OrderDocsList : public ListFrame {
public:
    OrderDocsList(ListFrameConfig config, QWidget *parent) : ListFrame(std::move(config), parent)
    {
        Panel1->hide();
        Panel4->hide();
    }

protected:
    // Ignoring the event hands it on to the parent widget, which is how Escape reaches the window.
    // This holds for every key that gets as far as the frame, not just Escape.
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }
};

ListFrameConfig docsListConfig(const QString &gridName)
{
    ListFrameConfig c;
    c.caption = gridName;
    c.minimumSize = QSize(0, 0);
    c.view = QStringLiteral("v_ss_docdetail");
    // The handlers below read these columns by name: opid for the uploader test, filename as the
    // stored name, username as the name proposed on download, and serviceid for the delete
    // request. Dropping one here breaks them.
    c.ownFields = QStringLiteral("serviceid,docdetailid,filename,opid,username");
    c.keyField = QStringLiteral("docdetailid");
    c.codeField = QStringLiteral("username");
    c.orderBy = QStringLiteral("docdetailid asc");
    // Matches no row, so the list has nothing to show until Load puts an order's condition in its
    // place.
    c.showCondition = QStringLiteral("1=0");
    c.paged = false;
    c.checkable = false;
    c.busyHint = false;
    c.loadOnShow = false;
    c.rememberQueryField = false;
    c.gridName = gridName;
    return c;
}

// Throws when there is no connection, so call it inside a try block; the callers then report a
// missing connection the same way as a failed call.
xh::transport::TServerMethods1Client docsFileProxy()
{
    if (!ShareDM1 || !ShareDM1->hasProxy())
        throw xh::transport::CallError(xh::transport::CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
    // A proxy of its own on the shared connection for the one transfer.
    return xh::transport::TServerMethods1Client(&ShareDM1->ShareConn());
}

QToolButton *docsButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

} // namespace

void DownloadOrderDoc(QWidget *parent, const QString &userName, const QString &storedName)
{
    // The path is asked for first, so a cancelled dialog costs no transfer.
    const QString path = chooseDocSavePath(parent, userName);
    if (path.isEmpty())
        return;
    BusyHint hint(DocsDownloadHint);
    try {
        // A reply that is no byte array fails the call.
        const QByteArray packed = docsFileProxy().AA_RecFile(xh::transport::textArray({QString::number(OrderDocKind), storedName}));
        // An empty reply is taken as a missing file and told as such, before anything is unpacked
        // or written.
        if (packed.isEmpty()) {
            ShowInfo(DocsDownloadFailedText, QStringLiteral("服务器上没有此图文的文件。"));
            return;
        }
        // The transfer carries the file packed; an exception from unpacking ends in the same
        // handler as a failed call.
        const QByteArray bytes = xh::UnpackFileStream(packed);
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the target only in commit(). If
        // opening, writing or committing fails, a file already at the chosen path keeps its old
        // content.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            ShowInfo(DocsDownloadFailedText, file.errorString());
            return;
        }
    } catch (const std::exception &e) {
        reportCallFailure(DocsDownloadFailedText, e);
    }
}

OrderDocsTab::OrderDocsTab(const QString &gridName, OrderDocsRights rights, std::function<qint64()> selectedOrder, QWidget *parent)
    : QWidget(parent), rights_(std::move(rights)), selectedOrder_(std::move(selectedOrder))
{
    setObjectName(QStringLiteral("TabSheet1"));
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("DocsButtons"));
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(4, 2, 4, 2);
    SpBtAdd = docsButton(bar, "SpBtAdd", QStringLiteral("新增"));
    SpBtEdit = docsButton(bar, "SpBtEdit", QStringLiteral("修改"));
    SpBtDelete = docsButton(bar, "SpBtDelete", QStringLiteral("删除"));
    SpeedButton5 = docsButton(bar, "SpeedButton5", QStringLiteral("下载"));
    SpeedButton1 = docsButton(bar, "SpeedButton1", QStringLiteral("批量新增"));
    for (QToolButton *b : {SpBtAdd, SpBtEdit, SpBtDelete, SpeedButton5})
        buttons->addWidget(b);
    // The stretch pushes 批量新增 to the right edge, apart from the buttons that act on a single file.
    buttons->addStretch(1);
    buttons->addWidget(SpeedButton1);
    // 下载 is not in this loop, so it stays visible in a window that may not edit.
    for (QToolButton *b : {SpBtAdd, SpBtEdit, SpBtDelete, SpeedButton1})
        b->setVisible(rights_.editable);

    DocList = new OrderDocsList(docsListConfig(gridName), this);
    DocList->setObjectName(QStringLiteral("DocList"));
    ListView3 = ListFrame::Named(DocList->ListView1, "ListView3");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(DocList, 1);

    connect(SpBtAdd, &QToolButton::clicked, this, &OrderDocsTab::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &OrderDocsTab::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &OrderDocsTab::SpBtDeleteClick);
    connect(SpeedButton5, &QToolButton::clicked, this, &OrderDocsTab::SpeedButton5Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &OrderDocsTab::SpeedButton1Click);
}

OrderDocsTab *OrderDocsTab::AddTo(OrderListWindow &window, const QString &gridName, OrderDocsRights rights)
{
    OrderListWindow *w = &window;
    // The row test comes first, so with no row selected the tab gets 0 whatever SelectedOrderId
    // holds. The closure keeps a plain pointer, so the window must outlive the tab's use of it.
    auto *tab = new OrderDocsTab(gridName, std::move(rights), [w] { return w->selectedRow() >= 0 ? w->SelectedOrderId : 0; });
    window.AddLowerPage(tab, QStringLiteral("图文"), [tab](qint64 orderId) { tab->Load(orderId); });
    return tab;
}

void OrderDocsTab::Load(qint64 orderId)
{
    OrderId = orderId;
    // Clearing the rows here also keeps the files of the previous order from staying on screen and
    // being acted on.
    if (orderId <= 0) {
        // No order: nothing to ask the server.
        DocList->rowsModel()->clearRows();
        return;
    }
    DocList->ApplyListCondition(QStringLiteral("serviceid=") + SqlNumber(orderId));
    // Selects the first file so that the buttons have a row to work on; a selection that is
    // already there is kept.
    if (DocList->listRowCount() > 0 && DocList->selectedRow() < 0)
        DocList->selectRow(0);
}

bool OrderDocsTab::allowed(const QString &right, const QString &refusal) const
{
    // An empty right means that the window tests none, so the action passes without asking
    // HasRight.
    if (right.isEmpty() || HasRight(right))
        return true;
    ShowInfo(refusal);
    return false;
}

int OrderDocsTab::selectedFile() const
{
    return DocList->selectedRow();
}

int OrderDocsTab::ownSelectedFile(const QString &notMine) const
{
    if (!allowed(rights_.editRight, rights_.editRefusal))
        return -1;
    const int row = selectedFile();
    // No selected row ends quietly, while a missing right or another operator's file shows a
    // message.
    if (row < 0)
        return -1;
    // Administrators too: a file is changed by its uploader alone.
    if (DocList->fieldValue(row, QStringLiteral("opid")).toLongLong() != qint64(signIn().CurrentOperatorId)) {
        ShowInfo(notMine);
        return -1;
    }
    return row;
}

// Mode 0 adds and mode 1 changes the given row. The dialog receives the list itself and writes the
// saved row into it, so nothing is read again afterwards.
void OrderDocsTab::openEditor(int mode, int row)
{
    TForm_SS_Docdetail_Edit1 dialog(window());
    dialog.DocMode = mode;
    // A new file goes to the order selected in the window now; a change belongs to the order whose
    // files are listed.
    dialog.ServiceId = mode == 0 ? selectedOrder_() : OrderId;
    dialog.DocList = DocList;
    dialog.DocItem = row;
    dialog.exec();
}

void OrderDocsTab::SpBtAddClick()
{
    // The right is tested first, so an operator without it sees the refusal even when no order is
    // selected.
    if (!allowed(rights_.editRight, rights_.editRefusal) || selectedOrder_() <= 0)
        return;
    openEditor(0, -1);
}

void OrderDocsTab::SpBtEditClick()
{
    const int row = ownSelectedFile(DocsNotMineEditText);
    if (row >= 0)
        openEditor(1, row);
}

void OrderDocsTab::SpBtDeleteClick()
{
    const int row = ownSelectedFile(DocsNotMineDeleteText);
    // The question comes only after the right, the selection and the uploader have been checked,
    // so nobody confirms a delete that would then be refused here.
    if (row < 0 || !AskQuestion(DocsDeleteQuestion))
        return;
    // The key is taken before the call, because the row is later removed by key and not by its
    // position.
    const qint64 id = DocList->keyAt(row);
    try {
        // A delete has no file content to send, so both byte arrays are empty.
        const QJsonArray reply = docsFileProxy().AA_Doc(
            DocDeleteHeader(DocList->fieldText(row, QStringLiteral("filename")), id,
                            DocList->fieldValue(row, QStringLiteral("serviceid")).toLongLong(), signIn().CurrentOperatorId),
            QByteArray(), QByteArray());
        // The first entry of the reply is the error text, empty on success. A refusal returns
        // before RemoveRows, so the file stays listed.
        const QString error = xh::transport::replyText(reply, 0);
        if (!error.isEmpty()) {
            ShowInfo(error);
            return;
        }
    } catch (const std::exception &e) {
        reportCallFailure(DocsDeleteFailedText, e);
        return;
    }
    // Reached only after the server accepted the delete, which keeps the list in step without
    // another read.
    DocList->RemoveRows({id});
}

void OrderDocsTab::SpeedButton5Click()
{
    const int row = selectedFile();
    // The selection is tested before the right, so a click with no file selected does nothing and
    // shows no refusal.
    if (row < 0 || !allowed(rights_.downloadRight, rights_.downloadRefusal))
        return;
    // The two names have different jobs: username is proposed in the save dialog, while filename
    // is what the server is asked for.
    DownloadOrderDoc(window(), DocList->fieldText(row, QStringLiteral("username")), DocList->fieldText(row, QStringLiteral("filename")));
}

void OrderDocsTab::SpeedButton1Click()
{
    if (!allowed(rights_.editRight, rights_.editRefusal))
        return;
    // Read once and kept, so the upload and the reload below concern the same order.
    const qint64 order = selectedOrder_();
    if (order <= 0)
        return;
    {
        // The inner block destroys the dialog before the list is read again.
        TForm_SS_Docdetail_PicBatch1 dialog(window());
        dialog.ServiceId = order;
        dialog.exec();
    }
    // The list is read whatever the dialog's result was. A hidden tab is skipped, as the window
    // fills it when it is next shown.
    if (isVisible())
        Load(order);
}

} // namespace xh::client
