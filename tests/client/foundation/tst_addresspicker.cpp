// 选择地址 and PickAddress against the real server: one company's addresses in use (or
// every company's for 0), sorted by address, the keyword, 确定 without a row, and the
// address box that takes the choice.
#include "guiinput.h"
#include "signedclient.h"

#include "client/foundation/helpers/Dialogs.h"

#include "client/frames/lists/SortedListView.h"
#include "client/frames/lookups/Aa_adr_select2.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace xh::client;

namespace {

// Drives the address picker dialog and PickAddress through their widgets and checks the condition
// sent, the rows shown and the address chosen. A signed-in client with its own server is built
// once, gets a few extra address rows, and is shared by the tests, each of which opens pickers of
// its own. The picker's list is read back in displayed order, so row numbers in the tests follow
// the current sort. Where PickAddress runs the picker modally, a timer armed beforehand acts on it
// from inside that call.
QStringList addressColumn(const SortedListView *list, int c = 0)
{
    QStringList out;
    for (int r = 0; r < list->rowCountShown(); ++r)
        out << list->textAt(r, c);
    return out;
}

// Acts on the address picker once it is open; a picker left open is closed.
void whenAddressPickerOpens(std::function<void(TForm_AA_Adr_Select2 *)> act, bool *seen, int triesLeft = 400)
{
    *seen = false;
    // PickAddress returns only after its picker closes, so this must be armed before the call. It
    // polls every 5 ms, re-arming itself with one try less: 400 tries left means 401 looks, about
    // two seconds, after which seen stays false. The bool behind seen must outlive the polling.
    QTimer::singleShot(5, [act, seen, triesLeft] {
        auto *d = qobject_cast<TForm_AA_Adr_Select2 *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            if (triesLeft > 0)
                whenAddressPickerOpens(act, seen, triesLeft - 1);
            return;
        }
        *seen = true;
        act(d);
        // Without this an act that leaves the picker open would keep the modal call from ever
        // returning.
        if (d->isVisible())
            d->reject();
    });
}

} // namespace

// The tests rely on the rows added in initTestCase; a test that changed an address would alter
// what the later ones find.
class TstAddressPicker : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::SignedClient> client;

private slots:
    // Nothing here changes the data: one server serves every test.
    void initTestCase()
    {
        client = std::make_unique<xh::test::SignedClient>();
        QVERIFY(client->signInAs());
        // Company 1 has two addresses of the demo, one stopped, and one with a quote and a code.
        client->server->db().execScript(QStringLiteral(
            "insert into aa_companyadr (companyid, name, namecode, useflag) values "
            "(1, '福州市仓山区建新镇旧厂区（已搬迁）', '', 1), (1, 'O''Neil Plaza 3楼', 'ONP', 0), (4, '福州市晋安区岳峰仓库', 'YFCK', 1);"));
    }
    // Within the client the data module is destroyed before the server, the reverse of their
    // declaration order.
    void cleanupTestCase() { client.reset(); }

    // Company 0 drops the companyid clause instead of asking for companyid=0. A quote in the
    // keyword is doubled in both like patterns, so O'Neil stays inside its SQL literal, and an
    // empty keyword becomes '%%', which matches any text.
    void conditions()
    {
        QCOMPARE(TForm_AA_Adr_Select2::BaseCondition(0), QStringLiteral("useflag=0"));
        QCOMPARE(TForm_AA_Adr_Select2::BaseCondition(7), QStringLiteral("useflag=0 and companyid=7"));
        QCOMPARE(TForm_AA_Adr_Select2::KeywordCondition(1, QStringLiteral("O'Neil")),
                 QStringLiteral("useflag=0 and companyid=1 and (name like '%O''Neil%' or namecode like '%O''Neil%')"));
        QCOMPARE(TForm_AA_Adr_Select2::KeywordCondition(0, QString()),
                 QStringLiteral("useflag=0 and (name like '%%' or namecode like '%%')"));
    }

    void listsTheAddressesInUse_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<QString>("keyword"); // "-": the first load
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("one company, by address") << 1 << "-"
                                                 << QStringList{"O'Neil Plaza 3楼", "福州市仓山区建新镇闽江饮料二厂", "福州市仓山区金山大道88号"};
        // The order follows character codes, not pinyin: after the shared 福州市, 仓 (U+4ED3) comes
        // before 晋 (U+664B) and 鼓 (U+9F13), while by pinyin 鼓 (gu) would precede 晋 (jin).
        QTest::newRow("every company") << 0 << "-"
                                       << QStringList{"O'Neil Plaza 3楼", "福州市仓山区建新镇闽江饮料二厂", "福州市仓山区金山大道88号",
                                                      "福州市晋安区福新中路99号", "福州市鼓楼区杨桥东路15号"};
        QTest::newRow("a company without addresses") << 6 << "-" << QStringList{};
        QTest::newRow("by address") << 1 << "二厂" << QStringList{"福州市仓山区建新镇闽江饮料二厂"};
        // Only namecode can match here: the name has a quote between O and N. The stored code is
        // ONP, so the match ignores case.
        QTest::newRow("by pinyin initials") << 0 << "onp" << QStringList{"O'Neil Plaza 3楼"};
        QTest::newRow("a quote") << 1 << "O'Neil" << QStringList{"O'Neil Plaza 3楼"};
        // Company 4 has this address with useflag 1, so the keyword matches and the useflag=0
        // clause alone keeps it out.
        QTest::newRow("a stopped one is never found") << 0 << "岳峰" << QStringList{};
    }
    void listsTheAddressesInUse()
    {
        QFETCH(int, company);
        QFETCH(QString, keyword);
        QFETCH(QStringList, addresses);
        TForm_AA_Adr_Select2 picker;
        // Set before show, because the first load has already used it when show returns.
        picker.CompanyId = company;
        picker.show();
        QCOMPARE(picker.windowTitle(), QStringLiteral("选择地址"));
        if (keyword != QLatin1String("-")) {
            picker.Edit3->setText(keyword);
            QTest::keyClick(picker.Edit3, Qt::Key_Return);
            QCOMPARE(picker.ListCondition, TForm_AA_Adr_Select2::KeywordCondition(company, keyword));
            QCOMPARE(picker.Edit3->cursorPosition(), keyword.size());
        } else {
            QCOMPARE(picker.ListCondition, TForm_AA_Adr_Select2::BaseCondition(company));
        }
        QCOMPARE(addressColumn(picker.ListView1), addresses);
        // A load that finds rows selects the first one; an empty list has no selection, reported
        // as -1.
        QCOMPARE(picker.ListView1->selectedRow(), addresses.isEmpty() ? -1 : 0);
    }

    void confirmNeedsARow()
    {
        TForm_AA_Adr_Select2 picker;
        picker.CompanyId = 6;
        picker.show();
        picker.ToolButton1->click();
        QVERIFY(picker.isVisible());
        QVERIFY(!picker.Accepted);

        TForm_AA_Adr_Select2 one;
        one.CompanyId = 1;
        one.show();
        one.ListView1->sortByHeader(0); // ascending again: the one sort rule's first click
        one.ListView1->sortByHeader(0); // now from Z to A
        QCOMPARE(addressColumn(one.ListView1).first(), QStringLiteral("福州市仓山区金山大道88号"));
        one.ListView1->clearSelection();
        one.ToolButton1->click();
        QVERIFY(one.isVisible());
        one.ListView1->setCurrentIndex(one.ListView1->model()->index(0, 0));
        // The signal is emitted directly, so the row number alone stands for the double click. Row
        // 0 is now the last address by code; in load order it would be O'Neil Plaza, so the choice
        // must come from the sorted view.
        emit one.ListView1->rowDoubleClicked(0);
        QVERIFY(one.Accepted);
        QVERIFY(!one.isVisible());
        QCOMPARE(one.ChosenAddress, QStringLiteral("福州市仓山区金山大道88号"));
    }

    // 确定 takes what the operator did last: a row clicked after the keyword is the choice; a
    // keyword typed and not searched is searched first, the one address found taken, none said
    // ("该地址不存在，请重新选择！", the picker open with the keyword in its box and the focus
    // there), several listed for the pick, which the next 确定 takes.
    void confirmTakesTheLastChoice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("clicked"); // a row clicked after the keyword; "" for none
        QTest::addColumn<QString>("outcome"); // "taken", "said" or "listed"
        QTest::addColumn<QString>("address"); // taken at last
        // 福州 matches two addresses of company 1, so a search would only list them; the later click
        // on a row settles it at once.
        QTest::newRow("a row clicked after pasting") << "福州" << true << "福州市仓山区金山大道88号" << "taken" << "福州市仓山区金山大道88号";
        QTest::newRow("one address typed") << "二厂" << false << "" << "taken" << "福州市仓山区建新镇闽江饮料二厂";
        QTest::newRow("one address pasted") << "金山大道" << true << "" << "taken" << "福州市仓山区金山大道88号";
        QTest::newRow("no such address") << "岳峰" << false << "" << "said" << "";
        QTest::newRow("two addresses") << "福州" << false << "" << "listed" << "福州市仓山区金山大道88号";
    }
    void confirmTakesTheLastChoice()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, clicked);
        QFETCH(QString, outcome);
        QFETCH(QString, address);
        QStringList said;
        // Collects the text of each message asked for, so the test can check the exact words, or
        // that nothing was said.
        ScopedDialogAnswerer answerer([&said](const DialogRequest &r) {
            said << r.text;
            return true;
        });
        TForm_AA_Adr_Select2 picker;
        picker.CompanyId = 1;
        picker.show();
        // Focus checks and typed keys need the picker to be the active window.
        QApplication::setActiveWindow(&picker);
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        const QStringList before = addressColumn(picker.ListView1);
        QTest::mouseClick(picker.Edit3, Qt::LeftButton);
        if (pasted) {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(picker.Edit3, Qt::Key_V, Qt::ControlModifier);
        } else {
            xh::test::typeText(picker.Edit3, typed);
        }
        const auto clickAddress = [&picker](const QString &text) {
            const int row = int(addressColumn(picker.ListView1).indexOf(text));
            QVERIFY2(row >= 0, qPrintable(text));
            // visualRect gives viewport coordinates, so the click goes to the viewport, not to the
            // list widget.
            const QRect cell = picker.ListView1->visualRect(picker.ListView1->model()->index(row, 0));
            QTest::mouseClick(picker.ListView1->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(picker.ListView1->selectedRow(), row);
        };
        if (!clicked.isEmpty())
            clickAddress(clicked);
        // The load left row 0, O'Neil Plaza, selected. Getting the 二厂 address here shows that a
        // pending keyword outranks that automatic selection.
        QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
        if (outcome == QLatin1String("said")) {
            QCOMPARE(said, QStringList{QStringLiteral("该地址不存在，请重新选择！")});
            QVERIFY(picker.isVisible());
            QVERIFY(!picker.Accepted);
            QCOMPARE(picker.Edit3->text(), typed);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picker.Edit3));
            // A search that finds nothing leaves the earlier rows on show.
            QCOMPARE(addressColumn(picker.ListView1), before);
            return;
        }
        QCOMPARE(said, QStringList());
        if (outcome == QLatin1String("listed")) {
            QVERIFY(picker.isVisible());
            QVERIFY(!picker.Accepted);
            QCOMPARE(addressColumn(picker.ListView1), (QStringList{"福州市仓山区建新镇闽江饮料二厂", "福州市仓山区金山大道88号"}));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picker.ListView1));
            clickAddress(address);
            QTest::mouseClick(picker.ToolButton1, Qt::LeftButton);
            QCOMPARE(said, QStringList());
        }
        QVERIFY(!picker.isVisible());
        QVERIFY(picker.Accepted);
        QCOMPARE(picker.ChosenAddress, address);
    }

    void pickAddressReplacesTheBoxText()
    {
        QWidget bill;
        auto *layout = new QVBoxLayout(&bill);
        auto *other = new QLineEdit(&bill);
        auto *box = new QLineEdit(QStringLiteral("旧地址，很长很长的一段"), &bill);
        layout->addWidget(other);
        layout->addWidget(box);
        bill.show();
        // Focus starts elsewhere, so finding it on the box afterwards is PickAddress's doing.
        other->setFocus();

        bool seen = false;
        int shownFor = -1;
        whenAddressPickerOpens(
            [&shownFor](TForm_AA_Adr_Select2 *p) {
                shownFor = p->CompanyId;
                // Row 1 rather than the preselected row 0, so the result proves that this choice
                // was used.
                p->ListView1->setCurrentIndex(p->ListView1->model()->index(1, 0));
                p->ToolButton1->click();
            },
            &seen);
        PickAddress(box, 1);
        QVERIFY(seen);
        QCOMPARE(shownFor, 1);
        QCOMPARE(box->text(), QStringLiteral("福州市仓山区建新镇闽江饮料二厂"));
        QCOMPARE(box->cursorPosition(), box->text().size());
        // Asks the window for its own focus child, which holds even when the window is not active.
        QCOMPARE(bill.focusWidget(), box);

        // Closed without a choice: the box keeps its text.
        other->setFocus();
        // Arming again resets seen to false, so the check below speaks for this second picker.
        whenAddressPickerOpens([](TForm_AA_Adr_Select2 *p) { p->ToolButton4->click(); }, &seen);
        PickAddress(box, 1);
        QVERIFY(seen);
        QCOMPARE(box->text(), QStringLiteral("福州市仓山区建新镇闽江饮料二厂"));
    }
};

QTEST_MAIN(TstAddressPicker)
#include "tst_addresspicker.moc"
