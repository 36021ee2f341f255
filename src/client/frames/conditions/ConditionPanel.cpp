/*
 * Builds a condition dialog from a description held as data. The constructor runs one of three
 * layouts, which makes the described controls, places them and adds the buttons; afterwards the
 * controls are found by object name, so a name must be unique within the dialog. Showing the
 * dialog sets its date ranges to this month. On 确定 each condition that applies is read by valueOf
 * and turned into a clause by ConditionTermOf; clauses on the bill are added one after another,
 * while those on its lines are joined with or inside one linesClause.
 */
#include "client/frames/conditions/ConditionPanel.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// Two names stand for a from and a to control, whatever the kind; one name or none is no range.
bool isRange(const PanelCondition &c)
{
    return c.values.size() == 2;
}

} // namespace

// 开单日期 starts ticked and FormShow sets its dates, so an untouched dialog asks for the bills of
// this month up to today.
QList<PanelCondition> BillHeadConditions()
{
    return {Ticked(DaysCondition("CheckBox1", "开单日期", "billdate", "DateTimePicker1", "DateTimePicker2", "Label1")),
            DaysCondition("CheckBox2", "审核日期", "empdate", "DateTimePicker3", "DateTimePicker4", "Label2"),
            TextCondition("CheckBox3", "单据编号", "Edit2", {"a.billcode"}),
            CodeCondition("CheckBox4", "单据状态", "BoxBillState", "a.billstate", {QStringLiteral("待审核"), QStringLiteral("已审核")})};
}

// The operator and auditor lists offer the same staff rows, while the caller gives the row
// condition of the salesman list along with its caption.
QList<PanelCondition> BillHandlerConditions(const char *opCaption, const char *salesmanCaption, const char *salesmanRows)
{
    const char *const operators = "useflag=0 and loginflag=1";
    return {RecordCondition("CheckBox16", opCaption, "BoxOP", "a.opid", "aa_staff", "staffid", operators),
            RecordCondition("CheckBox23", "审核人", "BoxEMP", "a.empid", "aa_staff", "staffid", operators),
            RecordCondition("CheckBox11", "业务部门", "BoxDepartment", "a.departmentid", "aa_department", "departmentid", "useflag=0"),
            RecordCondition("CheckBox14", salesmanCaption, "BoxSalesman", "a.salesmanid", "aa_staff", "staffid", salesmanRows),
            TextCondition("CheckBox8", "单据备注", "Edit6", {"a.remark"})};
}

ConditionPanelDialog::ConditionPanelDialog(ConditionPanel panel, QWidget *parent) : ConditionDialog(parent), panel_(std::move(panel))
{
    // The parameter panel has been moved from by now, so the body reads panel_ only.
    setObjectName(panel_.objectName);
    // The layout has to run before the figure boxes are set up, since it makes the line edits that
    // edit() looks up below.
    switch (panel_.layout) {
    case ConditionLayout::Pairs:
        layOutPairs();
        break;
    case ConditionLayout::Column:
        layOutColumn();
        break;
    case ConditionLayout::Grid:
        layOutGrid();
        break;
    }
    // The boxes of a range of figures: read by the condition's rule, refused in its caption
    // when left holding a text that is no figure it takes (and at 确定); "0" when emptied.
    for (const PanelCondition &c : std::as_const(panel_.conditions))
        if (c.kind == ConditionKind::Numbers)
            for (const QString &name : c.values)
                MakeFigureBox(edit(name), ConditionCaption(c), c.figures, QStringLiteral("0"));
    // A size left unset is invalid, and the layouts then settle the size.
    if (panel_.size.isValid())
        resize(panel_.size);
    FlattenDatePickers(this);
}

void ConditionPanelDialog::makeControls(QWidget *parent)
{
    // The tick boxes first, then the values, each in the conditions' order.
    for (const PanelCondition &c : std::as_const(panel_.conditions)) {
        QCheckBox *b = ConditionBox(parent, c.box.toLatin1().constData(), c.caption.toUtf8().constData());
        b->setChecked(c.ticked);
    }
    for (const PanelCondition &c : std::as_const(panel_.conditions)) {
        // value(0) gives an empty string for a condition without values, where first() requires an
        // entry.
        const QByteArray first = c.values.value(0).toLatin1();
        switch (c.kind) {
        case ConditionKind::Dates:
            for (const QString &name : c.values)
                ConditionDate(parent, name.toLatin1().constData());
            break;
        case ConditionKind::Text:
            ConditionEdit(parent, first.constData());
            break;
        case ConditionKind::Codes: {
            // ConditionCodes would number its entries 0, 1, ..., so the list is made empty and
            // filled here with the codes the description gives.
            QComboBox *codes = ConditionCodes(parent, first.constData(), {});
            for (const auto &[entry, code] : c.codes)
                codes->addItem(entry, code);
            // Filling made the first entry current, which valueOf would read as a chosen code.
            codes->setCurrentIndex(-1);
            break;
        }
        case ConditionKind::Records:
            // The temporary byte arrays last until the call ends, and ConditionList copies them
            // into strings, so the pointers need not outlive it.
            ConditionList(parent, first.constData(), c.table.toLatin1().constData(), c.idField.toLatin1().constData(),
                          c.rows.toUtf8().constData());
            break;
        case ConditionKind::Numbers:
            for (const QString &name : c.values)
                ConditionEdit(parent, name.toLatin1().constData(), QStringLiteral("0"));
            break;
        default:
            break; // no value (Flag), or none the dialogs show
        }
    }
}

// Gives null for a condition without a value, which the layouts take as an empty cell. For a range
// it builds a new wrapper and moves both controls into it, so a layout calls it once for a
// condition.
QWidget *ConditionPanelDialog::valueWidget(const PanelCondition &c, QWidget *parent) const
{
    if (c.values.isEmpty())
        return nullptr;
    QWidget *first = findChild<QWidget *>(c.values.first());
    if (!isRange(c))
        return first;
    return ConditionRange(parent, first, findChild<QWidget *>(c.values.last()), c.rangeLabel.toLatin1().constData());
}

void ConditionPanelDialog::layOutPairs()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameShape(QFrame::StyledPanel);
    makeControls(frame);
    QList<ConditionRow> rows;
    for (const QStringList &names : std::as_const(panel_.rows)) {
        ConditionRow row;
        // A name that no condition carries leaves its half of the row empty, so a row may list a
        // single box.
        if (const PanelCondition *left = conditionOf(names.value(0))) {
            row.leftBox = box(left->box);
            row.leftValue = valueWidget(*left, frame);
        }
        if (const PanelCondition *right = conditionOf(names.value(1))) {
            row.rightBox = box(right->box);
            row.rightValue = valueWidget(*right, frame);
        }
        rows << row;
    }
    LayOutConditionRows(frame, rows);
    placeBesideButtons(frame);
}

// Follows the order of the conditions and does not use panel_.rows. Conditions with a value get a
// row each, and the flags are gathered into one last row: a date range, a text and two flags give
// rows 0 and 1, with both flags side by side in row 2.
void ConditionPanelDialog::layOutColumn()
{
    makeControls(this);
    // Made without a parent because root is the dialog's own layout; addLayout hands this one over
    // to it.
    auto *grid = new QGridLayout;
    auto *flags = new QHBoxLayout;
    int row = 0;
    for (const PanelCondition &c : std::as_const(panel_.conditions)) {
        QCheckBox *b = box(c.box);
        if (c.kind == ConditionKind::Flag) {
            flags->addWidget(b);
            continue;
        }
        grid->addWidget(b, row, 0);
        if (isRange(c)) {
            grid->addWidget(findChild<QWidget *>(c.values.first()), row, 1);
            auto *label = new QLabel(QStringLiteral("至"), this);
            if (!c.rangeLabel.isEmpty())
                label->setObjectName(c.rangeLabel);
            grid->addWidget(label, row, 2, Qt::AlignCenter);
            grid->addWidget(findChild<QWidget *>(c.values.last()), row, 3);
        } else {
            // A single value spans columns 1 to 3, the width a range fills with its from box,
            // label and to box.
            grid->addWidget(findChild<QWidget *>(c.values.first()), row, 1, 1, 3);
        }
        ++row;
    }
    flags->addStretch(1);
    grid->addLayout(flags, row, 0, 1, 4);
    auto *root = new QVBoxLayout(this);
    root->addLayout(grid);
    makeButtons();
    root->addLayout(RightAlignedButtons({BitBtn2, BitBtn3}));
}

void ConditionPanelDialog::layOutGrid()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameShape(QFrame::StyledPanel);
    makeControls(frame);
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    for (int row = 0; row < panel_.rows.size(); ++row) {
        const QStringList &names = panel_.rows[row];
        // The names in a row share 6 columns: one name gets 6, two get 3 each, three get 2 each.
        // The lower bound of 1 keeps a row without names from dividing by zero.
        const int width = 6 / int(qBound(qsizetype(1), names.size(), qsizetype(3)));
        for (int i = 0; i < names.size() && i < 3; ++i) {
            const PanelCondition *c = conditionOf(names[i]);
            // The place comes from i, so a name without a condition leaves a gap and the next one
            // keeps its columns.
            if (!c)
                continue;
            QWidget *value = valueWidget(*c, frame);
            // In a row of two, the second box sits in column 3 and its value spans columns 4 and
            // 5. A box without a value takes the whole width of its share.
            grid->addWidget(box(c->box), row, i * width, 1, value ? 1 : width);
            if (value)
                grid->addWidget(value, row, i * width + 1, 1, width - 1);
        }
    }
    // With three to a row the boxes stand in columns 0, 2 and 4, so the spare width goes to the
    // value columns.
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);

    SpeedButton4 = TextToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("全选"), this);
    SpeedButton5 = TextToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("全清"), this);
    for (QToolButton *b : {SpeedButton4, SpeedButton5}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::blue);
        b->setPalette(p);
    }
    connect(SpeedButton4, &QToolButton::clicked, this, &ConditionPanelDialog::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &ConditionPanelDialog::SpeedButton5Click);
    makeButtons();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton4);
    bottom->addWidget(SpeedButton5);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn3);
    auto *root = new QVBoxLayout(this);
    root->addWidget(frame, 1);
    root->addLayout(bottom);
}

// The pointer leads into panel_.conditions and holds only as long as that list is not changed.
const PanelCondition *ConditionPanelDialog::conditionOf(const QString &box) const
{
    for (const PanelCondition &c : panel_.conditions)
        if (c.box == box)
            return &c;
    return nullptr;
}

// isVisibleTo asks whether a box would show along with the dialog, so the test also works before
// the dialog is on screen, when isVisible gives false.
void ConditionPanelDialog::setTicks(bool ticked)
{
    // A box the opener hid or fixed keeps its state.
    for (const PanelCondition &c : std::as_const(panel_.conditions))
        if (QCheckBox *b = box(c.box); b->isVisibleTo(this) && b->isEnabled())
            b->setChecked(ticked);
}

void ConditionPanelDialog::SpeedButton4Click()
{
    setTicks(true);
}

void ConditionPanelDialog::SpeedButton5Click()
{
    setTicks(false);
}

// Callers use the result unchecked, so the name must be that of a tick box made by makeControls.
QCheckBox *ConditionPanelDialog::box(const QString &name) const
{
    return findChild<QCheckBox *>(name);
}

QLineEdit *ConditionPanelDialog::edit(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

QDateEdit *ConditionPanelDialog::date(const QString &name) const
{
    return findChild<QDateEdit *>(name);
}

// Finds record lists as well as code lists, since RecordDropDown is a QComboBox.
QComboBox *ConditionPanelDialog::list(const QString &name) const
{
    return findChild<QComboBox *>(name);
}

RecordDropDown *ConditionPanelDialog::records(const QString &name) const
{
    return findChild<RecordDropDown *>(name);
}

// Runs again at each showing by the program: dates changed earlier go back to this month, while
// ticks, texts and choices stay as they were.
void ConditionPanelDialog::FormShow()
{
    for (const PanelCondition &c : std::as_const(panel_.conditions))
        if (c.kind == ConditionKind::Dates)
            showThisMonth(date(c.values.first()), date(c.values.last()));
}

// Fills just the fields that belong to the kind and leaves the others at their defaults; a Flag
// needs none, its tick being the whole condition.
ConditionValue ConditionPanelDialog::valueOf(const PanelCondition &p)
{
    ConditionValue v;
    switch (p.kind) {
    case ConditionKind::Dates:
        v.from = date(p.values.first())->date();
        v.to = date(p.values.last())->date();
        break;
    case ConditionKind::Text:
        v.text = edit(p.values.first())->text();
        break;
    case ConditionKind::Codes:
        // With nothing chosen id is left unset, which keeps a code of 0 apart from no choice.
        if (const QComboBox *codes = list(p.values.first()); codes->currentIndex() >= 0)
            v.id = codes->currentData().toLongLong();
        break;
    case ConditionKind::Records:
        v.id = ChosenRecordId(list(p.values.first()));
        break;
    case ConditionKind::Numbers:
        // The figures read from the boxes (确定 has held them to their rule), never their texts.
        v.low = FigureValue(edit(p.values.first())).value_or(xh::Money());
        v.high = FigureValue(edit(p.values.last())).value_or(xh::Money());
        break;
    default:
        break;
    }
    return v;
}

QString ConditionPanelDialog::BuildCondition()
{
    return conditionText(panel_.conditions);
}

// With bill conditions A and B and line conditions X and Y ticked, the text is 1=1, the terms of A
// and B, then and with linesClause holding X or Y. A bill thus has to meet A and B, but only one
// of X and Y.
QString ConditionPanelDialog::conditionText(const QList<PanelCondition> &conditions)
{
    // Gives the later terms something to follow and keeps the text from being empty when nothing
    // is ticked.
    QString text = QStringLiteral("1=1");
    QStringList lineTerms;
    for (const PanelCondition &p : conditions) {
        const QCheckBox *b = box(p.box);
        // A condition the opener disabled asks for nothing, one he fixed always asks.
        if (!b->isChecked() || (!b->isEnabled() && !isFixed(p.box)))
            continue;
        const ConditionTerm term = ConditionTermOf(p, valueOf(p));
        // A line condition that yields no clause is left out, as an empty entry would leave a bare
        // or in the joined text.
        if (p.onLines && !term.clause.isEmpty())
            lineTerms << term.clause;
        else if (!p.onLines)
            text += term.text();
    }
    // Without this check linesClause would be added around an empty list when no line condition
    // applies.
    if (!lineTerms.isEmpty())
        text += QStringLiteral(" and ") + panel_.linesClause.arg(lineTerms.join(QStringLiteral(" or ")));
    return text;
}

} // namespace xh::client
