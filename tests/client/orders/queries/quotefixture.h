// For the quote query and the historical picker: the order lists' fixture (orders of the
// demo and T0001, T0002 in 业务确认) with four quotes of its own in place of the demo's,
// newest first:
//   Q0004  已确认 (confirmed by 赵会计), 门头招牌, salesman 张业务, customer KH0005, factamt 99
//   Q0003  待确认, salesman 李设计, customer KH0004, linkman O'Neil, factamt 300, dated today
//   Q0002  待确认, salesman 张业务, customer KH0001, factamt 120, dated today; lines 喷绘 2×20, 灯箱 1×80
//   Q0001  待确认, salesman 张业务, customer KH0001, factamt 45, dated 2017-05-02; line 名片 3×15
// and the quote editor registered for 修改.
#pragma once

#include "../stages/orderlistfixture.h"

#include "client/frames/bill/BillKinds.h"
#include "client/orders/entry/OrdersEntryRegistration.h"
#include "client/orders/stages/HistoricalOrders.h"
#include "testday.h"

namespace xh::test {

class QuoteFixture : public OrderListFixture {
public:
    QuoteFixture()
    {
        const QString today = testDay().toString(QStringLiteral("yyyy-MM-dd"));
        // The demo's quotes give way to these.
        db().execScript(QStringLiteral("delete from ss_quotedetail; delete from ss_quote;"));
        db().exec(QStringLiteral(
                      "insert into ss_quote (quoteid, billcode, billstate, billdate, opid, customerid, linkman, phone, adr, departmentid, "
                      "salesmanid, empid, empdate, totalqty, totalamt, factamt, remark) values "
                      "(201, 'Q0001', 0, '2017-05-02 10:00:00', 1, 1, '陈经理', '0591-1', '金山大道88号', 1, 2, null, null, 3, 45, 45, ''),"
                      "(202, 'Q0002', 0, ?1 || ' 09:00:00', 1, 1, '陈经理', '0591-2', '金山大道88号', 1, 2, null, null, 3, 120, 120, '加急'),"
                      "(203, 'Q0003', 0, ?1 || ' 11:00:00', 2, 4, 'O''Neil', '0591-3', '福新中路99号', 2, 3, null, null, 1, 300, 300, ''),"
                      "(204, 'Q0004', 1, '2017-05-20 09:00:00', 1, 5, '王小明', '13905910001', '五四路210号', 1, 2, 5, "
                      "'2017-05-21 10:00:00', 1, 99, 99, '')"),
                  {today});
        db().exec(QStringLiteral("insert into ss_quotedetail (quoteid, goodsid, content, qty, price, amt) values "
                                 "(201, 1, '名片', 3, 15, 45), (202, 1, '喷绘', 2, 20, 40), (202, 14, '灯箱', 1, 80, 80), "
                                 "(203, 1, '写真', 1, 300, 300), (204, 1, '门头', 1, 99, 99)"));
        client::RegisterOrderEntryForms(client::Forms());
    }
    ~QuoteFixture()
    {
        client::Forms().remove(client::BillTables::Order);
        client::Forms().remove(client::BillTables::Quote);
        client::Forms().remove(client::HistoricalOrderPickerForm);
        client::Forms().remove(QStringLiteral("N214"));
    }

    // Every row of the quotes, their lines and the orders, as one text.
    QString everythingOfQuotes()
    {
        QString out;
        for (const char *t : {"ss_quote", "ss_quotedetail", "ss_service", "ss_servicedetail"})
            for (const QVariantList &row : db().query(QStringLiteral("select * from %1 order by 1").arg(QLatin1String(t))).rows) {
                for (const QVariant &v : row)
                    out += v.toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        return out;
    }

    int quoteState(const QString &code)
    {
        return db().scalar(QStringLiteral("select billstate from ss_quote where billcode=?1"), {code}).toInt();
    }
};

} // namespace xh::test
