// The main window as xhclient builds it, the administrator signed in through the login dialog
// over a real server on loopback: every entry of the menu bar that opens a window, triggered
// through its own QAction, shows the form the menu table names (a tab, a modal window or a
// window of its own, as the entry opens it) without a failure told; every link of the
// navigation page shows its window. 员工借款开单 and 补充应收应付开单 opened from the menu write
// their bills.
#include "menuwalk.h"
#include "shellsession.h"

#include "client/accounts/loans/Ac_loan.h"
#include "client/accounts/loans/Ac_rebate.h"
#include "client/foundation/forms/Xt_knows.h"
#include "client/pickers/PartnerHeader.h"
#include "client/shell/NoticePoll.h"
#include "client/shell/Welcome.h"
#include "core/database.h"
#include "testday.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

using namespace xh::client;
using namespace shelltest;
using xh::test::ShownAs;

Q_DECLARE_METATYPE(xh::client::MenuOpen)

namespace {

QString shownAsText(ShownAs as)
{
    switch (as) {
    case ShownAs::Child:
        return QStringLiteral("a tab");
    case ShownAs::Modal:
        return QStringLiteral("a modal window");
    case ShownAs::Own:
        return QStringLiteral("a window of its own");
    }
    return {};
}

} // namespace

class TstMenuWalk : public QObject {
    Q_OBJECT

private:
    Session session;
    QPointer<TForm_main> main;

    // Answers every question No and keeps the texts shown.
    struct Told {
        QStringList texts;
        ScopedDialogAnswerer scope{[this](const DialogRequest &r) {
            texts << r.text;
            return false;
        }};
    };
    static QStringList failures(const QStringList &texts)
    {
        QStringList out;
        for (const QString &t : texts)
            if (t.contains(QStringLiteral("失败")) || t.contains(QStringLiteral("错误")))
                out << t;
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(xh::test::StartOnDemoSamples(session, main));
    }
    void cleanupTestCase() { xh::test::StopOnDemoSamples(session, main); }

    void everyMenuEntryShowsItsWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("type");
        QTest::addColumn<MenuOpen>("open");
        const QList<xh::test::MenuWindowEntry> entries = xh::test::MenuWindowEntries();
        for (const xh::test::MenuWindowEntry &e : entries)
            QTest::newRow(qPrintable(e.item + QLatin1Char(' ') + e.caption)) << e.item << e.caption << e.type << e.open;
        // The walk covers the bar: the windows of every menu, not a handful.
        QVERIFY2(entries.size() >= 100, qPrintable(QString::number(entries.size())));
    }
    // The entry triggered as a click on it does: its QAction, which runs the main window's
    // command (the right, the one window per caption, the modal loop).
    void everyMenuEntryShowsItsWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, type);
        QFETCH(MenuOpen, open);
        QAction *action = main->MenuItem(item);
        QVERIFY2(action, "no such item in the menu bar");
        QVERIFY2(action->isVisible() && action->isEnabled(), "the entry is hidden or disabled for the administrator");
        Told told;
        const std::optional<xh::test::ShownWindow> shown = xh::test::windowShownBy(*main, [&] { action->trigger(); });
        QVERIFY2(shown, qPrintable(QStringLiteral("no window shown; told: ") + told.texts.join(QStringLiteral(" | "))));
        QVERIFY2(shown->isForm(type), qPrintable(shown->type + QLatin1Char('/') + shown->name));
        QCOMPARE(shownAsText(shown->as), shownAsText(xh::test::expectedShownAs(open)));
        if (shown->as == ShownAs::Child)
            QCOMPARE(shown->caption, caption);
        QCOMPARE(failures(told.texts), QStringList());
    }

    void everyNavigationLinkShowsItsWindow_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("type");
        for (const xh::test::NavigationLinkEntry &e : xh::test::NavigationLinkEntries())
            QTest::newRow(qPrintable(e.link)) << e.link << e.type;
    }
    // The link followed on the page (what a click on it runs).
    void everyNavigationLinkShowsItsWindow()
    {
        QFETCH(QString, link);
        QFETCH(QString, type);
        auto *page = qobject_cast<TForm_Welcome *>(main->NavigationForm.data());
        QVERIFY(page);
        Told told;
        LinkOutcome outcome = LinkOutcome::Nothing;
        const std::optional<xh::test::ShownWindow> shown =
            xh::test::windowShownBy(*main, [&] { outcome = page->DispatchLink(link); });
        QVERIFY2(outcome == LinkOutcome::Command || outcome == LinkOutcome::Opened, "the link ran nothing");
        QVERIFY2(shown, qPrintable(QStringLiteral("no window shown; told: ") + told.texts.join(QStringLiteral(" | "))));
        QVERIFY2(shown->isForm(type), qPrintable(shown->type + QLatin1Char('/') + shown->name));
        QCOMPARE(failures(told.texts), QStringList());
    }

    // An announcement on the page opens its viewer.
    void anAnnouncementLinkShowsItsViewer()
    {
        const QDateTime now = xh::test::testNow();
        const QString stamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");
        session.srv->db().exec(QStringLiteral("insert into oa_callboard (callboardid, title, content, opid, opdate, startdate, enddate) "
                                              "values (9001, '月底盘点', '本月30日盘点', 1, ?1, ?2, ?3)"),
                               {now.toString(stamp), now.addDays(-1).toString(stamp), now.addDays(1).toString(stamp)});
        auto *page = qobject_cast<TForm_Welcome *>(main->NavigationForm.data());
        QVERIFY(page);
        Told told;
        const std::optional<xh::test::ShownWindow> shown =
            xh::test::windowShownBy(*main, [&] { page->DispatchLink(QStringLiteral("ShowForm_NBGG9001")); });
        QVERIFY(shown);
        QVERIFY2(shown->isForm(QStringLiteral("TForm_OA_Callboard_Edit2")), qPrintable(shown->type + QLatin1Char('/') + shown->name));
        QCOMPARE(shownAsText(shown->as), shownAsText(ShownAs::Modal));
    }

    // 员工借款开单 from the menu: the window comes up over the main window, a loan is written
    // and audited there, and the books move its account.
    void theLoanEntryOfTheMenuWritesALoan()
    {
        auto &db = session.srv->db();
        const qint64 before = db.scalar(QStringLiteral("select count(*) from ac_loan")).toLongLong();
        bool seen = false;
        xh::test::ModalWatch<TForm_AC_Loan> watch([&](TForm_AC_Loan *form) {
            seen = true;
            form->BoxBillType->setCurrentIndex(form->BoxBillType->findData(1));
            form->setLookupValue(form->BoxSalesman, 1, QStringLiteral("系统管理员"));
            form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
            form->Edit4->setText(QStringLiteral("800"));
            form->BitBtn2->click();
            form->close();
        });
        Told told;
        main->MenuItem(QStringLiteral("N204"))->trigger();
        QVERIFY(seen);
        QCOMPARE(told.texts, QStringList());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from ac_loan")).toLongLong(), before + 1);
        QCOMPARE(db.scalar(QStringLiteral("select billstate || '/' || lamt from ac_loan order by loanid desc limit 1")).toString(),
                 QStringLiteral("1/800"));
    }

    // 补充应收应付开单 from the menu: an opening receivable of a customer written there becomes
    // his open item once audited.
    void theSupplementaryEntryOfTheMenuWritesABill()
    {
        auto &db = session.srv->db();
        db.exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, customer) values (7301, 'KH7301', '补充客户', 'BCKH', 1)"));
        bool seen = false;
        xh::test::ModalWatch<TForm_AC_Rebate> watch([&](TForm_AC_Rebate *form) {
            seen = true;
            QVERIFY(form->Partner->takePartner(7301));
            form->Edit7->setText(QStringLiteral("1000"));
            form->BitBtn2->click();
            form->close();
        });
        Told told;
        main->MenuItem(QStringLiteral("N87"))->trigger();
        QVERIFY(seen);
        QCOMPARE(told.texts, QStringList());
        QCOMPARE(db.scalar(QStringLiteral("select billtype || '/' || totalamt from ac_counteract where companyid=7301")).toString(),
                 QStringLiteral("0/1000"));
    }
};

QTEST_MAIN(TstMenuWalk)
#include "tst_menuwalk.moc"
