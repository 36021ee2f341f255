// The figures of the query conditions, typed as an operator types them, against a real server
// on loopback: the ranges of 高级查询 over customers (信用天数, 应收款, 应付款, 往来余款), products
// and stock (库存, 在途量), receipts and payments (实收金额, 实付金额) and cash bills (总金额), and
// the search lines of 未结应收应付查询 (按应收款查询, 按往来余款查询) and 收付款查询 (按实收款查询).
// Every text is either taken as typed (the condition the server gets names the figure read,
// written in the C locale, grouping commas gone) or refused in the box's caption with the text
// kept and the focus in the box, when the query runs (确定, Enter) and when the box is left for
// another field (Tab, a click on a check box, a click on the list); a refused query changes
// nothing. Besides, generated texts typed into two ranges each come to what the one reader of
// typed figures makes of them.
#include "dictionaryfixture.h"
#include "guiinput.h"

#include "client/accounts/cash/Ac_cash_groupcondition.h"
#include "client/accounts/receipts/AcChargeQueryCalls.h"
#include "client/accounts/receipts/AcCounteractQueryCalls.h"
#include "client/accounts/receipts/Ac_charge_groupcondition.h"
#include "client/accounts/receipts/Ac_charge_query1.h"
#include "client/accounts/receipts/Ac_counteract_query1.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/conditions/ConditionPanel.h"
#include "client/pickers/Aa_customergroupcondition.h"
#include "client/stock/St_stockgroupcondition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace xh::client;

namespace {

ConditionPanel conditionPanelNamed(const QString &name)
{
    if (name == QLatin1String("customers"))
        return CustomerGroupConditions();
    if (name == QLatin1String("stock"))
        return StockGroupConditions();
    if (name == QLatin1String("receipts"))
        return AcChargeGroupConditions();
    return AcCashGroupConditions();
}

// The dialog shown and active, as its list opens it.
std::unique_ptr<ConditionPanelDialog> shownConditions(const QString &name)
{
    auto d = std::make_unique<ConditionPanelDialog>(conditionPanelNamed(name));
    d->show();
    QApplication::setActiveWindow(d.get());
    if (!QTest::qWaitForWindowActive(d.get()))
        qWarning("the conditions did not become active");
    return d;
}

// A box typed over as an operator does: clicked into, its text selected and deleted, the new
// one typed key by key; left where it is.
void typeConditionBox(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    xh::test::typeText(box, text);
}

} // namespace

class TstConditionFigures : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<xh::test::DictionaryFixture>(); }
    void cleanupTestCase() { f.reset(); }

    // A range's condition ticked by a click, its boxes typed over (the second one with the same
    // figure where it is taken, else with 0), 确定 clicked: the range the server gets, or the
    // refusal in the box's caption, the text kept, the focus in it, the dialog open and no
    // condition.
    void aRangeIsTakenAsTypedOrRefused_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("clause");  // the range's clause; empty: refused
        QTest::addColumn<QString>("refusal");
        // The outcome: the range's clause ("(…)") where the text is taken, else the refusal.
        const auto row = [](const char *tag, const char *dialog, const char *tick, const char *from, const char *to, const char *typed,
                            const char *outcome) {
            const QString o = QString::fromUtf8(outcome);
            const bool taken = o.startsWith(QLatin1Char('('));
            QTest::newRow(tag) << dialog << tick << from << to << QString::fromUtf8(typed) << (taken ? o : QString()) << (taken ? QString() : o);
        };
        // 应收款: an amount of the books, never below 0 (every open item is).
        row("应收款 0.1", "customers", "CheckBox13", "Edit10", "Edit13", "0.1", "(a.ar>=0.1 and a.ar<=0.1)");
        row("应收款 2.675", "customers", "CheckBox13", "Edit10", "Edit13", "2.675", "(a.ar>=2.675 and a.ar<=2.675)");
        row("应收款 1,000", "customers", "CheckBox13", "Edit10", "Edit13", "1,000", "(a.ar>=1000 and a.ar<=1000)");
        row("应收款 99999999999", "customers", "CheckBox13", "Edit10", "Edit13", "99999999999",
            "(a.ar>=99999999999 and a.ar<=99999999999)");
        row("应收款 emptied", "customers", "CheckBox13", "Edit10", "Edit13", "", "(a.ar>=0 and a.ar<=0)");
        row("应收款 abc", "customers", "CheckBox13", "Edit10", "Edit13", "abc", "应收款不是有效的金额，请重新输入！");
        row("应收款 1,5", "customers", "CheckBox13", "Edit10", "Edit13", "1,5", "应收款不是有效的金额，请重新输入！");
        row("应收款 95%", "customers", "CheckBox13", "Edit10", "Edit13", "95%", "应收款不是有效的金额，请重新输入！");
        row("应收款 1e3", "customers", "CheckBox13", "Edit10", "Edit13", "1e3", "应收款不是有效的金额，请重新输入！");
        row("应收款 -5", "customers", "CheckBox13", "Edit10", "Edit13", "-5", "应收款不能小于0，请重新输入！");
        row("应收款 1.23456", "customers", "CheckBox13", "Edit10", "Edit13", "1.23456", "应收款最多保留4位小数，请重新输入！");
        row("应收款 100000000000", "customers", "CheckBox13", "Edit10", "Edit13", "100000000000",
            "应收款超出范围（须小于100000000000），请重新输入！");
        row("应付款 -5", "customers", "CheckBox14", "Edit14", "Edit15", "-5", "应付款不能小于0，请重新输入！");
        // 往来余款: the advances he paid less those paid him, of either sign.
        row("往来余款 -40", "customers", "CheckBox15", "Edit16", "Edit17", "-40", "(a.balance>=-40 and a.balance<=-40)");
        row("往来余款 -1,000.5", "customers", "CheckBox15", "Edit16", "Edit17", "-1,000.5", "(a.balance>=-1000.5 and a.balance<=-1000.5)");
        row("往来余款 95%", "customers", "CheckBox15", "Edit16", "Edit17", "95%", "往来余款不是有效的金额，请重新输入！");
        // 信用天数: a whole number of days.
        row("信用天数 30", "customers", "CheckBox12", "Edit11", "Edit12", "30", "(a.creditdays>=30 and a.creditdays<=30)");
        row("信用天数 2.5", "customers", "CheckBox12", "Edit11", "Edit12", "2.5", "信用天数不是有效的整数，请重新输入！");
        row("信用天数 -5", "customers", "CheckBox12", "Edit11", "Edit12", "-5", "信用天数不能小于0，请重新输入！");
        // 库存: a quantity of stock, below zero where the product allows it, within the stock's bound.
        row("库存 -5", "stock", "CheckBox19", "Edit5", "Edit4", "-5", "(a.stock>=-5 and a.stock<=-5)");
        row("库存 1,000", "stock", "CheckBox19", "Edit5", "Edit4", "1,000", "(a.stock>=1000 and a.stock<=1000)");
        row("库存 0.1", "stock", "CheckBox19", "Edit5", "Edit4", "0.1", "(a.stock>=0.1 and a.stock<=0.1)");
        row("库存 1e3", "stock", "CheckBox19", "Edit5", "Edit4", "1e3", "库存不是有效的数字，请重新输入！");
        row("库存 1.23456", "stock", "CheckBox19", "Edit5", "Edit4", "1.23456", "库存最多保留4位小数，请重新输入！");
        row("库存 1000000", "stock", "CheckBox19", "Edit5", "Edit4", "1000000", "库存超出范围（绝对值须小于1000000），请重新输入！");
        row("库存 99999999999", "stock", "CheckBox19", "Edit5", "Edit4", "99999999999", "库存超出范围（绝对值须小于1000000），请重新输入！");
        // 在途量: what purchase orders still bring, never below 0.
        row("在途量 12.5", "stock", "CheckBox6", "Edit11", "Edit12", "12.5", "(a.by_orderstock>=12.5 and a.by_orderstock<=12.5)");
        row("在途量 -5", "stock", "CheckBox6", "Edit11", "Edit12", "-5", "在途量不能小于0，请重新输入！");
        row("在途量 1,5", "stock", "CheckBox6", "Edit11", "Edit12", "1,5", "在途量不是有效的数字，请重新输入！");
        // 实收金额, 实付金额, 总金额: amounts a bill holds, never below 0.
        row("实收金额 2.675", "receipts", "CheckBox19", "Edit5", "Edit4", "2.675", "(a.factaramt>=2.675 and a.factaramt<=2.675)");
        row("实收金额 -5", "receipts", "CheckBox19", "Edit5", "Edit4", "-5", "实收金额不能小于0，请重新输入！");
        row("实付金额 abc", "receipts", "CheckBox17", "Edit9", "Edit10", "abc", "实付金额不是有效的金额，请重新输入！");
        row("总金额 1,234.5", "cash", "CheckBox19", "Edit5", "Edit4", "1,234.5", "(a.amt>=1234.5 and a.amt<=1234.5)");
        row("总金额 -5", "cash", "CheckBox19", "Edit5", "Edit4", "-5", "总金额不能小于0，请重新输入！");
        row("总金额 abc", "cash", "CheckBox19", "Edit5", "Edit4", "abc", "总金额不是有效的金额，请重新输入！");
    }
    void aRangeIsTakenAsTypedOrRefused()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, tick);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, typed);
        QFETCH(QString, clause);
        QFETCH(QString, refusal);
        auto d = shownConditions(dialog);
        QCheckBox *box = d->box(tick);
        QLineEdit *first = d->edit(from);
        QLineEdit *second = d->edit(to);
        QVERIFY(box && first && second);
        xh::test::clickTickBox(box);
        QVERIFY(box->isChecked());
        xh::test::Boxes boxes;
        typeConditionBox(second, refusal.isEmpty() ? typed : QStringLiteral("0"));
        typeConditionBox(first, typed);
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList());
            QVERIFY(!d->isVisible());
            QVERIFY2(d->ConditionText.contains(QStringLiteral(" and ") + clause), qPrintable(d->ConditionText));
            return;
        }
        QCOMPARE(boxes.shown, QStringList{refusal});
        QVERIFY(d->isVisible());
        QCOMPARE(d->ConditionText, QString());
        QCOMPARE(first->text(), typed);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(first));
    }

    // The conditions the server gets are its own: a range read from the boxes finds the rows of
    // that figure (a customer owed 1,000.5, found by 1,000.5 typed with its comma).
    void theServerTakesTheRangeRead()
    {
        f->db().exec(QStringLiteral("update aa_company set ar=1000.5 where companyid=(select min(companyid) from aa_company where customer=1)"));
        const qint64 owed = f->scalar(QStringLiteral("select min(companyid) from aa_company where customer=1")).toLongLong();
        auto d = shownConditions(QStringLiteral("customers"));
        xh::test::clickTickBox(d->box(QStringLiteral("CheckBox13")));
        typeConditionBox(d->edit(QStringLiteral("Edit10")), QStringLiteral("1,000.5"));
        typeConditionBox(d->edit(QStringLiteral("Edit13")), QStringLiteral("1,000.5"));
        xh::test::Boxes boxes;
        QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        // Left with its comma, the box shows the figure read.
        QCOMPARE(d->edit(QStringLiteral("Edit10"))->text(), QStringLiteral("1000.5"));
        const auto rows = FetchDataSet(0, QStringLiteral("v_aa_customerlist a"), QStringLiteral("companyid"), QStringLiteral("companyid asc"), 1,
                                       d->ConditionText);
        QVERIFY(rows);
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->value(0, QStringLiteral("companyid")).toLongLong(), owed);
    }

    // A box left for another field (Tab to the next box, a click on another condition's check
    // box) with a text that is no figure it takes is refused at once, the text kept and the
    // focus back in it; a figure it takes is left alone.
    void aBoxLeftWithoutAFigureIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byTab"); // else by a click on a check box
        QTest::addColumn<QString>("refusal");
        QTest::newRow("应收款 abc, Tab") << "customers" << "Edit10" << "abc" << true << "应收款不是有效的金额，请重新输入！";
        QTest::newRow("应收款 1,5, check box") << "customers" << "Edit10" << "1,5" << false << "应收款不是有效的金额，请重新输入！";
        QTest::newRow("信用天数 2.5, Tab") << "customers" << "Edit11" << "2.5" << true << "信用天数不是有效的整数，请重新输入！";
        QTest::newRow("往来余款 -5, Tab") << "customers" << "Edit16" << "-5" << true << "";
        QTest::newRow("库存 1.23456, check box") << "stock" << "Edit5" << "1.23456" << false << "库存最多保留4位小数，请重新输入！";
        QTest::newRow("在途量 -5, check box") << "stock" << "Edit11" << "-5" << false << "在途量不能小于0，请重新输入！";
        QTest::newRow("在途量 12, Tab") << "stock" << "Edit11" << "12" << true << "";
        QTest::newRow("总金额 95%, Tab") << "cash" << "Edit5" << "95%" << true << "总金额不是有效的金额，请重新输入！";
        QTest::newRow("实付金额 1e3, check box") << "receipts" << "Edit9" << "1e3" << false << "实付金额不是有效的金额，请重新输入！";
    }
    void aBoxLeftWithoutAFigureIsRefusedAtOnce()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(bool, byTab);
        QFETCH(QString, refusal);
        auto d = shownConditions(dialog);
        QLineEdit *box = d->edit(edit);
        QVERIFY(box);
        xh::test::Boxes boxes;
        typeConditionBox(box, typed);
        if (byTab) {
            QTest::keyClick(box, Qt::Key_Tab);
        } else {
            QCheckBox *other = d->box(QStringLiteral("CheckBox3"));
            QVERIFY(other && other->isVisible());
            xh::test::clickTickBox(other);
        }
        QCOMPARE(box->text(), typed);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList());
            QVERIFY(QApplication::focusWidget() != box);
            return;
        }
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    }

    // The search line of 未结应收应付查询 and of 收付款查询 with a query field of an amount chosen:
    // the figure typed goes to the server as read, or is refused in the field's words where it
    // was typed (Enter: the list as it was; a click on the list: at once), the text kept.
    void aSearchedAmountIsTakenAsTypedOrRefused_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field"); // the query field chosen
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("condition"); // what the list's condition holds; empty: refused
        QTest::addColumn<QString>("refusal");
        const auto row = [](const char *window, const char *field, const char *typed, const char *condition, const char *refusal) {
            QTest::addRow("%s %s %s", window, field, typed) << QString::fromUtf8(window) << QString::fromUtf8(field) << QString::fromUtf8(typed)
                                                            << QString::fromUtf8(condition) << QString::fromUtf8(refusal);
        };
        row("未结应收应付", "按应收款查询", "1,000", " a.ar=1000", "");
        row("未结应收应付", "按应收款查询", "99999999999", " a.ar=99999999999", "");
        row("未结应收应付", "按应收款查询", "abc", "", "应收款应为数字，请重新输入！");
        row("未结应收应付", "按应收款查询", "1,5", "", "应收款应为数字，请重新输入！");
        row("未结应收应付", "按应收款查询", "95%", "", "应收款应为数字，请重新输入！");
        row("未结应收应付", "按应收款查询", "1e3", "", "应收款应为数字，请重新输入！");
        row("未结应收应付", "按应收款查询", "-5", "", "应收款不能小于0，请重新输入！");
        row("未结应收应付", "按应收款查询", "1.23456", "", "应收款最多保留4位小数，请重新输入！");
        row("未结应收应付", "按应付款查询", "x", "", "实应款应为数字，请重新输入！");
        row("未结应收应付", "按往来余款查询", "-40", " a.balance=-40", "");
        row("未结应收应付", "按往来余款查询", "100000000000", "", "往来余款超出范围（绝对值须小于100000000000），请重新输入！");
        row("收付款", "按实收款查询", "2.675", " a.factaramt=2.675", "");
        row("收付款", "按实收款查询", "1,000", " a.factaramt=1000", "");
        row("收付款", "按实收款查询", "-5", "", "实收款不能小于0，请重新输入！");
        row("收付款", "按实付款查询", "1.23456", "", "实付款最多保留4位小数，请重新输入！");
        row("收付款", "按实付款查询", "1 or 1=1", "", "实付款应为数字，请重新输入！");
        // Blanks alone search no figure: every row.
        row("未结应收应付", "按应收款查询", "   ", " 1=1", "");
        row("收付款", "按实收款查询", "   ", "1=1", "");
    }
    void aSearchedAmountIsTakenAsTypedOrRefused()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, condition);
        QFETCH(QString, refusal);
        std::unique_ptr<ListFrame> w;
        if (window == QStringLiteral("未结应收应付"))
            w = std::make_unique<TForm_AC_Counteract_Query1>();
        else
            w = std::make_unique<TForm_AC_Charge_Query1>();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        xh::test::chooseItem(w->ComboBox1, field);
        const QString before = w->ListCondition;
        xh::test::Boxes boxes;
        typeConditionBox(w->Edit1, typed);
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList());
            QVERIFY2(w->ListCondition.startsWith(condition), qPrintable(w->ListCondition));
            return;
        }
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(w->ListCondition, before);
        QCOMPARE(w->Edit1->text(), typed);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Edit1));
        // Left for the list by a click: refused at once.
        boxes.shown.clear();
        QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(w->Edit1->text(), typed);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Edit1));
        // Another query field chosen, the box takes any text again.
        xh::test::chooseItem(w->ComboBox1, window == QStringLiteral("未结应收应付") ? QStringLiteral("按名称查询") : QStringLiteral("按备注查询"));
        boxes.shown.clear();
        QTest::keyClick(w->Edit1, Qt::Key_Return);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY2(w->ListCondition.contains(QStringLiteral("like '%") + typed), qPrintable(w->ListCondition));
    }

    // Generated texts (digits grouped or not, a point, up to six places, a sign, a stray comma,
    // a percentage, an exponent, a letter) typed into 库存 (signed, below the stock's bound) and
    // 应收款 (an amount not below 0): each comes to what the one reader makes of it, the range
    // of the figure it reads or its refusal in the box's caption.
    void generatedTextsComeToTheReadersVerdict_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("other"); // the range's other box, typed 0
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("库存") << "stock" << "CheckBox19" << "Edit5" << "Edit4" << "a.stock" << "库存";
        QTest::newRow("应收款") << "customers" << "CheckBox13" << "Edit10" << "Edit13" << "a.ar" << "应收款";
    }
    void generatedTextsComeToTheReadersVerdict()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, tick);
        QFETCH(QString, edit);
        QFETCH(QString, other);
        QFETCH(QString, field);
        QFETCH(QString, caption);
        const bool stock = dialog == QLatin1String("stock");
        // 库存 takes a sign and stays below the stock's bound; 应收款 is an amount not below 0.
        const FigureRule rule = stock ? FigureRule::number().signedFigures().below(xh::Money::whole(1'000'000)) : FigureRule::amount();
        QRandomGenerator random(stock ? 127001 : 127002);
        const auto digits = [&random](int n) {
            QString s;
            for (int i = 0; i < n; ++i)
                s += QChar(u'0' + random.bounded(10));
            return s;
        };
        int taken = 0;
        int refused = 0;
        for (int i = 0; i < 40; ++i) {
            QString text;
            if (random.bounded(4) == 0)
                text += QLatin1Char('-');
            const int whole = 1 + int(random.bounded(12));
            QString wholePart = digits(whole);
            if (random.bounded(3) == 0 && whole > 3) {
                // Grouped in thousands, or a comma where none groups.
                QString grouped;
                for (int at = 0; at < wholePart.size(); ++at) {
                    if (at > 0 && (wholePart.size() - at) % 3 == 0)
                        grouped += QLatin1Char(',');
                    grouped += wholePart[at];
                }
                wholePart = random.bounded(4) == 0 ? wholePart.left(1) + QLatin1Char(',') + wholePart.mid(1) : grouped;
            }
            text += wholePart;
            if (random.bounded(2) == 0)
                text += QLatin1Char('.') + digits(int(random.bounded(7)));
            switch (random.bounded(12)) {
            case 0:
                text += QLatin1Char('%');
                break;
            case 1:
                text += QStringLiteral("e3");
                break;
            case 2:
                text.insert(int(random.bounded(text.size() + 1)), QLatin1Char('x'));
                break;
            default:
                break;
            }
            const TypedFigure read = ReadTypedFigure(text, rule);
            auto d = shownConditions(dialog);
            xh::test::clickTickBox(d->box(tick));
            QLineEdit *box = d->edit(edit);
            xh::test::Boxes boxes;
            typeConditionBox(d->edit(other), QStringLiteral("0"));
            typeConditionBox(box, text);
            QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            if (read.taken()) {
                ++taken;
                QVERIFY2(boxes.shown.isEmpty(), qPrintable(text + QLatin1Char(' ') + boxes.shown.join(QLatin1Char('|'))));
                const QString range = QStringLiteral("(%1>=%2 and %1<=0)").arg(field, read.value.toString());
                QVERIFY2(d->ConditionText.contains(range), qPrintable(text + QLatin1Char(' ') + d->ConditionText));
                // The figure read is the decimal typed, its grouping commas gone.
                QCOMPARE(xh::Money::parse(QString(text).remove(QLatin1Char(','))), std::optional<xh::Money>(read.value));
            } else {
                ++refused;
                QCOMPARE(boxes.shown, QStringList{TypedFigureRefusal(caption, read, rule)});
                QVERIFY(d->isVisible());
                QCOMPARE(box->text(), text);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
            }
        }
        // Both outcomes were met.
        QVERIFY(taken > 5 && refused > 5);
    }
};

QTEST_MAIN(TstConditionFigures)
#include "tst_conditionfigures.moc"
