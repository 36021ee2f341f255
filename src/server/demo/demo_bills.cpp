// The demo's bills, written at the desk (demodesk.h) as the staff would write them at their
// clients: every kind the system keeps, saved, moved, audited and posted through the books by
// the server's own methods, in the order they happened. So the books agree with themselves as
// they do for any shop: stock is the sum of its movements, the partners' debts their open
// items, every audited bill has its posting, and what is in transit is what the purchase
// orders and receipts left open.
//
// The story, counted back from the day the demo is made (D-n):
// - stock: the opening stock bill (D-60, audited), a stock-out of today waiting for its audit,
//   a transfer into the material warehouse (D-20), a damaged sheet written off (D-12), the
//   material warehouse counted (D-10), the cost price of the LED power supplies raised (D-8);
// - purchases: two receipts of outdoor cloth at different prices (D-30, paid in part; D-6), a
//   purchase order of PP paper (D-3) of which a receipt took part (D-1), two acrylic sheets
//   returned from the first receipt (D-1);
// - orders: one in every stage, the first made of a confirmed quote, with the production
//   stage's materials taken out of stock; two settled (on account, and with cash received: the
//   settlement's receipt), each with the commission lines its staff's formulas made, one of
//   them ended; a quote waiting; the luminous letters of the
//   first order made by an outsourcer (an audited outsourcing bill, paid in part);
// - money: the supermarket's settled roll-up banners paid whole by bank (D-20, with a discount)
//   and part of its acrylic sheets in cash (D-3, audited in 收付款查询); the second cloth
//   receipt paid to the material dealer (D-2); an advance received from the machine works
//   (预收款, D-4) and one paid to the light-box maker (预付款, D-9).
#include "demo.h"
#include "demo_cash.h"

#include "common/sqltext.h"
#include "demodesk.h"
#include "demo_loans.h"
#include "demo_offsets.h"

#include <QJsonArray>

namespace xh::server {

namespace {

QJsonArray texts(const QStringList &items)
{
    QJsonArray a;
    for (const QString &s : items)
        a.append(s);
    return a;
}

// A line as the bill forms' change log writes an inserted one: columns, values, key=0, "", key.
struct Line {
    QString columns;
    QString values;
};
using Lines = QList<Line>;

class DemoBills {
public:
    DemoBills(DemoDesk &desk, const QDate &today) : desk_(desk), today_(today) {}

    void write()
    {
        stockAndPurchases();
        ordersAndQuotes();
        receiptsAndPayments();
    }

private:
    DemoDesk &desk_;
    QDate today_;

    QDateTime at(int daysAgo, const char *time) const
    {
        return QDateTime(today_.addDays(-daysAgo), QTime::fromString(QLatin1String(time), QStringLiteral("HH:mm")));
    }
    QString day(int daysAgo) const { return sqlLiteral(today_.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd"))); }
    QString moment(int daysAgo, const char *time) const
    {
        return sqlLiteral(at(daysAgo, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    QString me() const { return QString::number(desk_.staffId()); }
    qint64 id(const QString &sql, const QVariantList &params = {}) { return desk_.scalar(sql, params).toLongLong(); }

    // The six change arrays: counts of the slots and statements of inserted and changed lines;
    // a statement array is null where there are none, as the forms send it.
    static void appendChanges(QJsonArray &p, const QString &key, const Lines &inserts, const QStringList &updates = {}, int slotCount = 1,
                              int slot = 0)
    {
        QStringList insertTexts;
        for (const Line &l : inserts)
            insertTexts << l.columns << l.values << key + QStringLiteral("=0") << QString() << key;
        const auto counts = [&](qsizetype n) {
            QStringList out;
            for (int i = 0; i < slotCount; ++i)
                out << (i == slot ? QString::number(n) : QStringLiteral("0"));
            return texts(out);
        };
        const auto statements = [](const QStringList &s) { return s.isEmpty() ? QJsonValue() : QJsonValue(texts(s)); };
        p << counts(inserts.size()) << statements(insertTexts) << counts(updates.size() / 4) << statements(updates) << counts(0)
          << QJsonValue();
    }
    static QStringList changedLine(const QString &key, qint64 lineId, const QString &set)
    {
        const QString cond = QStringLiteral("%1=%2").arg(key).arg(lineId);
        return {set, cond, key + QStringLiteral("=0"), cond};
    }

    // AA_EditBill: a new bill of an entry form, with 审核 when audit is set; the list's 审核.
    qint64 editBill(int module, int kind, const char *key, const char *lineKey, const QString &cols, const QString &vals, const Lines &lines,
                    bool audit)
    {
        QJsonArray p{texts({QString::number(module), QString::number(kind), "1", "0", QLatin1String(key), cols, vals, me(),
                            audit ? "1" : "0", "0", "1"})};
        appendChanges(p, QLatin1String(lineKey), lines);
        return desk_.write(QStringLiteral("AA_EditBill"), p);
    }
    void listAudit(int module, int kind, const char *key, qint64 bill)
    {
        QJsonArray p{texts({QString::number(module), QString::number(kind), "0", QString::number(bill), QLatin1String(key), "", "", me(), "1",
                            "0", "0"})};
        for (int i = 0; i < 6; ++i)
            p << QJsonValue();
        desk_.write(QStringLiteral("AA_EditBill"), p);
    }
    // SO_EditBill: a new bill (action 0 save, 1 save and confirm/audit), an editor's save, a move.
    qint64 soNew(int kind, const char *lineKey, const QString &cols, const QString &vals, const Lines &lines, int action = 0)
    {
        QJsonArray p{texts({QString::number(kind), "1", cols, vals, QString::number(action), "0", "1", me()})};
        appendChanges(p, QLatin1String(lineKey), lines);
        return desk_.write(QStringLiteral("SO_EditBill"), p);
    }
    void soEdit(int kind, qint64 bill, const char *lineKey, const QString &set, const Lines &inserts, const QStringList &updates)
    {
        QJsonArray p{texts({QString::number(kind), set.isEmpty() ? "0" : "2", "", set, "0", QString::number(bill), "1", me()})};
        appendChanges(p, QLatin1String(lineKey), inserts, updates);
        desk_.write(QStringLiteral("SO_EditBill"), p);
    }
    void move(int kind, int action, qint64 bill, const QString &set = QString())
    {
        QJsonArray p{texts({QString::number(kind), set.isEmpty() ? "0" : "2", "", set, QString::number(action), QString::number(bill), "0",
                            me()})};
        for (int i = 0; i < 6; ++i)
            p << QJsonValue();
        desk_.write(QStringLiteral("SO_EditBill"), p);
    }
    // A detail save of the production stage: the rows of one slot of several.
    void productionRows(qint64 order, int action, int slotCount, int slot, const char *key, const Lines &rows)
    {
        QJsonArray p{texts({"0", "0", "", "", QString::number(action), QString::number(order), QString::number(slotCount), me()})};
        appendChanges(p, QLatin1String(key), rows, {}, slotCount, slot);
        desk_.write(QStringLiteral("SO_EditBill"), p);
    }

    void stockAndPurchases();
    void ordersAndQuotes();
    void receiptsAndPayments();
    qint64 order(int daysAgo, const char *time, const QString &cols, const QString &vals, const Lines &lines);
};

const QString inoutColumns = QStringLiteral("billdate,opid,billtype,inouttypeid,departmentid,salesmanid,remark");
const QString inoutLine = QStringLiteral("storeid,goodsid,qty,price,amt");
const QString purchaseColumns = QStringLiteral("billdate,opid,billtype,providerid,departmentid,salesmanid,totalqty,totalamt");
const QString purchaseLine = QStringLiteral("storeid,goodsid,qty,price,amt");

void DemoBills::stockAndPurchases()
{
    // The stock the shop had when it began with the system (期初入库), audited at once.
    desk_.sitDown(1, at(60, "17:30"));
    editBill(2, 0, "inoutid", "inoutdetailid", inoutColumns, QStringLiteral("%1,1,0,1,1,2,'开账时的库存'").arg(day(60)),
             {{inoutLine, "2,12,320,3.5,1120"}, {inoutLine, "2,13,6,255,1530"}, {inoutLine, "2,14,12,178,2136"}, {inoutLine, "2,15,3,320,960"},
              {inoutLine, "2,16,25,85,2125"}, {inoutLine, "1,17,1800,0.8,1440"}, {inoutLine, "2,17,200,0.8,160"}, {inoutLine, "1,18,14,45,630"},
              {inoutLine, "1,19,260,6,1560"}, {inoutLine, "1,20,18,25,450"}},
             true);
    // Parts for a light box taken out today, the stock-out waiting for its audit.
    desk_.sitDown(2, at(0, "08:10"));
    editBill(2, 0, "inoutid", "inoutdetailid", inoutColumns, QStringLiteral("%1,2,1,4,1,2,'门头灯箱领料'").arg(day(0)),
             {{inoutLine, "1,17,200,0.8,160"}, {inoutLine, "2,15,1,320,320"}}, false);

    // Outdoor cloth, PP paper and acrylic sheets received, 2000 of them paid by transfer.
    desk_.sitDown(1, at(30, "10:00"));
    const qint64 firstReceipt =
        editBill(0, 1, "purchaseid", "purchasedetailid", purchaseColumns + QStringLiteral(",payamt,chargetypeid,chargedate"),
                 QStringLiteral("%1,1,0,7,1,1,518,5366,2000,2,%1").arg(day(30)),
                 {{purchaseLine, "2,12,500,3.4,1700"}, {purchaseLine, "2,13,6,255,1530"}, {purchaseLine, "2,14,12,178,2136"}}, true);
    // LED modules moved into the material warehouse.
    desk_.sitDown(1, at(20, "10:30"));
    editBill(2, 1, "allotid", "allotdetailid", QStringLiteral("billdate,opid,billtype,outstoreid,instoreid,departmentid,salesmanid,remark"),
             QStringLiteral("%1,1,0,1,2,1,2,'材料仓备货'").arg(day(20)), {{"goodsid,qty,price,amt", "17,300,0.8,240"}}, true);
    // An acrylic sheet broken in the warehouse (报损出库).
    desk_.sitDown(1, at(12, "11:00"));
    editBill(2, 0, "inoutid", "inoutdetailid", inoutColumns, QStringLiteral("%1,1,1,5,1,1,'搬运损坏'").arg(day(12)),
             {{inoutLine, "2,14,1,178,178"}}, true);
    // The material warehouse counted: one aluminium panel short.
    desk_.sitDown(1, at(10, "16:00"));
    editBill(2, 2, "balid", "baldetailid", QStringLiteral("billdate,opid,storeid,departmentid,salesmanid,remark"),
             QStringLiteral("%1,1,2,1,1,'月末盘点'").arg(day(10)),
             {{"goodsid,accqty,qty,plqty,price,plamt", "16,25,24,-1,85,-85"}, {"goodsid,accqty,qty,plqty,price,plamt", "13,12,12,0,255,0"}},
             true);
    // The LED power supplies cost more from now on.
    desk_.sitDown(1, at(8, "09:00"));
    editBill(2, 5, "adjustid", "adjustdetailid", QStringLiteral("billdate,opid,disc,departmentid,salesmanid,remark"),
             QStringLiteral("%1,1,1,1,1,'电源涨价'").arg(day(8)), {{"goodsid,accqty,oldprice,disc,newprice,plamt", "18,14,45,1,48,42"}}, true);
    // More outdoor cloth at a higher price (the latest purchase price), LED modules and panels.
    desk_.sitDown(1, at(6, "15:00"));
    editBill(0, 1, "purchaseid", "purchasedetailid", purchaseColumns, QStringLiteral("%1,1,0,12,1,1,215,984.6").arg(day(6)),
             {{purchaseLine, "2,12,200,3.6,720"}, {purchaseLine, "1,17,12,0.8,9.6"}, {purchaseLine, "2,16,3,85,255"}}, true);
    // PP paper ordered, due in four days; four rolls of it came yesterday.
    desk_.sitDown(1, at(3, "09:40"));
    const qint64 order = editBill(0, 0, "orderid", "orderdetailid", QStringLiteral("billdate,opid,providerid,departmentid,salesmanid,totalqty,totalamt,revdate"),
                                  QStringLiteral("%1,1,7,1,1,10,2550,%2").arg(day(3), day(-4)), {{"goodsid,qty,price,amt", "13,10,255,2550"}}, true);
    desk_.sitDown(1, at(1, "14:00"));
    const qint64 orderLine = id(QStringLiteral("select orderdetailid from pp_orderdetail where orderid=?1"), {order});
    editBill(0, 1, "purchaseid", "purchasedetailid", purchaseColumns, QStringLiteral("%1,1,0,7,1,1,4,1020").arg(day(1)),
             {{purchaseLine + QStringLiteral(",referbillid,referbilltype"), QStringLiteral("2,13,4,255,1020,%1,1").arg(orderLine)}}, true);
    // Two acrylic sheets of the first receipt sent back (采购退货).
    desk_.setTime(at(1, "16:30"));
    const qint64 sheets = id(QStringLiteral("select purchasedetailid from pp_purchasedetail where purchaseid=?1 and goodsid=14"), {firstReceipt});
    editBill(0, 1, "purchaseid", "purchasedetailid", purchaseColumns, QStringLiteral("%1,1,1,7,1,1,2,356").arg(day(1)),
             {{purchaseLine + QStringLiteral(",referbillid,referbilltype"), QStringLiteral("2,14,2,178,356,%1,2").arg(sheets)}}, true);
}

const QString orderColumns = QStringLiteral("billdate,opid,servicetypeid,customerid,linkman,phone,adr,chargetypeid,sourceid,priorityid,"
                                            "departmentid,salesmanid,remark,examt,discamt,payamt2,b_design,b_work,b_ex_is");
const QString orderLine = QStringLiteral("goodsid,content,width,height,number,qty,price,amt,designid,myprocess,remark,costprice,providerid,"
                                         "outprice,calctype,acreage");

// A new order as 业务开单 saves it, written at the time given; gives its id.
qint64 DemoBills::order(int daysAgo, const char *time, const QString &cols, const QString &vals, const Lines &lines)
{
    desk_.setTime(at(daysAgo, time));
    return soNew(0, "servicedetailid", cols, moment(daysAgo, time) + QLatin1Char(',') + vals, lines);
}

void DemoBills::ordersAndQuotes()
{
    enum Move { Confirm = 1, DesignDone = 4, WorkDone = 6, Materials = 7, Delivered = 13, Settle = 14, Audited = 23, ProductionStaff = 25,
                StockOut = 107 };
    const QString quoteColumns = QStringLiteral("billdate,opid,servicetypeid,customerid,linkman,phone,adr,salesmanid,departmentid");
    const QString quoteLine = QStringLiteral("goodsid,content,width,height,number,qty,price,amt,myprocess,providerid,outprice,calctype");
    // A quote the factory has not answered yet, and one the drinks company took.
    desk_.sitDown(2, at(1, "16:00"));
    soNew(2, "quotedetailid", quoteColumns,
          moment(1, "16:00") + QStringLiteral(",2,3,6,'郑厂长','0591-22880011','福州市晋安区岳峰镇工业区',2,1"),
          {{quoteLine, "5,'厂区标识不锈钢字',0.5,0.5,20,20,260,2600,0,11,240,3"}});
    desk_.setTime(at(5, "11:20"));
    const qint64 quote = soNew(2, "quotedetailid", quoteColumns,
                               moment(5, "11:20") + QStringLiteral(",2,1,1,'陈经理','0591-87654321','福州市仓山区金山大道88号',2,1"),
                               {{quoteLine, "4,'门头发光字',1,0.6,8,8,380,3040,0,10,350,3"}});

    // Order 1: made of the quote; the letters made wider and a base board added before it went
    // to the designer.
    desk_.setTime(at(2, "10:12"));
    move(2, Confirm, quote);
    const qint64 sign = id(QStringLiteral("select max(serviceid) from ss_service"));
    desk_.setTime(at(2, "10:20"));
    soEdit(0, sign, "servicedetailid", QStringLiteral("chargetypeid=2,sourceid=1,priorityid=2,remark='门头改造'"),
           {{orderLine, "6,'门头招牌底板',6000,1200,1,1,280,2016,3,1,'',180,null,0,2,7.2"}},
           changedLine(QStringLiteral("servicedetailid"), id(QStringLiteral("select min(servicedetailid) from ss_servicedetail where serviceid=?1"), {sign}),
                       QStringLiteral("content='闽江饮料 门头发光字',width=1.5,amt=4560,designid=3,costprice=300")));
    desk_.setTime(at(2, "11:00"));
    move(0, Confirm, sign);

    // Order 2: outdoor prints for the culture bureau, designed, made and delivered, waiting for
    // its settlement.
    const qint64 prints = order(15, "14:30", orderColumns, "2,2,2,'林科长','0591-87001234','福州市鼓楼区杨桥东路15号',1,3,1,1,2,'',0,0,0,1,1,1",
                                {{orderLine, "1,'文体节户外喷绘',3000,2000,10,10,15,900,3,1,'',8,null,0,2,6"}});
    int daysAgo = 14;
    for (const int action : {Confirm, DesignDone, WorkDone, Delivered}) {
        desk_.setTime(at(daysAgo--, "16:00"));
        move(0, action, prints);
    }

    // Order 3: roll-up banners and cards for the supermarket's anniversary, settled on account
    // (月结) and ended.
    desk_.sitDown(1, at(40, "09:05"));
    const qint64 banners =
        order(40, "09:05", orderColumns, "1,4,4,'吴店长','0591-83216677','福州市晋安区福新中路99号',3,2,1,1,2,'',0,0,0,1,1,1",
              {{orderLine, "7,'店庆易拉宝',800,2000,1,10,120,1200,3,1,'',55,null,0,0,0"},
               {orderLine, "9,'店长名片',90,54,2,2,30,60,null,1,'2盒',10,null,0,1,0"}});
    int step = 0;
    for (const int action : {Confirm, DesignDone, WorkDone, Delivered}) {
        desk_.setTime(at(40 - step / 2, step % 2 == 0 ? "11:00" : "17:00"));
        move(0, action, banners);
        ++step;
    }
    desk_.setTime(at(38, "15:00"));
    move(0, Settle, banners, QStringLiteral("invoiceid=1,chargetypeid=3,chargedate=%1,payamt=0").arg(day(38)));
    desk_.setTime(at(37, "10:00"));
    move(0, Audited, banners);

    // Order 4: taken this morning, the customer brought his own design.
    order(0, "08:45", orderColumns,
          "1,1,5,'王小明','13905910001','福州市鼓楼区五四路210号',1,null,null,1,2,'客户自带设计稿',0,0,200,0,1,0",
          {{orderLine, "17,'门头灯箱LED模组',0,0,1,200,1.5,300,null,1,'',0.8,null,0,0,0"},
           {orderLine, "15,'门头不锈钢板',1220,2440,1,1,420,420,null,1,'',320,null,0,0,0"}});

    // Order 5: signs for the shopping centre, in the workshop: its materials taken out of stock
    // by the stock-out bill made from them, audited in the stock list.
    desk_.sitDown(2, at(7, "11:00"));
    const qint64 signs = order(7, "11:00", orderColumns, "2,2,3,'黄主任','0591-83338888','福州市台江区鼓山路1号',2,null,null,1,2,'',0,0,0,1,1,1",
                               {{orderLine, "16,'指示牌铝塑板底板',1220,2440,1,4,120,480,3,1,'',85,null,0,0,0"},
                                {orderLine, "19,'指示牌LED灯带',0,0,1,10,12,120,3,1,'',6,null,0,0,0"}});
    desk_.setTime(at(7, "14:00"));
    move(0, Confirm, signs);
    desk_.setTime(at(6, "10:00"));
    move(0, DesignDone, signs);
    desk_.sitDown(4, at(5, "09:00"));
    productionRows(signs, Materials, 2, 1, "goodsdetailid",
                   {{"storeid,goodsid,qty,price,amt,remark", "2,16,4,85,340,''"}, {"storeid,goodsid,qty,price,amt,remark", "1,19,10,6,60,''"}});
    productionRows(signs, ProductionStaff, 5, 4, "staffdetailid", {{"typeflag,staffid,remark", "2,4,'主做'"}});
    desk_.setTime(at(5, "09:30"));
    move(0, StockOut, signs);
    desk_.sitDown(1, at(5, "10:00"));
    listAudit(2, 0, "inoutid", id(QStringLiteral("select inoutid from st_inout where referbilltype=22 and referbillid=?1"), {signs}));

    // Order 6: roll-up stands for the machine works, made and waiting for the delivery.
    desk_.sitDown(2, at(10, "15:20"));
    const qint64 stands =
        order(10, "15:20", orderColumns, "2,4,6,'郑厂长','0591-22880011','福州市晋安区岳峰镇工业区',3,null,null,1,2,'周末安装',100,0,200,0,1,1",
              {{orderLine, "20,'展厅易拉宝架',0,0,1,10,45,450,3,1,'送货上门',25,null,0,0,0"}});
    desk_.setTime(at(10, "16:00"));
    move(0, Confirm, stands);
    desk_.setTime(at(8, "17:00"));
    move(0, WorkDone, stands);

    // Order 7: acrylic sheets sold over the counter, settled with 300 received in cash (the
    // settlement's receipt), waiting for the audit.
    desk_.sitDown(1, at(25, "10:30"));
    const qint64 sheets = order(25, "10:30", orderColumns, "1,1,4,'吴店长','0591-83216677','福州市晋安区福新中路99号',1,null,null,1,2,'',0,20,0,0,0,0",
                                {{orderLine, "14,'亚克力板 3mm',1220,2440,1,2,260,520,null,1,'',178,null,0,0,0"}});
    desk_.setTime(at(25, "11:00"));
    move(0, Confirm, sheets);
    desk_.setTime(at(24, "16:00"));
    move(0, Settle, sheets, QStringLiteral("chargetypeid=1,chargedate=%1,payamt=300").arg(day(24)));

    // The luminous letters of order 1 made by the acrylic works: audited, 500 paid by transfer.
    desk_.sitDown(2, at(1, "10:00"));
    soNew(1, "outdetailid",
          QStringLiteral("billdate,servicetypeid,providerid,opid,departmentid,salesmanid,rv_orderdate,remark,totalqty,totalamt,examt,discamt,"
                         "factamt,payamt,chargetypeid,chargedate,referbilltype,referbillid"),
          QStringLiteral("%1,1,10,2,1,2,%2,'门头发光字外协',8,2800,0,0,2800,500,2,%3,1,%4").arg(moment(1, "10:00"), day(-3), day(1)).arg(sign),
          {{"goodsid,content,width,height,number,qty,price,amt,calctype,acreage", "4,'闽江饮料 门头发光字',1.5,0.6,8,8,350,2800,0,0"}}, 1);
}

// A receipt (kind 0) or payment (kind 1) as 收款开单/付款开单 saves it: the partner, the
// sort (chargetype), 应收/应付, 优惠, 实收/实付, the method and account, the lines (open item,
// amount); audited at once when audit is set.
const QString receiptColumns = QStringLiteral("billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargetypeid,chargeaccountid,"
                                              "departmentid,salesmanid,remark");
const QString paymentColumns = QStringLiteral("billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargetypeid,chargeaccountid,"
                                              "departmentid,salesmanid,remark");

void DemoBills::receiptsAndPayments()
{
    const auto openItem = [&](const char *table, qint64 bill) {
        return id(QStringLiteral("select counteractid from ac_counteract where billtable=?1 and billid=?2"), {QLatin1String(table), bill});
    };
    // What is open of an item, less a discount.
    const auto open = [&](qint64 item, int less = 0) {
        return desk_.scalar(QStringLiteral("select totalamt - referamt - ?2 from ac_counteract where counteractid=?1"), {item, less}).toString();
    };
    const auto line = [](qint64 item, const QString &amt) { return Line{QStringLiteral("counteractid,amt"), QStringLiteral("%1,%2").arg(item).arg(amt)}; };
    // The supermarket's roll-up banners (settled on account) paid whole by bank transfer, 10 off.
    desk_.sitDown(1, at(20, "14:00"));
    const qint64 banners = openItem("ss_service", id(QStringLiteral("select min(serviceid) from ss_service where customerid=4 and billstate>=5")));
    const QString bannersOpen = open(banners);
    editBill(3, 0, "chargeid", "chargedetailid", receiptColumns,
             QStringLiteral("0,0,%1,%2,10,%3,1,4,2,2,1,1,'店庆易拉宝货款'").arg(day(20), bannersOpen, open(banners, 10)), {line(banners, bannersOpen)},
             true);
    // Part of its acrylic sheets in cash, audited in 收付款查询.
    desk_.sitDown(2, at(3, "11:30"));
    const qint64 sheets = openItem("ss_service", id(QStringLiteral("select max(serviceid) from ss_service where customerid=4 and billstate>=5")));
    const qint64 cash = editBill(3, 0, "chargeid", "chargedetailid", receiptColumns,
                                 QStringLiteral("0,0,%1,100,0,100,2,4,1,1,1,2,'亚克力板尾款（部分）'").arg(day(3)), {line(sheets, QStringLiteral("100"))},
                                 false);
    desk_.sitDown(1, at(3, "17:00"));
    listAudit(3, 0, "chargeid", cash);
    // The second cloth receipt paid to the material dealer by bank.
    desk_.sitDown(1, at(2, "10:00"));
    const qint64 cloth = openItem("pp_purchase", id(QStringLiteral("select max(purchaseid) from pp_purchase where providerid=12")));
    const QString clothOpen = open(cloth);
    editBill(3, 1, "chargeid", "chargedetailid", paymentColumns,
             QStringLiteral("1,2,%1,%2,0,%2,1,12,2,2,1,1,'喷绘布货款'").arg(day(2), clothOpen), {line(cloth, clothOpen)}, true);
    // An advance from the machine works for its stands, and one paid to the light-box maker.
    desk_.sitDown(2, at(4, "15:00"));
    editBill(3, 0, "chargeid", "chargedetailid", receiptColumns, QStringLiteral("0,1,%1,500,0,500,2,6,1,1,1,2,'展厅易拉宝预收款'").arg(day(4)), {}, true);
    desk_.sitDown(1, at(9, "09:30"));
    editBill(3, 1, "chargeid", "chargedetailid", paymentColumns, QStringLiteral("1,3,%1,1000,0,1000,1,13,2,2,1,1,'灯箱加工预付款'").arg(day(9)), {},
             true);
}

} // namespace

void addDemoBills(DemoDesk &desk, const QDate &today)
{
    DemoBills(desk, today).write();
    addDemoLoans(desk, today);
    addDemoCashBills(desk, today);
    addDemoOffsets(desk, today);
}

} // namespace xh::server
