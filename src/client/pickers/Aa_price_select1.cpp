/*
 * Looks up sold prices in an unpaged list, narrowed by a customer text and a product text that can
 * each be switched off by a check box. The constructor fits the extra boxes into the list frame's
 * own top panel around Edit1 and changes what Enter does there. The button and Enter in the
 * product box both lead to SpeedButton2Click, which turns ticks and texts into one condition and
 * either shows why it is refused or gives it to the frame to list.
 */
#include "client/pickers/Aa_price_select1.h"

#include "client/pickers/ProductPickerCalls.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

namespace {

// Borrows the columns of the sales history, so that both windows show the same ones. Product and
// partner are passed as 0 because only the column list is used here, not the condition; the code
// relies on PriceHistoryFor knowing the Sale kind.
ListColumnLayouts priceQueryColumns()
{
    ListColumnLayouts out;
    const std::optional<PriceHistoryQuery> sales = PriceHistoryFor(int(PriceHistoryKind::Sale), 0, 0);
    int no = 0;
    for (const PriceHistoryColumn &c : sales->columns)
        out << ListColumnLayout{no++, c.caption, c.caption, c.width, c.field, c.alignment};
    return out;
}

ListFrameConfig priceQueryConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("价格查询");
    c.minimumSize = QSize(835, 500);
    c.view = PriceQueryView;
    c.ownFields = PriceQueryFields;
    c.keyField = QStringLiteral("serviceid");
    c.orderBy = PriceQueryOrder;
    c.paged = false;
    c.checkable = false;
    // The list is unpaged and has no condition when the window opens, so loading waits for the
    // user's first search.
    c.loadOnShow = false;
    c.showCondition = QString();
    c.fixedColumns = priceQueryColumns();
    c.sortStyle = ListSortStyle::TextDescendingFirst;
    c.rememberQueryField = false;
    return c;
}

} // namespace

TForm_AA_Price_Select1::TForm_AA_Price_Select1(QWidget *parent) : ListFrame(priceQueryConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Price_Select1"));
    Named(ListView1, "ListView2");
    // The query's own field list: the columns come from both views of the join.
    ListFieldList = PriceQueryFields;

    // The cast holds only as long as the frame lays out Panel1 with a QHBoxLayout.
    auto *top = static_cast<QHBoxLayout *>(Panel1->layout());
    CheckBox1 = new QCheckBox(QStringLiteral("客户信息："), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    Edit1->setToolTip(QStringLiteral("请输入客户名称/助记码"));
    Edit1->setVisible(true);
    CheckBox2 = new QCheckBox(QStringLiteral("项目信息："), Panel1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMinimumWidth(180);
    Edit2->setToolTip(QStringLiteral("请输入项目编号/名称/助记码"));
    SpeedButton2 = TextToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("查询"), Panel1);
    // The positions count from the place of Edit1 and depend on the order of the inserts: with
    // Edit1 at 3, CheckBox1 takes 3 and pushes Edit1 to 4, then CheckBox2 goes to 5, Edit2 to 6
    // and the button to 7.
    const int at = top->indexOf(Edit1);
    top->insertWidget(at, CheckBox1);
    top->insertWidget(at + 2, CheckBox2);
    top->insertWidget(at + 3, Edit2);
    top->insertWidget(at + 4, SpeedButton2);

    // Enter in the customer box goes on to the product box; Enter there searches.
    disconnect(Edit1, &QLineEdit::returnPressed, this, nullptr);
    connect(Edit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(); });
    connect(Edit2, &QLineEdit::returnPressed, this, &TForm_AA_Price_Select1::SpeedButton2Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm_AA_Price_Select1::SpeedButton2Click);
}

void TForm_AA_Price_Select1::SpeedButton2Click()
{
    const PriceQueryCondition condition =
        PriceQueryWhere(CheckBox1->isChecked(), Edit1->text(), CheckBox2->isChecked(), Edit2->text());
    // A refused condition returns before the frame is touched, so the rows listed earlier stay.
    if (!condition.refusal.isEmpty()) {
        ShowInfo(condition.refusal);
        return;
    }
    ApplyListCondition(condition.where);
}

} // namespace xh::client
