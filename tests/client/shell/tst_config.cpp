// The settings editor: the row checks, the save through AA_EditBill module 100 (or no
// call at all), and the server numbering by the saved rule.
#include "guiinput.h"
#include "shellsession.h"

#include "client/foundation/helpers/Program.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/shell/Xt_config.h"
#include "platform/localdb/SecretStore.h"
#include "testday.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

using namespace xh::client;
using namespace shelltest;

namespace {
const QString kYesNo = QStringLiteral("1---是   0---否");
const QString kDecimals = QStringLiteral("-1---自动   0---不保留小数   1---1位小数   2---2位小数   3---3位小数   4---4位小数");
} // namespace

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
    }

    void settingChecks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("kept");
        const QString pageRemark = QStringLiteral("每页记录数（1-1000）");
        QTest::newRow("yes/no 1") << "printpreview" << kYesNo << "1" << "1";
        QTest::newRow("yes/no 0") << "printpreview" << kYesNo << "0" << "0";
        QTest::newRow("yes/no other") << "printpreview" << kYesNo << "5" << "1";
        QTest::newRow("page 0") << "pagesize" << pageRemark << "0" << "30";
        QTest::newRow("page 1001") << "pagesize" << pageRemark << "1001" << "30";
        QTest::newRow("page 1000") << "pagesize" << pageRemark << "1000" << "1000";
        QTest::newRow("page 1") << "pagesize" << pageRemark << "1" << "1";
        QTest::newRow("page 0012") << "pagesize" << pageRemark << "0012" << "12";
        QTest::newRow("page letters") << "pagesize" << pageRemark << "abc" << "30";
        QTest::newRow("other key same remark") << "softname" << pageRemark << "0" << "0";
        QTest::newRow("decimals -1") << "amtpoint" << kDecimals << "-1" << "-1";
        QTest::newRow("decimals 4") << "amtpoint" << kDecimals << "4" << "4";
        QTest::newRow("decimals 5") << "amtpoint" << kDecimals << "5" << "2";
        QTest::newRow("decimals -2") << "acreagepoint" << kDecimals << "-2" << "2";
        QTest::newRow("ahead -3") << "chargeahead" << "账款提醒" << "-3" << "0";
        QTest::newRow("ahead 2.5") << "birthdayahead" << "生日提醒" << "2.5" << "2.5";
        QTest::newRow("ahead letters") << "otahead" << "外协收货提醒" << "abc" << "0";
        QTest::newRow("server path as typed") << "picpath" << "服务器电脑上路径" << "/srv/pics" << "/srv/pics";
    }
    void settingChecks()
    {
        QFETCH(QString, key);
        QFETCH(QString, remark);
        QFETCH(QString, value);
        QFETCH(QString, kept);
        QCOMPARE(CheckedSettingValue(key, remark, value), kept);
    }

    void billExamples_data()
    {
        QTest::addColumn<QString>("codetype");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("dateseparator");
        QTest::addColumn<QString>("startno");
        QTest::addColumn<QString>("example");
        QTest::newRow("year month day, date separator") << "年月日" << "-" << true << "0001" << "CD-2009-12-03-0001";
        QTest::newRow("year month day") << "年月日" << "-" << false << "0001" << "CD-20091203-0001";
        QTest::newRow("no separator") << "年月日" << "" << true << "0001" << "CD200912030001";
        QTest::newRow("typed by hand") << "日月年" << "-" << true << "0001" << "CD-0001";
        QTest::newRow("custom") << "自定义" << "." << true << "001" << "CD.001";
        QTest::newRow("year") << "年" << "-" << true << "01" << "CD-2009-01";
        QTest::newRow("year month") << "年月" << "." << true << "001" << "CD.2009.12.001";
        QTest::newRow("month year") << "月年" << "-" << false << "0001" << "CD-122009-0001";
        QTest::newRow("month day year") << "月日年" << "-" << true << "0001" << "CD-12-03-2009-0001";
        QTest::newRow("unknown start") << "年" << "" << false << "12" << "CD20090001";
    }
    void billExamples()
    {
        QFETCH(QString, codetype);
        QFETCH(QString, separator);
        QFETCH(bool, dateseparator);
        QFETCH(QString, startno);
        QFETCH(QString, example);
        const BillRule r = CheckedBillRule({QStringLiteral("CD"), codetype, separator, startno, dateseparator});
        QCOMPARE(BillCodeExample(r, QDate(2009, 12, 3)), example);
    }

    void requests()
    {
        auto texts = [](const QJsonArray &a) {
            QStringList out;
            for (const QJsonValue &v : a)
                out << v.toString();
            return out;
        };
        QCOMPARE(texts(SettingsRowsRequest()), (QStringList{"0", "xt_accountset", "*", "remark asc,cfgkey asc", "1", "typeflag=0"}));
        QCOMPARE(texts(BillConfigRowsRequest()), (QStringList{"0", "xt_billconfig", "*", "billconfigid asc", "1", ""}));
        QCOMPARE(texts(SettingsSaveHeader(7)), (QStringList{"100", "0", "0", "0", "", "", "", "7", "0", "0", "2"}));
    }

    void saveWithoutChangeMakesNoCall()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        const int before = s.srv->db().scalar(QStringLiteral("select count(*) from xt_log")).toInt();
        TForm_XT_Config f;
        f.show();
        QVERIFY(f.isMaximized()); // every column, 说明 too, in view
        QVERIFY(f.ClientDataSet2->recordCount() >= 23);
        QVERIFY(f.ClientDataSet6->recordCount() >= 17);
        f.BitBtn4->click();
        QVERIFY(!f.isVisible());
        QVERIFY(!f.SettingsSaved);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select count(*) from xt_log")).toInt(), before);
        s.stop();
    }

    void saveSendsUpdatesAndNumbersByRule()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        TForm_XT_Config f;
        f.show();
        auto *ds = f.ClientDataSet2;
        QVERIFY(ds->locate(QStringLiteral("cfgkey"), QStringLiteral("pagesize")));
        ds->edit();
        ds->setValue(QStringLiteral("cfgvalues"), QStringLiteral("5000"));
        QVERIFY(ds->post());
        QCOMPARE(ds->asString(QStringLiteral("cfgvalues")), QStringLiteral("30")); // unchanged: not logged
        QVERIFY(ds->locate(QStringLiteral("cfgkey"), QStringLiteral("pagesize")));
        ds->edit();
        ds->setValue(QStringLiteral("cfgvalues"), QStringLiteral("050"));
        QVERIFY(ds->post());
        QVERIFY(ds->locate(QStringLiteral("cfgkey"), QStringLiteral("amtpoint")));
        ds->edit();
        ds->setValue(QStringLiteral("cfgvalues"), QStringLiteral("-1"));
        QVERIFY(ds->post());

        auto *rules = f.ClientDataSet6;
        QVERIFY(rules->locate(QStringLiteral("billconfigid"), 4));
        rules->edit();
        rules->setValue(QStringLiteral("separator"), QStringLiteral("-"));
        rules->setValue(QStringLiteral("startno"), QStringLiteral("001"));
        QVERIFY(rules->post());
        f.DBGridEh6DblClick(f.DBGridEh6->model()->index(rules->currentRow(), 6)); // 日期包含分隔符
        QVERIFY(rules->asBoolean(QStringLiteral("dateseparator")));
        const QDate today = xh::test::testDay();
        const QString sample = QStringLiteral("CD-") + today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("-001");
        QCOMPARE(rules->asString(QStringLiteral("example")), sample);

        f.BitBtn4->click();
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
        QVERIFY(f.SettingsSaved);
        auto &db = s.srv->db();
        QCOMPARE(db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='pagesize'")).toString(), QStringLiteral("50"));
        QCOMPARE(db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='amtpoint'")).toString(), QStringLiteral("-1"));
        QCOMPARE(db.scalar(QStringLiteral("select example from xt_billconfig where billconfigid=4")).toString(), sample);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from xt_accountset")).toInt(), 24);
        QCOMPARE(NewBillCode(4), sample);
        s.stop();
    }

    // 图片存放目录 is typed into its 值 cell as a folder of the server's machine: a folder is
    // saved and the server keeps the account set's files under it; cleared, or longer than 100
    // characters, it is refused where it was typed in the window's words, nothing sent and the
    // window open; a folder the server cannot use is refused in the server's words.
    void theServerFolderIsCheckedWhereItIsTyped()
    {
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        Boxes boxes;
        auto &db = s.srv->db();
        const QString stored = QStringLiteral("select cfgvalues from xt_accountset where cfgkey='picpath'");
        const QString calls = QStringLiteral("select count(*) from xt_log");
        // F2 on the row's 值 cell, the text typed over what it holds, Enter (the row found first,
        // unless a refusal left it the current one).
        const auto type = [](TForm_XT_Config &f, const QString &text) {
            if (f.ClientDataSet2->asString(QStringLiteral("cfgkey")) != QLatin1String("picpath"))
                QVERIFY(f.ClientDataSet2->locate(QStringLiteral("cfgkey"), QStringLiteral("picpath")));
            const QModelIndex cell = f.DBGridEh2->model()->index(f.ClientDataSet2->currentRow(), 1);
            f.DBGridEh2->scrollTo(cell);
            QTest::mouseClick(f.DBGridEh2->viewport(), Qt::LeftButton, {}, f.DBGridEh2->visualRect(cell).center());
            QTest::keyClick(f.DBGridEh2, Qt::Key_F2);
            auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(edit);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            xh::test::typeText(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        };
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("图片"));
        {
            TForm_XT_Config f;
            f.show();
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            type(f, folder);
            QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
            QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('|'))));
            QVERIFY(f.SettingsSaved);
            QCOMPARE(db.scalar(stored).toString(), folder);
            QVERIFY(QFileInfo(folder).isDir());
        }
        TForm_XT_Config f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const int before = db.scalar(calls).toInt();
        for (const auto &[typed, said] : {std::pair{QString(), QStringLiteral("路径不能为空，请重新选择！")},
                                          std::pair{QStringLiteral("/") + QString(100, QLatin1Char('p')), QStringLiteral("路径太长，请重新选择！")}}) {
            type(f, typed);
            QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
            QCOMPARE(boxes.texts, QStringList{said});
            boxes.texts.clear();
            QVERIFY(f.isVisible());
            QVERIFY(!f.SettingsSaved);
            QCOMPARE(db.scalar(calls).toInt(), before);
        }
        // 100 characters go to the server, which tells why it cannot keep files there.
        type(f, QStringLiteral("pictures") + QString(92, QLatin1Char('p')));
        QTest::mouseClick(f.BitBtn4, Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("图片存放目录必须是服务器电脑上的完整路径，请重新输入！")});
        QVERIFY(f.isVisible());
        QVERIFY(!f.SettingsSaved);
        QCOMPARE(db.scalar(stored).toString(), folder);
        s.stop();
    }

    void operatorIsRefused()
    {
        Session s;
        s.start();
        const int op = s.srv->addOperator(QStringLiteral("小王"), QStringLiteral("pw-1234"));
        s.login(op, QStringLiteral("pw-1234"));
        {
            // The numbering rules are the administrators' to read: the window tells so.
            Boxes refused;
            TForm_XT_Config shown;
            shown.show();
            QCOMPARE(refused.texts.size(), 1);
        }
        // The window an administrator opened, then the operator signed in: his save is refused.
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        TForm_XT_Config f;
        f.show();
        s.login(op, QStringLiteral("pw-1234"));
        Boxes boxes;
        QVERIFY(f.ClientDataSet2->locate(QStringLiteral("cfgkey"), QStringLiteral("pagesize")));
        f.ClientDataSet2->edit();
        f.ClientDataSet2->setValue(QStringLiteral("cfgvalues"), QStringLiteral("40"));
        QVERIFY(f.ClientDataSet2->post());
        f.BitBtn4->click();
        QVERIFY(!f.SettingsSaved);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(s.srv->db().scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='pagesize'")).toString(), QStringLiteral("30"));
        s.stop();
    }
};

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
