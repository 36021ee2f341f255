// The requests of the stock bill windows as the client sends them (module 2 of AA_EditBill and
// AA_NoPassDelBill), and the fixture the stock tests share: two warehouses and three products
// on a test server, stock brought in by an audited in/out bill.
#pragma once

#include "billscript.h"
#include "testserver.h"

#include <QJsonArray>
#include <QStringList>
#include <functional>
#include <optional>

namespace stocktest {

using xh::test::HttpReply;
using xh::test::TestClient;
using xh::test::TestServer;

// The key columns of each kind (EditBillKind 0 in/out, 1 transfer, 2 stocktaking, 5 adjustment).
inline QString stockHeaderKey(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("inoutid");
    case 1: return QStringLiteral("allotid");
    case 2: return QStringLiteral("balid");
    default: return QStringLiteral("adjustid");
    }
}
inline QString stockLineKey(int kind)
{
    return stockHeaderKey(kind).replace(QStringLiteral("id"), QStringLiteral("detailid"));
}

// An inserted line as CollectDetailChanges writes it: columns, values, key=0, "", key.
inline QStringList stockLine(int kind, const QString &cols, const QString &vals)
{
    return {cols, vals, stockLineKey(kind) + QStringLiteral("=0"), QString(), stockLineKey(kind)};
}

struct StockSave {
    QStringList header;
    QString insertCount = QStringLiteral("0");
    std::optional<QStringList> inserts;
    QString updateCount = QStringLiteral("0");
    std::optional<QStringList> updates;
    QString deleteCount = QStringLiteral("0");
    std::optional<QStringList> deletes;
    bool noArrays = false; // the list's 审核: all six change arrays null

    QJsonArray params() const
    {
        QJsonArray p{TestClient::texts(header)};
        if (noArrays) {
            for (int i = 0; i < 6; ++i)
                p.append(QJsonValue(QJsonValue::Null));
            return p;
        }
        p << TestClient::texts({insertCount}) << xh::test::textsOrNull(inserts) << TestClient::texts({updateCount}) << xh::test::textsOrNull(updates)
          << TestClient::texts({deleteCount}) << xh::test::textsOrNull(deletes);
        return p;
    }
};

// The entry form's save of a new bill (its update and delete statements go as null).
inline StockSave stockNewBill(int kind, const QString &cols, const QString &vals, const QList<QStringList> &lines, bool audit = false,
                              int op = 1)
{
    StockSave s;
    s.header = {"2", QString::number(kind), "1", "0", stockHeaderKey(kind), cols, vals, QString::number(op), audit ? "1" : "0", "0", "1"};
    s.insertCount = QString::number(lines.size());
    QStringList all;
    for (const QStringList &l : lines)
        all << l;
    s.inserts = all;
    return s;
}

// The editor's save: SET list (mode 2, or 0 when empty) and the three kinds of line changes.
inline StockSave stockEditorSave(int kind, qint64 id, const QString &set, const QList<QStringList> &inserts,
                                 const QList<QStringList> &updates, const QStringList &deletes, bool audit = false, int op = 1)
{
    StockSave s;
    s.header = {"2", QString::number(kind), set.isEmpty() ? "0" : "2", QString::number(id), stockHeaderKey(kind), "", set,
                QString::number(op), audit ? "1" : "0", "0", "1"};
    QStringList ins, upd;
    for (const QStringList &l : inserts)
        ins << l;
    for (const QStringList &l : updates)
        upd << l;
    s.insertCount = QString::number(inserts.size());
    s.inserts = ins;
    s.updateCount = QString::number(updates.size());
    s.updates = upd;
    s.deleteCount = QString::number(deletes.size());
    s.deletes = deletes;
    return s;
}

// An editor's line update: SET, key=id, key=0, key=id.
inline QStringList stockLineUpdate(int kind, const QString &set, qint64 lineId)
{
    const QString cond = stockLineKey(kind) + QLatin1Char('=') + QString::number(lineId);
    return {set, cond, stockLineKey(kind) + QStringLiteral("=0"), cond};
}

// The list's 审核 of one row.
inline StockSave stockListAudit(int kind, qint64 id, int op = 1)
{
    StockSave s;
    s.header = {"2", QString::number(kind), "0", QString::number(id), stockHeaderKey(kind), "", "", QString::number(op), "1", "0", "0"};
    s.noArrays = true;
    return s;
}

// AA_NoPassDelBill of the list: op 0 反审核, 1 删除.
inline QJsonArray stockNoPassDel(int kind, int op, qint64 id, int opId = 1)
{
    return {TestClient::texts({"2", QString::number(op), QString::number(kind), QString::number(id), QString::number(opId)})};
}

// Warehouses 1 主仓库 and 2 材料仓; products 1 户外喷绘布 (no stock below zero), 2 LED模组
// (losestock: may go below zero) and 3 亚克力板; in/out types 1 期初入库 (in) and 4 领料出库 (out).
inline void addStockFixture(TestServer &srv)
{
    srv.db().execScript(QStringLiteral(
        "insert into aa_store (storeid, tablecode, name, namecode) values (1, '01', '主仓库', 'ZCK'), (2, '02', '材料仓', 'CLC');"
        "insert into aa_inouttype (inouttypeid, tablecode, name, typeflag) values (1, '01', '期初入库', 0), (4, '04', '领料出库', 1);"
        "insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values "
        "(1, 'CP0012', '户外喷绘布', 2, 0, 0), (2, 'CP0017', 'LED模组', 0, 0, 1), (3, 'CP0014', '亚克力板', 2, 0, 0);"));
}

// The largest whole figure from lo up to hi (not included) that taken() takes, by bisection, for
// a rule that takes every figure up to a bound and none beyond it; -1 when it refuses lo or
// takes hi. Probing as one who looks for a bound would.
inline qint64 largestTaken(const std::function<bool(qint64)> &taken, qint64 lo = 1, qint64 hi = 10'000'000'000LL)
{
    if (!taken(lo) || taken(hi))
        return -1;
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        (taken(mid) ? lo : hi) = mid;
    }
    return lo;
}

inline double stockOf(TestServer &srv, int goods, int store)
{
    return srv.db()
        .scalar(QStringLiteral("select coalesce((select stock from aa_partstore where goodsid=%1 and storeid=%2), 0)").arg(goods).arg(store))
        .toDouble();
}

} // namespace stocktest
