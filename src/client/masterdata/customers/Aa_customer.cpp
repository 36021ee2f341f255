/*
 * Sets up the shared partner list for customers and adds the actions that belong to them alone.
 * CustomerListConfig feeds the base constructor, and the body of the constructor then renames the
 * inherited pop-up entries, adds new ones and connects them. The batch updates defined here share
 * one path: test mayUpdate(), get the new value from a dialog, then hand a set list to
 * UpdateTickedRows; leaving at an earlier step changes no row. The message slot passes customer
 * keys to another window, and the combined query turns its dialog's text into a list condition.
 */
#include "client/masterdata/customers/Aa_customer.h"
#include "common/rightcodes.h"

#include "client/frames/batch/Aa_updateflag1.h"
#include "client/frames/batch/Aa_updateflag2.h"
#include "client/frames/trees/Aa_tree.h"
#include "client/masterdata/customers/Aa_customer_history.h"
#include "client/masterdata/customers/CustomerEditorOpener.h"
#include "client/masterdata/customers/CustomerListCalls.h"
#include "client/pickers/Aa_customergroupcondition.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QToolButton>

namespace xh::client {

namespace {

using xh::transport::replyText;

// Kept as a function of the action because PartnerList receives it as a callback and supplies the
// action itself, while the export refusal calls it directly with 导出. Both then name the same menu
// path.
QString customerRightRefusal(const QString &action)
{
    return RightToAddText(QStringLiteral("基础数据->客户目录"), action);
}

} // namespace

ListFrameConfig CustomerListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("客户目录");
    c.gridName = QStringLiteral("客户目录");
    // The alias a is part of the contract: the search fields below and the levelcode clause in
    // SpeedButton4Click write their columns as a.something, so a changed alias has to be changed
    // there too.
    c.view = QStringLiteral("v_aa_customerlist a");
    c.ownFields = QStringLiteral("useflag,companyid,tablecode");
    c.keyField = QStringLiteral("companyid");
    c.codeField = QStringLiteral("tablecode");
    c.stoppedField = QStringLiteral("useflag");
    c.orderBy = QStringLiteral("companyid asc");
    // True of every row, so this setting by itself leaves no customer out.
    c.showCondition = QStringLiteral("1=1");
    c.readAhead = true;
    c.rootCondition = QString();
    c.categoryTable = QStringLiteral("aa_customertype");
    c.categoryKey = QStringLiteral("customertypeid");
    c.searchLabel = QStringLiteral("条件：");
    // A search field may cover several columns: the name search looks in both a.name and
    // a.namecode, so a customer can be found by either.
    c.searchFields = {
        LikeSearchField(QStringLiteral("按编号查询"), {QStringLiteral("a.tablecode")}, false),
        LikeSearchField(QStringLiteral("按名称查询"), {QStringLiteral("a.name"), QStringLiteral("a.namecode")}, true),
        LikeSearchField(QStringLiteral("按区域查询"), {QStringLiteral("a.by_area")}, true),
        LikeSearchField(QStringLiteral("按业务员查询"), {QStringLiteral("a.by_salesman")}, true),
        LikeSearchField(QStringLiteral("按联系人查询"), {QStringLiteral("a.linkman")}, false),
        LikeSearchField(QStringLiteral("按联系电话查询"), {QStringLiteral("a.phone")}, false),
        LikeSearchField(QStringLiteral("按地址查询"), {QStringLiteral("a.adr")}, false),
        LikeSearchField(QStringLiteral("按备注查询"), {QStringLiteral("a.remark")}, false),
        ShowAllSearchField(),
    };
    c.exportRight = rights::right("客户目录", "导出").text();
    c.exportRefusal = customerRightRefusal(QStringLiteral("导出"));
    c.changeKind = CustomerTable;
    return c;
}

// The base is built first from the configuration and the rights, so the frame's pop-up and its
// actions already exist when the body renames them.
TForm_AA_Customer::TForm_AA_Customer(QWidget *parent)
    : PartnerList(CustomerListConfig(),
                  {rights::right("客户目录", "新增").text(), rights::right("客户目录", "修改").text(), rights::right("客户目录", "删除").text(), customerRightRefusal, OpenCustomerEditor,
                   // The server's own text is not shown for an update.
                   false},
                  parent)
{
    setObjectName(QStringLiteral("Form_AA_Customer"));
    SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));

    Named(PopupMenu1, "AutoResfreshPop1");
    Named(RefreshAction, "N6");
    Named(TickAllAction, "N16");
    Named(ClearTicksAction, "N18");
    Named(InvertTicksAction, "N4");
    Named(ExportAction, "N8");
    Named(GridConfigAction, "N1");
    N11 = AddPopupEntry(QStringLiteral("N11"), QStringLiteral("发送短信"));
    N5 = AddPopupEntry(QStringLiteral("N5"), QStringLiteral("历史业务"));
    AddPopupSeparator();
    N3 = AddPopupEntry(QStringLiteral("N3"), QStringLiteral("更新业务员"));
    N21 = AddPopupEntry(QStringLiteral("N21"), QStringLiteral("更新客户类别"));
    N9 = AddPopupEntry(QStringLiteral("N9"), QStringLiteral("更新优惠折扣"));
    N22 = AddPopupEntry(QStringLiteral("N22"), QStringLiteral("更新客户标志"));
    // 发送短信 is shown where the SMS window is registered.
    N11->setVisible(Forms().opens(Openable::CustomerMessages, OpenMode::New));
    // The entry is created and connected like its neighbours but kept off the menu, so N9 remains
    // a valid pointer and N9Click a complete slot.
    N9->setVisible(false);

    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AA_Customer::SpeedButton4Click);
    // The salesman update goes straight to the slot inherited from PartnerList; the other entries
    // added here have their slots in this class.
    connect(N3, &QAction::triggered, this, &PartnerList::N3Click);
    connect(N11, &QAction::triggered, this, &TForm_AA_Customer::N11Click);
    connect(N5, &QAction::triggered, this, &TForm_AA_Customer::N5Click);
    connect(N21, &QAction::triggered, this, &TForm_AA_Customer::N21Click);
    connect(N9, &QAction::triggered, this, &TForm_AA_Customer::N9Click);
    connect(N22, &QAction::triggered, this, &TForm_AA_Customer::N22Click);
}

// Moves the chosen rows to another category. The right is tested before the picker opens, so an
// operator without it is not asked for a value that could not be used.
void TForm_AA_Customer::N21Click()
{
    if (!mayUpdate())
        return;
    const std::optional<int> id = PickCategory(this, QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"),
                                               QStringLiteral("客户分类"));
    // The test is for a missing value, not for zero: an id of 0 would still go on to the update.
    if (!id)
        return;
    UpdateTickedRows(SetList().idOrNull(QStringLiteral("customertypeid"), *id));
}

// The dialog reports its outcome in Accepted, not through the result of exec(), and UpdateMode has
// to be set before it runs.
void TForm_AA_Customer::N9Click()
{
    if (!mayUpdate())
        return;
    TForm_AA_UpdateFlag2 dialog(this);
    dialog.UpdateMode = 10;
    dialog.exec();
    if (!dialog.Accepted)
        return;
    // Even an accepted dialog may hold no discount; the rows then stay as they are. A discount of
    // 0.8 is written to disc as the number 0.8.
    const std::optional<xh::Money> disc = dialog.ChosenDiscount();
    if (!disc)
        return;
    UpdateTickedRows(SetList().number(QStringLiteral("disc"), disc->toDouble()));
}

// The dialog composes the whole set list itself, so unlike the other updates nothing is converted
// here before it is passed on.
void TForm_AA_Customer::N22Click()
{
    if (!mayUpdate())
        return;
    TForm_AA_UpdateFlag1 dialog(this);
    dialog.UpdateMode = 0;
    dialog.exec();
    if (!dialog.Accepted)
        return;
    UpdateTickedRows(dialog.FlagSetList);
}

// The window's registration is tested again although the entry is hidden without it, because a
// slot can be called from elsewhere. Sending messages needs the same right as the export, and the
// refusal therefore names 导出.
void TForm_AA_Customer::N11Click()
{
    if (!Forms().opens(Openable::CustomerMessages, OpenMode::New) || !HasBatchRows())
        return;
    if (!HasRight(rights::right("客户目录", "导出").text())) {
        ShowInfo(customerRightRefusal(QStringLiteral("导出")));
        return;
    }
    QList<qint64> ids;
    for (const RowRef &row : BatchRows(false))
        ids << row.key;
    OpenForRecords(Openable::CustomerMessages, this, ids);
}

// Works on the selected row and not on the ticks. A negative index means that no row is selected,
// and keyAt must not be asked for it.
void TForm_AA_Customer::N5Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ShowCustomerHistory(this, int(keyAt(row)));
}

// The result of exec() is not read: the text decides, and an empty text leaves the present list
// condition untouched.
void TForm_AA_Customer::SpeedButton4Click()
{
    ConditionPanelDialog dialog(CustomerGroupConditions(), this);
    dialog.exec();
    if (dialog.ConditionText.isEmpty())
        return;
    ConditionBuilder condition(dialog.ConditionText);
    // A selected category narrows the query by the start of the code, not by equality: with
    // levelcode 01, a customer under 0102 is found as well. Without a selection the dialog's text
    // stands alone.
    if (const std::optional<NODEDATA> node = SelectedCategory())
        condition.andClause(StartsWith(QStringLiteral("a.levelcode"), node->levelcode));
    ApplyListCondition(condition.text());
}

} // namespace xh::client
