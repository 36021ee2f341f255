// Bills that move money, sent over real HTTP as their windows send them and audited, for the
// tests of the windows that show what the books made of them: receipts and payments (advances
// or settling open items), other income and expense, a purchase receipt with 本次现结 and an order's 结算收款 with money
// received now.
#pragma once

#include "testday.h"
#include "testserver.h"

#include "core/database.h"

#include <QJsonArray>
#include <QStringList>
#include <QTest>

namespace xh::test {

class MoneyBooks {
public:
    MoneyBooks(TestServer &srv) : srv_(srv), admin_(srv.port())
    {
        if (admin_.login(srv.demo().adminStaffId, AdminPassword).at(0) != QLatin1String("0"))
            qFatal("the administrator cannot sign in");
    }

    // A receipt (kind 0) or payment (kind 1) of the partner into or out of the account: an
    // advance (chargetype 1 or 3) without lines, or settling (0 or 2) the items at the amounts;
    // audited unless audit is false. Its chargeid.
    qint64 charge(int kind, int chargeType, qint64 company, int account, const QString &amount, const QString &discount,
                  const QList<QPair<qint64, QString>> &lines = {}, bool audit = true)
    {
        const bool receipt = kind == 0;
        const QString fact = QString::number(amount.toDouble() - discount.toDouble());
        const QString cols = receipt ? QStringLiteral("billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid")
                                     : QStringLiteral("billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargeaccountid");
        const QString vals = QStringLiteral("%1,%2,'%3',%4,%5,%6,%7,%8,%9")
                                 .arg(kind)
                                 .arg(chargeType)
                                 .arg(testDay().toString(Qt::ISODate), amount, discount, fact)
                                 .arg(srv_.demo().adminStaffId)
                                 .arg(company)
                                 .arg(account);
        QStringList inserts;
        for (const auto &[item, amt] : lines)
            inserts << QStringLiteral("counteractid,amt") << QStringLiteral("%1,%2").arg(item).arg(amt) << QStringLiteral("chargedetailid=0")
                    << QString() << QStringLiteral("chargedetailid");
        return saved(QStringLiteral("AA_EditBill"),
                     {texts({"3", QString::number(kind), "1", "0", "chargeid", cols, vals, me(), audit ? "1" : "0", "0", "1"}),
                      texts({QString::number(inserts.size() / 5)}), texts(inserts), texts({"0"}), null(), texts({"0"}), null()});
    }

    // An audited other income (billtype 0) or expense (1) of one line of the settlement item,
    // into or out of the account; its cashid.
    qint64 cash(int billType, int account, qint64 item, const QString &amount)
    {
        return saved(QStringLiteral("AA_EditBill"),
                     {texts({"3", QString::number(2 + billType), "1", "0", "cashid", "billtype,billdate,amt,opid,chargeaccountid",
                             QStringLiteral("%1,'%2',%3,%4,%5").arg(billType).arg(testDay().toString(Qt::ISODate), amount, me()).arg(account),
                             me(), "1", "0", "1"}),
                      texts({"1"}),
                      texts({"chargeitemid,amt", QStringLiteral("%1,%2").arg(item).arg(amount), "cashdetailid=0", "", "cashdetailid"}), texts({"0"}),
                      null(), texts({"0"}), null()});
    }

    // An audited purchase receipt of one line from the provider, with paid of it paid now by
    // the settlement method, dated billDate (the test day when empty; a day and a time are
    // taken as well); its purchaseid.
    qint64 purchasePaidNow(qint64 provider, const QString &amount, const QString &paid, int method, const QString &billDate = {})
    {
        const qint64 goods = srv_.db().scalar(QStringLiteral("select min(goodsid) from aa_goods where goodsflag=2 and useflag=0")).toLongLong();
        const qint64 store = srv_.db().scalar(QStringLiteral("select min(storeid) from aa_store where useflag=0")).toLongLong();
        return saved(QStringLiteral("AA_EditBill"),
                     {texts({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid,totalqty,totalamt,payamt,chargetypeid",
                             QStringLiteral("'%1',%2,0,%3,1,%4,%5,%6")
                                 .arg(dated(billDate), me())
                                 .arg(provider)
                                 .arg(amount, paid)
                                 .arg(method),
                             me(), "1", "0", "1"}),
                      texts({"1"}),
                      texts({"storeid,goodsid,qty,price,amt", QStringLiteral("%1,%2,1,%3,%3").arg(store).arg(goods).arg(amount),
                             "purchasedetailid=0", "", "purchasedetailid"}),
                      texts({"0"}), null(), texts({"0"}), null()});
    }

    // An audited outsourcing bill of one line (product 4) from the processor for amount, with
    // paid of it paid now by the settlement method, written at billDate (a day and a time, as
    // the outsourcing entry writes it); its outid.
    qint64 outsourcingPaidNow(qint64 processor, const QString &billDate, const QString &amount, const QString &paid, int method)
    {
        const QStringList line{QStringLiteral("goodsid,content,qty,price,amt,calctype"), QStringLiteral("4,'外协喷绘',1,%1,%1,0").arg(amount),
                               QStringLiteral("outdetailid=0"), QString(), QStringLiteral("outdetailid")};
        return saved(QStringLiteral("SO_EditBill"),
                     {texts({"1", "1", "billdate,providerid,opid,totalqty,totalamt,factamt,payamt,chargetypeid,chargedate",
                             QStringLiteral("'%1',%2,%3,1,%4,%4,%5,%6,'%7'")
                                 .arg(billDate)
                                 .arg(processor)
                                 .arg(me(), amount, paid)
                                 .arg(method)
                                 .arg(billDate.left(10)),
                             "1", "0", "1", me()}),
                      texts({"1"}), texts(line), texts({"0"}), null(), texts({"0"}), null()});
    }

    // A business order of the customer for amount, settled (结算收款) with paid received now by
    // the settlement method, written at billDate (the test day when empty); its serviceid.
    qint64 orderSettled(qint64 customer, const QString &amount, const QString &paid, int method, const QString &billDate = {})
    {
        const QStringList line{QStringLiteral("goodsid,content,qty,price,amt"), QStringLiteral("4,'门头',1,%1,%1").arg(amount),
                               QStringLiteral("servicedetailid=0"), QString(), QStringLiteral("servicedetailid")};
        const qint64 id = saved(QStringLiteral("SO_EditBill"),
                                {texts({"0", "1", "billdate,customerid,opid",
                                        QStringLiteral("'%1',%2,%3").arg(dated(billDate)).arg(customer).arg(me()), "0",
                                        "0", "1", me()}),
                                 texts({"1"}), texts(line), texts({"0"}), null(), texts({"0"}), null()});
        srv_.db().exec(QStringLiteral("update ss_service set billstate=4, totalamt=?2, factamt=?2, payamt2=0, customerid=?3 where serviceid=?1"),
                       {id, amount.toDouble(), customer});
        const QString set = QStringLiteral("chargedate='%1',payamt=%2,chargetypeid=%3").arg(testDay().toString(Qt::ISODate), paid).arg(method);
        saved(QStringLiteral("SO_EditBill"), {texts({"0", "2", "", set, "14", QString::number(id), "0", me()}), null(), null(), null(), null(), null(), null()});
        return id;
    }

    TestClient &admin() { return admin_; }

private:
    QString me() const { return QString::number(srv_.demo().adminStaffId); }
    static QString dated(const QString &billDate) { return billDate.isEmpty() ? testDay().toString(Qt::ISODate) : billDate; }
    static QJsonArray texts(const QStringList &s) { return TestClient::texts(s); }
    static QJsonValue null() { return QJsonValue(QJsonValue::Null); }
    qint64 saved(const QString &method, const QJsonArray &request)
    {
        const HttpReply r = admin_.call(method, request);
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("%s refused: %d %s %s", qPrintable(method), r.status, qPrintable(r.at(0)), qPrintable(r.error()));
        return r.at(1).toLongLong();
    }

    TestServer &srv_;
    TestClient admin_;
};

} // namespace xh::test
