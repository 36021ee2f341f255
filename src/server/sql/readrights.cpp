#include "readrights.h"

#include "rowscope.h"

#include <QHash>
#include <initializer_list>

namespace xh::server::sql {

namespace {

using ReadWho = ReadGrant::Who;

// The browse right (action 03) of functions of a group: browse(1, {7}) is 产品目录's "0100703".
QStringList browse(int group, std::initializer_list<int> functions)
{
    QStringList codes;
    for (const int f : functions)
        codes << QStringLiteral("%1%2%3").arg(group, 2, 10, QLatin1Char('0')).arg(f, 3, 10, QLatin1Char('0')).arg(QStringLiteral("03"));
    return codes;
}

QStringList range(int group, int last)
{
    QStringList codes;
    for (int f = 1; f <= last; ++f)
        codes << browse(group, {f});
    return codes;
}

QStringList codes(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *c : list)
        out << QString::fromLatin1(c);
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

// The windows, by their browse rights (the catalogue of permission groups).
struct Windows {
    // 基础数据: 系统字典 1, 部门目录 2, 技术等级 3, 员工目录 4, 仓库目录 5, 产品分类 6, 产品目录 7,
    // 厂商分类 8, 厂商目录 9, 客户分类 10, 客户目录 11, 结算项目 12, 结算账户 13, 结算方式 14.
    QStringList basic = range(1, 14);
    QStringList staff = browse(1, {4});
    QStringList products = browse(1, {6, 7});
    QStringList partners = browse(1, {8, 9, 10, 11});
    QStringList customers = browse(1, {11});
    // The order path: 报价开单, 报价查询, 业务开单, 业务确认, 设计样图, 加工制作, 送货安装, 业务结算,
    // 业务审核, 业务查询 (groups 02 to 11, one function each).
    QStringList orders = codes({"0200103", "0300103", "0400103", "0500103", "0600103", "0700103", "0800103", "0900103", "1000103",
                                "1100103"});
    QStringList quotes = codes({"0200103", "0300103"});
    QStringList outsourcing = codes({"1200103", "1300103"});
    QStringList purchasing = range(14, 4);
    QStringList stock = range(15, 10);
    QStringList money = range(16, 16);
    // 办公管理: 短信模板 1, 发送策略 2, 发送短信 3, 短信查询 4, 共享文档 5, 内部公告 6, 内部消息 7, 记事本 8,
    // 员工提成奖惩 9, 员工工资汇总 10.
    // (and the right to send SMS, which the SMS dialogs of other windows test: 短信催款)
    QStringList sms = browse(17, {1, 2, 3, 4}) << QStringLiteral("1700304");
    QStringList commissions = browse(17, {9});
    QStringList salaries = browse(17, {10});
    // 统计报表: the business reports (1..6), outsourcing (7, 8), purchasing (9..14), stock
    // (15..19) and money (20..25).
    QStringList reports = range(18, 25);
};

const Windows &windows()
{
    static const Windows w;
    return w;
}

ReadGrant everyoneReads()
{
    return {ReadWho::Everyone, {}};
}

ReadGrant holders(const QStringList &codes)
{
    return {ReadWho::Holder, codes};
}

ReadGrant unrestricted(const char *restriction)
{
    return {ReadWho::Unrestricted, {QString::fromLatin1(restriction)}};
}

// The readers of orders (beyond the main window's reminders and price query) and of the tables
// of products and partners.
QStringList orderReaders()
{
    const Windows &w = windows();
    return joined({w.orders, w.outsourcing, w.money, w.reports, w.commissions, w.customers});
}

QStringList productReaders()
{
    const Windows &w = windows();
    return joined({w.products, w.orders, w.outsourcing, w.purchasing, w.stock, w.reports});
}

QStringList partnerReaders()
{
    const Windows &w = windows();
    return joined({w.partners, w.orders, w.outsourcing, w.purchasing, w.money, w.reports, w.sms, browse(1, {7})});
}

std::vector<TableReads> buildReads()
{
    const Windows &w = windows();
    std::vector<TableReads> list;
    const auto add = [&list](std::initializer_list<const char *> tables, std::vector<ReadGrant> grants) {
        for (const char *t : tables)
            list.push_back({QString::fromLatin1(t), grants});
    };

    // What sign-in and the main window read for every operator: the staff (the login list, his
    // own row in 我的配置, the staff pickers, the staff birthday reminder; salaries are hidden
    // values), his departments, his layouts, tool bar and remembered queries, the settings, the
    // announcements of the navigation page, his messages (the message poll) and his notes (every
    // operator writes notes: his own and the shared ones, rowscope).
    add({"aa_staff", "v_aa_staff_select1", "v_aa_stafflist", "aa_department", "aa_staffdepartment", "aa_stafflvcfg",
         "xt_rememberquery", "aa_stafftoolsbarbtn", "xt_accountset", "oa_callboard", "v_oa_callboard", "oa_notice", "v_oa_notice",
         "oa_note", "v_oa_note"},
        {everyoneReads()});
    // The customer birthday reminder of the navigation page lists customers for everyone; what
    // they owe is a hidden value.
    add({"v_aa_customerlist"}, {everyoneReads()});

    // Every window with a lookup, a condition list or a picker reads the dictionaries.
    const QStringList business =
        joined({w.basic, w.orders, w.outsourcing, w.purchasing, w.stock, w.money, w.sms, w.commissions, w.salaries, w.reports});
    add({"aa_unit", "aa_color", "aa_brand", "aa_inouttype", "aa_area", "aa_invoice", "aa_servicetype", "aa_source", "aa_texture",
         "aa_craftwork", "aa_bind", "aa_roletype", "aa_priority", "aa_store", "v_aa_storelist", "aa_dispatchgrade", "aa_chargeitem",
         "v_aa_chargeitem", "aa_chargetype", "v_aa_chargetype", "aa_chargeaccount", "aa_goodstype", "aa_providertype", "aa_customertype"},
        {holders(business)});
    // The settlement accounts with their balances: 结算账户 and 账户余额查询.
    add({"v_aa_chargeaccount"}, {holders(codes({"0101303", "1600903"}))});

    // The staff editor: permission groups, departments, pictures.
    add({"aa_staffauthority", "v_aa_staffauthority", "v_aa_staffdepartment", "aa_staffpic", "xt_authority"}, {holders(w.staff)});

    // Products: their windows and every window with a product picker or condition.
    add({"aa_goods", "v_aa_goodslist", "aa_goodspic", "aa_partstore", "v_aa_partstorelist", "v_aa_partstore_stock1", "aa_goodsdispatchcfg",
         "aa_goodsproviderprice", "v_aa_goodsproviderpricelist"},
        {holders(productReaders())});

    // Trading partners: their windows, every bill with a partner, the money windows, the reports,
    // the SMS windows, and the product editor's outsourcer prices.
    add({"aa_company", "v_aa_company", "aa_companyadr", "aa_linkman", "v_aa_providerlist"}, {holders(partnerReaders())});
    add({"v_aa_customerlist"}, {holders(partnerReaders())});

    // Orders and their lines, pictures, staff, materials, commissions and log: the order path,
    // and every window that opens an order (the outsourcing bill of an order, an open item's
    // source bill, the reports, the commission list, a customer's history). The navigation
    // page's delivery and installation reminders list orders and open them in the order viewer
    // for everyone whom 2000502 does not hold; 价格查询 reads the order lines for everyone whom
    // 2002202 does not hold.
    const std::vector<ReadGrant> orderViewer = {holders(orderReaders()), unrestricted("2000502")};
    add({"v_ss_docdetail", "v_ss_staffdetail", "v_ss_goodsdetail", "v_ac_dispatchdetail"}, orderViewer);
    {
        std::vector<ReadGrant> withPrices = orderViewer;
        withPrices.push_back(unrestricted("2002202"));
        add({"v_ss_service", "v_ss_servicedetail"}, withPrices);
    }
    // A customer's order history (客户目录's 历史) is the lines of his orders.
    add({"ss_service", "ss_servicedetail", "ss_staffdetail", "ss_goodsdetail", "ss_docdetail", "v_aa_customerhistory"},
        {holders(orderReaders())});
    add({"ss_quote", "v_ss_quote", "ss_quotedetail", "v_ss_quotedetail"}, {holders(w.orders)});
    // The operation log of a bill: every bill list and the order viewer.
    {
        const QStringList billLists = joined({orderReaders(), w.purchasing, w.stock});
        add({"v_aa_oplog"}, {holders(billLists), unrestricted("2000502")});
        add({"aa_oplog"}, {holders(billLists)});
    }
    // Commission lines: 员工提成奖惩 and 业务审核's 修改提成奖惩 (the staff picker's lines), the
    // salary summary's drill-down.
    add({"ac_dispatchdetail"}, {holders(joined({w.commissions, codes({"1000103"})}))});
    add({"v_oa_dispatchdetail"}, {holders(joined({w.commissions, w.salaries}))});

    // Outsourcing bills: their windows, the order path, the reports, an open item's source bill;
    // the navigation page's outsourcing reminder lists them for everyone whom 2001502 does not
    // hold.
    add({"ot_out", "v_ot_out", "ot_outdetail", "v_ot_outdetail"}, {holders(joined({w.outsourcing, w.orders, w.money, w.reports}))});
    add({"v_ot_out"}, {unrestricted("2001502")});

    // Purchase orders and purchases: their windows, the stock windows (goods on order, a receipt's
    // purchase), the reports, an open item's source bill.
    add({"pp_order", "v_pp_order", "pp_orderdetail", "v_pp_orderdetail", "v_pp_order_select1"},
        {holders(joined({w.purchasing, w.stock, w.reports}))});
    add({"pp_purchase", "v_pp_purchase", "pp_purchasedetail", "v_pp_purchasedetail", "v_pp_purchase_select1"},
        {holders(joined({w.purchasing, w.stock, w.money, w.reports}))});

    // Stock bills: their windows, the reports, 加工制作's material bills.
    add({"st_inout", "v_st_inout", "st_inoutdetail", "v_st_inoutdetail", "st_allot", "v_st_allot", "st_allotdetail", "v_st_allotdetail",
         "st_bal", "v_st_bal", "st_baldetail", "v_st_baldetail", "st_adjust", "v_st_adjust", "st_adjustdetail", "v_st_adjustdetail"},
        {holders(joined({w.stock, w.reports, w.orders}))});
    // Stock per warehouse: the stock windows; the stock limits reminder for everyone whom 2000702
    // does not hold; the stocktake import of 数据导入 for everyone whom 2001802 does not hold.
    add({"v_st_partstock"}, {holders(w.stock), unrestricted("2000702"), unrestricted("2001802")});
    add({"v_st_baldetail"}, {unrestricted("2001802")});
    add({"v_st_totalstock", "v_st_orderqtydetail"}, {holders(w.stock)});

    // Money bills: their windows, the reports, 业务查询's receipts of an order; receipts and
    // supplementary bills as an open item's source bill.
    add({"ac_charge", "v_ac_charge", "ac_chargedetail", "v_ac_chargedetail", "ac_rebate", "v_ac_rebate"},
        {holders(joined({w.money, w.reports, w.orders}))});
    add({"ac_cash", "v_ac_cash", "ac_cashdetail", "v_ac_cashdetail", "ac_bankmove", "v_ac_bankmove", "ac_loan", "v_ac_loan", "ac_income",
         "v_ac_income", "ac_incomedetail", "v_ac_incomedetail"},
        {holders(joined({w.money, w.reports}))});
    // Open items: the money windows (the receipt's and the offset's pickers, 未结应收应付 and its
    // 修改明细), the SMS reminder of an open item.
    add({"ac_counteract", "v_ac_counteract"}, {holders(joined({w.money, w.sms}))});
    add({"v_ac_counteract_company", "v_ac_counteract_query"}, {holders(codes({"1601403", "1601407"}))});
    // The due receivables and payables of the navigation page, for everyone whom 2000802
    // (receivables) or 2000902 (payables) does not hold: each his rows (rowscope).
    add({"v_tx_counteract"}, {unrestricted("2000802"), unrestricted("2000902")});

    // Office: SMS templates (their list, the rules' editor and every window that sends one), rules
    // and the queue; shared documents.
    add({"oa_smscase"}, {holders(joined({w.sms, w.orders, w.money, w.partners, w.staff}))});
    add({"oa_smsrule", "v_oa_smsrule"}, {holders(browse(17, {2}))});
    add({"oa_sms", "v_oa_sms"}, {holders(browse(17, {4}))});
    add({"oa_sharedoc", "v_oa_sharedoc"}, {holders(browse(17, {5}))});

    // Everything else (the books' own tables, numbering, sessions, the system log, permission
    // group details, settings of the numbering) is read by administrators alone.

    // One row per table: the grants of a table named twice go together.
    std::vector<TableReads> merged;
    QHash<QString, size_t> at;
    for (TableReads &t : list) {
        if (const auto it = at.constFind(t.table); it != at.constEnd()) {
            for (ReadGrant &g : t.grants)
                merged[*it].grants.push_back(std::move(g));
            continue;
        }
        at.insert(t.table, merged.size());
        merged.push_back(std::move(t));
    }
    return merged;
}

bool granted(const ReadGrant &g, const HiddenColumns &rights)
{
    switch (g.who) {
    case ReadWho::Everyone:
        return true;
    case ReadWho::Holder:
        return rights.holdsAny(g.codes);
    case ReadWho::Unrestricted:
        return !rights.holdsAny(g.codes);
    }
    return false;
}

} // namespace

std::vector<HiddenValue> valuesShownByWindows()
{
    const Windows &w = windows();
    const auto shownTo = [](const char *table, const char *column, const QStringList &codes) {
        HiddenValue v{nullptr, table, column};
        v.shownTo = codes;
        return v;
    };
    return {
        // The salaries of the staff: the staff editor and 员工工资汇总.
        shownTo("aa_staff", "absepay", joined({w.staff, w.salaries})),
        shownTo("aa_staff", "subsidy", joined({w.staff, w.salaries})),
        shownTo("aa_staff", "salaryaccount", joined({w.staff, w.salaries})),
        // What an order and its lines cost and earn: the windows of orders, not the main window's
        // reminders and price query.
        shownTo("*", "profitamt", orderReaders()),
        shownTo("*", "goodscostamt", orderReaders()),
        shownTo("*", "outcostamt", orderReaders()),
        shownTo("ss_servicedetail", "costprice", orderReaders()),
        shownTo("ss_servicedetail", "installcostprice", orderReaders()),
        // The commissions of orders and of the staff.
        shownTo("ac_dispatchdetail", "amt", joined({orderReaders(), w.salaries})),
        // What a partner owes and is owed: the windows of partners and of bills with partners.
        shownTo("aa_company", "ar", partnerReaders()),
        shownTo("aa_company", "ap", partnerReaders()),
        shownTo("aa_company", "balance", partnerReaders()),
        // The cost price of a product, and the stock value it gives: the windows of products.
        shownTo("aa_goods", "costprice", productReaders()),
    };
}

const std::vector<TableReads> &allTableReads()
{
    static const std::vector<TableReads> list = buildReads();
    return list;
}

const TableReads *tableReads(const QString &table)
{
    static const QHash<QString, const TableReads *> index = [] {
        QHash<QString, const TableReads *> h;
        for (const TableReads &t : allTableReads())
            h.insert(t.table, &t);
        return h;
    }();
    const auto it = index.constFind(bareTableName(table));
    return it == index.constEnd() ? nullptr : *it;
}

QStringList holdersOf(const QString &table)
{
    QStringList out;
    if (const TableReads *t = tableReads(table))
        for (const ReadGrant &g : t->grants)
            if (g.who == ReadWho::Holder)
                out << g.codes;
    out.removeDuplicates();
    return out;
}

bool mayRead(const QString &table, const HiddenColumns &rights)
{
    if (rights.admin())
        return true;
    const TableReads *t = tableReads(table);
    if (!t)
        return false;
    for (const ReadGrant &g : t->grants)
        if (granted(g, rights))
            return true;
    return false;
}

QString readRefusal(sqlite3 *db, const QStringList &tables)
{
    const CallerScope *caller = threadCaller();
    if (tables.isEmpty() || !caller || caller->admin || caller->operatorId <= 0)
        return {};
    const HiddenColumns &rights = callerHiddenColumns(db);
    for (const QString &table : tables)
        if (!mayRead(table, rights))
            return QStringLiteral("操作被阻止！\r\n原因：您没有查看%1的权限！\r\n建议：请联系管理员在权限组中添加相应窗口的【浏览】权限！").arg(table);
    return {};
}

} // namespace xh::server::sql
