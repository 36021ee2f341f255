// The demo's staff loans and supplementary bills, written at the desk (demodesk.h) as 员工借款开单
// and 补充应收应付开单 send them, audited through the server's own methods, so that the books
// post them as a shop's own:
// - the opening receivable of the machine works (期初应收, D-45, audited: an open item of his)
//   and another payable to the material dealer (其它应付, D-7, audited), an opening payable to
//   the sign maker waiting for its audit (today);
// - a salesman's travel advance in cash (借款, D-15, audited), part of it paid back (还款, D-5,
//   audited), and a new loan waiting for its audit (today).
#include "demo_loans.h"

#include "common/sqltext.h"
#include "demodesk.h"

#include <QJsonArray>

namespace xh::server {

namespace {

class DemoLoans {
public:
    DemoLoans(DemoDesk &desk, const QDate &today) : desk_(desk), today_(today) {}

    void write()
    {
        desk_.sitDown(1, at(45));
        rebate(19, day(45), QStringLiteral("2000"), 6, QStringLiteral("'开业前往来结转'"), true);
        desk_.sitDown(2, at(15));
        loan(1, day(15), QStringLiteral("1500"), 2, QStringLiteral("'晋安区安装出差备用金'"), true);
        desk_.sitDown(1, at(7));
        rebate(120, day(7), QStringLiteral("350"), 7, QStringLiteral("'样品材料运费'"), true);
        desk_.sitDown(2, at(5));
        loan(0, day(5), QStringLiteral("600"), 2, QStringLiteral("'出差结余退回'"), true);
        desk_.sitDown(1, at(0));
        rebate(119, day(0), QStringLiteral("1200"), 8, QStringLiteral("'期初外协加工欠款'"), false);
        loan(1, day(0), QStringLiteral("800"), 3, QStringLiteral("'设计软件培训借款'"), false);
    }

private:
    DemoDesk &desk_;
    QDate today_;

    QDateTime at(int daysAgo) const { return QDateTime(today_.addDays(-daysAgo), QTime(10, 30)); }
    QString day(int daysAgo) const { return sqlLiteral(today_.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd"))); }
    QString me() const { return QString::number(desk_.staffId()); }
    static QJsonArray headerOf(const QStringList &items)
    {
        QJsonArray a;
        for (const QString &s : items)
            a.append(s);
        return a;
    }

    void save(int kind, const char *key, const QString &cols, const QString &vals, bool audit)
    {
        QJsonArray p{headerOf({"3", QString::number(kind), "1", "0", QLatin1String(key), cols, vals, me(), audit ? "1" : "0", "0", "0"})};
        for (int i = 0; i < 6; ++i)
            p << QJsonValue();
        desk_.write(QStringLiteral("AA_EditBill"), p);
    }
    // A 借款 (type 1) or 还款 (0) of the employee in cash (account 1), department 1.
    void loan(int type, const QString &date, const QString &amount, int employee, const QString &remark, bool audit)
    {
        save(8, "loanid", QStringLiteral("billtype,billdate,lamt,ramt,opid,chargetypeid,chargeaccountid,departmentid,salesmanid,remark"),
             QStringLiteral("%1,%2,%3,%4,%5,1,1,1,%6,%7")
                 .arg(type)
                 .arg(date, type == 1 ? amount : QStringLiteral("0"), type == 1 ? QStringLiteral("0") : amount, me())
                 .arg(employee)
                 .arg(remark),
             audit);
    }
    // A supplementary bill of the partner; a payable (chargetype above 100) names its side.
    void rebate(int chargeType, const QString &date, const QString &amount, int company, const QString &remark, bool audit)
    {
        QString cols = QStringLiteral("chargetype,billdate,amt,opid,companyid,departmentid,salesmanid,remark");
        QString vals = QStringLiteral("%1,%2,%3,%4,%5,1,2,%6").arg(chargeType).arg(date, amount, me()).arg(company).arg(remark);
        if (chargeType > 100)
            cols += QStringLiteral(",billtype"), vals += QStringLiteral(",1");
        save(5, "rebateid", cols, vals, audit);
    }
};

} // namespace

void addDemoLoans(DemoDesk &desk, const QDate &today)
{
    DemoLoans(desk, today).write();
}

} // namespace xh::server
