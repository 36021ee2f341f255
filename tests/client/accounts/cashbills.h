// Income and expense bills sent over real HTTP as their windows send them (AA_EditBill module 3,
// kind 2 income / 3 expense, the lines' inserts), audited and unaudited as 收入费用查询 does, and
// an account's balance as the server gives it: for the tests of the income and expense editor
// and query.
#pragma once

#include "testday.h"
#include "testserver.h"

#include "client/foundation/helpers/RowFetching.h"

#include "common/money.h"

#include <QDate>
#include <QJsonArray>
#include <QStringList>
#include <QTest>

namespace xh::test {

class CashBills {
public:
    // The demo's settlement items: 房租收入 (1) and 废料收入 (2) of income, 水电费 (3) and 办公用品 (4)
    // of expense.
    static constexpr int Rent = 1, Scrap = 2, Power = 3, Office = 4;

    explicit CashBills(TestServer &srv) : srv_(srv), admin_(srv.port())
    {
        if (admin_.login(srv.demo().adminStaffId, AdminPassword).at(0) != QLatin1String("0"))
            qFatal("the administrator cannot sign in");
    }

    struct Line {
        int item;
        const char *amount;
        const char *remark = "";
    };

    // A bill of billType (0 income, 1 expense) into or out of the account, its amt the lines'
    // sum, with more header columns and values when given; audited at once when audit is set.
    // Its cashid.
    qint64 store(int billType, int account, const QList<Line> &lines, bool audit = false, const QString &moreCols = QString(),
                 const QString &moreVals = QString())
    {
        xh::Money total;
        QStringList inserts;
        for (const Line &l : lines) {
            total += *xh::Money::parse(QString::fromLatin1(l.amount));
            const QString remark = QString::fromUtf8(l.remark);
            inserts << (remark.isEmpty() ? QStringLiteral("chargeitemid,amt") : QStringLiteral("chargeitemid,amt,remark"))
                    << QStringLiteral("%1,%2").arg(l.item).arg(QString::fromLatin1(l.amount)) +
                           (remark.isEmpty() ? QString() : QStringLiteral(",'%1'").arg(remark))
                    << QStringLiteral("cashdetailid=0") << QString() << QStringLiteral("cashdetailid");
        }
        QString cols = QStringLiteral("billtype,billdate,amt,opid,chargeaccountid");
        QString vals = QStringLiteral("%1,'%2',%3,%4,%5").arg(billType).arg(testDay().toString(Qt::ISODate), total.toString(), me()).arg(account);
        if (!moreCols.isEmpty()) {
            cols += QLatin1Char(',') + moreCols;
            vals += QLatin1Char(',') + moreVals;
        }
        const HttpReply r = admin_.call(QStringLiteral("AA_EditBill"),
                                        {texts({"3", kind(billType), "1", "0", "cashid", cols, vals, me(), audit ? "1" : "0", "0", "1"}),
                                         texts({QString::number(lines.size())}), texts(inserts), texts({"0"}), null(), texts({"0"}), null()});
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("the cash bill was refused: %d %s %s", r.status, qPrintable(r.at(0)), qPrintable(r.error()));
        return r.at(1).toLongLong();
    }

    // 审核 of 收入费用查询 (the list audit) and 反审核; the server's error text ("" on success).
    QString audit(int billType, qint64 id)
    {
        return admin_
            .call(QStringLiteral("AA_EditBill"), {texts({"3", kind(billType), "0", QString::number(id), "cashid", "", "", me(), "1", "0", "0"}),
                                                  null(), null(), null(), null(), null(), null()})
            .at(0);
    }
    QString unaudit(int billType, qint64 id)
    {
        return admin_.call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{QJsonValue(texts({"3", "0", kind(billType), QString::number(id), me()}))}).at(0);
    }

    TestClient &admin() { return admin_; }

    // The account's balance as the server reads it out of the books (v_aa_chargeaccount), over
    // the client's own connection.
    static xh::Money balance(int account)
    {
        const std::optional<xh::DataSet> rows =
            xh::client::FetchDataSet(0, QStringLiteral("v_aa_chargeaccount"), QStringLiteral("chargeaccountid,amt"),
                                     QStringLiteral("chargeaccountid asc"), 1, QStringLiteral("chargeaccountid=") + QString::number(account));
        if (!rows || rows->rowCount() != 1)
            qFatal("the account cannot be read");
        return xh::Money::fromStored(rows->value(0, QStringLiteral("amt"))).value_or(xh::Money::whole(-999999));
    }

private:
    static QString kind(int billType) { return QString::number(billType + 2); }
    QString me() const { return QString::number(srv_.demo().adminStaffId); }
    static QJsonArray texts(const QStringList &s) { return TestClient::texts(s); }
    static QJsonValue null() { return QJsonValue(QJsonValue::Null); }

    TestServer &srv_;
    TestClient admin_;
};

} // namespace xh::test
