// What became of a message, as 短信查询 shows it: queued by the manual dialog against a real
// server that sends through the real SMS daemon (gammu-smsd) with the dummy phone, the window
// shows 短信状态 已发送 with its 发送时间, and after the delivery report its 接收时间; a number
// the daemon may not be given shows 发送失败. The values are the server's, shown as they are.
#include "dummysms.h"
#include "modal.h"
#include "signedclient.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/office/sms/Oa_sms_query1.h"
#include "client/office/sms/Oa_sms_send1.h"
#include "core/database.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>

using namespace xh::client;

class TstSmsDelivery : public QObject {
    Q_OBJECT

    xh::test::DummySms sms; // outlives the server, which runs its daemon
    xh::test::SignedClient signedIn;
    QTemporaryDir appDir;
    QStringList told;
    std::unique_ptr<ScopedDialogAnswerer> answers;

    xh::server::Database &db() { return signedIn.server->db(); }
    QString field(const QString &mobile, const char *column)
    {
        return db().scalar(QStringLiteral("select %1 from oa_sms where mobile=?1").arg(QLatin1String(column)), {mobile}).toString();
    }
    // The cell of the row whose 接收号码 is the number, in the column of the caption.
    static QString cell(const TForm_OA_Sms_Query1 &q, const QString &mobile, const QString &caption)
    {
        const QAbstractItemModel *m = q.ListView1->model();
        int column = -1, numbers = -1;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString h = m->headerData(c, Qt::Horizontal).toString();
            if (h == caption)
                column = c;
            if (h == QStringLiteral("接收号码"))
                numbers = c;
        }
        for (int r = 0; r < m->rowCount(); ++r)
            if (column >= 0 && numbers >= 0 && m->index(r, numbers).data().toString() == mobile)
                return m->index(r, column).data().toString();
        return QStringLiteral("<no cell>");
    }

private slots:
    void initTestCase()
    {
        xh::test::prepareAppFolder(appDir);
        signedIn.dm->setLocalFolder(appDir.path());
        signIn().AppDir = appDir.path();
        signedIn.server = std::make_unique<xh::test::TestServer>(sms.settings());
        QVERIFY(signedIn.signInAs());
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员"); // as his login gives him
        answers = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            told << r.text;
            return true;
        });
    }
    void cleanupTestCase() { answers.reset(); }

    void theQueryShowsWhatBecameOfTheMessages()
    {
        TForm_OA_Sms_Send1 manual(nullptr);
        manual.show();
        for (const char *mobile : {"13800138000", "138-0013-8000"}) {
            manual.Edit5->setText(QString::fromLatin1(mobile));
            manual.Edit2->setText(QStringLiteral("张三"));
            manual.Memo1->setPlainText(QStringLiteral("您的样图已完成"));
            manual.BitBtn2->click();
        }
        QCOMPARE(told, (QStringList{QStringLiteral("加入发送队列成功！"), QStringLiteral("加入发送队列成功！")}));
        QTRY_VERIFY_WITH_TIMEOUT(field(QStringLiteral("13800138000"), "state") == QLatin1String("1")
                                     && field(QStringLiteral("138-0013-8000"), "state") == QLatin1String("2"),
                                 30000);

        TForm_OA_Sms_Query1 query;
        query.show();
        QCOMPARE(query.listRowCount(), 2);
        QCOMPARE(cell(query, QStringLiteral("13800138000"), QStringLiteral("短信状态")), QStringLiteral("已发送"));
        const QString sent = field(QStringLiteral("13800138000"), "senddate");
        QVERIFY(!sent.isEmpty());
        QCOMPARE(cell(query, QStringLiteral("13800138000"), QStringLiteral("发送时间")), sent);
        QCOMPARE(cell(query, QStringLiteral("13800138000"), QStringLiteral("接收时间")), QString());
        QCOMPARE(cell(query, QStringLiteral("138-0013-8000"), QStringLiteral("短信状态")), QStringLiteral("发送失败"));
        QCOMPARE(cell(query, QStringLiteral("138-0013-8000"), QStringLiteral("发送时间")), QString());

        // The network reports the first delivered: 刷新 shows when.
        sms.deliverReport(QStringLiteral("13800138000"), 255, QStringLiteral("Delivered"));
        QTRY_VERIFY_WITH_TIMEOUT(!field(QStringLiteral("13800138000"), "recdate").isEmpty(), 30000);
        query.RefreshClick();
        QCOMPARE(cell(query, QStringLiteral("13800138000"), QStringLiteral("接收时间")), field(QStringLiteral("13800138000"), "recdate"));
        QCOMPARE(cell(query, QStringLiteral("13800138000"), QStringLiteral("短信状态")), QStringLiteral("已发送"));
    }
};

QTEST_MAIN(TstSmsDelivery)
#include "tst_smsdelivery.moc"
