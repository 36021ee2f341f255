/*
 * Lists notes and shows the selected one in its own font and colours. Selection changes, reloads
 * and saves all lead to applyStyle, which turns the row's stored style into shown_ and paints the
 * memo with it. The style dialogs start from shown_ and are compared with it afterwards, so it
 * must match what is on screen. Editing, deleting and styling first pass ownSelectedRow, which
 * admits only rows created by the signed-in operator; adding needs no such check.
 */
#include "client/office/notes/Oa_note.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/office/notes/NoteStyleDialogs.h"
#include "client/office/notes/Oa_note_edit.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

namespace {

// Asked anew on each call, so the list's condition and the ownership test use the operator signed
// in at that moment.
int noteOperator()
{
    return signIn().CurrentOperatorId;
}

ListFrameConfig noteListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("记事本");
    c.minimumSize = QSize(835, 500);
    c.dialog = true; // a window of its own, several may be open
    c.view = QStringLiteral("v_oa_note");
    // Carries the text, the owner and the style with each row, so applyStyle and ownSelectedRow
    // need no call of their own. The field is really spelled strickout, and StoredStyle reads it
    // under that name.
    c.ownFields = QStringLiteral("noteid,opid,flag,content,background,font,color,fontsize,bold,italic,underline,strickout");
    c.keyField = QStringLiteral("noteid");
    c.codeField = QStringLiteral("title");
    c.orderBy = QStringLiteral("noteid desc");
    c.paged = false;
    c.checkable = false;
    c.rememberQueryField = false;
    c.fixedColumns = {
        {0, QStringLiteral("时间"), QStringLiteral("时间"), 130, QStringLiteral("opdate"), 0},
        {1, QStringLiteral("记事人"), QStringLiteral("记事人"), 80, QStringLiteral("by_op"), 0},
        {2, QStringLiteral("属性"), QStringLiteral("属性"), 50, QStringLiteral("by_flag"), 0},
        {3, QStringLiteral("标题"), QStringLiteral("标题"), 150, QStringLiteral("title"), 0},
    };
    c.sortStyle = ListSortStyle::AscendingFirst;
    return c;
}

// %1 takes the action's word: with 修改 the message ends in 不能修改！.
const QString NotYoursRefusal = QStringLiteral("该记事信息不是由您所新增，不能%1！");

} // namespace

TForm_OA_Note::TForm_OA_Note(QWidget *parent) : ListFrame(noteListConfig(), parent)
{
    setObjectName(QStringLiteral("Form_OA_Note"));
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("新增"));
    ToolButton2 = AddToolButton(QStringLiteral("ToolButton2"), QStringLiteral("修改"));
    ToolButton3 = AddToolButton(QStringLiteral("ToolButton3"), QStringLiteral("删除"));
    ToolButton8 = AddToolButton(QStringLiteral("ToolButton8"), QStringLiteral("设置样式"));
    PopupMenu2 = new QMenu(ToolButton8);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    N1 = PopupMenu2->addAction(QStringLiteral("字体样式"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = PopupMenu2->addAction(QStringLiteral("背景颜色"));
    N2->setObjectName(QStringLiteral("N2"));
    ToolButton8->setMenu(PopupMenu2);
    // A press opens the menu at once, which is why this button has no click handler of its own.
    ToolButton8->setPopupMode(QToolButton::InstantPopup);
    Named(SpBtClose, "ToolButton9");
    N11 = Named(RefreshAction, "N11");
    ExportAction->setVisible(false);
    GridConfigAction->setVisible(false);

    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setAutoFillBackground(true);
    ListView1->setMaximumWidth(440);
    AddBesideList(DBMemo1);

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_OA_Note::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TForm_OA_Note::ToolButton2Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TForm_OA_Note::ToolButton3Click);
    connect(N1, &QAction::triggered, this, &TForm_OA_Note::N1Click);
    connect(N2, &QAction::triggered, this, &TForm_OA_Note::N2Click);
    // A reload can change the row's content without changing the row number, so the selection
    // signal below is not enough alone.
    connect(this, &ListFrame::rowsLoaded, this, &TForm_OA_Note::applyStyle);
    connect(ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TForm_OA_Note::applyStyle);
    // Sets shown_ and the memo's colours from the start, before any signal has arrived.
    applyStyle();
}

// Narrows the list to the notes this operator may see. Being virtual, it is not yet in effect
// while ListFrame's constructor runs, so it can only serve queries made after that.
QString TForm_OA_Note::ShowCondition() const
{
    return NotesCondition(noteOperator());
}

std::optional<NoteStyle> TForm_OA_Note::StoredStyle() const
{
    const int row = selectedRow();
    if (row < 0)
        return std::nullopt;
    // A value that is no number reads as 0, so a missing flag comes out as false and a missing
    // size or colour as 0.
    auto number = [&](const char *field) { return fieldValue(row, QLatin1String(field)).toLongLong(); };
    NoteStyle s;
    s.font = fieldText(row, QStringLiteral("font"));
    s.color = number("color");
    s.fontsize = int(number("fontsize"));
    s.bold = number("bold") != 0;
    s.italic = number("italic") != 0;
    s.underline = number("underline") != 0;
    s.strikeout = number("strickout") != 0;
    s.background = number("background");
    return s;
}

void TForm_OA_Note::applyStyle()
{
    // An empty notebook shows the defaults.
    shown_ = ShownStyle(StoredStyle().value_or(NoteStyle{}));
    const int row = selectedRow();
    // The text is set here too, so one call brings both text and style in line with the selection;
    // with no row the memo is emptied.
    DBMemo1->setPlainText(row >= 0 ? fieldText(row, QStringLiteral("content")) : QString());
    DBMemo1->setFont(StyleFont(shown_));
    QPalette p = DBMemo1->palette();
    // A palette keeps separate colours for each group. Setting only the active one would make the
    // note change colour when the window loses focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, ShownColour(shown_.background));
        p.setColor(g, QPalette::Text, ShownColour(shown_.color));
    }
    DBMemo1->setPalette(p);
}

int TForm_OA_Note::ownSelectedRow(const char *action) const
{
    const int row = selectedRow();
    if (row < 0)
        return -1;
    // Compares the row's opid with the signed-in operator. A shared note of someone else is
    // visible in the list but ends here with the refusal.
    if (fieldValue(row, QStringLiteral("opid")).toLongLong() != noteOperator()) {
        ShowInfo(NotYoursRefusal.arg(QString::fromUtf8(action)));
        return -1;
    }
    return row;
}

void TForm_OA_Note::openEditor(int mode)
{
    TForm_OA_Note_Edit editor(*this, mode);
    editor.exec();
    // The editor may have rewritten the selected row without moving the selection, so the memo is
    // refreshed by hand.
    applyStyle();
}

void TForm_OA_Note::ToolButton1Click()
{
    openEditor(0);
}

void TForm_OA_Note::ToolButton2Click()
{
    // ownSelectedRow has already told the user why when it returns -1, so nothing more is shown
    // here.
    if (ownSelectedRow("修改") >= 0)
        openEditor(1);
}

void TForm_OA_Note::ToolButton3Click()
{
    const int row = ownSelectedRow("删除");
    if (row < 0)
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    const qint64 id = keyAt(row);
    const QJsonArray request{QStringLiteral("oa_note"), QStringLiteral("noteid=%1").arg(id)};
    // The row is removed from the list only after the server call succeeded; the memo then follows
    // whatever is selected next.
    if (CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) { return proxy.AA_Delete1(request); })) {
        RemoveRows({id});
        applyStyle();
    }
}

bool TForm_OA_Note::saveStyle(int row, const QString &set)
{
    // Nothing differs: nothing is sent.
    if (set.isEmpty())
        return true;
    // The key is taken from the row before the call, and both the update and the reread of the
    // record use it.
    const qint64 id = keyAt(row);
    if (!CallDone(QStringLiteral("保存失败！"), [&](auto &proxy) { return proxy.AA_Update1(NoteStyleRequest(set, id)); }))
        return false;
    // The note as the server keeps it now.
    RewriteRecord(id, false);
    // Renews shown_ from the reread row, so the next style dialog starts from, and compares with,
    // the new style.
    applyStyle();
    return true;
}

void TForm_OA_Note::N1Click()
{
    // 字体样式 and 背景颜色 both pass 设置, so the refusal reads 不能设置！ for either.
    const int row = ownSelectedRow("设置");
    if (row < 0)
        return;
    TForm_OA_Note_Font dialog(this);
    // Starts from the style on screen, not the raw stored one, so a note without a style of its
    // own opens with the defaults.
    dialog.setStyle(shown_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Compared with what the note shows: a font chosen as it was sends nothing.
    saveStyle(row, NoteFontSet(shown_, dialog.style()));
}

void TForm_OA_Note::N2Click()
{
    const int row = ownSelectedRow("设置");
    if (row < 0)
        return;
    TForm_OA_Note_Colour dialog(this);
    dialog.ColorBox->setColour(shown_.background);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Compares with the colour the dialog was opened on: accepting it unchanged should leave
    // nothing to set, and saveStyle then sends nothing.
    saveStyle(row, NoteBackgroundSet(shown_, dialog.ColorBox->colour()));
}

} // namespace xh::client
