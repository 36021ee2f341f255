/*
 * Edits one note from the list window, or a new one. LoadRecord copies the selected row into
 * saved_ and the boxes, and locks them when the note belongs to another operator; SaveRecord
 * checks the boxes, sends an insert or only the differences, and loads again. Mode 0 is a new
 * note, other modes an existing one, and mode 2 renews saved_ while leaving the boxes alone.
 * recordChanged relies on saved_ being renewed after each save.
 */
#include "client/office/notes/Oa_note_edit.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/office/notes/LongTextSave.h"
#include "client/office/notes/Oa_note.h"
#include "common/localclock.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace xh::client {

// The dialog keeps a reference to the list and walks its rows, so the list must outlive it.
// EditMode is only recorded here; LoadRecord fills the boxes.
TForm_OA_Note_Edit::TForm_OA_Note_Edit(TForm_OA_Note &list, int mode) : MasterDialogBase(&list), list_(list), walker_(&list)
{
    setObjectName(QStringLiteral("Form_OA_Note_Edit"));
    setWindowTitle(QStringLiteral("记事本"));
    EditMode = mode;
    Edit1 = new QLineEdit(body());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(NoteTitleMax);
    ComboBox1 = new QComboBox(body());
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The item data, 0 or 1, is the note's flag. Loading and saving go by this data and not by the
    // position, so the entries may be reordered but their numbers must stay.
    ComboBox1->addItem(QStringLiteral("私有"), 0);
    ComboBox1->addItem(QStringLiteral("共享"), 1);
    Memo1 = new QPlainTextEdit(body());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("标题："), Edit1);
    form->addRow(QStringLiteral("属性："), ComboBox1);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("内容："), body()));
    layout->addWidget(Memo1, 1);
    resize(560, 400);
    Edit1->installEventFilter(this);
    ComboBox1->installEventFilter(this);
}

NoteTexts TForm_OA_Note_Edit::shown() const
{
    return {Edit1->text(), ComboBox1->currentData().toInt(), Memo1->toPlainText()};
}

bool TForm_OA_Note_Edit::recordChanged() const
{
    return shown() != saved_;
}

// Read-only boxes still let the text be scrolled and copied. A combo box has no such state and is
// disabled instead.
void TForm_OA_Note_Edit::setLocked(bool locked)
{
    Edit1->setReadOnly(locked);
    Memo1->setReadOnly(locked);
    ComboBox1->setEnabled(!locked);
    for (QWidget *w : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(Memo1)}) {
        QPalette p = w->palette();
        // The colour comes from the dialog's palette, not the box's own, so unlocking brings back
        // the normal background after any number of changes.
        p.setColor(QPalette::Base, palette().color(locked ? QPalette::Button : QPalette::Base));
        w->setPalette(p);
    }
}

bool TForm_OA_Note_Edit::LoadRecord(int mode)
{
    const int row = list_.selectedRow();
    if (mode == 0) {
        saved_ = {};
        RecordId = 0;
        // A new note is the operator's own: its boxes are open whatever was shown before.
        setLocked(false);
    } else {
        // No selected row means there is nothing to load; saved_, RecordId and the boxes stay
        // untouched.
        if (row < 0)
            return false;
        RecordId = list_.keyAt(row);
        // Any flag other than 1 is taken as 0, so findData below finds an entry whatever the row
        // holds.
        saved_ = {list_.fieldText(row, QStringLiteral("title")), list_.fieldValue(row, QStringLiteral("flag")).toInt() == 1 ? 1 : 0,
                  list_.fieldText(row, QStringLiteral("content"))};
        // Decided for each loaded row, since walking the list can pass from an own note to another
        // operator's shared one and back.
        setLocked(list_.fieldValue(row, QStringLiteral("opid")).toLongLong() != signIn().CurrentOperatorId);
    }
    // After an update the boxes already show the saved texts, so mode 2 skips them.
    if (mode != 2) {
        Edit1->setText(saved_.title);
        ComboBox1->setCurrentIndex(ComboBox1->findData(saved_.flag));
        Memo1->setPlainText(saved_.content);
    }
    Edit1->setFocus();
    return true;
}

bool TForm_OA_Note_Edit::SaveRecord(int mode)
{
    const NoteTexts t = shown();
    if (t.title.isEmpty()) {
        ShowInfo(QStringLiteral("标题内容不能为空！"));
        Edit1->setFocus();
        return false;
    }
    if (t.content.isEmpty()) {
        ShowInfo(QStringLiteral("内容不能为空！"));
        Memo1->setFocus();
        return false;
    }
    if (mode != 0) {
        // With nothing changed the save succeeds without a request.
        if (t == saved_)
            return true;
        // Sends only the fields that differ from saved_. On failure saved_ keeps its old value, so
        // the changes still count as unsaved and can be sent again.
        if (!SaveLongTextRecord(NoteUpdateRequest(NoteChangeSet(saved_, t), RecordId), false, RecordId, list_)) {
            Edit1->setFocus();
            return false;
        }
        LoadRecord(2);
        return true;
    }
    if (!SaveLongTextRecord(NoteInsertRequest(t, signIn().CurrentOperatorId, xh::localNow()), true, 0, list_)) {
        Edit1->setFocus();
        return false;
    }
    // Empties the boxes and sets RecordId to 0, so the next save in mode 0 starts from a blank
    // note.
    LoadRecord(0);
    return true;
}

bool TForm_OA_Note_Edit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter goes from title to 属性 to the text. On a locked note the combo box is disabled
            // and cannot take the focus, so the title leads straight to the text.
            if (watched == Edit1 && ComboBox1->isEnabled())
                ComboBox1->setFocus();
            else if (watched == Edit1 || watched == ComboBox1)
                Memo1->setFocus();
            else
                return MasterDialogBase::eventFilter(watched, event);
            // The key is used up here; otherwise it could also trigger the dialog's default
            // button.
            return true;
        }
    }
    return MasterDialogBase::eventFilter(watched, event);
}

} // namespace xh::client
