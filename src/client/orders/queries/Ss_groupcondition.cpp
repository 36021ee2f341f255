#include "client/orders/queries/Ss_groupcondition.h"

#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/conditions/ConditionControls.h"
#include "client/orders/queries/GroupConditionCalls.h"
#include "client/orders/stages/OrderStages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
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

TForm_SS_GroupCondition::TForm_SS_GroupCondition(QWidget *parent) : ConditionDialog(parent)
{
    setObjectName(QStringLiteral("Form_SS_GroupCondition"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    const auto check = [this](const char *name, const char *caption) { return ConditionBox(Panel1, name, caption); };
    const auto edit = [this](const char *name) { return ConditionEdit(Panel1, name); };
    const auto date = [this](const char *name) { return ConditionDate(Panel1, name); };
    const auto list = [this](const char *name, const char *table, const char *idField, const char *where) {
        return ConditionList(Panel1, name, table, idField, where);
    };

    CheckBox1 = check("CheckBox1", "开单日期");
    CheckBox31 = check("CheckBox31", "预计送货");
    CheckBox32 = check("CheckBox32", "预计安装");
    CheckBox21 = check("CheckBox21", "结算日期");
    CheckBox29 = check("CheckBox29", "送货日期");
    CheckBox30 = check("CheckBox30", "安装日期");
    CheckBox2 = check("CheckBox2", "审核日期");
    DateTimePicker1 = date("DateTimePicker1");
    DateTimePicker2 = date("DateTimePicker2");
    DateTimePicker3 = date("DateTimePicker3");
    DateTimePicker4 = date("DateTimePicker4");
    DateTimePicker7 = date("DateTimePicker7");
    DateTimePicker8 = date("DateTimePicker8");
    DateTimePicker13 = date("DateTimePicker13");
    DateTimePicker14 = date("DateTimePicker14");
    DateTimePicker15 = date("DateTimePicker15");
    DateTimePicker16 = date("DateTimePicker16");
    DateTimePicker17 = date("DateTimePicker17");
    DateTimePicker18 = date("DateTimePicker18");
    DateTimePicker19 = date("DateTimePicker19");
    DateTimePicker20 = date("DateTimePicker20");

    CheckBox3 = check("CheckBox3", "单据编号");
    CheckBox4 = check("CheckBox4", "单据状态");
    CheckBox5 = check("CheckBox5", "业务类别");
    CheckBox7 = check("CheckBox7", "客户名称");
    CheckBox18 = check("CheckBox18", "联系人");
    CheckBox19 = check("CheckBox19", "联系电话");
    CheckBox16 = check("CheckBox16", "开单人");
    CheckBox23 = check("CheckBox23", "审核人");
    CheckBox11 = check("CheckBox11", "业务部门");
    CheckBox14 = check("CheckBox14", "业务员");
    CheckBox22 = check("CheckBox22", "设计员");
    CheckBox6 = check("CheckBox6", "制作员");
    CheckBox24 = check("CheckBox24", "送货员");
    CheckBox25 = check("CheckBox25", "安装员");
    CheckBox10 = check("CheckBox10", "单据来源");
    CheckBox9 = check("CheckBox9", "优先级");
    CheckBox8 = check("CheckBox8", "单据备注");
    CheckBox15 = check("CheckBox15", "项目编号");
    CheckBox17 = check("CheckBox17", "项目名称");
    CheckBox12 = check("CheckBox12", "制作内容");
    CheckBox20 = check("CheckBox20", "材料类型");
    CheckBox26 = check("CheckBox26", "项目备注");
    CheckBox13 = check("CheckBox13", "未收款业务");
    {
        QFont bold = CheckBox13->font();
        bold.setBold(true);
        CheckBox13->setFont(bold);
        PaintTextRed(CheckBox13);
    }
    Edit2 = edit("Edit2");
    Edit1 = edit("Edit1");
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit6 = edit("Edit6");
    Edit9 = edit("Edit9");
    Edit10 = edit("Edit10");
    Edit3 = edit("Edit3");
    Edit7 = edit("Edit7");
    Edit8 = edit("Edit8");

    // The stages, each with its code; nothing chosen.
    BoxBillState = new QComboBox(Panel1);
    BoxBillState->setObjectName(QStringLiteral("BoxBillState"));
    const QStringList stages = OrderStageCaptions();
    for (int s = 0; s < stages.size(); ++s)
        BoxBillState->addItem(stages[s], s);
    BoxBillState->setCurrentIndex(-1);
    BoxServicetype = list("BoxServicetype", "aa_servicetype", "servicetypeid", "useflag=0");
    BoxOP = list("BoxOP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxEMP = list("BoxEMP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxDepartment = list("BoxDepartment", "aa_department", "departmentid", "useflag=0");
    BoxSalesman = list("BoxSalesman", "aa_staff", "staffid", "useflag=0 and salesman=1");
    BoxTechnician = list("BoxTechnician", "aa_staff", "staffid", "useflag=0 and design=1");
    BoxWork = list("BoxWork", "aa_staff", "staffid", "useflag=0 and make=1");
    BoxExpress = list("BoxExpress", "aa_staff", "staffid", "useflag=0 and express=1");
    BoxInstall = list("BoxInstall", "aa_staff", "staffid", "useflag=0 and install=1");
    BoxSource = list("BoxSource", "aa_source", "sourceid", "useflag=0");
    BoxPriority = list("BoxPriority", "aa_priority", "priorityid", "useflag=0");

    // The conditions in the order 确定 visits them.
    using namespace OrderCondition;
    const auto range = [](int n, QCheckBox *b, QDateEdit *f, QDateEdit *t) { return Condition{n, b, f, t, nullptr, nullptr}; };
    const auto text = [](int n, QCheckBox *b, QLineEdit *e) { return Condition{n, b, nullptr, nullptr, e, nullptr}; };
    const auto choice = [](int n, QCheckBox *b, QComboBox *l) { return Condition{n, b, nullptr, nullptr, nullptr, l}; };
    conditions_ = {
        range(BillDate, CheckBox1, DateTimePicker1, DateTimePicker2),
        range(ExOrderDate, CheckBox31, DateTimePicker17, DateTimePicker18),
        range(IsOrderDate, CheckBox32, DateTimePicker19, DateTimePicker20),
        range(ChargeDate, CheckBox21, DateTimePicker7, DateTimePicker8),
        range(ExSendDate, CheckBox29, DateTimePicker13, DateTimePicker14),
        range(IsInstallDate, CheckBox30, DateTimePicker15, DateTimePicker16),
        range(EmpDate, CheckBox2, DateTimePicker3, DateTimePicker4),
        text(BillCode, CheckBox3, Edit2),
        choice(BillState, CheckBox4, BoxBillState),
        choice(ServiceType, CheckBox5, BoxServicetype),
        text(Customer, CheckBox7, Edit1),
        text(Linkman, CheckBox18, Edit4),
        text(Phone, CheckBox19, Edit5),
        choice(Operator, CheckBox16, BoxOP),
        choice(Auditor, CheckBox23, BoxEMP),
        choice(Department, CheckBox11, BoxDepartment),
        choice(Salesman, CheckBox14, BoxSalesman),
        choice(Designer, CheckBox22, BoxTechnician),
        choice(Maker, CheckBox6, BoxWork),
        choice(Deliverer, CheckBox24, BoxExpress),
        choice(Installer, CheckBox25, BoxInstall),
        choice(Source, CheckBox10, BoxSource),
        choice(Priority, CheckBox9, BoxPriority),
        text(Remark, CheckBox8, Edit6),
        text(GoodsCode, CheckBox15, Edit9),
        text(GoodsName, CheckBox17, Edit10),
        text(Content, CheckBox12, Edit3),
        text(Texture, CheckBox20, Edit7),
        text(LineRemark, CheckBox26, Edit8),
        Condition{Unpaid, CheckBox13, nullptr, nullptr, nullptr, nullptr},
    };

    // Four rows of date ranges in two columns, then three columns of conditions.
    auto *grid = new QGridLayout(Panel1);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    const auto rangeBox = [this](QDateEdit *from, QDateEdit *to) {
        auto *box = new QWidget(Panel1);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(from, 1);
        h->addWidget(new QLabel(QStringLiteral("至"), box));
        h->addWidget(to, 1);
        return box;
    };
    const QList<QList<Condition>> dateRows = {
        {conditions_[0], conditions_[1]}, {conditions_[4], conditions_[2]}, {conditions_[5], conditions_[3]}, {conditions_[6]}};
    int row = 0;
    for (const QList<Condition> &line : dateRows) {
        for (int c = 0; c < line.size(); ++c) {
            grid->addWidget(line[c].box, row, c * 3);
            grid->addWidget(rangeBox(line[c].from, line[c].to), row, c * 3 + 1, 1, 2);
        }
        ++row;
    }
    const QList<QList<QCheckBox *>> rows = {
        {CheckBox3, CheckBox4, CheckBox5},    {CheckBox7, CheckBox18, CheckBox19}, {CheckBox16, CheckBox23, CheckBox11},
        {CheckBox14, CheckBox22, CheckBox6},  {CheckBox24, CheckBox25, CheckBox10}, {CheckBox9, CheckBox8, CheckBox15},
        {CheckBox17, CheckBox12, CheckBox20}, {CheckBox26, nullptr, CheckBox13},
    };
    for (const QList<QCheckBox *> &line : rows) {
        for (int c = 0; c < 3; ++c) {
            QCheckBox *box = line[c];
            if (!box)
                continue;
            grid->addWidget(box, row, c * 2, 1, box == CheckBox13 ? 2 : 1);
            for (const Condition &cond : conditions_) {
                if (cond.box != box)
                    continue;
                if (QWidget *input = cond.edit ? static_cast<QWidget *>(cond.edit) : cond.list)
                    grid->addWidget(input, row, c * 2 + 1);
            }
        }
        ++row;
    }
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);

    CheckBox1->setChecked(true);
    CheckBox13->setHidden(true);

    SpeedButton4 = TextToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("全选"), this);
    SpeedButton5 = TextToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("全清"), this);
    for (QToolButton *b : {SpeedButton4, SpeedButton5}) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::blue);
        b->setPalette(p);
    }
    makeButtons();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton4);
    bottom->addWidget(SpeedButton5);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn3);
    auto *root = new QVBoxLayout(this);
    root->addWidget(Panel1, 1);
    root->addLayout(bottom);
    resize(666, 440);

    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_SS_GroupCondition::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm_SS_GroupCondition::SpeedButton5Click);
    FlattenDatePickers(this);
}

void TForm_SS_GroupCondition::FixStage(int stage)
{
    fixChoice(CheckBox4->objectName(), BoxBillState->objectName(), stage);
}

void TForm_SS_GroupCondition::FormShow()
{
    // Every range shows the current month up to today.
    for (const Condition &c : conditions_)
        if (c.from)
            showThisMonth(c.from, c.to);
}

QString TForm_SS_GroupCondition::BuildCondition()
{
    OrderCondition = QStringLiteral("1=1");
    LineCondition = QStringLiteral("1=1");
    for (const Condition &c : conditions_) {
        if (!c.box->isChecked())
            continue;
        OrderConditionValue v;
        if (c.from) {
            v.from = c.from->date();
            v.to = c.to->date();
        } else if (c.edit) {
            // As typed, not trimmed; an empty box adds nothing.
            v.text = c.edit->text();
            if (v.text.isEmpty())
                continue;
        } else if (c.list) {
            if (c.list->currentIndex() < 0 || c.list->currentText().isEmpty())
                continue;
            v.id = c.list->currentData().toLongLong();
        }
        const OrderConditionTexts texts = OrderConditionFragment(c.number, v);
        OrderCondition += texts.order;
        LineCondition += texts.line;
    }
    return OrderCondition;
}

void TForm_SS_GroupCondition::BitBtn3Click()
{
    OrderCondition.clear();
    ConditionDialog::BitBtn3Click();
}

void TForm_SS_GroupCondition::setPanelTicks(bool ticked)
{
    // A box the opener hid or fixed keeps its state.
    for (QCheckBox *box : Panel1->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly))
        if (box->isVisibleTo(Panel1) && box->isEnabled())
            box->setChecked(ticked);
}

void TForm_SS_GroupCondition::SpeedButton4Click()
{
    setPanelTicks(true);
}

void TForm_SS_GroupCondition::SpeedButton5Click()
{
    setPanelTicks(false);
}

} // namespace xh::client
