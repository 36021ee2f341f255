// 收款开单 / 付款开单 offscreen against the real server on loopback: the window of each kind as
// the menu makes it, the partner and the settlement's lookup boxes, the amount boxes typed key
// by key (实收 = 应收 − 优惠, the cases of the chain), the lines (added by id and by the import of
// the open-items query, a negative 本次结算 refused, one above what is open refused in the
// column's title, a change of partner or bill sort emptying them), 自动分配 and 清除分配 over the
// lines, and the checks that stop a save before anything is sent (among them 应收款 "100.00"
// against lines of 100).
#include "chargefixture.h"
#include "guiinput.h"
#include "modal.h"

#include "client/accounts/receipts/Ac_charge.h"
#include "client/accounts/receipts/Ac_counteract_select1.h"
#include "client/accounts/receipts/ReceiptsRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/lookups/Aa_one_select1.h"
#include "client/frames/lookups/Aa_two_select1.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QToolButton>

using namespace xh::client;
using xh::test::ChargeFixture;

class TstAcCharge : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;
    qint64 item100 = 0, item50 = 0, payable70 = 0, otherItem = 0;

    // A receipt of the partner with his lines of 100 and 50 open.
    std::unique_ptr<TForm_AC_Charge> receiptWithLines()
    {
        auto form = f->openForm(0);
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({item100, item50});
        return form;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        item100 = f->openItem(ChargeFixture::Partner, 0, "100");
        item50 = f->openItem(ChargeFixture::Partner, 0, "50");
        payable70 = f->openItem(ChargeFixture::Partner, 1, "70");
        otherItem = f->openItem(ChargeFixture::Partner2, 0, "30");
        RegisterReceiptForms(Forms());
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        ChargeFixture::asAdministrator();
    }

    // 收款开单 (N75) and 付款开单 (N76) make one window each of its kind: captions, the sorts of
    // the bill, the amount words, a code preview of the kind's series and an empty bill.
    void theMenuMakesTheWindowOfEachKind_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("sorts");
        QTest::addColumn<QString>("amountLabel");
        QTest::addColumn<QString>("actualLabel");
        QTest::newRow("收款开单") << "N75" << 0 << QStringList{"应收款", "预收款"} << "应收款：" << "实收款：";
        QTest::newRow("付款开单") << "N76" << 1 << QStringList{"应付款", "预付款"} << "应付款：" << "实付款：";
    }
    void theMenuMakesTheWindowOfEachKind()
    {
        QFETCH(QString, item);
        QFETCH(int, kind);
        QFETCH(QStringList, sorts);
        QFETCH(QString, amountLabel);
        QFETCH(QString, actualLabel);
        const FormEntry *entry = Forms().find(item);
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *form = qobject_cast<TForm_AC_Charge *>(made.get());
        QVERIFY(form);
        QCOMPARE(form->ChargeKind, kind);
        form->show();
        QCOMPARE(form->windowTitle(), kind == 0 ? QStringLiteral("收款开单") : QStringLiteral("付款开单"));
        QCOMPARE(form->BoxBillType->count(), 2);
        QCOMPARE((QStringList{form->BoxBillType->itemText(0), form->BoxBillType->itemText(1)}), sorts);
        QCOMPARE(form->BoxBillType->itemData(1).toInt(), kind * 2 + 1);
        QStringList labels;
        for (const QLabel *l : form->findChildren<QLabel *>())
            labels << l->text();
        QVERIFY(labels.contains(amountLabel));
        QVERIFY(labels.contains(actualLabel));
        QVERIFY(!form->Edit1->text().isEmpty());
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"0", "0", "0"}));
        QCOMPARE(form->Edit6->text(), QStringLiteral("0"));
        QCOMPARE(form->BitBtn5->text(), QStringLiteral("自动分配"));
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("本次结算：0"));
        // A new bill names no department or salesman.
        QCOMPARE(form->DepartmentId, 0);
        QCOMPARE(form->SalesmanId, 0);
    }

    // 往来单位 offers every partner, customer or supplier; a taken one brings his department,
    // salesman and 往来余款; 结算方式 brings its account, or none; 结算项目 offers the items of
    // the bill's side.
    void theLookupBoxes()
    {
        f->db().exec(QStringLiteral("update aa_company set balance=12.5 where companyid=?1"), {ChargeFixture::Partner});
        auto form = f->openForm(1);
        xh::test::Boxes boxes;
        form->setLookupValue(form->BoxSalesman, 1, QStringLiteral("系统管理员"));
        form->BoxCompany->setFocus();
        xh::test::typeText(form->BoxCompany, QStringLiteral("LYDW")); // the supplier, no department or salesman
        QCOMPARE(form->Form_AA_Two_Select11->LastCondition,
                 QStringLiteral("(name like '%LYDW%' or namecode like '%LYDW%' or tablecode like '%LYDW%' or adr like '%LYDW%' or "
                                "phone like '%LYDW%' or name+phone like '%LYDW%' or namecode+phone like '%LYDW%')"));
        QTest::keyClick(form->BoxCompany, Qt::Key_Return);
        QCOMPARE(form->CompanyId, ChargeFixture::Partner2);
        QCOMPARE(form->BoxCompany->currentText(), QStringLiteral("另一单位"));
        QCOMPARE(form->SalesmanId, 0); // taken from the list, his none replaces the one chosen
        QCOMPARE(form->BoxSalesman->currentText(), QString());
        QCOMPARE(QApplication::focusWidget(), form->Edit9);
        form->BoxCompany->setFocus();
        form->BoxCompany->clearEditText();
        xh::test::typeText(form->BoxCompany, QStringLiteral("WL7101")); // the customer
        QTest::keyClick(form->BoxCompany, Qt::Key_Return);
        QCOMPARE(form->CompanyId, ChargeFixture::Partner);
        QCOMPARE(form->DepartmentId, 1);
        QCOMPARE(form->SalesmanId, 1);
        QCOMPARE(form->Edit6->text(), QStringLiteral("12.5"));

        // 月结 has no account: taking it empties the account chosen before.
        form->setLookupValue(form->BoxChargeaccount, 2, QStringLiteral("工商银行基本户"));
        form->BoxChargetype->setFocus();
        xh::test::typeText(form->BoxChargetype, QStringLiteral("YJ"));
        QTest::keyClick(form->BoxChargetype, Qt::Key_Return);
        QCOMPARE(form->ChargeTypeId, 3);
        QCOMPARE(form->ChargeAccountId, 0);
        QCOMPARE(form->BoxChargeaccount->currentText(), QString());
        form->BoxChargetype->setFocus();
        form->BoxChargetype->clearEditText();
        xh::test::typeText(form->BoxChargetype, QStringLiteral("WXZF"));
        QTest::keyClick(form->BoxChargetype, Qt::Key_Return);
        QCOMPARE(form->ChargeAccountId, 5);
        QCOMPARE(form->BoxChargeaccount->currentText(), QStringLiteral("微信"));
        QCOMPARE(QApplication::focusWidget(), form->BoxChargeaccount);

        // A payment's items are the expenses (typeflag 1).
        form->BoxChargeitem->setFocus();
        xh::test::typeText(form->BoxChargeitem, QStringLiteral("F"));
        QCOMPARE(form->Form_AA_One_Select11->LastCondition,
                 QStringLiteral("useflag=0 and (name like '%F%' or namecode like '%F%') and typeflag=1"));
        QTest::keyClick(form->BoxChargeitem, Qt::Key_Return);
        // An expense (水电费, 交通费 or 招待费), never 房租收入 nor 废料收入.
        QVERIFY(form->ChargeItemId != 0);
        QCOMPARE(f->scalar(QStringLiteral("select typeflag from aa_chargeitem where chargeitemid=?1"), {form->ChargeItemId}).toInt(), 1);
        QCOMPARE(QApplication::focusWidget(), form->BitBtn1);
        QCOMPARE(ChargeItemOpenCondition(0, 1), QStringLiteral("useflag=0 and typeflag=1"));
        QCOMPARE(ChargeItemOpenCondition(4, 0), QStringLiteral("useflag=0 and chargeitemid=4 and typeflag=0"));
        QVERIFY(boxes.shown.isEmpty());
    }

    // A name no partner has offers the quick add when the box is left; declined, the name stays
    // in 往来单位, never taken (a save then stops there), and 往来余款 shows 0.
    void aNameNoPartnerHas()
    {
        auto form = f->openForm(0);
        ChargeFixture::choosePartner(*form);
        xh::test::Boxes no(DialogAnswer::No);
        form->BoxCompany->setFocus();
        form->BoxCompany->clearEditText();
        xh::test::typeText(form->BoxCompany, QStringLiteral("无此单位"));
        QCOMPARE(form->CompanyId, 0);
        form->Edit9->setFocus();
        QCOMPARE(no.shown, QStringList{QStringLiteral("询问|往来单位资料不存在，是否新增？")});
        QCOMPARE(form->BoxCompany->currentText(), QStringLiteral("无此单位"));
        QCOMPARE(QApplication::focusWidget(), form->Edit9);
        QCOMPARE(form->CompanyId, 0);
        QCOMPARE(form->Edit6->text(), QStringLiteral("0"));
    }

    // Enter walks the header and the amounts in the window's order.
    void theEnterChain()
    {
        auto form = f->openForm(0);
        form->Edit9->setFocus();
        QTest::keyClick(form->Edit9, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->BoxDepartment);
        for (const auto &[from, to] : {std::pair<QWidget *, QWidget *>{form->Edit2, form->Edit3}, {form->Edit3, form->Edit5},
                                       {form->Edit5, form->Edit4}, {form->Edit4, form->BoxChargetype}, {form->Edit7, form->BoxChargeitem}}) {
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), to);
        }
    }

    // The amount boxes typed key by key: each case types into the boxes in turn and ends with
    // what the three show (应收款, 优惠金额, 实收款).
    void theAmountChain_data()
    {
        QTest::addColumn<QStringList>("typing"); // "box=text", box 3 应收, 5 优惠, 4 实收
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("应收 100, 优惠 10") << QStringList{"3=100", "5=10"} << QStringList{"100", "10", "90"};
        QTest::newRow("then 实收 80 gives 应收 90") << QStringList{"3=100", "5=10", "4=80"} << QStringList{"90", "10", "80"};
        QTest::newRow("emptying 优惠 copies 应收 into 实收") << QStringList{"3=100", "5=10", "4=80", "5="} << QStringList{"90", "", "90"};
        // What is typed is never replaced: 实收 below 0 stays as reckoned (the save refuses it in
        // its caption), and 应收 keeps what was typed.
        QTest::newRow("优惠 80, 1 typed into an emptied 应收: 实收 -79")
            << QStringList{"5=80", "3=1"} << QStringList{"1", "80", "-79"};
        QTest::newRow("优惠 above 应收: 实收 below 0, 应收 as typed") << QStringList{"3=50", "5=60"} << QStringList{"50", "60", "-10"};
        // A text that is no figure stays as typed, and the follower shows no figure made of it.
        QTest::newRow("no number stays as typed, 实收 empty") << QStringList{"3=100", "5=x"} << QStringList{"100", "x", ""};
        QTest::newRow("decimals reckoned exactly") << QStringList{"3=100.1", "5=0.3"} << QStringList{"100.1", "0.3", "99.8"};
        QTest::newRow("100.00 stays as typed") << QStringList{"3=100.00"} << QStringList{"100.00", "0", "100"};
        QTest::newRow("实收 typed with 优惠 0") << QStringList{"4=35.5"} << QStringList{"35.5", "0", "35.5"};
        // Refused in words at the save, never rounded nor turned into 0 while typed.
        QTest::newRow("five places stay as typed, 实收 empty")
            << QStringList{"3=100", "5=0.00001"} << QStringList{"100", "0.00001", ""};
        QTest::newRow("a figure again makes 实收 again") << QStringList{"3=100", "5=5%", "5=5"} << QStringList{"100", "5", "95"};
        // Grouped in thousands: read as meant, and shown without its commas once 应收 is left.
        QTest::newRow("grouped in thousands") << QStringList{"3=1,000", "5=2.5"} << QStringList{"1000", "2.5", "997.5"};
    }
    void theAmountChain()
    {
        QFETCH(QStringList, typing);
        QFETCH(QStringList, shown);
        auto form = f->openForm(0);
        for (const QString &step : typing) {
            const QString box = step.section(QLatin1Char('='), 0, 0);
            const QString text = step.section(QLatin1Char('='), 1);
            QLineEdit *edit = box == QLatin1String("3") ? form->Edit3 : box == QLatin1String("5") ? form->Edit5 : form->Edit4;
            ChargeFixture::typeInto(edit, text);
        }
        QCOMPARE(ChargeFixture::amounts(*form), shown);
    }

    // The follower after every key typed (实收 for 应收 and 优惠, 应收 for 实收): a figure made of
    // figures taken only (an empty box counts 0), nothing while the box typed into holds a text
    // that is no figure of an amount ("1,5", "95%", "1e3", a sign) — never a figure nobody has.
    void theFollowerAtEveryKey_data()
    {
        QTest::addColumn<QStringList>("before"); // "box=text" typed whole first
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("followerAfterEachKey");
        QTest::newRow("应收 1,5") << QStringList{} << "3" << "1,5" << QStringList{"1", "", ""};
        QTest::newRow("优惠 95% on 应收 2.675") << QStringList{"3=2.675"} << "5" << "95%" << QStringList{"-6.325", "-92.325", ""};
        QTest::newRow("应收 1,000") << QStringList{} << "3" << "1,000" << QStringList{"1", "", "", "", "1000"};
        QTest::newRow("应收 -5") << QStringList{} << "3" << "-5" << QStringList{"", ""};
        QTest::newRow("实收 1e3 with 优惠 5") << QStringList{"5=5"} << "4" << "1e3" << QStringList{"6", "", ""};
        QTest::newRow("优惠 1.23456 on 应收 10") << QStringList{"3=10"} << "5" << "1.23456"
                                             << QStringList{"9", "9", "8.8", "8.77", "8.766", "8.7655", ""};
    }
    void theFollowerAtEveryKey()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, followerAfterEachKey);
        auto form = f->openForm(0);
        const auto boxOf = [&form](const QString &name) {
            return name == QLatin1String("3") ? form->Edit3 : name == QLatin1String("5") ? form->Edit5 : form->Edit4;
        };
        for (const QString &step : before)
            ChargeFixture::typeInto(boxOf(step.section(QLatin1Char('='), 0, 0)), step.section(QLatin1Char('='), 1));
        QLineEdit *edit = boxOf(box);
        QLineEdit *follower = edit == form->Edit4 ? form->Edit3 : form->Edit4;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QStringList shown;
        for (const QChar c : typed) {
            QTest::keyClick(edit, char(c.unicode()));
            shown << follower->text();
        }
        QCOMPARE(edit->text(), typed);
        QCOMPARE(shown, followerAfterEachKey);
    }

    // For any texts typed into 应收款 and 优惠金额 — figures of up to four places below 100,000,
    // grouped in thousands or not, and texts that are none — 实收款 shows exactly 应收款 −
    // 优惠金额 of the figures typed, and nothing when either is none (generated cases). A box
    // left for the other holding a text that is none is refused in its caption, the focus back
    // in it; one left holding a figure, or not left, is refused nothing.
    void theFollowerIsTheExactDifferenceOfFiguresTyped()
    {
        auto form = f->openForm(0);
        xh::test::Boxes boxes; // the refusals of texts that are none, as the boxes are left
        QRandomGenerator random(127);
        // Texts that are none, with the words each is refused in after the box's caption.
        const QList<std::pair<QString, QString>> none{
            {"1,5", "不是有效的金额，请重新输入！"},
            {"95%", "不是有效的金额，请重新输入！"},
            {"1e3", "不是有效的金额，请重新输入！"},
            {"-5", "不能小于0，请重新输入！"},
            {"1.23456", "最多保留4位小数，请重新输入！"},
            {"abc", "不是有效的金额，请重新输入！"},
            {".", "不是有效的金额，请重新输入！"},
            {"99999999999999", "超出范围（须小于100000000000），请重新输入！"},
            {"1,00", "不是有效的金额，请重新输入！"}};
        struct Typed {
            QString text;
            std::optional<xh::Money> figure;
            QString refusal; // after the caption, for a text that is none
        };
        const auto typed = [&]() -> Typed {
            if (random.bounded(4) == 0) {
                const auto &[text, refusal] = none.at(int(random.bounded(qsizetype(none.size()))));
                return {text, std::nullopt, refusal};
            }
            const xh::Money figure = xh::Money::fromUnits(random.bounded(Q_INT64_C(1000000000)));
            QString text = figure.toString();
            const qsizetype point = text.contains(QLatin1Char('.')) ? text.indexOf(QLatin1Char('.')) : text.size();
            if (point > 3 && random.bounded(2) == 0)
                text.insert(point - 3, QLatin1Char(','));
            return {text, figure, QString()};
        };
        // What each of the two boxes holds, as typed last.
        QHash<QLineEdit *, Typed> held;
        const QHash<QLineEdit *, QString> caption{{form->Edit3, QStringLiteral("应收款")}, {form->Edit5, QStringLiteral("优惠金额")}};
        // Typed into the box, the box with the focus left for it: refused when it is one of the two
        // and holds a text that is none.
        const auto typeIntoBox = [&](QLineEdit *box, const Typed &text) {
            auto *left = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            const bool refused = left && left != box && held.contains(left) && !held[left].figure;
            boxes.shown.clear();
            ChargeFixture::typeInto(box, text.text);
            held[box] = text;
            QCOMPARE(boxes.shown, refused ? QStringList{caption[left] + held[left].refusal} : QStringList());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(refused ? left : box));
        };
        for (int i = 0; i < 40; ++i) {
            const Typed amount = typed(), discount = typed();
            typeIntoBox(form->Edit3, amount);
            if (QTest::currentTestFailed())
                return;
            typeIntoBox(form->Edit5, discount);
            if (QTest::currentTestFailed())
                return;
            const QString expected = amount.figure && discount.figure ? (*amount.figure - *discount.figure).toString() : QString();
            QVERIFY2(form->Edit4->text() == expected,
                     qPrintable(QStringLiteral("%1 − %2: %3").arg(amount.text, discount.text, form->Edit4->text())));
        }
    }

    // Leaving a box with no number, or a negative one, leaves "0" (the chain follows).
    void leavingAnAmountBox()
    {
        auto form = f->openForm(0);
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("100"));
        ChargeFixture::typeInto(form->Edit5, QString());
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"100", "", "100"}));
        form->Edit4->setFocus(); // leaving 优惠金额 empty
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"100", "0", "100"}));
    }

    // 自动分配 over lines of 100 and 50 open, with what 应收款 and 优惠金额 hold before and the
    // lines typed before: the lines, the three boxes and the button afterwards.
    void allocation_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("typedLines");
        QTest::addColumn<QList<double>>("lines");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("应收 120: 100 and 20") << "120" << "" << QStringList{} << QList<double>{100, 20} << QStringList{"120", "0", "120"};
        QTest::newRow("应收 0: all that is open") << "0" << "" << QStringList{} << QList<double>{100, 50} << QStringList{"150", "0", "150"};
        QTest::newRow("应收 200: all that is open") << "200" << "" << QStringList{} << QList<double>{100, 50}
                                                   << QStringList{"150", "0", "150"};
        QTest::newRow("应收 60: the first line only") << "60" << "" << QStringList{} << QList<double>{60, 0} << QStringList{"60", "0", "60"};
        QTest::newRow("typed lines of 80 stay, 应收 shows 80") << "0" << "5" << QStringList{"50", "30"} << QList<double>{50, 30}
                                                            << QStringList{"80", "5", "75"};
        QTest::newRow("优惠 above the allocation: 实收 below 0, for its refusal") << "300" << "200" << QStringList{} << QList<double>{100, 50}
                                                                      << QStringList{"150", "200", "-50"};
    }
    void allocation()
    {
        QFETCH(QString, amount);
        QFETCH(QString, discount);
        QFETCH(QStringList, typedLines);
        QFETCH(QList<double>, lines);
        QFETCH(QStringList, shown);
        auto form = receiptWithLines();
        QCOMPARE(ChargeFixture::lineItems(*form), (QList<qint64>{item100, item50}));
        for (int r = 0; r < typedLines.size(); ++r)
            ChargeFixture::typeLineAmount(*form, r, typedLines[r]);
        ChargeFixture::typeInto(form->Edit3, amount);
        if (!discount.isEmpty())
            ChargeFixture::typeInto(form->Edit5, discount);
        form->ClientDataSet2->moveTo(1);
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(ChargeFixture::lineAmounts(*form), lines);
        QCOMPARE(ChargeFixture::amounts(*form), shown);
        QCOMPARE(form->BitBtn5->text(), QStringLiteral("清除分配"));
        QCOMPARE(form->ClientDataSet2->currentRow(), 1); // the current line stays
        double sum = 0;
        for (double l : lines)
            sum += l;
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("本次结算：") + BillMoney::storedMoney(sum).toString());
        QCOMPARE(form->LB_Shouldamt->text(), QStringLiteral("未结算金额：150"));
        // 清除分配: every line 0, the three boxes "0" (优惠 does not come back into 应收).
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{0, 0}));
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"0", "0", "0"}));
        QCOMPARE(form->BitBtn5->text(), QStringLiteral("自动分配"));
    }

    // 自动分配 before any line: nothing changes, and the operator is told what to do first.
    void allocationWithoutLinesSaysWhatToDo()
    {
        auto form = f->openForm(0);
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("120"));
        xh::test::Boxes boxes;
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("明细不能为空，请新增！")});
        QCOMPARE(QApplication::focusWidget(), form->DBGridEh2);
        QCOMPARE(form->BitBtn5->text(), QStringLiteral("自动分配"));
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"120", "0", "120"}));
    }

    // A line's 本次结算 typed with five places is refused at the cell in the column's title, the
    // text kept in the cell; 应收款 "1,000" is read as 1000. 自动分配 pressed while the cell holds
    // the refused text refuses it again and changes nothing: no line, 应收款 or 实收款 takes a
    // figure rounded from it. The line typed over with a figure the column takes, 自动分配 shows
    // the lines' sum as it is, to the last place.
    void aLineFigureRefusedStopsTheAllocation()
    {
        auto form = receiptWithLines();
        xh::test::Boxes boxes;
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("1,000"));
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"1,000", "0", "1000"}));
        ChargeFixture::typeLineAmount(*form, 0, QStringLiteral("1.23456"));
        const QString refusal = QStringLiteral("本次结算最多保留4位小数，请重新输入！");
        QCOMPARE(boxes.shown, QStringList{refusal});
        auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(cell && form->DBGridEh2->isAncestorOf(cell));
        QCOMPARE(cell->text(), QStringLiteral("1.23456"));
        boxes.shown.clear();
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{0, 0}));
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"1000", "0", "1000"}));
        QCOMPARE(form->BitBtn5->text(), QStringLiteral("自动分配"));
        QCOMPARE(cell->text(), QStringLiteral("1.23456"));
        boxes.shown.clear();
        cell->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        xh::test::typeText(cell, QStringLiteral("1.2345"));
        QTest::keyClick(cell, Qt::Key_Return);
        QCOMPARE(boxes.shown, QStringList());
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{1.2345, 0}));
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"1.2345", "0", "1.2345"}));
    }

    // What is typed into a line's 本次结算 is read by the column's rule, an amount not below 0 and
    // at most what is open of its item: taken as typed, or refused at the cell in the column's
    // title with the text kept in it (above what is open too, never cut to it), and again by 保存,
    // which sends nothing.
    void aLineAmountTakenOrRefusedAtTheCell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("line"); // taken: the line's figure
        QTest::addColumn<QString>("refusal");
        QTest::newRow("0.1") << "0.1" << 0.1 << "";
        QTest::newRow("2.675") << "2.675" << 2.675 << "";
        QTest::newRow("100, what is open") << "100" << 100.0 << "";
        QTest::newRow("1,000 above what is open") << "1,000" << 0.0 << "本次结算超出范围（不能大于100），请重新输入！";
        QTest::newRow("100.0001") << "100.0001" << 0.0 << "本次结算超出范围（不能大于100），请重新输入！";
        QTest::newRow("1,5") << "1,5" << 0.0 << "本次结算不是有效的金额，请重新输入！";
        QTest::newRow("-5") << "-5" << 0.0 << "本次结算不能小于0，请重新输入！";
        QTest::newRow("95%") << "95%" << 0.0 << "本次结算不是有效的金额，请重新输入！";
        QTest::newRow("1e3") << "1e3" << 0.0 << "本次结算不是有效的金额，请重新输入！";
        QTest::newRow("1.23456") << "1.23456" << 0.0 << "本次结算最多保留4位小数，请重新输入！";
        QTest::newRow("999999999999") << "999999999999" << 0.0 << "本次结算超出范围（不能大于100），请重新输入！";
    }
    void aLineAmountTakenOrRefusedAtTheCell()
    {
        QFETCH(QString, typed);
        QFETCH(double, line);
        QFETCH(QString, refusal);
        auto form = receiptWithLines();
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        xh::test::Boxes boxes;
        f->observeSaves();
        ChargeFixture::typeLineAmount(*form, 0, typed);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList());
            QTest::mouseClick(form->Edit2, Qt::LeftButton); // the grid left for 备注 posts the line
            QCOMPARE(form->ClientDataSet2->state(), xh::data::DataSetState::Browse);
            QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{line, 0}));
            return;
        }
        xh::test::refusedInItsCellAndBySave(form->DBGridEh2, form->BitBtn1, boxes, typed, refusal);
        QVERIFY(f->saves.isEmpty());
        QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{0, 0}));
    }

    // 本次结算 typed: above what is open it is refused in the column's title, the text kept,
    // never cut to what is open; below 0 it is refused with a message and never settles the
    // whole item; the save then stops with nothing sent.
    void theLineAmountRule()
    {
        auto form = receiptWithLines();
        xh::test::Boxes boxes;
        ChargeFixture::typeLineAmount(*form, 0, QStringLiteral("130"));
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("本次结算超出范围（不能大于100），请重新输入！")});
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), QStringLiteral("130"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        xh::test::typeText(QApplication::focusWidget(), QStringLiteral("100"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        boxes.shown.clear();
        QTest::mouseClick(form->Edit2, Qt::LeftButton); // the grid left for 备注 posts the line
        QCOMPARE(form->ClientDataSet2->state(), xh::data::DataSetState::Browse);
        QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{100, 0}));
        QVERIFY(boxes.shown.isEmpty());
        // Leaving the cell posts the line: refused, and refused again while it stays so.
        ChargeFixture::typeLineAmount(*form, 1, QStringLiteral("-5"));
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("本次结算不能小于0，请重新输入！")});
        boxes.shown.clear();
        QVERIFY(!form->DBGridEh2->postLine());
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("本次结算不能小于0，请重新输入！")});
        QVERIFY(form->ClientDataSet2->value(QStringLiteral("amt")).toDouble() != 50);
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("本次结算：100"));
        f->observeSaves();
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("95"));
        boxes.shown.clear();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY(boxes.shown.contains(QStringLiteral("本次结算不能小于0，请重新输入！")));
        QVERIFY(f->saves.isEmpty());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus == form->DBGridEh2 || form->DBGridEh2->isAncestorOf(focus));
        QCOMPARE(ChargeFixture::lineAmounts(*form).value(0), 100.0);
    }

    // Typing into a line that already holds a figure replaces it, however the cell is entered:
    // walked into and typed over, or opened with F2 (a double click opens the line's source).
    // 应收款 120 allocated gives the lines 100 and 20; 60 typed into the first makes it 60,
    // never "10060" cut to 100.
    void typingIntoAFilledLineReplacesItsFigure_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("typed over") << "type";
        QTest::newRow("F2") << "f2";
    }
    void typingIntoAFilledLineReplacesItsFigure()
    {
        QFETCH(QString, how);
        auto form = receiptWithLines();
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("120"));
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{100, 20}));
        BillLineGrid *grid = form->DBGridEh2;
        grid->setFocus(Qt::OtherFocusReason);
        grid->selectCell(0, QStringLiteral("amt"));
        if (how == QLatin1String("f2")) {
            QTest::keyClick(grid, Qt::Key_F2);
        }
        for (const QChar c : QStringLiteral("60"))
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(grid->postLine());
        QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{60, 20}));
    }

    // The title of 本次结算 is red, in the entry form and in 修改单据.
    void theSettledColumnTitleIsRed()
    {
        auto form = receiptWithLines();
        const auto titleColour = [](BillLineGrid *grid, const char *field) {
            return grid->model()->headerData(grid->columnOf(QString::fromLatin1(field)), Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
        };
        QCOMPARE(titleColour(form->DBGridEh2, "amt"), QColor(Qt::red));
        QVERIFY(!titleColour(form->DBGridEh2, "by_billcode").isValid());
        TForm_AC_Charge editor(1, OpenMode::Edit);
        QCOMPARE(titleColour(editor.DBGridEh2, "amt"), QColor(Qt::red));
    }

    // The checks before anything is sent, in their order, each with its message and focus.
    void theChecksStopTheSave_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no partner") << "partner" << "往来单位不能为空，请重新选择！" << "BoxCompany";
        // Named by the box's caption.
        QTest::newRow("amount 0") << "amount" << "应收金额不能小于等于零！" << "Edit3";
        QTest::newRow("no account") << "account" << "结算账户不能为空，请重新选择！" << "BoxChargeaccount";
        QTest::newRow("no lines") << "lines" << "明细不能为空，请新增！" << "DBGridEh2";
        QTest::newRow("100.01 against lines of 100") << "100.01" << "收款金额与单据明细不符，请修改单据明细中的本次结算！" << "";
        QTest::newRow("120 against lines of 100") << "120" << "收款金额与单据明细不符，请修改单据明细中的本次结算！" << "";
        QTest::newRow("five places") << "100.00005" << "应收款最多保留4位小数，请重新输入！" << "Edit3";
    }
    void theChecksStopTheSave()
    {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto form = f->openForm(0);
        xh::test::Boxes boxes;
        f->observeSaves();
        if (missing != QLatin1String("partner"))
            ChargeFixture::choosePartner(*form);
        if (missing != QLatin1String("lines")) {
            form->AddOpenItems({item100});
            ChargeFixture::typeLineAmount(*form, 0, QStringLiteral("100"));
        }
        if (missing != QLatin1String("account"))
            form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        const bool typed = missing == QLatin1String("100.01") || missing == QLatin1String("120") || missing == QLatin1String("100.00005");
        ChargeFixture::typeInto(form->Edit3, missing == QLatin1String("amount") ? QStringLiteral("0") : typed ? missing : QStringLiteral("100"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{message});
        QVERIFY(f->saves.isEmpty());
        if (!focus.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName().isEmpty() ? QApplication::focusWidget()->parentWidget()->objectName()
                                                                          : QApplication::focusWidget()->objectName(),
                     focus);
        else // unchanged: where the click put it
            QCOMPARE(QApplication::focusWidget(), form->BitBtn1);
        // Nothing typed is lost.
        QCOMPARE(form->ClientDataSet2->recordCount(), missing == QLatin1String("lines") ? 0 : 1);
    }

    // An advance (预收款) has no lines: 新增 is refused; switching the sort empties the lines.
    void anAdvanceHasNoLines()
    {
        auto form = receiptWithLines();
        xh::test::Boxes boxes;
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        form->BoxBillType->setFocus();
        QTest::keyClick(form->BoxBillType, Qt::Key_Down); // 预收款, as the operator chooses it
        QCOMPARE(form->BoxBillType->currentText(), QStringLiteral("预收款"));
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->LB_Totalamt->text(), QStringLiteral("总金额：0"));
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("预收款不能新增明细！")});
        QCOMPARE(QApplication::focusWidget(), form->BoxCompany);

        auto payment = f->openForm(1);
        payment->BoxBillType->setCurrentIndex(1);
        boxes.shown.clear();
        QTest::mouseClick(payment->SpeedButton1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("预付款不能新增明细！")});
        payment->BoxBillType->setCurrentIndex(0);
        boxes.shown.clear();
        QTest::mouseClick(payment->SpeedButton1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("请先选择往来单位！")});
    }

    // A name two partners share typed or pasted into 往来单位, then an action that needs the
    // partner pressed at once (新增 of a line, 自动分配): the list opens under the box on the two,
    // the focus in the box, nothing else happens and nothing is said; the partner picked there
    // is the bill's, and the action pressed again does its work.
    void actionsNeedingThePartnerOfferTheListOnASharedName_data()
    {
        QTest::addColumn<QString>("action"); // the button's object name
        QTest::addColumn<bool>("pasted");
        QTest::newRow("新增, typed") << "SpeedButton1" << false;
        QTest::newRow("新增, pasted") << "SpeedButton1" << true;
        QTest::newRow("自动分配, typed") << "BitBtn5" << false;
        QTest::newRow("自动分配, pasted") << "BitBtn5" << true;
    }
    void actionsNeedingThePartnerOfferTheListOnASharedName()
    {
        QFETCH(QString, action);
        QFETCH(bool, pasted);
        const QString name = QStringLiteral("往来测试");
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, customer, provider) values "
                                    "(7203, 'WL7203', ?1, 'WLCS', 1, 0)"),
                     {name});
        const auto gone = qScopeGuard([this] { f->db().exec(QStringLiteral("delete from aa_company where companyid=7203")); });
        auto form = action == QLatin1String("BitBtn5") ? receiptWithLines() : f->openForm(0);
        auto *button = form->findChild<QAbstractButton *>(action);
        QVERIFY(button);
        const int lines = form->ClientDataSet2->recordCount();
        xh::test::Boxes boxes(DialogAnswer::No);
        QTest::mouseClick(form->BoxCompany->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(form->BoxCompany->hasFocus());
        xh::test::enterText(form->BoxCompany, name, pasted);
        QCOMPARE(form->CompanyId, 0);
        bool picked = false;
        xh::test::ModalWatch<TForm_AC_Counteract_Select1> picker([&picked](TForm_AC_Counteract_Select1 *p) {
            picked = true;
            p->reject();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        auto *list = form->Form_AA_Two_Select11;
        QTRY_VERIFY(list->isOpenFor(form->BoxCompany));
        QVERIFY(xh::test::runQueuedWork());
        QVERIFY(list->isOpenFor(form->BoxCompany));
        QCOMPARE(list->ClientDataSet1->recordCount(), 2);
        QCOMPARE(QApplication::focusWidget(), form->BoxCompany);
        QCOMPARE(form->BoxCompany->currentText(), name);
        QCOMPARE(form->CompanyId, 0);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(!picked);
        QCOMPARE(form->ClientDataSet2->recordCount(), lines);
        QCOMPARE(ChargeFixture::lineAmounts(*form), QList<double>(lines, 0));

        // The first of the two (WL7101) picked by Enter: the bill's partner.
        QTest::keyClick(form->BoxCompany, Qt::Key_Return);
        QCOMPARE(form->CompanyId, int(ChargeFixture::Partner));
        QVERIFY(!list->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        if (action == QLatin1String("SpeedButton1"))
            QTRY_VERIFY(picked); // 选择单据 of his open items
        else
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("明细不能为空，请新增！")}); // his lines went with the name typed
    }

    // Another partner taken empties the lines of a settling bill (they were his).
    void anotherPartnerEmptiesTheLines()
    {
        auto form = receiptWithLines();
        ChargeFixture::choosePartner(*form, ChargeFixture::Partner2);
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->CompanyId, ChargeFixture::Partner2);
        // The picker keeps the department and salesman when the partner has none.
        QCOMPARE(form->DepartmentId, 1);
        QCOMPARE(form->SalesmanId, 1);
    }

    // Lines added by id: each item once, after those there, in the order given, all at 0.
    void linesAreAddedOnce()
    {
        auto form = f->openForm(0);
        ChargeFixture::choosePartner(*form);
        QCOMPARE(form->AddOpenItems({item50}), 1);
        QCOMPARE(form->AddOpenItems({item100, item50, 999999}), 1);
        QCOMPARE(ChargeFixture::lineItems(*form), (QList<qint64>{item50, item100}));
        QCOMPARE(ChargeFixture::lineAmounts(*form), (QList<double>{0, 0}));
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        lines.first();
        QCOMPARE(lines.asString(QStringLiteral("by_billtype")), QStringLiteral("期初应收"));
        QCOMPARE(lines.asFloat(QStringLiteral("by_shouldamt")), 50.0);
        QCOMPARE(lines.asInteger(QStringLiteral("by_referchargetype")), 19);
        QCOMPARE(form->LB_Totalamt->text(), QStringLiteral("总金额：150"));
        // 删除 asks and takes the current line; 全部删除 all of them.
        {
            xh::test::Boxes no(DialogAnswer::No);
            QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
            QCOMPARE(no.shown, QStringList{QStringLiteral("询问|是否确定删除所有数据？")});
            QCOMPARE(lines.recordCount(), 2);
        }
        xh::test::Boxes yes;
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        QCOMPARE(lines.recordCount(), 1);
        form->AddOpenItems({item50});
        form->lineMenuItem(QStringLiteral("N4"))->trigger();
        QCOMPARE(lines.recordCount(), 0);
        QCOMPARE(form->LB_Totalamt->text(), QStringLiteral("总金额：0"));
    }

    // The import of the open-items query: a new bill of the partner with all his open items of
    // the bill's side, or the one item, each at 0; what the window held is dropped.
    void theImport_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QString>("items");
        QTest::newRow("receipt, all receivables") << 0 << false << "100,50";
        QTest::newRow("payment, all payables") << 1 << false << "70";
        QTest::newRow("one item") << 0 << true << "50";
    }
    void theImport()
    {
        QFETCH(int, kind);
        QFETCH(bool, single);
        QFETCH(QString, items);
        auto form = f->openForm(kind);
        ChargeFixture::choosePartner(*form, ChargeFixture::Partner2);
        form->AddOpenItems({otherItem});
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("30"));
        OpenItemImport import;
        import.ImportCompanyId = ChargeFixture::Partner;
        import.ImportSingleItem = single;
        import.ImportOpenItemId = item50;
        form->importOpenItems(import);
        QCOMPARE(form->CompanyId, ChargeFixture::Partner);
        QCOMPARE(form->BoxCompany->currentText(), QStringLiteral("往来测试"));
        QCOMPARE(form->DepartmentId, 1);
        QCOMPARE(form->BoxBillType->currentIndex(), 0);
        QList<qint64> expected;
        for (const QString &i : items.split(QLatin1Char(',')))
            expected << (i == QLatin1String("100") ? item100 : i == QLatin1String("50") ? item50 : payable70);
        QCOMPARE(ChargeFixture::lineItems(*form), expected);
        for (double a : ChargeFixture::lineAmounts(*form))
            QCOMPARE(a, 0.0);
        QCOMPARE(ChargeFixture::amounts(*form), (QStringList{"0", "0", "0"}));
    }
};

QTEST_MAIN(TstAcCharge)
#include "tst_accharge.moc"
