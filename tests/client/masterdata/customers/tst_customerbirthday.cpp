// 客户生日提醒 against the real server with its clock on 2024-12-28: which customers the
// days ahead list, in code order, with the navigation page's count agreeing; an unusable
// setting; a failed load; the export and SMS rights; the navigation link that opens it.
#include "customerfixture.h"
#include "windowhost.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Rights.h"
#include "client/masterdata/customers/Aa_customer_birthday.h"
#include "client/masterdata/customers/CustomerBirthdayCalls.h"
#include "client/masterdata/customers/CustomersRegistration.h"
#include "common/rightcodes.h"
#include "platform/office/FileOpener.h"

#include <QAction>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace xh::client;

namespace {

QStringList birthdayCodes(const ListFrame &list)
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, QStringLiteral("tablecode"));
    return out;
}

struct BirthdayBoxes {
    BirthdayBoxes()
        : scope([this](const DialogRequest &r) {
              shown << r;
              return true;
          })
    {
    }
    QStringList texts() const
    {
        QStringList t;
        for (const DialogRequest &r : shown)
            t << r.text;
        return t;
    }
    QList<DialogRequest> shown;
    ScopedDialogAnswerer scope;
};

class NoFileOpened : public xh::office::FileOpener {
public:
    QStringList opened;
    bool openFile(const QString &path) override
    {
        opened << path;
        return true;
    }
};

const QString ExportRefusal =
    kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->基础数据->客户目录中添加【导出】权限！");

} // namespace

class TstCustomerBirthday : public QObject {
    Q_OBJECT

private:
    QDateTime now = QDateTime(QDate(2024, 12, 28), QTime(10, 0));
    std::unique_ptr<xh::test::CustomerFixture> f;
    // Set by a test that changes more than the setting: the next test starts on a fresh server.
    bool dirty = true;

    void setAhead(const QString &value)
    {
        if (value == QLatin1String("<missing>")) {
            dirty = true;
            f->db().exec(QStringLiteral("delete from xt_accountset where cfgkey='birthdayahead'"));
        } else {
            f->db().exec(QStringLiteral("update xt_accountset set cfgvalues=?1 where cfgkey='birthdayahead'"), {value});
        }
    }

    qint64 navigationCount()
    {
        const xh::DataSet counts = ShareDM1->ServerProxy().RE_AllReport(
            xh::transport::textArray({"100", "0", "", "", "", "", "0", "0"}));
        return counts.value(0, QStringLiteral("CustomerBirthday")).toLongLong();
    }

    void asClerk(const QString &rights)
    {
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = rights;
    }

private slots:
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        if (!dirty)
            return;
        dirty = false;
        f.reset();
        f = std::make_unique<xh::test::CustomerFixture>([this](xh::server::ServerConfig &c) { c.clock = [this] { return now; }; });
        // Today, in two days, in ten days; over the new year in five and eight days; a
        // stopped customer's and one without a birthday. The code order is not the key order.
        f->db().execScript(QStringLiteral(
            "update aa_company set birthday='1984-12-28' where tablecode='KH0005';"
            "update aa_company set birthday='1976-12-30' where tablecode='KH0003';"
            "update aa_company set birthday='1972-01-07' where tablecode='KH0006';"
            "insert into aa_company (companyid, tablecode, name, customer, birthday, useflag) values "
            "(901, 'KH0000', '一月二日', 1, '1990-01-02', 0), (902, 'KH0902', '一月五日', 1, '1990-01-05', 0),"
            "(903, 'KH0903', '停用客户', 1, '1980-12-28', 1), (904, 'KH0904', '无生日', 1, null, 0);"));
    }
    void cleanupTestCase() { f.reset(); }

    void listsTheBirthdaysAhead_data()
    {
        QTest::addColumn<QString>("ahead");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QStringList>("codes");
        // 1990-01-02 falls in 2025, within the week; 1990-01-05 does not.
        QTest::newRow("a week over the new year") << "7" << qint64(7) << QStringList{"KH0000", "KH0003", "KH0005"};
        QTest::newRow("today only") << "0" << qint64(0) << QStringList{"KH0005"};
        QTest::newRow("ten days") << "10" << qint64(10) << QStringList{"KH0000", "KH0003", "KH0005", "KH0006", "KH0902"};
        QTest::newRow("blanks around") << " 7 " << qint64(7) << QStringList{"KH0000", "KH0003", "KH0005"};
        // A setting that is no whole number of at least 0 counts as 3 days, as the count does.
        for (const char *bad : {"abc", "-2", "2.5", "", "<missing>"})
            QTest::newRow(qPrintable(QStringLiteral("unusable '%1'").arg(QLatin1String(bad))))
                << QString::fromLatin1(bad) << qint64(3) << QStringList{"KH0003", "KH0005"};
    }
    void listsTheBirthdaysAhead()
    {
        QFETCH(QString, ahead);
        QFETCH(qint64, days);
        QFETCH(QStringList, codes);
        setAhead(ahead);
        TForm_AA_Customer_Birthday list;
        list.show();
        QCOMPARE(list.AheadDays(), days);
        QCOMPARE(list.ListCondition, CustomerBirthdayCondition(days));
        QCOMPARE(birthdayCodes(list), codes);
        QCOMPARE(list.StatusBar1->panelCount(), 3);
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(codes.size()));
        QCOMPARE(list.StatusBar1->panelText(1), QStringLiteral("当前行：1"));
        QCOMPARE(list.StatusBar1->panelText(2), QStringLiteral("已勾选：0"));
        // The navigation page counts exactly the rows the list shows.
        QCOMPARE(navigationCount(), qint64(codes.size()));
    }

    void conditionAndSettingRequest()
    {
        QCOMPARE(CustomerBirthdayCondition(7),
                 QStringLiteral("a.birthday is not null and a.useflag=0 and (dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate(),23)),"
                                "a.birthday) between convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+7,23) or "
                                "dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate()+7,23)),a.birthday) between "
                                "convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+7,23))"));
        QCOMPARE(BirthdayAheadQuery().request(),
                 xh::transport::textArray({"0", "xt_accountset", "cfgvalues", "accountsetid asc", "1", "cfgkey='birthdayahead'"}));
    }

    void emptyListAndTicks()
    {
        dirty = true;
        f->db().exec(QStringLiteral("update aa_company set birthday=null"));
        TForm_AA_Customer_Birthday empty;
        empty.show();
        QCOMPARE(empty.listRowCount(), 0);
        QCOMPARE(empty.StatusBar1->panelText(0), QStringLiteral("总记录：0"));
        QCOMPARE(empty.StatusBar1->panelText(1), QStringLiteral("当前行：0"));

        setAhead(QStringLiteral("10"));
        f->db().exec(QStringLiteral("update aa_company set birthday='1972-01-07' where tablecode='KH0006'"));
        f->db().exec(QStringLiteral("update aa_company set birthday='1984-12-28' where tablecode='KH0005'"));
        TForm_AA_Customer_Birthday list;
        list.show();
        QCOMPARE(birthdayCodes(list), (QStringList{"KH0005", "KH0006"}));
        list.N16->trigger();
        QCOMPARE(list.StatusBar1->panelText(2), QStringLiteral("已勾选：2"));
        list.N4->trigger();
        QCOMPARE(list.TickedCount(), 0);
        list.setTicked(1, true);
        list.N6->trigger(); // 刷新 reads the rows again under the same condition
        QCOMPARE(list.TickedCount(), 0);
        QCOMPARE(list.listRowCount(), 2);
        // The pop-up holds 刷新 and the ticks; the export is the 导出 button.
        QVERIFY(!list.ExportAction->isVisible());
        QVERIFY(!list.GridConfigAction->isVisible());
        QVERIFY(list.isMaximized() || list.windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(list.minimumSize(), QSize(835, 500));
    }

    // A load the server refuses is reported and the rows on screen stay.
    void failedLoadIsReportedAndKeepsTheRows()
    {
        dirty = true;
        setAhead(QStringLiteral("7"));
        TForm_AA_Customer_Birthday list;
        list.show();
        QCOMPARE(list.listRowCount(), 3);
        f->db().exec(QStringLiteral("drop view v_aa_customerlist"));
        BirthdayBoxes boxes;
        list.N6->trigger();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("读取数据失败！")});
        QVERIFY2(boxes.shown.first().details.contains(QStringLiteral("v_aa_customerlist")), qPrintable(boxes.shown.first().details));
        QCOMPARE(birthdayCodes(list), (QStringList{"KH0000", "KH0003", "KH0005"}));
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：3"));
    }

    void exportNeedsItsRight()
    {
        setAhead(QStringLiteral("7"));
        asClerk(QStringLiteral("0101103"));
        NoFileOpened opener;
        xh::office::ScopedFileOpener scope(&opener);
        TForm_AA_Customer_Birthday list;
        list.show();
        BirthdayBoxes boxes;
        list.SpeedButton2->click();
        QCOMPARE(boxes.texts(), QStringList{ExportRefusal});
        QVERIFY(opener.opened.isEmpty());
    }

    void smsWaitsForItsWindowAndTakesTheTickedOrSelectedRows()
    {
        setAhead(QStringLiteral("7"));
        {
            TForm_AA_Customer_Birthday list;
            QVERIFY(!list.SpeedButton3->isEnabled());
            QCOMPARE(list.SpeedButton3->text(), QStringLiteral("发送短信"));
        }
        QList<QList<qint64>> sent;
        // The bulk SMS window as the office subsystem will register it.
        Forms().addOpener(Openable::CustomerMessages, {OpenMode::New}, [&sent](const OpenRequest &q) {
            sent << q.ids;
            return 0;
        });
        TForm_AA_Customer_Birthday list;
        list.show();
        QVERIFY(list.SpeedButton3->isEnabled());
        list.selectRow(1); // KH0003, nothing ticked: that customer only
        list.SpeedButton3->click();
        list.setTicked(0, true);
        list.setTicked(2, true);
        list.SpeedButton3->click();
        QCOMPARE(sent, (QList<QList<qint64>>{{3}, {901, 5}}));
        // Without the right: the refusal, nothing sent.
        asClerk(QStringLiteral("0101103"));
        BirthdayBoxes boxes;
        list.SpeedButton3->click();
        QCOMPARE(boxes.texts(), QStringList{ExportRefusal});
        QCOMPARE(sent.size(), 2);
        Forms().remove(Openable::CustomerMessages);
    }

    // An operator holding no right at all, on a session of his own, still has his reminder: the
    // customers whose birthday is near, their codes, names and birthdays in the shipped layout,
    // the navigation page counting the same; what else a customer's row holds (his contact, his
    // address, his salesman) the server keeps to the windows of partners.
    void everyOperatorHasTheReminderOfNamesAndBirthdays()
    {
        dirty = true;
        setAhead(QStringLiteral("7"));
        f->signInAsOperator({});
        TForm_AA_Customer_Birthday list;
        list.show();
        QCOMPARE(birthdayCodes(list), (QStringList{"KH0000", "KH0003", "KH0005"}));
        QCOMPARE(list.fieldText(2, QStringLiteral("name")), QStringLiteral("王小明"));
        QVERIFY(list.fieldText(2, QStringLiteral("birthday")).startsWith(QStringLiteral("1984-12-28")));
        for (const char *kept : {"phone", "linkman", "adr", "by_salesman"})
            QCOMPARE(list.fieldText(2, QLatin1String(kept)), QString());
        QCOMPARE(navigationCount(), qint64(3));
        // A reader of partners reads the whole row.
        f->signInAsOperator({xh::rights::right("客户目录", "浏览").text()});
        TForm_AA_Customer_Birthday whole;
        whole.show();
        QCOMPARE(whole.fieldText(2, QStringLiteral("phone")), QStringLiteral("13905910001"));
    }

    // The navigation page's link opens the list modally, for any operator.
    void navigationLinkOpensItModally()
    {
        setAhead(QStringLiteral("0"));
        asClerk(QString());
        FormRegistry r;
        RegisterCustomerForms(r);
        const FormEntry *entry = r.find(QStringLiteral("ShowForm_KHSR"));
        QVERIFY(entry && entry->run && !entry->create);
        xh::test::WindowHost host;
        bool seen = false;
        QStringList codes;
        QWidget *owner = nullptr;
        xh::test::whenModalOpens<TForm_AA_Customer_Birthday>(
            [&](TForm_AA_Customer_Birthday *list) {
                codes = birthdayCodes(*list);
                owner = list->parentWidget();
                list->SpBtClose->click();
            },
            &seen);
        entry->run(host);
        QVERIFY(seen);
        QCOMPARE(codes, QStringList{"KH0005"});
        QCOMPARE(owner, &host.window);
    }
};

QTEST_MAIN(TstCustomerBirthday)
#include "tst_customerbirthday.moc"
