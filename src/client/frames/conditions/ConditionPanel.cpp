#include "client/frames/conditions/ConditionPanel.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace xh::client {

namespace {

PanelCondition panelCondition(ConditionKind kind, const char *box, const char *caption, QStringList values, QStringList fields,
                              const char *rangeLabel = "")
{
    PanelCondition c;
    c.kind = kind;
    c.box = QString::fromLatin1(box);
    c.caption = QString::fromUtf8(caption);
    c.values = std::move(values);
    c.fields = std::move(fields);
    c.rangeLabel = QString::fromLatin1(rangeLabel);
    return c;
}

// An amount bound as it is shown and sent: a number of 0 or more; a text that is none, or a
// negative number, is 0.
double conditionAmountBound(QLineEdit *edit)
{
    const double v = NumberFieldValue(edit);
    if (v < 0 || edit->text().trimmed().isEmpty()) {
        edit->setText(QStringLiteral("0"));
        return 0;
    }
    return v;
}

bool isRange(const PanelCondition &c)
{
    return c.values.size() == 2;
}

} // namespace

PanelCondition DaysCondition(const char *box, const char *caption, const char *column, const char *from, const char *to,
                             const char *rangeLabel)
{
    return panelCondition(ConditionKind::Dates, box, caption, {QLatin1String(from), QLatin1String(to)},
                          {QStringLiteral("convert(nvarchar,a.%1,23)").arg(QLatin1String(column))}, rangeLabel);
}

PanelCondition DateRangeCondition(const char *box, const char *caption, const char *expression, const char *from, const char *to,
                                  const char *rangeLabel)
{
    return panelCondition(ConditionKind::Dates, box, caption, {QLatin1String(from), QLatin1String(to)}, {QLatin1String(expression)},
                          rangeLabel);
}

PanelCondition TextCondition(const char *box, const char *caption, const char *edit, const QStringList &fields)
{
    return panelCondition(ConditionKind::Text, box, caption, {QLatin1String(edit)}, fields);
}

PanelCondition CodeCondition(const char *box, const char *caption, const char *list, const char *field, const QStringList &entries)
{
    PanelCondition c = panelCondition(ConditionKind::Codes, box, caption, {QLatin1String(list)}, {QLatin1String(field)});
    c.entries = entries;
    return c;
}

PanelCondition RecordCondition(const char *box, const char *caption, const char *list, const char *field, const char *table,
                               const char *idField, const char *rows)
{
    PanelCondition c = panelCondition(ConditionKind::Records, box, caption, {QLatin1String(list)}, {QLatin1String(field)});
    c.table = QLatin1String(table);
    c.idField = QLatin1String(idField);
    c.rows = QString::fromUtf8(rows);
    return c;
}

PanelCondition NumberCondition(const char *box, const char *caption, const char *field, const char *from, const char *to,
                               const char *rangeLabel)
{
    return panelCondition(ConditionKind::Numbers, box, caption, {QLatin1String(from), QLatin1String(to)}, {QLatin1String(field)},
                          rangeLabel);
}

PanelCondition AmountCondition(const char *box, const char *caption, const char *field, const char *from, const char *to,
                               const char *rangeLabel)
{
    PanelCondition c = NumberCondition(box, caption, field, from, to, rangeLabel);
    c.kind = ConditionKind::Amounts;
    return c;
}

PanelCondition FlagCondition(const char *box, const char *caption, const char *field)
{
    return panelCondition(ConditionKind::Flag, box, caption, {}, {QLatin1String(field)});
}

PanelCondition Ticked(PanelCondition condition)
{
    condition.ticked = true;
    return condition;
}

PanelCondition OnLines(PanelCondition condition)
{
    condition.onLines = true;
    return condition;
}

QList<PanelCondition> BillHeadConditions()
{
    return {Ticked(DaysCondition("CheckBox1", "开单日期", "billdate", "DateTimePicker1", "DateTimePicker2", "Label1")),
            DaysCondition("CheckBox2", "审核日期", "empdate", "DateTimePicker3", "DateTimePicker4", "Label2"),
            TextCondition("CheckBox3", "单据编号", "Edit2", {"a.billcode"}),
            CodeCondition("CheckBox4", "单据状态", "BoxBillState", "a.billstate", {QStringLiteral("待审核"), QStringLiteral("已审核")})};
}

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
    setObjectName(panel_.objectName);
    if (panel_.layout == ConditionLayout::Pairs)
        layOutPairs();
    else
        layOutColumn();
    // The number boxes: "0" again when left holding none; an amount's bound is never negative.
    QList<QLineEdit *> numbers;
    for (const PanelCondition &c : std::as_const(panel_.conditions))
        if (c.kind == ConditionKind::Numbers || c.kind == ConditionKind::Amounts)
            for (const QString &name : c.values)
                numbers << edit(name);
    setNumberFields(numbers);
    for (const PanelCondition &c : std::as_const(panel_.conditions))
        if (c.kind == ConditionKind::Amounts)
            for (const QString &name : c.values) {
                QLineEdit *bound = edit(name);
                connect(bound, &QLineEdit::editingFinished, this, [bound] { conditionAmountBound(bound); });
            }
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
        const QByteArray first = c.values.value(0).toLatin1();
        switch (c.kind) {
        case ConditionKind::Dates:
            for (const QString &name : c.values)
                ConditionDate(parent, name.toLatin1().constData());
            break;
        case ConditionKind::Text:
            ConditionEdit(parent, first.constData());
            break;
        case ConditionKind::Codes:
            ConditionCodes(parent, first.constData(), c.entries);
            break;
        case ConditionKind::Records:
            ConditionList(parent, first.constData(), c.table.toLatin1().constData(), c.idField.toLatin1().constData(),
                          c.rows.toUtf8().constData());
            break;
        case ConditionKind::Numbers:
        case ConditionKind::Amounts:
            for (const QString &name : c.values)
                ConditionEdit(parent, name.toLatin1().constData(), QStringLiteral("0"));
            break;
        case ConditionKind::Flag:
            break;
        }
    }
}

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
    const auto conditionOf = [this](const QString &box) -> const PanelCondition * {
        for (const PanelCondition &c : std::as_const(panel_.conditions))
            if (c.box == box)
                return &c;
        return nullptr;
    };
    QList<ConditionRow> rows;
    for (const QStringList &names : std::as_const(panel_.rows)) {
        ConditionRow row;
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

void ConditionPanelDialog::layOutColumn()
{
    makeControls(this);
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

QComboBox *ConditionPanelDialog::list(const QString &name) const
{
    return findChild<QComboBox *>(name);
}

RecordDropDown *ConditionPanelDialog::records(const QString &name) const
{
    return findChild<RecordDropDown *>(name);
}

void ConditionPanelDialog::FormShow()
{
    for (const PanelCondition &c : std::as_const(panel_.conditions))
        if (c.kind == ConditionKind::Dates)
            showThisMonth(date(c.values.first()), date(c.values.last()));
}

QString ConditionPanelDialog::BuildCondition()
{
    ConditionBuilder c(QStringLiteral("1=1"));
    QStringList lineTerms;
    for (const PanelCondition &p : std::as_const(panel_.conditions)) {
        const QCheckBox *b = box(p.box);
        // A condition the opener disabled asks for nothing.
        if (!b->isChecked() || !b->isEnabled())
            continue;
        const QString field = p.fields.value(0);
        QString term;
        bool grouped = true;
        switch (p.kind) {
        case ConditionKind::Dates:
            term = Between(field, date(p.values.first())->date(), date(p.values.last())->date());
            break;
        case ConditionKind::Text: {
            const QString typed = edit(p.values.first())->text();
            if (typed.isEmpty())
                continue;
            grouped = p.fields.size() == 1;
            term = grouped ? Like(field, typed) : AnyLike(p.fields, typed);
            break;
        }
        case ConditionKind::Codes: {
            const QComboBox *codes = list(p.values.first());
            if (codes->currentIndex() < 0)
                continue;
            term = Equals(field, codes->currentData().toLongLong());
            break;
        }
        case ConditionKind::Records: {
            const std::optional<qint64> id = ChosenRecordId(list(p.values.first()));
            if (!id)
                continue;
            grouped = p.pattern.isEmpty();
            term = grouped ? Equals(field, *id) : p.pattern.arg(*id);
            break;
        }
        case ConditionKind::Numbers:
            // The bounds go in as the numbers read from the boxes, whatever was typed around them.
            term = Between(field, NumberFieldValue(edit(p.values.first())), NumberFieldValue(edit(p.values.last())));
            break;
        case ConditionKind::Amounts: {
            const double from = conditionAmountBound(edit(p.values.first()));
            const double to = conditionAmountBound(edit(p.values.last()));
            term = Between(field, from, to);
            break;
        }
        case ConditionKind::Flag:
            term = Equals(field, 1);
            break;
        }
        if (p.onLines)
            lineTerms << term;
        else if (grouped)
            c.andGrouped(term);
        else
            c.andClause(term);
    }
    if (!lineTerms.isEmpty())
        c.andClause(panel_.linesClause.arg(lineTerms.join(QStringLiteral(" or "))));
    return c.text();
}

} // namespace xh::client
