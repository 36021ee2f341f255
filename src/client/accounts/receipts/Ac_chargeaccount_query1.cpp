/*
 * Shows the account balances in a dialog that is little more than a shell around one ListFrame.
 * balancesConfig describes the list, the constructor lets the frame fill the dialog, and the
 * dialog's members point at controls the frame already has. Reading, refreshing and exporting stay
 * with the frame.
 */
#include "client/accounts/receipts/Ac_chargeaccount_query1.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Rights.h"

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

ListFrameConfig balancesConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("账户余额查询");
    c.minimumSize = QSize(430, 500);
    c.view = QStringLiteral("v_aa_chargeaccount");
    // The raw flags are read beside the columns shown: useflag is named by stoppedField and
    // typeflag by the order, while the grid displays by_useflag and by_typeflag.
    c.ownFields = QStringLiteral("typeflag,useflag,chargeaccountid");
    c.keyField = QStringLiteral("chargeaccountid");
    c.codeField = QStringLiteral("name");
    c.orderBy = QStringLiteral("typeflag asc");
    c.paged = false;
    c.checkable = false;
    c.rememberQueryField = false;
    c.stoppedField = QStringLiteral("useflag");
    // The balances as the server keeps them: the list sums and rounds nothing.
    c.fixedColumns = {{0, QStringLiteral("类别"), QStringLiteral("类别"), 60, QStringLiteral("by_typeflag"), 0},
                      {1, QStringLiteral("账户"), QStringLiteral("账户"), 200, QStringLiteral("name"), 0},
                      {2, QStringLiteral("余额"), QStringLiteral("余额"), 80, QStringLiteral("amt"), 1},
                      {3, QStringLiteral("停用标志"), QStringLiteral("停用标志"), 65, QStringLiteral("by_useflag"), 0}};
    c.exportRight = rights::right("账户余额查询", "导出").text();
    c.exportRefusal = RightToAddText(QStringLiteral("账款管理->账户余额查询"), QStringLiteral("导出"));
    return c;
}

} // namespace

TForm_AC_Chargeaccount_Query1::TForm_AC_Chargeaccount_Query1(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_AC_Chargeaccount_Query1"));
    setWindowTitle(QStringLiteral("账户余额查询"));
    List = new ListFrame(balancesConfig(), this); // its 退出 and Escape close the dialog
    List->setObjectName(QStringLiteral("BalanceList"));
    auto *layout = new QVBoxLayout(this);
    // Without margins the frame covers the whole dialog, so its minimum size can serve as both the
    // dialog's minimum and its opening size.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(List);
    setMinimumSize(List->minimumSize());
    resize(List->minimumSize());

    ListFrame::Named(List->ListView1, "ListView1");
    SpBtClose = ListFrame::Named(List->SpBtClose, "SpBtClose");
    N6 = ListFrame::Named(List->RefreshAction, "N6");
    N8 = ListFrame::Named(List->ExportAction, "N8");
    // The columns are fixed by the config, so the entry for configuring them is hidden.
    List->GridConfigAction->setVisible(false);
}

} // namespace xh::client
