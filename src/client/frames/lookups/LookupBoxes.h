// The lookup boxes of a window, in one registry: every window that keeps ids in editable
// combo boxes picked from the lookup frames under them (LookupFrame.h) states its boxes as
// rows of a table and lets the registry run them: the master-record editors, the bill forms
// (BillForm keeps one), the small dialogs of the stage windows. A row (LookupBox) says
//
// - the box and the frame it opens: a one-column list, the code-and-name list or a category
//   tree (LookupKind);
// - what it looks up (LookupSpec): the source (table or view), the key, the columns, the
//   order, the filters (a base and an extra condition, or conditions of its own), the search
//   fields, the successor (nextFocus: where the focus goes after a taken row and on Enter
//   with the list hidden), the message of an empty list;
// - the form's member that keeps the chosen id (none: the registry keeps it);
// - what a taken row copies into the other boxes and edits (LookupCopy);
// - what leaving the box with a typed text never taken does (leftUnchosen: a quick add),
//   and what runs after a taken row (taken).
//
//     lookups = new LookupBoxes(Panel1);
//     LookupSpec area(QStringLiteral("aa_area"), QStringLiteral("areaid"));
//     area.missingText = QStringLiteral("该区域不存在，请重新选择！");
//     lookups->add(BoxArea, LookupKind::OneColumn, area, Edit17);
//
//     LookupBox salesman = LookupBox::of(BoxSalesman, LookupKind::TwoColumn, SalesmanSpec(), &SalesmanId);
//     salesman.copies = {LookupCopy::lookup("departmentid", "by_department", BoxDepartment)};
//     lookups->add(salesman);
//
// What the registry keeps for every row: typing sets the member to 0 (the frame searches);
// a taken row sets the member and the box, copies the row's columns (ids and names of other
// boxes, zeros and empty texts included unless the copy keeps a box's choice then; texts of
// edits, as they are or formatted), runs
// taken and moves the focus to the successor; code sets the member and the text together
// (setChosen). A name typed or pasted whole is taken as if its row were picked when the box
// is left, if exactly one row has it; any other text stays in the box as typed, never emptied
// in silence (one no row has goes to leftUnchosen when the row has one: a partner's quick
// add). Before a save the window asks takeTypedNames, which takes every such name again, or
// stops the save: the list opened on the rows of a name several have, for a pick; a name
// none has refused in the box's own words. The frames
// are made on the host when first needed, unless the window gives its own (setFrame: the bill
// window's two lists lying over the whole window).
//
// Every frame picks on Enter while it shows: the list its current row, the tree its current
// node (a click on a node selects it, a double click picks it); the lists pick on a click too.
#pragma once

#include "client/frames/lookups/LookupFrame.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QLineEdit;

namespace xh::client {

class TForm_AA_One_Select1;
class TForm_AA_Two_Select1;
class TForm_AA_Tree_Select1;

enum class LookupKind { OneColumn, TwoColumn, Tree }; // in this order: the registry keeps a frame of each

// What a taken row copies besides the box's own id and name: another lookup box (its id and
// name columns; zeros and empty texts too, unless keptWhenNone) or a line edit (a column as
// text, or formatted).
struct LookupCopy {
    QString column;     // the row's column: the id column of a lookup box, the text of an edit
    QString nameColumn; // lookup box: the name column
    QComboBox *box = nullptr;
    QLineEdit *edit = nullptr;
    std::function<QString(const QVariant &)> format; // edit: the text of the value (default: as text)
    // Lookup box: a row that names none (null or 0) leaves the box as it is.
    bool keptWhenNone = false;

    static LookupCopy lookup(QString idColumn, QString nameColumn, QComboBox *box);
    static LookupCopy text(QString column, QLineEdit *edit, std::function<QString(const QVariant &)> format = {});
};

// One lookup box as data: a row of a window's lookup table.
struct LookupBox {
    QComboBox *box = nullptr;
    LookupKind kind = LookupKind::OneColumn;
    LookupSpec spec;     // source, key, columns, order, filters, search fields, successor
    int *id = nullptr;   // the window's member holding the chosen id; none: only the registry
    QList<LookupCopy> copies;
    // A text no row has the name of, left in the box or found there by a save: the window
    // deals with it (the quick add of a partner: its question, and the partner added there taken)
    // and says so (true); false, or none: the text stays, and a save refuses it with
    // spec.missingText.
    std::function<bool(const QString &typed)> leftUnchosen;
    // After a taken row was copied.
    std::function<void()> taken;

    // A row of the box's kind looking up spec, its id kept in id.
    static LookupBox of(QComboBox *box, LookupKind kind, LookupSpec spec, int *id = nullptr);
};

class LookupBoxes : public QObject {
    Q_OBJECT
public:
    // host: the widget the frames made here lie on (the boxes must be inside it).
    explicit LookupBoxes(QWidget *host);

    // A frame of the window's own for a kind, used in place of one made here.
    void setFrame(LookupKind kind, LookupFrame *frame);
    // An editable box for a lookup: no items of its own, no completion, 20 rows.
    static QComboBox *newBox(const QString &objectName);

    // Registers a row: from now on the registry keeps its id and runs its list. The box is
    // made a lookup box (newBox's settings) and attached to the frame of its kind.
    void add(const LookupBox &row);
    // A row of a master-record editor: the box, its frame, what it looks up and its successor.
    void add(QComboBox *combo, LookupKind kind, const LookupSpec &spec, QWidget *next);

    bool has(const QComboBox *combo) const { return rows_.contains(combo); }
    LookupKind kind(const QComboBox *combo) const { return rows_.value(combo).kind; }
    // The frame of a registered box; nullptr for another.
    LookupFrame *frameOf(const QComboBox *combo) const;
    // Whether the box's frame shows under it.
    bool isOpen(const QComboBox *combo) const;

    // The id chosen in the box (its member's, where it has one), 0 for none.
    qint64 id(QComboBox *combo) const;
    // Shows a row as taken (id 0 and an empty name for none): the member and the text together.
    void setChosen(QComboBox *combo, qint64 id, const QString &name);
    void closeAll();

    // Before a save, in the order the rows were added, every box holding a text no row was
    // taken for: the row of that very name is taken (LookupFrame::takeNamedRow) when exactly one
    // row has it. Else the save stops (false) with the focus in the box and its text as typed:
    // the list is opened on the rows of a name several have for the operator to pick; a name no
    // row has goes to the row's leftUnchosen (a partner's quick add; the save goes on when a row
    // was taken there) or is refused in the row's words (missingText, the window's own for a
    // category tree too).
    bool takeTypedNames();
    // The same for one box, before an action that needs its row (新增 of a line that needs the
    // bill's partner): true when the box holds a taken row, nothing, or a name now taken; false
    // when the action must wait (the list opened on the rows of a shared name, a name no row has
    // refused or declined in the quick add), the focus in the box.
    bool takeTypedName(QComboBox *box);

    TForm_AA_One_Select1 *oneColumnFrame();
    TForm_AA_Two_Select1 *twoColumnFrame();
    TForm_AA_Tree_Select1 *treeFrame();

signals:
    // A row was taken into the box (after its copies and taken).
    void picked(QComboBox *combo, qint64 id, const QString &name);

private:
    LookupFrame *frame(LookupKind kind);
    void watch(LookupFrame *frame);
    void rowTaken(QComboBox *combo, qint64 id, const QString &name);
    void leftUnchosen(QComboBox *combo, const QString &typed);

    QWidget *host_;
    QHash<const QComboBox *, LookupBox> rows_;
    QList<QPointer<QComboBox>> order_; // the boxes in the order they were added
    QPointer<LookupFrame> frames_[3]; // by LookupKind
};

} // namespace xh::client
