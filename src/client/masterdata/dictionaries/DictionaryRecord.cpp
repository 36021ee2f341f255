/*
 * Builds a record dialog from the field list of a DictionaryMember and carries the values in a
 * circle: from the owner list's selected row into the controls, from the controls into an insert
 * or update request, and from the saved record back into the list. Loaded holds the values last
 * loaded or saved; the change test and the update request compare the controls with it. The
 * controls are kept by column name, and the code that reads or fills them casts by field kind, so
 * a new kind has to be handled alike in building, reading and showing.
 */
#include "client/masterdata/dictionaries/DictionaryRecord.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/MnemonicCode.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/records/EnterChain.h"
#include "client/masterdata/dictionaries/DictionaryList.h"
#include "client/foundation/helpers/ServerCalls.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace xh::client {

DictionaryAccountBox::DictionaryAccountBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(20);
}

// The signal goes out before the base class opens the list. The slot is connected directly and
// refills the box while emit runs, so the popup shows the fresh accounts; in the reverse order it
// would open with the old items.
void DictionaryAccountBox::showPopup()
{
    emit dropDown();
    QComboBox::showPopup();
}

// The owner list is the parent and also the source and target of the rows, and loading and saving
// use it without a null test, so it must be given. The controls are built here because every later
// step looks them up.
DictionaryRecordDialog::DictionaryRecordDialog(const DictionaryMember &member, DictionaryListDialog *owner)
    : MasterDialogBase(owner), member_(member), owner_(owner), walker_(owner)
{
    setObjectName(member.recordName);
    setWindowTitle(member.recordCaption);
    buildControls();
    resize(member.recordSize);
}

// Gives each field one grid row, with the label in column 0 and the control in column 1. A check
// box carries its own caption and so gets no label.
void DictionaryRecordDialog::buildControls()
{
    auto *grid = new QGridLayout(body());
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(8);
    int row = 0;
    QList<QWidget *> enterOrder;
    for (const DictionaryField &f : member_.fields) {
        QWidget *w = nullptr;
        switch (f.kind) {
        case DictionaryFieldKind::Flag: {
            auto *box = new QCheckBox(f.caption, body());
            grid->addWidget(box, row, 1);
            w = box;
            break;
        }
        case DictionaryFieldKind::Category: {
            auto *box = new QComboBox(body());
            box->setEditable(false);
            box->setMaxVisibleItems(20);
            // The position in choices is the code that gets written: the third choice is stored as
            // 2. Inserting a choice in the middle would change the meaning of codes already
            // stored, so new ones belong at the end.
            for (int i = 0; i < f.choices.size(); ++i)
                box->addItem(f.choices[i], i);
            w = box;
            break;
        }
        case DictionaryFieldKind::Account: {
            auto *box = new DictionaryAccountBox(body());
            connect(box, &DictionaryAccountBox::dropDown, this, &DictionaryRecordDialog::ComboBox1DropDown);
            w = box;
            break;
        }
        // Name, Code, Text and Rate all become line edits. The default branches of the other
        // switches cast to QLineEdit and rely on this.
        default: {
            auto *edit = new QLineEdit(body());
            // A length of 0 must not be passed on: setMaxLength(0) would leave a box that takes no
            // characters.
            if (f.maxLength > 0)
                edit->setMaxLength(f.maxLength);
            if (f.kind == DictionaryFieldKind::Name || f.kind == DictionaryFieldKind::Code)
                edit->installEventFilter(this); // leaving it fills the mnemonic code
            w = edit;
            break;
        }
        }
        w->setObjectName(f.control);
        controls_.insert(f.column, w);
        // Only labelled controls join the Enter order, so Enter passes over the check boxes.
        if (f.kind != DictionaryFieldKind::Flag) {
            auto *caption = new QLabel(f.caption, body());
            caption->setObjectName(QStringLiteral("Label_") + f.control);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            labels_.insert(f.column, caption);
            grid->addWidget(caption, row, 0);
            grid->addWidget(w, row, 1);
            enterOrder << w;
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // By now row is one past the last field. With three fields in rows 0 to 2, the empty row 3
    // takes the spare height and keeps the fields together at the top.
    grid->setRowStretch(row, 1);

    // Enter walks the boxes in the dialog's order, then to the first enabled save button.
    chain_ = new EnterChain(this);
    chain_->follow(enterOrder);
    // A member with nothing but check boxes would have an empty order, and last() must not be
    // called on an empty list.
    if (!enterOrder.isEmpty())
        chain_->link(enterOrder.last(), EnterChain::firstEnabled({BitBtn1, BitBtn2}, BitBtn3));
}

// Yields a bool for a flag, an int for a category, a 64-bit id for an account and a string for the
// rest, the same types rowValues produces.
DictionaryValues DictionaryRecordDialog::shownValues() const
{
    DictionaryValues v;
    for (const DictionaryField &f : member_.fields) {
        QWidget *w = controls_.value(f.column);
        switch (f.kind) {
        case DictionaryFieldKind::Flag:
            v.insert(f.column, static_cast<QCheckBox *>(w)->isChecked());
            break;
        case DictionaryFieldKind::Category:
            // A box without a chosen item has index -1, which is written as the first code, 0.
            v.insert(f.column, qMax(0, static_cast<QComboBox *>(w)->currentIndex()));
            break;
        case DictionaryFieldKind::Account: {
            // No item chosen (the method's account is no longer among the active ones after a
            // drop-down): the account stays as it was.
            const auto *box = static_cast<QComboBox *>(w);
            v.insert(f.column, box->currentIndex() < 0 ? Loaded.value(f.column).toLongLong() : box->currentData().toLongLong());
            break;
        }
        default:
            v.insert(f.column, static_cast<QLineEdit *>(w)->text());
            break;
        }
    }
    return v;
}

// The row must be a valid one of the owner list. accountText is written only when the member has
// an account field, so the caller passes in a string that is already empty.
DictionaryValues DictionaryRecordDialog::rowValues(int row, QString *accountText) const
{
    DictionaryValues v;
    for (const DictionaryField &f : member_.fields) {
        switch (f.kind) {
        case DictionaryFieldKind::Flag:
            v.insert(f.column, owner_->fieldValue(row, f.column).toBool());
            break;
        case DictionaryFieldKind::Category:
            v.insert(f.column, owner_->fieldValue(row, f.column).toInt());
            break;
        case DictionaryFieldKind::Account:
            v.insert(f.column, owner_->fieldValue(row, f.column).toLongLong());
            if (accountText)
                *accountText = owner_->fieldText(row, f.shownField);
            break;
        default:
            v.insert(f.column, owner_->fieldText(row, f.column));
            break;
        }
    }
    return v;
}

void DictionaryRecordDialog::showValues(const DictionaryValues &values, const QString &accountText)
{
    for (const DictionaryField &f : member_.fields) {
        QWidget *w = controls_.value(f.column);
        const QVariant v = values.value(f.column);
        switch (f.kind) {
        case DictionaryFieldKind::Flag:
            static_cast<QCheckBox *>(w)->setChecked(v.toBool());
            break;
        case DictionaryFieldKind::Category: {
            auto *box = static_cast<QComboBox *>(w);
            // A code outside the list is drawn to its nearest end: with three choices, 7 shows the
            // last one and -1 the first.
            box->setCurrentIndex(qBound(0, v.toInt(), box->count() - 1));
            break;
        }
        case DictionaryFieldKind::Account: {
            // Only the record's own account until the box drops down.
            auto *box = static_cast<QComboBox *>(w);
            box->clear();
            // The id travels as the item's data, so shownValues can read it back without fetching
            // the accounts. A record without an account gets a blank item.
            box->addItem(v.toLongLong() > 0 ? accountText : QString(), v.toLongLong());
            box->setCurrentIndex(0);
            break;
        }
        default:
            static_cast<QLineEdit *>(w)->setText(v.toString());
            break;
        }
    }
}

void DictionaryRecordDialog::applyRights()
{
    BitBtn1->setEnabled(HasRight(member_.add.code));
    BitBtn2->setEnabled(HasRight(member_.edit.code));
}

// A system row switches both save buttons off whatever the operator's rights are. Releasing the
// lock goes through applyRights, so it gives back only the buttons the rights allow.
void DictionaryRecordDialog::applyLock(bool systemRow)
{
    systemRow_ = systemRow;
    if (systemRow) {
        BitBtn1->setEnabled(false);
        BitBtn2->setEnabled(false);
    } else {
        applyRights();
    }
    for (const DictionaryField &f : member_.fields) {
        QWidget *w = controls_.value(f.column);
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // A read-only line edit still lets its text be selected and copied. Combo boxes and
            // check boxes have no such state and are disabled instead.
            edit->setReadOnly(systemRow);
            QPalette pal = edit->palette();
            // Both colours come from the dialog's palette, not the box's own: after a lock the box
            // already carries the grey one, and the normal colour could not be restored from it.
            pal.setColor(QPalette::Base, systemRow ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
            edit->setPalette(pal);
        } else {
            w->setEnabled(!systemRow);
        }
    }
}

// A column without a control is ignored. In a line edit the caret goes behind the text with
// nothing selected, so typing adds to the value instead of replacing it.
void DictionaryRecordDialog::focusField(const QString &column)
{
    QWidget *w = controls_.value(column);
    if (!w)
        return;
    w->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->end(false);
}

// Mode 0 shows a blank record and mode 1 the list's selected row, failing when there is none. Any
// other mode leaves the controls alone and takes what they show as the new state to compare with,
// as SaveRecord does after an update.
bool DictionaryRecordDialog::LoadRecord(int mode)
{
    const int row = owner_->selectedRow();
    if (mode == 0) {
        Loaded = BlankDictionaryValues(member_);
        showValues(Loaded, QString());
    } else {
        if (mode == 1) {
            if (row < 0)
                return false;
            QString accountText;
            showValues(rowValues(row, &accountText), accountText);
        }
        // Mode 2 may come here without a selected row; the key and the lock then stay as they
        // were.
        if (row >= 0) {
            RecordId = owner_->keyAt(row);
            applyLock(owner_->isSystemRow(row));
        }
        // Taken from the controls, not from the row: a text cut to its maximum length or a
        // category drawn into range would otherwise look like a change the operator made.
        Loaded = shownValues();
    }
    focusField(member_.nameColumn());
    return true;
}

bool DictionaryRecordDialog::recordChanged() const
{
    return DictionaryValuesChanged(member_, Loaded, shownValues());
}

// True means nothing is left to save, which includes an update without changes. On false the boxes
// keep what was typed and the focus goes to a field to correct.
bool DictionaryRecordDialog::SaveRecord(int mode)
{
    const DictionaryValues values = shownValues();
    if (const std::optional<DictionaryCheckFailure> failure = CheckDictionaryValues(member_, values)) {
        ShowInfo(failure->text);
        focusField(failure->column);
        return false;
    }
    const QString name = member_.nameColumn();
    qint64 id = RecordId;
    std::optional<QJsonArray> reply;
    if (mode == 0) {
        reply = CallAccepted(QStringLiteral("保存失败！"),
                             [&](auto &proxy) { return proxy.AA_Insert1(DictionaryInsertRequest(member_, values)); });
        // The new record's key is read from position 1 of the reply; when it cannot be read as a
        // whole number, 0 goes on to the list.
        if (reply)
            id = StoredWhole(xh::transport::replyText(*reply, 1)).value_or(0);
    } else {
        // Built from the difference between Loaded and the current values, so Loaded must still be
        // the state before the edit at this point.
        const std::optional<QJsonArray> request = DictionaryUpdateRequest(member_, RecordId, Loaded, values);
        if (!request)
            return true; // nothing changed, nothing sent
        reply = CallAccepted(QStringLiteral("保存失败！"), [&](auto &proxy) { return proxy.AA_Update1(*request); });
    }
    // The focus goes to the name because its uniqueness is decided by the server and cannot be
    // checked here beforehand.
    if (!reply) {
        focusField(name);
        return false;
    }
    // The row as the server keeps it, in place or appended and selected; the values saved
    // when it cannot be read back.
    owner_->showSavedRecord(id, DictionarySavedRow(member_, id, values, shownAccountText()));
    // The list must already show the saved record, since LoadRecord(2) takes the key and the lock
    // from the selected row. After an insert the dialog turns blank for the next record; after an
    // update it keeps its values, which now count as unchanged.
    if (mode == 0) {
        RecordId = id;
        LoadRecord(0);
    } else {
        LoadRecord(2);
    }
    return true;
}

// Empty for a member without an account field, and also when the box has no chosen item.
QString DictionaryRecordDialog::shownAccountText() const
{
    const DictionaryField *f = member_.fieldOfKind(DictionaryFieldKind::Account);
    const auto *box = f ? static_cast<const QComboBox *>(controls_.value(f->column)) : nullptr;
    return box ? box->currentText() : QString();
}

void DictionaryRecordDialog::ComboBox1DropDown()
{
    const DictionaryField *f = member_.fieldOfKind(DictionaryFieldKind::Account);
    if (!f)
        return;
    auto *box = static_cast<QComboBox *>(controls_.value(f->column));
    // Remembered before clear() drops the items and their data.
    const qint64 chosen = box->currentIndex() < 0 ? Loaded.value(f->column).toLongLong() : box->currentData().toLongLong();
    std::optional<FetchFailure> failure;
    const std::optional<xh::DataSet> rows = FetchDataSet(0, QStringLiteral("aa_chargeaccount"), QStringLiteral("*"),
                                                         QStringLiteral("name asc"), 1, ActiveRowsCondition, &failure);
    // Leaving before clear() keeps the record's own account in the box when the fetch fails.
    if (!rows) {
        if (failure)
            failure->log(QStringLiteral("读取结算账户失败！")); // the box keeps its items
        return;
    }
    box->clear();
    box->addItem(QString(), qint64(0));
    for (int r = 0; r < rows->rowCount(); ++r)
        box->addItem(rows->value(r, QStringLiteral("name")).toString(), rows->value(r, QStringLiteral("chargeaccountid")).toLongLong());
    // An account that has been stopped is not among the rows. If the record holds 7 and 7 is
    // stopped, findData gives -1, the box shows nothing chosen, and shownValues still returns the
    // 7 kept in Loaded. The blank item added first is what 0 finds.
    box->setCurrentIndex(box->findData(chosen));
}

// applyRights looks at the rights alone and not at systemRow_. Run after a system row was locked
// it would enable the buttons again, so it stays ahead of the base class's step.
void DictionaryRecordDialog::FormShow()
{
    applyRights();
    MasterDialogBase::FormShow();
}

void DictionaryRecordDialog::showEvent(QShowEvent *event)
{
    MasterDialogBase::showEvent(event);
    // A dialog that appears gives its focused box the focus as if tabbed to (all selected):
    // the caret goes after the last character instead.
    QTimer::singleShot(0, this, [this] {
        // The timer fires once control is back in the event loop, after the focus has been given.
        // With this as its context it is dropped if the dialog is destroyed first. A focused combo
        // box fails the cast and is left alone.
        if (auto *edit = qobject_cast<QLineEdit *>(focusWidget()))
            edit->end(false);
    });
}

bool DictionaryRecordDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Leaving the name or the code while the code is empty fills it with the name's
        // pinyin initials.
        auto *nameBox = qobject_cast<QLineEdit *>(controls_.value(member_.nameColumn()));
        auto *codeBox = qobject_cast<QLineEdit *>(controls_.value(member_.codeColumn()));
        // A member without a code column has no codeBox, so nothing happens. The read-only test
        // keeps a locked system row from getting a code merely because the focus moved.
        if (nameBox && codeBox && (watched == nameBox || watched == codeBox) && !codeBox->isReadOnly())
            FillMnemonicCode(nameBox, codeBox);
    }
    // The event is always passed on, so the line edit still does its own work on losing the focus.
    return MasterDialogBase::eventFilter(watched, event);
}

} // namespace xh::client
