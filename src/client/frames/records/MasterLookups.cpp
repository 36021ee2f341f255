/*
 * Lets many combos share at most one lookup frame per kind and keeps, for each combo, its kind and
 * the next focus target. add() makes the frame if needed, attaches the combo and records it in
 * entries_. Later queries find the frame through that entry, and the chosen id itself is held by
 * the frame. A pick comes back through rowTaken to taken(), which moves the focus and then emits
 * picked.
 */
#include "MasterLookups.h"

#include "client/frames/lookups/Aa_one_select1.h"
#include "client/frames/lookups/Aa_tree_select1.h"
#include "client/frames/lookups/Aa_two_select1.h"

namespace xh::client {

MasterLookups::MasterLookups(QWidget *host) : QObject(host), host_(host) {}

// The connection is made together with the frame; connecting on later calls would emit picked
// several times for one pick.
TForm_AA_One_Select1 *MasterLookups::oneColumnFrame()
{
    if (!one_) {
        one_ = new TForm_AA_One_Select1(host_);
        connect(one_, &LookupFrame::rowTaken, this, &MasterLookups::taken);
    }
    return one_;
}

TForm_AA_Two_Select1 *MasterLookups::twoColumnFrame()
{
    if (!two_) {
        two_ = new TForm_AA_Two_Select1(host_);
        two_->resize(160, 125);
        connect(two_, &LookupFrame::rowTaken, this, &MasterLookups::taken);
    }
    return two_;
}

TForm_AA_Tree_Select1 *MasterLookups::treeFrame()
{
    if (!tree_) {
        tree_ = new TForm_AA_Tree_Select1(host_);
        connect(tree_, &LookupFrame::rowTaken, this, &MasterLookups::taken);
    }
    return tree_;
}

// Creates the frame when it is missing, unlike frameOf, which just looks it up.
LookupFrame *MasterLookups::frame(LookupKind kind)
{
    switch (kind) {
    case LookupKind::OneColumn:
        return oneColumnFrame();
    case LookupKind::TwoColumn:
        return twoColumnFrame();
    case LookupKind::Tree:
        return treeFrame();
    }
    return nullptr;
}

LookupFrame *MasterLookups::frameOf(const QComboBox *combo) const
{
    // Without this test an unknown combo would get a default Entry, whose kind is OneColumn, and
    // be taken for one of that frame's combos.
    if (!entries_.contains(combo))
        return nullptr;
    switch (entries_.value(combo).kind) {
    case LookupKind::OneColumn:
        return one_;
    case LookupKind::TwoColumn:
        return two_;
    case LookupKind::Tree:
        return tree_;
    }
    return nullptr;
}

// The base condition limits the list to staff in use who are marked as salesmen; typed text can
// match the name, namecode or tablecode column.
LookupSpec SalesmanLookupSpec()
{
    LookupSpec salesman(QStringLiteral("aa_staff"), QStringLiteral("staffid"));
    salesman.orderBy = QStringLiteral("tablecode asc");
    salesman.baseCondition = QStringLiteral("useflag=0 and salesman=1");
    salesman.searchColumns = {QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("tablecode")};
    salesman.missingText = QStringLiteral("该业务员不存在，请重新选择！");
    return salesman;
}

LookupSpec AreaLookupSpec()
{
    LookupSpec area(QStringLiteral("aa_area"), QStringLiteral("areaid"));
    area.missingText = QStringLiteral("该区域不存在，请重新选择！");
    return area;
}

void MasterLookups::add(QComboBox *combo, LookupKind kind, const LookupSpec &spec, QWidget *focusAfterPick)
{
    // Must precede setCompleter: an editable combo brings its own completer, and without a line
    // edit there is none to remove. NoInsert keeps Enter from adding typed text as an item.
    combo->setEditable(true);
    combo->clear();
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(20);
    LookupSpec s = spec;
    if (kind == LookupKind::Tree)
        s.missingText.clear(); // a double click always has a node
    frame(kind)->attach(combo, s);
    entries_.insert(combo, {kind, focusAfterPick});
}

bool MasterLookups::isOpen(const QComboBox *combo) const
{
    const LookupFrame *f = frameOf(combo);
    return f && f->isOpenFor(combo);
}

// A combo that was not added gives 0, the same as one with no choice.
qint64 MasterLookups::id(QComboBox *combo) const
{
    const LookupFrame *f = frameOf(combo);
    return f ? f->chosenId(combo) : 0;
}

void MasterLookups::setChosen(QComboBox *combo, qint64 id, const QString &name)
{
    // Id 0 forces an empty name, so the box cannot show a name with no record behind it.
    if (LookupFrame *f = frameOf(combo))
        f->setChosen(combo, id, id == 0 ? QString() : name);
}

void MasterLookups::closeAll()
{
    // The casts give the three frame types one common type for the list; frames not made yet are
    // null and skipped.
    for (LookupFrame *f : {static_cast<LookupFrame *>(one_), static_cast<LookupFrame *>(two_), static_cast<LookupFrame *>(tree_)})
        if (f)
            f->closeFrame();
}

void MasterLookups::taken(QComboBox *combo, qint64 id, const QString &name)
{
    const Entry e = entries_.value(combo);
    // The pointer is null if no target was given or the widget has been destroyed. Focus moves
    // before the signal, so a slot on picked can still send it elsewhere.
    if (e.focusAfterPick)
        e.focusAfterPick->setFocus(Qt::OtherFocusReason);
    emit picked(combo, id, name);
}

} // namespace xh::client
