// A colleague's bill changed, audited, unaudited or deleted by an operator from whom its figures
// are hidden (a keeper under 查看库存总价值, a buyer under 查看入库价, a cashier under 查看往来余款,
// an outsourcing clerk under 查看外协价格), through real HTTP. What he may not read the server keeps
// and reckons: a quantity he sets on a line whose price he reads as null is taken, and the line's
// amount and the bill's total are reckoned from the stored price; no check of his request
// compares against a figure hidden from him, and a visible bound decides before a hidden one.
//
// The server runs two account sets made alike (the second a copy of the first), into which the
// administrator then enters the same bills with one figure apart that the operator may not read;
// each operator sends the same requests to both, and every reply (its words, its id, its status)
// and everything he reads afterwards must be the same.
#include "testserver.h"

#include "common/rightcodes.h"
#include "core/catalog.h"
#include "core/database.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <functional>
#include <map>

using namespace xh::test;

class TstServerHiddenEdits : public QObject {
    Q_OBJECT

public:
    // Who sends a request: the administrator, or an operator from whom one figure is hidden.
    enum class Who { Admin, Keeper, Buyer, Cashier, Outsourcer };
    Q_ENUM(Who)

private:
    // Where the bills of a kind of AA_EditBill are keyed.
    struct Kind {
        int module, kind;
        const char *key, *lineKey;
    };
    static constexpr Kind inout{2, 0, "inoutid", "inoutdetailid"};
    static constexpr Kind transfer{2, 1, "allotid", "allotdetailid"};
    static constexpr Kind count{2, 2, "balid", "baldetailid"};
    static constexpr Kind adjustment{2, 5, "adjustid", "adjustdetailid"};
    static constexpr Kind purchaseOrder{0, 0, "orderid", "orderdetailid"};
    static constexpr Kind purchase{0, 1, "purchaseid", "purchasedetailid"};
    static constexpr Kind receipt{3, 0, "chargeid", "chargedetailid"};
    static constexpr Kind payment{3, 1, "chargeid", "chargedetailid"};
    static constexpr Kind rebate{3, 5, "rebateid", "rebatedetailid"};
    static constexpr Kind offset{3, 7, "incomeid", "incomedetailid"};

    // One of the two account sets: its file, the administrator and the operators signed in.
    struct Twin {
        int set = 0;
        std::unique_ptr<xh::server::Database> db;
        std::map<Who, std::unique_ptr<TestClient>> clients;
    };

    std::unique_ptr<TestServer> srv;
    Twin twins[2];
    std::map<Who, int> staff;

    static QJsonArray texts(const QStringList &s) { return TestClient::texts(s); }
    static QJsonValue textsOrNull(const QStringList &s) { return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(texts(s)); }
    QString me(Who who) const { return QString::number(who == Who::Admin ? 1 : staff.at(who)); }

    // A new line of a kind, as CollectDetailChanges writes it.
    static QStringList line(const Kind &k, const QString &cols, const QString &vals)
    {
        const QString key = QLatin1String(k.lineKey);
        return {cols, vals, key + QStringLiteral("=0"), QString(), key};
    }
    // A changed line: its SET list and key.
    static QStringList lineChange(const Kind &k, const QString &set, qint64 lineId)
    {
        const QString cond = QLatin1String(k.lineKey) + QLatin1Char('=') + QString::number(lineId);
        return {set, cond, QLatin1String(k.lineKey) + QStringLiteral("=0"), cond};
    }
    static QString lineGone(const Kind &k, qint64 lineId) { return QLatin1String(k.lineKey) + QLatin1Char('=') + QString::number(lineId); }

    // AA_EditBill: a new bill (id 0: its column and value lists) or a change of a saved one (a SET
    // list, empty for none), with its lines, saved and, with audit, audited.
    QJsonArray bill(Who who, const Kind &k, qint64 id, const QString &cols, const QString &vals, const QList<QStringList> &inserts,
                    const QList<QStringList> &updates = {}, const QStringList &deletes = {}, bool audit = false) const
    {
        QStringList ins, upd;
        for (const QStringList &l : inserts)
            ins << l;
        for (const QStringList &l : updates)
            upd << l;
        const QString mode = id == 0 ? QStringLiteral("1") : vals.isEmpty() ? QStringLiteral("0") : QStringLiteral("2");
        return {texts({QString::number(k.module), QString::number(k.kind), mode, QString::number(id), QLatin1String(k.key), id == 0 ? cols : QString(),
                       vals, me(who), audit ? "1" : "0", "0", "1"}),
                texts({QString::number(inserts.size())}), textsOrNull(ins), texts({QString::number(updates.size())}), textsOrNull(upd),
                texts({QString::number(deletes.size())}), textsOrNull(deletes)};
    }
    // The query window's 审核 of a saved bill.
    QJsonArray listAudit(Who who, const Kind &k, qint64 id) const
    {
        QJsonArray p{texts({QString::number(k.module), QString::number(k.kind), "0", QString::number(id), QLatin1String(k.key), "", "", me(who), "1",
                            "0", "0"})};
        for (int i = 0; i < 6; ++i)
            p.append(QJsonValue(QJsonValue::Null));
        return p;
    }
    // The query window's 反审核 (op 0) and 删除 (op 1).
    QJsonArray noPass(Who who, const Kind &k, int op, qint64 id) const
    {
        return {texts({QString::number(k.module), QString::number(op), QString::number(k.kind), QString::number(id), me(who)})};
    }

    // A reply as one text: its status and its whole body.
    static QString replyText(const HttpReply &r)
    {
        return QString::number(r.status) + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(r.body).toJson(QJsonDocument::Compact));
    }

    TestClient &client(Twin &t, Who who) { return *t.clients.at(who); }
    QString value(Twin &t, const QString &sql) { return t.db->scalar(sql).toString(); }
    // The lines of a bill as the administrator reads them: quantity|price|amount, by key.
    QString lines(Twin &t, const char *table, const char *key, qint64 id)
    {
        return value(t, QStringLiteral("select group_concat(f, ',') from (select qty || '|' || price || '|' || amt as f from %1 where %2=%3 "
                                       "order by rowid)")
                            .arg(QLatin1String(table), QLatin1String(key))
                            .arg(id));
    }
    qint64 firstLine(Twin &t, const Kind &k, const char *table, qint64 id)
    {
        return t.db->scalar(QStringLiteral("select min(%1) from %2 where %3=%4").arg(QLatin1String(k.lineKey), QLatin1String(table), QLatin1String(k.key)).arg(id))
            .toLongLong();
    }
    // A save of the administrator that must be taken; the bill's id.
    qint64 taken(Twin &t, const QJsonArray &params)
    {
        const HttpReply r = client(t, Who::Admin).call(QStringLiteral("AA_EditBill"), params);
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("the administrator's bill was refused: %s", qPrintable(replyText(r)));
        return r.at(1).toLongLong();
    }

    static QStringList everyAction(std::string_view group)
    {
        QStringList codes;
        for (const char *action : {"浏览", "新增", "修改", "删除", "审核", "反审核"})
            codes << xh::rights::everyFunction(group, action);
        return codes;
    }

    // One account set's run of aQuantitySetOnAHiddenPriceIsTaken.
    void quantitySetOnAHiddenPrice(Twin &t, Who who, int which)
    {
        const Kind &k = which <= 1 ? inout : which == 2 ? transfer : which == 5 ? purchaseOrder : purchase;
        const char *table = which <= 1 ? "st_inoutdetail" : which == 2 ? "st_allotdetail" : which == 5 ? "pp_orderdetail" : "pp_purchasedetail";
        const char *header = which <= 1 ? "st_inout" : which == 2 ? "st_allot" : which == 5 ? "pp_order" : "pp_purchase";
        const QString goods = QString::number(701 + which);
        QString cols, vals, lineCols, lineVals;
        switch (which) {
        case 0:
        case 1:
            cols = QStringLiteral("billdate,opid,billtype,inouttypeid");
            vals = QStringLiteral("'2026-05-02',1,%1,%2").arg(which).arg(which == 0 ? 71 : 74);
            lineCols = QStringLiteral("storeid,goodsid,qty,price");
            lineVals = QStringLiteral("71,%1,10,3.1417").arg(goods);
            break;
        case 2:
            cols = QStringLiteral("billdate,opid,billtype,outstoreid,instoreid");
            vals = QStringLiteral("'2026-05-02',1,0,71,72");
            lineCols = QStringLiteral("goodsid,qty,price");
            lineVals = QStringLiteral("%1,10,3.1417").arg(goods);
            break;
        case 5:
            cols = QStringLiteral("billdate,opid,providerid");
            vals = QStringLiteral("'2026-05-02',1,77");
            lineCols = QStringLiteral("goodsid,qty,price");
            lineVals = QStringLiteral("%1,10,3.1417").arg(goods);
            break;
        default:
            cols = QStringLiteral("billdate,opid,billtype,providerid");
            vals = QStringLiteral("'2026-05-02',1,0,77");
            lineCols = QStringLiteral("storeid,goodsid,qty,price");
            lineVals = QStringLiteral("71,%1,10,3.1417").arg(goods);
        }
        const qint64 id = taken(t, bill(Who::Admin, k, 0, cols, vals, {line(k, lineCols, lineVals)}));
        const qint64 first = firstLine(t, k, table, id);
        QCOMPARE(lines(t, table, k.key, id), QStringLiteral("10|3.1417|31.42"));
        // He sets 12 of it, and then a quantity of four places.
        HttpReply r = client(t, who).call(QStringLiteral("AA_EditBill"), bill(who, k, id, {}, {}, {}, {lineChange(k, QStringLiteral("qty=12"), first)}));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), QString());
        QCOMPARE(r.at(1), QString::number(id));
        QCOMPARE(lines(t, table, k.key, id), QStringLiteral("12|3.1417|37.7"));
        r = client(t, who).call(QStringLiteral("AA_EditBill"), bill(who, k, id, {}, {}, {}, {lineChange(k, QStringLiteral("qty=0.0003"), first)}));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(lines(t, table, k.key, id), QStringLiteral("0.0003|3.1417|0"));
        r = client(t, who).call(QStringLiteral("AA_EditBill"), bill(who, k, id, {}, {}, {}, {lineChange(k, QStringLiteral("qty=7.5"), first)}));
        QCOMPARE(r.at(0), QString());
        QCOMPARE(lines(t, table, k.key, id), QStringLiteral("7.5|3.1417|23.56"));
        if (which >= 3)
            QCOMPARE(value(t, QStringLiteral("select totalqty || '|' || totalamt from %1 where %2=%3").arg(QLatin1String(header), QLatin1String(k.key)).arg(id)),
                     QStringLiteral("7.5|23.56"));
        // He reads the line's price and amount as null still.
        const HttpReply seen = client(t, who).call(QStringLiteral("AA_GetDataSet"),
                                                   QJsonArray{texts({"0", QLatin1String(table), "qty,price,amt", "", "1", lineGone(k, first)})});
        const QJsonArray cells = seen.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray();
        QCOMPARE(cells.at(0).toDouble(), 7.5);
        QVERIFY(cells.at(1).isNull());
        QVERIFY(cells.at(2).isNull());
    }

    // One account set's run of paidNowIsKeptFromWhomItIsHidden.
    void paidNowKept(Twin &t, int billType, int method, const QString &paid, const QString &lines, const QString &method72)
    {
        const Kind &k = purchase;
        const QString goods = QStringLiteral("711");
        if (billType == 1) // stock to return
            taken(t, bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,billtype,providerid"), QStringLiteral("'2026-05-02',1,0,77"),
                          {line(k, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,%1,100,5").arg(goods))}, {}, {}, true));
        QString cols = QStringLiteral("billdate,opid,billtype,providerid,payamt"), vals = QStringLiteral("'2026-05-02',1,%1,77,%2").arg(billType).arg(paid);
        if (method != 0)
            cols += QStringLiteral(",chargetypeid"), vals += QStringLiteral(",%1").arg(method);
        const qint64 id = taken(t, bill(Who::Admin, k, 0, cols, vals, {line(k, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,%1,10,10").arg(goods))}));
        const qint64 first = firstLine(t, k, "pp_purchasedetail", id);
        const auto books = [&] {
            return value(t, QStringLiteral("select group_concat(x, ';') from (select coalesce(chargetypeid, 0) || '|' || payamt || '|' || totalamt || '|' "
                                           "|| coalesce(remark, '') as x from pp_purchase where purchaseid=%1 union all "
                                           "select qty || '|' || price || '|' || amt from pp_purchasedetail where purchaseid=%1)")
                                .arg(id));
        };
        TestClient &buyer = client(t, Who::Buyer);
        const auto send = [&](const QJsonArray &params) {
            const HttpReply r = buyer.call(QStringLiteral("AA_EditBill"), params);
            return r.status == 200 && r.at(1) == QString::number(id) ? r.at(0) : replyText(r);
        };
        // The probe: a line at a price of his, the old line deleted, a method without an
        // account; and each of them alone.
        QString before = books();
        QCOMPARE(send(bill(Who::Buyer, k, id, {}, QStringLiteral("chargetypeid=72"),
                           {line(k, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,%1,1,100").arg(goods))}, {}, {lineGone(k, first)})),
                 lines.isEmpty() ? method72 : lines);
        QCOMPARE(books(), before);
        QCOMPARE(send(bill(Who::Buyer, k, id, {}, QStringLiteral("chargetypeid=72"), {})), method72);
        QCOMPARE(books(), before);
        QCOMPARE(send(bill(Who::Buyer, k, id, {}, {}, {}, {lineChange(k, QStringLiteral("qty=2"), first)})), lines);
        if (lines.isEmpty())
            QCOMPARE(books(), QStringLiteral("0|0|20|;2|10|20"));
        else
            QCOMPARE(books(), before);
        // Its remark is his, and he may audit it.
        QCOMPARE(send(bill(Who::Buyer, k, id, {}, QStringLiteral("remark='备注'"), {})), QString());
        before = books();
        QCOMPARE(before.section(QLatin1Char(';'), 0, 0).section(QLatin1Char('|'), 3), QStringLiteral("备注"));
        QCOMPARE(send(listAudit(Who::Buyer, k, id)), QString());
        QCOMPARE(books(), before);
    }

private slots:
    void initTestCase()
    {
        using xh::rights::restriction;
        using xh::rights::right;
        srv = std::make_unique<TestServer>();
        // Warehouses, in/out types, partners, settlement methods (one without an account) and
        // products of the first account set, the operators with them.
        srv->db().execScript(QStringLiteral(
            "insert into aa_store (storeid, tablecode, name) values (71, '71', '一号仓'), (72, '72', '二号仓');"
            "insert into aa_inouttype (inouttypeid, tablecode, name, typeflag) values (71, '71', '期初入库', 0), (74, '74', '领料出库', 1);"
            "insert into aa_company (companyid, tablecode, name, provider, customer, outflag) values (77, 'GY0077', '宏达材料', 1, 0, 0), "
            "(78, 'KH0078', '明光广告', 0, 1, 0), (79, 'WX0079', '快印外协', 0, 0, 1);"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '现金', 71), (72, 'JS72', '挂账', null);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values (799, 'CP0799', '门头设计', 1, 0, 0);"));
        for (int g = 701; g <= 760; ++g)
            srv->db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values (?1, ?2, ?3, 2, 0, ?4)"),
                           {g, QStringLiteral("CP%1").arg(g, 4, 10, QLatin1Char('0')), QStringLiteral("材料%1").arg(g), g >= 750 ? 1 : 0});
        const std::map<Who, QStringList> codes = {
            {Who::Keeper, everyAction("仓库管理") << restriction("查看库存总价值").text()},
            {Who::Buyer, everyAction("采购管理") + everyAction("仓库管理") << restriction("查看入库价").text()},
            {Who::Cashier, everyAction("账款管理") << restriction("查看往来余款").text()},
            {Who::Outsourcer,
             QStringList{right("外协开单", "浏览").text(), right("外协开单", "新增").text(), right("外协开单", "审核").text(), right("外协查询", "浏览").text(),
                         right("外协查询", "修改").text(), right("外协查询", "删除").text(), right("外协查询", "审核").text(),
                         right("外协查询", "反审核").text(), restriction("查看外协价格").text()}}};
        int group = 70;
        for (const auto &[who, rights] : codes) {
            ++group;
            staff[who] = srv->addOperatorWith(QStringLiteral("员工%1").arg(group), QStringLiteral("pw"), group, QStringLiteral("组%1").arg(group), rights);
        }
        // The second account set, a copy of the first.
        const int first = srv->demo().accountSetId;
        const int second = srv->server().catalog().createAccountSet(QStringLiteral("同样的帐套"));
        srv->restart({}, [&](const QString &dir) {
            const QDir d(dir);
            for (const char *tail : {"", "-wal", "-shm"})
                QFile::remove(d.filePath(QStringLiteral("accountset%1.db%2").arg(second).arg(QLatin1String(tail))));
            if (!QFile::copy(d.filePath(QStringLiteral("accountset%1.db").arg(first)), d.filePath(QStringLiteral("accountset%1.db").arg(second))))
                qFatal("cannot copy the account set");
        });
        const int sets[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            Twin &t = twins[i];
            t.set = sets[i];
            t.db = srv->server().catalog().openConnection(t.set);
            for (const Who who : {Who::Admin, Who::Keeper, Who::Buyer, Who::Cashier, Who::Outsourcer}) {
                auto c = std::make_unique<TestClient>(srv->port());
                const HttpReply r = c->login(who == Who::Admin ? 1 : staff.at(who), who == Who::Admin ? AdminPassword : QStringLiteral("pw"), t.set);
                QCOMPARE(r.at(0), QStringLiteral("0"));
                t.clients[who] = std::move(c);
            }
        }
        // The keeper reads no cost price, the buyer no purchase price.
        const auto read = [&](Who who, const char *table, const char *column) {
            const HttpReply r = client(twins[1], who).call(QStringLiteral("AA_GetDataSet"),
                                                            QJsonArray{texts({"0", QLatin1String(table), QLatin1String(column), "", "1", ""})});
            return r.result().toObject().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0);
        };
        QVERIFY(read(Who::Keeper, "aa_goods", "max(costprice)").isNull());
        QVERIFY(read(Who::Buyer, "aa_goods", "max(costprice)").isNull());
    }
    void cleanupTestCase()
    {
        for (Twin &t : twins) {
            t.clients.clear();
            t.db.reset();
        }
        srv.reset();
    }

    // A colleague's saved bill whose line price the operator reads as null: the quantity he sets
    // is taken, and the line's amount (and a purchase's total) is reckoned from the stored price,
    // exactly, at the account set's places.
    void aQuantitySetOnAHiddenPriceIsTaken_data()
    {
        QTest::addColumn<Who>("who");
        QTest::addColumn<int>("which"); // 0 stock-in, 1 stock-out, 2 transfer, 3 purchase receipt, 4 purchase return, 5 purchase order
        QTest::newRow("a keeper's stock-in") << Who::Keeper << 0;
        QTest::newRow("a keeper's stock-out") << Who::Keeper << 1;
        QTest::newRow("a keeper's transfer") << Who::Keeper << 2;
        QTest::newRow("a buyer's stock-in") << Who::Buyer << 0;
        QTest::newRow("a buyer's purchase receipt") << Who::Buyer << 3;
        QTest::newRow("a buyer's purchase order") << Who::Buyer << 5;
    }
    void aQuantitySetOnAHiddenPriceIsTaken()
    {
        QFETCH(Who, who);
        QFETCH(int, which);
        // Alike in both account sets, which stay alike.
        for (Twin &t : twins) {
            quantitySetOnAHiddenPrice(t, who, which);
            if (QTest::currentTestFailed())
                return;
        }
    }
    // A purchase receipt or return whose 本次现结 the buyer reads as null may carry it whenever it
    // names a settlement method, which he sees. Its lines and its method are then not his to
    // change, refused in words that name nothing, whatever is paid now; a bill of no method has
    // nothing paid now (it may not), and its lines are his; a method he names needs its account
    // whatever is paid, as the audit asks of a bill that names one. What is not money stays his.
    void paidNowIsKeptFromWhomItIsHidden_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("lines"); // the reply to a change of the lines
        QTest::addColumn<QString>("method72"); // the reply to a method without an account
        const QString kept = QStringLiteral("该采购单已选结算方式，本次现结对您隐藏，您不能修改它的明细和结算方式！");
        const QString noAccount = QStringLiteral("结算账户不能为空，请先为结算方式设置结算账户！");
        QTest::newRow("a receipt, 30 paid now") << 0 << 71 << "30" << kept << kept;
        QTest::newRow("a receipt, nothing paid now by a method") << 0 << 71 << "0" << kept << kept;
        QTest::newRow("a receipt of no method") << 0 << 0 << "0" << "" << noAccount;
        QTest::newRow("a return, 30 paid now") << 1 << 71 << "30" << kept << kept;
        QTest::newRow("a return of no method") << 1 << 0 << "0" << "" << noAccount;
    }
    void paidNowIsKeptFromWhomItIsHidden()
    {
        QFETCH(int, billType);
        QFETCH(int, method);
        QFETCH(QString, paid);
        QFETCH(QString, lines);
        QFETCH(QString, method72);
        for (Twin &t : twins) {
            paidNowKept(t, billType, method, paid, lines, method72);
            if (QTest::currentTestFailed())
                return;
        }
    }
    // A keeper's change of a colleague's adjustment or count, whose prices he reads as null: the
    // quantities he sets meet the bound of stock, a figure he sees, before any price is read, and
    // a price the lines carry is a cost price below the bound of prices, so that the amount they
    // make never meets the bound of a stored value. Two account sets whose lines differ only in
    // those prices give him the same replies; what is taken makes the amounts of the stored prices.
    void aQuantityMeetsItsBoundBeforeAnyPrice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("prices"); // the colleague's line, in the two sets: old/new of an adjustment, a count's price
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("reply");
        const QString adjustmentBound = QStringLiteral("明细第1行的库存数量超出范围（绝对值须小于1000000）！");
        const QString countBound = QStringLiteral("明细第1行的盈亏数量超出范围（绝对值须小于1000000）！");
        QTest::newRow("an adjustment's book quantity of the issue") << 5 << "3.4706/31.42,3.4706/3.4707" << "accqty=3577894337.6245" << adjustmentBound;
        QTest::newRow("an adjustment's book quantity at the bound") << 5 << "0/49999.9999,49999.9999/0" << "accqty=-1000000" << adjustmentBound;
        QTest::newRow("an adjustment's book quantity within it") << 5 << "0/49999.9999,49999.9999/0" << "accqty=999999.9999" << "";
        QTest::newRow("a count beyond the bound") << 2 << "3.4706,49999.9999" << "qty=1000100" << countBound;
        QTest::newRow("a count within it") << 2 << "0.0001,49999.9999" << "qty=1000099.9999" << "";
    }
    void aQuantityMeetsItsBoundBeforeAnyPrice()
    {
        QFETCH(int, kind);
        QFETCH(QString, prices);
        QFETCH(QString, set);
        QFETCH(QString, reply);
        const Kind &k = kind == 5 ? adjustment : count;
        const char *table = kind == 5 ? "st_adjustdetail" : "st_baldetail";
        QStringList replies, amounts;
        for (int i = 0; i < 2; ++i) {
            Twin &t = twins[i];
            const QString figures = prices.section(QLatin1Char(','), i, i);
            const qint64 id = kind == 5 ? taken(t, bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,disc"), QStringLiteral("'2026-05-02',1,1"),
                                                        {line(k, QStringLiteral("goodsid,accqty,oldprice,newprice"),
                                                              QStringLiteral("721,100,%1,%2").arg(figures.section(QLatin1Char('/'), 0, 0),
                                                                                                  figures.section(QLatin1Char('/'), 1, 1)))}))
                                        : taken(t, bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,storeid"), QStringLiteral("'2026-05-02',1,71"),
                                                        {line(k, QStringLiteral("goodsid,accqty,qty,price"), QStringLiteral("722,100,90,%1").arg(figures))}));
            const HttpReply r = client(t, Who::Keeper).call(QStringLiteral("AA_EditBill"),
                                                            bill(Who::Keeper, k, id, {}, {}, {}, {lineChange(k, set, firstLine(t, k, table, id))}));
            replies << replyText(r);
            QCOMPARE(r.at(0), reply);
            amounts << value(t, QStringLiteral("select plamt from %1 where %2=%3").arg(QLatin1String(table), QLatin1String(k.key)).arg(id));
        }
        QCOMPARE(replies.value(1), replies.value(0));
        // The amounts the stored prices make, as the administrator reads them.
        const QStringList made = kind == 5 ? QStringList{QStringLiteral("49999999895"), QStringLiteral("-49999999895")}
                                           : QStringList{QStringLiteral("100"), QStringLiteral("49999999895")};
        if (reply.isEmpty())
            QCOMPARE(amounts, made);
    }

    // The cost prices a stocktaking's and an adjustment's lines carry are below the bound of
    // prices, as every cost price the books make is, at every save: a line beyond it is refused
    // naming its line, with nothing stored, so that no later change of a quantity is refused on it.
    void aCostPriceALineCarriesIsWithinTheBoundOfPrices_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("figures"); // a count's accqty,qty,price; an adjustment's accqty,oldprice,newprice
        QTest::addColumn<QString>("reply");
        QTest::newRow("a count's price at the bound") << 2 << "100,90,50000" << "明细第1行的单价超出范围（绝对值须小于50000）！";
        QTest::newRow("a count's price below it") << 2 << "100,90,49999.9999" << "";
        QTest::newRow("a new cost price at the bound") << 5 << "100,3,50000" << "明细第1行的新成本价超出范围（绝对值须小于50000）！";
        QTest::newRow("an old cost price at the bound") << 5 << "100,-50000,3" << "明细第1行的原成本价超出范围（绝对值须小于50000）！";
        QTest::newRow("both below it") << 5 << "100,-49999.9999,49999.9999" << "";
        // A stock-out's and a transfer's price is the cost price they leave at.
        QTest::newRow("a stock-out's price at the bound") << 0 << "10,50000" << "明细第1行的单价超出范围（绝对值须小于50000）！";
        QTest::newRow("a stock-out's price below it") << 0 << "10,49999.9999" << "";
        QTest::newRow("a transfer's price at the bound") << 1 << "10,-50000" << "明细第1行的单价超出范围（绝对值须小于50000）！";
        QTest::newRow("a transfer's price below it") << 1 << "10,49999.9999" << "";
    }
    void aCostPriceALineCarriesIsWithinTheBoundOfPrices()
    {
        QFETCH(int, kind);
        QFETCH(QString, figures);
        QFETCH(QString, reply);
        const Kind &k = kind == 5 ? adjustment : kind == 2 ? count : kind == 1 ? transfer : inout;
        const QString stored = QStringLiteral("select (select count(*) from st_baldetail) || '/' || (select count(*) from st_adjustdetail) || '/' || "
                                              "(select count(*) from st_inoutdetail) || '/' || (select count(*) from st_allotdetail)");
        QJsonArray request;
        switch (kind) {
        case 0:
            request = bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("'2026-05-02',1,1,74"),
                           {line(k, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,723,%1").arg(figures))});
            break;
        case 1:
            request = bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"), QStringLiteral("'2026-05-02',1,0,71,72"),
                           {line(k, QStringLiteral("goodsid,qty,price"), QStringLiteral("723,%1").arg(figures))});
            break;
        case 2:
            request = bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,storeid"), QStringLiteral("'2026-05-02',1,71"),
                           {line(k, QStringLiteral("goodsid,accqty,qty,price"), QStringLiteral("723,%1").arg(figures))});
            break;
        default:
            request = bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,disc"), QStringLiteral("'2026-05-02',1,1"),
                           {line(k, QStringLiteral("goodsid,accqty,oldprice,newprice"), QStringLiteral("723,%1").arg(figures))});
        }
        for (Twin &t : twins) {
            const QString before = value(t, stored);
            const HttpReply r = client(t, Who::Admin).call(QStringLiteral("AA_EditBill"), request);
            QCOMPARE(r.at(0), reply);
            if (!reply.isEmpty()) {
                QCOMPARE(r.at(1), QStringLiteral("0"));
                QCOMPARE(value(t, stored), before);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstServerHiddenEdits)
#include "tst_server_hiddenedits.moc"
