/*
 * Runs a modal picker that lists address rows and hands the chosen text back to a line edit. The
 * first show and each search set ListCondition and then call LoadAddresses, which reads with
 * whatever condition stands there, so the condition comes before the load. 确定 passes through
 * choice_, which is given callbacks to search and to bring the earlier list back, while a double
 * click takes its row directly. Both end in takeSelected, which fills the result fields before the
 * dialog closes.
 */
#include "client/frames/lookups/Aa_adr_select2.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/frames/lists/PickerChoice.h"
#include "client/frames/lists/SortedListView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_Adr_Select2::TForm_AA_Adr_Select2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Adr_Select2"));
    setWindowTitle(QStringLiteral("选择地址"));
    setMinimumSize(425, 500);
    resize(425, 500);

    ToolButton1 = TextToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = TextToolButton(QStringLiteral("ToolButton4"), QStringLiteral("    退出    "));
    Label1 = new QLabel(QStringLiteral("关键词："));
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit3 = new QLineEdit;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    SpeedButton3 = TextToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("查询"));
    auto *bar = new QToolBar;
    bar->addWidget(ToolButton1);
    bar->addWidget(ToolButton4);
    bar->addSeparator();
    bar->addWidget(Label1);
    bar->addWidget(Edit3);
    bar->addWidget(SpeedButton3);

    ListView1 = new SortedListView;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral("双击选择地址"));
    ListView1->setFrameShape(QFrame::NoFrame);
    ListView1->setListColumns({{QStringLiteral("地址"), 150}, {QStringLiteral("助记码"), 120}});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(ListView1, 1);

    // Needs Edit3 and ListView1 to exist already, as it is handed both pointers.
    choice_ = new PickerChoice(Edit3, ListView1, this);

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Adr_Select2::ToolButton1Click);
    connect(ToolButton4, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_Adr_Select2::SpeedButton3Click);
    connect(Edit3, &QLineEdit::returnPressed, this, &TForm_AA_Adr_Select2::SpeedButton3Click);
    // Bypasses ToolButton1Click, so a keyword typed but not searched plays no part in a double
    // click.
    connect(ListView1, &SortedListView::rowDoubleClicked, this, &TForm_AA_Adr_Select2::takeSelected);
}

QString TForm_AA_Adr_Select2::BaseCondition(int companyId)
{
    ConditionBuilder c(QStringLiteral("useflag=0"));
    if (companyId != 0)
        c.andClause(Equals(QStringLiteral("companyid"), companyId));
    return c.text();
}

// Builds on BaseCondition, so a search stays within the same company and the addresses in use.
QString TForm_AA_Adr_Select2::KeywordCondition(int companyId, const QString &typed)
{
    ConditionBuilder c(BaseCondition(companyId));
    c.andClause(AnyLike({QStringLiteral("name"), QStringLiteral("namecode")}, typed));
    return c.text();
}

void TForm_AA_Adr_Select2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The flag is set before the load, so a further show event, even one arriving during the load,
    // does not read again or reset the condition.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_AA_Adr_Select2::FormShow()
{
    // CompanyId is read here and not in the constructor, which leaves the opener time to set it
    // before exec().
    ListCondition = BaseCondition(CompanyId);
    LoadAddresses();
    Edit3->setFocus();
}

void TForm_AA_Adr_Select2::LoadAddresses()
{
    // A failed read is reported by FetchDataSet; the rows on screen stay.
    const auto rows = FetchDataSet(0, QStringLiteral("aa_companyadr"), QStringLiteral("name,namecode,companyadrid"),
                                   QStringLiteral("name asc"), 1, ListCondition);
    if (!rows)
        return;
    ListView1->clearRows();
    for (int r = 0; r < rows->rowCount(); ++r)
        ListView1->addRow({rows->value(r, QStringLiteral("name")).toString(), rows->value(r, QStringLiteral("namecode")).toString()},
                          rows->value(r, QStringLiteral("companyadrid")).toLongLong());
    // The selection is made before choice_ hears of the new rows, so it meets the list in its
    // final state.
    ListView1->selectFirst();
    choice_->rowsReplaced();
}

void TForm_AA_Adr_Select2::SpeedButton3Click()
{
    ListCondition = KeywordCondition(CompanyId, Edit3->text());
    LoadAddresses();
    // Follows the load because LoadAddresses itself reports rowsReplaced; the search is reported
    // last.
    choice_->searched();
    Edit3->setFocus();
    Edit3->end(false);
}

void TForm_AA_Adr_Select2::ToolButton1Click()
{
    // An address typed and not searched is searched first: none is refused, several wait.
    const PickerChoice::Rows rows = PickerChoice::rowsOf(ListView1, [this] { SpeedButton3Click(); }, [this, shown = ListCondition] {
        // shown is a copy made before any search could overwrite ListCondition. For company 7 it
        // may hold "useflag=0 and companyid=7"; running this callback after a keyword search
        // reloads that full list.
        ListCondition = shown;
        LoadAddresses();
    });
    if (!choice_->takesSelected(rows, QStringLiteral("该地址不存在，请重新选择！")))
        return;
    takeSelected();
}

void TForm_AA_Adr_Select2::takeSelected()
{
    // Without a chosen row the picker stays open.
    const int row = ListView1->selectedRow();
    if (row < 0)
        return;
    ChosenAddress = ListView1->textAt(row, 0);
    Accepted = true;
    accept();
}

void PickAddress(QLineEdit *edit, int companyId)
{
    if (!edit)
        return;
    // Lives on the stack with the box's window as parent: it is modal over that window and gone on
    // return, so the address is copied out first.
    TForm_AA_Adr_Select2 picker(edit->window());
    picker.CompanyId = companyId;
    picker.exec();
    if (!picker.Accepted)
        return;
    edit->setText(picker.ChosenAddress);
    edit->setFocus(Qt::OtherFocusReason);
    edit->end(false);
}

} // namespace xh::client
