/*
 * Edits one address row held in a dataset that belongs to the caller. LoadRecord fills the fields
 * and remembers the loaded values, recordChanged compares the two, and SaveRecord checks the entry
 * and writes the row back when there is something to write. An event filter fills the mnemonic
 * code when the focus leaves a text field. setDataSet has to be called before loading: until then
 * ds_ is null and no row is found.
 */
#include "Aa_customer_edit2.h"

#include "client/foundation/helpers/MnemonicCode.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/records/DetailRowDialog.h"
#include "client/frames/records/EnterChain.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

TForm_AA_Customer_Edit2::TForm_AA_Customer_Edit2(QWidget *parent) : MasterDialogBase(parent), chain_(new EnterChain(this))
{
    setObjectName(QStringLiteral("Form_AA_Customer_Edit2"));
    setWindowTitle(QStringLiteral("地址信息"));
    auto *g = new QGridLayout(body());
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(50);
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(50);
    CheckBox1 = new QCheckBox(QStringLiteral("停用标志"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    g->addWidget(new QLabel(QStringLiteral("地址：")), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("助记码：")), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(CheckBox1, 2, 1);
    g->setRowStretch(3, 1);

    chain_->link(Edit1, Edit2);
    chain_->link(Edit2, EnterChain::firstEnabled({BitBtn1, BitBtn2}, BitBtn3));
    // eventFilter hears of a field's lost focus through these two installations; without them the
    // mnemonic code would not be filled on leaving.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    setFixedSize(sizeHint().expandedTo(QSize(347, 163)));
}

// The walker is rebuilt together with ds_, so that moving between rows and loading them refer to
// the same dataset.
void TForm_AA_Customer_Edit2::setDataSet(xh::data::ClientDataSet *dataSet)
{
    ds_ = dataSet;
    walker_ = DataSetWalker(dataSet);
}

// Mode 1 fills the fields and the remembered values from the current row; mode 0 clears both, so
// an untouched new address counts as unchanged.
bool TForm_AA_Customer_Edit2::LoadRecord(int mode)
{
    const bool hasRow = ds_ && ds_->isActive() && !ds_->isEmpty();
    if (mode == 1 && hasRow) {
        Edit1->setText(ds_->asString(QStringLiteral("name")));
        Edit2->setText(ds_->asString(QStringLiteral("namecode")));
        CheckBox1->setChecked(ds_->asBoolean(QStringLiteral("useflag")));
    }
    // Any other mode refreshes just the remembered values: the fields keep their text, and
    // recordChanged then measures it against the current row.
    if (mode != 0 && hasRow) {
        loadedName_ = ds_->asString(QStringLiteral("name"));
        loadedNameCode_ = ds_->asString(QStringLiteral("namecode"));
        loadedUseFlag_ = ds_->asBoolean(QStringLiteral("useflag"));
    }
    if (mode == 0) {
        CheckBox1->setChecked(false);
        Edit1->clear();
        Edit2->clear();
        loadedName_.clear();
        loadedNameCode_.clear();
        loadedUseFlag_ = false;
    }
    Edit1->setFocus(Qt::OtherFocusReason);
    return true;
}

// Compares contents and not edits: an address changed from A to B and back to A counts as
// unchanged.
bool TForm_AA_Customer_Edit2::recordChanged() const
{
    return Edit1->text() != loadedName_ || Edit2->text() != loadedNameCode_ || CheckBox1->isChecked() != loadedUseFlag_;
}

// The empty address is refused first, even when nothing was changed, and the dialog gets false
// with the focus back in the field.
bool TForm_AA_Customer_Edit2::SaveRecord(int mode)
{
    if (Edit1->text().isEmpty()) {
        ShowInfo(QStringLiteral("地址不能为空！"));
        Edit1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // An unchanged existing row reports success without being written, which keeps it out of the
    // dataset's change log. A new row goes on to be written in any case.
    if (mode != 0 && !recordChanged())
        return true;
    return WriteDetailRow(*this, ds_, mode, [this](xh::data::ClientDataSet &row) {
        row.setValue(QStringLiteral("name"), Edit1->text());
        row.setValue(QStringLiteral("namecode"), Edit2->text());
        row.setValue(QStringLiteral("useflag"), CheckBox1->isChecked());
    });
}

void TForm_AA_Customer_Edit2::Edit1Exit()
{
    FillMnemonicCode(Edit1, Edit2);
}

void TForm_AA_Customer_Edit2::Edit2Exit()
{
    FillMnemonicCode(Edit1, Edit2);
}

// Returns the base's answer instead of true after handling the event, so the line edit still
// receives its own focus-out processing.
bool TForm_AA_Customer_Edit2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit1)
            Edit1Exit();
        else if (watched == Edit2)
            Edit2Exit();
    }
    return MasterDialogBase::eventFilter(watched, event);
}

} // namespace xh::client
