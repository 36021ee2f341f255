// Every figure column of every bill kind's lines refuses exactly what the server refuses in it.
// The kinds come from the client's catalogue (BillKinds.h) as xhclient registers them; each
// kind's entry form is made as its menu entry makes it, and each figure column of each of its
// line grids (BillLineGrid::takesFigures) is asked, through the one reader (ReadTypedFigure),
// whether it takes the figures at the edges of its own rule and of the server's bounds
// (common/money.h): 0, just below and above it, each bound, just under and over it, of either
// sign, one place too many; and figures drawn from a seeded generator around those bounds. The
// real server on loopback is asked the same through HTTP: a new bill of the kind whose line
// holds that figure in that column (the figure the column would send, where the column takes it
// rounded to its places), saved as its window saves it; taken when the server stores it, refused
// when it answers a refusal. The two must agree for every figure: a cell never takes what the
// save would then refuse, nor refuses what the server takes. A kind whose window has a header
// choice that changes its lines' rules (出入库单's 入库单 and 出库单, 采购单's 采购入库 and 采购退货)
// is walked once per choice, chosen in the window as its user chooses it.
//
// What goes with the probed line is the server's to judge and never in the way: the other figures
// of the line small (a quantity of 0.01, a price of 0.0001, or 0 where a quantity may be negative
// and the bill's amount may not), a companion line of 10 where a bill may not total 0, the
// header's amounts the lines' sum, the open items large enough for every figure below a bound.
#include "customerfixture.h"
#include "guiinput.h"
#include "menuwalk.h"
#include "testday.h"

#include "client/app/Forms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/shell/MenuTable.h"
#include "common/money.h"
#include "core/database.h"
#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QJsonArray>
#include <QPointer>
#include <QRandomGenerator>
#include <QTest>

#include <map>
#include <memory>

using namespace xh::client;
using xh::Money;

namespace {

// A line of a probe's bill: its columns and values, as the window writes them. The probed line
// is the first of a probe; in it the probed column's value is given (in place of the sample's,
// or added). "{x}" anywhere stands for the probed figure, "{x+10}" for it and 10 more (the sum
// of the probed line and its companion); "{R1}" and the like for the open items.
struct RuleProbeLine {
    const char *cols;
    const char *vals;
};

// One bill of a kind as the server is asked to store it, for the figure columns of one grid.
struct RuleProbe {
    BillKindKey key;
    const char *grid;      // the grid's objectName
    const char *choice;    // the item of the window's BoxBillType this probe is of ("" none)
    const char *headerCols;
    const char *headerVals;
    QList<RuleProbeLine> lines;
    // The line the grid's cells are judged on, where a column's rule is its line's (本次结算: at
    // most what is open of the line's item): its fields and values.
    QVariantMap cellLine = {};
};

// The rows the probes name: partner 9077 (customer and supplier), outsourcer 9050, the material
// 9012, warehouses 9071 and 9072, account 9071, the income and expense items 9091 and 9092, the
// in/out types 9001 (in) and 9002 (out); and the open items, made by the fixture: R1 and P1 of
// 100 each (the probed lines'), R2 and P2 of 1000 (the companions').
QList<RuleProbe> ruleProbes()
{
    const QVariantMap open100{{QStringLiteral("by_shouldamt"), 100.0}};
    const BillKindKey charge{BillMethod::EditBill, 3, 0}, payment{BillMethod::EditBill, 3, 1}, offset{BillMethod::EditBill, 3, 7};
    return {
        {{BillMethod::EditBill, 2, 0}, "DBGridEh2", "入库单", "billdate,opid,billtype,inouttypeid", "{day},{op},0,9001",
         {{"storeid,goodsid,qty,price", "9071,9012,0.01,0.0001"}}},
        {{BillMethod::EditBill, 2, 0}, "DBGridEh2", "出库单", "billdate,opid,billtype,inouttypeid", "{day},{op},1,9002",
         {{"storeid,goodsid,qty,price", "9071,9012,0.01,0.0001"}}},
        {{BillMethod::EditBill, 2, 1}, "DBGridEh2", "", "billdate,opid,billtype,outstoreid,instoreid", "{day},{op},0,9071,9072",
         {{"goodsid,qty,price", "9012,0.01,0"}}},
        {{BillMethod::EditBill, 2, 2}, "DBGridEh2", "", "billdate,opid,storeid", "{day},{op},9071",
         {{"goodsid,accqty,qty,price", "9012,0,0.01,0.0001"}}},
        {{BillMethod::EditBill, 2, 5}, "DBGridEh2", "", "billdate,opid,disc", "{day},{op},1",
         {{"goodsid,accqty,oldprice,disc,newprice", "9012,0.01,1,1,1"}}},
        {{BillMethod::EditBill, 0, 0}, "DBGridEh2", "", "billdate,opid,providerid", "{day},{op},9077", {{"goodsid,qty,price", "9012,0.01,0.0001"}}},
        {{BillMethod::EditBill, 0, 1}, "DBGridEh2", "采购入库", "billdate,opid,billtype,providerid", "{day},{op},0,9077",
         {{"storeid,goodsid,qty,price", "9071,9012,0.01,0.0001"}}},
        {{BillMethod::EditBill, 0, 1}, "DBGridEh2", "采购退货", "billdate,opid,billtype,providerid", "{day},{op},1,9077",
         {{"storeid,goodsid,qty,price", "9071,9012,0.01,0.0001"}}},
        {charge, "DBGridEh2", "", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
         "0,0,{day},{x+10},0,{x+10},{op},9077,9071", {{"counteractid,amt", "{R1},{x}"}, {"counteractid,amt", "{R2},10"}}, open100},
        {payment, "DBGridEh2", "", "billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargeaccountid",
         "1,2,{day},{x+10},0,{x+10},{op},9077,9071", {{"counteractid,amt", "{P1},{x}"}, {"counteractid,amt", "{P2},10"}}, open100},
        {{BillMethod::EditBill, 3, 2}, "DBGridEh2", "", "billtype,billdate,amt,opid,chargeaccountid", "0,{day},{x},{op},9071",
         {{"chargeitemid,amt", "9091,{x}"}}},
        {{BillMethod::EditBill, 3, 3}, "DBGridEh2", "", "billtype,billdate,amt,opid,chargeaccountid", "1,{day},{x},{op},9071",
         {{"chargeitemid,amt", "9092,{x}"}}},
        {offset, "DBGridEh2", "", "billdate,opid,amt,companyid", "{day},{op},{x+10},9077",
         {{"counteractid,amt,typeflag", "{R1},{x},0"}, {"counteractid,amt,typeflag", "{R2},10,0"}, {"counteractid,amt,typeflag", "{P2},{x+10},1"}},
         open100},
        {offset, "DBGridEh3", "", "billdate,opid,amt,companyid", "{day},{op},{x+10},9077",
         {{"counteractid,amt,typeflag", "{P1},{x},1"}, {"counteractid,amt,typeflag", "{P2},10,1"}, {"counteractid,amt,typeflag", "{R2},{x+10},0"}},
         open100},
        {{BillMethod::SoEditBill, 0, 0}, "DBGridEh2", "", "billdate,customerid,opid", "{day},9077,{op}",
         {{"goodsid,content,qty,price,calctype", "9012,'门头',0.01,0,0"}}},
        {{BillMethod::SoEditBill, 0, 2}, "DBGridEh2", "", "billdate,customerid,opid", "{day},9077,{op}",
         {{"goodsid,content,qty,price,calctype", "9012,'门头',0.01,0,0"}}},
        {{BillMethod::SoEditBill, 0, 1}, "DBGridEh2", "", "billdate,providerid,opid", "{day},9050,{op}",
         {{"goodsid,qty,price,calctype", "9012,0.01,0,0"}}},
    };
}

// The figures a column is tried with: from its rule (its places and bound) and the server's
// bounds of every figure (common/money.h), each at the column's places; then figures drawn from
// the generator, of either sign, up to four places, each of a size near one of those bounds.
QStringList ruleProbeFigures(const FigureRule &rule, QRandomGenerator &drawn)
{
    qint64 units = 1;
    for (int p = rule.places; p < Money::kScale; ++p)
        units *= 10;
    const Money unit = Money::fromUnits(units);
    QList<Money> around{Money(), unit, Money::whole(1)};
    for (const Money bound : {rule.bound, Money::fromUnits(Money::kBound * Money::kUnit), xh::kStockBound, xh::kPriceBound})
        around << bound - unit << bound;
    QStringList out;
    for (const Money m : around) {
        out << m.toString() << (-m).toString();
        // Just over it, written out: a figure beyond the books is none of Money's.
        if (m > Money() && (m + unit).inRange())
            out << (m + unit).toString() << (-(m + unit)).toString();
    }
    out << QStringLiteral("1.00001");
    if (rule.places < Money::kScale)
        out << QStringLiteral("1.") + QString(rule.places, QLatin1Char('0')) + QLatin1Char('5');
    out << QStringLiteral("100000000000.0001") << QStringLiteral("-100000000000.0001");
    const qint64 scales[] = {100, xh::kPriceBound.units() / Money::kUnit, xh::kStockBound.units() / Money::kUnit, Money::kBound};
    for (int i = 0; i < 8; ++i) {
        const qint64 scale = scales[drawn.bounded(4)];
        const qint64 whole = drawn.bounded(qint64(0), scale + scale / 100 + 1);
        const int places = drawn.bounded(Money::kScale + 1);
        QString decimals;
        for (int p = 0; p < places; ++p)
            decimals += QChar(u'0' + drawn.bounded(10));
        out << (drawn.bounded(4) == 0 ? QStringLiteral("-") : QString()) + QString::number(whole)
                   + (places ? QLatin1Char('.') + decimals : QString());
    }
    out.removeAll(QString());
    out.removeDuplicates();
    return out;
}

// The columns and values with the column given its value (in place, or added).
void ruleProbeGive(QString &cols, QString &vals, const QString &column, const QString &value)
{
    QStringList c = cols.split(QLatin1Char(',')), v = vals.split(QLatin1Char(','));
    const qsizetype at = c.indexOf(column);
    if (at >= 0) {
        v[at] = value;
    } else {
        c << column;
        v << value;
    }
    cols = c.join(QLatin1Char(','));
    vals = v.join(QLatin1Char(','));
}

} // namespace

class TstColumnRules : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::CustomerFixture> f;
    std::unique_ptr<xh::test::TestClient> server;
    std::map<QString, QString> names; // {R1}, {day}, ...: what the probes' texts stand for

    static QJsonArray texts(const QStringList &s) { return xh::test::TestClient::texts(s); }

    // An audited supplementary bill of partner 9077 on the side, of the amount; its open item.
    QString openItem(int side, const char *amount)
    {
        const xh::test::HttpReply r =
            server->call(QStringLiteral("AA_EditBill"),
                         {texts({"3", "5", "1", "0", "rebateid", "billtype,chargetype,billdate,amt,opid,companyid",
                                 QStringLiteral("%1,%2,%3,%4,%5,9077").arg(side).arg(side == 0 ? 20 : 120).arg(names["{day}"], QLatin1String(amount), names["{op}"]),
                                 names["{op}"], "1", "0", "0"}),
                          QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()});
        if (r.status != 200 || !r.at(0).isEmpty() || r.at(1).toInt() <= 0)
            qFatal("no open item: %s", qPrintable(r.at(0) + r.error()));
        return f->db().scalar(QStringLiteral("select counteractid from ac_counteract where billtable='ac_rebate' and billid=?1"), {r.at(1).toInt()})
            .toString();
    }

    QString filled(QString text, const QString &x) const
    {
        QString plus = x;
        if (const std::optional<Money> m = Money::parse(x))
            plus = (*m + Money::whole(10)).toString();
        text.replace(QStringLiteral("{x+10}"), plus).replace(QStringLiteral("{x}"), x);
        for (const auto &[name, value] : names)
            text.replace(name, value);
        return text;
    }

    // Whether the server stores a new bill of the probe with the figure in the probed line's
    // column; the refusal it answered, else nothing.
    std::optional<QString> refusal(const RuleProbe &p, const QString &column, const QString &x)
    {
        const BillKind *kind = BillKinds().find(p.key);
        QStringList inserts;
        for (int i = 0; i < p.lines.size(); ++i) {
            QString cols = QString::fromLatin1(p.lines[i].cols), vals = filled(QString::fromUtf8(p.lines[i].vals), x);
            if (i == 0)
                ruleProbeGive(cols, vals, column, x);
            inserts << cols << vals << kind->lineKey + QStringLiteral("=0") << QString() << kind->lineKey;
        }
        const QString cols = QString::fromLatin1(p.headerCols), vals = filled(QString::fromUtf8(p.headerVals), x);
        const QJsonValue statements = QJsonValue(texts(inserts));
        const QJsonArray counts = texts({QString::number(inserts.size() / 5)});
        xh::test::HttpReply r;
        if (p.key.method == BillMethod::SoEditBill)
            r = server->call(QStringLiteral("SO_EditBill"), {texts({QString::number(p.key.kind), "1", cols, vals, "0", "0", "1", names["{op}"]}), counts,
                                                             statements, texts({"0"}), QJsonValue(), texts({"0"}), QJsonValue()});
        else
            r = server->call(QStringLiteral("AA_EditBill"),
                             {texts({QString::number(p.key.module), QString::number(p.key.kind), "1", "0", kind->headerKey, cols, vals, names["{op}"],
                                     "0", "0", "1"}),
                              counts, statements, texts({"0"}), QJsonValue(), texts({"0"}), QJsonValue()});
        if (r.status == 200 && r.at(0).isEmpty() && r.at(1).toInt() > 0)
            return std::nullopt;
        return r.at(0).isEmpty() ? QStringLiteral("HTTP %1 %2").arg(r.status).arg(r.error()) : r.at(0);
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::CustomerFixture>();
        RegisterApplicationForms(Forms());
        server = std::make_unique<xh::test::TestClient>(f->srv.port());
        QCOMPARE(server->login(f->srv.demo().adminStaffId, xh::test::AdminPassword, f->srv.demo().accountSetId).at(0), QStringLiteral("0"));
        names["{day}"] = QLatin1Char('\'') + xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
        names["{op}"] = QString::number(f->srv.demo().adminStaffId);
        f->db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, provider, customer, outflag) values (9077, 'GY9077', '规则伙伴', 1, 1, 0), "
            "(9050, 'WX9050', '规则外协', 0, 0, 1);"
            "insert into aa_goods (goodsid, tablecode, name, goodsflag) values (9012, 'CP9012', '规则材料', 2);"
            "insert into aa_store (storeid, name) values (9071, '规则一仓'), (9072, '规则二仓');"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (9071, 'ZH9071', '规则账户');"
            "insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values (9091, 'SR9091', '规则收入', 0), (9092, 'ZC9092', '规则支出', 1);"
            "insert into aa_inouttype (inouttypeid, tablecode, name, typeflag) values (9001, '91', '规则入库', 0), (9002, '92', '规则出库', 1);"));
        names["{R1}"] = openItem(0, "100");
        names["{R2}"] = openItem(0, "1000");
        names["{P1}"] = openItem(1, "100");
        names["{P2}"] = openItem(1, "1000");
    }
    void cleanupTestCase()
    {
        server.reset();
        f.reset();
    }

    // Each figure column of each kind's line grids against the server, figure by figure.
    void everyLineColumnRefusesWhatTheServerRefuses()
    {
        const QList<RuleProbe> all = ruleProbes();
        QRandomGenerator drawn(20261218);
        QStringList findings, walked;
        int columns = 0, figures = 0;
        for (const BillKind *kind : BillKinds().kinds()) {
            // A kind of a header only (账户转账单, 员工借款单) has no lines to judge.
            if (!kind->noWindowYet.isEmpty() || kind->lineView.isEmpty())
                continue;
            const FormEntry *entry = Forms().find(xh::test::EntryItemOf(*kind));
            QVERIFY2(entry && entry->create, qPrintable(kind->caption));
            QList<const RuleProbe *> ofKind;
            for (const RuleProbe &p : all)
                if (p.key == kind->key())
                    ofKind << &p;
            // A kind without a choice is walked once, with or without probes.
            QStringList choices;
            for (const RuleProbe *p : ofKind)
                if (!choices.contains(QString::fromUtf8(p->choice)))
                    choices << QString::fromUtf8(p->choice);
            if (choices.isEmpty())
                choices << QString();
            for (const QString &choice : choices) {
                QPointer<QWidget> window = entry->create(nullptr);
                QVERIFY(window);
                window->show();
                QApplication::setActiveWindow(window);
                QVERIFY(QTest::qWaitForWindowActive(window));
                if (!choice.isEmpty()) {
                    auto *box = window->findChild<QComboBox *>(QStringLiteral("BoxBillType"));
                    QVERIFY2(box, qPrintable(kind->caption));
                    xh::test::chooseItem(box, choice);
                }
                for (BillLineGrid *grid : window->findChildren<BillLineGrid *>()) {
                    const RuleProbe *probe = nullptr;
                    for (const RuleProbe *p : ofKind)
                        if (QString::fromUtf8(p->choice) == choice && grid->objectName() == QLatin1String(p->grid))
                            probe = p;
                    for (int c = 0; c < grid->lineColumns().size(); ++c) {
                        if (!grid->takesFigures(c))
                            continue;
                        const LineColumn &column = grid->lineColumns()[c];
                        const QString where = QStringLiteral("%1%2 %3 %4 (%5)").arg(kind->caption, choice.isEmpty() ? QString() : QLatin1Char('/') + choice,
                                                                                   grid->objectName(), column.title, column.field);
                        if (!probe) {
                            findings << where + QStringLiteral(": no bill to ask the server with");
                            continue;
                        }
                        FigureRule rule = grid->FigureRuleOfColumn(c);
                        if (column.ruleOn) {
                            xh::DataSet line;
                            for (auto it = probe->cellLine.cbegin(); it != probe->cellLine.cend(); ++it)
                                line.columns << xh::DataColumn{it.key(), xh::ColumnType::Float};
                            line.rows << probe->cellLine.values();
                            xh::data::ClientDataSet cell;
                            cell.open(line);
                            rule = column.ruleOn(cell, 0);
                        }
                        ++columns;
                        walked << where;
                        for (const QString &x : ruleProbeFigures(rule, drawn)) {
                            ++figures;
                            const TypedFigure typed = ReadTypedFigure(x, rule);
                            const QString sent = typed.taken() ? typed.value.toString() : x;
                            const std::optional<QString> refused = refusal(*probe, column.field, sent);
                            if (typed.taken() == !refused.has_value())
                                continue;
                            findings << QStringLiteral("%1: %2 %3 by the cell (%4), %5 by the server%6")
                                            .arg(where, x, typed.taken() ? QStringLiteral("taken") : QStringLiteral("refused"),
                                                 typed.taken() ? sent : TypedFigureRefusal(column.title, typed, rule),
                                                 refused ? QStringLiteral("refused") : QStringLiteral("taken"),
                                                 refused ? QStringLiteral(" (%1)").arg(*refused) : QString());
                        }
                    }
                }
                delete window.data();
            }
        }
        for (const QString &w : std::as_const(walked))
            qInfo().noquote() << "compared:" << w;
        for (const QString &finding : std::as_const(findings))
            qWarning().noquote() << "FAIL:" << finding;
        qInfo().noquote() << QStringLiteral("%1 columns, %2 figures compared; %3 disagree").arg(columns).arg(figures).arg(findings.size());
        // Every kind with lines of figures is walked: far more columns than a window that lost its
        // grid would leave.
        QVERIFY2(columns >= 25, qPrintable(QString::number(columns)));
        QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("%1 figures on which a cell and the server disagree (listed above)").arg(findings.size())));
    }
};

QTEST_MAIN(TstColumnRules)
#include "tst_columnrules.moc"
