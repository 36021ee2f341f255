// Internal messages between two operators signed in: this client (the clerk) and a designer
// on a connection of his own. A message of the designer pops up here after one poll; 已阅
// marks the clerk's copy read and nothing of the designer's; the pop-up works while a modal
// dialog is open; the mailbox lists only the clerk's own mail, its search and 全部删除 never
// reach a third operator's; a reply to a title of 50 characters is clipped and sent whole.
#include "signedclient.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/forms/Startup.h"
#include "client/office/messages/NoticeCalls.h"
#include "client/office/messages/NoticeSound.h"
#include "client/office/messages/Oa_notice.h"
#include "client/office/messages/Oa_notice_prompt.h"
#include "client/office/messages/Oa_notice_sendreply.h"
#include "client/shell/Main.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/shell/NoticePoll.h"
#include "platform/localdb/ConfigIni.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace xh::client;
using namespace xh::test;

namespace {

struct Fixture {
    SignedClient client;
    int clerk = 0;
    int designer = 0;
    int third = 0;
    std::unique_ptr<TestClient> designerLine;
    std::unique_ptr<TestClient> thirdLine;
    QStringList shown; // what the message boxes would have said
    std::unique_ptr<ScopedDialogAnswerer> boxes;

    int operatorWith(const QString &name, const QStringList &codes)
    {
        static int groups = 20;
        const int group = ++groups;
        auto &db = client.server->db();
        db.exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {group, name + QStringLiteral("组")});
        for (const QString &code : codes)
            db.exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, code});
        const int staff = client.server->addOperator(name, QStringLiteral("pw"));
        db.exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staff, group});
        return staff;
    }
    bool start()
    {
        const QStringList codes{QStringLiteral("1700703"), QStringLiteral("1700704"), QStringLiteral("1700706")};
        clerk = operatorWith(QStringLiteral("柜台"), codes);
        designer = operatorWith(QStringLiteral("设计"), codes);
        third = operatorWith(QStringLiteral("第三人"), codes);
        if (!client.signInAs(clerk, QStringLiteral("柜台"), QStringLiteral("pw")))
            return false;
        signIn().CurrentOperatorRights = QStringLiteral(",1700703,1700704,1700706,");
        designerLine = std::make_unique<TestClient>(client.server->port());
        thirdLine = std::make_unique<TestClient>(client.server->port());
        boxes = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        return designerLine->login(designer, QStringLiteral("pw")).at(0) == QLatin1String("0")
               && thirdLine->login(third, QStringLiteral("pw")).at(0) == QLatin1String("0");
    }
    // A message sent over the other operator's own connection.
    void sendFrom(TestClient &line, int from, const QString &title, const QList<int> &to)
    {
        const HttpReply r = line.call(QStringLiteral("OA_OPnotice"),
                                      QJsonArray{NoticeSendHeader(from, title, title + QStringLiteral("的内容"), int(to.size())), NoticeOperatorIds(to)});
        QCOMPARE(r.at(6), QString());
    }
    // The main window's poll, once.
    std::optional<PolledNotice> poll()
    {
        const int me = signIn().CurrentOperatorId;
        return ReadNoticeReply(ShareDM1->ServerProxy().OA_OPnotice(NoticePollHeader(me), NoticePollOperators(me)));
    }
    int scalar(const QString &sqlText, const QVariantList &args = {})
    {
        return client.server->db().scalar(sqlText, args).toInt();
    }
};

TForm_OA_Notice_Prompt *popUp(const PolledNotice &n)
{
    return TForm_OA_Notice_Prompt::ShowNotice(n.title, n.content, n.senderId, n.senderName, n.sentTime, n.noticeId);
}

QStringList titles(const TForm_OA_Notice &f)
{
    QStringList out;
    for (int r = 0; r < f.listRowCount(); ++r)
        out << f.fieldText(r, QStringLiteral("title"));
    return out;
}

} // namespace

class TstMessages : public QObject {
    Q_OBJECT
private slots:
    void folderAndSearchConditions_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("condition");
        QTest::newRow("收件箱") << 0 << "(a.flag=1 and a.recerid=7)";
        QTest::newRow("收件箱 昨天") << 2 << "(a.flag=1 and a.recerid=7 and convert(nvarchar,a.senddate,23)=convert(nvarchar,getdate()-1,23))";
        QTest::newRow("收件箱 本月, this year's") << 3
                                             << "(a.flag=1 and a.recerid=7 and Year(a.senddate)=Year(getdate()) and Month(a.senddate)=Month(getdate()))";
        QTest::newRow("发件箱 今天") << 5 << "(a.flag=0 and a.senderid=7 and convert(nvarchar,a.senddate,23)=convert(nvarchar,getdate(),23))";
        QTest::newRow("发件箱 本月") << 7
                                 << "(a.flag=0 and a.senderid=7 and Year(a.senddate)=Year(getdate()) and Month(a.senddate)=Month(getdate()))";
    }
    void folderAndSearchConditions()
    {
        QFETCH(int, node);
        QFETCH(QString, condition);
        QCOMPARE(NoticeFolderCondition(node, 7), condition);
        // The search stays within the folder, the keyword's quote doubled.
        const QString search = NoticeSearchCondition(condition, QStringLiteral("O'B"));
        QVERIFY(search.startsWith(condition + QStringLiteral(" and (a.by_sender like '%O''B%' or ")));
        QVERIFY(search.endsWith(QStringLiteral("a.recdate like '%O''B%')")));
    }

    void aReplyStaysWithinWhatTheServerStores()
    {
        const NoticeReplyDraft d = NoticeReplyPrefill({QString(50, QChar(u'题')), QString(500, QChar(u'字')), QStringLiteral("设计"),
                                                       QStringLiteral("2026-01-02 03:04:05"), 9});
        QCOMPARE(d.title, QStringLiteral("回复---") + QString(45, QChar(u'题')));
        QCOMPARE(int(d.content.size()), NoticeContentMax);
        QVERIFY(d.content.startsWith(QStringLiteral("--------------------------回复-------------------------\n【设计】在【2026-01-02 03:04:05】")));
        QVERIFY(d.content.contains(QStringLiteral("字……\n") + QString(55, QLatin1Char('-'))));
        const NoticeReplyDraft shortOne = NoticeReplyPrefill({QStringLiteral("短"), QStringLiteral("好"), QStringLiteral("设计"), QString(), 9});
        QCOMPARE(shortOne.title, QStringLiteral("回复---短"));
        QVERIFY(shortOne.content.contains(QStringLiteral("\n好\n")));
    }

    // One poll: the designer's message pops up here; 已阅 marks the clerk's copy read alone,
    // once however often it is clicked; the next poll brings nothing.
    void aMessagePopsUpAfterOnePollAndIsReadByItsRecipientAlone()
    {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(!f.poll());
        f.sendFrom(*f.designerLine, f.designer, QStringLiteral("明天安装"), {f.clerk});
        const std::optional<PolledNotice> n = f.poll();
        QVERIFY(n);
        QCOMPARE(n->senderName, QStringLiteral("设计"));
        QPointer<TForm_OA_Notice_Prompt> p = popUp(*n);
        QVERIFY(p->isVisible());
        const QString text = p->RichEdit1->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("【设计】在【")));
        QVERIFY(text.contains(QStringLiteral("\n明天安装\n明天安装的内容")));
        QCOMPARE(f.scalar(QStringLiteral("select state from oa_notice where noticeid=?1"), {n->noticeId}), 0);
        p->SpeedButton2->click();
        p->SpeedButton2->click();
        QTRY_VERIFY(p.isNull());
        QCOMPARE(f.scalar(QStringLiteral("select state from oa_notice where noticeid=?1"), {n->noticeId}), 1);
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from oa_notice where flag=0 and senderid=?1 and state=0"), {f.designer}), 1);
        QVERIFY(!f.poll());
        QVERIFY(f.shown.isEmpty());
    }

    // The pop-up of the main window's poll lies on the available area of the screen, at its
    // bottom right corner, wherever the main window is: on the screen, partly below its bottom
    // or beyond its right edge, or mostly off it.
    void thePollsPopUpLiesOnTheAvailableArea_data()
    {
        QTest::addColumn<QPoint>("overhang"); // of the main window's frame past the area's bottom right
        QTest::newRow("on the screen") << QPoint(-40, -40);
        QTest::newRow("15 px below the bottom") << QPoint(-40, 15);
        QTest::newRow("beyond the right edge") << QPoint(300, -40);
        QTest::newRow("mostly off the screen") << QPoint(900, 600);
    }
    void thePollsPopUpLiesOnTheAvailableArea()
    {
        QFETCH(QPoint, overhang);
        Fixture f;
        QVERIFY(f.start());
        QTemporaryDir appDir;
        signIn().AppDir = appDir.path();
        xh::localdb::ConfigIni(appDir.path()).setKnowsFlag(0);
        const NoticePrompt before = CurrentNoticePrompt();
        SetNoticePrompt([](const PolledNotice &n) -> QWidget * { return popUp(n); });
        const auto restore = qScopeGuard([&before] { SetNoticePrompt(before); });
        QPointer<TForm_main> main = new TForm_main;
        const auto gone = qScopeGuard([&main] { delete main.data(); });
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        main->setWindowState(Qt::WindowNoState);
        main->resize(1024, 700);
        main->move(area.bottomRight() + QPoint(1, 1) + overhang - QPoint(main->frameGeometry().width(), main->frameGeometry().height()));
        QTRY_VERIFY(!main->isMaximized());

        f.sendFrom(*f.designerLine, f.designer, QStringLiteral("位置"), {f.clerk});
        main->MailTMTimer();
        QPointer<QWidget> popUp = signIn().NoticePopupHandle.data();
        QVERIFY(popUp && popUp->isVisible());
        const auto closed = qScopeGuard([&popUp] { delete popUp.data(); });
        QVERIFY2(area.contains(popUp->frameGeometry()), qPrintable(QStringLiteral("main %1,%2, pop-up %3,%4 on %5x%6")
                                                                      .arg(main->x()).arg(main->y())
                                                                      .arg(popUp->x()).arg(popUp->y())
                                                                      .arg(area.width()).arg(area.height())));
        QCOMPARE(popUp->frameGeometry().topLeft(), area.bottomRight() + QPoint(1, 1) - QPoint(302, 218));
        QVERIFY(f.shown.isEmpty());
    }

    // The place of the pop-ups on an available area, and the area of the screen holding most
    // of the main window (the primary screen's when it is on none).
    void thePlaceOfThePopUps()
    {
        QCOMPARE(NoticePopupPlace(QRect(0, 0, 1280, 800)), QPoint(978, 582));
        QCOMPARE(NoticePopupPlace(QRect(1280, 30, 1024, 738)), QPoint(2002, 550)); // a second screen, a task bar at the top
        QCOMPARE(NoticePopupPlace(QRect(0, 0, 200, 150)), QPoint(0, 0));          // never off the area
        const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
        const QList<QRect> areas{QRect(0, 0, 1280, 770), QRect(1280, 0, 1024, 740)};
        QCOMPARE(AvailableAreaUnder(QRect(100, 100, 1024, 700), screens, areas), areas[0]);
        QCOMPARE(AvailableAreaUnder(QRect(1100, 115, 1024, 700), screens, areas), areas[1]); // more on the second
        QCOMPARE(AvailableAreaUnder(QRect(256, 115, 1024, 700), screens, areas), areas[0]);  // 15 px below the first
        QCOMPARE(AvailableAreaUnder(QRect(5000, 5000, 1024, 700), screens, areas), areas[0]); // on none
    }

    // A pop-up left alone closes and its message stays unread; a pop-up that comes while a
    // modal dialog is open sits on that dialog and its buttons still work there.
    void thePopUpWorksDuringAModalDialog()
    {
        Fixture f;
        QVERIFY(f.start());
        TForm_OA_Notice_Prompt::LifetimeMs() = 50;
        f.sendFrom(*f.designerLine, f.designer, QStringLiteral("无人理会"), {f.clerk});
        std::optional<PolledNotice> n = f.poll();
        QVERIFY(n);
        QPointer<TForm_OA_Notice_Prompt> left = popUp(*n);
        QTRY_VERIFY(left.isNull());
        QCOMPARE(f.scalar(QStringLiteral("select state from oa_notice where noticeid=?1"), {n->noticeId}), 0);
        TForm_OA_Notice_Prompt::LifetimeMs() = 15000;

        f.sendFrom(*f.designerLine, f.designer, QStringLiteral("对话框中"), {f.clerk});
        n = f.poll();
        QVERIFY(n);
        QDialog modal;
        QPointer<TForm_OA_Notice_Prompt> p;
        bool onTheDialog = false;
        QTimer::singleShot(0, &modal, [&] {
            p = popUp(*n);
            onTheDialog = QApplication::activeModalWidget() == &modal && p->parentWidget() == &modal && p->isVisible()
                          && QTest::qWaitForWindowExposed(p);
            // A click as the window system delivers it: dropped when the modal dialog blocks it.
            QTest::mouseClick(p->SpeedButton1, Qt::LeftButton); // 回复: read, and the compose dialog opens as the reply
            modal.accept();
        });
        modal.exec();
        QVERIFY(onTheDialog);
        QTRY_VERIFY(p.isNull());
        QCOMPARE(f.scalar(QStringLiteral("select state from oa_notice where noticeid=?1"), {n->noticeId}), 1);
        TForm_OA_Notice_Prompt::LifetimeMs() = 15000;
        // The reply: the sender ticked and shown online, the title prefilled.
        TForm_OA_Notice_SendReply *reply = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TForm_OA_Notice_SendReply *>(w); d && d->isVisible())
                reply = d;
        QVERIFY(reply);
        QCOMPARE(reply->Edit1->text(), QStringLiteral("回复---对话框中"));
        QCOMPARE(reply->CheckedIds(), QList<int>{f.designer});
        bool designerOnline = false;
        for (int i = 0; i < reply->ListView1->topLevelItemCount(); ++i)
            if (reply->ListView1->topLevelItem(i)->text(2) == QString::number(f.designer))
                designerOnline = reply->ListView1->topLevelItem(i)->text(1) == QStringLiteral("在线");
        QVERIFY(designerOnline);
        for (int i = 0; i < reply->ListView1->topLevelItemCount(); ++i)
            QVERIFY(reply->ListView1->topLevelItem(i)->text(2) != QString::number(f.clerk)); // never himself
        QVERIFY(reply->Send());
        QCOMPARE(f.shown.value(0), QStringLiteral("消息发送成功！"));
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from oa_notice where flag=1 and recerid=?1 and senderid=?2 and title='回复---对话框中'"),
                          {f.designer, f.clerk}),
                 1);
    }

    // A reply to a title of 50 characters goes out clipped to 50, never refused or cut by
    // the server.
    void aReplyToALongTitleIsSentClipped()
    {
        Fixture f;
        QVERIFY(f.start());
        TForm_OA_Notice_SendReply d;
        d.SendReplyMode = 1;
        d.Reply = {QString(50, QChar(u'题')), QStringLiteral("内容"), QStringLiteral("设计"), QStringLiteral("2026-01-02 03:04:05"), f.designer};
        d.show();
        QCOMPARE(int(d.Edit1->text().size()), 50);
        QVERIFY(d.Send());
        QCOMPARE(f.scalar(QStringLiteral("select length(title) from oa_notice where flag=1 and recerid=?1"), {f.designer}), 50);
    }

    // The notice sound: notice.wav of the application folder, which a fresh folder gets from
    // the client (a short tone) and a shop's own sound keeps; every pop-up stops the sound
    // still playing before it plays, and closing a pop-up stops it.
    void theNoticeSoundIsTheApplicationFolders()
    {
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("notice.wav"));
        QCOMPARE(InstallNoticeSound(folder.path()), QString());
        QFile wav(file);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        wav.close();
        // A RIFF/WAVE file of 16-bit PCM, mono, 22050 per second, half a second long.
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        const auto le = [&](int at, int size) {
            quint32 v = 0;
            for (int i = size - 1; i >= 0; --i)
                v = v << 8 | quint8(bytes.at(at + i));
            return v;
        };
        QCOMPARE(le(20, 2), 1u);     // PCM
        QCOMPARE(le(22, 2), 1u);     // one channel
        QCOMPARE(le(24, 4), 22050u); // per second
        QCOMPARE(le(34, 2), 16u);    // bits
        const qsizetype data = bytes.indexOf("data");
        QVERIFY(data > 0);
        const double seconds = le(int(data) + 4, 4) / (22050.0 * 2);
        QVERIFY2(seconds > 0.3 && seconds < 1.0, qPrintable(QString::number(seconds)));
        // A sound of the shop's own stays.
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write("our own");
        wav.close();
        QCOMPARE(InstallNoticeSound(folder.path()), QString());
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QCOMPARE(wav.readAll(), QByteArray("our own"));
        wav.close();

        Fixture f;
        QVERIFY(f.start());
        const QString appDir = signIn().AppDir;
        signIn().AppDir = folder.path();
        QStringList heard;
        const NoticeSoundPlayer before = ReplaceNoticeSoundPlayer(
            {[&](const QString &path) { heard << QStringLiteral("play ") + path; }, [&] { heard << QStringLiteral("stop"); }});
        QPointer<TForm_OA_Notice_Prompt> first = TForm_OA_Notice_Prompt::ShowNotice(QStringLiteral("一"), QStringLiteral("一"), f.designer,
                                                                                    QStringLiteral("设计"), QStringLiteral("2026-01-02 03:04:05"), 1);
        QCOMPARE(heard, (QStringList{QStringLiteral("stop"), QStringLiteral("play ") + file}));
        heard.clear();
        QPointer<TForm_OA_Notice_Prompt> second = TForm_OA_Notice_Prompt::ShowNotice(QStringLiteral("二"), QStringLiteral("二"), f.designer,
                                                                                     QStringLiteral("设计"), QStringLiteral("2026-01-02 03:04:06"), 2);
        QCOMPARE(heard, (QStringList{QStringLiteral("stop"), QStringLiteral("play ") + file}));
        heard.clear();
        second->close();
        QCOMPARE(heard, QStringList{QStringLiteral("stop")});
        first->close();
        ReplaceNoticeSoundPlayer(before);
        signIn().AppDir = appDir;
    }

    // The text of a message stops at 500 characters however it comes in: typed, pasted, or
    // typed into a text that is full.
    void theTextOfAMessageStopsAt500Characters()
    {
        Fixture f;
        QVERIFY(f.start());
        TForm_OA_Notice_SendReply d;
        d.SendReplyMode = -1;
        d.show();
        d.Memo1->setFocus();
        QTest::keyClicks(d.Memo1, QString(490, QLatin1Char('a')));
        QTest::keyClicks(d.Memo1, QStringLiteral("bbbbbbbbbbbbbbbbbbbb"));
        QCOMPARE(d.Memo1->toPlainText(), QString(490, QLatin1Char('a')) + QString(10, QLatin1Char('b')));
        QTest::keyClicks(d.Memo1, QStringLiteral("c"));
        QCOMPARE(int(d.Memo1->toPlainText().size()), 500);
        // A deletion makes room again; a paste fills it up to the limit.
        QTest::keyClick(d.Memo1, Qt::Key_Backspace);
        QTest::keyClick(d.Memo1, Qt::Key_Backspace);
        d.Memo1->insertPlainText(QStringLiteral("xyz"));
        QCOMPARE(d.Memo1->toPlainText(), QString(490, QLatin1Char('a')) + QString(8, QLatin1Char('b')) + QStringLiteral("xy"));
        // Typed in the middle: the text after the caret stays.
        QTextCursor c = d.Memo1->textCursor();
        c.setPosition(5);
        d.Memo1->setTextCursor(c);
        QTest::keyClick(d.Memo1, Qt::Key_Delete);
        QTest::keyClicks(d.Memo1, QStringLiteral("QR"));
        QCOMPARE(d.Memo1->toPlainText().left(7), QStringLiteral("aaaaaQa"));
        QVERIFY(d.Memo1->toPlainText().endsWith(QStringLiteral("xy")));
        QCOMPARE(int(d.Memo1->toPlainText().size()), 500);
    }

    // The mailbox: today's inbox of the clerk; 已读 marks read; the search and 全部删除 after
    // it reach the clerk's own mail alone, never the third operator's nor the designer's.
    void theMailboxReadsAndDeletesOnlyTheOperatorsOwnMail()
    {
        Fixture f;
        QVERIFY(f.start());
        f.sendFrom(*f.designerLine, f.designer, QStringLiteral("给柜台"), {f.clerk});
        f.sendFrom(*f.designerLine, f.designer, QStringLiteral("给第三人"), {f.third});
        f.sendFrom(*f.thirdLine, f.third, QStringLiteral("第三人给设计"), {f.designer});
        TForm_OA_Notice box;
        box.show();
        QCOMPARE(titles(box), QStringList{QStringLiteral("给柜台")});
        box.selectRow(0);
        QCOMPARE(box.DBMemo1->toPlainText(), QStringLiteral("给柜台的内容"));
        // A click elsewhere does not mark it read; one on 已读 does.
        QVERIFY(!box.MarkRead(0, 3));
        QVERIFY(box.MarkRead(0, 0));
        QVERIFY(!box.MarkRead(0, 0));
        QCOMPARE(box.fieldValue(0, QStringLiteral("state")).toInt(), 1);
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from oa_notice where flag=1 and state=1")), 1);
        f.sendFrom(*f.thirdLine, f.third, QStringLiteral("再给设计"), {f.designer});
        // The search within no folder: the clerk's mail alone.
        box.Edit1->setText(QStringLiteral("给"));
        box.SpeedButton3->click();
        QCOMPARE(titles(box), QStringList{QStringLiteral("给柜台")});
        // 删除 of one row asks in the words of 全部删除 and takes that row alone.
        f.sendFrom(*f.designerLine, f.designer, QStringLiteral("给柜台二"), {f.clerk});
        box.SpeedButton3->click();
        QCOMPARE(box.listRowCount(), 2);
        f.shown.clear();
        box.selectRow(0);
        const QString gone = box.fieldText(0, QStringLiteral("title"));
        box.SpBtDeleteClick();
        QCOMPARE(f.shown, QStringList{QStringLiteral("是否确定删除所有数据？")});
        QCOMPARE(box.listRowCount(), 1);
        QVERIFY(box.fieldText(0, QStringLiteral("title")) != gone);
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from oa_notice where recerid=?1 and flag=1"), {f.clerk}), 1);
        // 全部删除 of what the search lists; the other operators' copies stay.
        box.N4->trigger();
        QCOMPARE(box.listRowCount(), 0);
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from oa_notice where recerid=?1 and flag=1"), {f.clerk}), 0);
        QCOMPARE(f.scalar(QStringLiteral("select count(*) from oa_notice")), 8);
        // 刷新 reads the same condition again.
        box.N6->trigger();
        QCOMPARE(box.listRowCount(), 0);
        // The tree's 发件箱 lists the clerk's sent mail, to which he does not reply.
        TForm_OA_Notice_SendReply compose;
        compose.SendReplyMode = -1;
        compose.show();
        compose.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
        compose.Edit1->setText(QStringLiteral("发出的"));
        compose.Memo1->setPlainText(QStringLiteral("内容"));
        QVERIFY(compose.Send());
        const QModelIndex outbox = box.TreeView1->model()->index(1, 0);
        box.TreeView1->setCurrentIndex(outbox);
        box.TreeView1Click();
        QCOMPARE(titles(box), QStringList{QStringLiteral("发出的")});
        f.shown.clear();
        box.selectRow(0);
        box.SpBtEditClick();
        QCOMPARE(f.shown, QStringList{QStringLiteral("该消息由您发出，不需回复！")});
    }
};

QTEST_MAIN(TstMessages)
#include "tst_messages.moc"
