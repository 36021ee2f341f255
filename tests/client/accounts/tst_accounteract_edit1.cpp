// 修改明细, the reminder editor of an open item, against a real server: a reminder date and a
// remark set in the editor are read back through v_tx_counteract and rewrite the caller's row;
// only ticked values that differ are sent (nothing at all closes without a call); a quote is
// doubled in the SET text; an empty remark is saved; an item without a reminder date shows the
// client's today, saved only when 修改提醒日期 is ticked. Over HTTP, AA_Update1 on ac_counteract changes warndate and remark, nothing the
// books keep nor the reminded mark (the SMS reminder's), and only for an operator with
// 未结应收应付's 修改 right.
#include "chargefixture.h"

#include "client/accounts/receipts/Ac_counteract_edit1.h"
#include "client/accounts/receipts/Ac_counteract_select1.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace xh::client;

class TstAcCounteractEdit1 : public QObject {
    Q_OBJECT

    std::unique_ptr<xh::test::ChargeFixture> f;
    QStringList updates; // the AA_Update1 requests' SET texts

    QString readBack(qint64 item, const QString &column)
    {
        return f->scalar(QStringLiteral("select %1 from v_tx_counteract where counteractid=?1").arg(column), {item}).toString();
    }

    // The editor of the item, shown (its values loaded), for no list.
    static std::unique_ptr<TForm_AC_Counteract_Edit1> editorOf(qint64 item)
    {
        auto editor = std::make_unique<TForm_AC_Counteract_Edit1>(nullptr);
        editor->OpenItemId = item;
        editor->show();
        return editor;
    }

    // A permission group with the codes and a signed-in operator in it.
    std::unique_ptr<xh::test::TestClient> operatorWith(const QStringList &codes)
    {
        static int groups = 40;
        const int group = ++groups;
        f->db().exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {group, QStringLiteral("组%1").arg(group)});
        for (const QString &code : codes)
            f->db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, code});
        const int staff = f->srv.addOperator(QStringLiteral("员工%1").arg(group), QStringLiteral("pw"));
        f->db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staff, group});
        auto c = std::make_unique<xh::test::TestClient>(f->srv.port());
        if (c->login(staff, QStringLiteral("pw")).at(0) != QLatin1String("0"))
            qFatal("the operator cannot sign in");
        return c;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::ChargeFixture>();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_Update1"))
                updates << params.at(0).toArray().at(1).toString();
        });
    }
    void cleanupTestCase() { f.reset(); }
    void init() { updates.clear(); }

    // The date and the remark set in the editor, read back through v_tx_counteract, and the
    // picker's row of the item rewritten from its own view.
    void setsTheReminder()
    {
        const qint64 item = f->openItem(xh::test::ChargeFixture::Partner, 0, "120");
        TForm_AC_Counteract_Select1 picker(nullptr);
        picker.CompanyId = xh::test::ChargeFixture::Partner;
        picker.BillType = 0;
        picker.show();
        QCOMPARE(picker.List->listRowCount(), 1);
        // Due as the books date it: its bill's date, the partner having no credit days.
        const QString due = xh::test::testDay().toString(Qt::ISODate);
        QCOMPARE(picker.List->fieldText(0, QStringLiteral("warndate")).left(10), due);

        TForm_AC_Counteract_Edit1 editor(nullptr);
        editor.OpenItemId = item;
        editor.SourceList = picker.List;
        editor.show();
        QCOMPARE(editor.LoadedWarnDate, due);
        QCOMPARE(editor.DateTimePicker1->date(), xh::test::testDay());
        editor.CheckBox1->setChecked(true);
        editor.DateTimePicker1->setDate(QDate(2027, 1, 20));
        editor.CheckBox2->setChecked(true);
        editor.Edit1->setText(QStringLiteral("王总's 月底付"));
        QSignalSpy done(&editor, &QDialog::accepted);
        QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
        QCOMPARE(done.count(), 1);
        QCOMPARE(updates, QStringList(QStringLiteral("warndate='2027-01-20',remark='王总''s 月底付'")));
        QCOMPARE(readBack(item, QStringLiteral("substr(warndate, 1, 10)")), QStringLiteral("2027-01-20"));
        QCOMPARE(readBack(item, QStringLiteral("remark")), QStringLiteral("王总's 月底付"));
        QCOMPARE(picker.List->fieldText(0, QStringLiteral("warndate")).left(10), QStringLiteral("2027-01-20"));
        QCOMPARE(picker.List->fieldText(0, QStringLiteral("remark")), QStringLiteral("王总's 月底付"));

        // Opened again: the values as saved; the remark cleared is saved empty, the date
        // ticked but not changed is not sent.
        TForm_AC_Counteract_Edit1 again(nullptr);
        again.OpenItemId = item;
        again.show();
        QCOMPARE(again.LoadedWarnDate, QStringLiteral("2027-01-20"));
        QCOMPARE(again.Edit1->text(), QStringLiteral("王总's 月底付"));
        again.CheckBox1->setChecked(true);
        again.CheckBox2->setChecked(true);
        again.Edit1->clear();
        QTest::mouseClick(again.BitBtn1, Qt::LeftButton);
        QCOMPARE(updates.last(), QStringLiteral("remark=''"));
        QCOMPARE(readBack(item, QStringLiteral("coalesce(remark, 'null')")), QString());
    }

    // Nothing ticked, or ticked values as loaded: 保存 closes without a call.
    void nothingToSaveSendsNothing_data()
    {
        QTest::addColumn<bool>("dateTicked");
        QTest::addColumn<bool>("remarkTicked");
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing ticked, values changed") << false << false << true;
        QTest::newRow("both ticked, values as loaded") << true << true << false;
    }
    // (An item with a reminder date: one without shows today, which ticked is a change.)
    void nothingToSaveSendsNothing()
    {
        QFETCH(bool, dateTicked);
        QFETCH(bool, remarkTicked);
        QFETCH(bool, changed);
        const qint64 item = f->openItem(xh::test::ChargeFixture::Partner, 1, "30");
        f->db().exec(QStringLiteral("update ac_counteract set warndate='2027-02-10' where counteractid=?1"), {item});
        const auto shown = editorOf(item);
        TForm_AC_Counteract_Edit1 &editor = *shown;
        editor.CheckBox1->setChecked(dateTicked);
        editor.CheckBox2->setChecked(remarkTicked);
        if (changed) {
            editor.DateTimePicker1->setDate(QDate(2027, 3, 1));
            editor.Edit1->setText(QStringLiteral("不存"));
        }
        QSignalSpy done(&editor, &QDialog::accepted);
        QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
        QCOMPARE(done.count(), 1);
        QVERIFY(updates.isEmpty());
        QCOMPARE(readBack(item, QStringLiteral("substr(coalesce(warndate, ''), 1, 10) || '|' || coalesce(remark, '')")),
                 QStringLiteral("2027-02-10|"));
    }

    // An item without a reminder date shows the client's today (its calendar opens on today's
    // month, never on December 1899): 保存 with 修改提醒日期 unticked saves nothing; ticked by a
    // click it saves today.
    void anItemWithoutAReminderShowsToday_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("not ticked") << false;
        QTest::newRow("ticked") << true;
    }
    void anItemWithoutAReminderShowsToday()
    {
        QFETCH(bool, ticked);
        // The books date every item they make; an item stored without a date is one the client
        // must still show sensibly.
        const qint64 item = f->openItem(xh::test::ChargeFixture::Partner, 0, "46");
        f->db().exec(QStringLiteral("update ac_counteract set warndate=null where counteractid=?1"), {item});
        const auto shown = editorOf(item);
        TForm_AC_Counteract_Edit1 &editor = *shown;
        QApplication::setActiveWindow(&editor);
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QCOMPARE(editor.DateTimePicker1->date(), xh::test::testDay());
        QCOMPARE(editor.DateTimePicker1->text(), xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));
        if (ticked)
            QTest::mouseClick(editor.CheckBox1, Qt::LeftButton, {}, QPoint(6, editor.CheckBox1->height() / 2));
        QCOMPARE(editor.CheckBox1->isChecked(), ticked);
        QSignalSpy done(&editor, &QDialog::accepted);
        QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
        QCOMPARE(done.count(), 1);
        QCOMPARE(readBack(item, QStringLiteral("substr(coalesce(warndate, ''), 1, 10)")),
                 ticked ? xh::test::testDay().toString(Qt::ISODate) : QString());
        QCOMPARE(updates, ticked ? QStringList{QStringLiteral("warndate='%1'").arg(xh::test::testDay().toString(Qt::ISODate))} : QStringList());
    }

    // A remark over 100 characters is refused before any call; 100 are saved.
    void remarkOfAtMost100()
    {
        const qint64 item = f->openItem(xh::test::ChargeFixture::Partner, 0, "12");
        const auto shown = editorOf(item);
        TForm_AC_Counteract_Edit1 &editor = *shown;
        editor.CheckBox2->setChecked(true);
        editor.Edit1->setText(QString(101, QChar(0x50AC)));
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList(QStringLiteral("备注太长，请重新输入！")));
        }
        QVERIFY(updates.isEmpty());
        QVERIFY(editor.isVisible());
        editor.Edit1->setText(QString(100, QChar(0x50AC)));
        QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
        QCOMPARE(readBack(item, QStringLiteral("length(remark)")), QStringLiteral("100"));
    }

    // A save that fails is told and the dialog stays open, nothing saved.
    void refusalKeepsTheDialogOpen()
    {
        const qint64 item = f->openItem(xh::test::ChargeFixture::Partner, 0, "10");
        const auto shown = editorOf(item);
        TForm_AC_Counteract_Edit1 &editor = *shown;
        // A row the database refuses to change: the failure is told, nothing is closed.
        f->db().exec(QStringLiteral("create trigger test_refuse before update on ac_counteract begin "
                                    "select raise(abort, '测试拒绝'); end"));
        editor.CheckBox2->setChecked(true);
        editor.Edit1->setText(QStringLiteral("新备注"));
        xh::test::Boxes boxes;
        QSignalSpy done(&editor, &QDialog::accepted);
        QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
        f->db().exec(QStringLiteral("drop trigger test_refuse"));
        QCOMPARE(done.count(), 0);
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(editor.isVisible());
        QCOMPARE(readBack(item, QStringLiteral("coalesce(remark, '')")), QString());
    }

    // The server lets exactly warndate and remark of an open item be changed, by an operator
    // with the 修改 right of 未结应收应付 (1601405); the rest is the books', the reminded mark the
    // SMS reminder's.
    void serverGuardsTheOpenItem_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("refusal"); // empty: done
        const QStringList edit{QStringLiteral("1601403"), QStringLiteral("1601405")};
        const QString books = QStringLiteral("库存和往来账款由单据审核记账，不能直接修改！");
        QTest::newRow("reminder date") << edit << "warndate='2027-02-01'" << "";
        QTest::newRow("remark") << edit << "remark='催'" << "";
        QTest::newRow("reminded mark") << edit << "smsflag=1" << "短信提醒标记由发送短信催款设置，不能直接修改！";
        QTest::newRow("total") << edit << "totalamt=1" << books;
        QTest::newRow("settled so far") << edit << "referamt=999" << books;
        QTest::newRow("partner") << edit << "companyid=7102" << books;
        QTest::newRow("side") << edit << "billtype=1" << books;
        QTest::newRow("remark and total") << edit << "remark='x',totalamt=0" << books;
        QTest::newRow("without the right") << QStringList{QStringLiteral("1601403")} << "remark='催'" << "操作被阻止";
    }
    void serverGuardsTheOpenItem()
    {
        QFETCH(QStringList, rights);
        QFETCH(QString, set);
        QFETCH(QString, refusal);
        const qint64 item = f->openItem(xh::test::ChargeFixture::Partner, 0, "77");
        const QString before = f->scalar(QStringLiteral("select group_concat(companyid || '|' || billtype || '|' || totalamt || '|' || referamt || '|' || "
                                                        "coalesce(warndate, '') || '|' || coalesce(remark, '') || '|' || smsflag) "
                                                        "from ac_counteract where counteractid=?1"), {item}).toString();
        auto c = operatorWith(rights);
        const QString key = QStringLiteral("counteractid=%1").arg(item);
        const xh::test::HttpReply r = c->call(QStringLiteral("AA_Update1"),
                                               QJsonArray{xh::test::TestClient::texts({"ac_counteract", set, key, "counteractid=0", key})});
        QCOMPARE(r.status, 200);
        const QString after = f->scalar(QStringLiteral("select group_concat(companyid || '|' || billtype || '|' || totalamt || '|' || referamt || '|' || "
                                                       "coalesce(warndate, '') || '|' || coalesce(remark, '') || '|' || smsflag) "
                                                       "from ac_counteract where counteractid=?1"), {item}).toString();
        if (refusal.isEmpty()) {
            QCOMPARE(r.at(0), QString());
            QVERIFY(after != before);
        } else {
            QVERIFY2(r.at(0).startsWith(refusal) || r.error().contains(refusal), qPrintable(r.at(0) + r.error()));
            QCOMPARE(after, before);
        }
    }
};

QTEST_MAIN(TstAcCounteractEdit1)
#include "tst_accounteract_edit1.moc"
