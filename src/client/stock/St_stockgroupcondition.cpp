#include "client/stock/St_stockgroupcondition.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/conditions/ConditionControls.h"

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
#include <QShowEvent>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// A condition counts when its box is ticked and the opener left it enabled.
bool stockConditionOn(const QCheckBox *box)
{
    return box->isChecked() && box->isEnabled();
}

} // namespace

TForm_ST_StockGroupCondition::TForm_ST_StockGroupCondition(QWidget *parent) : ConditionDialog(parent)
{
    setObjectName(QStringLiteral("Form_ST_StockGroupCondition"));
    setWindowTitle(QStringLiteral("高级查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto check = [panel](const char *name, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), panel);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    auto edit = [panel](const char *name, const QString &text = QString()) {
        auto *e = new QLineEdit(text, panel);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto date = [panel](const char *name) {
        auto *d = new QDateEdit(panel);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    auto list = [panel](const char *name, const char *table, const char *idField, const char *where) {
        auto *l = new RecordDropDown(panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setSource(QString::fromLatin1(table), QString::fromLatin1(idField), QString::fromLatin1(where));
        return l;
    };

    CheckBox10 = check("CheckBox10", "更新日期");
    CheckBox3 = check("CheckBox3", "产品编号");
    CheckBox7 = check("CheckBox7", "产品名称");
    CheckBox4 = check("CheckBox4", "产品属性");
    CheckBox11 = check("CheckBox11", "产地");
    CheckBox1 = check("CheckBox1", "规格型号");
    CheckBox13 = check("CheckBox13", "单位");
    CheckBox15 = check("CheckBox15", "品牌");
    CheckBox12 = check("CheckBox12", "颜色");
    CheckBox19 = check("CheckBox19", "库存");
    CheckBox6 = check("CheckBox6", "在途量");
    CheckBox16 = check("CheckBox16", "更新人");
    CheckBox14 = check("CheckBox14", "条码");
    CheckBox9 = check("CheckBox9", "备注");
    CheckBox22 = check("CheckBox22", "允许负库存标志");
    CheckBox24 = check("CheckBox24", "停用标志");
    DateTimePicker1 = date("DateTimePicker1");
    DateTimePicker2 = date("DateTimePicker2");
    Edit2 = edit("Edit2");
    Edit1 = edit("Edit1");
    Edit14 = edit("Edit14");
    Edit3 = edit("Edit3");
    Edit15 = edit("Edit15");
    Edit13 = edit("Edit13");
    const QString zero = QStringLiteral("0");
    Edit5 = edit("Edit5", zero);
    Edit4 = edit("Edit4", zero);
    Edit11 = edit("Edit11", zero);
    Edit12 = edit("Edit12", zero);

    // The kinds are fixed; nothing is chosen at first.
    BoxGoodsFlag = new QComboBox(panel);
    BoxGoodsFlag->setObjectName(QStringLiteral("BoxGoodsFlag"));
    BoxGoodsFlag->setMaxVisibleItems(20);
    BoxGoodsFlag->addItem(QStringLiteral("配件"), 0);
    BoxGoodsFlag->addItem(QStringLiteral("项目"), 1);
    BoxGoodsFlag->addItem(QStringLiteral("材料"), 2);
    BoxGoodsFlag->addItem(QStringLiteral("工具"), 3);
    BoxGoodsFlag->setCurrentIndex(-1);
    BoxOP = list("BoxOP", "aa_staff", "staffid", "useflag=0 and loginflag=1");
    BoxUnit = list("BoxUnit", "aa_unit", "unitid", "useflag=0");
    BoxBand = list("BoxBand", "aa_brand", "brandid", "useflag=0");
    BoxColor = list("BoxColor", "aa_color", "colorid", "useflag=0");

    auto range = [panel](QWidget *from, QWidget *to, const char *labelName) {
        auto *box = new QWidget(panel);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(QStringLiteral("至"), box);
        label->setObjectName(QString::fromLatin1(labelName));
        h->addWidget(from, 1);
        h->addWidget(label);
        h->addWidget(to, 1);
        return box;
    };
    auto *grid = new QGridLayout(panel);
    int row = 0;
    auto line = [&](QCheckBox *left, QWidget *leftValue, QCheckBox *right, QWidget *rightValue) {
        grid->addWidget(left, row, 0);
        if (leftValue)
            grid->addWidget(leftValue, row, 1);
        if (right)
            grid->addWidget(right, row, 2);
        if (rightValue)
            grid->addWidget(rightValue, row, 3);
        ++row;
    };
    line(CheckBox10, range(DateTimePicker1, DateTimePicker2, "Label5"), nullptr, nullptr);
    line(CheckBox3, Edit2, CheckBox7, Edit1);
    line(CheckBox4, BoxGoodsFlag, CheckBox11, Edit14);
    line(CheckBox1, Edit3, CheckBox13, BoxUnit);
    line(CheckBox15, BoxBand, CheckBox12, BoxColor);
    line(CheckBox19, range(Edit5, Edit4, "Label3"), CheckBox6, range(Edit11, Edit12, "Label4"));
    line(CheckBox16, BoxOP, CheckBox14, Edit15);
    line(CheckBox9, Edit13, nullptr, nullptr);
    line(CheckBox22, nullptr, CheckBox24, nullptr);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);

    BitBtn2 = DialogButton(QStringLiteral("BitBtn2"), QStringLiteral("确定(&O)"), this);
    BitBtn3 = DialogButton(QStringLiteral("BitBtn3"), QStringLiteral("取消(&C)"), this);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch(1);
    auto *root = new QHBoxLayout(this);
    root->addWidget(panel, 1);
    root->addLayout(buttons);
    resize(556, 356);

    for (QLineEdit *e : {Edit5, Edit4, Edit11, Edit12})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { RangeEditExit(e); });
    connect(BitBtn2, &QPushButton::clicked, this, &TForm_ST_StockGroupCondition::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_ST_StockGroupCondition::BitBtn3Click);
    FlattenDatePickers(this);
}

void TForm_ST_StockGroupCondition::showEvent(QShowEvent *event)
{
    ConditionDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm_ST_StockGroupCondition::FormShow()
{
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(QDate(today.year(), today.month(), 1));
    DateTimePicker2->setDate(today);
}

void TForm_ST_StockGroupCondition::RangeEditExit(QLineEdit *edit)
{
    ResetNumberField(edit);
}

void TForm_ST_StockGroupCondition::BoxOPDropDown()
{
    static_cast<RecordDropDown *>(BoxOP)->fill();
}

void TForm_ST_StockGroupCondition::BoxUnitDropDown()
{
    static_cast<RecordDropDown *>(BoxUnit)->fill();
}

void TForm_ST_StockGroupCondition::BoxBandDropDown()
{
    static_cast<RecordDropDown *>(BoxBand)->fill();
}

void TForm_ST_StockGroupCondition::BoxColorDropDown()
{
    static_cast<RecordDropDown *>(BoxColor)->fill();
}

void TForm_ST_StockGroupCondition::BitBtn2Click()
{
    // 确定 by its accelerator leaves the focus in a range box: check them all here too.
    for (QLineEdit *e : {Edit5, Edit4, Edit11, Edit12})
        RangeEditExit(e);
    ConditionBuilder c(QStringLiteral("1=1"));
    auto like = [&c](const QCheckBox *box, const QLineEdit *edit, const char *column) {
        if (stockConditionOn(box) && !edit->text().isEmpty())
            c.andGrouped(Like(QLatin1String("a.") + QLatin1String(column), edit->text()));
    };
    auto id = [&c](const QCheckBox *box, const QComboBox *list, const char *column) {
        if (stockConditionOn(box))
            if (const std::optional<qint64> v = ChosenRecordId(list))
                c.andGrouped(Equals(QLatin1String("a.") + QLatin1String(column), *v));
    };
    // The bounds go in as the numbers read from the boxes, whatever was typed around them.
    auto range = [&c](const QCheckBox *box, const QLineEdit *from, const QLineEdit *to, const char *column) {
        if (stockConditionOn(box))
            c.andGrouped(Between(QLatin1String("a.") + QLatin1String(column), NumberFieldValue(from), NumberFieldValue(to)));
    };
    auto flag = [&c](const QCheckBox *box, const char *column) {
        if (stockConditionOn(box))
            c.andGrouped(Equals(QLatin1String("a.") + QLatin1String(column), 1));
    };

    if (stockConditionOn(CheckBox10))
        c.andGrouped(Between(QStringLiteral("convert(nvarchar,a.updatetime,23)"), DateTimePicker1->date(), DateTimePicker2->date()));
    like(CheckBox3, Edit2, "tablecode");
    like(CheckBox7, Edit1, "name");
    // 配件 has the id 0: any kind shown counts.
    if (stockConditionOn(CheckBox4) && BoxGoodsFlag->currentIndex() >= 0 && !BoxGoodsFlag->currentText().isEmpty())
        c.andGrouped(Equals(QStringLiteral("a.goodsflag"), BoxGoodsFlag->currentData().toLongLong()));
    like(CheckBox11, Edit14, "producingarea");
    like(CheckBox1, Edit3, "goodsmodal");
    id(CheckBox13, BoxUnit, "unitid");
    id(CheckBox15, BoxBand, "brandid");
    id(CheckBox12, BoxColor, "colorid");
    range(CheckBox19, Edit5, Edit4, "stock");
    range(CheckBox6, Edit11, Edit12, "by_orderstock");
    id(CheckBox16, BoxOP, "updateopid");
    like(CheckBox14, Edit15, "barcode");
    like(CheckBox9, Edit13, "remark");
    flag(CheckBox22, "losestock");
    flag(CheckBox24, "useflag");
    ConditionText = c.text();
    accept();
}

void TForm_ST_StockGroupCondition::BitBtn3Click()
{
    ConditionText.clear();
    reject();
}

} // namespace xh::client
