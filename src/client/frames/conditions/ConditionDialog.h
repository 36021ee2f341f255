// The combined-condition dialogs (高级查询) of the lists and pickers: ticked conditions over
// a view (alias a), combined by 确定 into one WHERE text (ConditionText, empty after 取消,
// Escape or the close box). A window that opens another subsystem's conditions gets them
// from the form registry by the name below, never by a link to that subsystem, and sees this
// base only.
//
// The base is the skeleton every such dialog shares: the caption and window kind, the
// controls made with their names, 确定 (which holds every figure box of the dialog to its rule
// first: FigureBoxes.h) and 取消, the defaults set each time the program shows the dialog
// (FormShow), and the parts of the WHERE text. A dialog declares its controls and lays them out, and
// says what its ticks ask for (BuildCondition):
//
//     QString BuildCondition() override
//     {
//         ConditionBuilder c(QStringLiteral("1=1"));
//         addLike(c, CheckBox7->isChecked(), Edit1, "name");
//         addChosen(c, CheckBox8->isChecked(), BoxSalesman, "salesmanid");
//         addRange(c, CheckBox13->isChecked(), Edit10, Edit13, "ar");
//         return c.text();
//     }
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace xh::client {

class ConditionBuilder;

// The registry's name of 高级查询 over products and stock (the stock windows register it).
inline const QString StockConditionsForm = QStringLiteral("ST_StockGroupCondition");
// The registry's name of 高级查询 over business orders (the order queries register it).
inline const QString OrderConditionsForm = QStringLiteral("SS_GroupCondition");

// Opens the combined order conditions (OrderConditionsForm), owned by owner; presetStage fixes
// 单据状态 to a stage (-1: free), showUnpaid shows 未收款业务. Gives the order condition, or
// nothing when the operator cancelled or the conditions are not registered.
// With lineCondition, the condition of the orders' lines the dialog built beside it is given
// there too.
std::optional<QString> OpenOrderConditions(QWidget *owner, int presetStage, bool showUnpaid, QString *lineCondition = nullptr);
// True once the order queries have registered them.
bool OrderConditionsAvailable();

class ConditionDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConditionDialog(QWidget *parent = nullptr);
    ~ConditionDialog() override;

    // The WHERE text built by 确定; empty when cancelled.
    QString ConditionText;
    // The condition over the lines a dialog builds beside it (the orders' lines: alias b for the
    // line); empty for a dialog without one.
    virtual QString lineConditionText() const { return {}; }

    QPushButton *BitBtn2 = nullptr; // 确定(&O)
    QPushButton *BitBtn3 = nullptr; // 取消(&C)

    // Disables the named fields (conditions the opening list cannot ask for).
    void disableFields(const QStringList &objectNames);
    // Fixes a condition to what the opening list is about: ticks its box, chooses the entry
    // of its list that carries value, and disables both (a stage window's own stage).
    void fixChoice(const QString &box, const QString &list, const QVariant &value);
    // Whether the opener fixed the condition of this box.
    bool isFixed(const QString &box) const { return fixed_.contains(box); }
    // Shows a condition the dialog keeps hidden unless its opener asks for it.
    void showField(const QString &objectName);

public slots:
    // 确定: the figure boxes held to their rules (the first that holds a text its rule does not
    // take is refused in its caption, the text kept and the focus in it, and the dialog stays
    // open), the condition built, the dialog accepted.
    void BitBtn2Click();
    // 取消: no condition.
    virtual void BitBtn3Click();
    // The defaults each time the program shows the dialog (the dates of this month).
    virtual void FormShow() {}

protected:
    // A date range showing the current month up to today.
    static void showThisMonth(QDateEdit *from, QDateEdit *to);
    // Makes 确定 and 取消 with their names and connects them.
    void makeButtons();
    // The conditions' panel with 确定 and 取消 (made here) in a column at its right.
    void placeBesideButtons(QWidget *panel);

    // The WHERE text of the ticked conditions.
    virtual QString BuildCondition() = 0;
    void showEvent(QShowEvent *event) override;

    // Parts of the WHERE text over alias a, each added only when on: the days of a date range
    // (ConditionDays), a text contained in the column, the record chosen in a list, a range of
    // the figures two figure boxes hold (FigureValue), a yes flag.
    static void addDays(ConditionBuilder &c, bool on, const QDateEdit *from, const QDateEdit *to, const char *column);
    static void addLike(ConditionBuilder &c, bool on, const QLineEdit *edit, const char *column);
    static void addChosen(ConditionBuilder &c, bool on, const QComboBox *list, const char *column);
    static void addRange(ConditionBuilder &c, bool on, const QLineEdit *from, const QLineEdit *to, const char *column);
    static void addFlag(ConditionBuilder &c, bool on, const char *column);
    // The code chosen in a fixed list of codes (ConditionCodes); nothing chosen adds nothing.
    static void addCode(ConditionBuilder &c, bool on, const QComboBox *list, const char *column);

private:
    QStringList fixed_;
};

} // namespace xh::client
