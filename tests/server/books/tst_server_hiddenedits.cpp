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
// must be the same; so must everything he may read after every action of the administrator's
// and his, every table and view and every report of RE_AllReport (the stock and money reports
// among them: each operator holds the browse rights of the reports besides his windows).
#include "documentedplaces.h"
#include "testserver.h"

#include "common/reckoning.h"
#include "common/rightcodes.h"
#include "core/catalog.h"
#include "core/database.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <array>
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
    // The keeper's two account sets, which the tests of single rules share; the walk runs each
    // operator's cases in two account sets of his own, so that what differs between them is
    // hidden from him alone (a cost price of the keeper's cases is no figure hidden from the
    // cashier, whose reports show the stock's value).
    Twin twins[2];
    std::map<Who, std::array<Twin, 2>> walkTwins;
    std::map<Who, int> staff;
    Twin *pairOf(Who who) { return who == Who::Keeper ? twins : walkTwins.at(who).data(); }
    // The places docs/RIGHTS.md names where a window shows a figure hidden from him elsewhere.
    const QList<DocumentedPlaces> documented = documentedPlaces(QStringLiteral(XH_RIGHTS_DOC));
    static QString restrictionOf(Who who)
    {
        switch (who) {
        case Who::Keeper: return QStringLiteral("查看库存总价值");
        case Who::Buyer: return QStringLiteral("查看入库价");
        case Who::Cashier: return QStringLiteral("查看往来余款");
        case Who::Outsourcer: return QStringLiteral("查看外协价格");
        default: return {};
        }
    }

    // A report of RE_AllReport an operator reads, over the whole period it takes.
    struct Report {
        int family, code;
        bool months;
    };
    // What each restricted operator may read: the tables and views, and the reports, found by
    // asking the server as him (so that a table or report added later is read too).
    struct Readable {
        QStringList relations;
        QList<Report> reports;
    };
    std::map<Who, Readable> readable;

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

    // Two texts where they part, with what comes before it.
    static QString whereTheyDiffer(const QString &a, const QString &b)
    {
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        const qsizetype from = std::max<qsizetype>(0, at - 160);
        QString columns;
        // A read's columns that part, by name.
        const qsizetype json = a.indexOf(QStringLiteral(": 200 {"));
        if (json > 0 && b.indexOf(QStringLiteral(": 200 {")) == json) {
            const QJsonObject x = QJsonDocument::fromJson(a.mid(json + 6).toUtf8()).object().value(QStringLiteral("result")).toObject();
            const QJsonObject y = QJsonDocument::fromJson(b.mid(json + 6).toUtf8()).object().value(QStringLiteral("result")).toObject();
            const QJsonArray names = x.value(QStringLiteral("columns")).toArray(), xr = x.value(QStringLiteral("rows")).toArray(),
                             yr = y.value(QStringLiteral("rows")).toArray();
            QStringList parted;
            if (names != y.value(QStringLiteral("columns")).toArray())
                parted << QStringLiteral("(the columns)");
            if (xr.size() != yr.size())
                parted << QStringLiteral("(the rows: %1 and %2)").arg(xr.size()).arg(yr.size());
            for (int c = 0; c < names.size(); ++c)
                for (int r = 0; r < std::min(xr.size(), yr.size()); ++r)
                    if (xr.at(r).toArray().at(c) != yr.at(r).toArray().at(c)) {
                        parted << names.at(c).toObject().value(QStringLiteral("name")).toString();
                        break;
                    }
            columns = QStringLiteral(" [") + parted.join(QStringLiteral(", ")) + QLatin1Char(']');
        }
        return QStringLiteral("%1%2 … %3 / %4").arg(a.left(a.indexOf(QLatin1Char(':'))), columns, a.mid(from, at - from + 60), b.mid(at, 60));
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

    HttpReply readReport(TestClient &c, const Report &r) const
    {
        return c.call(QStringLiteral("RE_AllReport"),
                      QJsonArray{texts({QString::number(r.family), QString::number(r.code), r.months ? "20001" : "2000-01-01",
                                        r.months ? "209912" : "2099-12-31", "", "", "0", "0"})});
    }
    // A read as one text, but for the columns docs/RIGHTS.md names at the place for him: those
    // show what the table says they show.
    QString readText(Who who, const QString &place, const HttpReply &r) const
    {
        if (r.status != 200)
            return replyText(r);
        QJsonObject body = r.body;
        QJsonObject result = r.result().toObject();
        QJsonArray columns = result.value(QStringLiteral("columns")).toArray();
        QList<int> shown;
        for (int c = 0; c < columns.size(); ++c)
            if (documentedFor(documented, restrictionOf(who),
                              place + QLatin1Char('.') + columns.at(c).toObject().value(QStringLiteral("name")).toString().toLower()))
                shown << c;
        // A place every column of which shows it is the window's whole: its rows too.
        if (!columns.isEmpty() && shown.size() == columns.size())
            return QStringLiteral("200 (docs/RIGHTS.md)");
        if (!shown.isEmpty()) {
            // A column of no values is typed as text: the type of a shown column is the window's too.
            for (const int c : shown) {
                QJsonObject column = columns.at(c).toObject();
                column.remove(QStringLiteral("type"));
                columns[c] = column;
            }
            result.insert(QStringLiteral("columns"), columns);
            QJsonArray rows;
            for (const QJsonValue &row : result.value(QStringLiteral("rows")).toArray()) {
                QJsonArray cells = row.toArray();
                for (const int c : shown)
                    cells[c] = QStringLiteral("(docs/RIGHTS.md)");
                rows.append(cells);
            }
            result.insert(QStringLiteral("rows"), rows);
            body.insert(QStringLiteral("result"), result);
        }
        return QString::number(r.status) + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    // Every table, view and report the operator may read, each as the whole of its reply.
    QStringList everythingHeReads(Twin &t, Who who)
    {
        QStringList out;
        TestClient &c = client(t, who);
        const Readable &r = readable.at(who);
        for (const QString &name : r.relations)
            out << name + QStringLiteral(": ")
                       + readText(who, name.toLower(), c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{texts({"0", name, "*", "", "1", ""})}));
        for (const Report &report : r.reports) {
            const QString place = QStringLiteral("report %1/%2").arg(report.family).arg(report.code);
            out << place + QStringLiteral(": ") + readText(who, place, readReport(c, report));
        }
        return out;
    }
    // Finds what he may read: every table and view of the account set and every report the server
    // answers him.
    Readable findReadable(Who who)
    {
        Readable out;
        TestClient &c = client(twins[0], who);
        for (const QVariantList &n : twins[0].db->query(QStringLiteral("select name from sqlite_master where type in ('table','view') "
                                                                        "and name not like 'sqlite%' order by name")).rows) {
            const QString name = n.value(0).toString();
            if (c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{texts({"0", name, "*", "", "1", ""})}).status == 200)
                out.relations << name;
        }
        for (int family : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100})
            for (int code = 0; code < 40; ++code) {
                Report report{family, code, false};
                HttpReply r = readReport(c, report);
                if (r.status == 400 && r.error().contains(QStringLiteral("月份"))) {
                    report.months = true;
                    r = readReport(c, report);
                }
                if (r.status == 200)
                    out.reports << report;
            }
        return out;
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


    // One account set's run of a case of the walk below: the administrator's requests, which
    // carry the figure hidden from the operator and must be taken, and the operator's, whose
    // replies are logged, the same in both sets or the case fails.
    struct Script {
        TstServerHiddenEdits &test;
        Twin &t;
        Who who;
        QString h; // the hidden figure of this account set
        QStringList log;

        QString fill(QString text) const { return text.replace(QStringLiteral("{h}"), h); }
        // What he reads after an action: every table, view and report of his.
        void after(const QString &what)
        {
            for (const QString &read : test.everythingHeReads(t, who))
                log << QStringLiteral("after %1, %2").arg(what, read);
        }
        // The figure as several, "a/b": the part n.
        QString part(int n) const { return h.section(QLatin1Char('/'), n, n); }
        // The administrator's save, taken, with the figure in place of {h}; the bill's id.
        qint64 admin(const QJsonArray &params)
        {
            const qint64 id = test.taken(t, QJsonDocument::fromJson(fill(QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact))).toUtf8()).array());
            after(QStringLiteral("the administrator's save"));
            return id;
        }
        // The administrator's save of a figure of the account set, which the books may refuse: its
        // reply logged (it names no figure of his but by the bound), and the bill's id (0: refused).
        qint64 tried(const QString &what, const QJsonArray &params)
        {
            const HttpReply r = test.client(t, Who::Admin)
                                    .call(QStringLiteral("AA_EditBill"),
                                          QJsonDocument::fromJson(fill(QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact))).toUtf8()).array());
            log << what + QStringLiteral(": ") + replyText(r);
            after(what);
            return r.at(0).isEmpty() ? r.at(1).toLongLong() : 0;
        }
        void adminNoPass(const Kind &k, int op, qint64 id)
        {
            const HttpReply r = test.client(t, Who::Admin).call(QStringLiteral("AA_NoPassDelBill"), test.noPass(Who::Admin, k, op, id));
            if (r.status != 200 || !r.at(0).isEmpty())
                qFatal("the administrator's call was refused: %s", qPrintable(replyText(r)));
            after(QStringLiteral("the administrator's %1").arg(op == 0 ? QStringLiteral("反审核") : QStringLiteral("删除")));
        }
        void sql(const QString &text)
        {
            t.db->execScript(fill(text));
            after(QStringLiteral("a change of the data"));
        }
        // The operator's call, logged; its reply.
        HttpReply call(const QString &what, const QString &method, const QJsonArray &params)
        {
            const HttpReply r = test.client(t, who).call(method, params);
            log << what + QStringLiteral(": ") + replyText(r);
            if (method != QLatin1String("AA_GetDataSet"))
                after(what);
            return r;
        }
        // The operator's save (as() of AA_EditBill); the id it answers.
        qint64 as(const QString &what, const QJsonArray &params) { return call(what, QStringLiteral("AA_EditBill"), params).at(1).toLongLong(); }
        void audit(const Kind &k, qint64 id) { call(QStringLiteral("审核"), QStringLiteral("AA_EditBill"), test.listAudit(who, k, id)); }
        void unaudit(const Kind &k, qint64 id) { call(QStringLiteral("反审核"), QStringLiteral("AA_NoPassDelBill"), test.noPass(who, k, 0, id)); }
        void remove(const Kind &k, qint64 id) { call(QStringLiteral("删除"), QStringLiteral("AA_NoPassDelBill"), test.noPass(who, k, 1, id)); }
        // An outsourcing bill's action (SO_EditBill kind 1: 1 审核, 2 反审核, 5 删除) on a saved bill.
        void outsourcing(const QString &what, int action, qint64 id)
        {
            QJsonArray p{texts({"1", "0", "", "", QString::number(action), QString::number(id), "0", test.me(who)})};
            for (int i = 0; i < 6; ++i)
                p.append(QJsonValue(QJsonValue::Null));
            call(what, QStringLiteral("SO_EditBill"), p);
        }
        // What he reads of a table or view, every column.
        void read(const QString &table, const QString &where)
        {
            call(QStringLiteral("读") + table, QStringLiteral("AA_GetDataSet"), QJsonArray{texts({"0", table, "*", "", "1", where})});
        }
        // The n-th line (from 1) of a bill, by key.
        qint64 line(const Kind &k, const char *table, qint64 id, int n = 1)
        {
            return t.db->scalar(QStringLiteral("select %1 from %2 where %3=%4 order by %1 limit 1 offset %5")
                                    .arg(QLatin1String(k.lineKey), QLatin1String(table), QLatin1String(k.key))
                                    .arg(id)
                                    .arg(n - 1))
                .toLongLong();
        }
        qint64 number(const QString &sql) { return t.db->scalar(fill(sql)).toLongLong(); }
    };

    // A case of the walk: who probes, the figure hidden from him in each account set, and what is
    // done in each.
    struct WalkCase {
        QString name;
        Who who;
        QString figures[2];
        std::function<void(Script &)> run;
    };

    // 100 of the product in 一号仓 at the hidden price (its cost price), entered and audited by the
    // administrator.
    void hold(Script &s, int goods, const QString &price = QStringLiteral("{h}"))
    {
        s.admin(bill(Who::Admin, inout, 0, QStringLiteral("billdate,opid,billtype,inouttypeid"), QStringLiteral("'2026-05-01',1,0,71"),
                     {line(inout, QStringLiteral("storeid,goodsid,qty,price"), s.fill(QStringLiteral("71,%1,100,%2")).arg(goods).arg(s.fill(price)))}, {}, {},
                     true));
    }
    // A new in/out bill (billtype 0 in, 1 out) of lines "goods,qty,price" into or out of 一号仓.
    QJsonArray inoutOf(Who who, int billType, const QStringList &lines, bool audit)
    {
        QList<QStringList> ins;
        for (const QString &l : lines)
            ins << line(inout, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,") + l);
        return bill(who, inout, 0, QStringLiteral("billdate,opid,billtype,inouttypeid"),
                    QStringLiteral("'2026-05-02',%1,%2,%3").arg(me(who)).arg(billType).arg(billType == 0 ? 71 : 74), ins, {}, {}, audit);
    }
    QJsonArray purchaseOf(Who who, int billType, const QString &extraCols, const QString &extraVals, const QList<QStringList> &lines, bool audit)
    {
        return bill(who, purchase, 0, QStringLiteral("billdate,opid,billtype,providerid") + extraCols,
                    QStringLiteral("'2026-05-02',%1,%2,77").arg(me(who)).arg(billType) + extraVals, lines, {}, {}, audit);
    }
    QJsonArray change(Who who, const Kind &k, qint64 id, const QString &set, qint64 lineId)
    {
        return bill(who, k, id, {}, {}, {}, {lineChange(k, set, lineId)});
    }

    // The kinds and actions of the walk, each a case of two account sets.
    std::vector<WalkCase> walkCases()
    {
        const QString prices[2] = {QStringLiteral("3.4706"), QStringLiteral("31.42")};
        std::vector<WalkCase> out;
        const auto add = [&](const QString &name, Who who, const QString &a, const QString &b, std::function<void(Script &)> run) {
            out.push_back({name, who, {a, b}, std::move(run)});
        };
        const Kind &io = inout;

        // --- 出入库单 (2/0), a keeper under 查看库存总价值
        add(QStringLiteral("出入库: his own stock-in and stock-out"), Who::Keeper, prices[0], prices[1], [this, io](Script &s) {
            hold(s, 724);
            s.as(QStringLiteral("入库"), inoutOf(Who::Keeper, 0, {QStringLiteral("724,10,5")}, true));
            const qint64 out = s.as(QStringLiteral("出库"), inoutOf(Who::Keeper, 1, {QStringLiteral("724,50,0")}, true));
            s.as(QStringLiteral("出库超出库存"), inoutOf(Who::Keeper, 1, {QStringLiteral("724,61,0")}, true));
            s.as(QStringLiteral("出库到零"), inoutOf(Who::Keeper, 1, {QStringLiteral("724,60,0")}, true));
            s.read(QStringLiteral("v_st_inoutdetail"), QStringLiteral("goodsid=724"));
            s.unaudit(io, out);
            s.read(QStringLiteral("v_st_partstock"), QStringLiteral("goodsid=724"));
        });
        add(QStringLiteral("出入库: a colleague's stock-in changed, audited, unaudited, deleted"), Who::Keeper, QStringLiteral("3.1417"),
            QStringLiteral("27.9494"), [this, io](Script &s) {
                const qint64 id = s.admin(inoutOf(Who::Admin, 0, {QStringLiteral("725,10,{h}"), QStringLiteral("725,5,{h}")}, false));
                const qint64 first = s.line(io, "st_inoutdetail", id), second = s.line(io, "st_inoutdetail", id, 2);
                s.as(QStringLiteral("数量"), change(Who::Keeper, io, id, QStringLiteral("qty=12"), first));
                // The probe: an amount of his beside a line refused for another reason, the
                // amount of one of the two stored prices at one piece, and of the other.
                for (const char *amount : {"3.14", "27.95", "31.42"})
                    s.as(QStringLiteral("金额%1与项目").arg(QLatin1String(amount)),
                         bill(Who::Keeper, io, id, {}, {}, {line(io, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,799,1,1"))},
                              {lineChange(io, QStringLiteral("qty=1,amt=%1").arg(QLatin1String(amount)), first)}));
                s.as(QStringLiteral("数量与项目"), bill(Who::Keeper, io, id, {}, {}, {line(io, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,799,1,1"))},
                                                        {lineChange(io, QStringLiteral("qty=1"), first)}));
                s.as(QStringLiteral("单价"), change(Who::Keeper, io, id, QStringLiteral("price=4"), second));
                s.as(QStringLiteral("单价与金额"), change(Who::Keeper, io, id, QStringLiteral("price=4,amt=20"), second));
                s.as(QStringLiteral("单价与错的金额"), change(Who::Keeper, io, id, QStringLiteral("price=4,amt=21"), second));
                s.as(QStringLiteral("数量超出范围"), change(Who::Keeper, io, id, QStringLiteral("qty=1000000"), first));
                s.as(QStringLiteral("新增与删除"), bill(Who::Keeper, io, id, {}, QStringLiteral("remark='改'"),
                                                       {line(io, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,725,3,2"))}, {}, {lineGone(io, second)}));
                s.read(QStringLiteral("v_st_inoutdetail"), QStringLiteral("inoutid=%1").arg(id));
                s.audit(io, id);
                s.read(QStringLiteral("v_st_partstock"), QStringLiteral("goodsid=725"));
                s.unaudit(io, id);
                s.remove(io, id);
            });
        add(QStringLiteral("出入库: a colleague's stock-in changed by a buyer under 查看入库价"), Who::Buyer, QStringLiteral("3.1417"), QStringLiteral("27.9494"),
            [this, io](Script &s) {
                const qint64 id = s.admin(inoutOf(Who::Admin, 0, {QStringLiteral("741,10,{h}")}, false));
                const qint64 first = s.line(io, "st_inoutdetail", id);
                s.as(QStringLiteral("数量"), change(Who::Buyer, io, id, QStringLiteral("qty=12"), first));
                s.as(QStringLiteral("单价"), change(Who::Buyer, io, id, QStringLiteral("price=4"), first));
                s.as(QStringLiteral("金额"), change(Who::Buyer, io, id, QStringLiteral("amt=37.7"), first));
                s.audit(io, id);
                s.unaudit(io, id);
                s.remove(io, id);
            });
        add(QStringLiteral("出入库: a colleague's stock-out changed, audited, unaudited, deleted"), Who::Keeper, prices[0], prices[1], [this, io](Script &s) {
            hold(s, 726);
            const qint64 id = s.admin(inoutOf(Who::Admin, 1, {QStringLiteral("726,10,{h}")}, false));
            const qint64 first = s.line(io, "st_inoutdetail", id);
            s.as(QStringLiteral("数量"), change(Who::Keeper, io, id, QStringLiteral("qty=20"), first));
            s.as(QStringLiteral("数量超出范围"), change(Who::Keeper, io, id, QStringLiteral("qty=-1000000"), first));
            s.as(QStringLiteral("金额"), change(Who::Keeper, io, id, QStringLiteral("amt=0"), first));
            s.audit(io, id);
            s.unaudit(io, id);
            s.as(QStringLiteral("超出库存"), change(Who::Keeper, io, id, QStringLiteral("qty=101"), first));
            s.audit(io, id);
            s.remove(io, id);
        });
        // The unaudit of an earlier stock-in after a stock-out: whether it is taken turns on
        // what he sees (the stock, the bills), whatever the product's stock is worth.
        for (const char *p : {"5", "7.5", "10"}) {
            const int goods = 730 + QString::fromLatin1(p).toInt() % 3;
            add(QStringLiteral("出入库: in 100 at %1, out 99, the stock-in unaudited").arg(QLatin1String(p)), Who::Keeper, prices[0], prices[1],
                [this, io, p, goods](Script &s) {
                    hold(s, goods);
                    const qint64 in = s.as(QStringLiteral("入库"), inoutOf(Who::Keeper, 0, {QStringLiteral("%1,100,%2").arg(goods).arg(QLatin1String(p))}, true));
                    s.as(QStringLiteral("出库"), inoutOf(Who::Keeper, 1, {QStringLiteral("%1,99,0").arg(goods)}, true));
                    s.unaudit(io, in);
                    s.read(QStringLiteral("v_st_partstock"), QStringLiteral("goodsid=%1").arg(goods));
                });
        }
        // A product allowed below zero, taken below and back by bills partly unaudited and
        // deleted, then counted.
        add(QStringLiteral("出入库: below zero, a stock-in unaudited and deleted, then a count"), Who::Keeper, prices[0], prices[1], [this, io](Script &s) {
            hold(s, 750);
            s.as(QStringLiteral("出库200"), inoutOf(Who::Keeper, 1, {QStringLiteral("750,200,0")}, true));
            const qint64 in = s.as(QStringLiteral("入库200"), inoutOf(Who::Keeper, 0, {QStringLiteral("750,200,49999")}, true));
            s.as(QStringLiteral("出库50"), inoutOf(Who::Keeper, 1, {QStringLiteral("750,50,0")}, true));
            s.unaudit(io, in);
            s.remove(io, in);
            s.as(QStringLiteral("盘点到10"), bill(Who::Keeper, count, 0, QStringLiteral("billdate,opid,storeid"), QStringLiteral("'2026-05-02',%1,71").arg(me(Who::Keeper)),
                                                {line(count, QStringLiteral("goodsid,accqty,qty,price"), QStringLiteral("750,-150,10,0"))}, {}, {}, true));
            s.as(QStringLiteral("调拨"), bill(Who::Keeper, transfer, 0, QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"),
                                              QStringLiteral("'2026-05-02',%1,0,71,72").arg(me(Who::Keeper)),
                                              {line(transfer, QStringLiteral("goodsid,qty,price"), QStringLiteral("750,5,0"))}, {}, {}, true));
            s.read(QStringLiteral("v_st_partstock"), QStringLiteral("goodsid=750"));
        });

        // --- 调拨单 (2/1), 盘点单 (2/2), 调价单 (2/5)
        add(QStringLiteral("调拨: his own and a colleague's"), Who::Keeper, prices[0], prices[1], [this](Script &s) {
            const Kind &k = transfer;
            hold(s, 727);
            const qint64 id = s.admin(bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"), QStringLiteral("'2026-05-02',1,0,71,72"),
                                           {line(k, QStringLiteral("goodsid,qty,price"), QStringLiteral("727,10,{h}"))}));
            const qint64 first = s.line(k, "st_allotdetail", id);
            s.as(QStringLiteral("数量"), change(Who::Keeper, k, id, QStringLiteral("qty=30"), first));
            s.as(QStringLiteral("数量超出范围"), change(Who::Keeper, k, id, QStringLiteral("qty=1000000.5"), first));
            s.as(QStringLiteral("金额"), change(Who::Keeper, k, id, QStringLiteral("amt=1"), first));
            s.audit(k, id);
            s.unaudit(k, id);
            s.remove(k, id);
            const QString cols = QStringLiteral("billdate,opid,billtype,outstoreid,instoreid");
            const QString vals = QStringLiteral("'2026-05-02',%1,0,71,72").arg(me(Who::Keeper));
            s.as(QStringLiteral("调拨20"), bill(Who::Keeper, k, 0, cols, vals, {line(k, QStringLiteral("goodsid,qty,price"), QStringLiteral("727,20,0"))}, {}, {}, true));
            s.as(QStringLiteral("调拨超出库存"), bill(Who::Keeper, k, 0, cols, vals, {line(k, QStringLiteral("goodsid,qty,price"), QStringLiteral("727,81,0"))}, {}, {}, true));
            s.read(QStringLiteral("v_st_allotdetail"), QStringLiteral("goodsid=727"));
        });
        add(QStringLiteral("盘点: his own and a colleague's"), Who::Keeper, prices[0], prices[1], [this](Script &s) {
            const Kind &k = count;
            hold(s, 728);
            const qint64 id = s.admin(bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,storeid"), QStringLiteral("'2026-05-02',1,71"),
                                           {line(k, QStringLiteral("goodsid,accqty,qty,price"), QStringLiteral("728,100,90,{h}"))}));
            const qint64 first = s.line(k, "st_baldetail", id);
            s.as(QStringLiteral("盘点数量"), change(Who::Keeper, k, id, QStringLiteral("qty=95"), first));
            s.as(QStringLiteral("盈亏超出范围"), change(Who::Keeper, k, id, QStringLiteral("qty=1000100"), first));
            s.as(QStringLiteral("盈亏在范围内"), change(Who::Keeper, k, id, QStringLiteral("qty=999999"), first));
            s.as(QStringLiteral("盘点数量回到95"), change(Who::Keeper, k, id, QStringLiteral("qty=95"), first));
            s.audit(k, id);
            s.unaudit(k, id);
            s.remove(k, id);
            s.as(QStringLiteral("盘点120"), bill(Who::Keeper, k, 0, QStringLiteral("billdate,opid,storeid"), QStringLiteral("'2026-05-02',%1,71").arg(me(Who::Keeper)),
                                                {line(k, QStringLiteral("goodsid,accqty,qty,price"), QStringLiteral("728,100,120,0"))}, {}, {}, true));
            s.read(QStringLiteral("v_st_baldetail"), QStringLiteral("goodsid=728"));
        });
        // The old cost price of the colleague's line 30 less 26.5294 or 28.58: at the probed book
        // quantity the amount lies either side of the bound of a stored value.
        add(QStringLiteral("调价: a probed book quantity, his own and a colleague's"), Who::Keeper, prices[0], QStringLiteral("1.42"), [this](Script &s) {
            const Kind &k = adjustment;
            hold(s, 729);
            const qint64 id = s.admin(bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,disc"), QStringLiteral("'2026-05-02',1,1"),
                                           {line(k, QStringLiteral("goodsid,accqty,oldprice,newprice"), QStringLiteral("729,100,{h},30"))}));
            const qint64 first = s.line(k, "st_adjustdetail", id);
            s.as(QStringLiteral("库存数量超出范围"), change(Who::Keeper, k, id, QStringLiteral("accqty=3577894337.6245"), first));
            s.as(QStringLiteral("库存数量在范围内"), change(Who::Keeper, k, id, QStringLiteral("accqty=999999.9999"), first));
            s.as(QStringLiteral("库存数量"), change(Who::Keeper, k, id, QStringLiteral("accqty=200"), first));
            s.as(QStringLiteral("新成本价"), change(Who::Keeper, k, id, QStringLiteral("newprice=10"), first));
            s.as(QStringLiteral("新成本价超出范围"), change(Who::Keeper, k, id, QStringLiteral("newprice=50000"), first));
            s.audit(k, id);
            s.read(QStringLiteral("v_st_adjustdetail"), QStringLiteral("adjustid=%1").arg(id));
            s.unaudit(k, id);
            s.remove(k, id);
            s.as(QStringLiteral("调价12"), bill(Who::Keeper, k, 0, QStringLiteral("billdate,opid,disc"), QStringLiteral("'2026-05-02',%1,1").arg(me(Who::Keeper)),
                                               {line(k, QStringLiteral("goodsid,accqty,oldprice,newprice"), QStringLiteral("729,100,0,12"))}, {}, {}, true));
            s.read(QStringLiteral("v_st_adjustdetail"), QStringLiteral("goodsid=729"));
        });
        // A new cost price of his, a stock-out, the adjustment unaudited.
        add(QStringLiteral("调价: a new cost price of 12, out 99, the adjustment unaudited"), Who::Keeper, prices[0], prices[1], [this](Script &s) {
            const Kind &k = adjustment;
            hold(s, 734);
            const qint64 own = s.as(QStringLiteral("调价12"), bill(Who::Keeper, k, 0, QStringLiteral("billdate,opid,disc"), QStringLiteral("'2026-05-02',%1,1").arg(me(Who::Keeper)),
                                                                 {line(k, QStringLiteral("goodsid,accqty,oldprice,newprice"), QStringLiteral("734,100,0,12"))}, {}, {}, true));
            s.as(QStringLiteral("出库99"), inoutOf(Who::Keeper, 1, {QStringLiteral("734,99,0")}, true));
            s.unaudit(k, own);
        });

        // A new cost price between the two hidden ones: the value rises in one account set and
        // falls in the other, and no report or view he reads may tell which; nor at no stock, where
        // only the old cost price and the new one differ.
        const auto adjustTo = [this](Who who, int goods, const QString &newPrice, bool audit) {
            return bill(who, adjustment, 0, QStringLiteral("billdate,opid,disc"), QStringLiteral("'2026-05-02',%1,1").arg(me(who)),
                        {line(adjustment, QStringLiteral("goodsid,accqty,oldprice,newprice"), QStringLiteral("%1,100,0,%2").arg(goods).arg(newPrice))}, {}, {},
                        audit);
        };
        add(QStringLiteral("调价: his own, between the two hidden cost prices"), Who::Keeper, QStringLiteral("3.1417"), QStringLiteral("27.9494"),
            [this, adjustTo](Script &s) {
                hold(s, 744);
                const qint64 own = s.as(QStringLiteral("调价10"), adjustTo(Who::Keeper, 744, QStringLiteral("10"), true));
                s.unaudit(adjustment, own);
                s.remove(adjustment, own);
            });
        add(QStringLiteral("调价: his own at no stock"), Who::Keeper, QStringLiteral("3.1417"), QStringLiteral("27.9494"), [this, adjustTo](Script &s) {
            hold(s, 745);
            s.as(QStringLiteral("出库100"), inoutOf(Who::Keeper, 1, {QStringLiteral("745,100,0")}, true));
            const qint64 own = s.as(QStringLiteral("调价10"), adjustTo(Who::Keeper, 745, QStringLiteral("10"), true));
            s.unaudit(adjustment, own);
        });
        add(QStringLiteral("调价: a colleague's, audited by him"), Who::Keeper, QStringLiteral("3.1417"), QStringLiteral("27.9494"), [this, adjustTo](Script &s) {
            hold(s, 746);
            const qint64 id = s.admin(adjustTo(Who::Admin, 746, QStringLiteral("10"), false));
            s.audit(adjustment, id);
            s.unaudit(adjustment, id);
        });
        // Generated sequences of his stock bills over a product held at the hidden cost price
        // (seeded, the same every run): stock-ins at his prices, stock-outs, counts, transfers and
        // new cost prices, most of them between the two hidden ones (where the value rises in one
        // account set and falls in the other), each saved, audited, unaudited or deleted, a bill
        // of his taken back now and then.
        for (const int seed : {1, 2, 3})
            add(QStringLiteral("调价与出入库: generated sequence %1").arg(seed), Who::Keeper, QStringLiteral("3.1417"), QStringLiteral("27.9494"),
                [this, seed, adjustTo](Script &s) {
                    const int goods = 746 + seed;
                    hold(s, goods);
                    QRandomGenerator random(quint32(20261300 + seed));
                    QList<std::pair<const Kind *, qint64>> audited;
                    const QString me = this->me(Who::Keeper);
                    for (int step = 0; step < 12; ++step) {
                        const bool audit = random.bounded(4) != 0;
                        const QString qty = QString::number(1 + random.bounded(60));
                        const QString price = QString::number(1 + random.bounded(400000) / 10000.0, 'f', 4);
                        const QString between = QString::number(3.2 + random.bounded(247000) / 10000.0, 'f', 4);
                        const Kind *k = nullptr;
                        qint64 id = 0;
                        switch (random.bounded(8)) {
                        case 0:
                            id = s.as(QStringLiteral("入库%1@%2").arg(qty, price), inoutOf(Who::Keeper, 0, {QStringLiteral("%1,%2,%3").arg(goods).arg(qty, price)}, audit));
                            k = &inout;
                            break;
                        case 1:
                            id = s.as(QStringLiteral("出库%1").arg(qty), inoutOf(Who::Keeper, 1, {QStringLiteral("%1,%2,0").arg(goods).arg(qty)}, audit));
                            k = &inout;
                            break;
                        case 2:
                            id = s.as(QStringLiteral("盘点到%1").arg(qty),
                                      bill(Who::Keeper, count, 0, QStringLiteral("billdate,opid,storeid"), QStringLiteral("'2026-05-02',%1,71").arg(me),
                                           {line(count, QStringLiteral("goodsid,accqty,qty,price"), QStringLiteral("%1,0,%2,0").arg(goods).arg(qty))}, {}, {}, audit));
                            k = &count;
                            break;
                        case 3:
                            id = s.as(QStringLiteral("调拨%1").arg(qty),
                                      bill(Who::Keeper, transfer, 0, QStringLiteral("billdate,opid,billtype,outstoreid,instoreid"), QStringLiteral("'2026-05-02',%1,0,71,72").arg(me),
                                           {line(transfer, QStringLiteral("goodsid,qty,price"), QStringLiteral("%1,%2,0").arg(goods).arg(qty))}, {}, {}, audit));
                            k = &transfer;
                            break;
                        case 4:
                            if (!audited.isEmpty()) {
                                const auto [latest, which] = audited.takeLast();
                                s.unaudit(*latest, which);
                                continue;
                            }
                            [[fallthrough]];
                        default:
                            id = s.as(QStringLiteral("调价%1").arg(between), adjustTo(Who::Keeper, goods, between, audit));
                            k = &adjustment;
                        }
                        if (id == 0)
                            continue;
                        if (audit)
                            audited << std::pair{k, id};
                        else if (random.bounded(2) == 0)
                            s.remove(*k, id);
                        else {
                            s.audit(*k, id);
                            audited << std::pair{k, id};
                        }
                    }
                });

        // --- 采购订单 (0/0) and 采购单 (0/1), a buyer under 查看入库价
        add(QStringLiteral("采购订单: his own and a colleague's"), Who::Buyer, QStringLiteral("3.1417"), QStringLiteral("27.9494"), [this](Script &s) {
            const Kind &k = purchaseOrder;
            const qint64 id = s.admin(bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,providerid"), QStringLiteral("'2026-05-02',1,77"),
                                           {line(k, QStringLiteral("goodsid,qty,price"), QStringLiteral("735,10,{h}"))}));
            const qint64 first = s.line(k, "pp_orderdetail", id);
            s.as(QStringLiteral("数量"), change(Who::Buyer, k, id, QStringLiteral("qty=12"), first));
            s.as(QStringLiteral("金额"), change(Who::Buyer, k, id, QStringLiteral("amt=37.7"), first));
            s.as(QStringLiteral("单价"), change(Who::Buyer, k, id, QStringLiteral("price=1"), first));
            s.as(QStringLiteral("数量超出范围"), change(Who::Buyer, k, id, QStringLiteral("qty=1000000"), first));
            s.as(QStringLiteral("新增"), bill(Who::Buyer, k, id, {}, {}, {line(k, QStringLiteral("goodsid,qty,price"), QStringLiteral("735,5,2"))}));
            s.audit(k, id);
            s.read(QStringLiteral("v_pp_orderdetail"), QStringLiteral("orderid=%1").arg(id));
            s.unaudit(k, id);
            s.remove(k, id);
            s.as(QStringLiteral("订单"), bill(Who::Buyer, k, 0, QStringLiteral("billdate,opid,providerid"), QStringLiteral("'2026-05-02',%1,77").arg(me(Who::Buyer)),
                                              {line(k, QStringLiteral("goodsid,qty,price"), QStringLiteral("735,5,2"))}, {}, {}, true));
        });
        add(QStringLiteral("采购入库: a colleague's of no method"), Who::Buyer, QStringLiteral("3.1417"), QStringLiteral("27.9494"), [this](Script &s) {
            const Kind &k = purchase;
            const QString cols = QStringLiteral("storeid,goodsid,qty,price");
            const qint64 id = s.admin(purchaseOf(Who::Admin, 0, {}, {}, {line(k, cols, QStringLiteral("71,736,10,{h}"))}, false));
            const qint64 first = s.line(k, "pp_purchasedetail", id);
            s.as(QStringLiteral("数量"), change(Who::Buyer, k, id, QStringLiteral("qty=12"), first));
            s.as(QStringLiteral("金额"), change(Who::Buyer, k, id, QStringLiteral("amt=1"), first));
            s.as(QStringLiteral("数量超出范围"), change(Who::Buyer, k, id, QStringLiteral("qty=1000000"), first));
            s.as(QStringLiteral("新增删除与无账户的结算方式"), bill(Who::Buyer, k, id, {}, QStringLiteral("chargetypeid=72"), {line(k, cols, QStringLiteral("71,736,1,100"))},
                                                                 {}, {lineGone(k, first)}));
            s.as(QStringLiteral("结算方式"), bill(Who::Buyer, k, id, {}, QStringLiteral("chargetypeid=71"), {}));
            s.as(QStringLiteral("有结算方式后的数量"), change(Who::Buyer, k, id, QStringLiteral("qty=3"), first));
            s.audit(k, id);
            s.read(QStringLiteral("v_pp_purchasedetail"), QStringLiteral("purchaseid=%1").arg(id));
            s.unaudit(k, id);
            s.remove(k, id);
        });
        // 本次现结 hidden from him: what is paid now (0 or more), and what the line came in at.
        for (const auto &[name, a, b] : {std::tuple{"30 and 100 paid now at two prices", "3.1417/30", "27.9494/100"},
                                         std::tuple{"nothing and 30 paid now", "5/0", "5/30"}}) {
            add(QStringLiteral("采购入库: %1").arg(QLatin1String(name)), Who::Buyer, QLatin1String(a), QLatin1String(b), [this](Script &s) {
                const Kind &k = purchase;
                const QString cols = QStringLiteral("storeid,goodsid,qty,price");
                const qint64 id = s.admin(purchaseOf(Who::Admin, 0, QStringLiteral(",payamt,chargetypeid"), QStringLiteral(",%1,73").arg(s.part(1)),
                                                     {line(k, cols, QStringLiteral("71,737,10,%1").arg(s.part(0)))}, false));
                const qint64 first = s.line(k, "pp_purchasedetail", id);
                // The probe, at a price of his of 100 and of 10, and each part alone.
                for (const char *price : {"100", "10"})
                    s.as(QStringLiteral("新增%1删除与无账户的结算方式").arg(QLatin1String(price)),
                         bill(Who::Buyer, k, id, {}, QStringLiteral("chargetypeid=72"), {line(k, cols, QStringLiteral("71,737,1,%1").arg(QLatin1String(price)))}, {},
                              {lineGone(k, first)}));
                s.as(QStringLiteral("无账户的结算方式"), bill(Who::Buyer, k, id, {}, QStringLiteral("chargetypeid=72"), {}));
                s.as(QStringLiteral("无结算方式"), bill(Who::Buyer, k, id, {}, QStringLiteral("chargetypeid=0"), {}));
                s.as(QStringLiteral("数量"), change(Who::Buyer, k, id, QStringLiteral("qty=1"), first));
                s.as(QStringLiteral("删除明细"), bill(Who::Buyer, k, id, {}, {}, {}, {}, {lineGone(k, first)}));
                s.as(QStringLiteral("备注"), bill(Who::Buyer, k, id, {}, QStringLiteral("remark='改'"), {}));
                // The method's account taken away, and given back.
                s.sql(QStringLiteral("update aa_chargetype set chargeaccountid=null where chargetypeid=73;"));
                s.audit(k, id);
                s.sql(QStringLiteral("update aa_chargetype set chargeaccountid=73 where chargetypeid=73;"));
                s.audit(k, id);
                s.read(QStringLiteral("pp_purchase"), QStringLiteral("purchaseid=%1").arg(id));
                s.unaudit(k, id);
                s.remove(k, id);
            });
        }
        for (const auto &[name, method, a, b] : {std::tuple{"a return of no method", false, "5", "6"},
                                                 std::tuple{"a return, nothing and 30 paid now", true, "5/0", "6/30"}}) {
            add(QStringLiteral("采购退货: %1").arg(QLatin1String(name)), Who::Buyer, QLatin1String(a), QLatin1String(b), [this, method](Script &s) {
                const Kind &k = purchase;
                const qint64 receipt = s.admin(purchaseOf(Who::Admin, 0, {}, {}, {line(k, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,739,100,%1").arg(s.part(0)))}, true));
                const qint64 taken = s.line(k, "pp_purchasedetail", receipt);
                const QString cols = QStringLiteral("storeid,goodsid,qty,price,referbilltype,referbillid");
                const QString vals = QStringLiteral("71,739,10,%1,2,%2").arg(s.part(0)).arg(taken);
                const qint64 id = method ? s.admin(purchaseOf(Who::Admin, 1, QStringLiteral(",payamt,chargetypeid"), QStringLiteral(",%1,73").arg(s.part(1)), {line(k, cols, vals)}, false))
                                         : s.admin(purchaseOf(Who::Admin, 1, {}, {}, {line(k, cols, vals)}, false));
                const qint64 first = s.line(k, "pp_purchasedetail", id);
                s.as(QStringLiteral("数量"), change(Who::Buyer, k, id, QStringLiteral("qty=4"), first));
                s.as(QStringLiteral("超出可退数量"), change(Who::Buyer, k, id, QStringLiteral("qty=101"), first));
                s.audit(k, id);
                s.read(QStringLiteral("pp_purchase"), QStringLiteral("purchaseid=%1").arg(id));
                s.unaudit(k, id);
                s.remove(k, id);
                // A return of his own, and the receipt it takes from unaudited.
                const qint64 own = s.as(QStringLiteral("退货"), purchaseOf(Who::Buyer, 1, {}, {}, {line(k, cols, vals)}, true));
                s.unaudit(k, receipt);
                s.unaudit(k, own);
                s.unaudit(k, receipt);
            });
        }
        // A colleague's return at a price beyond the bound of prices (what the supplier owes back a
        // unit), then at one within it: a quantity he sets, whose amount at the hidden price would
        // pass a stored value's bound beyond the first, is answered alike whatever the price.
        add(QStringLiteral("采购退货: a colleague's return at a price beyond the bound of prices"), Who::Buyer, QStringLiteral("99999999/49999.9999"),
            QStringLiteral("123456.7891/0.0001"), [this](Script &s) {
                const Kind &k = purchase;
                for (const int part : {0, 1}) {
                    const qint64 id = s.tried(QStringLiteral("退货单价%1").arg(part),
                                              purchaseOf(Who::Admin, 1, {}, {}, {line(k, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,743,10,%1").arg(s.part(part)))}, false));
                    if (id == 0)
                        continue;
                    const qint64 first = s.line(k, "pp_purchasedetail", id);
                    for (const char *qty : {"1", "1000", "2000", "810000", "999999.99", "1000000"})
                        s.as(QStringLiteral("数量%1").arg(QLatin1String(qty)), change(Who::Buyer, k, id, QStringLiteral("qty=%1").arg(QLatin1String(qty)), first));
                    s.read(QStringLiteral("v_pp_purchasedetail"), QStringLiteral("purchaseid=%1").arg(id));
                    s.remove(k, id);
                }
            });
        // Through 采购开单 and 出入库: a receipt at a price of his, a stock-out, the receipt unaudited.
        add(QStringLiteral("采购入库 100 at 5, out 99, the receipt unaudited"), Who::Buyer, prices[0], prices[1], [this](Script &s) {
            hold(s, 733);
            const qint64 in = s.as(QStringLiteral("采购入库"), purchaseOf(Who::Buyer, 0, {}, {}, {line(purchase, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,733,100,5"))}, true));
            s.as(QStringLiteral("出库"), inoutOf(Who::Buyer, 1, {QStringLiteral("733,99,0")}, true));
            s.unaudit(purchase, in);
        });

        // --- 外协单 (SO_EditBill 1), an outsourcing clerk under 查看外协价格: the outsourcer's
        // price of the product is hidden from him, the bill's own prices are his.
        add(QStringLiteral("外协: his own and a colleague's"), Who::Outsourcer, QStringLiteral("50"), QStringLiteral("77"), [this](Script &s) {
            s.sql(QStringLiteral("update aa_goods set outprice={h}, providerid=79 where goodsid=740;"
                                 "insert into aa_goodsproviderprice (goodsid, providerid, price) values (740, 79, {h});"));
            const QString cols = QStringLiteral("billdate,providerid,opid,totalqty,totalamt,factamt");
            const auto save = [&](Who who, const QString &qty, const QString &action) {
                return QJsonArray{texts({"1", "1", cols, QStringLiteral("'2026-05-02',79,%1,%2,0,0").arg(me(who), qty), action, "0", "1", me(who)}),
                                  texts({"1"}), texts({"goodsid,content,qty,price,calctype", QStringLiteral("740,'喷绘',%1,8,0").arg(qty), "outdetailid=0", "", "outdetailid"}),
                                  texts({"0"}), QJsonValue(QJsonValue::Null), texts({"0"}), QJsonValue(QJsonValue::Null)};
            };
            const HttpReply made = client(s.t, Who::Admin).call(QStringLiteral("SO_EditBill"), save(Who::Admin, QStringLiteral("10"), QStringLiteral("0")));
            if (!made.at(0).isEmpty())
                qFatal("%s", qPrintable(replyText(made)));
            const qint64 id = made.at(1).toLongLong();
            const qint64 first = s.number(QStringLiteral("select min(outdetailid) from ot_outdetail where outid=%1").arg(id));
            s.call(QStringLiteral("数量"), QStringLiteral("SO_EditBill"),
                   QJsonArray{texts({"1", "2", "", "remark='改'", "0", QString::number(id), "1", me(Who::Outsourcer)}), texts({"0"}), QJsonValue(QJsonValue::Null),
                              texts({"1"}), texts({"qty=12,amt=96", QStringLiteral("outdetailid=%1").arg(first), "outdetailid=0", QStringLiteral("outdetailid=%1").arg(first)}),
                              texts({"0"}), QJsonValue(QJsonValue::Null)});
            s.outsourcing(QStringLiteral("审核"), 1, id);
            s.outsourcing(QStringLiteral("反审核"), 2, id);
            s.outsourcing(QStringLiteral("删除"), 5, id);
            const qint64 own = s.call(QStringLiteral("外协开单"), QStringLiteral("SO_EditBill"), save(Who::Outsourcer, QStringLiteral("3"), QStringLiteral("1"))).at(1).toLongLong();
            s.read(QStringLiteral("v_ot_outdetail"), QStringLiteral("outid=%1").arg(own));
            s.outsourcing(QStringLiteral("反审核"), 2, own);
        });

        // --- The money bills, a cashier under 查看往来余款: what the partner owes and is owed
        // (ar, ap, balance) is hidden from him, as the books keep it or as an earlier version left it.
        add(QStringLiteral("收付款, 补充应收应付, 对冲: his own and a colleague's"), Who::Cashier, QStringLiteral("0"), QStringLiteral("12345.67"), [this](Script &s) {
            const QString owed = QStringLiteral("update aa_company set ar={h}, ap={h}, balance={h} where companyid=78;");
            const auto rebateOf = [&](Who who, int side, const QString &amount, bool audit) {
                return bill(who, rebate, 0, QStringLiteral("billtype,chargetype,billdate,amt,opid,companyid"),
                            QStringLiteral("%1,%2,'2026-05-02',%3,%4,78").arg(side).arg(side == 0 ? 20 : 120).arg(amount, me(who)), {}, {}, {}, audit);
            };
            s.admin(rebateOf(Who::Admin, 0, QStringLiteral("500"), true));
            s.admin(rebateOf(Who::Admin, 1, QStringLiteral("100"), true));
            const QString receivable = QString::number(s.number(QStringLiteral("select max(counteractid) from ac_counteract where companyid=78 and billtype=0")));
            const QString payable = QString::number(s.number(QStringLiteral("select max(counteractid) from ac_counteract where companyid=78 and billtype=1")));
            s.sql(owed);
            const QString me = this->me(Who::Cashier);
            const auto charge = [&](int kind, int type, const QString &amount, const QString &item) {
                const QString cols = kind == 0 ? QStringLiteral("billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid")
                                               : QStringLiteral("billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargeaccountid");
                const QString vals = QStringLiteral("%1,%2,'2026-05-02',%3,0,%3,%4,78,71").arg(kind).arg(type).arg(amount, me);
                const Kind &k = kind == 0 ? receipt : payment;
                return bill(Who::Cashier, k, 0, cols, vals,
                            item.isEmpty() ? QList<QStringList>{} : QList<QStringList>{line(k, QStringLiteral("counteractid,amt"), QStringLiteral("%1,%2").arg(item, amount))});
            };
            const qint64 r = s.as(QStringLiteral("收款"), charge(0, 0, QStringLiteral("200"), receivable));
            s.as(QStringLiteral("收款超出未结"), charge(0, 0, QStringLiteral("600"), receivable));
            s.audit(receipt, r);
            s.sql(owed);
            s.unaudit(receipt, r);
            s.remove(receipt, r);
            const qint64 p = s.as(QStringLiteral("付款"), charge(1, 2, QStringLiteral("60"), payable));
            s.audit(payment, p);
            s.sql(owed);
            s.unaudit(payment, p);
            const qint64 advance = s.as(QStringLiteral("预收款"), charge(0, 1, QStringLiteral("50"), {}));
            s.audit(receipt, advance);
            s.sql(owed);
            s.unaudit(receipt, advance);
            const qint64 extra = s.as(QStringLiteral("补充应收"), rebateOf(Who::Cashier, 0, QStringLiteral("80"), true));
            s.sql(owed);
            s.unaudit(rebate, extra);
            s.remove(rebate, extra);
            const qint64 o = s.as(QStringLiteral("对冲"),
                                  bill(Who::Cashier, offset, 0, QStringLiteral("billdate,opid,amt,companyid"), QStringLiteral("'2026-05-02',%1,100,78").arg(me),
                                       {line(offset, QStringLiteral("counteractid,amt,typeflag"), QStringLiteral("%1,100,0").arg(receivable)),
                                        line(offset, QStringLiteral("counteractid,amt,typeflag"), QStringLiteral("%1,100,1").arg(payable))},
                                       {}, {}, true));
            s.sql(owed);
            s.unaudit(offset, o);
            s.remove(offset, o);
            s.read(QStringLiteral("v_ac_counteract"), QStringLiteral("companyid=78"));
        });
        return out;
    }

private slots:
    void initTestCase()
    {
        using xh::rights::restriction;
        using xh::rights::right;
        // The server's clock stands at one moment of the test day: what the two account sets stamp
        // (an audit's time, the log) is the same whenever each is run.
        srv = std::make_unique<TestServer>([](xh::server::ServerConfig &cfg) { cfg.clock = [] { return QDateTime(testDay(), QTime(9, 0)); }; });
        // Warehouses, in/out types, partners, settlement methods (one without an account) and
        // products of the first account set, the operators with them.
        srv->db().execScript(QStringLiteral(
            "insert into aa_store (storeid, tablecode, name) values (71, '71', '一号仓'), (72, '72', '二号仓');"
            "insert into aa_inouttype (inouttypeid, tablecode, name, typeflag) values (71, '71', '期初入库', 0), (74, '74', '领料出库', 1);"
            "insert into aa_company (companyid, tablecode, name, provider, customer, outflag) values (77, 'GY0077', '宏达材料', 1, 0, 0), "
            "(78, 'KH0078', '明光广告', 0, 1, 0), (79, 'WX0079', '快印外协', 0, 0, 1);"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (71, 'ZH71', '现金柜'), (73, 'ZH73', '银行');"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (71, 'JS71', '现金', 71), (72, 'JS72', '挂账', null), "
            "(73, 'JS73', '转账', 73);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values (799, 'CP0799', '门头设计', 1, 0, 0);"));
        for (int g = 701; g <= 760; ++g)
            srv->db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, goodsflag, costprice, losestock) values (?1, ?2, ?3, 2, 0, ?4)"),
                           {g, QStringLiteral("CP%1").arg(g, 4, 10, QLatin1Char('0')), QStringLiteral("材料%1").arg(g), g >= 750 ? 1 : 0});
        // Each reads every report besides: what a report shows him may not turn on the figure either.
        const QStringList reports = xh::rights::everyFunction("统计报表", "浏览");
        const std::map<Who, QStringList> codes = {
            {Who::Keeper, everyAction("仓库管理") + reports << restriction("查看库存总价值").text()},
            {Who::Buyer, everyAction("采购管理") + everyAction("仓库管理") + reports << restriction("查看入库价").text()},
            {Who::Cashier, everyAction("账款管理") + reports << restriction("查看往来余款").text()},
            {Who::Outsourcer,
             QStringList{right("外协开单", "浏览").text(), right("外协开单", "新增").text(), right("外协开单", "审核").text(), right("外协查询", "浏览").text(),
                         right("外协查询", "修改").text(), right("外协查询", "删除").text(), right("外协查询", "审核").text(),
                         right("外协查询", "反审核").text(), restriction("查看外协价格").text()}
                 + reports}};
        int group = 70;
        for (const auto &[who, rights] : codes) {
            ++group;
            staff[who] = srv->addOperatorWith(QStringLiteral("员工%1").arg(group), QStringLiteral("pw"), group, QStringLiteral("组%1").arg(group), rights);
        }
        // The keeper's second account set, a copy of the first, and the other operators' two, all
        // copies of the first as it stands.
        const int first = srv->demo().accountSetId;
        std::vector<std::pair<Twin *, int>> sets{{&twins[0], first}, {&twins[1], srv->addAccountSetCopy(QStringLiteral("同样的帐套"))}};
        for (const Who who : {Who::Buyer, Who::Cashier, Who::Outsourcer})
            for (Twin &t : walkTwins[who])
                sets.push_back({&t, srv->addAccountSetCopy(QStringLiteral("同样的帐套%1").arg(sets.size()))});
        for (auto &[twin, set] : sets) {
            Twin &t = *twin;
            t.set = set;
            t.db = srv->server().catalog().openConnection(t.set);
            for (const Who who : {Who::Admin, Who::Keeper, Who::Buyer, Who::Cashier, Who::Outsourcer}) {
                auto c = std::make_unique<TestClient>(srv->port());
                const HttpReply r = c->login(who == Who::Admin ? 1 : staff.at(who), who == Who::Admin ? AdminPassword : QStringLiteral("pw"), t.set);
                QCOMPARE(r.at(0), QStringLiteral("0"));
                t.clients[who] = std::move(c);
            }
        }
        for (const Who who : {Who::Keeper, Who::Buyer, Who::Cashier, Who::Outsourcer}) {
            readable[who] = findReadable(who);
            // The stock and money reports among them.
            const QList<Report> &r = readable[who].reports;
            QVERIFY(std::any_of(r.cbegin(), r.cend(), [](const Report &x) { return x.family == 2 && x.code == 9; }));
            QVERIFY(std::any_of(r.cbegin(), r.cend(), [](const Report &x) { return x.family == 3; }));
            QVERIFY2(readable[who].relations.size() >= 10, qPrintable(readable[who].relations.join(QLatin1Char(','))));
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
        for (auto &[who, pair] : walkTwins)
            for (Twin &t : pair) {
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
        QTest::addColumn<int>("which"); // 0 stock-in, 1 stock-out, 2 transfer, 3 purchase receipt, 5 purchase order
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
    // A buyer's quantities on a colleague's purchase receipt or purchase order whose prices he
    // reads as null, then its audit: whether each is taken turns on the quantities alone, never on
    // what they come to at the hidden price (1 in one account set, 49,999.9999 in the other,
    // where three lines of 700,000 would come to more than 10^11). Generated quantities (seeded),
    // together below the bound of stock, beyond it, and beyond twice it: every reply the same in
    // both, and the totals of what was taken within the bound of a stored value.
    void aTotalTurnsOnNoHiddenPrice()
    {
        QRandomGenerator random(20261222);
        int takenChanges = 0, refusedChanges = 0;
        QStringList beyond;
        for (const Kind *k : {&purchase, &purchaseOrder}) {
            const bool receipt = k == &purchase;
            const char *table = receipt ? "pp_purchasedetail" : "pp_orderdetail";
            const char *header = receipt ? "pp_purchase" : "pp_order";
            for (int round = 0; round < 8; ++round) {
                QStringList quantities;
                const bool large = round % 2 == 1;
                for (int i = 0; i < 3; ++i)
                    quantities << (large ? QString::number(300'000 + random.bounded(700'000)) : QString::number(1 + random.bounded(300'000)));
                QStringList logs[2];
                for (int set = 0; set < 2; ++set) {
                    Twin &t = twins[set];
                    const QString price = set == 0 ? QStringLiteral("1") : QStringLiteral("49999.9999");
                    // Three products, each of which may hold what its line brings in.
                    QList<QStringList> lines;
                    for (int goods = 751; goods <= 753; ++goods)
                        lines << line(*k, receipt ? QStringLiteral("storeid,goodsid,qty,price") : QStringLiteral("goodsid,qty,price"),
                                      (receipt ? QStringLiteral("71,%1,1,%2") : QStringLiteral("%1,1,%2")).arg(goods).arg(price));
                    const qint64 id = taken(t, bill(Who::Admin, *k, 0,
                                                    receipt ? QStringLiteral("billdate,opid,billtype,providerid") : QStringLiteral("billdate,opid,providerid"),
                                                    receipt ? QStringLiteral("'2026-05-02',1,0,77") : QStringLiteral("'2026-05-02',1,77"), lines));
                    QList<QStringList> changes;
                    const QList<QVariantList> ids =
                        t.db->query(QStringLiteral("select %1 from %2 where %3=%4 order by 1").arg(QLatin1String(k->lineKey), QLatin1String(table), QLatin1String(k->key)).arg(id)).rows;
                    for (int i = 0; i < 3; ++i)
                        changes << lineChange(*k, QStringLiteral("qty=") + quantities[i], ids.value(i).value(0).toLongLong());
                    const auto logged = [&](const HttpReply &r) { return replyText(r).replace(QStringLiteral("\"%1\"").arg(id), QStringLiteral("\"{id}\"")); };
                    logs[set] << logged(client(t, Who::Buyer).call(QStringLiteral("AA_EditBill"), bill(Who::Buyer, *k, id, {}, {}, {}, changes)));
                    logs[set] << logged(client(t, Who::Buyer).call(QStringLiteral("AA_EditBill"), listAudit(Who::Buyer, *k, id)));
                    const QVariantList totals =
                        t.db->query(QStringLiteral("select totalqty, totalamt, billstate from %1 where %2=%3").arg(QLatin1String(header), QLatin1String(k->key)).arg(id)).rows.value(0);
                    if (!xh::Money::fromStored(totals.value(0))->inRange() || !xh::Money::fromStored(totals.value(1))->inRange())
                        beyond << QStringLiteral("%1 %2: %3").arg(QLatin1String(header)).arg(id).arg(totals.value(1).toString());
                    if (totals.value(2).toInt() == 1)
                        QCOMPARE(client(t, Who::Admin).call(QStringLiteral("AA_NoPassDelBill"), noPass(Who::Admin, *k, 0, id)).at(0), QString());
                    QCOMPARE(client(t, Who::Admin).call(QStringLiteral("AA_NoPassDelBill"), noPass(Who::Admin, *k, 1, id)).at(0), QString());
                }
                QVERIFY2(logs[0] == logs[1], qPrintable(QStringLiteral("%1, round %2 (%3): %4")
                                                            .arg(QLatin1String(header)).arg(round).arg(quantities.join(QLatin1Char(' ')))
                                                            .arg(whereTheyDiffer(logs[0].join(QLatin1Char('|')), logs[1].join(QLatin1Char('|'))))));
                (logs[0].value(0).contains(QStringLiteral("{\"result\":[\"\",")) ? takenChanges : refusedChanges) += 1;
            }
        }
        // Nothing taken stores a total beyond the bound of a stored value.
        QVERIFY2(beyond.isEmpty(), qPrintable(beyond.join(QLatin1Char(' '))));
        // The quantities reach both sides of the bound.
        QVERIFY2(takenChanges >= 4 && refusedChanges >= 4, qPrintable(QStringLiteral("%1 taken, %2 refused").arg(takenChanges).arg(refusedChanges)));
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
        QTest::newRow("an adjustment's book quantity probed to 3,577,894,337.6245") << 5 << "3.4706/31.42,3.4706/3.4707" << "accqty=3577894337.6245" << adjustmentBound;
        QTest::newRow("an adjustment's book quantity at the bound") << 5 << "0/49999.9999,49999.9999/0" << "accqty=-1000000" << adjustmentBound;
        QTest::newRow("an adjustment's book quantity within it") << 5 << "0/49999.9999,49999.9999/0" << "accqty=999999.9999" << "";
        QTest::newRow("a count beyond the bound") << 2 << "3.4706,49999.9999" << "qty=1000100" << countBound;
        // A count within the bound of stock whose difference is at the edge of it.
        QTest::newRow("a count within it") << 2 << "0.0001,49999.9999" << "accqty=-100,qty=999899.9999" << "";
        QTest::newRow("a count beyond the bound of stock, its difference within it")
            << 2 << "0.0001,49999.9999" << "qty=1000099.9999" << "明细第1行的盘点数量超出范围（绝对值须小于1000000）！";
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

    // The cost prices a stocktaking's, an adjustment's, a stock-out's and a transfer's lines carry
    // are at most the bound of prices, as every cost price the books make is, and a stock-in's price
    // not below 0, at every save: a line beyond is refused naming its line, with nothing stored, so
    // that no later change of a quantity, nor an audit, is refused on it.
    void aLinePriceIsWithinItsBoundsAtEverySave_data()
    {
        QTest::addColumn<int>("kind"); // 0 a stock-out, 1 a transfer, 2 a count, 3 a stock-in, 5 an adjustment
        QTest::addColumn<QString>("figures"); // a count's accqty,qty,price; an adjustment's accqty,oldprice,newprice; else qty,price
        QTest::addColumn<QString>("reply");
        // A cost price the books make is at most the bound of prices (a stock-in of 0.0232 at
        // 49,999.9999 into no stock costs 50,000): a line carrying one is taken at the bound itself.
        QTest::newRow("a count's price beyond the bound") << 2 << "100,90,50000.0001" << "明细第1行的单价超出范围（绝对值不能大于50000）！";
        QTest::newRow("a count's price at the bound") << 2 << "100,90,50000" << "";
        QTest::newRow("a count's price below it") << 2 << "100,90,49999.9999" << "";
        QTest::newRow("a new cost price at the bound") << 5 << "100,3,50000" << "明细第1行的新成本价超出范围（须小于50000）！";
        QTest::newRow("an old cost price beyond the bound") << 5 << "100,50000.0001,3" << "明细第1行的原成本价超出范围（绝对值不能大于50000）！";
        QTest::newRow("an old cost price at the bound") << 5 << "100,50000,3" << "";
        QTest::newRow("both below it") << 5 << "100,49999.9999,49999.9999" << "";
        // No cost price the books make is below 0.
        QTest::newRow("an old cost price below 0") << 5 << "100,-0.0001,3" << "明细第1行的原成本价不能小于0！";
        // A stock-in's price is what stock enters at, never below 0: refused at the save, so that no
        // audit of it, by whom the price is hidden, is refused on its sign.
        QTest::newRow("a stock-in's negative price") << 3 << "10,-0.0001" << "明细第1行的单价不能小于0！";
        QTest::newRow("a stock-in's price of 0") << 3 << "10,0" << "";
        // A stock-out's and a transfer's price is the cost price they leave at.
        QTest::newRow("a stock-out's price beyond the bound") << 0 << "10,50000.0001" << "明细第1行的单价超出范围（绝对值不能大于50000）！";
        QTest::newRow("a stock-out's price at the bound") << 0 << "10,50000" << "";
        QTest::newRow("a stock-out's price below it") << 0 << "10,49999.9999" << "";
        QTest::newRow("a transfer's price beyond the bound") << 1 << "10,50000.0001" << "明细第1行的单价超出范围（绝对值不能大于50000）！";
        QTest::newRow("a transfer's price at the bound") << 1 << "10,50000" << "";
        QTest::newRow("a transfer's price below 0") << 1 << "10,-0.0001" << "明细第1行的单价不能小于0！";
        QTest::newRow("a transfer's price below it") << 1 << "10,49999.9999" << "";
    }
    void aLinePriceIsWithinItsBoundsAtEverySave()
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
        case 3:
            request = bill(Who::Admin, k, 0, QStringLiteral("billdate,opid,billtype,inouttypeid"),
                           kind == 0 ? QStringLiteral("'2026-05-02',1,1,74") : QStringLiteral("'2026-05-02',1,0,71"),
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

    // Every kind of bill that moves stock or money, every action its restricted operator may take
    // (a save of his own, a change of a colleague's, 审核, 反审核, 删除), in two account sets that
    // differ only in a figure hidden from him: every reply, and what he reads afterwards, is the same.
    void everyReplyIsTheSameWhateverTheHiddenFigure_data()
    {
        QTest::addColumn<int>("row");
        const std::vector<WalkCase> cases = walkCases();
        for (int i = 0; i < int(cases.size()); ++i)
            QTest::newRow(qPrintable(cases[size_t(i)].name)) << i;
    }
    void everyReplyIsTheSameWhateverTheHiddenFigure()
    {
        QFETCH(int, row);
        const WalkCase c = walkCases().at(size_t(row));
        QStringList logs[2];
        for (int i = 0; i < 2; ++i) {
            Script s{*this, pairOf(c.who)[i], c.who, c.figures[i], {}};
            c.run(s);
            logs[i] = s.log;
        }
        QVERIFY(logs[0].size() >= 3);
        QCOMPARE(logs[1].size(), logs[0].size());
        // Every read that parts, each told (a failure's message is cut short) with the columns
        // where it parts.
        QStringList parted;
        for (qsizetype i = 0; i < logs[0].size(); ++i)
            if (logs[1][i] != logs[0][i])
                parted << whereTheyDiffer(logs[0][i], logs[1][i]);
        for (const QString &p : parted)
            qWarning("%s", qPrintable(p));
        QVERIFY2(parted.isEmpty(), qPrintable(QStringLiteral("%1 replies and reads part, the first: %2").arg(parted.size()).arg(parted.value(0))));
    }

    // Generated cases of a keeper's changes of a colleague's stock-in (seeded, the same every
    // run): two stored prices anywhere below the bound of prices, and changes of quantities,
    // prices and amounts of every kind, within the bounds and beyond, beside a line refused for
    // another reason. Every reply is the same in both account sets, and every line holds the
    // amount its quantity and price make.
    void noGeneratedChangeAnswersByTheStoredPrice()
    {
        QRandomGenerator random(20261217);
        const Kind &k = inout;
        const auto price = [&random] { return QString::number(1 + random.bounded(499'999'999) / 10000.0, 'f', 4); };
        const auto quantity = [&random] {
            switch (random.bounded(4)) {
            case 0: return QString::number(random.bounded(2) ? 1'000'000 : -1'000'000); // at the bound of stock
            case 1: return QString::number(random.bounded(10'000'000) / 10000.0, 'f', 4);
            default: return QString::number(1 + random.bounded(999'998));
            }
        };
        int takenChanges = 0, refusedChanges = 0;
        for (int round = 0; round < 12; ++round) {
            const QString prices[2] = {price(), price()};
            // Each change with or without a project line beside it.
            QList<std::pair<QString, bool>> changes;
            for (int i = 0; i < 6; ++i) {
                QString set;
                switch (random.bounded(5)) {
                case 0: set = QStringLiteral("qty=%1").arg(quantity()); break;
                case 1: set = QStringLiteral("amt=%1").arg(price()); break;
                case 2: set = QStringLiteral("qty=%1,amt=%2").arg(quantity(), price()); break;
                case 3: set = QStringLiteral("price=%1").arg(price()); break;
                default: set = QStringLiteral("qty=1,price=%1,amt=%1").arg(price());
                }
                changes.append({set, random.bounded(2) == 1});
            }
            QStringList logs[2];
            for (int i = 0; i < 2; ++i) {
                Twin &t = twins[i];
                const qint64 id = taken(t, inoutOf(Who::Admin, 0, {QStringLiteral("742,10,%1").arg(prices[i]), QStringLiteral("742,3,%1").arg(prices[i])}, false));
                const qint64 first = t.db->scalar(QStringLiteral("select min(inoutdetailid) from st_inoutdetail where inoutid=%1").arg(id)).toLongLong();
                for (const auto &[set, withProject] : changes) {
                    const QList<QStringList> project = withProject ? QList<QStringList>{line(k, QStringLiteral("storeid,goodsid,qty,price"), QStringLiteral("71,799,1,1"))}
                                                                   : QList<QStringList>{};
                    logs[i] << set + QStringLiteral(": ")
                                   + replyText(client(t, Who::Keeper).call(QStringLiteral("AA_EditBill"), bill(Who::Keeper, k, id, {}, {}, project, {lineChange(k, set, first)})));
                }
                // Every line holds what its figures make.
                for (const QVariantList &l : t.db->query(QStringLiteral("select qty, price, amt from st_inoutdetail where inoutid=%1").arg(id)).rows) {
                    const auto made = xh::money::reckonExactly({0, {}, {}, {}, *xh::Money::fromStored(l.value(0)), *xh::Money::fromStored(l.value(1))}, 2, 3).amt;
                    QVERIFY2(made && *made == *xh::Money::fromStored(l.value(2)),
                             qPrintable(QStringLiteral("round %1: %2 x %3 = %4").arg(round).arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString())));
                }
                const HttpReply gone = client(t, Who::Admin).call(QStringLiteral("AA_NoPassDelBill"), noPass(Who::Admin, k, 1, id));
                QCOMPARE(gone.at(0), QString());
            }
            for (qsizetype i = 0; i < logs[0].size(); ++i) {
                QVERIFY2(logs[1][i] == logs[0][i],
                         qPrintable(QStringLiteral("round %1, prices %2 and %3: %4").arg(round).arg(prices[0], prices[1], whereTheyDiffer(logs[0][i], logs[1][i]))));
                (logs[0][i].contains(QStringLiteral(": 200 {\"result\":[\"\",")) ? takenChanges : refusedChanges) += 1;
            }
        }
        // The cases reach both sides of the rules.
        QVERIFY2(takenChanges >= 10 && refusedChanges >= 10, qPrintable(QStringLiteral("%1 taken, %2 refused").arg(takenChanges).arg(refusedChanges)));
    }
};

QTEST_GUILESS_MAIN(TstServerHiddenEdits)
#include "tst_server_hiddenedits.moc"
