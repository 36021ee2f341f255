/*
 * Describes the paged list of account transfers and wraps it in a window. The descriptor takes
 * what the transfer kind supplies, then sets its own caption, columns, query fields and print
 * styles over it; the window class only passes the finished descriptor to its base.
 */
#include "client/accounts/cash/Ac_bankmove_query1.h"

#include "client/accounts/cash/AcCashCalls.h"
#include "client/accounts/cash/CashKinds.h"
#include "client/frames/bill/BillQueries.h"

namespace xh::client {

QList<BillQueryField> AcBankmoveQueryFields()
{
    const auto field = [](const char *caption, const QString &condition) { return BillQueryField{QString::fromUtf8(caption), condition}; };
    // The amount has to come first of the three because AcBankmoveAmountField is 2: the shared
    // fields put two entries before these, and a change of order here moves that index.
    return MoneyQueryFields({
        BillQueryField{QStringLiteral("按转账金额查询"), QStringLiteral(" a.amt=%1"), SearchedAmount(QStringLiteral("转账金额"))},
        field("按付款账户查询", BillQueryNameOrCode("by_outchargeaccount", "by_outchargeaccountcode")),
        field("按收款账户查询", BillQueryNameOrCode("by_inchargeaccount", "by_inchargeaccountcode")),
    });
}

BillListDescriptor AcBankmoveQueryDescriptor()
{
    const BillKind &kind = BankmoveBillKind();
    BillListDescriptor d = KindListDescriptor(kind);
    d.caption = QStringLiteral("账户转账查询");
    d.ownFields = QStringLiteral("billstate,bankmoveid,printqty,billcode");
    d.codeField = QStringLiteral("billcode");
    d.gridName = QStringLiteral("账户转账查询主项");
    OpenOnTodaysBills(d, kind);
    d.queryFields = AcBankmoveQueryFields();
    d.printStyles = QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=3 and flag2=4 order by defaultstyle asc,flag2 asc");
    d.actions = KindListActions(kind);
    return d;
}

TForm_AC_Bankmove_Query1::TForm_AC_Bankmove_Query1(QWidget *parent) : BillListWindow(AcBankmoveQueryDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_AC_Bankmove_Query1"));
}

} // namespace xh::client
