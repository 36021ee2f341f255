/*
 * Manages the lookup combos of one host and shares one frame per kind among them. add() registers
 * a combo in rows_ and attaches it to its frame; a row taken there comes back through rowTaken,
 * which stores the id, fills dependent fields and informs the host. takeTypedNames turns names
 * typed but not chosen into rows, or tells its caller to stop. An id of 0 means nothing chosen.
 */
#include "client/frames/lookups/LookupBoxes.h"

#include "client/frames/lookups/Aa_one_select1.h"
#include "client/frames/lookups/Aa_tree_select1.h"
#include "client/frames/lookups/Aa_two_select1.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QLineEdit>

namespace xh::client {

// The copy fills another combo, with its id from one column and its text from the other. rowTaken
// tells the two sorts of copy apart by the pointer that is set, box before edit.
LookupCopy LookupCopy::lookup(QString idColumn, QString nameColumn, QComboBox *box)
{
    LookupCopy c;
    c.column = std::move(idColumn);
    c.nameColumn = std::move(nameColumn);
    c.box = box;
    return c;
}

// format gets the raw value, which is invalid when the dataset lacks the column, so it must cope
// with that. Without a format, null becomes empty text.
LookupCopy LookupCopy::text(QString column, QLineEdit *edit, std::function<QString(const QVariant &)> format)
{
    LookupCopy c;
    c.column = std::move(column);
    c.edit = edit;
    c.format = std::move(format);
    return c;
}

LookupBox LookupBox::of(QComboBox *box, LookupKind kind, LookupSpec spec, int *id)
{
    LookupBox row;
    row.box = box;
    row.kind = kind;
    row.spec = std::move(spec);
    row.id = id;
    return row;
}

LookupBoxes::LookupBoxes(QWidget *host) : QObject(host), host_(host) {}

// Call once per frame: a second connect would report each take twice.
void LookupBoxes::watch(LookupFrame *frame)
{
    connect(frame, &LookupFrame::rowTaken, this, &LookupBoxes::rowTaken);
    connect(frame, &LookupFrame::leftUnchosen, this, &LookupBoxes::leftUnchosen);
}

// Combos attached to an earlier frame of this kind are not moved over, so a host's own frame
// belongs here before the first add() of its kind. It must be of the class the typed getters below
// cast to, as static_cast checks nothing.
void LookupBoxes::setFrame(LookupKind kind, LookupFrame *frame)
{
    frames_[static_cast<int>(kind)] = frame;
    watch(frame);
}

// Made on first use. The QPointer turns null when the frame is destroyed, and the next call then
// makes a new one.
LookupFrame *LookupBoxes::frame(LookupKind kind)
{
    QPointer<LookupFrame> &made = frames_[static_cast<int>(kind)];
    if (!made) {
        LookupFrame *f = nullptr;
        if (kind == LookupKind::OneColumn) {
            f = new TForm_AA_One_Select1(host_);
        } else if (kind == LookupKind::TwoColumn) {
            f = new TForm_AA_Two_Select1(host_);
            f->resize(160, 125);
        } else {
            f = new TForm_AA_Tree_Select1(host_);
        }
        setFrame(kind, f);
    }
    return made;
}

TForm_AA_One_Select1 *LookupBoxes::oneColumnFrame()
{
    return static_cast<TForm_AA_One_Select1 *>(frame(LookupKind::OneColumn));
}

TForm_AA_Two_Select1 *LookupBoxes::twoColumnFrame()
{
    return static_cast<TForm_AA_Two_Select1 *>(frame(LookupKind::TwoColumn));
}

TForm_AA_Tree_Select1 *LookupBoxes::treeFrame()
{
    return static_cast<TForm_AA_Tree_Select1 *>(frame(LookupKind::Tree));
}

// Unlike frame(), this makes nothing: an unregistered combo gives null.
LookupFrame *LookupBoxes::frameOf(const QComboBox *combo) const
{
    const auto it = rows_.constFind(combo);
    return it == rows_.cend() ? nullptr : frames_[static_cast<int>(it->kind)].data();
}

// The box has no parent yet; the caller must place it in a layout or give it one. NoInsert keeps
// Enter from adding typed text to the items.
QComboBox *LookupBoxes::newBox(const QString &objectName)
{
    auto *box = new QComboBox;
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(20);
    return box;
}

void LookupBoxes::add(const LookupBox &row)
{
    QComboBox *box = row.box;
    if (!box)
        return;
    // Comes first: setCompleter has no effect without a line edit, and lineEdit() below would be
    // null.
    box->setEditable(true);
    box->clear();
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(20);
    LookupSpec spec = row.spec;
    // A click always has a node: the tree's words are the save's alone.
    if (row.kind == LookupKind::Tree)
        spec.missingText.clear();
    // Adding a combo again replaces its row and spec, but must not connect a second time or repeat
    // it in order_.
    const bool known = rows_.contains(box);
    rows_.insert(box, row);
    frame(row.kind)->attach(box, spec);
    if (known)
        return;
    order_ << box;
    // Typing leaves nothing chosen.
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] {
        // The row is looked up at each keystroke, because a later add() may have brought another
        // id pointer.
        if (int *member = rows_.value(box).id)
            *member = 0;
    });
    // rows_ is keyed by address, so the entry must go before a new combo can get the same one.
    // order_ holds QPointers, which clear themselves.
    connect(box, &QObject::destroyed, this, [this, box] { rows_.remove(box); });
}

void LookupBoxes::add(QComboBox *combo, LookupKind kind, const LookupSpec &spec, QWidget *next)
{
    LookupBox row = LookupBox::of(combo, kind, spec);
    row.spec.nextFocus = next;
    add(row);
}

bool LookupBoxes::isOpen(const QComboBox *combo) const
{
    const LookupFrame *f = frameOf(combo);
    return f && f->isOpenFor(combo);
}

// The host's own member comes before the frame's record. An unregistered combo also gives 0.
qint64 LookupBoxes::id(QComboBox *combo) const
{
    const auto it = rows_.constFind(combo);
    if (it == rows_.cend())
        return 0;
    if (it->id)
        return *it->id;
    const LookupFrame *f = frameOf(combo);
    return f ? f->chosenId(combo) : 0;
}

// Writes the member and the frame together, so both hold the same choice. The member is an int, so
// the id must fit one. With id 0 the name is dropped.
void LookupBoxes::setChosen(QComboBox *combo, qint64 id, const QString &name)
{
    const auto it = rows_.constFind(combo);
    if (it == rows_.cend())
        return;
    if (it->id)
        *it->id = int(id);
    if (LookupFrame *f = frameOf(combo))
        f->setChosen(combo, id, id == 0 ? QString() : name);
}

// Goes in the order of registration and stops at the first combo that is not settled, so the
// operator deals with one at a time.
bool LookupBoxes::takeTypedNames()
{
    const QList<QPointer<QComboBox>> boxes = order_; // a handler below may add rows
    for (const QPointer<QComboBox> &box : boxes)
        if (box && !takeTypedName(box))
            return false;
    return true;
}

// True lets the caller go on: the combo is unregistered, has an id, is empty, or its text named
// exactly one row, now taken.
bool LookupBoxes::takeTypedName(QComboBox *box)
{
    if (!box || !rows_.contains(box) || id(box) != 0 || box->currentText().isEmpty())
        return true;
    LookupFrame *f = frameOf(box);
    if (!f)
        return true;
    // The leftUnchosen handler may delete the combo; alive is then null and is tested before each
    // later use.
    const QPointer<QComboBox> alive(box);
    const LookupFrame::Named named = f->takeNamedRow(box);
    if (named == LookupFrame::Named::One)
        return true;
    if (named == LookupFrame::Named::Several) {
        // The operator picks among the rows of that name; what he was doing waits.
        f->openOnNamed(box);
        return false;
    }
    const LookupBox row = rows_.value(box); // a copy: the handler may register rows
    if (row.leftUnchosen && row.leftUnchosen(box->currentText())) {
        // Dealt with as leaving deals with it (a partner's quick add); what he was doing goes on
        // only with a row taken there.
        if (alive && id(alive) != 0)
            return true;
    } else {
        // The row in rows_ still has the tree's text, which add() cleared only in the spec given
        // to the frame. An empty text falls back to LookupSpec's default.
        ShowInfo(row.spec.missingText.isEmpty() ? LookupSpec().missingText : row.spec.missingText);
    }
    // Brought forward, its tab too: the operator may be on another page of the window.
    if (alive)
        FocusField(alive);
    return false;
}

void LookupBoxes::closeAll()
{
    for (const QPointer<LookupFrame> &f : frames_)
        if (f)
            f->closeFrame();
}

// The order matters: first the id, then the copies, then the taken handler and picked, so both
// find the fields filled.
void LookupBoxes::rowTaken(QComboBox *combo, qint64 id, const QString &name)
{
    const auto it = rows_.constFind(combo);
    if (it == rows_.cend())
        return;
    const LookupBox row = *it; // a copy: the copies below may run any code
    if (row.id)
        *row.id = int(id);
    // Grid frames of either kind pass this cast. The tree gives null, and its copies are passed
    // over.
    const auto *list = qobject_cast<const TForm_AA_One_Select1 *>(frameOf(combo));
    const xh::data::ClientDataSet *taken = list ? list->ClientDataSet1 : nullptr;
    if (!row.copies.isEmpty() && taken && taken->isActive() && !taken->isEmpty()) {
        const auto value = [taken](const QString &f) { return taken->fieldIndex(f) >= 0 ? taken->value(f) : QVariant(); };
        for (const LookupCopy &c : row.copies) {
            const QVariant v = value(c.column);
            if (c.box) {
                // Null and a missing column count as id 0. That empties the target combo, unless
                // keptWhenNone leaves it as it is.
                const qint64 copiedId = v.isNull() ? 0 : v.toLongLong();
                if (copiedId == 0 && c.keptWhenNone)
                    continue;
                const QVariant copiedName = value(c.nameColumn);
                setChosen(c.box, copiedId, copiedName.isNull() ? QString() : copiedName.toString());
            } else if (c.edit) {
                c.edit->setText(c.format ? c.format(v) : (v.isNull() ? QString() : v.toString()));
            }
        }
    }
    if (row.taken)
        row.taken();
    emit picked(combo, id, name);
    // The frame then moves the focus on to the successor.
}

// The handler's result is not used here, whereas in takeTypedName it decides whether the message
// is shown.
void LookupBoxes::leftUnchosen(QComboBox *combo, const QString &typed)
{
    const auto it = rows_.constFind(combo);
    if (it == rows_.cend() || !it->leftUnchosen)
        return;
    const auto handler = it->leftUnchosen; // a copy: the handler may register rows
    handler(typed); // what it did stands; a text it left is the save's to refuse
}

} // namespace xh::client
