/*
 * Configures the shared partner list for suppliers and outsourcers and adds batch updates to its
 * popup menu. The constructor passes the list settings, three right codes, the refusal text and
 * the editor opener to PartnerList. Each batch update defined here first asks mayUpdate(), then
 * lets the operator choose the new values in a dialog, and finally hands a set list to
 * UpdateTickedRows().
 */
#include "client/masterdata/customers/Aa_provider.h"
#include "common/rightcodes.h"

#include "client/masterdata/customers/Aa_customer.h"
#include "client/frames/trees/Aa_tree.h"
#include "client/frames/batch/Aa_updateflag1.h"
#include "client/frames/batch/Aa_updateflag2.h"
#include "client/masterdata/customers/CustomerListCalls.h"
#include "client/masterdata/customers/ProviderEditorOpener.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QToolButton>

namespace xh::client {

using xh::transport::replyText;

// Shared by the export refusal, the list's own actions and the supplier picker, so a changed
// wording shows in each of them.
QString ProviderRightRefusal(const QString &action)
{
    return RightToAddText(QStringLiteral("基础数据->厂商目录"), action);
}

ListFrameConfig ProviderListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("厂商/外协目录");
    c.gridName = QStringLiteral("厂商/外协目录");
    c.view = QStringLiteral("v_aa_providerlist a");
    c.ownFields = QStringLiteral("useflag,companyid,tablecode");
    c.keyField = QStringLiteral("companyid");
    c.codeField = QStringLiteral("tablecode");
    c.stoppedField = QStringLiteral("useflag");
    c.orderBy = QStringLiteral("companyid asc");
    // Every partner of the view at first, stopped ones included.
    c.showCondition = QString();
    c.rootCondition = QString();
    c.categoryTable = QStringLiteral("aa_providertype");
    c.categoryKey = QStringLiteral("providertypeid");
    c.searchLabel = QStringLiteral("条件：");
    // The nine search fields of the customer list, over the same columns.
    c.searchFields = CustomerListConfig().searchFields;
    c.exportRight = rights::right("厂商目录", "导出").text();
    c.exportRefusal = ProviderRightRefusal(QStringLiteral("导出"));
    // The customer picker's configuration names the same change kind, so supplier and customer
    // lists are tied to one kind of change.
    c.changeKind = CustomerTable;
    return c;
}

TForm_AA_Provider::TForm_AA_Provider(QWidget *parent)
    : PartnerList(ProviderListConfig(),
                  {rights::right("厂商目录", "新增").text(), rights::right("厂商目录", "修改").text(), rights::right("厂商目录", "删除").text(), ProviderRightRefusal, OpenProviderEditor,
                   true},
                  parent)
{
    setObjectName(QStringLiteral("Form_AA_Provider"));

    // The frame's actions get this form's object names, which do not match the C++ members:
    // InvertTicksAction is N2 and GridConfigAction is N1.
    Named(RefreshAction, "N6");
    Named(TickAllAction, "N15");
    Named(ClearTicksAction, "N16");
    Named(InvertTicksAction, "N2");
    Named(ExportAction, "N8");
    Named(GridConfigAction, "N1");
    N17 = AddPopupEntry(QStringLiteral("N17"), QStringLiteral("更新类别"));
    N18 = AddPopupEntry(QStringLiteral("N18"), QStringLiteral("更新标志"));
    N3 = AddPopupEntry(QStringLiteral("N3"), QStringLiteral("更新业务员"));

    connect(N17, &QAction::triggered, this, &TForm_AA_Provider::N17Click);
    connect(N18, &QAction::triggered, this, &TForm_AA_Provider::N18Click);
    // The salesman update is the inherited slot of PartnerList; only the category and flag updates
    // have slots of their own here.
    connect(N3, &QAction::triggered, this, &PartnerList::N3Click);
}

// The right is tested before the category dialog opens, so an operator without it has nothing to
// fill in. Leaving the dialog without a category gives no id and changes nothing.
void TForm_AA_Provider::N17Click()
{
    if (!mayUpdate())
        return;
    const std::optional<int> id = PickCategory(this, QStringLiteral("aa_providertype"), QStringLiteral("providertypeid"),
                                               QStringLiteral("厂商/商场/物流分类"));
    if (!id)
        return;
    UpdateTickedRows(SetList().idOrNull(QStringLiteral("providertypeid"), *id));
}

void TForm_AA_Provider::N18Click()
{
    if (!mayUpdate())
        return;
    // UpdateMode is set before exec(), while Accepted and FlagSetList are read after it. The
    // dialog sits on the stack, so both are still there when UpdateTickedRows() is called.
    TForm_AA_UpdateFlag1 dialog(this);
    dialog.UpdateMode = 1;
    dialog.exec();
    if (!dialog.Accepted)
        return;
    UpdateTickedRows(dialog.FlagSetList);
}

} // namespace xh::client
