/*
 * Edits one announcement taken from the list window's selected row, or a blank one. LoadRecord
 * fills the boxes and keeps the same texts in loaded_; recordChanged compares the boxes with that
 * snapshot, and SaveRecord builds the update from the differences. Mode 0 means a new announcement
 * and other modes an existing one; mode 2 renews the snapshot without touching the boxes. Each
 * successful save that sent something ends in LoadRecord, so the snapshot never lags behind what
 * was stored.
 */
#include "client/office/notes/Oa_callboard_edit1.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillDateTime.h"
#include "client/office/notes/LongTextSave.h"
#include "client/office/notes/Oa_callboard.h"
#include "common/localclock.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <utility>

namespace xh::client {

// Keeps references to the caller's window and its list, so both must outlive this dialog. The
// boxes are only created here; LoadRecord puts the values in.
TForm_OA_Callboard_Edit1::TForm_OA_Callboard_Edit1(TForm_OA_Callboard &list, int mode)
    : MasterDialogBase(&list), list_(list), walker_(list.List)
{
    setObjectName(QStringLiteral("Form_OA_Callboard_Edit1"));
    setWindowTitle(QStringLiteral("公告资料"));
    EditMode = mode;
    Edit1 = new QLineEdit(body());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(CallboardTitleMax);
    // Both time boxes need the same wiring: the drop-down opens the picker, and the event filter
    // handles Enter and tidies typed text. The box is captured by value because the local pointer
    // is gone when the signal arrives.
    auto timeBox = [this](const char *name) {
        auto *box = new BillDateTimeBox(body());
        box->setObjectName(QLatin1String(name));
        connect(box, &BillDateTimeBox::dropDownRequested, this, [this, box] { PickBillDateTime(this, box); });
        box->installEventFilter(this);
        return box;
    };
    StartOrder = timeBox("StartOrder");
    EndOrder = timeBox("EndOrder");
    Memo1 = new QPlainTextEdit(body());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LB_UpdateLog = new QLabel(body());
    LB_UpdateLog->setObjectName(QStringLiteral("LB_UpdateLog"));
    LB_UpdateLog->setStyleSheet(QStringLiteral("color: maroon"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("标题："), Edit1);
    form->addRow(QStringLiteral("起始时间："), StartOrder);
    form->addRow(QStringLiteral("截止时间："), EndOrder);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("内容："), body()));
    layout->addWidget(Memo1, 1);
    layout->addWidget(LB_UpdateLog);
    resize(572, 385);
    Edit1->installEventFilter(this);
}

CallboardTexts TForm_OA_Callboard_Edit1::shown() const
{
    return {Edit1->text(), StartOrder->currentText(), EndOrder->currentText(), Memo1->toPlainText()};
}

bool TForm_OA_Callboard_Edit1::recordChanged() const
{
    // Right only as long as loaded_ is renewed with every load and save; a stale snapshot would
    // report changes that are already stored.
    return shown() != loaded_;
}

bool TForm_OA_Callboard_Edit1::LoadRecord(int mode)
{
    // A new record starts from an empty snapshot, so the code below clears the boxes, and an
    // untouched blank form counts as unchanged.
    if (mode == 0) {
        loaded_ = {};
        CallboardId = 0;
        LB_UpdateLog->hide();
    } else {
        const int row = list_.List->selectedRow();
        if (row < 0)
            return false;
        auto field = [&](const char *name) { return list_.List->fieldText(row, QLatin1String(name)); };
        CallboardId = list_.List->keyAt(row);
        // The times go into the snapshot in their shown form, the same text the boxes receive;
        // with the raw field text an untouched record could look changed.
        loaded_ = {field("title"), CallboardShownTime(field("startdate")), CallboardShownTime(field("enddate")), field("content")};
        LB_UpdateLog->setText(field("by_updateop") + QStringLiteral("最后更新于") + CallboardShownTime(field("updatetime")));
        LB_UpdateLog->show();
    }
    // Mode 2 follows a successful update: the boxes already hold what the user saved, so only the
    // id, the snapshot and the update line are taken from the row.
    if (mode != 2) {
        Edit1->setText(loaded_.title);
        StartOrder->setCurrentText(loaded_.start);
        EndOrder->setCurrentText(loaded_.end);
        Memo1->setPlainText(loaded_.content);
    }
    Edit1->setFocus();
    return true;
}

bool TForm_OA_Callboard_Edit1::SaveRecord(int mode)
{
    CallboardTexts t = shown();
    // Times go out as "yyyy-mm-dd hh:mm:ss"; a text that is none counts as empty.
    for (auto [text, box] : {std::pair{&t.start, StartOrder}, std::pair{&t.end, EndOrder}}) {
        *text = CallboardTimeText(*text).value_or(QString());
        // Shows the user the text that is really checked and sent. A start time that cannot be
        // read becomes empty here and is then refused below with 起始时间不能为空！.
        box->setCurrentText(*text);
    }
    // The texts are references into t, so the check sees the times as rewritten above. The order
    // decides which message comes first: with title and content both empty, only the title's
    // appears.
    const struct {
        const QString &text;
        const char *message;
        QWidget *box;
    } required[] = {{t.title, "标题不能为空！", Edit1},
                    {t.start, "起始时间不能为空！", StartOrder},
                    {t.end, "截止时间不能为空！", EndOrder},
                    {t.content, "内容不能为空！", Memo1}};
    for (const auto &r : required)
        if (r.text.isEmpty()) {
            ShowInfo(QString::fromUtf8(r.message));
            r.box->setFocus();
            return false;
        }
    const int me = signIn().CurrentOperatorId;
    const QDateTime now = xh::localNow();
    if (mode != 0) {
        // The key is taken from the selected row again; with no row selected, the id of the last
        // load stays in use.
        const int row = list_.List->selectedRow();
        if (row >= 0)
            CallboardId = list_.List->keyAt(row);
        // Holds only what differs from loaded_. When it is empty the save counts as done and no
        // request goes out.
        const QString set = CallboardChangeSet(loaded_, t, me, now);
        if (set.isEmpty())
            return true;
        if (!SaveLongTextRecord(CallboardUpdateRequest(set, CallboardId), false, CallboardId, *list_.List)) {
            Edit1->setFocus();
            return false;
        }
        LoadRecord(2);
        return true;
    }
    if (!SaveLongTextRecord(CallboardInsertRequest(t, me, now), true, 0, *list_.List)) {
        Edit1->setFocus();
        return false;
    }
    // Blanks the boxes and resets the snapshot and CallboardId together, so the form stands ready
    // for another new announcement.
    LoadRecord(0);
    return true;
}

bool TForm_OA_Callboard_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    // The event is not swallowed here, so the box still does its own focus handling after the text
    // has been rewritten.
    if (event->type() == QEvent::FocusOut && (watched == StartOrder || watched == EndOrder)) {
        // A text that is no date and time is cleared; one that is goes in as "yyyy-mm-dd hh:mm:ss".
        auto *box = static_cast<QComboBox *>(watched);
        if (!box->currentText().isEmpty())
            box->setCurrentText(CallboardTimeText(box->currentText()).value_or(QString()));
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves from title to start time, end time and text. Memo1 is not given this
            // filter here, so Enter can still break a line in it.
            QWidget *next = watched == Edit1 ? static_cast<QWidget *>(StartOrder)
                            : watched == StartOrder ? static_cast<QWidget *>(EndOrder)
                            : watched == EndOrder   ? static_cast<QWidget *>(Memo1)
                                                    : nullptr;
            if (next) {
                next->setFocus();
                // Swallows the key; passed on, Enter could also press the dialog's default button.
                return true;
            }
        }
    }
    return MasterDialogBase::eventFilter(watched, event);
}

} // namespace xh::client
