#include "MasterDialog.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/ListCaller.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

int CallerWalker::count() const
{
    return caller_ ? caller_->listRowCount() : 0;
}

int CallerWalker::current() const
{
    return caller_ ? caller_->listCurrentRow() : -1;
}

void CallerWalker::moveTo(int row)
{
    if (caller_)
        caller_->setListCurrentRow(row);
}

int DataSetWalker::count() const
{
    return ds_ && ds_->isActive() ? ds_->recordCount() : 0;
}

int DataSetWalker::current() const
{
    return ds_ && ds_->isActive() ? ds_->currentRow() : -1;
}

void DataSetWalker::moveTo(int row)
{
    if (ds_)
        ds_->moveTo(row);
}

MasterDialogBase::MasterDialogBase(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowTitleHint);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("Body"));
    outer->addWidget(body_, 1);

    auto makeTool = [](const QString &name, const QString &text) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        return b;
    };
    auto makePush = [](const QString &name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        b->setDefault(false);
        return b;
    };
    SpeedButton1 = makeTool(QStringLiteral("SpeedButton1"), QStringLiteral("前一记录(&B)"));
    SpeedButton2 = makeTool(QStringLiteral("SpeedButton2"), QStringLiteral("后一记录(&N)"));
    BitBtn1 = makePush(QStringLiteral("BitBtn1"), QStringLiteral("保存新增(&S)"));
    BitBtn2 = makePush(QStringLiteral("BitBtn2"), QStringLiteral("保存退出(&A)"));
    BitBtn3 = makePush(QStringLiteral("BitBtn3"), QStringLiteral("取消退出(&C)"));

    buttons_ = new QVBoxLayout;
    buttons_->setContentsMargins(4, 0, 0, 0);
    buttons_->addWidget(SpeedButton1);
    buttons_->addWidget(SpeedButton2);
    buttons_->addSpacing(12);
    buttons_->addWidget(BitBtn1);
    buttons_->addWidget(BitBtn2);
    buttons_->addWidget(BitBtn3);
    buttons_->addStretch(1);
    outer->addLayout(buttons_);

    connect(SpeedButton1, &QToolButton::clicked, this, &MasterDialogBase::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &MasterDialogBase::SpeedButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &MasterDialogBase::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &MasterDialogBase::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &MasterDialogBase::BitBtn3Click);
}

bool MasterDialogBase::AskSaveChanges()
{
    // A cell holding a figure its column refuses is refused there first: nothing typed is lost.
    if (!finishEdits())
        return false;
    if (Cancelled || !recordChanged())
        return true;
    const QPushButton *save = EditMode != 0 ? BitBtn2 : BitBtn1;
    if (!save->isEnabled()) {
        // The operator may not save this record: he learns that his changes go, and may stay
        // to copy them elsewhere.
        return AskQuestion(UnsaveableQuestion);
    }
    switch (AskYesNoCancel(ChangedQuestion)) {
    case DialogAnswer::Yes:
        return SaveRecord(EditMode);
    case DialogAnswer::No:
        return true;
    case DialogAnswer::Cancel:
        break;
    }
    return false;
}

void MasterDialogBase::navigate(int delta)
{
    RecordWalker *w = walker();
    if (!w || w->count() == 0 || (w->current() < 0 && !stepsAlwaysEdit()))
        return;
    if (!AskSaveChanges())
        return;
    const int from = w->current();
    int to = from < 0 ? (delta < 0 ? w->count() - 1 : 0) : from + delta;
    const int previousMode = EditMode;
    if (to < 0 || to >= w->count()) {
        if (reloadAtEdge()) {
            EditMode = 1;
            LoadRecord(1);
            return;
        }
        if (!stepsAlwaysEdit() || EditMode != 0)
            return;
        to = from; // a new record becomes the record at the end, in edit mode
    }
    w->moveTo(to);
    walkedTo(to);
    EditMode = 1;
    if (!LoadRecord(1)) {
        // The neighbour could not be shown: stay where the dialog was.
        w->moveTo(from);
        EditMode = previousMode;
        walkReverted();
    }
}

void MasterDialogBase::SpeedButton1Click()
{
    navigate(-1);
}

void MasterDialogBase::SpeedButton2Click()
{
    navigate(1);
}

void MasterDialogBase::BitBtn1Click()
{
    // Saved as a new record: the dialog now shows a blank new record, so that a following
    // 保存退出 adds another one and never overwrites the one just added.
    if (SaveRecord(0))
        EditMode = 0;
}

void MasterDialogBase::BitBtn2Click()
{
    if (SaveRecord(EditMode))
        close();
}

void MasterDialogBase::BitBtn3Click()
{
    Cancelled = true;
    close();
}

void MasterDialogBase::FormShow()
{
    LoadRecord(EditMode != 0 ? 1 : 0);
    Cancelled = false;
}

void MasterDialogBase::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void MasterDialogBase::closeEvent(QCloseEvent *event)
{
    if (!AskSaveChanges()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MasterDialogBase::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    // Enter presses a focused button and walks the fields (EnterChain); elsewhere it does
    // nothing, never a save through the dialog's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace xh::client
