// The shared pickers and lists against the real server: the standard-text picker, the
// commission-role picker, the operation log of one record, the failure list of a batch
// action, and the sorting of their lists by header clicks.
#include "recordingopener.h"
#include "guiinput.h"
#include "modal.h"
#include "signedclient.h"

#include "client/frames/lookups/Aa_onefld_select1.h"
#include "client/frames/lists/Aa_operatorlog.h"
#include "client/frames/lookups/Aa_roletype_select1.h"
#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/frames/lists/SortedListView.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include "platform/localdb/ConfigIni.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace xh::client;

namespace {

// Reads the rows in the order the list shows them now, so a comparison with an expected list
// checks the sorting as well as the contents. Without c it reads the first column.
QStringList column(const SortedListView *list, int c = 0)
{
    QStringList out;
    for (int r = 0; r < list->rowCountShown(); ++r)
        out << list->textAt(r, c);
    return out;
}

// The click goes to the centre of the row's visual rectangle, in viewport coordinates, so the list
// has to be shown and laid out before this is called.
void doubleClickRow(SortedListView *list, int row)
{
    xh::test::doubleClick(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
}

// Runs check on the modal dialog that opens next, then closes it (rejecting).
template <typename Dialog>
void whenModalOpens(std::function<void(Dialog *)> check, bool *seen)
{
    *seen = false;
    // The zero timer fires once an event loop runs, which is the loop of the modal dialog itself.
    // The call must therefore come before the one that opens the dialog, and the flag behind seen
    // must outlive it. If the active modal widget is missing or of another type, *seen stays false
    // and the caller's QVERIFY(seen) reports it.
    QTimer::singleShot(0, [check, seen] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        *seen = true;
        // The check runs while the dialog is still open. A QVERIFY or QCOMPARE failing inside it
        // leaves the check alone, so reject() still follows and the blocked caller gets control
        // back.
        check(d);
        d->reject();
    });
}

} // namespace

// The cases share one signed-in client and one server database, and Qt Test runs the slots in the
// order they are declared. Rows a case adds stay for the later ones: operatorLogExports counts the
// log rows that operatorLogOfOneRecord inserted.
class TstPickers : public QObject {
    Q_OBJECT

private:
    // Made in initTestCase and released in cleanupTestCase, so the server behind db() lives as
    // long as the cases do.
    std::unique_ptr<xh::test::SignedClient> client;

    xh::server::Database &db() { return client->server->db(); }

private slots:
    void initTestCase()
    {
        client = std::make_unique<xh::test::SignedClient>();
        QVERIFY(client->signInAs());
        // The dictionaries' own rows make way for the cases' (the system roles included).
        for (const char *t : {"texture", "craftwork", "bind", "roletype"})
            db().exec(QStringLiteral("delete from aa_%1").arg(QLatin1String(t)));
        // Row 3 carries useflag 1 and is missing from the expected lists below, so three of the
        // four materials can be shown. The doubled apostrophes are SQL escapes: the stored name is
        // 门头 6'x3'.
        db().exec(QStringLiteral("insert into aa_texture (textureid, name, namecode, useflag) values "
                                 "(1, '铜版纸', 'TBZ', 0), (2, '哑粉纸', 'YFZ', 0), (3, '停用纸', 'TYZ', 1), "
                                 "(4, '门头 6''x3''', 'MT', 0)"));
        db().exec(QStringLiteral("insert into aa_craftwork (craftworkid, name, namecode) values (1, '覆膜', 'FM'), (2, '裁切', 'CQ')"));
        db().exec(QStringLiteral("insert into aa_bind (bindid, name, namecode) values (1, '骑马钉', 'QMD')"));
        // The ids are inserted out of order (3, 1, 2), so that rolePicker can tell sorting from
        // insertion order. The fourth role has useflag 1 and must not be listed.
        db().exec(QStringLiteral("insert into aa_roletype (roletypeid, name, namecode, useflag) values "
                                 "(3, '设计', 'SJ', 0), (1, '业务', 'YW', 0), (2, '安装', 'AZ', 0), (4, '停用角色', 'TYJS', 1)"));
        CreateSharedForms();
    }

    void cleanupTestCase()
    {
        // Teardown runs in the reverse order of initTestCase: the forms go while the client they
        // were created under still exists.
        DestroySharedForms();
        client.reset();
    }

    void standardTextPickerByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("names");

        // The expected order follows neither id nor namecode: 哑粉纸 has id 2 and code YFZ, yet
        // stands before 铜版纸 with id 1 and code TBZ. It agrees with the code points of the names,
        // as does 裁切 before 覆膜 in the next row.
        QTest::newRow("materials") << 2 << "选择材料类型" << QStringList{"哑粉纸", "铜版纸", "门头 6'x3'"};
        QTest::newRow("craft requirements") << 3 << "选择工艺要求" << QStringList{"裁切", "覆膜"};
        QTest::newRow("binding requirements") << 4 << "选择装订要求" << QStringList{"骑马钉"};
        // A mode other than 2, 3 and 4 falls back to a general caption and an empty list.
        QTest::newRow("other mode") << 9 << "选择材料" << QStringList{};
    }

    void standardTextPickerByMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QStringList, names);
        TForm_AA_OneFld_Select1 picker;
        // The mode is set before show(), because caption and rows are compared straight after it.
        picker.SelectMode = mode;
        picker.show();
        QCOMPARE(picker.windowTitle(), caption);
        QCOMPARE(column(picker.ListView1), names);
        QVERIFY(picker.isMaximized());
        // A filled list opens with its first row selected and a positive number hidden behind that
        // row. An empty list has no row to check.
        if (!names.isEmpty()) {
            QCOMPARE(picker.ListView1->selectedRow(), 0);
            QVERIFY(picker.ListView1->hiddenAt(0).toLongLong() > 0);
        }
    }

    void standardTextPickerCollectsNames()
    {
        TForm_AA_OneFld_Select1 picker;
        picker.SelectMode = 2;
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        // The positions are looked up by name, so this case does not depend on how the list is
        // sorted.
        const int copper = int(column(picker.ListView1).indexOf(QStringLiteral("铜版纸")));
        const int matte = int(column(picker.ListView1).indexOf(QStringLiteral("哑粉纸")));
        doubleClickRow(picker.ListView1, copper);
        doubleClickRow(picker.ListView1, matte);
        // Names are joined by a comma in the order they were double-clicked, not in list order:
        // 铜版纸 comes first here although the list shows it second.
        QCOMPARE(picker.Edit1->toPlainText(), QStringLiteral("铜版纸,哑粉纸"));
        // A double click on the box empties it.
        QTest::mouseDClick(picker.Edit1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(picker.Edit1->toPlainText(), QString());
        // The same two rows are added again after the emptying; the result compared below would
        // show anything left over from the first round.
        doubleClickRow(picker.ListView1, copper);
        doubleClickRow(picker.ListView1, matte);
        QTest::mouseClick(picker.SpBtOk, Qt::LeftButton);
        QVERIFY(picker.Accepted);
        QCOMPARE(picker.ResultText, QStringLiteral("铜版纸,哑粉纸"));
        QVERIFY(!picker.isVisible());
    }

    void standardTextPickerAcceptsOnlyWithRows()
    {
        {
            // Nothing added but rows listed: accepted with an empty text.
            TForm_AA_OneFld_Select1 picker;
            picker.SelectMode = 3;
            picker.show();
            picker.SpBtOkClick();
            QVERIFY(picker.Accepted);
            QCOMPARE(picker.ResultText, QString());
        }
        {
            TForm_AA_OneFld_Select1 picker;
            picker.SelectMode = 2;
            picker.show();
            // No material matches QQQ, so the list is empty and SpBtOkClick must leave Accepted
            // false. In the block above rows were listed and an empty text was accepted.
            QTest::keyClicks(picker.Edit3, QStringLiteral("QQQ"));
            QCOMPARE(picker.ListView1->rowCountShown(), 0);
            picker.SpBtOkClick();
            QVERIFY(!picker.Accepted);
        }
        {
            TForm_AA_OneFld_Select1 picker;
            picker.SelectMode = 2;
            picker.show();
            // A name is already in the box when the picker is closed, so the empty ResultText
            // shows that closing discards what was collected.
            doubleClickRow(picker.ListView1, 0);
            QTest::mouseClick(picker.SpBtClose, Qt::LeftButton);
            QVERIFY(!picker.Accepted);
            QCOMPARE(picker.ResultText, QString());
        }
    }

    void standardTextPickerSearches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");

        // The typed letters are lower case while the stored namecode is YFZ, so the match has to
        // ignore case.
        QTest::newRow("initials") << "yfz" << QStringList{"哑粉纸"};
        // An apostrophe would end an SQL text literal; the row is found only if it is searched for
        // as an ordinary character.
        QTest::newRow("apostrophe") << "6'x" << QStringList{"门头 6'x3'"};
        QTest::newRow("nothing") << "QQQ" << QStringList{};
    }

    void standardTextPickerSearches()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        TForm_AA_OneFld_Select1 picker;
        picker.SelectMode = 2;
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        // Typing alone refreshes this list, unlike the role picker, which waits for Enter or its
        // button.
        QTest::keyClicks(picker.Edit3, typed);
        QCOMPARE(column(picker.ListView1), names);
        // Refreshing the list must leave focus and cursor in the box, otherwise the user's next
        // key would land elsewhere.
        QVERIFY(picker.Edit3->hasFocus());
        QCOMPARE(picker.Edit3->cursorPosition(), typed.size());
        // Emptying the box lists every material in use again.
        picker.Edit3->selectAll();
        QTest::keyClick(picker.Edit3, Qt::Key_Delete);
        QCOMPARE(picker.ListView1->rowCountShown(), 3);
    }

    void failedLoadKeepsTheList()
    {
        // The rows are copied first because the table is dropped below to make the load fail; the
        // rename at the end puts the table back for later use.
        db().exec(QStringLiteral("create table aa_bind_keep as select * from aa_bind"));
        TForm_AA_OneFld_Select1 picker;
        picker.SelectMode = 4;
        picker.show();
        QCOMPARE(column(picker.ListView1), QStringList{"骑马钉"});
        db().exec(QStringLiteral("drop table aa_bind"));
        QStringList shown;
        {
            // The answerer records the message text and answers it in place of a user. Its block
            // ends right after the key press, so it covers that one search.
            ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
                shown << r.text;
                return true;
            });
            QTest::keyClicks(picker.Edit3, QStringLiteral("q"));
        }
        // The failure is told, not passed off as an empty list.
        QCOMPARE(shown, QStringList{QStringLiteral("读取数据失败！")});
        QCOMPARE(column(picker.ListView1), QStringList{"骑马钉"});
        db().exec(QStringLiteral("alter table aa_bind_keep rename to aa_bind"));
    }

    void rolePicker()
    {
        TForm_AA_Roletype_Select1 picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择提成角色"));
        // The roles come in id order (1, 2, 3), although they were inserted as 3, 1, 2.
        QCOMPARE(column(picker.ListView1), (QStringList{"业务", "安装", "设计"}));
        QCOMPARE(column(picker.ListView1, 1), (QStringList{"YW", "AZ", "SJ"}));

        // Enter in the box searches.
        QTest::keyClicks(picker.Edit3, QStringLiteral("az"));
        QCOMPARE(picker.ListView1->rowCountShown(), 3); // typing alone does not search
        QTest::keyClick(picker.Edit3, Qt::Key_Return);
        QCOMPARE(column(picker.ListView1), QStringList{"安装"});
        // Enter in the box must search without also closing the picker.
        QVERIFY(picker.isVisible());
        // 查询 with an empty box lists all again.
        picker.Edit3->clear();
        QTest::mouseClick(picker.SpeedButton3, Qt::LeftButton);
        QCOMPARE(picker.ListView1->rowCountShown(), 3);

        // Row 2 is the third role, 设计, whose id is 3; the id and name checked below must both come
        // from that row.
        picker.ListView1->setCurrentIndex(picker.ListView1->model()->index(2, 0));
        QTest::mouseClick(picker.SpBtOk, Qt::LeftButton);
        QVERIFY(picker.Accepted);
        QCOMPARE(picker.SelectedId, 3);
        QCOMPARE(picker.SelectedName, QStringLiteral("设计"));
    }

    void rolePickerWithoutASelectedRow()
    {
        TForm_AA_Roletype_Select1 picker;
        picker.show();
        picker.Edit3->setText(QStringLiteral("QQQ"));
        picker.SpeedButton3Click();
        QCOMPARE(picker.ListView1->rowCountShown(), 0);
        picker.SpBtOkClick();
        QVERIFY(!picker.Accepted);
        // With no row to take, the confirm button still closes the picker, but Accepted stays
        // false and the id stays 0.
        QCOMPARE(picker.SelectedId, 0);
        QVERIFY(!picker.isVisible());
    }

    void operatorLogOfOneRecord()
    {
        // Two of the four entries belong to the record asked for, billid 7 with logflag 3. The
        // others differ in one key each: billid 8, and logflag 5 on the same bill. Filtering by
        // one key alone would therefore show a row too many.
        db().exec(QStringLiteral("insert into aa_oplog (billid, logflag, opid, opdate, opcontent) values "
                                 "(7, 3, 1, '2026-12-01 09:30:00', '新增单据：YW001'), "
                                 "(8, 3, 1, '2026-12-01 09:40:00', '新增单据：YW002'), "
                                 "(7, 5, 1, '2026-12-01 09:45:00', '收款单'), "
                                 "(7, 3, 2, '2026-12-02 14:05:00', '审核单据：YW001')"));
        bool seen = false;
        QList<QStringList> rows;
        QString title;
        // Armed before ShowOperatorLog, which does not return until the dialog is closed.
        whenModalOpens<TForm_AA_OperatorLog>(
            [&rows, &title](TForm_AA_OperatorLog *log) {
                title = log->windowTitle();
                for (int r = 0; r < log->ListView1->rowCountShown(); ++r)
                    rows << log->ListView1->rowTexts(r);
            },
            &seen);
        ShowOperatorLog(7, 3);
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("操作日志"));
        QCOMPARE(rows, (QList<QStringList>{{"系统管理员", "2026-12-01 09:30:00", "新增单据：YW001"},
                                           {"张业务", "2026-12-02 14:05:00", "审核单据：YW001"}}));

        // A record without entries: an empty list.
        whenModalOpens<TForm_AA_OperatorLog>([&rows](TForm_AA_OperatorLog *log) { rows = {{QString::number(log->ListView1->rowCountShown())}}; },
                                             &seen);
        // The check reuses rows to carry the row count as text, so an empty list arrives as "0"
        // and cannot be confused with a check that never ran.
        ShowOperatorLog(99, 3);
        QVERIFY(seen);
        QCOMPARE(rows, QList<QStringList>{{"0"}});
    }

    void operatorLogExports()
    {
        QTemporaryDir dir;
        // AppDir points at the temporary folder, and the export setting is written to the
        // configuration in that same folder.
        signIn().AppDir = dir.path();
        xh::localdb::ConfigIni(dir.path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出"));
        xh::test::RecordingOpener opener;
        // While watch lives, the exported file is handed to the recorder, which the checks below
        // read. The recorder is declared first and so outlives it.
        xh::office::ScopedFileOpener watch(&opener);
        TForm_AA_OperatorLog log;
        log.LogBillId = 7;
        log.LogFlag = 3;
        log.show();
        // These are the two entries inserted by operatorLogOfOneRecord; run alone, this case would
        // not find them.
        QCOMPARE(log.ListView1->rowCountShown(), 2);
        ScopedFileAnswerer choose([&dir](const FileRequest &) { return QStringList{dir.filePath(QStringLiteral("导出/日志.xlsx"))}; });
        QTest::mouseClick(log.SpBtAdd, Qt::LeftButton);
        QCOMPARE(opener.opened.size(), 1);
        QVERIFY(QFileInfo::exists(opener.opened[0]));
    }

    void batchWithTwoFailuresShowsBoth()
    {
        // A table of the system's own kind (every xt_ table is an administrator's to write).
        db().exec(QStringLiteral("create table xt_tstbill (billid integer primary key, billcode text, auditflag integer)"));
        db().exec(QStringLiteral("insert into xt_tstbill values (1, 'YW20261201001', 1), (2, 'YW20261201002', 0), "
                                 "(3, 'YW20261201003', 1)"));
        // The trigger makes the database itself refuse to delete a bill with auditflag 1. Bills 1
        // and 3 therefore fail with this message and bill 2 is deleted, which puts a success
        // between two failures.
        db().exec(QStringLiteral("create trigger xt_tstbill_audited before delete on xt_tstbill when old.auditflag=1 "
                                 "begin select raise(abort, '单据已审核，不能删除！'); end"));
        const QList<BatchRow> rows = {{1, QStringLiteral("YW20261201001")}, {2, QStringLiteral("YW20261201002")},
                                      {3, QStringLiteral("YW20261201003")}};
        QList<std::pair<bool, int>> progress;
        // The action notes the progress form's state before doing its work. The values 0, 1, 2
        // expected below mean that the bar moves on after a row is done, not before.
        const auto deleteBill = [&progress](const BatchRow &row) {
            progress << std::make_pair(Form_Importprocess->isVisible(), Form_Importprocess->ProgressBar1->value());
            const QJsonArray reply = ShareDM1->ServerProxy().AA_Delete1(
                xh::transport::textArray({QStringLiteral("xt_tstbill"), QStringLiteral("billid=%1").arg(row.id)}));
            // The text returned decides the outcome of the row: an empty one counts as success,
            // any other as the reason shown for the failure.
            return xh::transport::replyText(reply, 0);
        };

        bool seen = false;
        QString memo;
        QString heading;
        bool exitFocused = false;
        whenModalOpens<TForm_AA_ShowBillInfo>(
            [&](TForm_AA_ShowBillInfo *d) {
                memo = d->Memo1->toPlainText();
                heading = d->Label1->text() + d->Label2->text() + d->Label3->text();
                exitFocused = d->focusWidget() == d->BitBtn3;
                QCOMPARE(d->windowTitle(), QStringLiteral("提示"));
                QVERIFY(d->Memo1->isReadOnly());
            },
            &seen);
        const BatchFailures failures = RunBillBatch(rows, deleteBill, QStringLiteral("删除失败！"));
        QVERIFY(seen);
        QCOMPARE(heading, QStringLiteral("以下为失败的记录："));
        QVERIFY(exitFocused);
        QCOMPARE(failures.count(), 2);
        QVERIFY(failures.text().startsWith(QStringLiteral("YW20261201001：")));
        // Each line ends in CR LF, so splitting two lines gives three parts, the last one empty.
        const QStringList lines = failures.text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3); // two lines, each ending in CR LF
        // Only the start and the end are compared, which leaves room for text placed between the
        // bill code and the trigger's message.
        QVERIFY(lines[0].startsWith(QStringLiteral("YW20261201001：")) && lines[0].endsWith(QStringLiteral("单据已审核，不能删除！")));
        QVERIFY(lines[1].startsWith(QStringLiteral("YW20261201003：")) && lines[1].endsWith(QStringLiteral("单据已审核，不能删除！")));
        QCOMPARE(lines[2], QString());
        // The memo gives its text with plain line feeds and without a trailing empty line, so it
        // is compared with the first two parts only.
        QCOMPARE(memo.split(QLatin1Char('\n')), lines.mid(0, 2));
        // The unaudited bill is gone, the audited ones stay.
        QCOMPARE(db().scalar(QStringLiteral("select group_concat(billid) from xt_tstbill")).toString(), QStringLiteral("1,3"));
        // The progress form ran over the three rows and is back at rest.
        QCOMPARE(progress, (QList<std::pair<bool, int>>{{true, 0}, {true, 1}, {true, 2}}));
        QVERIFY(!Form_Importprocess->isVisible());
        QCOMPARE(Form_Importprocess->ProgressBar1->value(), 0);
    }

    void batchWithoutFailuresShowsNothing()
    {
        // The watch rejects the dialog should it open after all, so a wrong result shows up as a
        // count and does not block the run.
        xh::test::ModalWatch<TForm_AA_ShowBillInfo> none([](TForm_AA_ShowBillInfo *d) { d->reject(); });
        const BatchFailures failures =
            RunBillBatch({{1, QStringLiteral("A")}, {2, QStringLiteral("B")}}, [](const BatchRow &) { return QString(); },
                         QStringLiteral("删除失败！"));
        // Queued work is run before counting, so a dialog that was only posted for later would be
        // seen too.
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(none.seen, 0);
        QVERIFY(failures.isEmpty());
    }

    void batchCallFailureUsesTheCallersText()
    {
        bool seen = false;
        QString memo;
        whenModalOpens<TForm_AA_ShowBillInfo>([&memo](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        const auto action = [](const BatchRow &row) -> QString {
            // The first row succeeds and the second throws. The batch must turn the exception into
            // a failure line with the caller's 审核失败！, and the exception's own "refused" must not
            // appear.
            if (row.id == 2)
                throw xh::transport::CallError(xh::transport::CallError::Kind::Connection, QStringLiteral("refused"));
            return QString();
        };
        RunBillBatch({{1, QStringLiteral("A1")}, {2, QStringLiteral("A2")}}, action, QStringLiteral("审核失败！"));
        QVERIFY(seen);
        QCOMPARE(memo, QStringLiteral("A2：审核失败！"));
    }

    void headerClicksSort_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("order");

        // Ignoring case gives A, b, B2, c; a case-sensitive sort would put B2 before b.
        QTest::newRow("first column: text, any case") << QList<int>{0} << QStringList{"A", "b", "B2", "c"};
        QTest::newRow("second click reverses") << QList<int>{0, 0} << QStringList{"c", "B2", "b", "A"};
        // The first click sorts ascending, so the click on the other column sorts descending
        // although that column was not sorted before: 10, then 9 and 9.00001, then -1. The two
        // nines count as equal and keep the order of the previous sort, A before c.
        QTest::newRow("direction is shared by the columns") << QList<int>{0, 1} << QStringList{"b", "A", "c", "B2"};
        // Numbers closer than 0.0001 are equal: c (9.00001) keeps its place before A (9).
        QTest::newRow("right-aligned column: numbers") << QList<int>{0, 0, 1} << QStringList{"B2", "c", "A", "b"};
        // Compared as text, "10" comes before "9", "9a" and "A"; a numeric sort would put 9 first.
        QTest::newRow("left-aligned column: text") << QList<int>{2} << QStringList{"b", "A", "c", "B2"};
    }

    void headerClicksSort()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, order);
        SortedListView list;
        // The alignment of a column decides how it is compared: the right-aligned 数量 as numbers,
        // the other two as text.
        list.setListColumns({{QStringLiteral("名称"), 80}, {QStringLiteral("数量"), 80, Qt::AlignRight}, {QStringLiteral("备注"), 80}});
        list.addRow({"b", "10", "10"});
        list.addRow({"A", "9", "9"});
        list.addRow({"c", "9.00001", "9a"});
        list.addRow({"B2", "-1", "A"});
        // Three columns of 80 need 240 pixels, so at a width of 300 every header section can be
        // clicked.
        list.resize(300, 200);
        list.show();
        QHeaderView *header = list.header();
        for (int c : clicks)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
        QCOMPARE(column(&list), order);
        QCOMPARE(list.sortColumn(), clicks.last());
    }
};

// These cases show widgets and send them mouse and key events, so they need the application object
// and event handling that this macro sets up.
QTEST_MAIN(TstPickers)
#include "tst_pickers.moc"
