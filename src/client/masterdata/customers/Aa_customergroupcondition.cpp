#include "Aa_customergroupcondition.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SqlValues.h"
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
#include <functional>

namespace xh::client {

namespace {

// A fixed list that asks its owner for its entries when it is opened.
class DropDownList : public QComboBox {
public:
    explicit DropDownList(QWidget *parent) : QComboBox(parent)
    {
        setEditable(false);
        setMaxVisibleItems(20);
        setMinimumWidth(140);
    }
    std::function<void()> dropDown;
    void showPopup() override
    {
        if (dropDown)
            dropDown();
        QComboBox::showPopup();
    }
};

// Fills the list on its first opening: a blank entry (id 0), then one entry per row.
// A failed request leaves it empty, to be asked again at the next opening.
void fillOnce(QComboBox *box, const QString &table, const QString &fields, const QString &idField, const QString &where)
{
    if (box->count() > 0)
        return;
    const std::optional<xh::DataSet> rows = FetchDataSet(0, table, fields, QStringLiteral("name asc"), 1, where);
    if (!rows)
        return;
    box->clear();
    box->addItem(QString(), 0);
    for (int r = 0; r < rows->rowCount(); ++r)
        box->addItem(rows->value(r, QStringLiteral("name")).toString(), rows->value(r, idField).toInt());
}

// The id of the entry a list shows, nothing for the blank entry or an empty list.
std::optional<int> chosenId(const QComboBox *box)
{
    if (box->currentIndex() <= 0 || box->currentText().isEmpty())
        return std::nullopt;
    return box->currentData().toInt();
}

QString number(const QLineEdit *edit)
{
    return SqlNumber(ParseNumber(edit->text()).value_or(0));
}

} // namespace

TForm_AA_CustomerGroupCondition::TForm_AA_CustomerGroupCondition(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_CustomerGroupCondition"));
    setWindowTitle(QStringLiteral("高级查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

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
        auto *l = new DropDownList(this);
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
    salesman->dropDown = [this] { BoxSalesmanDropDown(); };
    area->dropDown = [this] { BoxAreaDropDown(); };
    op->dropDown = [this] { BoxOPDropDown(); };
    BoxSalesman = salesman;
    BoxArea = area;
    BoxOP = op;

    auto *grid = new QGridLayout;
    int row = 0;
    auto range = [&](QCheckBox *box, QWidget *from, QWidget *to) {
        grid->addWidget(box, row, 0);
        grid->addWidget(from, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 2, Qt::AlignCenter);
        grid->addWidget(to, row, 3);
        ++row;
    };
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
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn2 = new QPushButton(QStringLiteral("确定(&O)"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("取消(&C)"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    for (QPushButton *b : {BitBtn2, BitBtn3}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    for (QLineEdit *e : {Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { NumberFieldExit(e); });
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_AA_CustomerGroupCondition::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_AA_CustomerGroupCondition::BitBtn3Click);
    FlattenDatePickers(this);
}

void TForm_AA_CustomerGroupCondition::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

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
    if (!ParseNumber(edit->text()))
        edit->setText(QStringLiteral("0"));
}

void TForm_AA_CustomerGroupCondition::BoxSalesmanDropDown()
{
    fillOnce(BoxSalesman, QStringLiteral("aa_staff"), QStringLiteral("name,staffid"), QStringLiteral("staffid"),
             QStringLiteral("useflag=0 and salesman=1"));
}

void TForm_AA_CustomerGroupCondition::BoxAreaDropDown()
{
    fillOnce(BoxArea, QStringLiteral("aa_area"), QStringLiteral("name,areaid"), QStringLiteral("areaid"), QStringLiteral("useflag=0"));
}

void TForm_AA_CustomerGroupCondition::BoxOPDropDown()
{
    fillOnce(BoxOP, QStringLiteral("aa_staff"), QStringLiteral("name,staffid"), QStringLiteral("staffid"),
             QStringLiteral("useflag=0 and loginflag=1"));
}

void TForm_AA_CustomerGroupCondition::BitBtn2Click()
{
    // 确定 by its accelerator leaves the focus in a number field: check them all here too.
    for (QLineEdit *e : {Edit10, Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17})
        NumberFieldExit(e);
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    const QString d1 = DateTimePicker1->date().toString(fmt);
    const QString d2 = DateTimePicker2->date().toString(fmt);
    const QString d3 = DateTimePicker3->date().toString(fmt);
    const QString d4 = DateTimePicker4->date().toString(fmt);

    QString c = QStringLiteral("1=1");
    auto like = [&c](const QCheckBox *box, const QLineEdit *edit, const char *column) {
        if (box->isChecked() && !edit->text().isEmpty())
            c += QStringLiteral(" and (a.%1 like '%%2%')").arg(QLatin1String(column), QuoteSql(edit->text()));
    };
    auto id = [&c](const QCheckBox *box, const QComboBox *list, const char *column) {
        if (box->isChecked())
            if (const std::optional<int> v = chosenId(list))
                c += QStringLiteral(" and (a.%1=%2)").arg(QLatin1String(column), SqlNumber(qint64(*v)));
    };
    auto range = [&c](const QCheckBox *box, const QLineEdit *from, const QLineEdit *to, const char *column) {
        if (box->isChecked())
            c += QStringLiteral(" and (a.%1>=%2 and a.%1<=%3)").arg(QLatin1String(column), number(from), number(to));
    };

    if (CheckBox1->isChecked())
        c += QStringLiteral(" and (a.startdate>='%1' and a.startdate<='%2')").arg(d1, d2);
    if (CheckBox2->isChecked())
        c += QStringLiteral(" and (convert(nvarchar,a.updatetime,23)>='%1' and convert(nvarchar,a.updatetime,23)<='%2')").arg(d3, d4);
    like(CheckBox3, Edit2, "tablecode");
    like(CheckBox7, Edit1, "name");
    like(CheckBox4, Edit3, "linkman");
    like(CheckBox5, Edit4, "phone");
    like(CheckBox6, Edit5, "adr");
    id(CheckBox8, BoxSalesman, "salesmanid");
    id(CheckBox10, BoxArea, "areaid");
    like(CheckBox9, Edit7, "e_mail");
    like(CheckBox11, Edit9, "qq");
    range(CheckBox12, Edit11, Edit12, "creditdays");
    range(CheckBox13, Edit10, Edit13, "ar");
    range(CheckBox14, Edit14, Edit15, "ap");
    range(CheckBox15, Edit16, Edit17, "balance");
    id(CheckBox23, BoxOP, "updateopid");
    like(CheckBox22, Edit20, "remark");
    if (CheckBox17->isChecked())
        c += QStringLiteral(" and (a.provider=1)");
    if (CheckBox18->isChecked())
        c += QStringLiteral(" and (a.outflag=1)");
    if (CheckBox21->isChecked() && CheckBox21->isEnabled())
        c += QStringLiteral(" and (a.useflag=1)");
    ConditionText = c;
    accept();
}

void TForm_AA_CustomerGroupCondition::BitBtn3Click()
{
    ConditionText.clear();
    reject();
}

} // namespace xh::client
