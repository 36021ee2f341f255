// What the tests of business orders share: a fresh server with the administrator signed in,
// orders made through SO_EditBill as the entry form makes them, moves as the stage windows
// send them, and operators signed in with chosen rights and restrictions.
#pragma once

#include "testserver.h"

#include "core/database.h"

#include <QDate>
#include <QTest>
#include <map>

namespace xh::test {

class OrderFixture {
public:
    std::unique_ptr<TestServer> srv;
    std::unique_ptr<TestClient> admin;

    void start(const std::function<void(xh::server::ServerConfig &)> &tweak = {})
    {
        srv = std::make_unique<TestServer>(tweak);
        admin = std::make_unique<TestClient>(srv->port());
        if (admin->login(1, AdminPassword).at(0) != QLatin1String("0"))
            qFatal("the administrator cannot sign in");
        // The product the lines name.
        db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, namecode) values (4, 'CP0004', '写真', 'XZ')"));
    }
    void stop()
    {
        operatorIds.clear();
        admin.reset();
        srv.reset();
    }

    static QJsonArray arr(const QStringList &s) { return TestClient::texts(s); }
    static QJsonValue null() { return QJsonValue(QJsonValue::Null); }

    xh::server::Database &db() { return srv->db(); }
    QString text(const QString &sql) { return db().scalar(sql).toString(); }
    int number(const QString &sql) { return db().scalar(sql).toInt(); }
    int stageOf(int serviceId) { return number(QStringLiteral("select billstate from ss_service where serviceid=%1").arg(serviceId)); }

    // Every row of the order tables and the operation log, as one text.
    QString everything()
    {
        return rowsOf({"ss_service", "ss_servicedetail", "ss_quote", "ss_quotedetail", "ss_staffdetail", "ss_goodsdetail", "ss_docdetail",
                       "ac_dispatchdetail", "aa_oplog"});
    }
    // Every row of the tables, as one text.
    QString rowsOf(std::initializer_list<const char *> tables)
    {
        QString out;
        for (const char *t : tables)
            out += rowsOf(QLatin1String(t));
        return out;
    }
    QString rowsOf(const QString &table)
    {
        QString out = table + QLatin1Char(':');
        for (const QVariantList &row : db().query(QStringLiteral("select * from %1 order by 1").arg(table)).rows) {
            for (const QVariant &v : row)
                out += (v.isNull() ? QStringLiteral("<null>") : v.toString()) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }
    // Every row of every table of the account set, as one text: what a refused call must
    // leave as it found it.
    QString everyRow()
    {
        QString out;
        for (const QVariantList &t : db().query(QStringLiteral("select name from sqlite_master where type='table' "
                                                               "and name not like 'sqlite%' order by name")).rows)
            out += rowsOf(t.value(0).toString());
        return out;
    }

    // SO_EditBill as the forms send it: the header, then counts and statements of inserted,
    // updated and deleted lines (a null statement array when there are none).
    struct Lines {
        QStringList inserts, updates, deletes;
    };
    static QJsonValue statements(const QStringList &s) { return s.isEmpty() ? null() : QJsonValue(arr(s)); }
    HttpReply so(TestClient &c, const QStringList &header, const Lines &l = {})
    {
        return c.call(QStringLiteral("SO_EditBill"),
                      {arr(header), arr({QString::number(l.inserts.size() / 5)}), statements(l.inserts),
                       arr({QString::number(l.updates.size() / 4)}), statements(l.updates), arr({QString::number(l.deletes.size())}),
                       statements(l.deletes)});
    }
    HttpReply so(const QStringList &header, const Lines &l = {}) { return so(*admin, header, l); }

    // A move as the stage windows send it: no change arrays at all.
    HttpReply move(TestClient &c, int action, int id, int kind = 0)
    {
        const auto it = operatorIds.find(&c);
        const QString me = QString::number(it == operatorIds.end() ? 1 : it->second);
        return c.call(QStringLiteral("SO_EditBill"), {arr({QString::number(kind), "0", "", "", QString::number(action), QString::number(id), "0", me}),
                                                      null(), null(), null(), null(), null(), null()});
    }
    HttpReply move(int action, int id, int kind = 0) { return move(*admin, action, id, kind); }

    // A row inserted as CollectDetailChanges writes it.
    static QStringList inserted(const QString &key, const QString &cols, const QString &vals)
    {
        return {cols, vals, key + QStringLiteral("=0"), QString(), key};
    }
    // A detail save as the stage editors send it (使用材料: action 7, slot 1 of two; 制作员: 25,
    // slot 4 of five): the count arrays all "0" but the slot's, the statement arrays null when
    // empty.
    HttpReply detailSave(TestClient &c, int action, int id, int slotCount, int slot, const Lines &l, int me = 1)
    {
        auto counts = [&](qsizetype n) {
            QStringList out;
            for (int i = 0; i < slotCount; ++i)
                out << (i == slot ? QString::number(n) : QStringLiteral("0"));
            return arr(out);
        };
        return c.call(QStringLiteral("SO_EditBill"),
                      {arr({"0", "0", "", "", QString::number(action), QString::number(id), QString::number(slotCount), QString::number(me)}),
                       counts(l.inserts.size() / 5), statements(l.inserts), counts(l.updates.size() / 4), statements(l.updates),
                       counts(l.deletes.size()), statements(l.deletes)});
    }

    static QStringList orderLine(const QString &content, const QString &qty, const QString &key = QStringLiteral("servicedetailid"))
    {
        return {QStringLiteral("goodsid,content,qty,price,amt,myprocess"), QStringLiteral("4,'%1',%2,10,%3,1").arg(content, qty, qty + QStringLiteral("0")),
                key + QStringLiteral("=0"), QString(), key};
    }

    // A new order (kind 0) or quote (kind 2) with two lines; returns its id.
    int newBill(const QString &kind, const QString &cols, const QString &vals, const QString &action = QStringLiteral("0"))
    {
        const QString key = kind == QLatin1String("0") ? QStringLiteral("servicedetailid") : QStringLiteral("quotedetailid");
        const HttpReply r = so({kind, "1", cols, vals, action, "0", "1", "1"}, {orderLine("门头", "2", key) + orderLine("灯箱", "3", key), {}, {}});
        if (!r.at(0).isEmpty())
            qFatal("new bill refused: %s", qPrintable(r.at(0)));
        return r.at(1).toInt();
    }
    int newOrder(const QString &action = QStringLiteral("0"))
    {
        return newBill(QStringLiteral("0"), QStringLiteral("billdate,customerid,opid"), QStringLiteral("'2026-12-13 10:11:12',1,1"), action);
    }
    // An order of the department, with the salesman, in the stage.
    int orderIn(int stage, int department = 1, int salesman = 2)
    {
        const int id = newOrder();
        db().exec(QStringLiteral("update ss_service set billstate=?1, departmentid=?2, salesmanid=?3 where serviceid=?4"),
                  {stage, department, salesman, id});
        return id;
    }

    // The receivable of an order of the customer settled at amount (结算收款 with nothing
    // received now); its counteractid.
    int orderReceivable(int customer, const QString &amount)
    {
        const int id = orderIn(4);
        db().exec(QStringLiteral("update ss_service set totalamt=?2, factamt=?2, payamt2=0, customerid=?3 where serviceid=?1"),
                  {id, amount.toDouble(), customer});
        const HttpReply r = so({"0", "2", "", "chargedate='2026-12-14'", "14", QString::number(id), "0", "1"});
        if (!r.at(0).isEmpty())
            qFatal("settlement refused: %s", qPrintable(r.at(0)));
        return number(QStringLiteral("select counteractid from ac_counteract where billtable='ss_service' and billid=%1").arg(id));
    }
    // The payable of an audited purchase receipt from the partner (one line of product 12 into
    // warehouse 71, which the test makes); its counteractid.
    int purchasePayable(int provider, const QString &amount)
    {
        const HttpReply r = admin->call(
            QStringLiteral("AA_EditBill"),
            {arr({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid,totalqty,totalamt",
                  QStringLiteral("'2026-12-14',1,0,%1,1,%2").arg(provider).arg(amount), "1", "1", "0", "1"}),
             arr({"1"}), arr({"storeid,goodsid,qty,price,amt", QStringLiteral("71,12,1,%1,%1").arg(amount), "purchasedetailid=0", "", "purchasedetailid"}),
             arr({"0"}), null(), arr({"0"}), null()});
        if (!r.at(0).isEmpty())
            qFatal("purchase refused: %s", qPrintable(r.at(0)));
        return number(QStringLiteral("select counteractid from ac_counteract where billtable='pp_purchase' and billid=%1").arg(r.at(1)));
    }
    // The first row of a query, its values as the server reads them, separated by blanks.
    QString row(const QString &sql)
    {
        QStringList out;
        for (const QVariant &v : db().query(sql).rows.value(0))
            out << v.toString();
        return out.join(QLatin1Char(' '));
    }

    // The browse rights of the windows of the order path (报价开单 to 业务查询): what an operator of
    // the orders holds to open them, and to read what they read.
    static QStringList orderWindows()
    {
        return {"0200103", "0300103", "0400103", "0500103", "0600103", "0700103", "0800103", "0900103", "1000103", "1100103"};
    }

    // A permission group holding the codes, and an operator in it, signed in; departments are
    // the rows of aa_staffdepartment he is restricted to.
    std::unique_ptr<TestClient> operatorWith(const QStringList &codes, const QList<int> &departments = {})
    {
        static int groups = 10;
        const int group = ++groups;
        const int staff = srv->addOperatorWith(QStringLiteral("员工%1").arg(group), QStringLiteral("pw"), group, QStringLiteral("组%1").arg(group), codes);
        for (int d : departments)
            db().exec(QStringLiteral("insert into aa_staffdepartment (staffid, departmentid) values (?1, ?2)"), {staff, d});
        auto c = std::make_unique<TestClient>(srv->port());
        if (c->login(staff, QStringLiteral("pw")).at(0) != QLatin1String("0"))
            qFatal("the operator cannot sign in");
        operatorIds[c.get()] = staff;
        return c;
    }
    int idOf(TestClient &c) { return operatorIds.at(&c); }

private:
    std::map<TestClient *, int> operatorIds;
};

} // namespace xh::test
