// The condition panel of the report frame: the period, the conditions with their tick boxes,
// 统计时间点 and 统计类型, their defaults at opening, and the report state 查询 makes of them.
#include "client/frames/report/ReportFrame.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/frames/report/ReportRules.h"
#include "common/localclock.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// The bytes live only to the end of the full expression, so a constData() pointer taken from the
// result is good for that one call and must not be stored in a variable.
QByteArray latin(const QString &s)
{
    return s.toLatin1();
}

// "from 至 to" under a tick box: the from control, then "至" and the to control.
void addRange(QWidget *panel, QVBoxLayout *layout, QWidget *from, QWidget *to)
{
    layout->addWidget(from);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("至"), panel);
    row->addWidget(label);
    row->addWidget(to, 1);
    layout->addLayout(row);
}

// Not editable, so a value can come only from the entries offered. The list starts empty; its
// entries are added by the code that builds or resets the panel.
QComboBox *fixedList(QWidget *panel, const QString &name)
{
    auto *box = new QComboBox(panel);
    box->setObjectName(name);
    box->setEditable(false);
    box->setMaxVisibleItems(20);
    return box;
}

// The cast is unchecked: the caller must know from the condition's kind that the widget is a date
// box.
QDate dayOf(const QWidget *w)
{
    return static_cast<const QDateEdit *>(w)->date();
}

} // namespace

// Lays out the panel from d_ and records its controls in two lists. boxes_ gets one tick box per
// condition; values_ gets two widgets for Dates and one for each other kind shown. setDefaults and
// takeConditions walk values_ with a running index, so all three switches must agree on these
// counts. For Dates, Text, Records the dates are at 0 and 1, the text at 2 and the record list at
// 3.
void ReportFrame::buildConditionPanel(QVBoxLayout *layout)
{
    buildPeriod(layout);
    for (const PanelCondition &c : std::as_const(d_.conditions)) {
        QCheckBox *box = ConditionBox(Panel1, latin(c.box).constData(), c.caption.toUtf8().constData());
        // A fixed condition is ticked and locked, so it applies whatever its ticked setting says.
        box->setChecked(c.ticked || c.fixed);
        box->setEnabled(!c.fixed);
        layout->addWidget(box);
        boxes_ << box;
        switch (c.kind) {
        case ConditionKind::Dates: {
            QDateEdit *from = ConditionDate(Panel1, latin(c.values.value(0)).constData());
            QDateEdit *to = ConditionDate(Panel1, latin(c.values.value(1)).constData());
            addRange(Panel1, layout, from, to);
            values_ << from << to;
            break;
        }
        case ConditionKind::Text: {
            QLineEdit *edit = ConditionEdit(Panel1, latin(c.values.value(0)).constData());
            layout->addWidget(edit);
            values_ << edit;
            break;
        }
        case ConditionKind::Records: {
            RecordDropDown *list = ConditionList(Panel1, latin(c.values.value(0)).constData(), latin(c.table).constData(),
                                                 latin(c.idField).constData(), latin(c.rows).constData());
            list->setMaxVisibleItems(20);
            layout->addWidget(list);
            values_ << list;
            break;
        }
        case ConditionKind::Codes:
        case ConditionKind::Choices:
        case ConditionKind::Texts: {
            // Filled by setDefaults, which also puts the blank entry in front for Codes and Texts.
            QComboBox *list = fixedList(Panel1, c.values.value(0));
            layout->addWidget(list);
            values_ << list;
            break;
        }
        case ConditionKind::Ticks: {
            auto *list = new QListWidget(Panel1);
            list->setObjectName(c.values.value(0));
            for (const auto &entry : c.codes)
                list->addItem(entry.first);
            // Tall enough to show all entries without scrolling, but at least 40. Three entries
            // with a row hint of 17 and a frame of 1 give 51 + 2 + 4 = 57; a list without entries
            // gets 40.
            list->setFixedHeight(qMax(40, list->sizeHintForRow(0) * int(c.codes.size()) + 2 * list->frameWidth() + 4));
            layout->addWidget(list);
            values_ << list;
            break;
        }
        // Such a condition has its tick box but adds nothing to values_, and the other two
        // switches do not move their index for it either.
        default:
            break; // none the report panel shows
        }
    }
    // The button ids follow the order given here, so timePointIndex gives 0 for 开单日期 and 1 for
    // 审核日期.
    if (d_.timePoint)
        layout->addWidget(buildRadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("统计时间点"),
                                          {QStringLiteral("开单日期"), QStringLiteral("审核日期")}, &TimePointGroup));
    if (!d_.grouping.isEmpty())
        layout->addWidget(buildRadioGroup(QStringLiteral("RadioGroup1"), d_.groupingCaption, d_.grouping, &GroupingGroup));
    SpeedButton3 = TextToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("查询"), Panel1);
    SpeedButton3->setFixedSize(65, 24);
    layout->addSpacing(6);
    if (d_.moreConditions) {
        SpeedButton4 = TextToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("更多条件..."), Panel1);
        SpeedButton4->setFixedSize(80, 24);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(SpeedButton4);
        buttons->addWidget(SpeedButton3);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        connect(SpeedButton4, &QToolButton::clicked, this, &ReportFrame::SpeedButton4Click);
    } else {
        layout->addWidget(SpeedButton3, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    connect(SpeedButton3, &QToolButton::clicked, this, &ReportFrame::SpeedButton3Click);
}

void ReportFrame::buildPeriod(QVBoxLayout *layout)
{
    // With periodInBar nothing is made here, yet setDefaults and takeConditions still use the
    // period's date or combo boxes; these must exist before either runs.
    if (d_.period == ReportPeriod::None || d_.periodInBar)
        return;
    // The period always applies: its tick box is ticked and cannot be unticked.
    QCheckBox *always = ConditionBox(Panel1, "CheckBox1", d_.periodCaption.toUtf8().constData());
    always->setChecked(true);
    always->setEnabled(false);
    layout->addWidget(always);
    if (d_.period == ReportPeriod::Days) {
        DateFrom1 = ConditionDate(Panel1, "DateTimePicker1");
        DateTo1 = ConditionDate(Panel1, "DateTimePicker2");
        addRange(Panel1, layout, DateFrom1, DateTo1);
        return;
    }
    // Boxes 1 and 2 are the year and month the period starts with, 3 and 4 those it ends with. The
    // years are added later by fillYears, since they may depend on a server call.
    ComboBox1 = fixedList(Panel1, QStringLiteral("ComboBox1"));
    ComboBox2 = fixedList(Panel1, QStringLiteral("ComboBox2"));
    ComboBox3 = fixedList(Panel1, QStringLiteral("ComboBox3"));
    ComboBox4 = fixedList(Panel1, QStringLiteral("ComboBox4"));
    // Each entry carries its number: the period is read from the entries chosen, never from
    // their texts.
    for (QComboBox *month : {ComboBox2, ComboBox4})
        for (int m = 1; m <= 12; ++m)
            month->addItem(QString::number(m), m);
    const auto monthRow = [&](QComboBox *year, QComboBox *month, const QString &lead) {
        auto *row = new QHBoxLayout;
        if (!lead.isEmpty())
            row->addWidget(new QLabel(lead, Panel1));
        row->addWidget(year, 1);
        row->addWidget(new QLabel(QStringLiteral("年"), Panel1));
        row->addWidget(month, 1);
        row->addWidget(new QLabel(QStringLiteral("月"), Panel1));
        layout->addLayout(row);
    };
    monthRow(ComboBox1, ComboBox2, QString());
    monthRow(ComboBox3, ComboBox4, QStringLiteral("至"));
}

// Makes a titled row of radio buttons whose ids are their positions in items, so the checked id
// can serve directly as an index. The group belongs to the box and goes with it; the caller gets
// only a pointer.
QGroupBox *ReportFrame::buildRadioGroup(const QString &name, const QString &caption, const QStringList &items, QButtonGroup **group)
{
    auto *box = new QGroupBox(caption, Panel1);
    box->setObjectName(name);
    auto *row = new QHBoxLayout(box);
    *group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], box);
        b->setObjectName(name + QStringLiteral("Item%1").arg(i));
        (*group)->addButton(b, i);
        row->addWidget(b);
    }
    // The first choice is preselected; the test keeps button(0) from being null when there are no
    // items.
    if (!items.isEmpty())
        (*group)->button(0)->setChecked(true);
    return box;
}

int ReportFrame::timePointIndex() const
{
    // checkedId() is -1 when no button is checked; that, like a panel without this group, reads as
    // 0, the first choice.
    return TimePointGroup ? qMax(0, TimePointGroup->checkedId()) : 0;
}

int ReportFrame::groupingIndex() const
{
    return GroupingGroup ? qMax(0, GroupingGroup->checkedId()) : 0;
}

QCheckBox *ReportFrame::conditionBox(const QString &name) const
{
    // Found by object name, the name the report's definition gives the control; null when the
    // panel has none by that name.
    for (QCheckBox *b : boxes_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QWidget *ReportFrame::conditionValue(const QString &name) const
{
    for (QWidget *w : values_)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// Refills both year lists, each entry carrying its year as data. Clearing drops the selection, so
// the caller has to choose the years afterwards.
void ReportFrame::fillYears()
{
    std::optional<int> first;
    if (d_.yearsCode >= 0) {
        // The first year of the data; a failed read leaves the years around this one (logged).
        xh::DataSet years;
        const bool read = RunCall(QStringLiteral("读取数据失败！"),
                                  [&](auto &proxy) { years = proxy.RE_AllReport(ReportRequest({d_.family, d_.yearsCode, {}, {}, {}, {}, 0})); },
                                  CallFailureTold::Logged);
        bool ok = false;
        // ok turns true only when a row came back and its value is a number. A failed read, an
        // empty result or a null leaves first unset, so 0 is not mistaken for the first year.
        const int year = read && years.rowCount() > 0 ? years.value(0, QStringLiteral("firstyear")).toInt(&ok) : 0;
        if (ok)
            first = year;
    }
    const QList<int> years = ReportYears(first, xh::localToday().year());
    for (QComboBox *year : {ComboBox1, ComboBox3}) {
        year->clear();
        for (int y : years)
            year->addItem(QString::number(y), y);
    }
}

// Puts the controls back to their opening values. It may run again on the same panel: lists are
// cleared before they are filled, so entries do not double. A drill-down is left alone, since its
// condition comes from its opener.
void ReportFrame::setDefaults()
{
    if (d_.drillDown)
        return;
    const QDate today = xh::localToday();
    const QDate monthStart(today.year(), today.month(), 1);
    if (d_.period == ReportPeriod::Days) {
        // A report read only on 查询 opens on today alone.
        DateFrom1->setDate(d_.loadOnShow ? monthStart : today);
        DateTo1->setDate(today);
    } else if (d_.period == ReportPeriod::Months) {
        // Has to precede the choices below, which look the years up among the entries.
        fillYears();
        // The twelve months before this one and this month.
        ComboBox1->setCurrentIndex(ComboBox1->findData(today.year() - 1));
        // A year missing from the list gives -1 and so no choice, which takeConditions turns down
        // as an invalid period.
        ComboBox3->setCurrentIndex(ComboBox3->findData(today.year()));
        // The entries run from 1 to 12, so the index is the month less one: May is at 4. Opened in
        // May, the period runs from May of last year to May of this one.
        ComboBox2->setCurrentIndex(today.month() - 1);
        ComboBox4->setCurrentIndex(today.month() - 1);
    }
    // Index into values_, moved on by each case by as many widgets as the panel made for that
    // kind.
    int v = 0;
    for (const PanelCondition &c : std::as_const(d_.conditions)) {
        switch (c.kind) {
        case ConditionKind::Dates:
            static_cast<QDateEdit *>(values_[v++])->setDate(monthStart);
            static_cast<QDateEdit *>(values_[v++])->setDate(today);
            break;
        case ConditionKind::Codes:
        case ConditionKind::Texts: {
            auto *list = static_cast<QComboBox *>(values_[v++]);
            list->clear();
            // The blank entry at index 0 stands for no condition; takeConditions uses only an
            // index above 0.
            list->addItem(QString(), 0);
            for (const auto &[text, code] : c.codes)
                list->addItem(text, code);
            list->setCurrentIndex(0);
            break;
        }
        case ConditionKind::Choices: {
            auto *list = static_cast<QComboBox *>(values_[v++]);
            list->clear();
            // There is no blank entry here: a ticked box always brings in the fragment of the
            // entry chosen, at first the top one.
            for (const auto &[text, fragment] : c.choices)
                list->addItem(text, fragment);
            list->setCurrentIndex(0);
            break;
        }
        case ConditionKind::Ticks: {
            auto *list = static_cast<QListWidget *>(values_[v++]);
            // Setting a check state is also what gives a list item its tick box in Qt. All entries
            // start ticked.
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(Qt::Checked);
            break;
        }
        case ConditionKind::Records:
            static_cast<QComboBox *>(values_[v++])->setCurrentIndex(0);
            break;
        case ConditionKind::Text:
            // The text is left as typed, but its widget still has to be passed over, or the
            // conditions after it would take the wrong ones.
            ++v;
            break;
        default:
            break;
        }
    }
}

// Turns the panel into the period and the two condition texts of the report. Everything is
// gathered in locals and stored at the end, so a refused period leaves the former report state
// untouched. check governs only the order test of a period in days; an invalid period in months is
// refused either way.
bool ReportFrame::takeConditions(bool check)
{
    // A drill-down's condition is its opener's.
    if (d_.drillDown)
        return true;
    QString dateFrom;
    QString dateTo;
    if (d_.period == ReportPeriod::Days) {
        if (check && DateFrom1->date() > DateTo1->date()) {
            ShowInfo(QStringLiteral("单据日期错误，请重新选择！"));
            DateFrom1->setFocus();
            return false;
        }
        dateFrom = DateFrom1->date().toString(Qt::ISODate);
        dateTo = DateTo1->date().toString(Qt::ISODate);
    } else if (d_.period == ReportPeriod::Months) {
        // The year and month each entry chosen carries (none chosen: no period).
        const QVariant chosen[4] = {ComboBox1->currentData(), ComboBox2->currentData(), ComboBox3->currentData(), ComboBox4->currentData()};
        const bool all = std::all_of(std::begin(chosen), std::end(chosen), [](const QVariant &v) { return v.isValid(); });
        // The data are turned into numbers only when all four boxes have a choice; an unset one
        // would otherwise read as 0.
        const auto period = all ? MonthPeriod(chosen[0].toInt(), chosen[1].toInt(), chosen[2].toInt(), chosen[3].toInt()) : std::nullopt;
        if (!period) {
            ShowInfo(QStringLiteral("无效时间段，请重新选择！"));
            return false;
        }
        dateFrom = period->first;
        dateTo = period->second;
    }
    // Each fragment added below begins with " and ", so it can follow whatever the prefix and the
    // tree selection put in front.
    QString where1 = d_.wherePrefix + treeWhere_;
    // The pattern takes the first day as %1 and the last as %2; both are empty for a report
    // without a period.
    QString where2 = d_.periodWhere2.isEmpty() ? QString() : d_.periodWhere2.arg(dateFrom, dateTo);
    // The ticked entries of consecutive check lists, one list ("Ticks").
    QString ticks;
    // Remembers which condition the gathered ticks belong to, because the group is closed only
    // after the loop has gone on to another condition.
    bool ticksSecond = false;
    // Two ticked entries X and Y become " and ( X or Y)". The brackets are needed because "and"
    // binds tighter than "or" in SQL. Without any ticked entry nothing is added, so the list does
    // not restrict the report.
    const auto endTicks = [&] {
        if (!ticks.isEmpty())
            (ticksSecond ? where2 : where1) += QStringLiteral(" and (") + ticks + QLatin1Char(')');
        ticks.clear();
    };
    int v = 0;
    for (int i = 0; i < d_.conditions.size(); ++i) {
        const PanelCondition &c = d_.conditions[i];
        const bool ticked = boxes_[i]->isChecked();
        const QString field = c.fields.value(0);
        // Check lists that follow each other are not closed in between, so their entries are
        // joined by "or" in one group; any other kind ends the run.
        if (c.kind != ConditionKind::Ticks)
            endTicks();
        // The fragment's own condition: 1 or 2.
        QString &own = c.second ? where2 : where1;
        switch (c.kind) {
        case ConditionKind::Dates: {
            // Both dates are read before the tick is tested, so that v moves past them even when
            // the condition is off. The other cases do the same.
            const QDate from = dayOf(values_[v++]);
            const QDate to = dayOf(values_[v++]);
            if (!ticked)
                break;
            own += QStringLiteral(" and ") + DaysBetween(field, from, to);
            // A second field adds only an upper limit, up to the to date, and always to the second
            // condition, whatever c.second says.
            if (!c.secondField.isEmpty())
                where2 += QStringLiteral(" and ") + DaysUpTo(c.secondField, to);
            break;
        }
        case ConditionKind::Text: {
            // The text is looked for in all of the condition's fields; where a wrap pattern is
            // given, the search goes into it at %1.
            const QString text = static_cast<QLineEdit *>(values_[v++])->text();
            // An empty box is no condition (like '%%' would drop the rows without a name).
            if (ticked && !text.isEmpty())
                own += QStringLiteral(" and ") + (c.wrap.isEmpty() ? AnyLike(c.fields, text) : c.wrap.arg(AnyLike(c.fields, text)));
            break;
        }
        case ConditionKind::Records: {
            const std::optional<qint64> id = ChosenRecordId(static_cast<QComboBox *>(values_[v++]));
            // A ticked box without a chosen record adds nothing.
            if (!ticked || !id)
                break;
            // Without a pattern, field companyid and id 42 give companyid=42; with one, the id
            // replaces its %1. A second field puts the same id into the second condition as well.
            own += QStringLiteral(" and ") + (c.pattern.isEmpty() ? QStringLiteral("%1=%2").arg(field).arg(*id) : c.pattern.arg(*id));
            if (!c.secondField.isEmpty())
                where2 += QStringLiteral(" and %1=%2").arg(c.secondField).arg(*id);
            break;
        }
        case ConditionKind::Codes: {
            const auto *list = static_cast<QComboBox *>(values_[v++]);
            // Index 0 is the blank entry and -1 no choice; neither adds a condition. The code
            // comes from the entry's data, not its text.
            if (ticked && list->currentIndex() > 0)
                own += QStringLiteral(" and %1=%2").arg(field).arg(list->currentData().toInt());
            break;
        }
        case ConditionKind::Texts: {
            const auto *list = static_cast<QComboBox *>(values_[v++]);
            // Here the shown text itself is compared, so a changed wording in the list would also
            // change the condition.
            if (ticked && list->currentIndex() > 0)
                own += QStringLiteral(" and ") + EqualsText(field, list->currentText());
            break;
        }
        case ConditionKind::Ticks: {
            const auto *list = static_cast<QListWidget *>(values_[v++]);
            ticksSecond = c.second;
            if (!ticked)
                break;
            // ticks may already hold entries of the list before; the emptiness test then joins
            // with "or" instead of starting anew.
            for (int t = 0; t < list->count(); ++t)
                if (list->item(t)->checkState() == Qt::Checked)
                    ticks += (ticks.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" or ")) + EqualsText(field, list->item(t)->text());
            break;
        }
        case ConditionKind::Choices: {
            const auto *list = static_cast<QComboBox *>(values_[v++]);
            // The fragment is added as it stands, without " and ", so each choice must bring its
            // own; an empty one adds no condition.
            if (ticked)
                own += list->currentData().toString();
            break;
        }
        default:
            break;
        }
    }
    // Closes the group when a check list was the last condition, as no later one in the loop does
    // it.
    endTicks();
    DateFrom = dateFrom;
    DateTo = dateTo;
    ReportWhere = where1;
    ReportWhere2 = where2;
    return true;
}

} // namespace xh::client
