// The numbers of every table through real HTTP, held to one rule whatever method writes them:
// a number field (a column the schema declares numeric or integer) takes a number literal of
// its kind, or null: a quantity, price, amount or rate one of at most four decimals and less
// than 10^11 in size, an id, a code or a count a whole number. 1e308, -1e308, NaN, 0.00001 and a
// text are refused in words naming the field, and nothing is stored. The walk takes the number
// fields from the schema and the write paths from the server's table of generic writes, so a
// column or table added tomorrow is walked too; a legal value at the bounds is still stored.
#include "billsamples.h"

#include "bills/billcolumns.h"
#include "bills/registries.h"
#include "common/packedfile.h"
#include "methods/serversetup.h"
#include "sql/rights.h"
#include "sql/writerights.h"

#include <QUuid>
#include <functional>

using namespace xh::test;

// The helpers are the class's own: the tests of this folder are built in unity batches.
class TstServerNumberBounds : public QObject, public BillSamples {
    Q_OBJECT

    enum class Kind { Decimal, Whole };

    struct NumberField {
        QString column;
        Kind kind;
    };

    // What a number field holds, by the type its table declares (yes/no columns hold 0 or 1).
    static std::optional<Kind> kindOfDeclared(const QString &declared)
    {
        const QString t = declared.toLower();
        if (t.contains(QLatin1String("bool")))
            return std::nullopt;
        if (t.contains(QLatin1String("int")))
            return Kind::Whole;
        if (t.contains(QLatin1String("num")) || t.contains(QLatin1String("real")) || t.contains(QLatin1String("dec"))
            || t.contains(QLatin1String("floa")) || t.contains(QLatin1String("doub")))
            return Kind::Decimal;
        return std::nullopt;
    }

    // The values no number field takes, with why a decimal field refuses each (a whole field says
    // no more than that the value is not right).
    struct BadValue {
        const char *value;
        const char *why;
    };
    static constexpr BadValue badValues[] = {
        {"1e308", "（绝对值须小于100000000000）"},
        {"-1e308", "（绝对值须小于100000000000）"},
        {"NaN", ""},
        {"0.00001", "（最多保留4位小数）"},
        {"'十元'", ""},
    };

    static QString refusalOf(const QString &column, Kind kind, const BadValue &bad)
    {
        return QStringLiteral("%1的值不正确：%2%3").arg(column, QString::fromUtf8(bad.value), kind == Kind::Decimal ? QString::fromUtf8(bad.why) : QString());
    }

    static QString storedName()
    {
        return QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
    }

    // One way a request writes a column of a table.
    struct WritePath {
        QString name;
        bool adds = false;     // the write makes a new row
        QString onlyColumn;    // the path writes this column alone; empty: any
        QStringList alsoTables; // tables whose rows the write touches besides (a detail's master)
        std::function<HttpReply(const QString &column, const QString &value)> send;
        QString serverColumn = {}; // the server writes this column itself, whatever the request says
    };

    int order = 0; // an order the administrator sees (the owner of an order's pictures)
    int unique = 0;

    struct Table {
        QString name, key;
        bool singleKey = true;
        QList<NumberField> numbers = {};
        qint64 row = 0; // a row made for the walk, which changes write
    };

    // The table's columns as its schema declares them.
    struct Column {
        QString name, type;
        bool pk = false, notNull = false, hasDefault = false;
    };
    QList<Column> columnsOf(const QString &table)
    {
        QList<Column> out;
        for (const QVariantList &c : db().query(QStringLiteral("select name, type, pk, \"notnull\", dflt_value is not null from pragma_table_info(?1) "
                                                               "order by cid"),
                                                {table})
                                         .rows)
            out.append({c.value(0).toString().toLower(), c.value(1).toString(), c.value(2).toInt() > 0, c.value(3).toInt() != 0,
                        c.value(4).toInt() != 0});
        return out;
    }
    Table tableOf(const QString &name)
    {
        Table t;
        t.name = name;
        int keys = 0;
        for (const Column &c : columnsOf(name)) {
            if (c.pk && ++keys == 1)
                t.key = c.name;
            if (const std::optional<Kind> k = kindOfDeclared(c.type))
                t.numbers.append({c.name, *k});
        }
        t.singleKey = keys == 1;
        return t;
    }
    // A value for a column that must have one: the newest row of the table a foreign key names,
    // the administrator where the column names who wrote the row, a name of its own.
    QString filler(const QString &table, const Column &c)
    {
        for (const QVariantList &fk : db().query(QStringLiteral("select \"from\", \"table\", \"to\" from pragma_foreign_key_list(?1)"), {table}).rows)
            if (fk.value(0).toString().compare(c.name, Qt::CaseInsensitive) == 0) {
                const QString parent = fk.value(1).toString();
                const QString to = fk.value(2).isNull() ? tableOf(parent).key : fk.value(2).toString();
                return text(QStringLiteral("select max(%1) from %2").arg(to, parent));
            }
        if (c.name == QLatin1String("opid") || c.name == QLatin1String("staffid"))
            return QStringLiteral("1");
        if (c.name == QLatin1String("serviceid"))
            return QString::number(order);
        const QString type = c.type.toLower();
        if (type.contains(QLatin1String("date")) || type.contains(QLatin1String("time")))
            return QStringLiteral("'2026-05-01'");
        if (kindOfDeclared(c.type) || type.contains(QLatin1String("bool")))
            return QStringLiteral("0");
        return QStringLiteral("'界限%1'").arg(++unique);
    }
    // The column and value lists of a new row with the column given the value: every column
    // that must have a value, a name and the writer besides.
    std::pair<QString, QString> newRow(const QString &table, const QString &column, const QString &value)
    {
        QStringList cols{column}, vals{value};
        for (const Column &c : columnsOf(table)) {
            if (c.name == column || c.pk)
                continue;
            if ((c.notNull && !c.hasDefault) || c.name == QLatin1String("name") || c.name == QLatin1String("opid")) {
                cols << c.name;
                vals << filler(table, c);
            }
        }
        return {cols.join(QLatin1Char(',')), vals.join(QLatin1Char(','))};
    }
    // A row of the table made for the walk (its own, so that no system row or administrator is
    // in the way); returns its key (rowid where the key has two columns).
    qint64 makeRow(const Table &t)
    {
        // A detail row belongs to the newest row of its master.
        const xh::server::sql::TableWrites *w = xh::server::sql::tableWrites(t.name);
        const Table master = w && !w->master.isEmpty() ? tableOf(w->master) : Table{};
        QStringList cols, vals;
        for (const Column &c : columnsOf(t.name)) {
            if (c.pk && t.singleKey)
                continue;
            if (!master.key.isEmpty() && c.name == master.key) {
                cols << c.name;
                vals << text(QStringLiteral("select max(%1) from %2").arg(master.key, master.name));
            } else if (c.pk || (c.notNull && !c.hasDefault) || c.name == QLatin1String("name") || c.name == QLatin1String("opid")) {
                cols << c.name;
                vals << (c.pk ? QString::number(900 + ++unique) : filler(t.name, c));
            }
        }
        db().exec(cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(t.name)
                                 : QStringLiteral("insert into %1 (%2) values (%3)").arg(t.name, cols.join(QLatin1Char(',')), vals.join(QLatin1Char(','))));
        return db().lastInsertId();
    }
    QString rowCondition(const Table &t) const
    {
        return t.singleKey ? QStringLiteral("%1=%2").arg(t.key).arg(t.row) : QStringLiteral("rowid=%1").arg(t.row);
    }

    // The stored value of the walk's row, as a literal that writes it again.
    QString literalOf(const Table &t, const QString &column)
    {
        const QVariant v = db().scalar(QStringLiteral("select %1 from %2 where %3").arg(column, t.name, rowCondition(t)));
        if (v.isNull())
            return QStringLiteral("null");
        if (v.typeId() == QMetaType::Double)
            return xh::Money::fromDouble(v.toDouble())->toString();
        return v.typeId() == QMetaType::QString ? QStringLiteral("'%1'").arg(v.toString()) : v.toString();
    }

    static QJsonArray emptyArrays(int n)
    {
        QJsonArray a;
        for (int i = 0; i < n; ++i)
            a.append(null());
        return a;
    }
    // AA_MutliTB of a master record: control, numbering, insert, update, detail tables and the
    // six change arrays of one detail table.
    HttpReply mutliTB(const QJsonValue &insert, const QJsonValue &update, const QString &detail = {}, const QStringList &inserts = {},
                      const QStringList &updates = {})
    {
        const bool isNew = !insert.isNull();
        QJsonArray p{arr({isNew ? "0" : "1", isNew || !update.toArray().at(1).toString().isEmpty() ? "1" : "0", "1"}), arr({"0", "0", "1"}),
                     insert, update, detail.isEmpty() ? QJsonValue(QJsonArray()) : QJsonValue(arr({detail}))};
        p << arr({inserts.isEmpty() ? "0" : "1"}) << (inserts.isEmpty() ? null() : QJsonValue(arr(inserts)));
        p << arr({updates.isEmpty() ? "0" : "1"}) << (updates.isEmpty() ? null() : QJsonValue(arr(updates)));
        p << arr({"0"}) << null();
        return admin->call(QStringLiteral("AA_MutliTB"), p);
    }

    // Every way a request writes the table's columns, as the table of generic writes opens it.
    QList<WritePath> pathsOf(const Table &t)
    {
        QList<WritePath> out;
        const xh::server::sql::TableWrites *w = xh::server::sql::tableWrites(t.name);
        if (!w)
            return out;
        const QString cond = rowCondition(t);
        const QString key = t.key;
        if (w->routes & xh::server::sql::route::Rows) {
            out.append({QStringLiteral("AA_Insert1"), true, {}, {}, [this, t](const QString &c, const QString &v) {
                            const auto [cols, vals] = newRow(t.name, c, v);
                            return admin->call(QStringLiteral("AA_Insert1"), QJsonArray{arr({t.name, cols, vals, "", "", t.key})});
                        }});
            out.append({QStringLiteral("AA_Insert2"), true, {}, {}, [this, t](const QString &c, const QString &v) {
                            const auto [cols, vals] = newRow(t.name, c, v);
                            return admin->call(QStringLiteral("AA_Insert2"), {arr({t.name, cols, vals, "", "", t.key}), arr({"0", "0", "1"})});
                        }});
            out.append({QStringLiteral("AA_Update1"), false, {}, {}, [this, t, cond](const QString &c, const QString &v) {
                            return admin->call(QStringLiteral("AA_Update1"), QJsonArray{arr({t.name, c + QLatin1Char('=') + v, cond, "", cond})});
                        }});
        }
        if (w->routes & xh::server::sql::route::Record) {
            out.append({QStringLiteral("AA_MutliTB 新增"), true, {}, {}, [this, t](const QString &c, const QString &v) {
                            const auto [cols, vals] = newRow(t.name, c, v);
                            return mutliTB(arr({t.name, cols, vals, "", "", t.key, "0"}), null());
                        }});
            out.append({QStringLiteral("AA_MutliTB 修改"), false, {}, {}, [this, t, cond](const QString &c, const QString &v) {
                            return mutliTB(null(), arr({t.name, c + QLatin1Char('=') + v, cond, "", cond, t.key, QString::number(t.row)}));
                        }});
        }
        if (w->routes & xh::server::sql::route::Detail) {
            const Table master = tableOf(w->master);
            const QString masterId = text(QStringLiteral("select %1 from %2 where %3").arg(master.key, t.name, cond));
            const QString masterKey = QStringLiteral("%1=%2").arg(master.key, masterId);
            const QJsonArray masterUpdate = arr({master.name, "", masterKey, "", masterKey, master.key, masterId});
            // A new detail row belongs to the record saved: its tie is the server's to write.
            out.append({QStringLiteral("AA_MutliTB 明细新增"), true, {}, {master.name},
                        [=, this](const QString &c, const QString &v) {
                            const auto [cols, vals] = newRow(t.name, c, v);
                            return mutliTB(null(), masterUpdate, t.name, {cols, vals, "", "", key});
                        },
                        master.key});
            out.append({QStringLiteral("AA_MutliTB 明细修改"), false, {}, {master.name}, [=, this](const QString &c, const QString &v) {
                            return mutliTB(null(), masterUpdate, t.name, {}, {c + QLatin1Char('=') + v, cond, "", ""});
                        }});
        }
        if (w->routes & xh::server::sql::route::Tree) {
            const QString parent = text(QStringLiteral("select parentid from %1 where %2").arg(t.name, cond));
            out.append({QStringLiteral("AA_Tree1 新增"), true, QStringLiteral("parentid"), {}, [this, t](const QString &, const QString &v) {
                            return admin->call(QStringLiteral("AA_Tree1"),
                                               {0, arr({t.name, QStringLiteral("'界限%1','JX',%2").arg(++unique).arg(v), "tablecode='qav2016'", t.key, "-1", ""})});
                        }});
            out.append({QStringLiteral("AA_Tree1 修改"), false, {}, {}, [this, t, parent](const QString &c, const QString &v) {
                            return admin->call(QStringLiteral("AA_Tree1"), {1, arr({"0", t.name, c + QLatin1Char('=') + v, "'qav2016'", t.key,
                                                                                   QString::number(t.row), parent})});
                        }});
        }
        if (w->routes & xh::server::sql::route::File) {
            static const QHash<QString, std::pair<int, QString>> kinds = {{QStringLiteral("aa_staffpic"), {0, QStringLiteral("staffid")}},
                                                                          {QStringLiteral("aa_goodspic"), {1, QStringLiteral("goodsid")}},
                                                                          {QStringLiteral("ss_docdetail"), {2, QStringLiteral("serviceid")}},
                                                                          {QStringLiteral("oa_sharedoc"), {3, QStringLiteral("opid")}}};
            if (!kinds.contains(t.name))
                qFatal("no stored-file kind known for %s", qPrintable(t.name));
            const auto [kind, ownerKey] = kinds.value(t.name);
            const QString owner = ownerKey == QLatin1String("serviceid") ? QString::number(order) : QStringLiteral("1");
            const QString current = text(QStringLiteral("select filename from %1 where %2").arg(t.name, cond));
            out.append({QStringLiteral("AA_Doc 新增"), true, {}, {}, [=, this](const QString &c, const QString &v) {
                            const auto [cols, vals] = newRow(t.name, c, v);
                            const QString name = storedName();
                            const QString bytes = QString::fromLatin1(xh::PackFileStream(QByteArray(16, 'x')).toBase64());
                            return admin->call(QStringLiteral("AA_Doc"), {arr({QString::number(kind), "0", cols, vals, name, "", "0", owner, "1"}), bytes,
                                                                          QJsonArray()});
                        }});
            out.append({QStringLiteral("AA_Doc 修改"), false, {}, {}, [=, this](const QString &c, const QString &v) {
                            return admin->call(QStringLiteral("AA_Doc"), {arr({QString::number(kind), "1", "", c + QLatin1Char('=') + v, current, current,
                                                                               QString::number(t.row), owner, "1"}),
                                                                          QJsonArray(), QJsonArray()});
                        }});
        }
        if (w->routes & xh::server::sql::route::LongText) {
            static const QHash<QString, int> codes = {{QStringLiteral("oa_note"), 0}, {QStringLiteral("oa_callboard"), 2}};
            if (!codes.contains(t.name))
                qFatal("no long-text table code known for %s", qPrintable(t.name));
            const QString code = QString::number(codes.value(t.name));
            out.append({QStringLiteral("AA_BigFld 新增"), true, {}, {}, [=, this](const QString &c, const QString &v) {
                            const auto [cols, vals] = newRow(t.name, c, v);
                            return admin->call(QStringLiteral("AA_BigFld"), QJsonArray{arr({"0", code, cols, vals, "0"})});
                        }});
            out.append({QStringLiteral("AA_BigFld 修改"), false, {}, {}, [=, this](const QString &c, const QString &v) {
                            return admin->call(QStringLiteral("AA_BigFld"), QJsonArray{arr({"1", code, "", c + QLatin1Char('=') + v, QString::number(t.row)})});
                        }});
        }
        return out;
    }

    // Every table a generic write reaches, with its number fields and a row of its own.
    QList<Table> writableTables()
    {
        QList<Table> out;
        for (const QVariantList &r : db().query(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite%' "
                                                               "order by name"))
                                         .rows) {
            Table t = tableOf(r.value(0).toString().toLower());
            if (!xh::server::sql::tableWrites(t.name) || t.numbers.isEmpty())
                continue;
            t.row = makeRow(t);
            out.append(t);
        }
        return out;
    }

    QString state(const WritePath &p, const Table &t)
    {
        QString s = rowsOf(t.name);
        for (const QString &other : p.alsoTables)
            s += rowsOf(other);
        return s;
    }
    // A new row a write made goes again, so that the walk starts from the same rows.
    void dropRowsAfter(const Table &t, qint64 lastRowid)
    {
        db().exec(QStringLiteral("delete from %1 where rowid > ?1").arg(t.name), {lastRowid});
    }

    // One way a bill's save writes a column of its header or of a line: a new bill, a change of
    // a saved one, a stage's own save of the order's lines, the commission lines.
    struct BillPath {
        QString name, table;
        bool line = false; // the refusal may name the column by its line caption
        std::function<HttpReply(const QString &column, const QString &value)> send;
        QStringList state; // the tables whose rows it must leave as they were
    };
    // A save of one slot of the order's stage editors (SO_EditBill with the slot's rows alone).
    HttpReply slotSave(int action, int id, int slotCount, int slot, const QStringList &inserts)
    {
        QStringList counts(slotCount, QStringLiteral("0"));
        counts[slot] = QString::number(inserts.size() / 5);
        QStringList none(slotCount, QStringLiteral("0"));
        return admin->call(QStringLiteral("SO_EditBill"), {arr({"0", "0", "", "", QString::number(action), QString::number(id), QString::number(slotCount), "1"}),
                                                           arr(counts), statements(inserts), arr(none), null(), arr(none), null()});
    }
    static QStringList inserted(const char *key, QString cols, QString vals, const Given &g)
    {
        give(cols, vals, g);
        return {cols, vals, QString::fromLatin1(key) + QStringLiteral("=0"), QString(), QString::fromLatin1(key)};
    }
    QList<BillPath> billPaths()
    {
        QList<BillPath> out;
        for (const KeyedKind &k : keyedKinds()) {
            const QString name = QString::fromUtf8(k.name);
            const int id = saved(save(k), name);
            const QStringList state{QLatin1String(k.table), QLatin1String(k.lines)};
            out.append({name + QStringLiteral(" 新增"), QLatin1String(k.table), false,
                        [this, k](const QString &c, const QString &v) { return save(k, {c, v}); }, state});
            out.append({name + QStringLiteral(" 修改"), QLatin1String(k.table), false,
                        [this, k, id](const QString &c, const QString &v) { return change(k, id, c + QLatin1Char('=') + v); }, state});
            if (QLatin1String(k.lines).isEmpty())
                continue;
            const qint64 line = db().scalar(QStringLiteral("select min(%1) from %2 where %3=%4").arg(QLatin1String(k.lineKey), QLatin1String(k.lines),
                                                                                                   QLatin1String(k.key))
                                                .arg(id))
                                    .toLongLong();
            out.append({name + QStringLiteral(" 明细新增"), QLatin1String(k.lines), true,
                        [this, k](const QString &c, const QString &v) { return save(k, {}, {c, v}); }, state});
            out.append({name + QStringLiteral(" 明细修改"), QLatin1String(k.lines), true,
                        [this, k, id, line](const QString &c, const QString &v) { return change(k, id, {}, c + QLatin1Char('=') + v, line); }, state});
        }
        // The order's stages: its materials and production staff (加工制作), its delivery and
        // installing staff (送货安装派工), its settlement (结算收款).
        const QStringList orders{QStringLiteral("ss_service"), QStringLiteral("ss_goodsdetail"), QStringLiteral("ss_staffdetail")};
        const int making = orderIn(2), delivering = orderIn(3), settling = orderIn(4);
        const struct {
            const char *caption;
            int order, action, slotCount, slot;
            const char *table, *key, *cols, *vals;
        } stageSlots[] = {
            {"使用材料", making, 7, 2, 1, "ss_goodsdetail", "goodsdetailid", "storeid,goodsid,qty,price,amt", "71,12,1,10,10"},
            {"制作员", making, 25, 5, 4, "ss_staffdetail", "staffdetailid", "typeflag,staffid", "2,1"},
            {"送货安装派工", delivering, 11, 4, 2, "ss_staffdetail", "staffdetailid", "typeflag,staffid", "0,1"},
        };
        for (const auto &st : stageSlots)
            out.append({QString::fromUtf8(st.caption), QLatin1String(st.table), true,
                        [this, st](const QString &c, const QString &v) {
                            return slotSave(st.action, st.order, st.slotCount, st.slot,
                                            inserted(st.key, QLatin1String(st.cols), QLatin1String(st.vals), {c, v}));
                        },
                        orders});
        out.append({QStringLiteral("结算收款"), QStringLiteral("ss_service"), false,
                    [this, settling](const QString &c, const QString &v) {
                        return so({"0", "2", "", c + QLatin1Char('=') + v, "14", QString::number(settling), "0", "1"});
                    },
                    orders + QStringList{QStringLiteral("ac_charge"), QStringLiteral("ac_counteract")}});
        // The commission lines of the staff commission list (员工提成奖惩), new and changed.
        const QStringList commission{QStringLiteral("ac_dispatchdetail")};
        const auto co = [this](const QStringList &inserts, const QStringList &updates) {
            const auto counts = [](const QStringList &s, int size) { return arr({"0", QString::number(s.size() / size)}); };
            return admin->call(QStringLiteral("CO_EditBill"), {arr({"20", "0", "1"}), counts(inserts, 5), statements(inserts), counts(updates, 4),
                                                               statements(updates), arr({"0", "0"}), null()});
        };
        const QString cols = QStringLiteral("referbilltype,billtype,billdate,staffid,roletypeid,amt");
        const QString vals = QStringLiteral("20,1,'2026-12-14',1,1,5");
        if (!co(inserted("dispatchdetailid", cols, vals, {}), {}).at(0).isEmpty())
            qFatal("the commission line was refused");
        const QString lineKey = QStringLiteral("dispatchdetailid=") + text(QStringLiteral("select max(dispatchdetailid) from ac_dispatchdetail"));
        out.append({QStringLiteral("CO_EditBill 新增"), commission.first(), true,
                    [=](const QString &c, const QString &v) { return co(inserted("dispatchdetailid", cols, vals, {c, v}), {}); }, commission});
        out.append({QStringLiteral("CO_EditBill 修改"), commission.first(), true,
                    [=](const QString &c, const QString &v) { return co({}, {c + QLatin1Char('=') + v, lineKey, QStringLiteral("dispatchdetailid=0"), lineKey}); },
                    commission});
        return out;
    }
    QString rowsOfAll(const QStringList &tables)
    {
        QString out;
        for (const QString &t : tables)
            if (!t.isEmpty())
                out += rowsOf(t);
        return out;
    }

private slots:
    void initTestCase()
    {
        start();
        order = newOrder();
        seedSamples();
    }
    void cleanupTestCase() { stop(); }

    // What an operator with the product editor's right stored: figures no shop has, which the
    // staff pay summary then showed as 922337203685477.6.
    void masterDataNumbersBeyondTheRuleAreRefused_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored"); // a query of what must stay as it was

        const QStringList goods{"0100703", "0100704", "0100705"};
        const auto update = [](const char *table, const char *set, const char *key) {
            return QStringList{table, set, key, "", key};
        };
        // A change of product 4 by the product editor, and what the column must keep.
        const auto product = [&](const char *row, const char *set, const char *refusal, const char *column = "sprice") {
            QTest::newRow(row) << goods << "AA_Update1" << update("aa_goods", set, "goodsid=4") << QString::fromUtf8(refusal)
                               << QStringLiteral("select name || '/' || %1 from aa_goods where goodsid=4").arg(QLatin1String(column));
        };
        product("a sale price of 1e308", "sprice=1e308", "sprice的值不正确：1e308（绝对值须小于100000000000）");
        product("a purchase price of -1e308", "pprice=-1e308", "pprice的值不正确：-1e308（绝对值须小于100000000000）", "pprice");
        product("a sale price of 0.00001", "sprice=0.00001", "sprice的值不正确：0.00001（最多保留4位小数）");
        product("a sale price beside a name", "name='写真2',sprice=1e308", "sprice的值不正确：1e308（绝对值须小于100000000000）");
        QTest::newRow("a credit limit of 1e308") << QStringList{"0101103", "0101105"} << "AA_Update1" << update("aa_company", "creditamt=1e308", "companyid=1")
                                                  << "creditamt的值不正确：1e308（绝对值须小于100000000000）" << "select creditamt from aa_company where companyid=1";
        QTest::newRow("a base pay of 1e308") << QStringList{"0100403", "0100405"} << "AA_Update1" << update("aa_staff", "absepay=1e308", "staffid=2")
                                              << "absepay的值不正确：1e308（绝对值须小于100000000000）" << "select absepay from aa_staff where staffid=2";
        // The same values by hand in other spellings: no expression, bracketed name, second row
        // or text gets a number past the rule.
        product("a bracketed column", "[SPrice]=1e308", "sprice的值不正确：1e308（绝对值须小于100000000000）");
        product("a product of two numbers", "sprice=1e300*1e8", "sprice的值不正确：1e300*1e8");
        product("a subquery", "sprice=(select 1e308)", "sprice的值不正确：(select 1e308)");
        product("another column", "sprice=pprice", "sprice的值不正确：pprice");
        product("a quoted number", "sprice='12'", "sprice的值不正确：'12'");
        QTest::newRow("a second row of an insert") << goods << "AA_Insert1"
                                                   << QStringList{"aa_goods", "name,sprice", "'甲',1),('乙',1e308", "", "", "goodsid"}
                                                   << "sprice的值不正确：1e308（绝对值须小于100000000000）" << "select count(*) from aa_goods";
        product("a code of 1e308", "calctype=1e308", "calctype的值不正确：1e308", "calctype");
        product("an id of a fraction", "unitid=1.5", "unitid的值不正确：1.5", "unitid");
    }
    void masterDataNumbersBeyondTheRuleAreRefused()
    {
        QFETCH(QStringList, rights);
        QFETCH(QString, method);
        QFETCH(QStringList, request);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        const std::unique_ptr<TestClient> editor = operatorWith(rights);
        const QString before = text(stored);
        const HttpReply r = editor->call(method, QJsonArray{arr(request)});
        QCOMPARE(r.status, 200);
        QCOMPARE(r.at(0), refusal);
        QCOMPARE(text(stored), before);
    }

    // The editor's own values at the bounds of the rule are his to store, exactly.
    void legalFiguresAtTheBoundsAreStored_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QStringList>("request");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        const QStringList goods{"0100703", "0100705"};
        QTest::newRow("the largest sale price") << goods << QStringList{"aa_goods", "sprice=99999999999.9999", "goodsid=4", "", "goodsid=4"}
                                                << "select printf('%.4f', sprice) from aa_goods where goodsid=4" << "99999999999.9999";
        QTest::newRow("the lowest purchase price") << goods << QStringList{"aa_goods", "pprice=-99999999999.9999", "goodsid=4", "", "goodsid=4"}
                                                   << "select printf('%.4f', pprice) from aa_goods where goodsid=4" << "-99999999999.9999";
        QTest::newRow("the smallest step") << goods << QStringList{"aa_goods", "sprice=0.0001", "goodsid=4", "", "goodsid=4"}
                                           << "select sprice * 10000 from aa_goods where goodsid=4" << "1";
        QTest::newRow("the largest credit limit") << QStringList{"0101103", "0101105"}
                                                  << QStringList{"aa_company", "creditamt=99999999999.9999", "companyid=1", "", "companyid=1"}
                                                  << "select printf('%.4f', creditamt) from aa_company where companyid=1" << "99999999999.9999";
        QTest::newRow("the largest base pay") << QStringList{"0100403", "0100405"}
                                              << QStringList{"aa_staff", "absepay=99999999999.9999", "staffid=2", "", "staffid=2"}
                                              << "select printf('%.4f', absepay) from aa_staff where staffid=2" << "99999999999.9999";
        QTest::newRow("a large whole number") << QStringList{"0100403", "0100405"}
                                              << QStringList{"aa_staff", "idlemin=9223372036854775807", "staffid=2", "", "staffid=2"}
                                              << "select idlemin from aa_staff where staffid=2" << "9223372036854775807";
    }
    void legalFiguresAtTheBoundsAreStored()
    {
        QFETCH(QStringList, rights);
        QFETCH(QStringList, request);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        const std::unique_ptr<TestClient> editor = operatorWith(rights);
        QCOMPARE(editor->call(QStringLiteral("AA_Update1"), QJsonArray{arr(request)}).at(0), QString());
        QCOMPARE(text(stored), expected);
    }

    // The walk: every number field of every table a generic write reaches, through every way a
    // request writes that table, as the administrator (whom no right stops). A write the path
    // takes from him with a legal value refuses each bad value in the rule's words (or, for a
    // column the server keeps, in the words that keep it) and stores nothing; a path closed to
    // him whatever he writes refuses them as it refuses the legal one.
    void everyNumberFieldThroughEveryWritePath()
    {
        int refusedByTheRule = 0;
        QStringList faults, walked;
        QSet<QString> pathNames, openPaths; // every path walked, and those that took a legal value somewhere
        for (const Table &t : writableTables()) {
            const QList<WritePath> paths = pathsOf(t);
            QVERIFY2(!paths.isEmpty(), qPrintable(t.name));
            for (const WritePath &p : paths)
                for (const NumberField &f : t.numbers) {
                    if ((!p.onlyColumn.isEmpty() && p.onlyColumn != f.column) || p.serverColumn == f.column)
                        continue;
                    const QString where = QStringLiteral("%1 %2.%3").arg(p.name, t.name, f.column);
                    walked << where;
                    // The legal value: what the row holds (a change that changes nothing), 0 for a new row.
                    const qint64 lastRow = db().scalar(QStringLiteral("select coalesce(max(rowid), 0) from %1").arg(t.name)).toLongLong();
                    const HttpReply legal = p.send(f.column, p.adds ? QStringLiteral("0") : literalOf(t, f.column));
                    pathNames << p.name;
                    if (legal.status == 200 && legal.at(0).isEmpty())
                        openPaths << p.name;
                    if (p.adds)
                        dropRowsAfter(t, lastRow);
                    const QString before = state(p, t);
                    for (const BadValue &bad : badValues) {
                        const HttpReply r = p.send(f.column, QString::fromUtf8(bad.value));
                        const QString expected = refusalOf(f.column, f.kind, bad);
                        // A column the server keeps (a warehouse's stock) may be refused as such first.
                        const QString kept = xh::server::sql::keptColumnRefusal(t.name, f.column);
                        if (r.status != 200
                            || (r.at(0) != expected && (kept.isEmpty() || r.at(0) != kept) && (legal.at(0).isEmpty() || r.at(0) != legal.at(0))))
                            faults << QStringLiteral("%1 = %2: %3 (not %4)").arg(where, QString::fromUtf8(bad.value), r.status == 200 ? r.at(0) : r.error(), expected);
                        if (r.at(0) == expected)
                            ++refusedByTheRule;
                        if (p.adds)
                            dropRowsAfter(t, lastRow);
                        if (state(p, t) != before)
                            faults << QStringLiteral("%1 = %2 stored").arg(where, QString::fromUtf8(bad.value));
                    }
                }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Each way of writing took a legal value somewhere: its requests are well formed, so its
        // refusals are the rule's and not those of a request the server cannot read.
        QCOMPARE(openPaths, pathNames);
        // The walk reached what the issue named, and the rule answered where the path was open.
        for (const char *must : {"AA_Update1 aa_goods.sprice", "AA_MutliTB 修改 aa_goods.pprice", "AA_Update1 aa_company.creditamt",
                                 "AA_MutliTB 新增 aa_staff.absepay", "AA_MutliTB 明细新增 aa_partstore.maxstock", "AA_BigFld 修改 oa_note.fontsize",
                                 "AA_Doc 修改 aa_goodspic.goodsid", "AA_Tree1 新增 aa_goodstype.parentid", "AA_Insert2 xt_billno.lastno"})
            QVERIFY2(walked.contains(QString::fromUtf8(must)), must);
        QVERIFY2(refusedByTheRule > 5 * 100, qPrintable(QString::number(refusedByTheRule)));
    }

    // The bills: every number field of the header and the lines of every kind's bill, through
    // each of its saves, refused in words naming it (by its line caption in a line: "明细第1行的
    // 数量不正确：1e308…"), or as a column the save does not write; nothing is stored.
    void everyNumberFieldOfEveryBill()
    {
        QStringList faults;
        int refusedByTheRule = 0;
        for (const BillPath &p : billPaths())
            for (const NumberField &f : tableOf(p.table).numbers)
                for (const BadValue &bad : badValues) {
                    const QString value = QString::fromUtf8(bad.value);
                    const QString before = rowsOfAll(p.state);
                    const HttpReply r = p.send(f.column, value);
                    const QString words = r.status == 200 ? r.at(0) : r.error();
                    const bool named = words.contains(f.column) || (p.line && words.contains(xh::server::lineCaption(f.column)));
                    const bool byTheRule = words.contains(QStringLiteral("不正确：") + value);
                    if (!named || !(byTheRule || words.contains(QStringLiteral("不能写入列")) || words.contains(QStringLiteral("保存后不能修改列"))))
                        faults << QStringLiteral("%1 %2.%3 = %4: %5").arg(p.name, p.table, f.column, value, words);
                    refusedByTheRule += byTheRule;
                    if (rowsOfAll(p.state) != before)
                        faults << QStringLiteral("%1 %2.%3 = %4 stored").arg(p.name, p.table, f.column, value);
                }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(refusedByTheRule > 5 * 100, qPrintable(QString::number(refusedByTheRule)));
    }

    // The walks reach every number field of the schema: each table holding one is written by
    // a generic write (the walk of every write path), by a bill's save (the walk of the bills:
    // every table of every kind of bill among them), or by the server alone: what the books
    // post, the operation log the saves write, the open items the daily reminder has reminded;
    // the toolbar's numbers are those of XT_Toolbarcfg, whose walk is in the other write paths.
    void everyNumberFieldOfTheSchemaIsWalked()
    {
        const xh::server::ServerSetup setup = xh::server::standardServerSetup();
        const xh::server::BillRegistry &bills = setup.registries->bills;
        QSet<QString> billWalked;
        for (const BillPath &p : billPaths())
            billWalked << p.table;
        for (const QString &t : bills.billTables())
            QVERIFY2(billWalked.contains(t), qPrintable(t));
        QStringList left;
        for (const QVariantList &r : db().query(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite%' "
                                                               "order by name"))
                                         .rows) {
            const Table t = tableOf(r.value(0).toString().toLower());
            if (t.numbers.isEmpty() || xh::server::sql::tableWrites(t.name) || billWalked.contains(t.name))
                continue;
            if (bills.keptBySaves(t.name) && !bills.keptRefusal(t.name).isEmpty())
                continue; // the books'
            left << t.name;
        }
        QCOMPARE(left, (QStringList{"aa_oplog", "aa_stafftoolsbarbtn", "oa_smsreminded"}));
        for (const QString &t : left)
            QCOMPARE(admin->call(QStringLiteral("AA_Update1"), QJsonArray{arr({t, "opid=1", "1=1", "", "1=1"})}).at(0), xh::server::sql::notWritableRefusal(t));
    }

    // Every decimal field, written at the bounds of the rule by a path open to the
    // administrator, holds exactly what was written; no legal value is refused by the rule.
    void legalValuesAtTheBoundsOfEveryDecimalField()
    {
        QStringList faults;
        int stored = 0;
        for (const Table &t : writableTables())
            for (const WritePath &p : pathsOf(t)) {
                if (p.adds)
                    continue;
                for (const NumberField &f : t.numbers) {
                    if (f.kind != Kind::Decimal || (!p.onlyColumn.isEmpty() && p.onlyColumn != f.column))
                        continue;
                    const QString was = literalOf(t, f.column);
                    for (const char *value : {"99999999999.9999", "-99999999999.9999", "0.0001"}) {
                        const HttpReply r = p.send(f.column, QLatin1String(value));
                        if (r.at(0).contains(QStringLiteral("的值不正确")))
                            faults << QStringLiteral("%1 %2.%3 = %4: %5").arg(p.name, t.name, f.column, QLatin1String(value), r.at(0));
                        if (!r.at(0).isEmpty())
                            continue;
                        if (literalOf(t, f.column) != QLatin1String(value))
                            faults << QStringLiteral("%1 %2.%3 = %4 stored as %5").arg(p.name, t.name, f.column, QLatin1String(value), literalOf(t, f.column));
                        ++stored;
                        db().exec(QStringLiteral("update %1 set %2 = %3 where %4").arg(t.name, f.column, was, rowCondition(t)));
                    }
                }
            }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(stored > 50, qPrintable(QString::number(stored)));
    }

    // The writes that are no SQL fragments hold numbers to the same rule: the data import, a
    // column layout, the toolbar, a remembered query field, a picture's owner, a new category's
    // parent, a stock row, a message's and a text message's recipients.
    void numbersOfTheOtherWritePaths_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<QString>("refusal"); // a part of the words: the field's name
        QTest::addColumn<QString>("stored");
        const auto import = [](const char *type, const char *caption, const char *value, const char *name = "界限") {
            // A product row comes with its code, as the import asks of every product row.
            if (QString::fromUtf8(type) == QLatin1String("1"))
                return QJsonArray{arr({type, "3", "1", "2", "1"}), arr({"*编号", "*名称", caption}), arr({"JX9001", name, value})};
            return QJsonArray{arr({type, "2", "1", "2", "1"}), arr({QString::fromUtf8(type) == QLatin1String("0") ? "姓名" : "名称", caption}),
                              arr({name, value})};
        };
        const struct {
            const char *type, *caption, *table;
        } imported[] = {
            {"0", "底薪", "aa_staff"},        {"0", "津贴", "aa_staff"},          {"1", "项目宽", "aa_goods"},       {"1", "项目高", "aa_goods"},
            {"1", "参考进价", "aa_goods"},    {"1", "参考售价", "aa_goods"},      {"1", "默认外协价", "aa_goods"},   {"1", "项目成本价", "aa_goods"},
            {"1", "安装成本价", "aa_goods"},  {"1", "送货提成", "aa_goods"},      {"1", "安装提成", "aa_goods"},     {"2", "信用金额", "aa_company"},
            {"2", "信用天数", "aa_company"},  {"3", "信用金额", "aa_company"},    {"3", "信用天数", "aa_company"},
        };
        for (const auto &i : imported)
            for (const char *value : {"1e308", "-1e308", "NaN", "0.00001", "十元"})
                QTest::addRow("import %s %s %s", i.type, i.caption, value)
                    << "AA_InputData" << import(i.type, i.caption, value) << QString::fromUtf8(i.caption) + QStringLiteral("“") + QString::fromUtf8(value)
                    << QStringLiteral("select count(*) from %1").arg(QLatin1String(i.table));
        for (const char *value : {"1e308", "-1e308", "NaN", "0.00001", "'十元'"}) {
            const QString v = QString::fromUtf8(value);
            QTest::addRow("layout width %s", value) << "XT_ColCfg" << QJsonArray{arr({"1", "界限", "1", QStringLiteral("'a','b',%1,'c',0,0").arg(v)})}
                                                    << "colwidth" << "select count(*) || sum(colwidth) from aa_stafflvcfg";
            QTest::addRow("layout alignment %s", value) << "XT_ColCfg" << QJsonArray{arr({"1", "界限", "1", QStringLiteral("'a','b',80,'c',%1,0").arg(v)})}
                                                        << "alignment" << "select count(*) || sum(alignment) from aa_stafflvcfg";
            QTest::addRow("layout place %s", value) << "XT_ColCfg" << QJsonArray{arr({"1", "界限", "1", QStringLiteral("'a','b',80,'c',0,%1").arg(v)})}
                                                    << "colno" << "select count(*) || sum(colno) from aa_stafflvcfg";
            for (const auto &[at, column] : {std::pair{2, "btnno"}, std::pair{3, "imageno"}, std::pair{4, "btnflag"}}) {
                QStringList row{"1", "'N53'", "0", "9", "0"};
                row[at] = v;
                QTest::addRow("toolbar %s %s", column, value) << "XT_Toolbarcfg" << QJsonArray{arr({"1", "opid,menuitem,btnno,imageno,btnflag", "1"}),
                                                                                               arr({row.join(QLatin1Char(','))})}
                                                              << QString::fromLatin1(column) << "select count(*) || sum(btnno + imageno + btnflag) from aa_stafftoolsbarbtn";
            }
            QTest::addRow("remembered field %s", value) << "XT_RemeberQuery" << QJsonArray{arr({"1", "1", "界限", v})} << "查询字段序号"
                                                        << "select count(*) || sum(queryidx) from xt_rememberquery";
            const QString bytes = QString::fromLatin1(xh::PackFileStream(QByteArray(16, 'x')).toBase64());
            // A stored file's owner, of each kind: a staff member's and a product's picture, an
            // order's document, a shared document.
            for (const auto &[kind, table, owner] : {std::tuple{"0", "aa_staffpic", "staffid"}, std::tuple{"1", "aa_goodspic", "goodsid"},
                                                     std::tuple{"2", "ss_docdetail", "serviceid"}, std::tuple{"3", "oa_sharedoc", "opid"}})
                QTest::addRow("a stored file's owner %s %s", owner, value)
                    << "AA_Doc" << QJsonArray{arr({kind, "0", "opid,filetype", "1,'.jpg'", storedName(), "", "0", v, "1"}), bytes, QJsonArray()}
                    << QString::fromLatin1(owner) << QStringLiteral("select count(*) from %1").arg(QLatin1String(table));
            QTest::addRow("a stock row's product %s", value) << "AA_InsertStore" << QJsonArray{arr({"0", v, "71", "1"})} << "产品"
                                                             << "select count(*) from aa_partstore";
            QTest::addRow("a stock row's warehouse %s", value) << "AA_InsertStore" << QJsonArray{arr({"0", "12", v, "1"})} << "仓库"
                                                               << "select count(*) from aa_partstore";
            QTest::addRow("a message's recipient %s", value) << "OA_OPnotice" << QJsonArray{arr({"0", "1", "'界限'", "'界限'", "1", "0"}), arr({v})}
                                                             << "收件人" << "select count(*) from oa_notice";
            QTest::addRow("an SMS recipient %s", value)
                << "OA_Mysms" << QJsonArray{arr({"0", "0", "1", "'界限'", "1", "1", "13"}), arr({v, "'13800000000'", "'界限'"})} << "接收人编号"
                << "select count(*) from oa_sms";
            QTest::addRow("an SMS kind %s", value) << "OA_Mysms" << QJsonArray{arr({"0", "0", "1", "'界限'", "1", "1", v}), arr({"1", "'13800000000'", "'界限'"})}
                                                   << "短信类别" << "select count(*) from oa_sms";
            QTest::addRow("a new category's parent %s", value)
                << "AA_Tree1" << QJsonArray{0, arr({"aa_goodstype", QStringLiteral("'界限','JX',%1").arg(v), "tablecode='qav2016'", "goodstypeid", "-1", ""})}
                << "parentid" << "select count(*) from aa_goodstype";
        }
    }
    void numbersOfTheOtherWritePaths()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        const QString before = text(stored);
        const HttpReply r = admin->call(method, params);
        // A refusal of the call as a whole comes as an error, one of the method's rules as its reply.
        const QString words = r.status == 200 ? r.at(0) : r.error();
        QVERIFY2(words.contains(refusal), qPrintable(words));
        QCOMPARE(text(stored), before);
    }
};

QTEST_GUILESS_MAIN(TstServerNumberBounds)
#include "tst_server_numberbounds.moc"
