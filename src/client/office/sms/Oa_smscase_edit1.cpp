/*
 * Edits one message template: its name, its text and whether it is stopped. LoadRecord takes the
 * values from the template list into saved_ and the boxes, shown() reads the boxes back, and
 * recordChanged() compares the two. SaveRecord passes both states to saveNamedRecord, which is
 * given the column values for a new record and the single changes for an existing one. The
 * placeholder buttons write their own caption into the text.
 */
#include "client/office/sms/Oa_smscase_edit1.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/office/sms/SmsCalls.h"
#include "common/pinyin.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// The buttons' names, row by row as SmsPlaceholderRows() gives their captions.
const char *const ButtonNames[] = {"SpeedButton3",  "SpeedButton4",  "SpeedButton5",  "SpeedButton6",  "SpeedButton7",
                                   "SpeedButton8",  "SpeedButton10", "SpeedButton11", "SpeedButton16", "SpeedButton17",
                                   "SpeedButton9",  "SpeedButton18", "SpeedButton19", "SpeedButton20", "SpeedButton15",
                                   "SpeedButton21", "SpeedButton22", "SpeedButton23", "SpeedButton13", "SpeedButton14"};

} // namespace

TForm_OA_SmsCase_Edit1::TForm_OA_SmsCase_Edit1(SmsTableDialog &list, int mode) : SmsRecordEditor(list, mode)
{
    setObjectName(QStringLiteral("Form_OA_SmsCase_Edit1"));
    setWindowTitle(QStringLiteral("修改模板"));
    Edit1 = new QLineEdit(body());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(NameLength);
    Memo1 = new QTextEdit(body());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAcceptRichText(false);
    CheckBox1 = new QCheckBox(QStringLiteral("停用标志"), body());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    auto *group = new QGroupBox(body());
    auto *grid = new QGridLayout(group);
    // Runs on across the rows, because ButtonNames is one flat list while the captions come in
    // rows. The array has 20 names, so SmsPlaceholderRows() must not give more than 20 captions.
    int n = 0;
    const QList<QStringList> &rows = SmsPlaceholderRows();
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *b = new QToolButton(group);
            b->setObjectName(QLatin1String(ButtonNames[n++]));
            b->setText(rows[r][c]);
            b->setAutoRaise(true);
            grid->addWidget(b, r, c);
            connect(b, &QToolButton::clicked, this, [this, b] {
                // The caption itself is the placeholder, so changing a button's text changes what
                // goes into the template.
                Memo1->textCursor().insertText(b->text());
                // The click may have taken the focus; giving it back lets the operator type on
                // behind the placeholder.
                Memo1->setFocus();
            });
            PlaceholderButtons << b;
        }

    auto *layout = new QVBoxLayout(body());
    layout->addWidget(new QLabel(QStringLiteral("名称："), body()));
    layout->addWidget(Edit1);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("内容："), body()));
    layout->addWidget(Memo1, 1);
    layout->addWidget(CheckBox1);
    resize(362 + 130, 524);

    Edit1->installEventFilter(this);
    // A longer text cannot be typed: what goes beyond the limit is cut off.
    connect(Memo1, &QTextEdit::textChanged, this, [this] {
        // This test also ends the recursion: setPlainText below fires textChanged again, and the
        // second call returns here. With 480 characters and 30 pasted, 510 are cut to 500, and 500
        // passes. The cut is made at the end of the text, wherever the paste went in.
        if (Memo1->toPlainText().size() <= ContentLength)
            return;
        Memo1->setPlainText(Memo1->toPlainText().left(ContentLength));
        // setPlainText puts the caret at the start, so it is moved to the end.
        Memo1->moveCursor(QTextCursor::End);
    });
}

TForm_OA_SmsCase_Edit1::Values TForm_OA_SmsCase_Edit1::shown() const
{
    return {Edit1->text(), Memo1->toPlainText(), CheckBox1->isChecked()};
}

// A comparison of values, so a text that is changed and then changed back counts as unchanged.
bool TForm_OA_SmsCase_Edit1::recordChanged() const
{
    const Values v = shown();
    return v.name != saved_.name || v.content != saved_.content || v.stopped != saved_.stopped;
}

bool TForm_OA_SmsCase_Edit1::LoadRecord(int mode)
{
    // When the list gives no record, the boxes and saved_ keep what they had.
    if (!takeListRecord(mode))
        return false;
    // A new template starts from empty values and is not stopped. Any useflag other than 0 means
    // stopped; the message dialogs offer only templates with useflag=0.
    saved_ = mode == 0 ? Values{} : Values{listField("name"), listField("content"), listField("useflag").toInt() != 0};
    Edit1->setText(saved_.name);
    Memo1->setPlainText(saved_.content);
    CheckBox1->setChecked(saved_.stopped);
    Edit1->setFocus();
    // The caret goes behind the name without selecting it, so typing adds to the name and does not
    // replace it.
    Edit1->end(false);
    return true;
}

// The values of a new record must stand in the order of the column list given below: name, its
// pinyin code, content, useflag. Name and flag are handed over in their new and old states, while
// the content has its own function, since saveNamedRecord does not know that field. The last
// function moves saved_ on to the stored values, after which recordChanged() reports nothing until
// the next edit.
bool TForm_OA_SmsCase_Edit1::SaveRecord(int mode)
{
    const Values v = shown();
    const QString values = QStringLiteral("'%1','%2','%3',%4")
                               .arg(QuoteSql(v.name), QuoteSql(xh::PinyinCode(v.name)), QuoteSql(v.content))
                               .arg(v.stopped ? 1 : 0);
    return saveNamedRecord(mode,
                           {v.name, v.stopped, saved_.name, saved_.stopped,
                            [&](SetList &set) {
                                // An unchanged content is left out of the update.
                                if (v.content != saved_.content)
                                    set.text(QStringLiteral("content"), v.content);
                            },
                            QStringLiteral("name,namecode,content,useflag"), values},
                           QStringLiteral("名称"), Edit1, [&] { saved_ = v; });
}

bool TForm_OA_SmsCase_Edit1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the name leads on to the text; the press is then swallowed so that the base
            // class does not act on it.
            Memo1->setFocus();
            return true;
        }
    }
    return SmsRecordEditor::eventFilter(watched, event);
}

} // namespace xh::client
