// The demo's money moved without a trading partner's open items, written at the desk as
// 账户转账开单, 其它收入 and 费用开支 save them (AA_EditBill 3/4, 3/2, 3/3), counted back from today:
// - cash drawn from the basic bank account for the till (D-15, audited), and the takings of the
//   week paid back into it (today, waiting for its audit);
// - the rent of the sub-let shop front with the scrap sold (D-10, audited), the rent of the
//   next month written today and not yet audited;
// - water, power and office supplies paid in cash (D-5, audited), a taxi written today and not
//   yet audited.
#include "demo_cash.h"

#include "demodesk.h"

#include "common/money.h"
#include "common/sqltext.h"

#include <QJsonArray>

namespace xh::server {

namespace {

QJsonArray cashTexts(const QStringList &items)
{
    QJsonArray a;
    for (const QString &s : items)
        a.append(s);
    return a;
}

class DemoCash {
public:
    DemoCash(DemoDesk &desk, const QDate &today) : desk_(desk), today_(today) {}

    void write()
    {
        desk_.sitDown(1, at(15, "09:10"));
        transfer(15, 2, 1, "5000", "'备用金'", true);
        desk_.sitDown(2, at(10, "16:00"));
        cash(2, 10, 1, {{1, "1200", "'门面转租'"}, {2, "85.5", "'废料'"}}, "'十一月房租及废料'", true);
        desk_.sitDown(1, at(5, "11:00"));
        cash(3, 5, 1, {{3, "320", "'十一月水电'"}, {4, "158", "'打印纸、墨盒'"}}, "'水电费及办公用品'", true);
        desk_.sitDown(2, at(0, "17:30"));
        transfer(0, 1, 2, "3000", "'本周营业款存行'", false);
        cash(2, 0, 1, {{1, "1200", "'门面转租'"}}, "'十二月房租'", false);
        cash(3, 0, 1, {{5, "60", "'送货打车'"}}, "'交通费'", false);
    }

private:
    struct Line {
        int item;
        const char *amt;
        const char *remark;
    };

    DemoDesk &desk_;
    QDate today_;

    QDateTime at(int daysAgo, const char *time) const
    {
        return QDateTime(today_.addDays(-daysAgo), QTime::fromString(QLatin1String(time), QStringLiteral("HH:mm")));
    }
    QString day(int daysAgo) const { return sqlLiteral(today_.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd"))); }
    QString me() const { return QString::number(desk_.staffId()); }

    void transfer(int daysAgo, int out, int in, const char *amt, const char *remark, bool audit)
    {
        QJsonArray p{cashTexts({"3", "4", "1", "0", "bankmoveid", "billdate,opid,outchargeaccountid,inchargeaccountid,amt,departmentid,salesmanid,remark",
                            QStringLiteral("%1,%2,%3,%4,%5,1,%2,%6").arg(day(daysAgo), me()).arg(out).arg(in).arg(QLatin1String(amt), QString::fromUtf8(remark)),
                            me(), audit ? "1" : "0", "0", "0"})};
        for (int i = 0; i < 6; ++i)
            p << QJsonValue();
        desk_.write(QStringLiteral("AA_EditBill"), p);
    }
    // An income (kind 2) or expense (kind 3) bill of the items' lines, its amount their sum.
    void cash(int kind, int daysAgo, int account, const QList<Line> &lines, const char *remark, bool audit)
    {
        Money total;
        QStringList inserts;
        for (const Line &l : lines) {
            total += *Money::parse(QString::fromLatin1(l.amt));
            inserts << QStringLiteral("chargeitemid,amt,remark") << QStringLiteral("%1,%2,%3").arg(l.item).arg(QLatin1String(l.amt), QString::fromUtf8(l.remark))
                    << QStringLiteral("cashdetailid=0") << QString() << QStringLiteral("cashdetailid");
        }
        QJsonArray p{cashTexts({"3", QString::number(kind), "1", "0", "cashid", "billtype,billdate,amt,opid,chargeaccountid,departmentid,salesmanid,remark",
                            QStringLiteral("%1,%2,%3,%4,%5,1,%4,%6").arg(kind - 2).arg(day(daysAgo), total.toString(), me()).arg(account).arg(QString::fromUtf8(remark)),
                            me(), audit ? "1" : "0", "0", "1"})};
        p << cashTexts({QString::number(lines.size())}) << cashTexts(inserts) << cashTexts({"0"}) << QJsonValue() << cashTexts({"0"}) << QJsonValue();
        desk_.write(QStringLiteral("AA_EditBill"), p);
    }
};

} // namespace

void addDemoCashBills(DemoDesk &desk, const QDate &today)
{
    DemoCash(desk, today).write();
}

} // namespace xh::server
