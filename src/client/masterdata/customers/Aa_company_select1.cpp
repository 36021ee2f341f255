/*
 * Lets the operator choose one business partner from a searchable list, or add a customer or
 * supplier on the way. ListFrame does the listing; this class gives it a configuration, a keyword
 * condition and its own buttons. 确定 and a double click both go through ToolButton1Click, and the
 * opener can then read the choice from SelectedKey. The two add buttons check the operator's right
 * before they open an editor.
 */
#include "client/masterdata/customers/Aa_company_select1.h"

#include "client/masterdata/customers/CustomerEditorOpener.h"
#include "client/masterdata/customers/CustomerListCalls.h"
#include "client/masterdata/customers/CustomerPickerCalls.h"
#include "client/masterdata/customers/SupplierEditorOpener.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace xh::client {

namespace {

// The place fills %1, so 客户目录 reads as 基础数据->客户目录 in the message.
QString companyPickerRefusal(const QString &place)
{
    return kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->基础数据->%1中添加【新增】权限！").arg(place);
}

// The settings are complete before the base class is constructed, because they are passed to its
// constructor; no member of the picker may be used here.
ListFrameConfig companyPickerConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("选择往来单位");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_aa_company a");
    // companyid serves as the row key and useflag marks stopped partners, so the key and stopped
    // fields set below rely on both being fetched.
    c.ownFields = QStringLiteral("companyid,useflag");
    c.keyField = QStringLiteral("companyid");
    c.codeField = QStringLiteral("tablecode");
    // Stopped partners stay on offer, but they do not look like partners in use.
    c.stoppedField = QStringLiteral("useflag");
    c.orderBy = QStringLiteral("companyid asc");
    c.showCondition = QString();
    c.checkable = false;
    c.busyHint = false;
    c.gridName = TForm_AA_Company_Select1::GridName;
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.searchLabel = QStringLiteral("请输入查询关键词：");
    // The single entry names no field, since QueryCondition builds the whole condition from the
    // keyword.
    c.searchFields = {{QString(), {}}}; // one keyword box; the condition is the picker's own
    c.rememberQueryField = false;
    c.changeKind = CustomerTable;
    return c;
}

} // namespace

TForm_AA_Company_Select1::TForm_AA_Company_Select1(QWidget *parent) : ListFrame(companyPickerConfig(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Company_Select1"));
    // The search box and the close button come from ListFrame; the picker only gives them its own
    // names and texts.
    Edit3 = Named(Edit1, "Edit3");
    Edit3->setToolTip(QStringLiteral("客户名称/助记码/联系人/联系电话/地址"));
    ToolButton7 = AddToolButton(QStringLiteral("ToolButton7"), QStringLiteral("新增客户"));
    ToolButton8 = AddToolButton(QStringLiteral("ToolButton8"), QStringLiteral("新增厂商..."));
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    ExportAction->setVisible(false);
    // Read once, when the window is built; ToolButton8Click asks again before it opens anything.
    ToolButton8->setEnabled(SupplierEditorAvailable());

    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Company_Select1::ToolButton1Click);
    connect(ToolButton7, &QToolButton::clicked, this, &TForm_AA_Company_Select1::ToolButton7Click);
    connect(ToolButton8, &QToolButton::clicked, this, &TForm_AA_Company_Select1::ToolButton8Click);
}

// Gives 0 when no row is selected, so a caller has to treat 0 as no choice.
int TForm_AA_Company_Select1::SelectedKey() const
{
    const int row = selectedRow();
    return row >= 0 ? int(keyAt(row)) : 0;
}

// Takes the text as it stands at each call, so a new search uses what is in the box at that
// moment.
std::optional<QString> TForm_AA_Company_Select1::QueryCondition() const
{
    return CompanyPickerKeywordCondition(Edit3->text());
}

void TForm_AA_Company_Select1::ToolButton1Click()
{
    // Confirming without a selected row is no error: the window closes with Accepted false, as if
    // the operator had left.
    if (selectedRow() >= 0) {
        accept();
    } else {
        Accepted = false;
        CloseWindow();
    }
}

void TForm_AA_Company_Select1::ListView1DblClick()
{
    ToolButton1Click();
}

void TForm_AA_Company_Select1::ToolButton7Click()
{
    // Without the right the message names 客户目录 and the picker stays open.
    if (!HasRight(QStringLiteral("0101104"))) {
        ShowInfo(companyPickerRefusal(QStringLiteral("客户目录")));
        return;
    }
    OpenCustomerEditor(0, 0, this, 0, QString());
}

void TForm_AA_Company_Select1::ToolButton8Click()
{
    if (!SupplierEditorAvailable())
        return;
    if (!HasRight(QStringLiteral("0100904"))) {
        ShowInfo(companyPickerRefusal(QStringLiteral("厂商目录")));
        return;
    }
    // The picker passes itself to the editor, as it does for a customer.
    OpenSupplierEditor(0, 0, this, 0, QString());
}

} // namespace xh::client
