// The drop-down lookups that editors show under their editable combo boxes in place of
// the combos' own lists: a one-column list (TForm_AA_One_Select1), a code-and-name list
// (TForm_AA_Two_Select1) and a category tree (TForm_AA_Tree_Select1). They share this
// base.
//
// An editor keeps one frame of each kind it needs, made with the editor as parent, and
// attaches its combo boxes, each with what it looks up:
//
//     auto *lookup = new TForm_AA_One_Select1(this);
//     LookupSpec area(QStringLiteral("aa_area"), QStringLiteral("areaid"));
//     area.missingText = QStringLiteral("该区域不存在，请重新选择！");
//     lookup->attach(ComboBox1, area);
//     connect(lookup, &LookupFrame::rowTaken, this, [this](QComboBox *combo, qint64 id, const QString &name) {...});
//
// From then on the frame does the common part:
// - the combo's drop-down (arrow click, F4, Alt+Down) shows the frame right under the
//   combo, loaded with "useflag=0" (or only the chosen record once one is chosen), or
//   hides it when it is showing;
// - typing searches name and pinyin initials ("useflag=0 and (name like '%t%' or
//   namecode like '%t%')", the text quoted) and forgets the chosen record;
// - Down and Up move the frame's current row while it shows (else the combo's own);
//   Enter takes the current row, or moves on to the next field when the frame is hidden;
//   Escape hides it;
// - a click on a row takes it (a double click therefore too), a double click on a node of the
//   tree takes the node (a click selects it): the key and name go
//   to the combo, the frame hides, the focus moves on and rowTaken tells the host; with
//   nothing to take the host's missingText is shown;
// - the frame is as wide as its combo, or wider when its content needs it (the names of
//   a category tree's lower levels), within its host;
// - a mouse press anywhere but the frame (or the focused combo itself) hides the frame
//   (an application event filter while it shows), and so does the combo losing focus;
// - leaving a combo whose text names no chosen record takes the record of that very name, as
//   a click on its row would take it, when exactly one row of the list has that name
//   (takeNamedRow); any other text stays in the combo as typed, never emptied in silence:
//   none has it (the host is told, leftUnchosen: a partner's quick add) or several have it,
//   and the host's save takes it or refuses it (LookupBoxes::takeTypedNames), opening the
//   list on the rows of the name for a pick when several have it (openOnNamed).
// TableName says what the frame last loaded, for hosts that share one frame among combos.
//
// A lookup whose conditions are not the base and the name search gives its own
// (openCondition, searchCondition: the salesman of a bill depends on the department chosen
// beside it), and a field that is followed by another than the next by Tab names it
// (nextFocus); a lookup whose empty list is no mistake moves on without a message
// (emptyMovesOn: the customer of a bill).
#pragma once

#include <QFrame>
#include <QHash>
#include <QComboBox>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>


namespace xh::client {

// What one combo box looks up.
struct LookupSpec {
    LookupSpec() = default;
    LookupSpec(QString table_, QString keyColumn_) : table(std::move(table_)), keyColumn(std::move(keyColumn_)) {}

    QString table;     // table or view
    QString keyColumn; // the record's id column ("areaid")
    QString fields = QStringLiteral("*");
    QString orderBy = QStringLiteral("name asc");
    QString baseCondition = QStringLiteral("useflag=0");
    QStringList searchColumns = {QStringLiteral("name"), QStringLiteral("namecode")};
    QString extraCondition; // appended to every condition with " and " ("salesman=1")
    QString missingText = QStringLiteral("该记录不存在，请重新选择！");

    // Conditions of the lookup's own, in place of LookupOpenCondition (given the chosen id,
    // 0 for none) and LookupSearchCondition (given the typed text, unquoted).
    std::function<QString(qint64 chosenId)> openCondition;
    std::function<QString(const QString &typed)> searchCondition;
    // Where the focus goes after a taken row and on Enter while the frame is hidden; while it
    // is disabled or hidden, to nextFocusOtherwise (保存, else 退出); none: the next field by Tab.
    QPointer<QWidget> nextFocus;
    QPointer<QWidget> nextFocusOtherwise;
    // Enter or a click on an empty list hides the frame and moves on, without missingText:
    // to emptyFocus (none: as after a taken row).
    bool emptyMovesOn = false;
    QPointer<QWidget> emptyFocus;
};

// The condition of an opening: the base (and the extra), or only the chosen record.
QString LookupOpenCondition(const LookupSpec &spec, qint64 chosenId);
// The condition of a search by typed text.
QString LookupSearchCondition(const LookupSpec &spec, const QString &typed);
// What a lookup loads: its own conditions where it has them, else the two above.
QString LookupOpeningOf(const LookupSpec &spec, qint64 chosenId);
QString LookupSearchOf(const LookupSpec &spec, const QString &typed);

class LookupFrame : public QFrame {
    Q_OBJECT
public:
    ~LookupFrame() override;

    // The table or view of the last load, and its WHERE text.
    QString TableName;
    QString LastCondition;

    // Makes the frame the combo's drop-down. The combo must be inside the frame's host.
    void attach(QComboBox *combo, const LookupSpec &spec);
    void detach(QComboBox *combo);
    bool isAttached(QComboBox *combo) const { return bindings_.contains(combo); }
    LookupSpec spec(QComboBox *combo) const;

    // The id of the record chosen in the combo, 0 when none.
    qint64 chosenId(QComboBox *combo) const;
    // Shows a record as chosen (when an editor loads an existing one).
    void setChosen(QComboBox *combo, qint64 id, const QString &name);

    // The combo the frame last showed under.
    QComboBox *currentCombo() const { return combo_; }
    bool isOpenFor(const QComboBox *combo) const;

    // The combo's drop-down: hides a showing frame, else shows it loaded under the combo.
    void dropDown(QComboBox *combo);
    // The combo's text changed by typing.
    void searchTyped(QComboBox *combo, const QString &text);
    // Takes the current row into the combo (Enter, a click); false when there was none.
    bool takeCurrentRow();
    // How many rows of the list opened with nothing chosen have a name.
    enum class Named { None, One, Several };
    // The rows whose name is the combo's text, exactly, among those of the list opened with
    // nothing chosen: exactly one is taken as a click on its row would take it (the frame stays
    // hidden, the focus where it is); none or several take nothing (the text stays).
    Named takeNamedRow(QComboBox *combo);
    // Shows the frame under the combo on the rows of the name the combo holds, the focus in the
    // combo, for the operator to pick one (several of one name).
    void openOnNamed(QComboBox *combo);
    void closeFrame();

    // Moves the current row or node by delta (Down +1, Up -1).
    virtual void moveCursorBy(int delta) = 0;
    // The id and name of the current row or node; nothing when there is none.
    virtual std::optional<std::pair<qint64, QString>> currentChoice() const = 0;

signals:
    void rowTaken(QComboBox *combo, qint64 id, const QString &name);
    // The focus left the combo while its text names no chosen record.
    void leftUnchosen(QComboBox *combo, const QString &text);

protected:
    LookupFrame(QWidget *host, const QSize &designSize);
    // Loads the frame for the combo's lookup with the condition.
    virtual void loadFor(const LookupSpec &spec, const QString &condition) = 0;
    // Loads the rows named name among those the list opens with, the first current; how many
    // there are.
    virtual int loadNamed(const LookupSpec &spec, const QString &name) = 0;
    // The condition of the rows named name among those the list opens with.
    static QString namedCondition(const LookupSpec &spec, const QString &name);
    // The width the frame needs to show its content whole; the frame is never narrower
    // than its combo, and never wider than its host. 0: the combo's width.
    virtual int contentWidth() const { return 0; }

    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    struct Binding {
        LookupSpec spec;
        qint64 chosenId = 0;
    };
    class Dismisser;
    friend class Dismisser;

    void placeUnder(QComboBox *combo);
    void openWith(QComboBox *combo, const QString &condition);
    // Shows the frame under the combo, loaded by load.
    void showUnder(QComboBox *combo, const std::function<void()> &load);
    bool comboEvent(QComboBox *combo, QEvent *e);
    void comboLeft(QComboBox *combo);
    // To the widget given, else the lookup's nextFocus, else the next field by Tab.
    void moveOn(QComboBox *combo, QWidget *to = nullptr);

    QHash<QComboBox *, Binding> bindings_;
    QPointer<QComboBox> combo_;
    Dismisser *dismisser_;
    bool taking_ = false;
};

// Moves the focus from the widget to the next field of its window that takes the
// focus by Tab.
void FocusNextField(QWidget *from);

// Marks a button that closes its window (a bill form's 退出): a lookup box the focus leaves for
// it is not left, as one whose window hides is not (Escape, the close button of its tab), so
// that closing a window runs no box's leave rule: no name taken, no quick add offered.
void MarkClosesWindow(QWidget *button);
// Marks a window as closing (from its close event on, where the focus may move on before it
// hides) or as open again: its lookup boxes are not left meanwhile.
void MarkWindowClosing(QWidget *window, bool closing);
// Whether the widget lies in a window marked as closing.
bool InClosingWindow(const QWidget *w);

} // namespace xh::client
