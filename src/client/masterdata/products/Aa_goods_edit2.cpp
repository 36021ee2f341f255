/*
 * Edits one commission range line held in a client dataset. LoadRecord fills the boxes from the
 * current row and keeps a copy in loaded_, shown() reads the boxes back into the same structure,
 * and comparing the two decides whether there is a change to save. SaveRecord checks the figures
 * and writes them through WriteDetailRow. The dataset has to be given with setDataSet before a
 * line can be loaded or written. The type chosen leaves either the amount or the rate writable and
 * forces the other to 0.
 */
#include "Aa_goods_edit2.h"

#include "GoodsSave.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/records/DetailRowDialog.h"
#include "client/frames/records/FieldBinder.h"
#include "client/frames/records/EnterChain.h"
#include "client/frames/records/MasterFields.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace xh::client {

namespace {

// This array, the captions, numberBoxes() and Line::numbers share one order and are walked with
// one index; LoadRecord also picks the amount and the rate as 2 and 3. Reordering one of them
// alone would write figures into the wrong columns.
const char *const rangeNumberFields[4] = {"startamt", "endamt", "dispatchamt", "dispatchrate"};

QString rangeNumberCaption(int i)
{
    static const QStringList captions{QStringLiteral("起始值"), QStringLiteral("截止值"), QStringLiteral("提成金额"),
                                      QStringLiteral("提成比例")};
    return captions.value(i);
}


// Opens or closes one number box with its label. A closed box is set to 0, so shown() and
// SaveRecord read 0 from it without asking for the type. The figure is not kept: with 5 typed as
// the amount, switching to the other type and back leaves 0.
void setRangeBox(QLineEdit *edit, QLabel *label, bool writable)
{
    if (!writable)
        edit->setText(QStringLiteral("0"));
    edit->setReadOnly(!writable);
    QPalette pe = edit->palette();
    pe.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
    pe.setColor(QPalette::Text, writable ? QApplication::palette().color(QPalette::Text) : QColor(Qt::gray));
    edit->setPalette(pe);
    QPalette pl = label->palette();
    pl.setColor(QPalette::WindowText, writable ? QApplication::palette().color(QPalette::WindowText) : QColor(Qt::gray));
    label->setPalette(pl);
}

} // namespace

TForm_AA_Goods_Edit2::TForm_AA_Goods_Edit2(QWidget *parent) : MasterDialogBase(parent), chain_(new EnterChain(this))
{
    setObjectName(QStringLiteral("Form_AA_Goods_Edit2"));
    setWindowTitle(QStringLiteral("区间提成设置"));
    auto *g = new QGridLayout(body());
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    const QStringList types = CommissionRangeTypes();
    // The item data is the list position, and this number goes into typeflag and roletype, so the
    // order of the captions is part of the stored data.
    for (int i = 0; i < types.size(); ++i)
        ComboBox1->addItem(types[i], i);
    const QStringList roles = CommissionRangeRoles();
    for (int i = 0; i < roles.size(); ++i)
        ComboBox2->addItem(roles[i], i);
    auto edit = [](const char *name) {
        auto *e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit5->setMaxLength(100);
    CheckBox1 = new QCheckBox(QStringLiteral("数量参与提成计算(适用面积和长边)"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Label3 = new QLabel(QStringLiteral("提成金额："));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("提成比例："));
    Label4->setObjectName(QStringLiteral("Label4"));

    g->addWidget(new QLabel(QStringLiteral("方式：")), 0, 0);
    g->addWidget(ComboBox1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("角色：")), 0, 2);
    g->addWidget(ComboBox2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("起始值：")), 1, 0);
    g->addWidget(Edit1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("截止值：")), 1, 2);
    g->addWidget(Edit2, 1, 3);
    g->addWidget(Label3, 2, 0);
    g->addWidget(Edit3, 2, 1);
    g->addWidget(Label4, 2, 2);
    g->addWidget(Edit4, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("备注：")), 3, 0);
    g->addWidget(Edit5, 3, 1, 1, 3);
    g->addWidget(CheckBox1, 4, 1, 1, 3);
    g->setRowStretch(5, 1);

    chain_->follow({ComboBox1, ComboBox2, Edit1, Edit2, Edit3, Edit4, Edit5});
    chain_->link(Edit5, BitBtn1);
    // The range's numbers: figures not below 0, named by their captions, an emptied box 0.
    const QList<QLineEdit *> boxes = numberBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        MakeFigureBox(boxes[i], rangeNumberCaption(i), FigureRule::field(), QStringLiteral("0"));
    // activated comes only from a choice by the operator, not from setCurrentIndex, so LoadRecord
    // has to call ComboBox1Change itself.
    connect(ComboBox1, &QComboBox::activated, this, &TForm_AA_Goods_Edit2::ComboBox1Change);
    setFixedSize(sizeHint().expandedTo(QSize(420, 190)));
}

// The dataset stays the caller's and has to outlive its use here. The walker is made anew on it,
// so that moving between lines and loading them use the same rows.
void TForm_AA_Goods_Edit2::setDataSet(xh::data::ClientDataSet *dataSet)
{
    ds_ = dataSet;
    walker_ = DataSetWalker(dataSet);
}

QList<QLineEdit *> TForm_AA_Goods_Edit2::numberBoxes() const
{
    return {Edit1, Edit2, Edit3, Edit4};
}

void TForm_AA_Goods_Edit2::FormShow()
{
    MasterDialogBase::FormShow();
}

void TForm_AA_Goods_Edit2::ComboBox1Change()
{
    const bool amount = ComboBox1->currentIndex() <= 0;
    setRangeBox(Edit3, Label3, amount);
    setRangeBox(Edit4, Label4, !amount);
}

// Mode 0 blanks the form for a new line and mode 1 shows the current row. Another mode with a row
// only takes it as the state to compare with and does not fill the boxes from it. Without a row,
// outside mode 0, loaded_ keeps what it held; the result is still true.
bool TForm_AA_Goods_Edit2::LoadRecord(int mode)
{
    const bool hasRow = ds_ && ds_->isActive() && !ds_->isEmpty();
    if (mode == 0) {
        ComboBox1->setCurrentIndex(0);
        ComboBox2->setCurrentIndex(0);
        CheckBox1->setChecked(false);
        for (QLineEdit *e : numberBoxes())
            e->setText(QStringLiteral("0"));
        Edit5->clear();
        loaded_ = Line{};
    } else if (hasRow) {
        Line row;
        row.typeFlag = int(ds_->asInteger(QStringLiteral("typeflag")));
        row.roleType = int(ds_->asInteger(QStringLiteral("roletype")));
        for (int i = 0; i < 4; ++i)
            row.numbers[i] = ds_->asFloat(QString::fromLatin1(rangeNumberFields[i]));
        row.remark = ds_->asString(QStringLiteral("remark"));
        row.useQty = ds_->asBoolean(QStringLiteral("useqty"));
        if (mode == 1) {
            ComboBox1->setCurrentIndex(ComboBox1->findData(row.typeFlag));
            ComboBox2->setCurrentIndex(ComboBox2->findData(row.roleType));
            const QList<QLineEdit *> boxes = numberBoxes();
            for (int i = 0; i < 4; ++i)
                boxes[i]->setText(ds_->asString(QString::fromLatin1(rangeNumberFields[i])));
            Edit5->setText(row.remark);
            CheckBox1->setChecked(row.useQty);
        }
        loaded_ = row;
    }
    ComboBox1Change();
    if (mode == 1) {
        // The number the type does not use shows as 0, and that is what the line holds now.
        const Line now = shown();
        // Without this, a rate line stored with amount 5 and rate 3 would compare the 0 in its
        // closed box with 5 and count as changed as soon as it is opened.
        loaded_.numbers[2] = now.numbers[2];
        loaded_.numbers[3] = now.numbers[3];
    }
    ComboBox1->setFocus(Qt::OtherFocusReason);
    return true;
}

TForm_AA_Goods_Edit2::Line TForm_AA_Goods_Edit2::shown() const
{
    Line l;
    l.typeFlag = ComboBox1->currentData().toInt();
    l.roleType = ComboBox2->currentData().toInt();
    const QList<QLineEdit *> boxes = numberBoxes();
    // A box without a readable figure gives -1, which the rule of figures not below 0 does not
    // admit, so it differs from a regular loaded line and counts as a change.
    for (int i = 0; i < 4; ++i)
        l.numbers[i] = FigureValue(boxes[i]).value_or(xh::Money::whole(-1)).toDouble();
    l.remark = Edit5->text();
    l.useQty = CheckBox1->isChecked();
    return l;
}

bool TForm_AA_Goods_Edit2::sameAsLoaded() const
{
    const Line now = shown();
    for (int i = 0; i < 4; ++i)
        if (now.numbers[i] != loaded_.numbers[i])
            return false;
    return now.typeFlag == loaded_.typeFlag && now.roleType == loaded_.roleType && now.remark == loaded_.remark
        && now.useQty == loaded_.useQty;
}

bool TForm_AA_Goods_Edit2::recordChanged() const
{
    return !sameAsLoaded();
}

bool TForm_AA_Goods_Edit2::SaveRecord(int mode)
{
    // An unchanged existing line is neither checked nor written, so its row is not touched; a new
    // line is written even when its figures are all 0.
    if (mode != 0 && sameAsLoaded())
        return true;
    // Every number is a number ≥ 0 when it is written, whether or not its box was left.
    const QList<QLineEdit *> boxes = numberBoxes();
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        if (!FigureBoxHoldsFigure(boxes[i]))
            return false;
        numbers[i] = FigureValue(boxes[i]).value_or(xh::Money()).toDouble();
    }
    // Equal bounds pass: 100 to 100 is accepted, 100 to 50 is refused, and so is 100 with the end
    // left at 0.
    if (numbers[0] > numbers[1]) {
        ShowInfo(RangeBoundsRefusal);
        Edit1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return WriteDetailRow(*this, ds_, mode, [&](xh::data::ClientDataSet &row) {
        row.setValue(QStringLiteral("typeflag"), qint64(ComboBox1->currentData().toInt()));
        row.setValue(QStringLiteral("roletype"), qint64(ComboBox2->currentData().toInt()));
        for (int i = 0; i < 4; ++i)
            row.setValue(QString::fromLatin1(rangeNumberFields[i]), numbers[i]);
        row.setValue(QStringLiteral("remark"), Edit5->text());
        row.setValue(QStringLiteral("useqty"), CheckBox1->isChecked());
    });
}

} // namespace xh::client
