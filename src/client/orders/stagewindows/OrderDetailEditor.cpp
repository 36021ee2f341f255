/*
 * Runs a modal editor over the detail rows of one order: it reads them on first show, lets them be
 * changed in a local dataset, and sends the differences in one call. Derived editors supply the
 * load request, the add button and the save button, whose handler can hand its action, slot and
 * key field to SaveSlot. ServiceId must be set before the dialog is shown, because both the
 * reading and the saving depend on it. Saved tells the caller afterwards whether the server took a
 * change.
 */
#include "client/orders/stagewindows/OrderDetailEditor.h"

#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/stagewindows/ProductionCalls.h"
#include "platform/dataset/ClientDataSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

QToolButton *detailEditorTool(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QPushButton *detailEditorButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press 保存 or
    // 退出 while the operator is working in the grid.
    b->setAutoDefault(false);
    return b;
}

} // namespace

OrderDetailEditor::OrderDetailEditor(const QString &name, const QString &caption, const QList<LineColumn> &columns, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setMinimumSize(835, 500);

    auto *bar = new QToolBar(this);
    SpeedButton1 = detailEditorTool(bar, "SpeedButton1", QStringLiteral("新增"));
    SpeedButton3 = detailEditorTool(bar, "SpeedButton3", QStringLiteral("删除"));
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton3);

    ClientDataSet2 = new xh::data::ClientDataSet(this);
    ClientDataSet2->setObjectName(QStringLiteral("ClientDataSet2"));
    DBGridEh2 = new BillLineGrid(this);
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setDataSet(ClientDataSet2);
    DBGridEh2->setLineColumns(columns);

    BitBtn1 = detailEditorButton(this, "BitBtn1", QStringLiteral("保存(&S)"));
    BitBtn3 = detailEditorButton(this, "BitBtn3", QStringLiteral("退出(&C)"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(DBGridEh2, 1);
    layout->addLayout(buttons);

    // SpeedButton1Click and BitBtn1Click are pure virtual here, yet may be connected in the
    // constructor: the call is dispatched at the click, when the derived object is complete.
    connect(SpeedButton1, &QToolButton::clicked, this, &OrderDetailEditor::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &OrderDetailEditor::SpeedButton3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &OrderDetailEditor::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void OrderDetailEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Together with shown_ this loads the rows once, so a later show does not read over the
    // operator's edits. The load cannot move to the constructor, where ServiceId is not yet set
    // and LoadRequest is still pure virtual.
    if (!event->spontaneous() && !shown_) {
        shown_ = true;
        FormShow();
    }
}

void OrderDetailEditor::FormShow()
{
    const QJsonArray request = LoadRequest();
    // 退出 is left out of the disabled controls so that the dialog can still be closed.
    if (!ReadPacked(*ClientDataSet2, ReadFailedText, [&](auto &proxy) { proxy.AA_GetPackData(request); })) {
        for (QWidget *w : std::initializer_list<QWidget *>{SpeedButton1, SpeedButton3, BitBtn1})
            w->setEnabled(false);
    }
}

void OrderDetailEditor::SpeedButton3Click()
{
    // Without an open dataset or any row there is no line to delete, so the question is not asked.
    if (!ClientDataSet2->isActive() || ClientDataSet2->isEmpty())
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    DBGridEh2->deleteLine();
}

void OrderDetailEditor::SaveSlot(int action, int slot, const QString &keyField)
{
    std::optional<OrderDetailSave> request;
    // Collecting the changes can fail before anything is sent; the reason is shown and the dialog
    // stays open with the rows as they are.
    try {
        // The final false asks for no request when nothing was inserted, updated or deleted.
        request = OrderDetailSaveRequest(action, slot, ServiceId, signIn().CurrentOperatorId, *ClientDataSet2, keyField, false);
    } catch (const DetailChangesError &e) {
        ShowInfo(QStringLiteral("保存失败！"), e.text());
        return;
    }
    // Nothing changed: closed without a request, and nothing to read again.
    if (!request) {
        reject();
        return;
    }
    // A failed or refused call returns here with the dialog still open, so the operator can
    // correct the rows and save again.
    if (!CallDone(QStringLiteral("保存失败！"), [&](auto &proxy) {
            return proxy.SO_EditBill(request->header, request->insertCounts, request->inserts, request->updateCounts, request->updates,
                                     request->deleteCounts, request->deletes);
        }))
        return;
    // Set before accept(), so that whatever reacts to the dialog finishing already sees it.
    Saved = true;
    accept();
}

} // namespace xh::client
