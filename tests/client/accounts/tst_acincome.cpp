// 应收应付对冲开单: its reckoning, 自动分配 over both grids by its case table (the offset amount
// from the typed amount and what is open of each grid, then each grid walked in order), and
// 对冲金额 as typed against a side's settled sum compared as figures ("100.00" is 100); then
// the window against the real server on loopback: an offset of a partner's receivables and
// payables allocated, saved and audited in one request, the items settled and his ar and ap
// down by the same amount; a typed "100.01" sends nothing; a bill the server refused, sent
// again, stored once with its lines once.
// 修改单据 of a stored offset (TForm_AC_Income made an editor): the SET list of each header change by its
// case table; a line of each grid changed through the grids, sent as one request and read back
// with both changes, then 审核 of it taking the new amounts off the partner's ar and ap; a save
// the server refuses (a line above what is open by now) changing nothing and sent again once;
// the viewer and an audited bill sending nothing. 应收应付对冲查询: a bill's receivable lines on
// 应收明细 and its payable lines on 应付明细, each read when its tab shows; the amount search;
// 修改单据 from the list opening the editor and the row read again after its save.
#include "chargefixture.h"
#include "guiinput.h"

#include "modal.h"

#include "client/accounts/offsets/Ac_income.h"
#include "client/accounts/offsets/Ac_income_query1.h"
#include "client/accounts/offsets/OffsetAllocation.h"
#include "client/accounts/offsets/OffsetCalls.h"
#include "client/accounts/offsets/OffsetsRegistration.h"
#include "client/accounts/receipts/Ac_counteract_select1.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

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

    // An offset of the partner stored, not audited, through the entry form: open items of these
    // amounts on each side, 自动分配 over them.
    struct Stored {
        qint64 id = 0;
        QList<qint64> receivables, payables;
    };
    Stored storeOffset(std::initializer_list<const char *> receivables, std::initializer_list<const char *> payables)
    {
        Stored s;
        for (const char *a : receivables)
            s.receivables << f->openItem(ChargeFixture::Partner, 0, a);
        for (const char *a : payables)
            s.payables << f->openItem(ChargeFixture::Partner, 1, a);
        auto form = openForm();
        if (!form->Partner->takePartner(ChargeFixture::Partner))
            qFatal("the partner cannot be taken");
        form->AddOpenItems(0, s.receivables);
        form->AddOpenItems(1, s.payables);
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        xh::test::Boxes boxes;
        if (!form->SaveBill(false))
            qFatal("the offset was not stored: %s", qPrintable(boxes.shown.join(QLatin1Char('|'))));
        s.id = form->BillId;
        return s;
    }
    std::unique_ptr<TForm_AC_Income> openEditor(qint64 id, int viewOnly = 0)
    {
        auto editor = std::make_unique<TForm_AC_Income>(OpenMode::Edit);
        editor->BillId = id;
        editor->ViewOnly = viewOnly;
        editor->show();
        QApplication::setActiveWindow(editor.get());
        if (!QTest::qWaitForWindowActive(editor.get()))
            qWarning("the editor did not become active");
        return editor;
    }
    // Types into a cell of a grid as the operator does and leaves it with Enter.
    static void typeLine(BillLineGrid *grid, int row, const QString &field, const QString &text)
    {
        grid->setFocus(Qt::OtherFocusReason);
        grid->selectCell(row, field);
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    static QStringList texts(const QJsonValue &array)
    {
        QStringList out;
        for (const QJsonValue &v : array.toArray())
            out << v.toString();
        return out;
    }
    QString lineOf(qint64 bill, qint64 item)
    {
        return f->scalar(QStringLiteral("select incomedetailid from ac_incomedetail where incomeid=?1 and counteractid=?2"), {bill, item}).toString();
    }
    // The bill as stored: amt, remark and state, then each line "typeflag:amt:remark" in line order.
    QString storedOffset(qint64 bill)
    {
        QStringList lines;
        for (const QVariantList &r : f->db().query(QStringLiteral("select typeflag, amt, coalesce(remark, '') from ac_incomedetail "
                                                                  "where incomeid=?1 order by incomedetailid"),
                                                   {bill})
                                         .rows)
            lines << QStringLiteral("%1:%2:%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        const xh::DataSet head = f->db().query(QStringLiteral("select amt, remark, billstate from ac_income where incomeid=?1"), {bill});
        if (head.rowCount() == 0)
            return QStringLiteral("gone");
        const QVariantList &h = head.rows[0];
        return QStringLiteral("%1/%2/%3 | ").arg(h[0].toString(), h[1].toString(), h[2].toString()) + lines.join(QLatin1Char(' '));
    }
    QString codeOf(qint64 item)
    {
        return f->scalar(QStringLiteral("select billcode from ac_counteract where counteractid=?1"), {item}).toString();
    }
    QStringList codesOf(const QList<qint64> &items)
    {
        QStringList out;
        for (const qint64 i : items)
            out << codeOf(i);
        return out;
    }
    static QStringList lineCodes(const ListRowsModel *lines)
    {
        QStringList out;
        for (int r = 0; lines && r < lines->rowCount(); ++r)
            out << lines->value(r, QStringLiteral("by_billcode")).toString();
        return out;
    }
    static int rowOf(const BillListWindow &w, qint64 key)
    {
        for (int r = 0; r < w.listRowCount(); ++r)
            if (w.keyAt(r) == key)
                return r;
        return -1;
    }

private slots:
    void theTickedItemsAreReadInOneCall_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("收款单") << -1;
        QTest::newRow("对冲单 应收") << 0;
        QTest::newRow("对冲单 应付") << 1;
    }
    // The open items ticked in the picker become lines in the order ticked, all read in one call
    // to the server, whichever bill takes them (a receipt, either grid of an offset).
    void theTickedItemsAreReadInOneCall()
    {
        QFETCH(int, side);
        const int itemSide = side < 0 ? 0 : side;
        const qint64 a = f->openItem(ChargeFixture::Partner, itemSide, "10");
        const qint64 b = f->openItem(ChargeFixture::Partner, itemSide, "20");
        const qint64 c = f->openItem(ChargeFixture::Partner, itemSide, "30");
        std::unique_ptr<TForm_AC_Charge> receipt;
        std::unique_ptr<TForm_AC_Income> offset;
        if (side < 0) {
            receipt = f->openForm(0);
            QVERIFY(receipt->Partner->takePartner(ChargeFixture::Partner));
        } else {
            offset = openForm();
            QVERIFY(offset->Partner->takePartner(ChargeFixture::Partner));
        }
        int reads = 0;
        f->dm.ShareConn().setCallObserver([&reads](const QString &, const QJsonArray &params) {
            if (QString::fromUtf8(QJsonDocument(params).toJson()).contains(QStringLiteral("v_ac_counteract")))
                ++reads;
        });
        const int added = receipt ? receipt->AddOpenItems({c, a, b}) : offset->AddOpenItems(side, {c, a, b});
        f->dm.ShareConn().setCallObserver({});
        QCOMPARE(added, 3);
        QCOMPARE(reads, 1);
        const xh::data::ClientDataSet &lines = receipt ? *receipt->ClientDataSet2 : side == 0 ? *offset->ClientDataSet2 : *offset->ClientDataSet3;
        QList<qint64> shown;
        for (int r = 0; r < lines.recordCount(); ++r)
            shown << lines.valueAt(r, lines.fieldIndex(QStringLiteral("counteractid"))).toLongLong();
        QCOMPARE(shown, (QList<qint64>{c, a, b}));
    }

    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        RegisterOffsetForms(Forms());
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        ChargeFixture::asAdministrator();
        signIn().DefaultPrint = false;
    }

    // 新增 of a grid through 选择单据: none before a partner is chosen ("请先选择往来单位！", the
    // focus on 往来单位); then the partner's items of the grid's side, the ticked ones lines of
    // that grid only; closed without 确定, nothing added.
    void theGridsLinesComeFromThePicker_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("应收明细") << 0;
        QTest::newRow("应付明细") << 1;
    }
    void theGridsLinesComeFromThePicker()
    {
        QFETCH(int, side);
        const qint64 mine = f->openItem(ChargeFixture::Partner, side, "12");
        const qint64 theirs = f->openItem(ChargeFixture::Partner, 1 - side, "34"); // the other side: not offered
        auto form = openForm();
        QToolButton *add = side == 0 ? form->SpeedButton1 : form->SpeedButton3;
        xh::data::ClientDataSet *lines = side == 0 ? form->ClientDataSet2 : form->ClientDataSet3;
        xh::data::ClientDataSet *others = side == 0 ? form->ClientDataSet3 : form->ClientDataSet2;

        xh::test::Boxes boxes;
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("请先选择往来单位！")});
        QCOMPARE(QApplication::focusWidget(), form->BoxCompany);

        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
        bool seen = false;
        QList<qint64> offered;
        xh::test::whenModalOpens<TForm_AC_Counteract_Select1>(
            [&](TForm_AC_Counteract_Select1 *p) {
                QCOMPARE(p->BillType, side);
                for (int r = 0; r < p->List->listRowCount(); ++r) {
                    offered << p->List->keyAt(r);
                    p->List->setTicked(r, true);
                }
                QTest::mouseClick(p->ToolButton1, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(offered.contains(mine));
        QVERIFY(!offered.contains(theirs));
        QList<qint64> added;
        for (int r = 0; r < lines->recordCount(); ++r)
            added << lines->valueAt(r, lines->fieldIndex(QStringLiteral("counteractid"))).toLongLong();
        QCOMPARE(added, offered);
        QCOMPARE(others->recordCount(), 0);

        xh::test::closeOpenItemPickerUnconfirmed(&seen);
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(lines->recordCount(), int(offered.size()));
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

    // 自动分配 while a side has no line: nothing changes, and the operator is told which side to
    // add first.
    void allocationWithoutLinesSaysWhatToDo()
    {
        const qint64 r = f->openItem(ChargeFixture::Partner, 0, "100");
        auto form = openForm();
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("60"));
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("应收明细不能为空，请新增！")});
            QCOMPARE(QApplication::focusWidget(), form->DBGridEh2);
        }
        form->AddOpenItems(0, {r});
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("应付明细不能为空，请新增！")});
            QCOMPARE(QApplication::focusWidget(), form->DBGridEh3);
        }
        QCOMPARE(form->BitBtn5->text(), QStringLiteral("自动分配"));
        QCOMPARE(form->Edit3->text(), QStringLiteral("60"));
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        QCOMPARE(form->ClientDataSet2->valueAt(0, form->ClientDataSet2->fieldIndex(QStringLiteral("amt"))).toDouble(), 0.0);
    }

    // 对冲金额 typed "100.01" over lines of 100 each: refused as it is not the lines' sum, nothing
    // sent; "100.00005" refused for its places; "100.00", the sum as a figure, saves.
    void aTypedAmountMustBeTheSum()
    {
        const qint64 r = f->openItem(ChargeFixture::Partner, 0, "100");
        const qint64 p = f->openItem(ChargeFixture::Partner, 1, "100");
        auto form = openForm();
        f->observeSaves();
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
        form->AddOpenItems(0, {r});
        form->AddOpenItems(1, {p});
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("100.01"));
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("对冲金额与单据明细不符，请修改应收明细中的本次结算！")});
        }
        // Five places are no amount of the books: refused in words, not taken for 0 or rounded.
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("100.00005"));
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("对冲金额最多保留4位小数，请重新输入！")});
            QCOMPARE(form->Edit3->text(), QStringLiteral("100.00005"));
        }
        QCOMPARE(f->saves.size(), 0);
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("100.00"));
        xh::test::Boxes boxes;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(f->saves.size(), 1);
        QCOMPARE(f->scalar(QStringLiteral("select amt from ac_income where incomeid=(select max(incomeid) from ac_income)")).toDouble(), 100.0);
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

    // A name of no partner typed into 往来单位 and Enter: the list says so and stays, the name
    // kept to be corrected.
    void aPartnerNotFoundIsTold()
    {
        auto form = openForm();
        xh::test::Boxes boxes;
        form->BoxCompany->setFocus();
        form->BoxCompany->clearEditText();
        for (const QChar c : QStringLiteral("zzqq"))
            QTest::keyClick(form->BoxCompany, char(c.unicode()));
        QTest::keyClick(form->BoxCompany, Qt::Key_Return);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("该往来单位不存在，请重新选择！")});
        QCOMPARE(form->CompanyId, 0);
        QCOMPARE(QApplication::focusWidget(), form->BoxCompany);
    }

    // Enter in 备注 goes to 保存新增.
    void enterInTheRemarkGoesToSave()
    {
        auto form = openForm();
        form->Edit2->setFocus();
        QTest::keyClick(form->Edit2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->BitBtn1);
    }

    // 对冲金额 typed key by key (300) over receivables of 360 and an advance of 600: 自动分配
    // offsets what was typed, never more; the typed amount stays.
    void aTypedAmountIsWhatTheAllocationFills()
    {
        const qint64 r = f->openItem(ChargeFixture::Partner, 0, "360");
        const qint64 p = f->openItem(ChargeFixture::Partner, 1, "600");
        auto form = openForm();
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
        form->AddOpenItems(0, {r});
        form->AddOpenItems(1, {p});
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("300"));
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(form->Edit3->text(), QStringLiteral("300"));
        QCOMPARE(form->Panel7->text(), QStringLiteral("应收明细(合计结算：300)"));
        QCOMPARE(form->Panel14->text(), QStringLiteral("应付明细(合计结算：300)"));
        // Typing into a line's 本次结算 replaces its figure.
        typeLine(form->DBGridEh3, 0, QStringLiteral("amt"), QStringLiteral("250"));
        QCOMPARE(form->Panel14->text(), QStringLiteral("应付明细(合计结算：250)"));
    }

    // What is typed into 本次结算 of either grid is read by the column's rule, an amount not
    // below 0: refused at the cell in the column's title with the text kept there, and again by
    // 保存, which sends nothing; never taken as typed for the server to refuse.
    void aLineAmountIsRefusedAtItsCell_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("应收, -5") << 0 << "-5" << "本次结算不能小于0，请重新输入！";
        QTest::newRow("应付, -5") << 1 << "-5" << "本次结算不能小于0，请重新输入！";
        QTest::newRow("应付, 1,5") << 1 << "1,5" << "本次结算不是有效的金额，请重新输入！";
        QTest::newRow("应付, 1e3") << 1 << "1e3" << "本次结算不是有效的金额，请重新输入！";
        QTest::newRow("应收, 1.23456") << 0 << "1.23456" << "本次结算最多保留4位小数，请重新输入！";
    }
    void aLineAmountIsRefusedAtItsCell()
    {
        QFETCH(int, side);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        const qint64 r = f->openItem(ChargeFixture::Partner, 0, "40");
        const qint64 p = f->openItem(ChargeFixture::Partner, 1, "40");
        auto form = openForm();
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
        form->AddOpenItems(0, {r});
        form->AddOpenItems(1, {p});
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("10"));
        xh::test::Boxes boxes;
        f->observeSaves();
        BillLineGrid *grid = side == 0 ? form->DBGridEh2 : form->DBGridEh3;
        typeLine(grid, 0, QStringLiteral("amt"), typed);
        xh::test::refusedInItsCellAndBySave(grid, form->BitBtn1, boxes, typed, refusal);
        QVERIFY(f->saves.isEmpty());
        QCOMPARE((side == 0 ? form->ClientDataSet2 : form->ClientDataSet3)->toDataSet().value(0, QStringLiteral("amt")).toDouble(), 0.0);
    }

    // The title of 本次结算 is red in both grids, of the entry form and of the editor.
    void theSettledColumnTitleIsRed()
    {
        auto form = openForm();
        for (BillLineGrid *grid : {form->DBGridEh2, form->DBGridEh3}) {
            const int column = grid->columnOf(QStringLiteral("amt"));
            QVERIFY(column >= 0);
            QCOMPARE(grid->model()->headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
            const int remark = grid->columnOf(QStringLiteral("remark"));
            QVERIFY(!grid->model()->headerData(remark, Qt::Horizontal, Qt::ForegroundRole).value<QColor>().isValid());
        }
        const Stored s = storeOffset({"10"}, {"10"});
        auto editor = openEditor(s.id);
        for (BillLineGrid *grid : {editor->DBGridEh2, editor->DBGridEh3})
            QCOMPARE(grid->model()->headerData(grid->columnOf(QStringLiteral("amt")), Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                     QColor(Qt::red));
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

    // The typed amount is compared with the sum as a figure, read as any amount typed is: blanks,
    // trailing zeros and thousands separators are no difference; a text that is no amount matches
    // no sum.
    void typedAmountsCompareAsFigures_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<bool>("matches");
        QTest::newRow("100 and 100") << "100" << "100" << true;
        QTest::newRow("100.00 and 100") << "100.00" << "100" << true;
        QTest::newRow("12.5 and 12.5") << "12.5" << "12.5" << true;
        QTest::newRow("12.50 and 12.5") << "12.50" << "12.5" << true;
        QTest::newRow("blanks around 1000.5") << " 1000.5 " << "1000.5" << true;
        QTest::newRow("1,000.5 and 1000.5") << "1,000.5" << "1000.5" << true;
        QTest::newRow("0 and 0") << "0" << "0" << true;
        QTest::newRow("99.99 and 100") << "99.99" << "100" << false;
        QTest::newRow("100.0001 and 100") << "100.0001" << "100" << false;
        QTest::newRow("1,5 and 15") << "1,5" << "15" << false;
        QTest::newRow("empty and 0") << "" << "0" << false;
    }
    void typedAmountsCompareAsFigures()
    {
        QFETCH(QString, typed);
        QFETCH(QString, settled);
        QFETCH(bool, matches);
        QCOMPARE(OffsetAmountMatches(typed, *xh::Money::parse(settled)), matches);
    }

    // The editor's SET list: each header field that differs from the row loaded, in its order;
    // the partner never.
    void theSetListHoldsWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("set");
        QTest::newRow("nothing") << "" << "";
        QTest::newRow("another day") << "date" << "billdate='2026-05-03'";
        QTest::newRow("the amount") << "amount 80" << "amt=80";
        QTest::newRow("the amount as 100.0 over a stored 100") << "amount 100.0" << "amt=100.0";
        QTest::newRow("the voucher emptied") << "docno" << "docno=''";
        QTest::newRow("department and salesman cleared") << "staff" << "departmentid=null,salesmanid=null";
        QTest::newRow("a remark with a quote") << "remark" << "remark='O''Neil'";
        QTest::newRow("another partner is not written") << "partner" << "";
        QTest::newRow("all of them, in order") << "date amount 80 docno staff remark"
                                               << "billdate='2026-05-03',amt=80,docno='',departmentid=null,salesmanid=null,remark='O''Neil'";
    }
    void theSetListHoldsWhatChanged()
    {
        QFETCH(QString, change);
        QFETCH(QString, set);
        const QVariantHash loaded{{"billdate", "2026-05-02 00:00:00"}, {"amt", 100.0},      {"docno", "P-1"}, {"departmentid", 3},
                                  {"salesmanid", 4},                    {"remark", "原备注"}, {"companyid", 7}};
        OffsetFields form{QDate(2026, 5, 2), QStringLiteral("100"), 7, QStringLiteral("P-1"), 3, 4, QStringLiteral("原备注")};
        if (change.contains(QLatin1String("date")))
            form.billDate = QDate(2026, 5, 3);
        if (change.contains(QLatin1String("amount")))
            form.amount = change.section(QLatin1String("amount "), 1).section(QLatin1Char(' '), 0, 0);
        if (change.contains(QLatin1String("docno")))
            form.docNo.clear();
        if (change.contains(QLatin1String("staff")))
            form.departmentId = form.salesmanId = 0;
        if (change.contains(QLatin1String("remark")))
            form.remark = QStringLiteral("O'Neil");
        if (change.contains(QLatin1String("partner")))
            form.companyId = 8;
        const BillHeaderLists l = OffsetChangedSet(form, loaded);
        QCOMPARE(l.values, set);
        QCOMPARE(l.columns, QString());
    }

    // A stored offset (receivables 100 and 50, a payable 150) changed in 修改单据: the second
    // receivable line to 20 and the payable line to 120 through the grids, 对冲金额 to 120; 保存
    // sends the SET list and one update of each grid in one request, the bill reads back with
    // both changes and nothing is settled yet; 审核 of it unchanged takes 120 off the partner's
    // ar and ap; the audited bill then opens with 保存, 审核 and 自动分配 off, and sends nothing.
    void theEditorChangesALineOfEachGrid()
    {
        const Stored s = storeOffset({"100", "50"}, {"150"});
        QCOMPARE(storedOffset(s.id), QStringLiteral("150//0 | 0:100: 0:50: 1:150:"));
        const xh::DataSet was = f->db().query(QStringLiteral("select ar, ap from aa_company where companyid=?1"), {ChargeFixture::Partner});
        const double ar = was.rows[0][0].toDouble(), ap = was.rows[0][1].toDouble();
        const QString code = f->scalar(QStringLiteral("select billcode from ac_income where incomeid=?1"), {s.id}).toString();
        f->observeSaves();
        {
            auto editor = openEditor(s.id);
            QCOMPARE(editor->windowTitle(), QStringLiteral("修改单据"));
            QCOMPARE(editor->LB_Title1->text(), QStringLiteral("应收应付对冲单"));
            QCOMPARE(editor->BitBtn1->text(), QStringLiteral("保存(&S)"));
            QVERIFY(!editor->BitBtn4->isVisible() && !editor->SpBCustomer1->isVisible());
            QVERIFY(!editor->BoxCompany->isEnabled());
            QCOMPARE(editor->Edit1->text(), code);
            QCOMPARE(editor->BoxCompany->currentText(), QStringLiteral("往来测试"));
            QCOMPARE(editor->CompanyId, ChargeFixture::Partner);
            QCOMPARE(editor->Edit3->text(), QStringLiteral("150"));
            QCOMPARE(editor->ClientDataSet2->recordCount(), 2);
            QCOMPARE(editor->ClientDataSet3->recordCount(), 1);
            QCOMPARE(editor->Panel7->text(), QStringLiteral("应收明细(合计结算：150)"));
            QCOMPARE(editor->Panel14->text(), QStringLiteral("应付明细(合计结算：150)"));
            QVERIFY(editor->BitBtn1->isEnabled() && editor->BitBtn2->isEnabled() && editor->BitBtn5->isEnabled());
            typeLine(editor->DBGridEh2, 1, QStringLiteral("amt"), QStringLiteral("20"));
            typeLine(editor->DBGridEh3, 0, QStringLiteral("amt"), QStringLiteral("120"));
            ChargeFixture::typeInto(editor->Edit3, QStringLiteral("120"));
            xh::test::Boxes boxes;
            QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
            QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
            QCOMPARE(editor->Saved, 1);
            QVERIFY(!editor->isVisible());
        }
        QCOMPARE(f->saves.size(), 1);
        const QJsonArray p = f->saves[0];
        const QString op = QString::number(signIn().CurrentOperatorId);
        QCOMPARE(texts(p.at(0)), (QStringList{"3", "7", "2", QString::number(s.id), "incomeid", "", "amt=120", op, "0", "0", "1"}));
        QCOMPARE(texts(p.at(1)) + texts(p.at(3)) + texts(p.at(5)), (QStringList{"0", "2", "0"}));
        const QString r2 = lineOf(s.id, s.receivables[1]), p1 = lineOf(s.id, s.payables[0]);
        QCOMPARE(texts(p.at(4)), (QStringList{"amt=20", "incomedetailid=" + r2, "incomedetailid=0", "incomedetailid=" + r2, "amt=120",
                                             "incomedetailid=" + p1, "incomedetailid=0", "incomedetailid=" + p1}));
        QCOMPARE(storedOffset(s.id), QStringLiteral("120//0 | 0:100: 0:20: 1:120:"));
        QCOMPARE(partnerFall(ar, ap), QStringLiteral("ar -0 ap -0"));

        // 审核 of the bill as it now stands: sent although nothing changed; the books settle it.
        f->saves.clear();
        {
            auto editor = openEditor(s.id);
            QCOMPARE(editor->Edit3->text(), QStringLiteral("120"));
            QCOMPARE(editor->Panel7->text(), QStringLiteral("应收明细(合计结算：120)"));
            xh::test::Boxes boxes;
            QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
            QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
            QCOMPARE(editor->Saved, 1);
        }
        QCOMPARE(f->saves.size(), 1);
        QCOMPARE(texts(f->saves[0].at(0)), (QStringList{"3", "7", "0", QString::number(s.id), "incomeid", "", "", op, "1", "0", "1"}));
        QCOMPARE(storedOffset(s.id), QStringLiteral("120//1 | 0:100: 0:20: 1:120:"));
        QCOMPARE(settled(s.receivables[0]) + QLatin1Char(' ') + settled(s.receivables[1]) + QLatin1Char(' ') + settled(s.payables[0]),
                 QStringLiteral("100 20 120"));
        QCOMPARE(partnerFall(ar, ap), QStringLiteral("ar -120 ap -120"));

        // Audited, in the editor and in the viewer: the buttons off, nothing sent whatever is
        // changed on the screen.
        f->saves.clear();
        for (const int viewOnly : {0, 1}) {
            auto editor = openEditor(s.id, viewOnly);
            QCOMPARE(editor->windowTitle(), viewOnly ? QStringLiteral("单据明细") : QStringLiteral("修改单据"));
            QVERIFY(!editor->BitBtn1->isEnabled() && !editor->BitBtn2->isEnabled() && !editor->BitBtn5->isEnabled());
            editor->Edit2->setText(QStringLiteral("改了"));
            editor->SaveStoredBill(false);
            editor->SaveStoredBill(true);
            QCOMPARE(editor->Saved, 0);
        }
        QCOMPARE(f->saves.size(), 0);
        QCOMPARE(storedOffset(s.id), QStringLiteral("120//1 | 0:100: 0:20: 1:120:"));
    }

    // A save the server refuses (another bill settled 40 of the receivable since the editor read
    // it, so its line of 100 is above what is open): the server's words, nothing stored, the
    // window keeps what was typed; a payable line's remark changed alone is a change the save
    // sends. Once the item is open again the same save is stored, once.
    void aRefusedEditChangesNothing()
    {
        const Stored s = storeOffset({"100"}, {"100"});
        auto editor = openEditor(s.id);
        f->db().exec(QStringLiteral("update ac_counteract set referamt=40 where counteractid=?1"), {s.receivables[0]});
        const QString before = storedOffset(s.id);
        typeLine(editor->DBGridEh3, 0, QStringLiteral("remark"), QStringLiteral("x"));
        f->observeSaves();
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown.size(), 1);
            QVERIFY2(boxes.shown[0].startsWith(QStringLiteral("应收明细第1行的本次结算(100)超出单据")), qPrintable(boxes.shown[0]));
        }
        QCOMPARE(f->saves.size(), 1);
        const QJsonArray p = f->saves[0];
        QCOMPARE(texts(p.at(0)).at(2), QStringLiteral("0"));
        QCOMPARE(texts(p.at(3)), QStringList{"1"});
        QCOMPARE(texts(p.at(4)).first(), QStringLiteral("remark='x'"));
        QCOMPARE(storedOffset(s.id), before);
        QCOMPARE(editor->Saved, 0);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->ClientDataSet3->asString(QStringLiteral("remark")), QStringLiteral("x"));
        f->db().exec(QStringLiteral("update ac_counteract set referamt=0 where counteractid=?1"), {s.receivables[0]});
        xh::test::Boxes boxes;
        QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(editor->Saved, 1);
        QCOMPARE(storedOffset(s.id), QStringLiteral("100//0 | 0:100: 1:100:x"));
    }

    // 应收应付对冲查询: the selected bill's receivable lines on 应收明细 and its payable lines on
    // 应付明细, each list read when its tab shows (a hidden one keeps what it showed); the amount
    // search; 修改单据 opening the selected bill in the editor, its row and lines read again after
    // the save; the last bill deleted leaving all three lists empty.
    void theQueryShowsEachSideOnItsTab()
    {
        const Stored a = storeOffset({"60", "40"}, {"100"});
        const Stored b = storeOffset({"30"}, {"10", "20"});
        xh::test::Boxes boxes;
        TForm_AC_Income_Query1 w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("应收应付对冲查询"));
        QCOMPARE(w.LinePages->count(), 2);
        QCOMPARE(w.LinePages->tabText(0) + w.LinePages->tabText(1), QStringLiteral("应收明细应付明细"));
        QVERIFY(w.ListView3 && w.N7 && w.N10);
        // Today's bills at opening.
        QVERIFY(rowOf(w, a.id) >= 0 && rowOf(w, b.id) >= 0);
        w.selectRow(rowOf(w, a.id));
        QCOMPARE(lineCodes(w.lineRows()), codesOf(a.receivables));
        QCOMPARE(lineCodes(w.moreLineRows(0)), QStringList());
        w.LinePages->setCurrentIndex(1);
        QCOMPARE(lineCodes(w.moreLineRows(0)), codesOf(a.payables));
        // Another bill while 应付明细 shows: only its payable lines are read.
        w.selectRow(rowOf(w, b.id));
        QCOMPARE(lineCodes(w.moreLineRows(0)), codesOf(b.payables));
        QCOMPARE(lineCodes(w.lineRows()), codesOf(a.receivables));
        w.LinePages->setCurrentIndex(0);
        QCOMPARE(lineCodes(w.lineRows()), codesOf(b.receivables));
        QCOMPARE(w.moreLineRows(0)->value(1, QStringLiteral("amt")).toDouble(), 20.0);

        // 按对冲金额查询 takes a number only.
        w.ComboBox2->setCurrentIndex(4); // 全部业务
        w.ComboBox2Change(4);
        w.ComboBox1->setCurrentIndex(AcIncomeAmountField);
        w.Edit1->setText(QStringLiteral("30 or 1=1"));
        const QString kept = w.ListCondition;
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(boxes.shown.last(), QStringLiteral("总金额应为数字，请重新输入！"));
        QCOMPARE(w.ListCondition, kept);
        w.Edit1->setText(QStringLiteral("30"));
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(w.ListCondition, QStringLiteral(" a.amt=30 and a.incomeid>0"));
        QVERIFY(rowOf(w, b.id) >= 0 && rowOf(w, a.id) < 0);

        // 修改单据 on the selected bill: the editor opens on it; its 备注 saved, the row shows it.
        w.selectRow(rowOf(w, b.id));
        w.LinePages->setCurrentIndex(1);
        QString shownCode;
        xh::test::ModalWatch<TForm_AC_Income> watch([&](TForm_AC_Income *editor) {
            QApplication::processEvents();
            shownCode = editor->Edit1->text();
            editor->Edit2->setText(QStringLiteral("改过"));
            editor->BitBtn1->click();
        });
        w.EditAction->trigger();
        QCOMPARE(watch.seen, 1);
        QCOMPARE(shownCode, f->scalar(QStringLiteral("select billcode from ac_income where incomeid=?1"), {b.id}).toString());
        QCOMPARE(w.fieldText(rowOf(w, b.id), QStringLiteral("remark")), QStringLiteral("改过"));
        QCOMPARE(lineCodes(w.moreLineRows(0)), codesOf(b.payables));

        // The last bill of the list deleted: the list and both line lists empty.
        QTest::mouseClick(w.ActionButton(QStringLiteral("BitBtn3")), Qt::LeftButton); // 删除
        QCOMPARE(w.listRowCount(), 0);
        QCOMPARE(w.lineRows()->rowCount() + w.moreLineRows(0)->rowCount(), 0);
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from ac_income where incomeid=?1"), {b.id}).toInt(), 0);
    }
};

QTEST_MAIN(TstAcIncome)
#include "tst_acincome.moc"
