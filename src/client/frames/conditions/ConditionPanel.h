// The combined-condition dialogs (高级查询) of the lists as descriptions, of the conditions the
// report frame's panel shows too (PanelCondition.h): a list says which conditions its panel
// holds (a tick box, the controls of its value, what it tests), in the order they join the
// WHERE text, and how they are laid out; ConditionPanelDialog is the dialog of any such
// description.
//
//     ConditionPanel AcCashGroupConditions()
//     {
//         ConditionPanel p;
//         p.objectName = QStringLiteral("Form_AC_Cash_GroupCondition");
//         p.conditions = {
//             Ticked(DaysCondition("CheckBox1", "开单日期", "billdate", "DateTimePicker1", "DateTimePicker2", "Label1")),
//             TextCondition("CheckBox3", "单据编号", "Edit2", {"a.billcode"}),
//             RecordCondition("CheckBox16", "制单人", "BoxOP", "a.opid", "aa_staff", "staffid", "useflag=0 and loginflag=1"),
//             ...
//         };
//         p.rows = {{"CheckBox1"}, {"CheckBox3", "CheckBox16"}, ...};
//         return p;
//     }
//
// 确定 holds the figure boxes to their conditions' rules (the first refused in its caption, the
// dialog open), then builds "1=1" and, for each ticked condition the opener left enabled (or
// fixed: fixChoice), in order, what it asks for (ConditionTermOf); a condition whose value is
// empty (no text, nothing chosen) asks for nothing. ConditionText is empty after 取消, Escape or the
// close box.
#pragma once

#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/conditions/ConditionDialog.h"
#include "client/frames/conditions/PanelCondition.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace xh::client {

// What the panel of every bill query begins with: 开单日期 (ticked at opening) and 审核日期 on the
// days of billdate and empdate (CheckBox1, CheckBox2), 单据编号 (CheckBox3, Edit2), 单据状态
// (CheckBox4: 待审核, 已审核).
QList<PanelCondition> BillHeadConditions();
// What it ends with: who made the bill (opCaption, CheckBox16, BoxOP) and who audited it (审核人,
// CheckBox23, BoxEMP) among the operators, 业务部门 (CheckBox11), the staff member (salesmanCaption,
// CheckBox14, BoxSalesman: the rows of aa_staff offered), 单据备注 (CheckBox8, Edit6).
QList<PanelCondition> BillHandlerConditions(const char *opCaption, const char *salesmanCaption, const char *salesmanRows);

enum class ConditionLayout {
    // A framed panel (Panel1) of rows of one or two conditions, 确定 and 取消 in a column at its
    // right (rows).
    Pairs,
    // One condition a row, a range as its two values with "至" between them, the flags together
    // in the last row; 确定 and 取消 under them at the right.
    Column,
    // A framed panel (Panel1) of rows of up to three conditions (rows; an empty name leaves its
    // place empty) in six columns, each condition of a row of n taking 6/n of them: its box,
    // then its value (a range with "至"), or the box alone over them; under the panel 全选 and
    // 全清 (SpeedButton4, SpeedButton5: every box shown and enabled) at the left, 确定 and 取消
    // at the right.
    Grid,
};

struct ConditionPanel {
    ConditionPanel() = default;
    // A panel of pairs (a bill query's): its name, conditions, rows and size.
    ConditionPanel(QString objectName, QList<PanelCondition> conditions, QList<QStringList> rows, QSize size)
        : objectName(std::move(objectName)), conditions(std::move(conditions)), rows(std::move(rows)), size(size)
    {
    }

    QString objectName;                  // "Form_AC_Cash_GroupCondition"
    QList<PanelCondition> conditions;    // in the order they join the WHERE text
    ConditionLayout layout = ConditionLayout::Pairs;
    QList<QStringList> rows;             // Pairs, Grid: each row's tick boxes, left to right
    QSize size;                          // the dialog's size; empty: as laid out
    // The clause the conditions of the lines go into, with %1 where they stand joined by
    // " or ": added last, once, when any of them asks for something.
    QString linesClause;
};

class ConditionPanelDialog : public ConditionDialog {
    Q_OBJECT
public:
    explicit ConditionPanelDialog(ConditionPanel panel, QWidget *parent = nullptr);

    const ConditionPanel &panel() const { return panel_; }

    // The controls by name (nullptr for a name the panel has not, or of another kind).
    QCheckBox *box(const QString &name) const;
    QLineEdit *edit(const QString &name) const;
    QDateEdit *date(const QString &name) const;
    QComboBox *list(const QString &name) const;
    RecordDropDown *records(const QString &name) const;

    // 全选 and 全清 of the grid layout (nullptr in the others).
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;

public slots:
    // This month up to today in every date range.
    void FormShow() override;
    // 全选, 全清: every box the opener left shown and enabled ticked, or cleared.
    void SpeedButton4Click();
    void SpeedButton5Click();

protected:
    QString BuildCondition() override;
    // The WHERE text the conditions make of the panel's controls: the panel's own, or others
    // naming the same controls (a second text over other columns, as the orders' lines).
    QString conditionText(const QList<PanelCondition> &conditions);

private:
    void makeControls(QWidget *parent);
    void layOutPairs();
    void layOutColumn();
    void layOutGrid();
    const PanelCondition *conditionOf(const QString &box) const;
    // The value a condition's controls hold.
    ConditionValue valueOf(const PanelCondition &c);
    void setTicks(bool ticked);
    // The value of a condition as it stands on the panel: its one control, or its two with
    // "至" between them; nullptr for none.
    QWidget *valueWidget(const PanelCondition &c, QWidget *parent) const;

    ConditionPanel panel_;
};

} // namespace xh::client
