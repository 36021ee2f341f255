// The walk over hidden figures, through the real HTTP path. A fixture made by the bills as the
// windows send them holds distinctive figures, each with odd decimals: a cost price (and one of
// a product that came in once), the stock's value, purchase prices and amounts, a customer's
// balance, a salary, an order's profit, a commission, an outsourcing price and what the
// outsourcing bills come to; partners whose balance is one bill's figure (a supplier owed one
// purchase, an outsourcer owed one bill, a customer who paid one advance). Then an operator
// holding no right, and operators each holding one restriction beside every other right (and
// again without the windows that keep a figure it hides), read everything they can: every table
// and view (every column, and the server's SQL function in a column list), every report of
// RE_AllReport over the whole period (the navigation page's reminders among them), every print
// data set. No value read equals a figure hidden from him, except where docs/RIGHTS.md lists it
// with the reason its window shows it.
//
// Then every report again, with conditions of his: a figure hidden from him reads as null
// wherever his conditions reach it. The names a condition may write for one are found in the
// statement the server runs (ServerConfig::reportStatements), from the server's own declaration
// of what is hidden from whom (sql::hiddenValues(): the stored columns, under the aliases the
// statement gives their tables) and from the report's reply (the columns it tells him are
// hidden): the columns the statement works out of those, and the columns and expressions those
// are worked out of. A condition, an order and a grouping on each, in each of the report's two
// conditions, give him the rows they give on a null.
#include "books/stockcalls.h"
#include "documentedplaces.h"
#include "orderfixture.h"

#include "common/dataset.h"
#include "common/rightcodes.h"
#include "sql/rights.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <mutex>

using namespace xh::test;

namespace {

struct HiddenFigure {
    QString name;  // as docs/RIGHTS.md names it: 成本价, 往来余款, ...
    QString what;  // which one, for the failure's words
    double value = 0;
};

QString asText(const QJsonValue &v)
{
    return v.isDouble() ? QString::number(v.toDouble(), 'f', 6) : v.toString();
}

// What a statement of SQLite works out under a name of its own: "<expression> as <name>" in a
// select list (never a cast's type, nor a table's alias).
struct Worked {
    QString name;
    QString expression;
};
QList<Worked> workedOut(const QString &sql)
{
    static const QRegularExpression as(QStringLiteral("\\bas\\s+([a-z_][a-z0-9_]*)\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QStringList types{"bigint", "integer", "int", "real", "text", "numeric", "float", "nvarchar", "varchar", "decimal"};
    QList<Worked> out;
    for (auto it = as.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (types.contains(m.captured(1).toLower()))
            continue;
        // Back from "as" to the start of the expression: a comma or "select" at its depth, or the
        // parenthesis it stands in.
        const auto wordEndsAt = [&sql](qsizetype end, QLatin1StringView w) {
            const qsizetype start = end - w.size();
            return start >= 0 && QStringView(sql).mid(start, w.size()).compare(w, Qt::CaseInsensitive) == 0
                   && (start == 0 || !sql.at(start - 1).isLetterOrNumber()) && (end == sql.size() || !sql.at(end).isLetterOrNumber());
        };
        int depth = 0;
        qsizetype from = m.capturedStart();
        for (qsizetype i = m.capturedStart() - 1; i >= 0; --i) {
            const QChar c = sql.at(i);
            if (c == QLatin1Char(')'))
                ++depth;
            else if (c == QLatin1Char('(') && depth-- == 0)
                break;
            else if (depth == 0 && (c == QLatin1Char(',') || wordEndsAt(i + 1, QLatin1StringView("select")) || wordEndsAt(i + 1, QLatin1StringView("distinct"))))
                break;
            from = i;
        }
        const QString expression = sql.mid(from, m.capturedStart() - from).trimmed();
        static const QRegularExpression table(QStringLiteral("\\b(from|join)\\b"), QRegularExpression::CaseInsensitiveOption);
        if (!expression.isEmpty() && !expression.contains(table))
            out.append({m.captured(1).toLower(), expression});
    }
    return out;
}

// The columns a subquery hands on as they stand ("(select d.qty, … from …) as b": "b.qty" is
// "d.qty"), each by the name the statement reads it under.
QHash<QString, QString> passedOn(const QString &sql)
{
    static const QRegularExpression open(QStringLiteral("\\(\\s*select\\s"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alias(QStringLiteral("^\\s*(?:as\\s+)?([a-z_][a-z0-9_]*)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression from(QStringLiteral("\\bfrom\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(QStringLiteral("^([a-z_][a-z0-9_]*)\\.([a-z_][a-z0-9_]*)$"), QRegularExpression::CaseInsensitiveOption);
    static const QStringList words{"where", "left", "join", "inner", "cross", "on", "order", "group", "limit", "union", "natural", "using", "having"};
    QHash<QString, QString> out;
    for (auto it = open.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The select list: up to the first "from" at the subquery's own depth; the subquery up to
        // its closing parenthesis.
        QStringList items;
        QString item;
        int depth = 0;
        qsizetype at = m.capturedEnd();
        bool listDone = false;
        for (; at < sql.size(); ++at) {
            const QChar c = sql.at(at);
            if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')')) {
                if (depth-- == 0)
                    break;
            } else if (depth == 0 && !listDone) {
                if (c == QLatin1Char(',')) {
                    items << item.trimmed();
                    item.clear();
                    continue;
                }
                const QRegularExpressionMatch f = from.match(sql, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
                if (f.hasMatch() && (at == 0 || !sql.at(at - 1).isLetterOrNumber())) {
                    items << item.trimmed();
                    listDone = true;
                    continue;
                }
            }
            if (!listDone)
                item += c;
        }
        const QRegularExpressionMatch a = alias.match(QStringView(sql).mid(at + 1));
        if (!listDone || !a.hasMatch() || words.contains(a.captured(1).toLower()))
            continue;
        for (const QString &i : std::as_const(items)) {
            const QRegularExpressionMatch p = plain.match(i);
            if (p.hasMatch())
                out.insert(a.captured(1).toLower() + QLatin1Char('.') + p.captured(2).toLower(), i.toLower());
        }
    }
    return out;
}

// The tables and views a statement reads, each with its alias: (table, alias).
QList<std::pair<QString, QString>> aliasedTables(const QString &sql)
{
    static const QRegularExpression named(QStringLiteral("\\b(?:from|join)\\s+(?:main\\.)?([a-z_][a-z0-9_]*)\\s+(?:as\\s+)?([a-z_][a-z0-9_]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QStringList words{"where", "left", "join", "inner", "cross", "on", "order", "group", "limit", "union", "natural", "using", "having"};
    QList<std::pair<QString, QString>> out;
    for (auto it = named.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!words.contains(m.captured(2).toLower()))
            out.append({m.captured(1).toLower(), m.captured(2).toLower()});
    }
    // A table read as the rows in his scope: "(select * from main.<table> where …) as <alias>".
    static const QRegularExpression scoped(QStringLiteral("\\(select \\* from main\\.([a-z_][a-z0-9_]*) where"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alias(QStringLiteral("^\\s*(?:as\\s+)?([a-z_][a-z0-9_]*)"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = scoped.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        int depth = 0;
        qsizetype at = m.capturedStart();
        for (; at < sql.size(); ++at) {
            if (sql.at(at) == QLatin1Char('('))
                ++depth;
            else if (sql.at(at) == QLatin1Char(')') && --depth == 0)
                break;
        }
        const QRegularExpressionMatch a = alias.match(QStringView(sql).mid(at + 1));
        if (a.hasMatch() && !words.contains(a.captured(1).toLower()))
            out.append({m.captured(1).toLower(), a.captured(1).toLower()});
    }
    return out;
}

// What an expression's value is made of, by name: its "alias.column" and bare names, leaving out
// what only chooses among values (a window's partition and order, a case's conditions).
QStringList madeOf(QString expression)
{
    static const QRegularExpression over(QStringLiteral("\\bover\\s*\\([^)]*\\)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression when(QStringLiteral("\\bwhen\\b.*?\\bthen\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    static const QRegularExpression word(QStringLiteral("\\b[a-z_][a-z0-9_]*(?:\\.[a-z_][a-z0-9_]*)?\\b"), QRegularExpression::CaseInsensitiveOption);
    expression.remove(quoted).remove(over).remove(when);
    QStringList out;
    for (auto it = word.globalMatch(expression); it.hasNext();)
        out << it.next().captured(0).toLower();
    return out;
}

} // namespace

class TstServerHiddenFigures : public QObject, public OrderFixture {
    Q_OBJECT

    QList<HiddenFigure> figures;
    QStringList relations;
    // The last statement of a report the server ran.
    std::mutex toldMutex;
    QString told;
    QString lastTold()
    {
        const std::lock_guard lock(toldMutex);
        return told;
    }
    QList<int> bills{0, 1, 2, 3};
    int relationsRead = 0; // by the last walk

    static QJsonValue nothing() { return QJsonValue(QJsonValue::Null); }
    void saved(const HttpReply &r, const char *what)
    {
        if (r.status != 200 || !r.at(0).isEmpty())
            qFatal("%s refused: %d %s %s", what, r.status, qPrintable(r.at(0)), qPrintable(r.error()));
    }
    // AA_EditBill of a new bill with its lines as CollectDetailChanges writes them.
    HttpReply newBill(const QStringList &header, const QList<QStringList> &lines)
    {
        QStringList all;
        for (const QStringList &l : lines)
            all << l;
        return admin->call(QStringLiteral("AA_EditBill"), {arr(header), arr({QString::number(lines.size())}), statements(all), arr({"0"}), nothing(),
                                                           arr({"0"}), nothing()});
    }
    static QStringList line(const QString &key, const QString &cols, const QString &vals)
    {
        return {cols, vals, key + QStringLiteral("=0"), QString(), key};
    }
    double value(const QString &sql) { return db().scalar(sql).toDouble(); }
    // A line's amount as the bills take it: quantity × price, to the cent.
    static QString amount(double qty, double price) { return QString::number(std::round(qty * price * 100) / 100, 'f', 2); }
    void hide(const QString &name, const QString &what, double v) { figures.append({name, what, v}); }

    // Everything the operator reads, each value with the place it was read at.
    using Reads = QList<std::pair<QString, QJsonValue>>;
    static void take(Reads &out, const QString &place, const QJsonObject &ds)
    {
        const QJsonArray columns = ds.value(QStringLiteral("columns")).toArray();
        for (const QJsonValue &row : ds.value(QStringLiteral("rows")).toArray()) {
            const QJsonArray cells = row.toArray();
            for (int c = 0; c < cells.size(); ++c)
                out.append({place + QLatin1Char('.') + columns.at(c).toObject().value(QStringLiteral("name")).toString().toLower(), cells.at(c)});
        }
    }
    Reads readEverything(TestClient &c, int me)
    {
        Reads out;
        int read = 0;
        // Every table and view, and the server's SQL function over every product it names.
        for (const QString &name : relations) {
            const HttpReply r = c.call(QStringLiteral("AA_GetDataSet"), QJsonArray{arr({"0", name, "*", "", "1", ""})});
            if (r.status != 200)
                continue;
            ++read;
            const QJsonObject ds = r.result().toObject();
            take(out, name, ds);
            for (const QJsonValue &col : ds.value(QStringLiteral("columns")).toArray())
                if (col.toObject().value(QStringLiteral("name")).toString().compare(QLatin1String("goodsid"), Qt::CaseInsensitive) == 0) {
                    const HttpReply f = c.call(QStringLiteral("AA_GetDataSet"),
                                               QJsonArray{arr({"0", name, "goodsid,dbo.aa_getnewprice(goodsid) as newprice", "", "1", ""})});
                    if (f.status == 200)
                        take(out, name, f.result().toObject());
                }
        }
        for (int goods : {1, 3, 4}) {
            const HttpReply f = c.call(QStringLiteral("AA_GetDataSet"),
                                       QJsonArray{arr({"0", "aa_staff", QStringLiteral("top 1 dbo.aa_getnewprice(%1) as newprice").arg(goods), "", "1", ""})});
            if (f.status == 200)
                take(out, QStringLiteral("aa_staff"), f.result().toObject());
        }
        relationsRead = read;
        // Every report over the whole period; family 100 holds the navigation page's counts.
        for (int family : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100})
            for (int code = 0; code < 40; ++code) {
                const auto report = [&](const char *from, const char *to) {
                    return c.call(QStringLiteral("RE_AllReport"),
                                  QJsonArray{arr({QString::number(family), QString::number(code), from, to, "", "", "0", "0"})});
                };
                HttpReply r = report("2000-01-01", "2099-12-31");
                if (r.status == 400 && r.error().contains(QStringLiteral("月份")))
                    r = report("20001", "209912");
                if (r.status == 200)
                    take(out, QStringLiteral("report %1/%2").arg(family).arg(code), r.result().toObject());
            }
        // Every print data set of every bill of the fixture.
        for (int flag1 = 0; flag1 < 10; ++flag1)
            for (int flag2 = 0; flag2 < 10; ++flag2) {
                const auto print = [&](int dataset, int bill) {
                    return c.call(QStringLiteral("PR_Print"), QJsonArray{arr({QString::number(flag1), QString::number(flag2), QString::number(dataset),
                                                                             QString::number(bill), "", QString::number(me)})});
                };
                if (print(0, 0).status == 400)
                    continue;
                for (int dataset = 0; dataset < 5; ++dataset)
                    for (int bill : bills)
                        if (print(dataset, bill).status == 200)
                            take(out, QStringLiteral("print %1/%2/%3").arg(flag1).arg(flag2).arg(dataset), c.provider().result().toObject());
            }
        return out;
    }

    // The reads that equal a figure hidden from the operator and that no exception lists.
    QStringList exposures(const Reads &reads, const QString &who, const QStringList &hiddenNames)
    {
        static const QList<DocumentedPlaces> exceptions = documentedPlaces(QStringLiteral(XH_RIGHTS_DOC));
        QStringList out;
        for (const auto &[place, v] : reads) {
            if (v.isNull() || v.isBool())
                continue;
            bool number = v.isDouble();
            const double x = number ? v.toDouble() : v.toString().toDouble(&number);
            for (const HiddenFigure &f : figures) {
                if (!hiddenNames.contains(f.name))
                    continue;
                const bool equal = number ? std::abs(x - f.value) < 0.00005
                                          : v.toString().contains(QString::number(f.value, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$"))));
                if (!equal)
                    continue;
                const bool listed = std::any_of(exceptions.cbegin(), exceptions.cend(), [&](const DocumentedPlaces &e) {
                    return e.who == who && e.figure == f.name
                           && std::any_of(e.places.cbegin(), e.places.cend(), [&](const QRegularExpression &p) { return p.match(place).hasMatch(); });
                });
                if (!listed)
                    out << QStringLiteral("%1 = %2 (%3 %4)").arg(place, asText(v), f.name, f.what);
            }
        }
        out.removeDuplicates();
        return out;
    }

    // Every code of the catalogue but the restrictions and the groups left out (by caption), and
    // the one restriction.
    static QStringList everyRightBeside(const QString &restriction, const QStringList &leftOut = {})
    {
        QStringList codes{restriction};
        const auto groups = xh::rights::groups();
        for (size_t g = 0; g + 1 < groups.size(); ++g) {
            if (leftOut.contains(QString::fromUtf8(groups[g].caption.data(), qsizetype(groups[g].caption.size()))))
                continue;
            for (size_t f = 0; f < groups[g].functions.size(); ++f)
                for (size_t a = 0; a < groups[g].actions.size(); ++a)
                    codes << xh::rights::Code(int(g) + 1, int(f) + 1, int(a) + 2).text();
        }
        return codes;
    }

    // A report with his conditions: where1 (element 4) or where2 (element 5) the condition given,
    // over the whole period.
    static HttpReply report(TestClient &c, int family, int code, bool months, int element, const QString &condition)
    {
        QStringList request{QString::number(family), QString::number(code), months ? "20001" : "2000-01-01", months ? "209912" : "2099-12-31",
                            "", "", "0", "0"};
        if (element >= 0)
            request[element] = condition;
        return c.call(QStringLiteral("RE_AllReport"), QJsonArray{arr(request)});
    }
    static QString replyText(const HttpReply &r)
    {
        return QString::number(r.status) + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(r.body).toJson(QJsonDocument::Compact));
    }

    // The names a condition may write for a figure hidden from him in a report's statement: the
    // stored columns the declarations hide from him (under the aliases of their tables), what the
    // statement works out of them, the report's columns it tells him are hidden, and what those
    // are worked out of, down to the stored columns.
    QStringList hiddenFigureNames(const QString &statement, const QString &restriction, const QStringList &hiddenColumns)
    {
        // A column hidden in every table and view (the profit, the costs of an order) under every
        // alias: a condition naming one may bring a view that has it into the statement.
        QSet<QString> names;
        QMultiHash<QString, QString> tableAliases; // alias → table
        for (const auto &[table, alias] : aliasedTables(statement)) {
            tableAliases.insert(alias, table);
            for (const xh::server::sql::HiddenValue &v : xh::server::sql::hiddenValues())
                if (v.restriction && restriction == QLatin1String(v.restriction)
                    && (QLatin1String(v.table) == table || QLatin1String(v.table) == QLatin1String("*")))
                    names << alias + QLatin1Char('.') + QLatin1String(v.column);
        }
        const QList<Worked> worked = workedOut(statement);
        // A column of a name the statement works out, read from the subquery that works it out
        // ("x.oweu"); not a column a table of that alias stores ("rk.totalamt"). The statement
        // may give one alias to several tables and subqueries.
        const auto workedName = [&](const QString &name) {
            const QString bare = name.section(QLatin1Char('.'), -1);
            for (const QString &table : tableAliases.values(name.section(QLatin1Char('.'), 0, 0)))
                if (name.contains(QLatin1Char('.')) && db().columnsOf(table).contains(bare, Qt::CaseInsensitive))
                    return QString();
            return bare;
        };
        QMultiHash<QString, QString> expressions;
        for (const Worked &w : worked)
            expressions.insert(w.name, w.expression);
        // A column a subquery hands on is the column it hands on.
        const QHash<QString, QString> passed = passedOn(statement);
        const auto source = [&](QString name) {
            for (int hops = 0; hops < 8 && passed.contains(name); ++hops)
                name = passed.value(name);
            return name;
        };
        // Down from the columns he is told are hidden to what they are made of: every name worked
        // out on the way; a stored column only where a declaration hides it (named above), as
        // what he reads beside a hidden figure (a line's quantity beside its amount) is his.
        QStringList down;
        QSet<QString> walked;
        for (const QString &c : hiddenColumns)
            down << c.toLower();
        while (!down.isEmpty()) {
            const QString name = down.takeLast();
            if (walked.contains(name))
                continue;
            walked << name;
            const QString stored = source(name);
            const QString bare = workedName(stored);
            if (bare.isEmpty()) {
                if (names.contains(stored))
                    names << name;
                continue;
            }
            if (name.contains(QLatin1Char('.')))
                names << name;
            if (!expressions.contains(bare) || names.contains(bare))
                continue;
            names << bare;
            for (const QString &e : expressions.values(bare))
                down << madeOf(e);
        }
        // Up to what is worked out of any of them.
        for (bool more = true; more;) {
            more = false;
            for (const Worked &w : worked) {
                if (names.contains(w.name))
                    continue;
                for (const QString &part : madeOf(w.expression)) {
                    const QString stored = source(part);
                    if (names.contains(part) || names.contains(stored) || names.contains(workedName(stored))) {
                        names << w.name;
                        more = true;
                        break;
                    }
                }
            }
        }
        // A name worked out is written bare, as a column of the row source a, and as the
        // expression it is worked out by.
        QStringList out;
        for (const QString &n : names) {
            out << n;
            if (n.contains(QLatin1Char('.')))
                continue;
            out << QStringLiteral("a.") + n;
            for (const QString &e : expressions.values(n))
                out << e;
        }
        out.sort();
        out.removeDuplicates();
        return out;
    }

private slots:
    void initTestCase()
    {
        start([this](xh::server::ServerConfig &c) {
            c.reportStatements = [this](const QString &statement, qint64) {
                const std::lock_guard lock(toldMutex);
                told = statement;
            };
        });
        stocktest::addStockFixture(*srv);
        db().execScript(QStringLiteral(
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (81, 'ZH81', '现金柜');"
            "insert into aa_company (companyid, tablecode, name, provider, outflag) values (9, 'GY0009', '宏达灯饰', 1, 0), "
            "(10, 'WX0010', '速印外协', 0, 1);"
            "insert into aa_chargetype (chargetypeid, tablecode, name, chargeaccountid) values (61, 'JS61', '现金', 81);"
            "update aa_goods set providerid=8, outprice=77.7713 where goodsid=4;"
            "insert into aa_goodsproviderprice (goodsid, providerid, price) values (4, 8, 77.7713);"
            "update aa_staff set absepay=3456.7812, subsidy=234.5614 where staffid=2;"));

        // Stock of 户外喷绘布 (1): 3 at 12.3456 by a stock-in bill, 7 at 31.4159 purchased (5.44 of it
        // paid at the bill); 亚克力板 (3) purchased once, 2 at 47.1234; and a purchase order of
        // 户外喷绘布 at 29.8765 from 宏达灯饰 (9), whom a purchase on credit below leaves owed its amount.
        saved(admin->call(QStringLiteral("AA_EditBill"),
                          stocktest::stockNewBill(0, "billdate,opid,billtype", "'2026-03-01',1,0",
                                                  {stocktest::stockLine(0, "storeid,goodsid,qty,price,amt", "1,1,3,12.3456,37.04")}, true)
                              .params()),
              "stock-in bill");
        saved(newBill({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid,totalqty,totalamt,payamt,chargetypeid,chargedate",
                       "'2026-03-02',1,0,7,9,314.16,5.44,61,'2026-03-02'", "1", "1", "0", "1"},
                      {line(QStringLiteral("purchasedetailid"), QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("1,1,7,31.4159,219.91")),
                       line(QStringLiteral("purchasedetailid"), QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("1,3,2,47.1234,94.25"))}),
              "purchase");
        saved(newBill({"0", "0", "1", "0", "orderid", "billdate,opid,totalamt,totalqty,providerid", "'2026-03-02',1,149.38,5,9", "1", "1", "0",
                       "1"},
                      {line(QStringLiteral("orderdetailid"), QStringLiteral("goodsid,qty,referqty,notqty,price,amt"), QStringLiteral("1,5,0,5,29.8765,149.38"))}),
              "purchase order");
        const double cost = value(QStringLiteral("select costprice from aa_goods where goodsid=1"));
        const QString costText = QString::number(cost, 'f', 6);
        // What goes out, is moved and is counted goes at the cost price.
        saved(admin->call(QStringLiteral("AA_EditBill"),
                          stocktest::stockNewBill(0, "billdate,opid,billtype", "'2026-03-03',1,1",
                                                  {stocktest::stockLine(0, "storeid,goodsid,qty,price,amt",
                                                                        QStringLiteral("1,1,2,%1,%2").arg(costText, amount(2, cost)))},
                                                  true)
                              .params()),
              "stock-out bill");
        saved(admin->call(QStringLiteral("AA_EditBill"),
                          stocktest::stockNewBill(1, "billdate,opid,billtype,outstoreid,instoreid", "'2026-03-04',1,0,1,2",
                                                  {stocktest::stockLine(1, "goodsid,qty,price,amt", QStringLiteral("1,1,%1,%2").arg(costText, amount(1, cost)))}, true)
                              .params()),
              "transfer");
        saved(admin->call(QStringLiteral("AA_EditBill"),
                          stocktest::stockNewBill(2, "billdate,opid,storeid", "'2026-03-05',1,1",
                                                  {stocktest::stockLine(2, "goodsid,accqty,qty,price", QStringLiteral("1,7,6,%1").arg(costText))},
                                                  true)
                              .params()),
              "stocktaking");

        // An order of customer 1: an outsourced line, the materials used (3 of 户外喷绘布 at its cost
        // price), tax and an extra cost, settled and partly received; its outsourcing bill audited
        // at the outsourcer's price, its commission.
        const HttpReply entered = so({"0", "1", "billdate,customerid,opid,taxamt,othercostamt", "'2026-03-06 10:00:00',1,1,12.34,5.55", "0", "0",
                                      "1", "1"},
                                     {{QStringLiteral("goodsid,content,qty,price,amt,myprocess,providerid"), QStringLiteral("4,'门头',2,300.5,601,0,8"),
                                       QStringLiteral("servicedetailid=0"), QString(), QStringLiteral("servicedetailid")},
                                      {},
                                      {}});
        saved(entered, "order");
        const int order = entered.at(1).toInt();
        db().exec(QStringLiteral("update ss_service set billstate=2 where serviceid=?1"), {order});
        saved(admin->call(QStringLiteral("SO_EditBill"),
                          {arr({"0", "0", "", "", "7", QString::number(order), "2", "1"}), arr({"0", "1"}),
                           arr(line(QStringLiteral("goodsdetailid"), QStringLiteral("storeid,goodsid,qty,price,amt,remark"),
                                    QStringLiteral("1,1,3,%1,%2,null").arg(costText, amount(3, cost)))),
                           arr({"0", "0"}), nothing(), arr({"0", "0"}), nothing()}),
              "materials");
        db().exec(QStringLiteral("update ss_service set billstate=4 where serviceid=?1"), {order});
        saved(so({"0", "2", "", "chargetypeid=61,chargedate='2026-03-07',payamt=0", "14", QString::number(order), "0", "1"}), "settlement");
        const int item = number(QStringLiteral("select counteractid from ac_counteract where billtable='ss_service' and billid=%1").arg(order));
        saved(newBill({"3", "0", "1", "0", "chargeid", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
                       "0,0,'2026-03-08',200.17,0,200.17,1,1,81", "1", "1", "0", "1"},
                      {line(QStringLiteral("chargedetailid"), QStringLiteral("counteractid,amt"), QStringLiteral("%1,200.17").arg(item))}),
              "receipt");
        saved(so({"1", "1", "billdate,providerid,opid,totalqty,totalamt,factamt,referbilltype,referbillid",
                  QStringLiteral("'2026-03-07',8,1,2,155.54,155.54,1,%1").arg(order), "1", "0", "1", "1"},
                 {{QStringLiteral("goodsid,content,qty,price,amt,calctype,width,height,number,acreage"),
                   QStringLiteral("4,'门头',2,77.7713,155.54,0,0,0,0,0"), QStringLiteral("outdetailid=0"), QString(), QStringLiteral("outdetailid")},
                  {},
                  {}}),
              "outsourcing bill");
        db().exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, amt, billstate) "
                                 "values (0, ?1, 0, '2026-03-08', 2, 66.6731, 1)"),
                  {order});
        const int payable = number(QStringLiteral("select counteractid from ac_counteract where billtable='pp_purchase'"));
        saved(newBill({"3", "1", "1", "0", "chargeid", "billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargeaccountid",
                       "1,2,'2026-03-09',100.13,0,100.13,1,7,81", "1", "1", "0", "1"},
                      {line(QStringLiteral("chargedetailid"), QStringLiteral("counteractid,amt"), QStringLiteral("%1,100.13").arg(payable))}),
              "payment");

        // Partners whose balance is one bill: a supplier owed one purchase, nothing paid (4 of
        // LED模组 at 13.5791), and a customer whose only dealing is an advance he paid (预收款);
        // and an outsourcing bill with part paid at the bill (本次现结), its payable's settled part.
        saved(newBill({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid,totalqty,totalamt", "'2026-03-09',1,0,9,4,54.32", "1",
                       "1", "0", "1"},
                      {line(QStringLiteral("purchasedetailid"), QStringLiteral("storeid,goodsid,qty,price,amt"), QStringLiteral("1,2,4,13.5791,54.32"))}),
              "purchase on credit");
        saved(newBill({"3", "0", "1", "0", "chargeid", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
                       "0,1,'2026-03-09',86.27,0,86.27,1,2,81", "1", "1", "0", "1"},
                      {}),
              "advance received");
        saved(so({"1", "1", "billdate,providerid,opid,totalqty,totalamt,factamt,payamt,chargetypeid,chargedate",
                  "'2026-03-09',10,1,2,41.83,41.83,6.83,61,'2026-03-09'", "1", "0", "1", "1"},
                 {{QStringLiteral("goodsid,content,qty,price,amt,calctype,width,height,number,acreage"),
                   QStringLiteral("4,'灯箱',2,20.9137,41.83,0,0,0,0,0"), QStringLiteral("outdetailid=0"), QString(), QStringLiteral("outdetailid")},
                  {},
                  {}}),
              "outsourcing bill paid in part");

        // The figures, as the books hold them.
        hide(QStringLiteral("成本价"), QStringLiteral("户外喷绘布"), value(QStringLiteral("select costprice from aa_goods where goodsid=1")));
        hide(QStringLiteral("成本价"), QStringLiteral("亚克力板, came in once"), value(QStringLiteral("select costprice from aa_goods where goodsid=3")));
        hide(QStringLiteral("库存金额"), QStringLiteral("户外喷绘布"), value(QStringLiteral("select stockamt from st_goodsvalue where goodsid=1")));
        hide(QStringLiteral("入库价"), QStringLiteral("户外喷绘布 purchased"), 31.4159);
        hide(QStringLiteral("入库价"), QStringLiteral("亚克力板 purchased"), 47.1234);
        hide(QStringLiteral("入库价"), QStringLiteral("户外喷绘布 ordered"), 29.8765);
        hide(QStringLiteral("入库金额"), QStringLiteral("户外喷绘布 purchased"), 219.91);
        hide(QStringLiteral("入库金额"), QStringLiteral("亚克力板 purchased"), 94.25);
        hide(QStringLiteral("入库金额"), QStringLiteral("the purchase"), 314.16);
        hide(QStringLiteral("入库金额"), QStringLiteral("the purchase order"), 149.38);
        hide(QStringLiteral("入库金额"), QStringLiteral("paid at the purchase"), 5.44);
        hide(QStringLiteral("入库价"), QStringLiteral("LED模组 purchased on credit"), 13.5791);
        hide(QStringLiteral("入库金额"), QStringLiteral("the purchase on credit, its supplier's balance"), 54.32);
        hide(QStringLiteral("往来余款"), QStringLiteral("customer 1"), value(QStringLiteral("select ar from aa_company where companyid=1")));
        hide(QStringLiteral("往来余款"), QStringLiteral("customer 2, paid in advance"), value(QStringLiteral("select balance from aa_company where companyid=2")));
        hide(QStringLiteral("工资"), QStringLiteral("base"), 3456.7812);
        hide(QStringLiteral("工资"), QStringLiteral("subsidy"), 234.5614);
        hide(QStringLiteral("毛利"), QStringLiteral("the order"), value(QStringLiteral("select profitamt from v_ss_service where serviceid=%1").arg(order)));
        hide(QStringLiteral("提成"), QStringLiteral("the order's"), 66.6731);
        hide(QStringLiteral("外协价格"), QStringLiteral("写真 at 外协 8"), 77.7713);
        hide(QStringLiteral("外协金额"), QStringLiteral("the outsourcing bill, its outsourcer's balance"), 155.54);
        hide(QStringLiteral("外协金额"), QStringLiteral("the outsourcing bill paid in part"), 41.83);
        hide(QStringLiteral("外协金额"), QStringLiteral("paid at that outsourcing bill"), 6.83);
        for (const HiddenFigure &f : figures)
            QVERIFY2(f.value != 0, qPrintable(f.name + f.what));

        for (const QVariantList &r :
             db().query(QStringLiteral("select name from sqlite_master where type in ('table','view') and name not like 'sqlite%' order by name")).rows)
            relations << r.value(0).toString();
    }
    void cleanupTestCase() { stop(); }

    void noHiddenFigureIsReadAnywhere_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("hidden");
        // With no right: everything that only some windows show, what an outsourcing bill comes to
        // among them. The outsourcing price of an order line is the order viewer's and the price
        // query's, which the navigation page opens to him.
        QTest::newRow("no right") << "无权限" << QStringList{}
                                  << QStringList{"成本价", "库存金额", "入库价", "入库金额", "往来余款", "工资", "毛利", "提成", "外协金额"};
        // Each restriction beside every other right; then, where the table says its figure stays
        // in windows of their own, with every right but those windows (their groups, by caption),
        // to whom what they alone show is hidden as well: the places that still show a figure
        // are then those other windows', each of which the table must name. What an outsourcing
        // bill comes to is such a figure: 查看外协价格 hides it in the outsourcing reminder, and
        // the windows that open the bill (外协开单, 外协查询, the order path, the money windows
        // and the reports) keep it. 查看业务明细毛利's profit stays nowhere.
        const QStringList orderPath{"报价开单", "报价查询", "业务开单", "业务确认", "设计样图", "加工制作", "送货安装", "业务结算", "业务审核", "业务查询"};
        using xh::rights::restriction;
        const struct {
            xh::rights::Code restriction;
            QStringList hidden;
            QStringList keptBy;      // the groups of the windows that keep a figure it hides elsewhere
            QStringList keptFigures; // what those windows alone show
            const char *without;     // the second row's name
        } walks[] = {
            {restriction("查看业务明细毛利"), {"毛利"}, {}, {}, ""},
            // The price a product came in at, its cost price when it came in once: the purchase
            // windows and reports.
            {restriction("查看库存总价值"), {"成本价", "库存金额"}, {"采购管理", "统计报表"}, {}, "no purchase window or report"},
            // Cost prices and the stock's value are made of what goods came in at. A purchase's
            // payable and 本次现结: the money windows and reports.
            {restriction("查看入库价"), {"入库价", "入库金额", "成本价", "库存金额"}, {"账款管理", "统计报表"}, {}, "no money window or report"},
            // What is open of an item, an advance received: the money windows and reports.
            {restriction("查看往来余款"), {"往来余款"}, {"账款管理", "统计报表"}, {}, "no money window or report"},
            // The profit and the outsourcing cost of an order give the outsourcing price away.
            {restriction("查看外协价格"), {"外协价格", "毛利"}, orderPath + QStringList{"外协开单", "外协查询", "账款管理", "统计报表"}, {"外协金额"},
             "no window that opens an outsourcing bill"},
        };
        for (const auto &w : walks) {
            // The restriction's caption, as the table's rows name who reads.
            const std::string_view caption = xh::rights::groups().back().functions[size_t(w.restriction.function()) - 1];
            const QString who = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
            QTest::newRow(qPrintable(who)) << who << everyRightBeside(w.restriction.text()) << w.hidden;
            if (!w.keptBy.isEmpty())
                QTest::newRow(qPrintable(who + QStringLiteral(", ") + QLatin1String(w.without)))
                    << who << everyRightBeside(w.restriction.text(), w.keptBy) << w.hidden + w.keptFigures;
        }
    }
    void noHiddenFigureIsReadAnywhere()
    {
        QFETCH(QString, who);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, hidden);
        auto c = operatorWith(codes);
        const Reads reads = readEverything(*c, idOf(*c));
        QVERIFY2(relationsRead >= 16, qPrintable(QString::number(relationsRead)));
        const QStringList found = exposures(reads, who, hidden);
        // Every place is told (a failure's message is cut short), then the count.
        for (const QString &place : found)
            qWarning("%s", qPrintable(place));
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 values equal to a hidden figure at places docs/RIGHTS.md does not list").arg(found.size())));
        // The walk reads the figures where they are not hidden: the administrator reads each.
        if (who == QLatin1String("无权限")) {
            const Reads all = readEverything(*admin, 1);
            for (const HiddenFigure &f : figures)
                QVERIFY2(std::any_of(all.cbegin(), all.cend(),
                                     [&](const auto &r) { return r.second.isDouble() && std::abs(r.second.toDouble() - f.value) < 0.00005; }),
                         qPrintable(f.name + QLatin1Char(' ') + f.what));
        }
    }

    // Every restriction by which the server hides a figure (its declarations), beside every other
    // right: every report he may read, with a condition, an order and a grouping on every name of
    // a figure hidden from him, in each of its two conditions, answers him as on a null.
    void noConditionOrderOrGroupingReachesAHiddenFigure_data()
    {
        QTest::addColumn<QString>("restriction");
        const auto &restrictions = xh::rights::groups().back();
        QStringList codes;
        for (const xh::server::sql::HiddenValue &v : xh::server::sql::hiddenValues())
            if (v.restriction && !codes.contains(QLatin1String(v.restriction)))
                codes << QLatin1String(v.restriction);
        for (const QString &code : codes)
            for (size_t f = 0; f < restrictions.functions.size(); ++f)
                if (xh::rights::Code(int(xh::rights::groups().size()), int(f) + 1, 2).text() == code)
                    QTest::newRow(qPrintable(QString::fromUtf8(restrictions.functions[f].data(), qsizetype(restrictions.functions[f].size())))) << code;
        QVERIFY(codes.size() >= 5);
    }
    void noConditionOrderOrGroupingReachesAHiddenFigure()
    {
        QFETCH(QString, restriction);
        auto c = operatorWith(everyRightBeside(restriction));
        // A name outside a condition's scope is refused, and the server's log tells of each.
        QLoggingCategory::setFilterRules(QStringLiteral("xh.server.db.warning=false"));
        const auto logged = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        // "%1" the name; each form beside the same form on a null. A condition's subquery orders and
        // groups what it reads by the figure in the expressions SQLite lets it name the row in: the
        // staff ranked by the figure times their number, and how many groups it makes of them.
        const QStringList forms{
            QStringLiteral(" and (%1) is not null"),
            QStringLiteral(" and (select count(*) from aa_staff s where (%1)*s.staffid < (%1)*(select max(x.staffid) from aa_staff x)) > 0"),
            QStringLiteral(" and (select count(distinct (%1)*s.staffid) from aa_staff s) > 1")};
        QStringList parted, reached;
        int reports = 0, figured = 0, valued = 0;
        for (int family : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
            for (int code = 0; code < 40; ++code) {
                bool months = false;
                HttpReply plain = report(*c, family, code, months, -1, {});
                if (plain.status == 400 && plain.error().contains(QStringLiteral("月份")))
                    plain = report(*c, family, code, months = true, -1, {});
                if (plain.status != 200)
                    continue;
                ++reports;
                const QString statement = lastTold();
                const QStringList names = hiddenFigureNames(statement, restriction, xh::dataSetFromJson(plain.result().toObject()).hiddenColumns());
                figured += names.isEmpty() ? 0 : 1;
                // The conditions the report takes: a name no statement has is refused in those.
                QList<int> elements;
                for (const int element : {4, 5}) {
                    const HttpReply r = report(*c, family, code, months, element, QStringLiteral(" and xh_no_such_column is null"));
                    if (r.status == 400 && r.error().contains(QStringLiteral("不存在的字段")))
                        elements << element;
                }
                for (const QString &name : names)
                    for (const int element : elements)
                        for (const QString &form : forms) {
                            const HttpReply onNull = report(*c, family, code, months, element, form.arg(QStringLiteral("null")));
                            const HttpReply onFigure = report(*c, family, code, months, element, form.arg(name));
                            // A name the condition's scope has not, or an expression of the server's
                            // own SQL the client's dialect has no words for (an aggregate, a function
                            // of its own): refused whatever the figure is.
                            if (onNull.status == 200 && onFigure.status == 400
                                && (onFigure.error().contains(QStringLiteral("不存在的字段")) || onFigure.error().startsWith(QStringLiteral("SQL语句错误"))
                                    || onFigure.error().startsWith(QStringLiteral("条件不正确"))))
                                continue;
                            const QString where = QStringLiteral("report %1/%2, element %3, %4").arg(family).arg(code).arg(element).arg(form.arg(name));
                            reached << where;
                            if (replyText(onFigure) != replyText(onNull))
                                parted << where;
                            // The administrator reads a value there: the condition reached a figure.
                            if (replyText(report(*admin, family, code, months, element, form.arg(name)))
                                != replyText(report(*admin, family, code, months, element, form.arg(QStringLiteral("null")))))
                                ++valued;
                        }
            }
        for (const QString &p : parted)
            qWarning("%s", qPrintable(p));
        QVERIFY2(parted.isEmpty(), qPrintable(QStringLiteral("%1 conditions answer otherwise than on a null, the first: %2").arg(parted.size()).arg(parted.value(0))));
        // He read the reports, and his conditions reached figures hidden from him that the
        // administrator reads in them.
        QVERIFY2(reports >= 30 && figured >= 3 && valued >= 3,
                 qPrintable(QStringLiteral("%1 reports, %2 with a figure, %3 conditions reached, %4 on a value").arg(reports).arg(figured).arg(reached.size()).arg(valued)));
    }
};

QTEST_GUILESS_MAIN(TstServerHiddenFigures)
#include "tst_server_hiddenfigures.moc"
