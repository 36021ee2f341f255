#include "access.h"

#include "rights.h"
#include "rowscope.h"

#include <QHash>
#include <algorithm>
#include <initializer_list>

namespace xh::server::sql {

namespace {

using rights::right;
using rights::restriction;
using ReadWho = ReadGrant::Who;

QStringList codes(std::initializer_list<rights::Code> list)
{
    QStringList out;
    for (const rights::Code &c : list)
        out << c.text();
    return out;
}

QStringList joined(std::initializer_list<QStringList> lists)
{
    QStringList out;
    for (const QStringList &l : lists)
        for (const QString &c : l)
            if (!out.contains(c))
                out << c;
    return out;
}

// The windows, by their browse rights.
struct Windows {
    QStringList basic = rights::everyFunction("基础数据", "浏览");
    QStringList staff = codes({right("员工目录", "浏览")});
    QStringList products = codes({right("产品分类", "浏览"), right("产品目录", "浏览")});
    QStringList partners = codes({right("厂商分类", "浏览"), right("厂商目录", "浏览"), right("客户分类", "浏览"), right("客户目录", "浏览")});
    QStringList customers = codes({right("客户目录", "浏览")});
    // The order path: 报价开单 to 业务查询.
    QStringList orders = codes({right("报价开单", "浏览"), right("报价查询", "浏览"), right("业务开单", "浏览"), right("业务确认", "浏览"),
                                right("设计样图", "浏览"), right("加工制作", "浏览"), right("送货安装", "浏览"), right("业务结算", "浏览"),
                                right("业务审核", "浏览"), right("业务查询", "浏览")});
    QStringList outsourcing = codes({right("外协开单", "浏览"), right("外协查询", "浏览")});
    QStringList purchasing = rights::everyFunction("采购管理", "浏览");
    QStringList stock = rights::everyFunction("仓库管理", "浏览");
    QStringList money = rights::everyFunction("账款管理", "浏览");
    // The SMS windows, and the right to send SMS that the SMS dialogs of other windows test.
    QStringList sms = codes({right("短信模板", "浏览"), right("发送策略", "浏览"), right("发送短信", "浏览"), right("短信查询", "浏览"),
                             right("发送短信", "新增")});
    QStringList commissions = codes({right("员工提成奖惩", "浏览")});
    QStringList salaries = codes({right("员工工资汇总", "浏览")});
    QStringList reports = rights::everyFunction("统计报表", "浏览");

    // The readers of orders (beyond the main window's reminders and price query), of products
    // and of partners.
    QStringList orderReaders = joined({orders, outsourcing, money, reports, commissions, customers});
    QStringList productReaders = joined({products, orders, outsourcing, purchasing, stock, reports});
    QStringList partnerReaders = joined({partners, orders, outsourcing, purchasing, money, reports, sms, codes({right("产品目录", "浏览")})});
    // Every window with a lookup, a condition list or a picker reads the dictionaries.
    QStringList business = joined({basic, orders, outsourcing, purchasing, stock, money, sms, commissions, salaries, reports});
    // Every bill list and the order viewer read the operation log.
    QStringList billLists = joined({orderReaders, purchasing, stock});
};

const Windows &windows()
{
    static const Windows w;
    return w;
}

ReadGrant everyone(QStringList columns = {})
{
    return {ReadWho::Everyone, {}, std::move(columns)};
}

ReadGrant holders(const QStringList &codes)
{
    return {ReadWho::Holder, codes};
}

// Everyone whom the restriction does not hold; given columns, those alone.
ReadGrant unrestricted(rights::Code restriction, std::initializer_list<const char *> columns = {})
{
    ReadGrant g{ReadWho::Unrestricted, {restriction.text()}};
    for (const char *c : columns)
        g.columns << QString::fromLatin1(c);
    return g;
}

// Everyone whom none of the restrictions holds.
ReadGrant unrestricted(std::initializer_list<rights::Code> restrictions)
{
    return {ReadWho::Unrestricted, codes(restrictions)};
}

// The grant, every column but these.
ReadGrant withholding(ReadGrant grant, std::initializer_list<const char *> columns)
{
    for (const char *c : columns)
        grant.withheld << QString::fromLatin1(c);
    return grant;
}

FigureColumn carries(const char *column, std::vector<Figure> figures)
{
    return {QString::fromLatin1(column), std::move(figures)};
}

// What goods came in at: an operator under 查看入库价 changes none of them in a saved bill (he
// would write what he cannot see).
FigureColumn incomingPrice(const char *column, std::vector<Figure> figures = {Figure::IncomingPrice})
{
    return {QString::fromLatin1(column), std::move(figures), {}, FigureWrites::ColumnRefused,
            QStringLiteral("操作被阻止！\r\n原因：您没有查看入库价的权限，不能修改入库价和金额！")};
}

// A cost price, or a value of stock made of cost prices: what the stock is worth (查看库存总价值),
// and, since every cost price is made of the prices goods came in at (a product bought once has
// its purchase price as cost price), what goods came in at (查看入库价).
const std::vector<Figure> stockValue = {Figure::StockValue, Figure::IncomingPrice};

std::vector<TableAccess> build()
{
    const Windows &w = windows();
    std::vector<TableAccess> list;
    const auto declare = [&list](std::initializer_list<const char *> tables, std::vector<ReadGrant> readers,
                                 std::vector<FigureColumn> columns = {}, RowScope scope = RowScope::None) {
        for (const char *t : tables)
            list.push_back({QString::fromLatin1(t), readers, columns, scope});
    };

    // Columns of these names carry their figure in every table and view that has one: what an
    // order costs and earns, and what an outsourcer is paid (the profit and the outsourcing cost
    // of an order would give that away). What the materials of an order cost is their cost
    // prices; the profit is read whole (the schema's helper view ss_materialcost), never made of
    // values hidden from its reader, and is hidden wherever a cost it is made of is (the order's
    // amount less its visible costs would give that cost away).
    declare({"*"}, {},
            {carries("profitamt", {Figure::Profit, Figure::OutsourcingPrice, Figure::StockValue, Figure::IncomingPrice}),
             carries("goodscostamt", {Figure::OrderCost, Figure::StockValue, Figure::IncomingPrice}),
             carries("outcostamt", {Figure::OrderCost, Figure::OutsourcingPrice}), carries("outprice", {Figure::OutsourcingPrice}),
             // Why a commission formula could not be reckoned tells of the figures it reads, as the
             // commission lines do: it shows where they show.
             carries("commissionnote", {Figure::Commission})});

    // What sign-in and the main window read for every operator: the staff (the login list, his
    // own row in 我的配置, the staff pickers, the staff birthday reminder), his departments, his
    // layouts, tool bar and remembered queries, the settings, the announcements of the
    // navigation page, his messages (the message poll) and his notes.
    declare({"aa_staff"}, {everyone()},
            {carries("absepay", {Figure::Salary}), carries("subsidy", {Figure::Salary}), carries("salaryaccount", {Figure::Salary})});
    declare({"v_aa_staff_select1", "v_aa_stafflist", "aa_department", "aa_staffdepartment", "aa_stafflvcfg", "xt_rememberquery",
             "aa_stafftoolsbarbtn", "xt_accountset", "oa_callboard", "v_oa_callboard"},
            {everyone()});
    declare({"oa_notice", "v_oa_notice"}, {everyone()}, {}, RowScope::OwnMail);
    declare({"oa_note", "v_oa_note"}, {everyone()}, {}, RowScope::VisibleNotes);

    // The dictionaries.
    declare({"aa_unit", "aa_color", "aa_brand", "aa_inouttype", "aa_area", "aa_invoice", "aa_servicetype", "aa_source", "aa_texture",
             "aa_craftwork", "aa_bind", "aa_roletype", "aa_priority", "aa_store", "v_aa_storelist", "aa_dispatchgrade", "aa_chargeitem",
             "v_aa_chargeitem", "aa_chargetype", "v_aa_chargetype", "aa_chargeaccount", "aa_goodstype", "aa_providertype",
             "aa_customertype"},
            {holders(w.business)});
    // The settlement accounts with their balances: 结算账户 and 账户余额查询.
    declare({"v_aa_chargeaccount"}, {holders(codes({right("结算账户", "浏览"), right("账户余额查询", "浏览")}))});

    // The staff editor: permission groups, departments, pictures.
    declare({"aa_staffauthority", "v_aa_staffauthority", "v_aa_staffdepartment", "aa_staffpic", "xt_authority"}, {holders(w.staff)});

    // Products: their windows and every window with a product picker or condition. A product's
    // cost price is a value of stock; its reference purchase price what goods came in at; its
    // outsourcer prices what an outsourcer is paid, not written either under 查看外协价格 (a
    // line's price is filled from them by the server, the line triggers).
    declare({"aa_goods"}, {holders(w.productReaders)},
            {{QStringLiteral("costprice"), stockValue}, incomingPrice("pprice"),
             {QStringLiteral("outprice"), {Figure::OutsourcingPrice}, {}, FigureWrites::ColumnRefused, priceRefusal()}});
    declare({"aa_goodsproviderprice"}, {holders(w.productReaders)},
            {{QStringLiteral("price"), {Figure::OutsourcingPrice}, {}, FigureWrites::TableRefused, priceRefusal()}});
    declare({"v_aa_goodslist", "aa_goodspic", "aa_partstore", "v_aa_partstorelist", "v_aa_partstore_stock1", "aa_goodsdispatchcfg",
             "v_aa_goodsproviderpricelist"},
            {holders(w.productReaders)});

    // Trading partners: their windows, every bill with a partner, the money windows, the reports,
    // the SMS windows, and the product editor's outsourcer prices. What a partner owes and is
    // owed is theirs to see. The customer birthday reminder of the navigation page lists every
    // customer for everyone: his name and birthday alone.
    declare({"aa_company"}, {holders(w.partnerReaders)},
            {carries("ar", {Figure::Balance}), carries("ap", {Figure::Balance}), carries("balance", {Figure::Balance})});
    declare({"v_aa_company", "aa_companyadr", "aa_linkman", "v_aa_providerlist"}, {holders(w.partnerReaders)});
    declare({"v_aa_customerlist"},
            {holders(w.partnerReaders), everyone({QStringLiteral("companyid"), QStringLiteral("tablecode"), QStringLiteral("name"),
                                                   QStringLiteral("birthday"), QStringLiteral("useflag")})});

    // Orders and their lines, pictures, staff, materials, commissions and log: the order path,
    // and every window that opens an order (the outsourcing bill of an order, an open item's
    // source bill, the reports, the commission list, a customer's history). A line's cost prices
    // are what the order costs; its materials are taken at their cost price.
    //
    // The navigation page's delivery and installation reminders list orders and open them in the
    // order viewer for everyone whom 查看业务单提醒 does not hold; 价格查询 reads the order lines
    // for everyone whom 查看价格查询 does not hold. Each opens the columns it shows alone: the
    // reminders an order's customer, addresses, dates, stage, what it comes to and how it is paid,
    // its lines (not what an outsourcer is paid for one), pictures, staff, materials (not what
    // they cost), commission lines and log; not the tax and extra cost its profit is the rest of,
    // nor its costs and profit. 价格查询 the lines' products, sizes and sale prices, and the
    // order's date and customer.
    const auto reminder = [](std::initializer_list<const char *> columns) { return unrestricted(restriction("查看业务单提醒"), columns); };
    const auto priceQuery = [](std::initializer_list<const char *> columns) { return unrestricted(restriction("查看价格查询"), columns); };
    const std::vector<FigureColumn> orderLineCosts = {
        carries("costprice", {Figure::OrderCost}), carries("installcostprice", {Figure::OrderCost}),
        // Where the account set takes the outsourcing price as a line's cost price, it is that price.
        {QStringLiteral("costprice"), {Figure::OutsourcingPrice}, QStringLiteral("outpricetoitemcostprice")}};
    const std::vector<FigureColumn> materials = {{QStringLiteral("price"), stockValue}, {QStringLiteral("amt"), stockValue}};
    declare({"ss_service"}, {holders(w.orderReaders)}, {}, RowScope::Orders);
    declare({"ss_servicedetail"}, {holders(w.orderReaders)}, orderLineCosts, RowScope::Orders);
    declare({"ss_goodsdetail"}, {holders(w.orderReaders)}, materials, RowScope::Orders);
    declare({"ss_staffdetail", "ss_docdetail", "v_aa_customerhistory"}, {holders(w.orderReaders)}, {}, RowScope::Orders);
    declare({"v_ss_service"},
            {holders(w.orderReaders),
             // The reminders' lists (their columns and conditions) and the viewer's 基本信息.
             reminder({"serviceid", "billcode", "billdate", "billstate", "by_billstate", "by_b_design", "by_b_work", "by_b_ex_is", "by_op",
                       "by_customer", "by_customerbalance", "linkman", "phone", "adr", "ex_adr", "ex_orderdate", "ex_senddate", "ex_rcver",
                       "ex_info", "is_adr", "is_orderdate", "is_installdate", "by_servicetype", "by_source", "by_priority", "by_department",
                       "by_salesman", "totalamt", "examt", "otheramt", "payamt", "discamt", "factamt", "by_invoice", "invoiceno",
                       "by_chargetype", "chargedate", "payamt2", "empdate", "by_emp", "remark"}),
             priceQuery({"serviceid", "billdate", "by_customer", "by_customercode"})},
            {}, RowScope::Orders);
    declare({"v_ss_servicedetail"},
            {holders(w.orderReaders),
             reminder({"servicedetailid", "serviceid", "by_goodsno", "by_goodsname", "by_goodsunit", "content", "texture", "calctype",
                       "by_calctype", "width", "height", "acreage", "qty", "price", "amt", "by_design", "myprocess", "by_myprocess",
                       "by_provider", "remark"}),
             priceQuery({"servicedetailid", "serviceid", "price", "by_goodsno", "by_goodsname", "by_goodsnamecode", "by_goodsmodal", "height",
                         "width", "by_calctype", "content", "remark"})},
            {}, RowScope::Orders);
    declare({"v_ss_docdetail"},
            {holders(w.orderReaders),
             reminder({"docdetailid", "serviceid", "username", "filesize", "filetype", "remark", "opdate", "by_op", "filename", "filepath"})},
            {}, RowScope::Orders);
    declare({"v_ss_staffdetail"},
            {holders(w.orderReaders), reminder({"staffdetailid", "serviceid", "typeflag", "by_staffno", "by_staffname", "by_typeflag", "remark"})},
            {}, RowScope::Orders);
    declare({"v_ss_goodsdetail"},
            {holders(w.orderReaders),
             reminder({"goodsdetailid", "serviceid", "by_goodsno", "by_goodsname", "by_goodsmodal", "by_goodsunit", "qty", "usetype", "by_usetype",
                       "remark"})},
            {}, RowScope::Orders);
    // What an order's materials cost, read whole inside v_ss_service (its 材料成本 and 毛利), and
    // by nobody else but administrators.
    list.push_back({QStringLiteral("ss_materialcost"), {}, {}, RowScope::Orders, {QStringLiteral("v_ss_service")}});
    // The orders with what the books hold of each one's receivable, read by the reports of
    // orders under their rights (the orders of his scope) and by nobody else but administrators:
    // what is open of it, and the total it is left of, are what the customer owes.
    declare({"ss_receivable"}, {}, {carries("receivableamt", {Figure::Balance}), carries("openamt", {Figure::Balance})}, RowScope::Orders);
    declare({"ss_quote", "v_ss_quote", "v_ss_quotedetail"}, {holders(w.orders)}, {}, RowScope::Quotes);
    declare({"ss_quotedetail"}, {holders(w.orders)},
            {{QStringLiteral("costprice"), {Figure::OutsourcingPrice}, QStringLiteral("outpricetoitemcostprice")}}, RowScope::Quotes);
    // The operation log of a bill: every bill list and the order viewer.
    declare({"aa_oplog"}, {holders(w.billLists)}, {}, RowScope::OperationLog);
    declare({"v_aa_oplog"}, {holders(w.billLists), reminder({"logid", "billid", "logflag", "by_op", "opdate", "opcontent"})}, {},
            RowScope::ReminderLog);
    // Commission lines: 员工提成奖惩 and 业务审核's 修改提成奖惩 (the staff picker's lines), the
    // order viewer, the salary summary's drill-down. What they pay is the order windows' and the
    // salary summary's to see.
    declare({"ac_dispatchdetail"}, {holders(joined({w.commissions, codes({right("业务审核", "浏览")})}))},
            {carries("amt", {Figure::Commission})}, RowScope::Commissions);
    declare({"v_ac_dispatchdetail"},
            {holders(w.orderReaders), reminder({"dispatchdetailid", "referbilltype", "referbillid", "billtype", "billdate", "by_staffno", "by_staff",
                                                "by_roletype", "amt", "remark"})},
            {}, RowScope::Commissions);
    declare({"v_oa_dispatchdetail"}, {holders(joined({w.commissions, w.salaries}))}, {}, RowScope::Commissions);

    // Outsourcing bills: their windows, the order path, the reports, an open item's source bill;
    // the navigation page's outsourcing reminder lists them for everyone whom 查看外协单提醒 does
    // not hold, with 项目金额 and 实际金额 as its layout gives them. What a bill pays its
    // outsourcer is no work of the reminder's: to whom 查看外协价格 holds, the reminder opens
    // every column but the bill's amounts (totalamt = the lines' amounts, examt, discamt,
    // factamt = what is owed, payamt = what was paid at once); the bill's windows keep them.
    const ReadGrant outsourcingReaders = holders(joined({w.outsourcing, w.orders, w.money, w.reports}));
    const rights::Code dueOutsourcing = restriction("查看外协单提醒");
    declare({"ot_out"}, {outsourcingReaders}, {}, RowScope::Outsourced);
    declare({"v_ot_out"},
            {outsourcingReaders, unrestricted({dueOutsourcing, restriction("查看外协价格")}),
             withholding(unrestricted(dueOutsourcing), {"totalamt", "examt", "discamt", "factamt", "payamt"})},
            {}, RowScope::Outsourced);
    declare({"ot_outdetail", "v_ot_outdetail"}, {outsourcingReaders}, {}, RowScope::OutsourcedLines);

    // Purchase orders and purchases: their windows, the stock windows (goods on order, a receipt's
    // purchase), the reports, an open item's source bill. Their prices and amounts are what goods
    // came in at.
    const ReadGrant orderingReaders = holders(joined({w.purchasing, w.stock, w.reports}));
    const ReadGrant purchaseReaders = holders(joined({w.purchasing, w.stock, w.money, w.reports}));
    declare({"pp_order"}, {orderingReaders}, {incomingPrice("totalamt")});
    declare({"pp_orderdetail"}, {orderingReaders}, {incomingPrice("price"), incomingPrice("amt")});
    declare({"v_pp_order", "v_pp_orderdetail", "v_pp_order_select1"}, {orderingReaders});
    declare({"pp_purchase"}, {purchaseReaders}, {incomingPrice("totalamt"), incomingPrice("payamt")});
    declare({"pp_purchasedetail"}, {purchaseReaders}, {incomingPrice("price"), incomingPrice("amt")});
    declare({"v_pp_purchase", "v_pp_purchasedetail", "v_pp_purchase_select1"}, {purchaseReaders});

    // Stock bills: their windows, the reports, 加工制作's material bills. An in/out bill's prices
    // are what goods came in at, or, on a bill of goods going out, their cost price; a transfer's,
    // a stocktaking's and an adjustment's are cost prices (the books post them at the cost price
    // they hold, never at what a line carries).
    const ReadGrant stockBillReaders = holders(joined({w.stock, w.reports, w.orders}));
    declare({"st_inoutdetail"}, {stockBillReaders},
            {incomingPrice("price", {Figure::IncomingPrice, Figure::StockValue}), incomingPrice("amt", {Figure::IncomingPrice, Figure::StockValue})});
    declare({"st_allotdetail"}, {stockBillReaders}, {{QStringLiteral("price"), stockValue}, {QStringLiteral("amt"), stockValue}});
    declare({"st_baldetail"}, {stockBillReaders},
            {{QStringLiteral("price"), stockValue}, {QStringLiteral("countprice"), stockValue}, {QStringLiteral("accamt"), stockValue},
             {QStringLiteral("amt"), stockValue}, {QStringLiteral("plamt"), stockValue}});
    declare({"st_adjustdetail"}, {stockBillReaders},
            {{QStringLiteral("oldprice"), stockValue}, {QStringLiteral("newprice"), stockValue}, {QStringLiteral("plamt"), stockValue}});
    declare({"st_inout", "v_st_inout", "v_st_inoutdetail", "st_allot", "v_st_allot", "v_st_allotdetail", "st_bal", "v_st_bal", "st_adjust",
             "v_st_adjust", "v_st_adjustdetail"},
            {stockBillReaders});
    // Stock per warehouse: the stock windows; the stock limits reminder for everyone whom
    // 查看库存提醒 does not hold; the stocktake import of 数据导入 for everyone whom 数据导入 does
    // not hold.
    declare({"v_st_partstock"}, {holders(w.stock), unrestricted(restriction("查看库存提醒")), unrestricted(restriction("数据导入"))});
    declare({"v_st_baldetail"}, {stockBillReaders, unrestricted(restriction("数据导入"))});
    declare({"v_st_totalstock", "v_st_orderqtydetail"}, {holders(w.stock)});

    // Money bills: their windows, the reports, 业务查询's receipts of an order; receipts and
    // supplementary bills as an open item's source bill.
    declare({"ac_charge", "v_ac_charge", "ac_chargedetail", "v_ac_chargedetail"}, {holders(joined({w.money, w.reports, w.orders}))}, {},
            RowScope::Charges);
    declare({"ac_rebate", "v_ac_rebate"}, {holders(joined({w.money, w.reports, w.orders}))});
    declare({"ac_cash", "v_ac_cash", "ac_cashdetail", "v_ac_cashdetail", "ac_bankmove", "v_ac_bankmove", "ac_loan", "v_ac_loan", "ac_income",
             "v_ac_income", "ac_incomedetail", "v_ac_incomedetail"},
            {holders(joined({w.money, w.reports}))});
    // Open items: the money windows (the receipt's and the offset's pickers, 未结应收应付 and its
    // 修改明细), the SMS reminder of an open item; the reminders and 未结应收应付查询 read them
    // through their own views.
    declare({"ac_counteract"}, {holders(joined({w.money, w.sms}))});
    list.push_back({QStringLiteral("v_ac_counteract"), {holders(joined({w.money, w.sms}))}, {}, RowScope::None,
                    {QStringLiteral("v_tx_counteract"), QStringLiteral("v_ac_counteract_query")}});
    const ReadGrant openItemQuery = holders(codes({right("未结应收应付", "浏览"), right("未结应收应付", "打印")}));
    declare({"v_ac_counteract_company"}, {openItemQuery}, {}, RowScope::OpenItemPartners);
    declare({"v_ac_counteract_query"}, {openItemQuery}, {}, RowScope::OpenItemQuery);
    // The due receivables and payables of the navigation page, for everyone whom 查看应收款提醒
    // (receivables) or 查看应付款提醒 (payables) does not hold: each his side, with what each comes
    // to and what is settled of it. What is owed is the reminder's work whatever bill made it: an
    // outsourcing bill's payable stays whole to whom 查看外协价格 holds, as a purchase's does to
    // whom 查看入库价 holds (docs/RIGHTS.md).
    declare({"v_tx_counteract"}, {unrestricted(restriction("查看应收款提醒")), unrestricted(restriction("查看应付款提醒"))}, {},
            RowScope::DueOpenItems);

    // Office: SMS templates (their list, the rules' editor and every window that sends one), rules
    // and the queue; shared documents.
    declare({"oa_smscase"}, {holders(joined({w.sms, w.orders, w.money, w.partners, w.staff}))});
    declare({"oa_smsrule", "v_oa_smsrule"}, {holders(codes({right("发送策略", "浏览")}))});
    declare({"oa_sms", "v_oa_sms"}, {holders(codes({right("短信查询", "浏览")}))}, {}, RowScope::OwnSms);
    declare({"oa_sharedoc"}, {holders(codes({right("共享文档", "浏览")}))}, {}, RowScope::OwnDocuments);
    declare({"v_oa_sharedoc"}, {holders(codes({right("共享文档", "浏览")}))}, {}, RowScope::AllDocuments);

    // What the books keep (movements, the value of stock), read by administrators alone and by
    // the reports under their rights: a movement's price and amount are what goods came in at,
    // its cost price and values values of stock.
    declare({"st_move"}, {},
            {incomingPrice("price"), incomingPrice("amt"), {QStringLiteral("costprice"), stockValue}, {QStringLiteral("stockamt"), stockValue},
             {QStringLiteral("afteramt"), stockValue}});
    declare({"st_goodsvalue"}, {}, {{QStringLiteral("stockamt"), stockValue}, {QStringLiteral("basecost"), stockValue}});

    // Everything else (the books' other tables, numbering, sessions, the system log, permission
    // group details, settings of the numbering) is read by administrators alone.
    return list;
}

QString quoted(const rights::Code &code)
{
    return QLatin1Char('\'') + code.text() + QLatin1Char('\'');
}

// The order restrictions, as xh_caller_restricted() takes them.
QString restricted(std::initializer_list<rights::Code> list)
{
    QStringList out;
    for (const rights::Code &c : list)
        out << quoted(c);
    return QStringLiteral("xh_caller_restricted(%1)").arg(out.join(QStringLiteral(", ")));
}

// The caller is held by none of the restrictions and no department: every row is in scope, and
// the subquery of visible rows is never worked out.
QString unrestrictedCaller(std::initializer_list<rights::Code> restrictions)
{
    return QStringLiteral("(xh_caller() = 0 or (%1 = 0 and not exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller())))")
        .arg(restricted(restrictions));
}

QString ownDepartment(const char *alias)
{
    return QStringLiteral("(not exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller())"
                          " or exists(select 1 from main.aa_staffdepartment d where d.staffid = xh_caller() and d.departmentid = %1.departmentid))")
        .arg(QLatin1String(alias));
}

QString unrestrictedOrderCaller()
{
    return unrestrictedCaller({restriction("查看其他业务员业务"), restriction("查看其他设计员业务"), restriction("查看其他制作员业务"),
                               restriction("查看其他送货员/安装业务")});
}

QString visibleOrders(const QString &column)
{
    return QStringLiteral("%1 in (select s.serviceid from main.ss_service s where %2)").arg(column, orderInScope());
}

QString visibleQuotes(const QString &column)
{
    return QStringLiteral("%1 in (select q.quoteid from main.ss_quote q where %2)").arg(column, quoteInScope());
}

QString logScope()
{
    return QStringLiteral("%1 or ((logflag <> 3 or %2) and (logflag <> 10 or %3))")
        .arg(unrestrictedOrderCaller(), visibleOrders(QStringLiteral("billid")), visibleQuotes(QStringLiteral("billid")));
}

// The codes of whoever reads the operation log through a bill list.
QString logListers()
{
    QStringList listers;
    for (const QString &code : windows().billLists)
        listers << QLatin1Char('\'') + code + QLatin1Char('\'');
    return listers.join(QStringLiteral(", "));
}

} // namespace

const std::vector<TableAccess> &accessDeclarations()
{
    static const std::vector<TableAccess> list = build();
    return list;
}

const TableAccess *tableAccess(const QString &table)
{
    static const QHash<QString, const TableAccess *> index = [] {
        QHash<QString, const TableAccess *> h;
        for (const TableAccess &t : accessDeclarations()) {
            if (h.contains(t.table))
                qFatal("the table %s is declared twice", qPrintable(t.table));
            h.insert(t.table, &t);
        }
        return h;
    }();
    const auto it = index.constFind(bareTableName(table));
    return it == index.constEnd() ? nullptr : *it;
}

std::vector<Figure> columnFigures(const QString &table, const QStringList &columns)
{
    std::vector<Figure> out;
    for (const QString &name : {table, QStringLiteral("*")}) {
        const TableAccess *t = tableAccess(name);
        if (!t)
            continue;
        for (const FigureColumn &c : t->columns)
            if (columns.contains(c.column))
                for (const Figure f : c.figures)
                    if (std::find(out.cbegin(), out.cend(), f) == out.cend())
                        out.push_back(f);
    }
    return out;
}

const QStringList &figureShownTo(Figure figure)
{
    static const QHash<int, QStringList> shown = [] {
        const Windows &w = windows();
        return QHash<int, QStringList>{
            // The salaries of the staff: the staff editor and 员工工资汇总.
            {int(Figure::Salary), joined({w.staff, w.salaries})},
            // The commissions of orders and of the staff.
            {int(Figure::Commission), joined({w.orderReaders, w.salaries})},
            // What an order costs and earns: the windows of orders, not the main window's
            // reminders and price query.
            {int(Figure::OrderCost), w.orderReaders},
            {int(Figure::Profit), w.orderReaders},
            // Cost prices and what the stock is worth: the windows of products (those with a
            // product picker). What goods came in at is every reader's of the purchases and stock
            // bills that carry it (the money windows open a purchase as a payable's bill).
            {int(Figure::StockValue), w.productReaders},
            // What a partner owes and is owed: the windows of partners and of bills with partners.
            {int(Figure::Balance), w.partnerReaders},
        };
    }();
    static const QStringList everyReader;
    const auto it = shown.constFind(int(figure));
    return it == shown.constEnd() ? everyReader : *it;
}

QString orderInScope()
{
    return QStringLiteral("%1 and (%2 = 0 or s.salesmanid = xh_caller())"
                          " and (%3 = 0 or exists(select 1 from main.ss_servicedetail x where x.serviceid = s.serviceid and x.designid = xh_caller()))"
                          " and (%4 = 0 or exists(select 1 from main.ss_staffdetail x where x.serviceid = s.serviceid and x.typeflag in (2, 3) "
                          "and x.staffid = xh_caller()))"
                          " and (%5 = 0 or exists(select 1 from main.ss_staffdetail x where x.serviceid = s.serviceid and x.typeflag in (0, 1) "
                          "and x.staffid = xh_caller()))")
        .arg(ownDepartment("s"), restricted({restriction("查看其他业务员业务")}), restricted({restriction("查看其他设计员业务")}),
             restricted({restriction("查看其他制作员业务")}), restricted({restriction("查看其他送货员/安装业务")}));
}

QString quoteInScope()
{
    return QStringLiteral("%1 and (%2 = 0 or q.salesmanid = xh_caller())").arg(ownDepartment("q"), restricted({restriction("查看其他业务员业务")}));
}

QString scopeCondition(RowScope scope)
{
    switch (scope) {
    case RowScope::None:
        return {};
    case RowScope::Orders:
        return QStringLiteral("%1 or %2").arg(unrestrictedOrderCaller(), visibleOrders(QStringLiteral("serviceid")));
    case RowScope::Quotes:
        return QStringLiteral("%1 or %2")
            .arg(unrestrictedCaller({restriction("查看其他业务员业务"), restriction("查看其他设计员业务"), restriction("查看其他制作员业务"),
                                     restriction("查看其他送货员/安装业务")}),
                 visibleQuotes(QStringLiteral("quoteid")));
    case RowScope::Commissions:
        // Commission lines of an order (referbilltype 0) belong to it.
        return QStringLiteral("%1 or referbilltype <> 0 or %2").arg(unrestrictedOrderCaller(), visibleOrders(QStringLiteral("referbillid")));
    case RowScope::Outsourced:
        // An outsourcing bill made for an order (referbilltype 1) is the order's work sent out.
        return QStringLiteral("%1 or referbilltype <> 1 or %2").arg(unrestrictedOrderCaller(), visibleOrders(QStringLiteral("referbillid")));
    case RowScope::OutsourcedLines:
        return QStringLiteral("%1 or outid in (select o.outid from main.ot_out o where o.referbilltype <> 1 or %2)")
            .arg(unrestrictedOrderCaller(), visibleOrders(QStringLiteral("o.referbillid")));
    case RowScope::OperationLog:
        // The log of orders (logflag 3) and quotes (logflag 10) belongs to them.
        return logScope();
    case RowScope::ReminderLog:
        // The order viewer that a delivery reminder opens reads the log of the order alone: an
        // operator who may open no window that lists bills reads no other line of it.
        return QStringLiteral("(%1) and (logflag = 3 or xh_caller_restricted(%2) = 1)").arg(logScope(), logListers());
    case RowScope::Charges: {
        const QString chargeInScope = QStringLiteral("%1 and (%2 = 0 or c.salesmanid = xh_caller()) and (%3 = 0 or c.billtype <> 0)"
                                                     " and (%4 = 0 or c.billtype <> 1)")
                                          .arg(ownDepartment("c"), restricted({restriction("查看其他业务员业务")}),
                                               restricted({restriction("查看收款单")}), restricted({restriction("查看付款单")}));
        return QStringLiteral("%1 or chargeid in (select c.chargeid from main.ac_charge c where %2)")
            .arg(unrestrictedCaller({restriction("查看其他业务员业务"), restriction("查看收款单"), restriction("查看付款单")}), chargeInScope);
    }
    case RowScope::OpenItemPartners:
        return QStringLiteral("%1 = 0 or outflag = 0").arg(restricted({restriction("查看未结应收应付中外协明细")}));
    case RowScope::OpenItemQuery:
        return QStringLiteral("%1 = 0 or companyid in (select c.companyid from main.aa_company c where c.outflag = 0)")
            .arg(restricted({restriction("查看未结应收应付中外协明细")}));
    case RowScope::DueOpenItems: {
        const QString receivables = restricted({restriction("查看应收款提醒")});
        const QString payables = restricted({restriction("查看应付款提醒")});
        return QStringLiteral("(billtype = 0 and %1 = 0) or (billtype = 1 and %2 = 0) or (billtype not in (0, 1) and %3 = 0)")
            .arg(receivables, payables, restricted({restriction("查看应收款提醒"), restriction("查看应付款提醒")}));
    }
    case RowScope::OwnSms:
        return QStringLiteral("xh_caller() = 0 or opid = xh_caller()");
    case RowScope::OwnMail:
        return QStringLiteral("(flag = 1 and recerid = xh_session()) or (flag = 0 and senderid = xh_session())");
    case RowScope::VisibleNotes:
        return QStringLiteral("opid = xh_session() or flag = 1");
    case RowScope::OwnDocuments:
        return QStringLiteral("opid = xh_session()");
    case RowScope::AllDocuments:
        return QStringLiteral("1=1");
    }
    return {};
}

bool scopeIsPrivate(RowScope scope)
{
    return scope == RowScope::OwnMail || scope == RowScope::VisibleNotes || scope == RowScope::OwnDocuments;
}

void declareRowScopes(RowScopes &scopes)
{
    for (const TableAccess &t : accessDeclarations()) {
        if (t.scope == RowScope::None)
            continue;
        if (scopeIsPrivate(t.scope))
            scopes.setPrivate(t.table, scopeCondition(t.scope));
        else
            scopes.set(t.table, scopeCondition(t.scope));
    }
}

} // namespace xh::server::sql
