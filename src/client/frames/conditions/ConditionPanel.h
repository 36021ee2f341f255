// The combined-condition dialogs (高级查询) of the lists as descriptions, as the report frame
// describes its conditions (ReportCondition): a list says which conditions its panel holds (a
// tick box, the controls of its value, what it tests), in the order they join the WHERE text,
// and how they are laid out; ConditionPanelDialog is the dialog of any such description.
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
// 确定 builds "1=1" and, for each ticked condition the opener left enabled, in order, what it
// asks for; a condition whose value is empty (no text, nothing chosen) asks for nothing.
// ConditionText is empty after 取消, Escape or the close box.
#pragma once

#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/conditions/ConditionDialog.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace xh::client {

enum class ConditionKind {
    Dates,   // two date pickers (this month up to today at each show): the field between the days ("yyyy-mm-dd")
    Text,    // a text box: the text contained in the field (grouped), or in any of the fields (one clause)
    Codes,   // a fixed list whose entries carry 0, 1, ...: the field equal to the chosen one's
    Records, // the records of a table (a blank entry first): the field equal to the chosen id, or the
             // pattern with %1 for it, as it is
    Numbers, // two number boxes ("0"; "0" again when left holding no number): the field between the numbers read
    Amounts, // the same, where a negative number is 0 as well, shown and sent
    Flag,    // no value: the field equal to 1
};

struct PanelCondition {
    ConditionKind kind = ConditionKind::Flag;
    QString box;         // the tick box ("CheckBox1")
    QString caption;     // its caption ("开单日期")
    QStringList values;  // the value controls' names ("DateTimePicker1", "DateTimePicker2"; "Edit2"; "BoxOP")
    QStringList fields;  // what is tested: "convert(nvarchar,a.billdate,23)"; "a.by_company", "a.by_companycode"
    QString rangeLabel;  // the "至" between the two values of a range ("Label1")
    QStringList entries; // Codes: the entries
    QString table;       // Records: the table, its key and the rows offered
    QString idField;
    QString rows;
    QString pattern;     // Records: the clause with %1 for the chosen id; empty: the field equal to it
    bool ticked = false; // ticked at opening
    bool onLines = false; // a condition of the bill's lines: joins ConditionPanel::linesClause
};

// The conditions, one helper per kind. A date range on a column's day text, "convert(nvarchar,
// a.<column>,23)"; on an expression as given (DateRangeCondition).
PanelCondition DaysCondition(const char *box, const char *caption, const char *column, const char *from, const char *to,
                             const char *rangeLabel = "");
PanelCondition DateRangeCondition(const char *box, const char *caption, const char *expression, const char *from, const char *to,
                                  const char *rangeLabel = "");
PanelCondition TextCondition(const char *box, const char *caption, const char *edit, const QStringList &fields);
PanelCondition CodeCondition(const char *box, const char *caption, const char *list, const char *field, const QStringList &entries);
PanelCondition RecordCondition(const char *box, const char *caption, const char *list, const char *field, const char *table,
                               const char *idField, const char *rows);
PanelCondition NumberCondition(const char *box, const char *caption, const char *field, const char *from, const char *to,
                               const char *rangeLabel = "");
PanelCondition AmountCondition(const char *box, const char *caption, const char *field, const char *from, const char *to,
                               const char *rangeLabel = "");
PanelCondition FlagCondition(const char *box, const char *caption, const char *field);
// The condition ticked at opening; the condition one of the bill's lines must meet.
PanelCondition Ticked(PanelCondition condition);
PanelCondition OnLines(PanelCondition condition);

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
    QList<QStringList> rows;             // Pairs: each row's tick boxes, left to right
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

public slots:
    // This month up to today in every date range.
    void FormShow() override;

protected:
    QString BuildCondition() override;

private:
    void makeControls(QWidget *parent);
    void layOutPairs();
    void layOutColumn();
    // The value of a condition as it stands on the panel: its one control, or its two with
    // "至" between them; nullptr for none.
    QWidget *valueWidget(const PanelCondition &c, QWidget *parent) const;

    ConditionPanel panel_;
};

} // namespace xh::client
