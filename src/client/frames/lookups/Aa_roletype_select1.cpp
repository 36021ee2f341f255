/*
 * A modal picker that returns one row of aa_roletype as an id and a name. FormShow loads the list
 * under the base condition and SpeedButton3Click narrows it by the keyword; both set condition_
 * and then call LoadRows. PickerChoice is told of replaced rows and of searches, and SpBtOkClick
 * asks it whether the selected row may be taken before the result is written.
 */
#include "client/frames/lookups/Aa_roletype_select1.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/frames/lists/PickerChoice.h"
#include "client/frames/lists/SortedListView.h"

#include "client/foundation/helpers/WindowHelpers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

TForm_AA_Roletype_Select1::TForm_AA_Roletype_Select1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_AA_Roletype_Select1"));
    setWindowTitle(QStringLiteral("选择提成角色"));
    setMinimumSize(420, 500);

    SpBtOk = TextToolButton(QStringLiteral("SpBtOk"), QStringLiteral("确定"));
    SpBtClose = TextToolButton(QStringLiteral("SpBtClose"), QStringLiteral("    退出    "));
    auto *bar = new QToolBar;
    bar->addWidget(SpBtOk);
    bar->addWidget(SpBtClose);

    Edit3 = new QLineEdit;
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->installEventFilter(this);
    SpeedButton3 = TextToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("查询"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("关键词：")));
    searchRow->addWidget(Edit3, 1);
    searchRow->addWidget(SpeedButton3);

    ListView1 = new SortedListView;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setListColumns({{QStringLiteral("名称"), 200}, {QStringLiteral("助记码"), 150}});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(searchRow);
    layout->addWidget(ListView1, 1);

    // Made after Edit3 and ListView1, whose pointers it is given, and before any show, because
    // LoadRows calls it.
    choice_ = new PickerChoice(Edit3, ListView1, this);

    connect(SpBtOk, &QToolButton::clicked, this, &TForm_AA_Roletype_Select1::SpBtOkClick);
    connect(SpBtClose, &QToolButton::clicked, this, &TForm_AA_Roletype_Select1::SpBtCloseClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_AA_Roletype_Select1::SpeedButton3Click);
}

void TForm_AA_Roletype_Select1::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only a show by the program loads the rows. One from the window system, such as a restore,
    // would throw away the operator's search.
    if (!e->spontaneous())
        FormShow();
}

void TForm_AA_Roletype_Select1::FormShow()
{
    condition_ = QStringLiteral("useflag=0");
    LoadRows();
}

// A failed fetch returns before anything is cleared, so the old rows stay and choice_ is not told
// of a change. After a good one rowsReplaced() comes last, when the list is filled and its first
// row selected.
void TForm_AA_Roletype_Select1::LoadRows()
{
    const auto rows = FetchDataSet(0, QStringLiteral("aa_roletype"), QStringLiteral("name,namecode,roletypeid"),
                                   QStringLiteral("roletypeid asc"), 1, condition_);
    if (!rows)
        return;
    ListView1->clearRows();
    // The id travels as the row's hidden value, which SpBtOkClick reads back with hiddenAt.
    for (int r = 0; r < rows->rowCount(); ++r)
        ListView1->addRow({rows->value(r, QStringLiteral("name")).toString(), rows->value(r, QStringLiteral("namecode")).toString()},
                          rows->value(r, QStringLiteral("roletypeid")).toLongLong());
    ListView1->selectFirst();
    choice_->rowsReplaced();
}

void TForm_AA_Roletype_Select1::SpeedButton3Click()
{
    condition_ = SearchCondition(QStringLiteral("useflag=0"), Edit3->text());
    LoadRows();
    // Follows LoadRows, which itself reports rowsReplaced(), so choice_ hears of the new rows
    // first and of the search second.
    choice_->searched();
    Edit3->setFocus();
    Edit3->end(false);
}

void TForm_AA_Roletype_Select1::SpBtOkClick()
{
    // A role's name typed and not searched is searched first: none is refused, several wait.
    const PickerChoice::Rows rows = PickerChoice::rowsOf(ListView1, [this] { SpeedButton3Click(); }, [this, shown = condition_] {
        // Puts back the list from before a search. shown was copied from condition_ when this
        // lambda was made, before SpeedButton3Click could overwrite it.
        condition_ = shown;
        LoadRows();
    });
    if (!choice_->takesSelected(rows, QStringLiteral("该提成角色不存在，请重新选择！")))
        return;
    // Read only after takesSelected, since a search run there replaces the rows and the selection.
    // A negative row closes the dialog with Accepted false and leaves SelectedId and SelectedName
    // untouched.
    const int row = ListView1->selectedRow();
    Accepted = row >= 0;
    if (Accepted) {
        SelectedName = ListView1->textAt(row, 0);
        SelectedId = int(ListView1->hiddenAt(row).toLongLong());
    }
    accept();
}

void TForm_AA_Roletype_Select1::SpBtCloseClick()
{
    reject();
}

bool TForm_AA_Roletype_Select1::eventFilter(QObject *o, QEvent *e)
{
    if (o == Edit3 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter. The event ends
        // here, so neither the edit nor the dialog acts on it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton3Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace xh::client
