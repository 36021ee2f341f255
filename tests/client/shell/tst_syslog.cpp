// The system log list: paging with a small page size, the keyword search (quotes doubled),
// ticking, deleting the ticked entries, and a non-administrator's delete refused by the
// server and listed in the failure list.
#include "recordingopener.h"
#include "shellsession.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Program.h"
#include "client/shell/Xt_syslog.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/localdb/SecretStore.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

using namespace xh::client;
using namespace shelltest;

namespace {

// Seven entries by the given operator: logid 1..7, billcode "B1".."B7"; entry 5 holds an
// apostrophe in its text.
void seedLog(xh::test::TestServer &srv, int opid)
{
    auto &db = srv.db();
    // A sign-in writes a log row of its own, so the table is emptied first. Call this after the
    // sign-in, or that row joins the seven and shifts every count and page.
    db.exec(QStringLiteral("delete from xt_log"));
    // The dates rise with the ids (logid 3 is from 2026-01-03), so newest first means 7 down to 1.
    for (int i = 1; i <= 7; ++i) {
        // The text is bound as a parameter, so the apostrophe needs no doubling here, unlike in
        // the search filter.
        const QString content = i == 5 ? QStringLiteral("删除客户 O'Brien 的单据") : QStringLiteral("登录系统 %1").arg(i);
        db.exec(QStringLiteral("insert into xt_log (logid, opid, opdate, billcode, opcontent) values (?1, ?2, ?3, ?4, ?5)"),
                {i, opid, QStringLiteral("2026-01-0%1 10:00:00").arg(i), QStringLiteral("B%1").arg(i), content});
    }
    // The size is set in the account set and in the client's current sign-in, which was made
    // before the change. Three a page splits the seven entries into 7 6 5, 4 3 2 and 1. It has to
    // happen before the window is created and lists its first page.
    db.exec(QStringLiteral("update xt_accountset set cfgvalues='3' where cfgkey='pagesize'"));
    signIn().PageSize = 3;
}

// The ids in the order the list shows them, so the tests check sorting and paging as well as
// content.
QList<qint64> shownIds(const TForm_XT_SysLog &f)
{
    QList<qint64> ids;
    for (int r = 0; r < f.listRowCount(); ++r)
        ids << f.logIdAt(r);
    return ids;
}

// Counts in the server's database, whatever the window shows. The condition is pasted into the
// statement as it is, so pass only fixed text.
int logRows(xh::test::TestServer &srv, const QString &where)
{
    return srv.db().scalar(QStringLiteral("select count(*) from xt_log where ") + where).toInt();
}

} // namespace

// Each test that needs a server makes its own Session and seeds it, so entries deleted in one test
// are there again in the next.
class TestSysLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
    }

    void searchFilter_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("filter");
        // No keyword gives no condition at all, rather than a like '%%' on every column.
        QTest::newRow("empty") << "" << "";
        // One keyword is looked for in five columns joined by or, so a match in a single column is
        // enough.
        QTest::newRow("name") << "张"
                              << "(billcode like '%张%' or opdate like '%张%' or opcontent like '%张%' or by_op like "
                                 "'%张%' or by_opcode like '%张%')";
        // A single quote would end the SQL text early; doubled, it stands for itself: O'B becomes
        // '%O''B%'.
        QTest::newRow("apostrophe doubled") << "O'B"
                                            << "(billcode like '%O''B%' or opdate like '%O''B%' or opcontent like "
                                               "'%O''B%' or by_op like '%O''B%' or by_opcode like '%O''B%')";
    }
    void searchFilter()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, filter);
        QCOMPARE(SysLogSearchFilter(keyword), filter);
    }

    void pagesNewestFirst()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        seedLog(*s.srv, s.srv->demo().adminStaffId);
        Boxes boxes;
        TForm_XT_SysLog f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("系统日志"));
        QCOMPARE(shownIds(f), (QList<qint64>{7, 6, 5}));
        QCOMPARE(f.ListView1->verticalHeader()->count(), 3); // the view shows what the model holds
        // Seven entries at three a page: two full pages and one with a single entry.
        QCOMPARE(f.PageCount, 3);
        QCOMPARE(f.StatusBar1->panelText(0), QStringLiteral("总记录：7"));
        QCOMPARE(f.StatusBar1->panelText(1), QStringLiteral("总页数：3"));
        QCOMPARE(f.StatusBar1->panelText(3), QStringLiteral("当前行：1"));
        QCOMPARE(f.fieldText(0, QStringLiteral("billcode")), QStringLiteral("B7"));
        // On the first page there is nothing to go back to, so only the ways forward and the full
        // list are enabled.
        QVERIFY(!f.SpBtFirst->isEnabled());
        QVERIFY(!f.SpBtPrior->isEnabled());
        QVERIFY(f.SpBtNext->isEnabled());
        QVERIFY(f.SpBtAll->isEnabled());

        f.SpBtNext->click();
        QCOMPARE(f.CurrentPage, 2);
        QCOMPARE(shownIds(f), (QList<qint64>{4, 3, 2}));
        // The row number runs on across the pages: the first row of page 2 is (2 - 1) * 3 + 1 = 4.
        QCOMPARE(f.StatusBar1->panelText(3), QStringLiteral("当前行：4"));
        QVERIFY(f.SpBtPrior->isEnabled());
        f.SpBtLast->click();
        QCOMPARE(shownIds(f), (QList<qint64>{1}));
        QVERIFY(!f.SpBtNext->isEnabled());
        QVERIFY(!f.SpBtLast->isEnabled());
        f.SpBtPrior->click();
        QCOMPARE(shownIds(f), (QList<qint64>{4, 3, 2}));
        QVERIFY(f.SpBtNext->isEnabled());
        f.SpBtFirst->click();
        QCOMPARE(shownIds(f), (QList<qint64>{7, 6, 5}));
        f.SpBtPrior->click(); // on page 1: nothing
        QCOMPARE(f.CurrentPage, 1);

        // Lists everything at once. With no pages left to turn, all five buttons go off, this one
        // included.
        f.SpBtAll->click();
        QCOMPARE(f.listRowCount(), 7);
        QCOMPARE(f.ListView1->verticalHeader()->count(), 7);
        for (QToolButton *b : {f.SpBtFirst, f.SpBtPrior, f.SpBtNext, f.SpBtLast, f.SpBtAll})
            QVERIFY(!b->isEnabled());
        f.N6->trigger(); // 刷新 keeps all rows
        QCOMPARE(f.listRowCount(), 7);
        QVERIFY(!f.SpBtAll->isEnabled());
        QVERIFY(boxes.texts.isEmpty());
        s.stop();
    }

    void searchWithApostrophe()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        seedLog(*s.srv, s.srv->demo().adminStaffId);
        Boxes boxes;
        TForm_XT_SysLog f;
        f.show();
        // Starts from the full list so that the search has to switch paging back on, which
        // PagingOn shows below.
        f.SpBtAll->click();
        QCOMPARE(f.listRowCount(), 7);
        f.Edit1->setText(QStringLiteral("O'Brien"));
        // Return in the box starts the search; further down the button does the same with an empty
        // box, which removes the filter and brings back the first page.
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        QCOMPARE(f.PagingOn, 1);
        QVERIFY(f.SearchFilter.contains(QStringLiteral("'%O''Brien%'")));
        QCOMPARE(shownIds(f), (QList<qint64>{5}));
        QCOMPARE(f.StatusBar1->panelText(0), QStringLiteral("总记录：1"));
        f.Edit1->clear();
        f.SpeedButton3->click();
        QVERIFY(f.SearchFilter.isEmpty());
        QCOMPARE(shownIds(f), (QList<qint64>{7, 6, 5}));
        QVERIFY(boxes.texts.isEmpty());
        s.stop();
    }

    void ticksAndDelete()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        seedLog(*s.srv, s.srv->demo().adminStaffId);
        Boxes boxes;
        TForm_XT_SysLog f;
        f.show();
        f.SpBtAll->click();
        f.N2Click();
        // All seven entries are in the list here, so all seven are ticked, not just a page of
        // three.
        QCOMPARE(f.TickedCount(), 7);
        f.N13Click();
        QCOMPARE(f.TickedCount(), 0);
        QCOMPARE(f.StatusBar1->panelText(4), QStringLiteral("已勾选：0"));
        // Rows 1, 3 and 4 of the list: entries 6, 4 and 3.
        for (int r : {1, 3, 4})
            f.setTicked(r, true);
        QCOMPARE(f.TickedCount(), 3);
        QCOMPARE(f.StatusBar1->panelText(4), QStringLiteral("已勾选：3"));

        // Answers the question with no: nothing is deleted, and the three ticks remain for the
        // second attempt.
        boxes.yes = false;
        f.N10Click();
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("是否确定删除？")});
        QCOMPARE(logRows(*s.srv, QStringLiteral("logid in (3,4,6)")), 3);

        boxes.yes = true;
        // Would close the failure list if it appeared, so an unexpected one fails the count below
        // instead of blocking the test.
        ModalWatch<TForm_AA_ShowBillInfo> failureList([](TForm_AA_ShowBillInfo *d) { d->reject(); });
        f.N10Click();
        QCOMPARE(failureList.seen, 0);
        QCOMPARE(logRows(*s.srv, QStringLiteral("logid in (3,4,6)")), 0);
        QCOMPARE(logRows(*s.srv, QStringLiteral("logid in (1,2,5,7)")), 4);
        // Four rows are more than a page of three, so the list reloaded after the delete still
        // shows all entries.
        QCOMPARE(shownIds(f), (QList<qint64>{7, 5, 2, 1}));
        QCOMPARE(f.TickedCount(), 0);
        QCOMPARE(f.CurrentRowNumber, 1);

        // Nothing ticked: the selected row alone.
        f.selectRow(2);
        f.N10Click();
        QCOMPARE(logRows(*s.srv, QStringLiteral("logid=2")), 0);
        QCOMPARE(shownIds(f), (QList<qint64>{7, 5, 1}));

        // Nothing ticked and nothing selected: not even the question.
        f.ListView1->selectionModel()->clear();
        // Drops the questions collected so far, so the check below sees only what this click
        // shows.
        boxes.texts.clear();
        f.N10Click();
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(f.listRowCount(), 3);
        s.stop();
    }

    void spaceSortAndExport()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        seedLog(*s.srv, s.srv->demo().adminStaffId);
        Boxes boxes;
        TForm_XT_SysLog f;
        f.show();
        // The space bar ticks the selected row, and again unticks it.
        f.ListView1->setFocus();
        // No row was selected by the test: the list selects its first row when it opens, and the
        // space bar acts on that one.
        QTest::keyClick(f.ListView1, Qt::Key_Space);
        QVERIFY(f.isTicked(0));
        QCOMPARE(f.TickedCount(), 1);
        QTest::keyClick(f.ListView1, Qt::Key_Space);
        QVERIFY(!f.isTicked(0));
        QCOMPARE(f.TickedCount(), 0);

        // A heading click sorts by that column, the next click the other way round.
        f.ListView1->horizontalHeader()->sectionClicked(TForm_XT_SysLog::ColBillCode);
        QCOMPARE(shownIds(f), (QList<qint64>{5, 6, 7}));
        f.ListView1->horizontalHeader()->sectionClicked(TForm_XT_SysLog::ColBillCode);
        QCOMPARE(shownIds(f), (QList<qint64>{7, 6, 5}));

        // Stands in for the desktop's file opener during this test: the exported file's path is
        // recorded and no program is started.
        xh::test::RecordingOpener opener;
        xh::office::ScopedFileOpener scope(&opener);
        xh::localdb::ConfigIni(s.appDir->path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出"));
        const QString chosen = QDir(s.appDir->path()).filePath(QStringLiteral("导出/日志.xlsx"));
        // Answers the file dialog with the chosen path, so the export runs without anybody at the
        // screen.
        ScopedFileAnswerer choose([&chosen](const FileRequest &) { return QStringList{chosen}; });
        f.N8->trigger();
        QCOMPARE(opener.opened, QStringList{chosen});
        QCOMPARE(opener.opened.size(), 1);
        QVERIFY(opener.opened.first().endsWith(QStringLiteral(".xlsx")));
        // The path alone would not prove an export; the file must exist and hold something.
        QVERIFY(QFileInfo(opener.opened.first()).size() > 0);
        QVERIFY(boxes.texts.isEmpty());
        s.stop();
    }

    void operatorDeleteRefused()
    {
        Session s;
        s.start();
        const int op = s.srv->addOperator(QStringLiteral("小王"), QStringLiteral("pw-1234"));
        s.login(op, QStringLiteral("pw-1234"));
        // Seeded after the operator's sign-in, with the entries in the administrator's name.
        seedLog(*s.srv, s.srv->demo().adminStaffId);
        Boxes boxes;
        {
            // The system log is the administrators': an operator reads none of it.
            TForm_XT_SysLog refused;
            refused.show();
            QCOMPARE(shownIds(refused), QList<qint64>{});
            // The refusal shows exactly one message. It is cleared so that it does not mix with
            // what the second window shows.
            QCOMPARE(boxes.texts.size(), 1);
            boxes.texts.clear();
        }
        // A window an administrator left listing it: the operator signed in since deletes nothing.
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        s.srv->db().exec(QStringLiteral("delete from xt_log where logid > 7")); // his sign-in's own row
        TForm_XT_SysLog f;
        f.show();
        // Changes the sign-in under the open window. The rows already listed stay, so the delete
        // below is sent with the operator's rights and the server has to refuse it.
        s.login(op, QStringLiteral("pw-1234"));
        QCOMPARE(shownIds(f), (QList<qint64>{7, 6, 5}));
        // Rows 0 and 2 are entries 7 and 5.
        f.setTicked(0, true);
        f.setTicked(2, true);
        QString listed;
        ModalWatch<TForm_AA_ShowBillInfo> failureList([&listed](TForm_AA_ShowBillInfo *d) {
            // The text is copied before the dialog is rejected, because the dialog is not at hand
            // once N10Click returns.
            listed = d->Memo1->toPlainText();
            d->reject();
        });
        f.N10Click();
        QCOMPARE(failureList.seen, 1);
        // Each refused entry has its own line, starting with its billcode; B5 comes before B7
        // although row 0, entry 7, was ticked first.
        QVERIFY2(listed.startsWith(QStringLiteral("B5：操作被阻止！")), qPrintable(listed));
        QVERIFY2(listed.contains(QStringLiteral("\nB7：操作被阻止！")), qPrintable(listed));
        QCOMPARE(logRows(*s.srv, QStringLiteral("logid in (5,7)")), 2);
        QCOMPARE(shownIds(f), (QList<qint64>{7, 6, 5}));
        // Unlike after a successful delete, the ticks stay on the entries that were refused.
        QCOMPARE(f.TickedCount(), 2);
        QVERIFY(f.isTicked(0) && f.isTicked(2));
        s.stop();
    }
};

QTEST_MAIN(TestSysLog)
#include "tst_syslog.moc"
