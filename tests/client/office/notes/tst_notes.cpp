// Announcements and the notebook, two operators signed in: this client (the clerk) and a
// designer on a connection of his own. The announcement editor after 保存新增 never overwrites
// the row it was opened on; the list saves what its editor shows, deletes and reads again
// (刷新); the navigation page of a real main window lists valid announcements with their
// titles escaped and opens the viewer only for a numeric id, each opening counting one view.
// The notebook shows the clerk's notes and the designer's shared ones, acts only on the
// clerk's own (the server refuses the rest, whatever the client sends), and keeps a note's
// colours, plain and system colour constants, as chosen in its style dialogs.
#include "modal.h"
#include "signedclient.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/office/notes/CallboardCalls.h"
#include "client/office/notes/NoteCalls.h"
#include "client/office/notes/NoteStyleDialogs.h"
#include "client/office/notes/NotesRegistration.h"
#include "client/office/notes/Oa_callboard.h"
#include "client/office/notes/Oa_callboard_edit1.h"
#include "client/office/notes/Oa_callboard_edit2.h"
#include "client/office/notes/Oa_note.h"
#include "client/office/notes/Oa_note_edit.h"
#include "client/shell/Main.h"
#include "client/shell/Welcome.h"
#include "core/database.h"
#include "platform/localdb/LocalFolder.h"
#include "platform/web/PageView.h"
#include "testday.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using namespace xh::test;

namespace {

const QStringList ClerkRights{QStringLiteral("1700603"), QStringLiteral("1700604"), QStringLiteral("1700605"), QStringLiteral("1700606"),
                              QStringLiteral("1700803")};

struct Fixture {
    SignedClient client;
    QTemporaryDir appDir;
    int clerk = 0;
    int designer = 0;
    std::unique_ptr<TestClient> designerLine;
    QStringList told; // what the message boxes would have said
    std::unique_ptr<ScopedDialogAnswerer> boxes;

    xh::server::Database &db() { return client.server->db(); }
    QString text(const QString &sql, const QVariantList &args = {}) { return db().scalar(sql, args).toString(); }
    qint64 number(const QString &sql, const QVariantList &args = {}) { return db().scalar(sql, args).toLongLong(); }

    int operatorWith(const QString &name, const QStringList &codes)
    {
        static int groups = 40;
        const int group = ++groups;
        db().exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {group, name + QStringLiteral("组")});
        for (const QString &code : codes)
            db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, code});
        const int staff = client.server->addOperator(name, QStringLiteral("pw"));
        db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staff, group});
        return staff;
    }
    bool start()
    {
        clerk = operatorWith(QStringLiteral("柜台"), ClerkRights);
        designer = operatorWith(QStringLiteral("设计"), {QStringLiteral("1700803")});
        if (!client.signInAs(clerk, QStringLiteral("柜台"), QStringLiteral("pw")))
            return false;
        prepareAppFolder(appDir);
        client.dm->setLocalFolder(appDir.path());
        signIn().AppDir = appDir.path();
        signIn().CurrentOperatorRights = QLatin1Char(',') + ClerkRights.join(QLatin1Char(',')) + QLatin1Char(',');
        designerLine = std::make_unique<TestClient>(client.server->port());
        boxes = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            told << r.text;
            return true;
        });
        return designerLine->login(designer, QStringLiteral("pw")).at(0) == QLatin1String("0");
    }
    // An announcement as a fixture: its period around now (or ended a day ago).
    qint64 announcement(const QString &title, bool current = true)
    {
        const QDateTime now = xh::test::testNow();
        const auto at = [](const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
        db().exec(QStringLiteral("insert into oa_callboard (title, content, opdate, opid, startdate, enddate, viewcnt, updatetime, updateopid) "
                                 "values (?1, ?2, ?3, ?4, ?5, ?6, 0, ?3, ?4)"),
                  {title, title + QStringLiteral("的内容"), at(now.addDays(-3)), designer, at(now.addDays(current ? -2 : -5)),
                   at(now.addDays(current ? 2 : -1))});
        return db().lastInsertId();
    }
    // A note of the designer, written over his own connection.
    qint64 designersNote(const QString &title, int flag)
    {
        const HttpReply r = designerLine->call(QStringLiteral("AA_BigFld"),
                                               QJsonArray{NoteInsertRequest({title, flag, title + QStringLiteral("的内容")}, designer,
                                                                            xh::test::testNow())});
        return r.at(0).isEmpty() ? r.at(1).toLongLong() : 0;
    }
};

QStringList column(const ListFrame &list, const char *field)
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, QLatin1String(field));
    return out;
}

int rowOf(const ListFrame &list, const char *field, const QString &value)
{
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.fieldText(r, QLatin1String(field)) == value)
            return r;
    return -1;
}

void fill(TForm_OA_Callboard_Edit1 &e, const CallboardTexts &t)
{
    e.Edit1->setText(t.title);
    e.StartOrder->setCurrentText(t.start);
    e.EndOrder->setCurrentText(t.end);
    e.Memo1->setPlainText(t.content);
}

} // namespace

class TstNotes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        SetProgramEndHandler([] {});
        xh::platform::PageView::setDefaultKind(xh::platform::PageView::Kind::Text);
        RegisterNoteForms(Forms());
    }

    // A change sends the changed texts and who saved it when; nothing changed, nothing sent.
    void announcementRequests()
    {
        const QDateTime now(QDate(2026, 12, 15), QTime(9, 30, 5));
        const CallboardTexts loaded{QStringLiteral("通知"), QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("2026-12-20 18:00:00"),
                                    QStringLiteral("内容")};
        CallboardTexts shown = loaded;
        QCOMPARE(CallboardChangeSet(loaded, shown, 7, now), QString());
        shown.end = QStringLiteral("2026-12-31 18:00:00");
        QCOMPARE(CallboardChangeSet(loaded, shown, 7, now),
                 QStringLiteral("enddate='2026-12-31 18:00:00',updatetime='2026-12-15 09:30:05',updateopid=7"));
        shown.title = QStringLiteral("O'Neil的通知");
        QVERIFY(CallboardChangeSet(loaded, shown, 7, now).startsWith(QStringLiteral("title='O''Neil的通知',enddate=")));
        const QJsonArray insert = CallboardInsertRequest(shown, 7, now);
        QCOMPARE(insert.at(3).toString(), QStringLiteral("'O''Neil的通知','内容','2026-12-15 09:30:05',7,'2026-12-01 08:00:00',"
                                                          "'2026-12-31 18:00:00','2026-12-15 09:30:05',7"));
        QCOMPARE(CallboardTimeText(QStringLiteral("2026-12-01")), QStringLiteral("2026-12-01 00:00:00"));
        QCOMPARE(CallboardTimeText(QStringLiteral("2026-02-30 08:00")), std::nullopt);
    }

    // The id of the navigation page's link: a number, never a text pasted into a condition.
    void announcementIdOfTheLink_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("id");
        QTest::newRow("digits") << "12" << qint64(12);
        QTest::newRow("zero, the 暂无内部公告 entry") << "0" << qint64(0);
        QTest::newRow("signed") << "-5" << qint64(0);
        QTest::newRow("a condition after it") << "12 or 1=1" << qint64(0);
        QTest::newRow("a statement after it") << "1;delete from oa_callboard" << qint64(0);
        QTest::newRow("blank before") << " 12" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("too long for a number") << "1234567890123456789012" << qint64(0);
    }
    void announcementIdOfTheLink()
    {
        QFETCH(QString, text);
        QFETCH(qint64, id);
        QCOMPARE(ReadCallboardId(text).value_or(0), id);
    }

    // Opened by 修改 on an announcement, 保存新增 adds a new one; the 保存退出 after it adds
    // another and leaves the announcement it was opened on as it was.
    void theEditorAfterSaveNewNeverOverwritesItsRow()
    {
        Fixture f;
        QVERIFY(f.start());
        const qint64 first = f.announcement(QStringLiteral("年终盘点"));
        TForm_OA_Callboard list;
        list.show();
        list.List->selectRow(rowOf(*list.List, "title", QStringLiteral("年终盘点")));
        TForm_OA_Callboard_Edit1 editor(list, 1);
        editor.show();
        QCOMPARE(editor.Edit1->text(), QStringLiteral("年终盘点"));
        editor.Edit1->setText(QStringLiteral("元旦放假"));
        editor.BitBtn1->click();
        QVERIFY2(f.told.isEmpty(), qPrintable(f.told.join(QLatin1Char('\n'))));
        QCOMPARE(editor.Edit1->text(), QString()); // a blank new announcement
        fill(editor, {QStringLiteral("春节值班"), QStringLiteral("2026-12-20 08:00:00"), QStringLiteral("2026-12-30 18:00:00"),
                      QStringLiteral("值班表见附件")});
        editor.BitBtn2->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(f.text(QStringLiteral("select title from oa_callboard where callboardid=?1"), {first}), QStringLiteral("年终盘点"));
        QCOMPARE(f.number(QStringLiteral("select count(*) from oa_callboard")), 3);
        QCOMPARE(f.number(QStringLiteral("select count(*) from oa_callboard where title in ('元旦放假','春节值班') and opid=?1"), {f.clerk}), 2);
        QCOMPARE(column(*list.List, "title").size(), 3);
    }

    // 新增 through the list's button, the editor's checks, a change of one field, an unchanged
    // save sending nothing, 删除, 刷新 showing what another desk published.
    void theListSavesWhatItsEditorShows()
    {
        Fixture f;
        QVERIFY(f.start());
        TForm_OA_Callboard list;
        list.show();
        QCOMPARE(list.List->listRowCount(), 0);
        bool seen = false;
        whenModalOpens<TForm_OA_Callboard_Edit1>(
            [&](TForm_OA_Callboard_Edit1 *e) {
                e->BitBtn2->click();
                e->Edit1->setText(QStringLiteral("O'Neil来访"));
                e->BitBtn2->click();
                e->StartOrder->setCurrentText(QStringLiteral("2026-13-01")); // no date: as empty
                e->EndOrder->setCurrentText(QStringLiteral("2026-12-31"));
                e->BitBtn2->click();
                e->StartOrder->setCurrentText(QStringLiteral("2026-12-01 08:00"));
                e->BitBtn2->click();
                e->Memo1->setPlainText(QStringLiteral("请前台接待"));
                e->BitBtn2->click();
            },
            &seen);
        list.ToolButton1->click();
        QVERIFY(seen);
        QCOMPARE(f.told, (QStringList{QStringLiteral("标题不能为空！"), QStringLiteral("起始时间不能为空！"), QStringLiteral("起始时间不能为空！"),
                                      QStringLiteral("内容不能为空！")}));
        const qint64 id = f.number(QStringLiteral("select callboardid from oa_callboard where title='O''Neil来访'"));
        QVERIFY(id > 0);
        QCOMPARE(f.text(QStringLiteral("select startdate||'|'||enddate||'|'||opid||'|'||viewcnt from oa_callboard where callboardid=?1"), {id}),
                 QStringLiteral("2026-12-01 08:00:00|2026-12-31 00:00:00|%1|0").arg(f.clerk));
        QCOMPARE(column(*list.List, "title"), QStringList{QStringLiteral("O'Neil来访")});
        QCOMPARE(list.DBMemo1->toPlainText(), QStringLiteral("请前台接待"));

        // Only the end changes; an unchanged save sends nothing (the old update time stays).
        f.db().exec(QStringLiteral("update oa_callboard set updatetime='2000-01-01 00:00:00', updateopid=?1"), {f.designer});
        list.List->RewriteRecord(id, false);
        f.told.clear();
        {
            TForm_OA_Callboard_Edit1 e(list, 1);
            e.show();
            e.BitBtn2->click();
            QCOMPARE(f.text(QStringLiteral("select updatetime from oa_callboard")), QStringLiteral("2000-01-01 00:00:00"));
        }
        {
            TForm_OA_Callboard_Edit1 e(list, 1);
            e.show();
            QCOMPARE(e.LB_UpdateLog->text(), QStringLiteral("设计最后更新于2000-01-01 00:00:00"));
            e.EndOrder->setCurrentText(QStringLiteral("2027-01-05 12:00:00"));
            e.BitBtn2->click();
            QVERIFY(!e.isVisible());
        }
        QCOMPARE(f.text(QStringLiteral("select title||'|'||enddate||'|'||updateopid from oa_callboard")),
                 QStringLiteral("O'Neil来访|2027-01-05 12:00:00|%1").arg(f.clerk));
        QVERIFY(f.text(QStringLiteral("select updatetime from oa_callboard")) > QStringLiteral("2000-01-01 00:00:00"));
        QCOMPARE(list.List->fieldText(0, QStringLiteral("enddate")), QStringLiteral("2027-01-05 12:00:00"));

        // 刷新 reads what was published elsewhere meanwhile.
        f.announcement(QStringLiteral("别处发布"));
        list.List->RefreshAction->trigger();
        QCOMPARE(column(*list.List, "title"), (QStringList{QStringLiteral("别处发布"), QStringLiteral("O'Neil来访")}));

        // 删除 of the selected one.
        list.List->selectRow(rowOf(*list.List, "title", QStringLiteral("O'Neil来访")));
        f.told.clear();
        list.ToolButton3->click();
        QCOMPARE(f.told, QStringList{QStringLiteral("是否确定删除所有数据？")});
        QCOMPARE(column(*list.List, "title"), QStringList{QStringLiteral("别处发布")});
        QCOMPARE(f.number(QStringLiteral("select count(*) from oa_callboard")), 1);

        // An insert naming another publisher: the server makes the clerk its publisher.
        CallboardTexts forged{QStringLiteral("冒名"), QStringLiteral("2026-12-01 08:00:00"), QStringLiteral("2026-12-02 08:00:00"), QStringLiteral("内容")};
        const QJsonArray asDesigner = CallboardInsertRequest(forged, f.designer, xh::test::testNow());
        QVERIFY(ShareDM1->ServerProxy().AA_BigFld(asDesigner).at(0).toString().isEmpty());
        QCOMPARE(f.number(QStringLiteral("select opid from oa_callboard where title='冒名'")), f.clerk);

        // Without the right to add, the list refuses before any editor opens.
        signIn().CurrentOperatorRights = QStringLiteral(",1700603,");
        f.told.clear();
        ModalWatch<TForm_OA_Callboard_Edit1> none([](TForm_OA_Callboard_Edit1 *e) { e->reject(); });
        list.ToolButton1->click();
        QCOMPARE(none.seen, 0);
        QCOMPARE(f.told, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->办公管理->内部公告中添加【新增】权限！")});
    }

    // The navigation page of the main window lists the announcements of the present, titles
    // escaped; its link opens the viewer of that announcement, each opening one view more; a
    // link whose id is no number opens nothing and counts nothing. The menu opens the list.
    void theNavigationPageOpensTheAnnouncement()
    {
        Fixture f;
        QVERIFY(f.start());
        const qint64 shown = f.announcement(QStringLiteral("<b>\"放假\"</b> & 调休"));
        const qint64 ended = f.announcement(QStringLiteral("已过期"), false);
        TForm_main main;
        TForm_Welcome page;
        const QString html = page.PageText();
        QVERIFY(html.contains(QStringLiteral("<a href=\"ShowForm_NBGG%1\" title=\"点击查看详细内容\">&lt;b&gt;&quot;放假&quot;&lt;/b&gt; &amp; 调休(设计 发布于 ").arg(shown)));
        QVERIFY(!html.contains(QStringLiteral("<b>\"放假\"")));
        QVERIFY(!html.contains(QStringLiteral("ShowForm_NBGG%1\"").arg(ended)));

        for (int opening = 1; opening <= 2; ++opening) {
            bool seen = false;
            QString heading, content;
            whenModalOpens<TForm_OA_Callboard_Edit2>(
                [&](TForm_OA_Callboard_Edit2 *v) {
                    heading = v->Panel1->text();
                    content = v->Memo1->toPlainText();
                    v->SpBtClose->click();
                },
                &seen);
            QCOMPARE(page.DispatchLink(QStringLiteral("ShowForm_NBGG%1").arg(shown)), LinkOutcome::Opened);
            QVERIFY(seen);
            QVERIFY2(heading.startsWith(QStringLiteral("<b>\"放假\"</b> & 调休(设计 发布于 ")), qPrintable(heading));
            QCOMPARE(content, QStringLiteral("<b>\"放假\"</b> & 调休的内容"));
            QCOMPARE(f.number(QStringLiteral("select viewcnt from oa_callboard where callboardid=?1"), {shown}), opening);
        }
        // No number, no request: neither the page nor the viewer itself sends it on.
        QCOMPARE(page.DispatchLink(QStringLiteral("ShowForm_NBGG%1 or 1=1").arg(shown)), LinkOutcome::Nothing);
        TForm_OA_Callboard_Edit2 viewer;
        viewer.setProperty("CallboardIdText", QStringLiteral("%1 or 1=1").arg(ended));
        QVERIFY(!viewer.FormShow());
        QCOMPARE(f.number(QStringLiteral("select sum(viewcnt) from oa_callboard")), 2);
        QCOMPARE(viewer.Panel1->text(), QString());

        // 内部公告 of the menu: every announcement, whatever its period.
        bool listed = false;
        QStringList titles;
        whenModalOpens<TForm_OA_Callboard>(
            [&](TForm_OA_Callboard *l) {
                titles = column(*l->List, "title");
                l->reject();
            },
            &listed);
        QVERIFY(main.RunCommand(QStringLiteral("N116")));
        QVERIFY(listed);
        QCOMPARE(titles, (QStringList{QStringLiteral("已过期"), QStringLiteral("<b>\"放假\"</b> & 调休")}));
    }

    // The clerk's notes and the designer's shared ones; the designer's cannot be changed,
    // deleted or restyled from here, nor by a request the client sends around its own rule.
    void theNotebookShowsOwnAndSharedNotesAndActsOnOwnOnly()
    {
        Fixture f;
        QVERIFY(f.start());
        const qint64 shared = f.designersNote(QStringLiteral("设计共享"), 1);
        QVERIFY(shared > 0);
        QVERIFY(f.designersNote(QStringLiteral("设计私事"), 0) > 0);
        TForm_OA_Note book;
        book.show();
        QCOMPARE(column(book, "title"), QStringList{QStringLiteral("设计共享")});
        QCOMPARE(column(book, "by_flag"), QStringList{QStringLiteral("共享")});

        // 新增: a private note of the clerk, a quote in its title.
        bool seen = false;
        whenModalOpens<TForm_OA_Note_Edit>(
            [&](TForm_OA_Note_Edit *e) {
                e->Edit1->setText(QStringLiteral("O'Neil电话"));
                e->BitBtn2->click();
                e->Memo1->setPlainText(QStringLiteral("回电 138"));
                e->BitBtn2->click();
            },
            &seen);
        book.ToolButton1->click();
        QVERIFY(seen);
        QCOMPARE(f.told, QStringList{QStringLiteral("内容不能为空！")});
        QStringList titles = column(book, "title");
        titles.sort();
        QCOMPARE(titles, (QStringList{QStringLiteral("O'Neil电话"), QStringLiteral("设计共享")}));
        QCOMPARE(f.text(QStringLiteral("select opid||'|'||flag||'|'||content from oa_note where title='O''Neil电话'")),
                 QStringLiteral("%1|0|回电 138").arg(f.clerk));
        QCOMPARE(book.DBMemo1->toPlainText(), QStringLiteral("回电 138"));

        // The designer's note: refused here with the author rule's words.
        const QString before = f.text(QStringLiteral("select title||content||bold||background from oa_note where noteid=?1"), {shared});
        book.selectRow(rowOf(book, "title", QStringLiteral("设计共享")));
        f.told.clear();
        ModalWatch<QDialog> noDialog([](QDialog *d) { d->reject(); });
        book.ToolButton2->click();
        book.N1->trigger();
        book.N2->trigger();
        book.ToolButton3->click();
        QCOMPARE(noDialog.seen, 0);
        QCOMPARE(f.told, (QStringList{QStringLiteral("该记事信息不是由您所新增，不能修改！"), QStringLiteral("该记事信息不是由您所新增，不能设置！"),
                                      QStringLiteral("该记事信息不是由您所新增，不能设置！"), QStringLiteral("该记事信息不是由您所新增，不能删除！")}));
        // The same requests sent around the client's rule: the server refuses them.
        auto &proxy = ShareDM1->ServerProxy();
        QCOMPARE(proxy.AA_BigFld(NoteUpdateRequest(QStringLiteral("title='改了'"), shared)).at(0).toString(),
                 QStringLiteral("该记事信息不是由您所新增，不能修改！"));
        QVERIFY(!proxy.AA_Update1(NoteStyleRequest(QStringLiteral("bold=-1,background=255"), shared)).at(0).toString().isEmpty());
        QVERIFY(!proxy.AA_Delete1(QJsonArray{QStringLiteral("oa_note"), QStringLiteral("noteid=%1").arg(shared)}).at(0).toString().isEmpty());
        QCOMPARE(f.text(QStringLiteral("select title||content||bold||background from oa_note where noteid=?1"), {shared}), before);

        // Walking onto the designer's note shows it locked; 保存新增 stores a copy of the clerk's.
        book.N11->trigger(); // newest first again
        book.selectRow(rowOf(book, "title", QStringLiteral("O'Neil电话")));
        {
            TForm_OA_Note_Edit e(book, 1);
            e.show();
            QVERIFY(!e.Edit1->isReadOnly());
            e.SpeedButton2->click();
            QCOMPARE(e.Edit1->text(), QStringLiteral("设计共享"));
            QVERIFY(e.Edit1->isReadOnly() && e.Memo1->isReadOnly() && !e.ComboBox1->isEnabled());
            e.BitBtn1->click();
            QVERIFY(!e.Edit1->isReadOnly()); // a new note of his own
            e.BitBtn3->click();
        }
        QCOMPARE(f.number(QStringLiteral("select count(*) from oa_note where title='设计共享' and opid=?1 and flag=1"), {f.clerk}), 1);
        QCOMPARE(f.number(QStringLiteral("select count(*) from oa_note where title='设计共享'")), 2);

        // 修改 of his own: shared now, the text changed; 删除 of it.
        book.selectRow(rowOf(book, "title", QStringLiteral("O'Neil电话")));
        {
            TForm_OA_Note_Edit e(book, 1);
            e.show();
            e.ComboBox1->setCurrentIndex(e.ComboBox1->findData(1));
            e.Memo1->setPlainText(QStringLiteral("已回电"));
            e.BitBtn2->click();
            QVERIFY(!e.isVisible());
        }
        QCOMPARE(f.text(QStringLiteral("select flag||'|'||content from oa_note where title='O''Neil电话'")), QStringLiteral("1|已回电"));
        QCOMPARE(book.fieldText(book.selectedRow(), QStringLiteral("by_flag")), QStringLiteral("共享"));
        f.told.clear();
        book.ToolButton3->click();
        QCOMPARE(f.told, QStringList{QStringLiteral("是否确定删除所有数据？")});
        QCOMPARE(f.number(QStringLiteral("select count(*) from oa_note where title='O''Neil电话'")), 0);
        QVERIFY(rowOf(book, "title", QStringLiteral("O'Neil电话")) < 0);

        // 刷新 (F5) shows what the designer shared meanwhile.
        f.designersNote(QStringLiteral("新共享"), 1);
        book.N11->trigger();
        QVERIFY(rowOf(book, "title", QStringLiteral("新共享")) >= 0);
    }

    // A note's colours chosen in the style dialogs, stored, and read back by a notebook opened
    // afresh: the value stored, the memo's colour and the dialog's entry are the ones chosen.
    void theNotebooksColoursAreStoredAndReadBack_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("throughColourDialog");
        QTest::addColumn<int>("systemRole"); // the palette entry a system colour shows, -1 for a plain one
        QTest::newRow("font red") << false << qint64(0x0000FF) << false << -1;
        QTest::newRow("font clWindowText") << false << SystemColour(8) << false << int(QPalette::WindowText);
        QTest::newRow("font clHighlight") << false << SystemColour(13) << false << int(QPalette::Highlight);
        QTest::newRow("font RGB(1,2,3) from the colour dialog") << false << qint64(0x030201) << true << -1;
        QTest::newRow("background yellow") << true << qint64(0x00FFFF) << false << -1;
        QTest::newRow("background clInfoBk") << true << SystemColour(24) << false << int(QPalette::ToolTipBase);
        QTest::newRow("background clBtnFace") << true << SystemColour(15) << false << int(QPalette::Button);
        QTest::newRow("background RGB(10,20,30) from the colour dialog") << true << qint64(0x1E140A) << true << -1;
    }
    void theNotebooksColoursAreStoredAndReadBack()
    {
        QFETCH(bool, background);
        QFETCH(qint64, stored);
        QFETCH(bool, throughColourDialog);
        QFETCH(int, systemRole);
        Fixture f;
        QVERIFY(f.start());
        const QJsonArray add = NoteInsertRequest({QStringLiteral("配色"), 0, QStringLiteral("看颜色")}, f.clerk, xh::test::testNow());
        QVERIFY(ShareDM1->ServerProxy().AA_BigFld(add).at(0).toString().isEmpty());
        // The note starts grey on grey, a colour none of the rows chooses.
        const qint64 grey = 0x808080;
        f.db().exec(QStringLiteral("update oa_note set color=?1, background=?1"), {grey});
        const QString columnName = background ? QStringLiteral("background") : QStringLiteral("color");
        // Picks the colour in the box of an open style dialog.
        auto pick = [&](NoteColourBox *box) {
            if (!throughColourDialog) {
                box->setCurrentIndex(box->findData(stored));
                return;
            }
            bool colourDialog = false;
            whenModalOpens<QColorDialog>(
                [&](QColorDialog *d) {
                    d->setCurrentColor(ShownColour(stored));
                    d->accept();
                },
                &colourDialog);
            box->setCurrentIndex(box->findText(NoteColourBox::OtherCaption));
            QVERIFY(colourDialog);
        };
        {
            TForm_OA_Note book;
            book.show();
            book.selectRow(0);
            bool seen = false;
            if (background) {
                whenModalOpens<TForm_OA_Note_Colour>(
                    [&](TForm_OA_Note_Colour *d) {
                        QCOMPARE(d->ColorBox->colour(), grey);
                        pick(d->ColorBox);
                        d->accept();
                    },
                    &seen);
                book.N2->trigger();
            } else {
                whenModalOpens<TForm_OA_Note_Font>(
                    [&](TForm_OA_Note_Font *d) {
                        QCOMPARE(d->ColorBox->colour(), grey);
                        pick(d->ColorBox);
                        d->accept();
                    },
                    &seen);
                book.N1->trigger();
            }
            QVERIFY(seen);
            QVERIFY2(f.told.isEmpty(), qPrintable(f.told.join(QLatin1Char('\n'))));
        }
        QCOMPARE(f.number(QStringLiteral("select %1 from oa_note where title='配色'").arg(columnName)), stored);

        // Read back by a notebook of its own.
        TForm_OA_Note book;
        book.show();
        book.selectRow(0);
        const NoteStyle shown = book.Shown();
        QCOMPARE(background ? shown.background : shown.color, stored);
        const QColor expected = ShownColour(stored);
        QCOMPARE(book.DBMemo1->palette().color(background ? QPalette::Base : QPalette::Text), expected);
        QCOMPARE(IsSystemColour(stored), systemRole >= 0);
        if (systemRole >= 0)
            QCOMPARE(expected, QApplication::palette().color(QPalette::Active, QPalette::ColorRole(systemRole)));
        else
            QCOMPARE(expected, QColor(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF)));
        bool seen = false;
        qint64 inTheDialog = -1;
        if (background) {
            whenModalOpens<TForm_OA_Note_Colour>([&](TForm_OA_Note_Colour *d) { inTheDialog = d->ColorBox->colour(); }, &seen);
            book.N2->trigger();
        } else {
            whenModalOpens<TForm_OA_Note_Font>([&](TForm_OA_Note_Font *d) { inTheDialog = d->ColorBox->colour(); }, &seen);
            book.N1->trigger();
        }
        QVERIFY(seen);
        QCOMPARE(inTheDialog, stored);
        // Cancelled: nothing changes.
        QCOMPARE(f.number(QStringLiteral("select %1 from oa_note where title='配色'").arg(columnName)), stored);
    }

    // 字体样式's font and flags stored as chosen (a flag set as -1, read as set), and the same
    // font chosen again sends nothing.
    void theNoteFontIsStoredAndAnUnchangedOneSendsNothing()
    {
        Fixture f;
        QVERIFY(f.start());
        const QJsonArray add = NoteInsertRequest({QStringLiteral("字体"), 0, QStringLiteral("看字体")}, f.clerk, xh::test::testNow());
        QVERIFY(ShareDM1->ServerProxy().AA_BigFld(add).at(0).toString().isEmpty());
        TForm_OA_Note book;
        book.show();
        book.selectRow(0);
        QCOMPARE(book.DBMemo1->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(book.DBMemo1->font().pointSize(), 9);
        QCOMPARE(book.DBMemo1->palette().color(QPalette::Base), QColor(236, 233, 216)); // stored 0: the notebook's own
        QCOMPARE(book.DBMemo1->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Active, QPalette::WindowText));
        bool seen = false;
        whenModalOpens<TForm_OA_Note_Font>(
            [&](TForm_OA_Note_Font *d) {
                d->FontName->setCurrentText(QStringLiteral("Noto Sans CJK SC"));
                d->FontSize->setValue(14);
                d->CheckBold->setChecked(true);
                d->CheckStrikeOut->setChecked(true);
                d->accept();
            },
            &seen);
        book.N1->trigger();
        QVERIFY(seen);
        QCOMPARE(f.text(QStringLiteral("select font||'|'||color||'|'||fontsize||'|'||bold||italic||underline||strickout from oa_note")),
                 QStringLiteral("Noto Sans CJK SC|0|14|1001")); // the colour as it was: not sent
        QVERIFY(book.DBMemo1->font().bold() && book.DBMemo1->font().strikeOut() && !book.DBMemo1->font().italic());
        QCOMPARE(book.DBMemo1->font().pointSize(), 14);
        // Chosen again as it is: nothing is sent (the row stays as the fixture changes it).
        f.db().exec(QStringLiteral("update oa_note set title='未动'"));
        whenModalOpens<TForm_OA_Note_Font>([&](TForm_OA_Note_Font *d) { d->accept(); }, &seen);
        book.N1->trigger();
        QVERIFY(seen);
        QCOMPARE(book.fieldText(0, QStringLiteral("title")), QStringLiteral("字体"));
    }
};

QTEST_MAIN(TstNotes)
#include "tst_notes.moc"
