/*
 * Edits the name and code of one category and sends them to the server as an add or a change. The
 * opener sets the mode, the ids and the table, and for a change also fills both fields, before the
 * dialog is shown. FormShow then records the loaded texts, and Changed compares the fields with
 * them. SaveCategoryNode moves those texts on after each success. Closing by any route passes
 * through done, which lets AskSaveChanges keep the dialog open.
 */
#include "Aa_tree_edit1.h"

#include "Aa_tree.h"
#include "CategoryCalls.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerCalls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_Tree_Edit1::TForm_AA_Tree_Edit1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Tree_Edit1"));
    setWindowTitle(QStringLiteral("分类资料"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("名称："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("编号："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("(新增时留空，系统自动编号)"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(50);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(Label3, 2, 1);
    root->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("保存新增(&S)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("保存退出(&A)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("取消退出(&C)"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3}) {
        // QDialog would otherwise let Enter press one of these buttons; here Enter only moves the
        // focus on from the fields, through eventFilter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_AA_Tree_Edit1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AA_Tree_Edit1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_AA_Tree_Edit1::BitBtn3Click);
}

void TForm_AA_Tree_Edit1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window must not run FormShow again: in mode 2 it would take half-typed
    // texts as the loaded ones, and closing would no longer ask about them.
    if (!event->spontaneous())
        FormShow();
}

void TForm_AA_Tree_Edit1::FormShow()
{
    const std::optional<CategoryTableInfo> info = CategoryTable(TableName);
    // The two save buttons depend on different rights, adding for BitBtn1 and changing for
    // BitBtn2. Both stay disabled for a table CategoryTable does not know.
    BitBtn1->setEnabled(info && HasRight(info->addRight));
    BitBtn2->setEnabled(info && HasRight(info->editRight));
    if (NodeEditMode == 2) {
        LoadedName = Edit1->text();
        LoadedCode = Edit2->text();
    } else {
        // An add starts from empty texts, so anything typed counts as a change.
        LoadedName.clear();
        LoadedCode.clear();
    }
    Cancelled = false;
    Edit1->setFocus();
}

bool TForm_AA_Tree_Edit1::Changed() const
{
    return Edit1->text() != LoadedName || Edit2->text() != LoadedCode;
}

bool TForm_AA_Tree_Edit1::AskSaveChanges()
{
    // Cancelled is set only by BitBtn3, whose click already says that the changes are to be
    // dropped.
    if (!Changed() || Cancelled)
        return true;
    // Without the save right of the mode the changes are dropped.
    if (!(NodeEditMode == 0 ? BitBtn1 : BitBtn2)->isEnabled())
        return true;
    const DialogAnswer answer = AskYesNoCancel(QStringLiteral("当前数据已更改，是否保存？"));
    // A failed save returns false and so keeps the dialog open with the typed texts.
    if (answer == DialogAnswer::Yes)
        return SaveCategoryNode();
    // No drops the changes and lets the dialog close; the remaining answer, cancel, keeps it open.
    return answer == DialogAnswer::No;
}

bool TForm_AA_Tree_Edit1::SaveCategoryNode()
{
    const QString name = Edit1->text();
    const QString code = Edit2->text();
    if (name.isEmpty()) {
        ShowInfo(QStringLiteral("名称不能为空！"));
        Edit1->setFocus();
        return false;
    }
    const QString failed = QStringLiteral("保存失败！");
    // A sibling and a child are the same request; they differ only in the ParentNodeId the tree
    // worked out.
    if (NodeEditMode == 0 || NodeEditMode == 1) {
        if (!CallDone(failed, [&](auto &proxy) {
                return proxy.AA_Tree1(0, CategoryAddRequest(TableName, KeyField, ParentNodeId, name, code));
            })) {
            Edit1->setFocus();
            return false;
        }
        // Makes the dialog ready for the next name. The code stays in its field and becomes the
        // loaded one: after adding with code "01" the fields hold "" and "01", equal to the loaded
        // texts, so closing asks nothing.
        Edit1->clear();
        LoadedName.clear();
        LoadedCode = Edit2->text();
        Edit1->setFocus();
        Saved = true;
        return true;
    }
    // Nothing is sent and Saved keeps its value, so an untouched category causes no reload of the
    // tree.
    if (name == LoadedName && code == LoadedCode)
        return true;
    if (!CallDone(failed, [&](auto &proxy) {
            return proxy.AA_Tree1(
                1, CategoryChangeRequest(TableName, KeyField, NodeId, ParentNodeId, name, code, LoadedName, LoadedCode));
        })) {
        Edit2->setFocus();
        return false;
    }
    // The stored texts become the loaded ones, so accept closes without a question and a further
    // save is compared with what was last stored.
    LoadedName = name;
    LoadedCode = code;
    Saved = true;
    return true;
}

// The result is not needed: the dialog stays open after success and after failure.
void TForm_AA_Tree_Edit1::BitBtn1Click()
{
    SaveCategoryNode();
}

void TForm_AA_Tree_Edit1::BitBtn2Click()
{
    if (SaveCategoryNode())
        accept();
}

void TForm_AA_Tree_Edit1::BitBtn3Click()
{
    // Must come before reject, which runs done and with it AskSaveChanges.
    Cancelled = true;
    reject();
}

// accept, reject, Escape and the window's close button all arrive here. Returning without the base
// call leaves the dialog open and its exec running.
void TForm_AA_Tree_Edit1::done(int result)
{
    // Every way of closing asks about unsaved changes first.
    if (!AskSaveChanges())
        return;
    QDialog::done(result);
}

// Enter walks from the name to the code and then to the first enabled button; BitBtn3 is never
// disabled, so there is a target in every case. Returning true keeps the key from the field and
// the dialog.
bool TForm_AA_Tree_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit1) {
                Edit2->setFocus();
                return true;
            }
            if (watched == Edit2) {
                (BitBtn1->isEnabled() ? BitBtn1 : BitBtn2->isEnabled() ? BitBtn2 : BitBtn3)->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace xh::client
