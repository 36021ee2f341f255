/*
 * Shows a single announcement read-only and reports one view of it. The caller must set
 * CallboardIdText before showing the window, because showEvent starts FormShow, which parses the
 * id, fetches the row, fills the heading and text, and then sends the view count. Failures of
 * either call go to the log, so the window still opens, merely without text.
 */
#include "client/office/notes/Oa_callboard_edit2.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/office/notes/CallboardCalls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

TForm_OA_Callboard_Edit2::TForm_OA_Callboard_Edit2(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_OA_Callboard_Edit2"));
    setWindowTitle(QStringLiteral("公告信息"));
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Plain text makes a title that contains markup appear as typed; a QLabel would otherwise
    // detect and render it.
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setFixedHeight(41);
    QFont bold = Panel1->font();
    bold.setBold(true);
    Panel1->setFont(bold);
    SpBtClose = new QToolButton(this);
    SpBtClose->setObjectName(QStringLiteral("SpBtClose"));
    SpBtClose->setText(QStringLiteral("退出"));
    SpBtClose->setAutoRaise(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setStyleSheet(QStringLiteral("color: grey"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *heading = new QHBoxLayout;
    heading->addWidget(Panel1, 1);
    heading->addWidget(SpBtClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(Memo1, 1);
    setMinimumSize(835, 500);
    resize(835, 500);
    connect(SpBtClose, &QToolButton::clicked, this, &QDialog::reject);
}

void TForm_OA_Callboard_Edit2::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reacting to them would read the announcement again and count another view.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

bool TForm_OA_Callboard_Edit2::FormShow()
{
    // Without a usable id the method ends before any request, so neither a read nor a view count
    // is sent.
    const std::optional<qint64> id = ReadCallboardId(CallboardIdText);
    if (!id)
        return false;
    std::optional<FetchFailure> failure;
    const std::optional<xh::DataSet> rows = FetchDataSet(0, QLatin1String(CallboardView), QStringLiteral("*"),
                                                         QStringLiteral("callboardid desc"), 1, CallboardKeyCondition(*id), &failure);
    if (failure)
        failure->log(QStringLiteral("读取内部公告失败！"));
    // A successful read can still return no row, for example for an announcement deleted
    // meanwhile. That counts as not read, and the heading and text stay as they were.
    const bool read = rows && rows->rowCount() > 0;
    if (read) {
        auto field = [&](const char *name) { return rows->value(0, QLatin1String(name)).toString(); };
        Panel1->setText(CallboardHeading(field("title"), field("by_op"), field("opdate")));
        Memo1->setPlainText(field("content"));
    }
    // One more view, whether or not it could be read; a failure only leaves a trace.
    CallDone(
        QStringLiteral("记录公告浏览次数失败！"), [&](auto &proxy) { return proxy.AA_Update1(CallboardViewCountRequest(*id)); },
        CallFailureTold::Logged);
    // Tells only whether the announcement was read; the outcome of the view count does not enter
    // into it.
    return read;
}

} // namespace xh::client
