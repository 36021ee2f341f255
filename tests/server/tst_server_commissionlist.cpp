// The staff commission list's lines through HTTP (v_oa_dispatchdetail, AA_Delete1 of
// ac_dispatchdetail): a line of a business order is audited exactly while its order is
// (业务结束), a line of the list as entered; the list's 删除 takes a reward/penalty line of its
// own under 1700906 and never a line of an order, whoever asks; an operator held to a
// department does not see the lines of the orders out of his sight.
#include "orderfixture.h"

using namespace xh::test;

namespace {

// The params of a method of one request array (braces around one array would copy it).
QJsonArray listParams(const QJsonArray &request)
{
    QJsonArray params;
    params.append(request);
    return params;
}

} // namespace

class TstServerCommissionList : public QObject, public OrderFixture {
    Q_OBJECT

    int lineOf(int source, int sourceId, double amount)
    {
        db().exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, amt, billstate) "
                                 "values (?1, ?2, 1, '2026-12-10', 2, ?3, ?4)"),
                  {source, sourceId, amount, source == 20 ? 1 : 0});
        return number(QStringLiteral("select max(dispatchdetailid) from ac_dispatchdetail"));
    }
    QString states(const QString &where)
    {
        const HttpReply r = admin->call(QStringLiteral("AA_GetDataSet"),
                                        listParams(arr({"0", "v_oa_dispatchdetail a", "dispatchdetailid,billstate", "dispatchdetailid asc", "1", where})));
        QStringList out;
        if (r.status != 200)
            qWarning() << r.error();
        for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray())
            out << QString::number(row.toArray().at(1).toInt());
        return out.join(QLatin1Char(','));
    }

    // The lines of the list's view the client is given, by key.
    QString listed(TestClient &c, const QString &where)
    {
        const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"),
                                   listParams(arr({"0", "v_oa_dispatchdetail a", "dispatchdetailid", "dispatchdetailid asc", "1", where})));
        if (r.status != 200)
            qWarning() << r.error();
        QStringList out;
        for (const QJsonValue &row : r.result().toObject().value(QStringLiteral("rows")).toArray())
            out << QString::number(row.toArray().at(0).toInt());
        return out.join(QLatin1Char(','));
    }

private slots:
    void initTestCase() { start(); }
    void cleanupTestCase() { stop(); }

    void anOrdersLinesAreAuditedWhileTheOrderIs()
    {
        const int order = orderIn(5);
        const int line = lineOf(0, order, 30);
        const int own = lineOf(20, 0, 50);
        const QString where = QStringLiteral("a.dispatchdetailid in (%1,%2)").arg(line).arg(own);
        QCOMPARE(states(where), QStringLiteral("0,1"));
        db().exec(QStringLiteral("update ss_service set billstate=6 where serviceid=?1"), {order});
        QCOMPARE(states(where), QStringLiteral("1,1"));
        QCOMPARE(states(where + QStringLiteral(" and a.billstate=1")), QStringLiteral("1,1"));
        db().exec(QStringLiteral("update ss_service set billstate=5 where serviceid=?1"), {order});
        QCOMPARE(states(where + QStringLiteral(" and a.billstate=1")), QStringLiteral("1"));
    }

    // An operator held to a department sees the lines of its orders and the list's own lines,
    // never a line of an order of another department.
    void aLineOfAnOrderOutOfSightIsNotListed()
    {
        const int seen = lineOf(0, orderIn(6, 1), 10);
        const int hidden = lineOf(0, orderIn(6, 2), 20);
        const int own = lineOf(20, 0, 30);
        const QString where = QStringLiteral("a.dispatchdetailid in (%1,%2,%3)").arg(seen).arg(hidden).arg(own);
        auto clerk = operatorWith({"1700903"}, {1});
        QCOMPARE(listed(*clerk, where), QStringLiteral("%1,%2").arg(seen).arg(own));
        QCOMPARE(listed(*admin, where), QStringLiteral("%1,%2,%3").arg(seen).arg(hidden).arg(own));
    }

    void theListDeletesItsOwnLinesOnly()
    {
        const int order = orderIn(6);
        const int line = lineOf(0, order, 30);
        const int own = lineOf(20, 0, 50);
        const auto del = [&](TestClient &c, const QString &where) {
            return c.call(QStringLiteral("AA_Delete1"), listParams(arr({"ac_dispatchdetail", where})));
        };
        const auto count = [&] { return number(QStringLiteral("select count(*) from ac_dispatchdetail where dispatchdetailid in (%1,%2)").arg(line).arg(own)); };
        auto clerk = operatorWith({"1700903"});
        auto deleter = operatorWith({"1700903", "1700906"});
        QVERIFY(!del(*clerk, QStringLiteral("dispatchdetailid=%1").arg(own)).at(0).isEmpty());
        // An order's line is its editor's: the refusal says so, and names no right to add.
        for (TestClient *c : {deleter.get(), admin.get()})
            QCOMPARE(del(*c, QStringLiteral("dispatchdetailid=%1").arg(line)).at(0), QStringLiteral("业务单的提成明细只能在业务审核中修改，不能在此删除！"));
        QVERIFY(!del(*deleter, QString()).at(0).isEmpty());
        QCOMPARE(count(), 2);
        const HttpReply r = del(*deleter, QStringLiteral("dispatchdetailid=%1").arg(own));
        QVERIFY2(r.at(0).isEmpty(), qPrintable(r.at(0)));
        QCOMPARE(count(), 1);
    }
};

QTEST_GUILESS_MAIN(TstServerCommissionList)
#include "tst_server_commissionlist.moc"
