// 应收应付对冲开单: its reckoning, 自动分配 over both grids by its case table (the offset amount
// from the typed amount and what is open of each grid, then each grid walked in order), and
// 对冲金额 as typed against a side's settled sum compared as text ("100.00" is not 100); then
// the window against the real server on loopback: an offset of a partner's receivables and
// payables allocated, saved and audited in one request, the items settled and his ar and ap
// down by the same amount; a typed "100.00" sends nothing; a bill the server refused, sent
// again, stored once with its lines once.
#include "chargefixture.h"

#include "client/accounts/offsets/Ac_income.h"
#include "client/accounts/offsets/OffsetAllocation.h"
#include "client/foundation/helpers/SignInState.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::ChargeFixture;

namespace {

QList<xh::Money> amounts(const QString &list)
{
    QList<xh::Money> out;
    for (const QString &a : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << *xh::Money::parse(a);
    return out;
}

// "100,150,-": what each line settles, "-" for a line the walk left as it was.
QString shown(const QList<std::optional<xh::Money>> &lines)
{
    QStringList out;
    for (const std::optional<xh::Money> &l : lines)
        out << (l ? l->toString() : QStringLiteral("-"));
    return out.join(QLatin1Char(','));
}

} // namespace

class TstAcIncome : public QObject {
    Q_OBJECT

    std::unique_ptr<ChargeFixture> f;

    std::unique_ptr<TForm_AC_Income> openForm()
    {
        auto form = std::make_unique<TForm_AC_Income>();
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the offset window did not become active");
        return form;
    }
    // The partner's ar and ap less what they were: what the books took off each.
    QString partnerFall(double ar, double ap)
    {
        const xh::DataSet r = f->db().query(QStringLiteral("select ar, ap from aa_company where companyid=?1"), {ChargeFixture::Partner});
        return QStringLiteral("ar -%1 ap -%2").arg(ar - r.rows[0][0].toDouble()).arg(ap - r.rows[0][1].toDouble());
    }
    QString settled(qint64 item)
    {
        return f->scalar(QStringLiteral("select referamt from ac_counteract where counteractid=?1"), {item}).toString();
    }
    qint64 offsetsOfPartner()
    {
        return f->scalar(QStringLiteral("select count(*) from ac_income where companyid=?1"), {ChargeFixture::Partner}).toLongLong();
    }

private slots:
    void initTestCase() { f = std::make_unique<ChargeFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        ChargeFixture::asAdministrator();
        signIn().DefaultPrint = false;
    }

    // A partner owing 300 and 100 and owed 250: 自动分配 with nothing typed offsets 250 (the
    // receivables 250 of 300, the payable whole); 审核 sends one request with the header and the
    // three lines of both grids, and the server settles them: ar and ap both down by 250.
    void anOffsetSavedAndAudited()
    {
        const qint64 r1 = f->openItem(ChargeFixture::Partner, 0, "300");
        const qint64 r2 = f->openItem(ChargeFixture::Partner, 0, "100");
        const qint64 p1 = f->openItem(ChargeFixture::Partner, 1, "250");
        const xh::DataSet was = f->db().query(QStringLiteral("select ar, ap from aa_company where companyid=?1"), {ChargeFixture::Partner});
        const double ar = was.rows[0][0].toDouble(), ap = was.rows[0][1].toDouble();
        auto form = openForm();
        xh::test::Boxes boxes;
        f->observeSaves();
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
        QCOMPARE(form->AddOpenItems(0, {r1, r2, r1}), 2);
        QCOMPARE(form->AddOpenItems(1, {p1}), 1);
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(form->Edit3->text(), QStringLiteral("250"));
        QCOMPARE(form->BitBtn5->text(), QStringLiteral("清除分配"));
        QCOMPARE(form->Panel7->text(), QStringLiteral("应收明细(合计结算：250)"));
        QCOMPARE(form->Panel14->text(), QStringLiteral("应付明细(合计结算：250)"));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->saves.size(), 1);
        const QJsonArray header = f->saves[0].at(0).toArray();
        QCOMPARE(header.at(0).toString() + header.at(1).toString() + header.at(2).toString() + header.at(8).toString(), QStringLiteral("3711"));
        // The partner brings his salesman and department (系统管理员, 业务部).
        QCOMPARE(header.at(5).toString(), QStringLiteral("billdate,opid,amt,companyid,departmentid,salesmanid"));
        QCOMPARE(f->saves[0].at(1).toArray(), (QJsonArray{QStringLiteral("3")}));
        const QJsonArray inserts = f->saves[0].at(2).toArray();
        QCOMPARE(inserts.size(), 15);
        QCOMPARE(inserts.at(11).toString(), QStringLiteral("%1,250,1").arg(p1));
        // The books at the audit.
        QCOMPARE(settled(r1) + QLatin1Char(' ') + settled(r2) + QLatin1Char(' ') + settled(p1), QStringLiteral("250 0 250"));
        QCOMPARE(partnerFall(ar, ap), QStringLiteral("ar -250 ap -250"));
        // The window starts the next bill.
        QCOMPARE(form->CompanyId, 0);
        QCOMPARE(form->ClientDataSet2->recordCount() + form->ClientDataSet3->recordCount(), 0);
        QCOMPARE(form->BitBtn5->text(), QStringLiteral("自动分配"));
    }

    // 对冲金额 typed "100.00" over lines of 100 each: refused as the lines' text is "100", nothing
    // sent; "100" saves.
    void aTypedAmountMustReadAsTheSum()
    {
        const qint64 r = f->openItem(ChargeFixture::Partner, 0, "100");
        const qint64 p = f->openItem(ChargeFixture::Partner, 1, "100");
        auto form = openForm();
        f->observeSaves();
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
        form->AddOpenItems(0, {r});
        form->AddOpenItems(1, {p});
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("100.00"));
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("对冲金额与单据明细不符，请修改应收明细中的本次结算！")});
        }
        QCOMPARE(f->saves.size(), 0);
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("100"));
        xh::test::Boxes boxes;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->saves.size(), 1);
        // Saved, nothing is settled yet.
        QCOMPARE(settled(r) + QLatin1Char(' ') + settled(p), QStringLiteral("0 0"));
    }

    // Refused by the server (another bill settled part of the item since it was taken): its
    // words shown, nothing kept; sent again once the line is corrected, the bill is stored once
    // with its two lines once.
    void aRefusedBillSentAgainIsStoredOnce()
    {
        const qint64 r = f->openItem(ChargeFixture::Partner, 0, "100");
        const qint64 p = f->openItem(ChargeFixture::Partner, 1, "100");
        auto form = openForm();
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
        form->AddOpenItems(0, {r});
        form->AddOpenItems(1, {p});
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        const qint64 offsets = offsetsOfPartner();
        f->db().exec(QStringLiteral("update ac_counteract set referamt=40 where counteractid=?1"), {r});
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown.size(), 1);
            QVERIFY2(boxes.shown[0].startsWith(QStringLiteral("应收明细第1行的本次结算(100)超出单据")), qPrintable(boxes.shown[0]));
        }
        QCOMPARE(offsetsOfPartner(), offsets);
        f->db().exec(QStringLiteral("update ac_counteract set referamt=0 where counteractid=?1"), {r});
        xh::test::Boxes boxes;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(offsetsOfPartner(), offsets + 1);
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from ac_incomedetail where incomeid=(select max(incomeid) from ac_income)")).toInt(), 2);
    }

    void allocation_data()
    {
        QTest::addColumn<QString>("receivables"); // what is open of each receivable line
        QTest::addColumn<QString>("payables");    // of each payable line
        QTest::addColumn<QString>("typed");       // 对冲金额
        QTest::addColumn<QString>("amount");      // T
        QTest::addColumn<QString>("receivable");  // what each receivable line settles
        QTest::addColumn<QString>("payable");
        QTest::newRow("both grids, nothing typed: the smaller side") << "100,200" << "250" << "0" << "250" << "100,150" << "250";
        QTest::newRow("both grids, typed below both") << "100,200" << "250" << "120" << "120" << "100,20" << "120";
        QTest::newRow("both grids, typed above both") << "100,200" << "250" << "1000" << "250" << "100,150" << "250";
        QTest::newRow("both grids, the receivables smaller") << "50" << "100,150" << "0" << "50" << "50" << "50,-";
        QTest::newRow("typed below the first line: the rest kept") << "100,200" << "250" << "30" << "30" << "30,-" << "30";
        QTest::newRow("a walk ending exactly at a line") << "100,200" << "100,300" << "100" << "100" << "100,-" << "100,-";
        QTest::newRow("receivables only, nothing typed") << "100,200" << "" << "0" << "300" << "100,200" << "";
        QTest::newRow("receivables only, typed") << "100,200" << "" << "150" << "150" << "100,50" << "";
        QTest::newRow("payables only, nothing typed") << "" << "80" << "0" << "80" << "" << "80";
        QTest::newRow("payables only, typed") << "" << "80,40" << "90" << "90" << "" << "80,10";
        QTest::newRow("neither: the typed amount stands") << "" << "" << "70" << "70" << "" << "";
        QTest::newRow("cents exactly") << "0.1,0.2" << "0.3" << "0" << "0.3" << "0.1,0.2" << "0.3";
    }
    void allocation()
    {
        QFETCH(QString, receivables);
        QFETCH(QString, payables);
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        QFETCH(QString, receivable);
        QFETCH(QString, payable);
        const OffsetAllocation a = AllocateOffset(amounts(receivables), amounts(payables), *xh::Money::parse(typed));
        QCOMPARE(a.amount.toString(), amount);
        QCOMPARE(shown(a.receivables), receivable);
        QCOMPARE(shown(a.payables), payable);
    }

    // The typed amount must read as the sum's general text: "100.00" or "12.50" do not.
    void typedAmountsCompareAsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<bool>("matches");
        QTest::newRow("100 and 100") << "100" << "100" << true;
        QTest::newRow("100.00 and 100") << "100.00" << "100" << false;
        QTest::newRow("12.5 and 12.5") << "12.5" << "12.5" << true;
        QTest::newRow("12.50 and 12.5") << "12.50" << "12.5" << false;
        QTest::newRow("0 and 0") << "0" << "0" << true;
        QTest::newRow("99.99 and 100") << "99.99" << "100" << false;
    }
    void typedAmountsCompareAsText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, settled);
        QFETCH(bool, matches);
        QCOMPARE(OffsetAmountMatches(typed, *xh::Money::parse(settled)), matches);
    }
};

QTEST_MAIN(TstAcIncome)
#include "tst_acincome.moc"
