/*
 * Builds the 高级查询 dialog and turns its ticked rows into one SQL condition on the alias a. Each row
 * pairs a check box with its inputs, and a row takes part only when its box is ticked. 确定 resets
 * the number fields, joins the tests, stores the result in ConditionText and accepts; 取消 empties
 * ConditionText and rejects. The opener runs the dialog and then reads ConditionText, so the
 * dialog object must outlive exec().
 */
#include "Aa_customergroupcondition.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_CustomerGroupCondition::TForm_AA_CustomerGroupCondition(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_CustomerGroupCondition"));
    setWindowTitle(QStringLiteral("高级查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    // The four small makers give each control an object name equal to the literal passed in, so
    // that name must be kept in step with the member it is assigned to.
    auto check = [this](const char *name, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto edit = [this](const char *name, const QString &text = QString()) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto date = [this](const char *name) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    auto list = [this](const char *name) {
        auto *l = new RecordDropDown(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    CheckBox1 = check("CheckBox1", "新增日期");
    CheckBox2 = check("CheckBox2", "更新日期");
    CheckBox3 = check("CheckBox3", "客户编号");
    CheckBox7 = check("CheckBox7", "客户名称");
    CheckBox4 = check("CheckBox4", "联系人");
    CheckBox5 = check("CheckBox5", "联系电话");
    CheckBox6 = check("CheckBox6", "地址");
    CheckBox8 = check("CheckBox8", "业务员");
    CheckBox10 = check("CheckBox10", "区域");
    CheckBox9 = check("CheckBox9", "E_Mail");
    CheckBox11 = check("CheckBox11", "QQ");
    CheckBox12 = check("CheckBox12", "信用天数");
    CheckBox13 = check("CheckBox13", "应收款");
    CheckBox14 = check("CheckBox14", "应付款");
    CheckBox15 = check("CheckBox15", "往来余款");
    CheckBox23 = check("CheckBox23", "更新人");
    CheckBox22 = check("CheckBox22", "备注");
    CheckBox17 = check("CheckBox17", "同为厂商标志");
    CheckBox18 = check("CheckBox18", "同为外协标志");
    CheckBox21 = check("CheckBox21", "停用标志");
    DateTimePicker1 = date("DateTimePicker1");
    DateTimePicker2 = date("DateTimePicker2");
    DateTimePicker3 = date("DateTimePicker3");
    DateTimePicker4 = date("DateTimePicker4");
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit7 = edit("Edit7");
    Edit9 = edit("Edit9");
    Edit20 = edit("Edit20");
    // Number fields start at 0, so a range that is ticked and left untouched searches from 0 to 0.
    const QString zero = QStringLiteral("0");
    Edit10 = edit("Edit10", zero);
    Edit11 = edit("Edit11", zero);
    Edit12 = edit("Edit12", zero);
    Edit13 = edit("Edit13", zero);
    Edit14 = edit("Edit14", zero);
    Edit15 = edit("Edit15", zero);
    Edit16 = edit("Edit16", zero);
    Edit17 = edit("Edit17", zero);
    auto *salesman = list("BoxSalesman");
    auto *area = list("BoxArea");
    auto *op = list("BoxOP");
    // The drop-downs offer records with useflag=0 only. Both staff lists read aa_staff and differ
    // in the second test: salesman=1 for 业务员, loginflag=1 for 更新人.
    salesman->setSource(QStringLiteral("aa_staff"), QStringLiteral("staffid"), QStringLiteral("useflag=0 and salesman=1"));
    area->setSource(QStringLiteral("aa_area"), QStringLiteral("areaid"), QStringLiteral("useflag=0"));
    op->setSource(QStringLiteral("aa_staff"), QStringLiteral("staffid"), QStringLiteral("useflag=0 and loginflag=1"));
    // The members hold the lists under another pointer type, and the three DropDown slots cast
    // them back with static_cast. That cast is unchecked, so these members must go on pointing to
    // RecordDropDown objects.
    BoxSalesman = salesman;
    BoxArea = area;
    BoxOP = op;

    auto *grid = new QGridLayout;
    int row = 0;
    // Lays a from/to row over four columns: box, from, 至, to. The row counter is shared by
    // reference with the next helper, so the order of the calls below is the order on screen.
    auto range = [&](QCheckBox *box, QWidget *from, QWidget *to) {
        grid->addWidget(box, row, 0);
        grid->addWidget(from, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 2, Qt::AlignCenter);
        grid->addWidget(to, row, 3);
        ++row;
    };
    // The input spans columns 1 to 3, so that it ends level with the second field of a range row.
    auto single = [&](QCheckBox *box, QWidget *input) {
        grid->addWidget(box, row, 0);
        if (input)
            grid->addWidget(input, row, 1, 1, 3);
        ++row;
    };
    range(CheckBox1, DateTimePicker1, DateTimePicker2);
    range(CheckBox2, DateTimePicker3, DateTimePicker4);
    single(CheckBox3, Edit2);
    single(CheckBox7, Edit1);
    single(CheckBox4, Edit3);
    single(CheckBox5, Edit4);
    single(CheckBox6, Edit5);
    single(CheckBox8, BoxSalesman);
    single(CheckBox10, BoxArea);
    single(CheckBox9, Edit7);
    single(CheckBox11, Edit9);
    range(CheckBox12, Edit11, Edit12);
    range(CheckBox13, Edit10, Edit13);
    range(CheckBox14, Edit14, Edit15);
    range(CheckBox15, Edit16, Edit17);
    single(CheckBox23, BoxOP);
    single(CheckBox22, Edit20);
    auto *flags = new QHBoxLayout;
    flags->addWidget(CheckBox17);
    flags->addWidget(CheckBox18);
    flags->addWidget(CheckBox21);
    flags->addStretch(1);
    grid->addLayout(flags, row++, 0, 1, 4);

    auto *root = new QVBoxLayout(this);
    root->addLayout(grid);
    BitBtn2 = DialogButton(QStringLiteral("BitBtn2"), QStringLiteral("确定(&O)"), this);
    BitBtn3 = DialogButton(QStringLiteral("BitBtn3"), QStringLiteral("取消(&C)"), this);
    root->addLayout(RightAlignedButtons({BitBtn2, BitBtn3}));

    // The loop pointer e is captured by value: the slot runs long after the loop variable is gone.
    // BitBtn2Click repeats this same list of eight fields, so a new number field belongs in both.
    for (QLineEdit *e : {Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { NumberFieldExit(e); });
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AA_CustomerGroupCondition::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_AA_CustomerGroupCondition::BitBtn3Click);
    FlattenDatePickers(this);
}

// A spontaneous show event comes from the window system, for example when a minimized window is
// restored. Skipping it keeps the dates the user has entered; a show made by the program sets the
// defaults again.
void TForm_AA_CustomerGroupCondition::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Both date ranges run from the first of the current month to today: opened on the 17th they cover
// the 1st to the 17th, and on the 1st both ends are the same day.
void TForm_AA_CustomerGroupCondition::FormShow()
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    DateTimePicker1->setDate(first);
    DateTimePicker2->setDate(today);
    DateTimePicker3->setDate(first);
    DateTimePicker4->setDate(today);
}

void TForm_AA_CustomerGroupCondition::NumberFieldExit(QLineEdit *edit)
{
    ResetNumberField(edit);
}

void TForm_AA_CustomerGroupCondition::BoxSalesmanDropDown()
{
    static_cast<RecordDropDown *>(BoxSalesman)->fill();
}

void TForm_AA_CustomerGroupCondition::BoxAreaDropDown()
{
    static_cast<RecordDropDown *>(BoxArea)->fill();
}

void TForm_AA_CustomerGroupCondition::BoxOPDropDown()
{
    static_cast<RecordDropDown *>(BoxOP)->fill();
}

// Works in a fixed order: reset the number fields, build the condition, store it, then accept. The
// text must be in ConditionText before accept() ends the modal loop, since the opener reads it
// straight afterwards.
void TForm_AA_CustomerGroupCondition::BitBtn2Click()
{
    // 确定 by its accelerator leaves the focus in a number field: check them all here too.
    for (QLineEdit *e : {Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17})
        NumberFieldExit(e);
    // The starting 1=1 gives an accepted dialog a condition even with no box ticked, so an empty
    // ConditionText can stand for a cancelled one.
    ConditionBuilder c(QStringLiteral("1=1"));
    // A ticked box with an empty field adds no test. Text of spaces alone is not empty and does
    // add one.
    auto like = [&c](const QCheckBox *box, const QLineEdit *edit, const char *column) {
        if (box->isChecked() && !edit->text().isEmpty())
            c.andGrouped(Like(QLatin1String("a.") + QLatin1String(column), edit->text()));
    };
    // A ticked list without a chosen record adds no test, because ChosenRecordId then gives no
    // value.
    auto id = [&c](const QCheckBox *box, const QComboBox *list, const char *column) {
        if (box->isChecked())
            if (const std::optional<qint64> v = ChosenRecordId(list))
                c.andGrouped(Equals(QLatin1String("a.") + QLatin1String(column), *v));
    };
    // Both ends go in whenever the box is ticked. With 信用天数 ticked and 0 and 30 typed,
    // a.creditdays is tested between 0 and 30.
    auto range = [&c](const QCheckBox *box, const QLineEdit *from, const QLineEdit *to, const char *column) {
        if (box->isChecked())
            c.andGrouped(Between(QLatin1String("a.") + QLatin1String(column), NumberFieldValue(from), NumberFieldValue(to)));
    };
    // A flag is only ever searched for as 1; an unticked box leaves the column untested and does
    // not ask for 0. The isEnabled() test lets an opener shut a flag out by disabling its box, as
    // the customer picker does with 停用标志.
    auto flag = [&c](const QCheckBox *box, const char *column) {
        if (box->isChecked() && box->isEnabled())
            c.andGrouped(Equals(QLatin1String("a.") + QLatin1String(column), 1));
    };

    if (CheckBox1->isChecked())
        c.andGrouped(Between(QStringLiteral("a.startdate"), DateTimePicker1->date(), DateTimePicker2->date()));
    // Style 23 turns the time stamp into yyyy-mm-dd text without the time of day. A record updated
    // at 15:00 on the last day therefore still falls inside the range, where comparing the raw
    // time with that day's midnight would lose it.
    if (CheckBox2->isChecked())
        c.andGrouped(Between(QStringLiteral("convert(nvarchar,a.updatetime,23)"), DateTimePicker3->date(), DateTimePicker4->date()));
    like(CheckBox3, Edit2, "tablecode");
    like(CheckBox7, Edit1, "name");
    like(CheckBox4, Edit3, "linkman");
    like(CheckBox5, Edit4, "phone");
    like(CheckBox6, Edit5, "adr");
    id(CheckBox8, BoxSalesman, "salesmanid");
    id(CheckBox10, BoxArea, "areaid");
    like(CheckBox9, Edit7, "e_mail");
    like(CheckBox11, Edit9, "qq");
    // The field numbers do not follow the pairs: 信用天数 uses Edit11 and Edit12, 应收款 uses Edit10 and
    // Edit13. The pairs here must match those laid out in the constructor.
    range(CheckBox12, Edit11, Edit12, "creditdays");
    range(CheckBox13, Edit10, Edit13, "ar");
    range(CheckBox14, Edit14, Edit15, "ap");
    range(CheckBox15, Edit16, Edit17, "balance");
    id(CheckBox23, BoxOP, "updateopid");
    like(CheckBox22, Edit20, "remark");
    flag(CheckBox17, "provider");
    flag(CheckBox18, "outflag");
    flag(CheckBox21, "useflag");
    ConditionText = c.text();
    accept();
}

void TForm_AA_CustomerGroupCondition::BitBtn3Click()
{
    // Clearing matters when the same dialog object is run twice: otherwise the text of an earlier
    // 确定 would be read as the answer to a cancelled run.
    ConditionText.clear();
    reject();
}

} // namespace xh::client
