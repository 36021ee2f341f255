// Saving new orders and quotes offscreen against the real server: 保存新增 stores the header
// and its lines with a code of the series and stage 0; 确认 moves the order to the first stage
// it goes through; a quote is stored pending without a message; the checks that send nothing
// (customer, 预收金额, an amount that is no number, the rights); the id kept only from a
// success; the print after the save from the shipped style; and a name left typed in a header
// lookup box at the save, taken as if picked or refused in the box's own words; a quantity typed
// with more places than it keeps, rounded as the decimal typed; a figure typed into a line's
// cell taken as typed or refused in its column's title, saved with Alt+S and read back.
#include "orderentryfixture.h"
#include "pickinput.h"

#include "../../../platform/report/reporttestutil.h"

#include "core/database.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/orders/entry/Ss_edit1.h"
#include "client/orders/entry/Ss_edit2.h"
#include "client/orders/entry/Ss_reg1.h"
#include "client/pickers/Aa_goods_select4.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace xh::client;

namespace {

// Adds a line of quantity x price as the program does (a picker's choice), posted: the
// posting rule sets its amount.
void saveAddLine(SsBillForm &form, int goodsId, const QString &content, double qty, double price)
{
    const bool added = form.AppendPostedLine([&](xh::data::ClientDataSet &ds) {
            ds.setValue(QStringLiteral("goodsid"), goodsId);
            ds.setValue(QStringLiteral("content"), content);
            ds.setValue(QStringLiteral("calctype"), 0);
            ds.setValue(QStringLiteral("number"), 1);
            ds.setValue(QStringLiteral("qty"), qty);
            ds.setValue(QStringLiteral("price"), price);
        });
    QVERIFY(added);
}

// The header an operator fills: the demo's first customer, a contact with an apostrophe,
// two lines (3 x 100 and 2 x 50).
void saveFillBill(SsBillForm &form)
{
    form.setLookupValue(form.BoxCustomer, 1, QStringLiteral("闽江饮料"));
    xh::test::typeIntoBox(form.Edit7, QStringLiteral("O'Neil"));
    xh::test::typeIntoBox(form.Edit2, QStringLiteral("加急"));
    saveAddLine(form, 1, QStringLiteral("户外喷绘"), 3, 100);
    saveAddLine(form, 7, QStringLiteral("易拉宝"), 2, 50);
}

struct SaveCalls {
    explicit SaveCalls(xh::client::TShareDM1 &dm) : dm_(dm)
    {
        dm_.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("SO_EditBill"))
                saves << params;
        });
    }
    ~SaveCalls() { dm_.ShareConn().setCallObserver({}); }
    QList<QJsonArray> saves;
    xh::client::TShareDM1 &dm_;
};

} // namespace

class TstOrderSave : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::OrderEntryFixture> f;

    int lastId(const QString &table, const QString &key) { return f->scalar(QStringLiteral("select max(%1) from %2").arg(key, table)).toInt(); }

private slots:
    void initTestCase() { f = std::make_unique<xh::test::OrderEntryFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { xh::test::OrderEntryFixture::resetSignIn(); }

    // 保存新增: header and lines stored together, a YW code, stage 0, the message, a new bill.
    void saveStoresOrderAndLines()
    {
        xh::test::Boxes boxes;
        auto form = f->openForm();
        const int before = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
        saveFillBill(*form);
        QCOMPARE(form->Edit12->text(), QStringLiteral("400"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("保存成功！业务单已转入业务确认中！")});
        const int id = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
        QVERIFY(id > before);
        const QString where = QStringLiteral("serviceid=%1").arg(id);
        QVERIFY(f->scalar(QStringLiteral("select billcode from ss_service where ") + where).toString().startsWith(QStringLiteral("YW")));
        QCOMPARE(f->scalar(QStringLiteral("select billstate from ss_service where ") + where).toInt(), 0);
        QCOMPARE(f->scalar(QStringLiteral("select customerid from ss_service where ") + where).toInt(), 1);
        QCOMPARE(f->scalar(QStringLiteral("select linkman from ss_service where ") + where).toString(), QStringLiteral("O'Neil"));
        QCOMPARE(f->scalar(QStringLiteral("select opid from ss_service where ") + where).toInt(), signIn().CurrentOperatorId);
        QCOMPARE(f->scalar(QStringLiteral("select totalamt from ss_service where ") + where).toDouble(), 400.0);
        QCOMPARE(f->scalar(QStringLiteral("select totalqty from ss_service where ") + where).toDouble(), 5.0);
        QCOMPARE(f->count(QStringLiteral("ss_servicedetail"), where), 2);
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(content, '|') from (select content from ss_servicedetail where %1 "
                                          "order by servicedetailid)").arg(where)).toString(),
                 QStringLiteral("户外喷绘|易拉宝"));
        // The next bill starts empty.
        QCOMPARE(form->CustomerId, 0);
        QCOMPARE(form->BillId, 0);
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->Edit7->text(), QString());
    }

    // 确认: the first stage the ticks name, or 业务结算 with none.
    void confirmMovesToTheFirstStage_data()
    {
        QTest::addColumn<bool>("design");
        QTest::addColumn<bool>("work");
        QTest::addColumn<bool>("deliver");
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("message");
        QTest::newRow("every stage") << true << true << true << 1 << "确认成功！业务单已转入设计样图中！";
        QTest::newRow("加工制作 and 送货安装") << false << true << true << 2 << "确认成功！业务单已转入加工制作中！";
        QTest::newRow("only 送货安装") << false << false << true << 3 << "确认成功！业务单已转入送货安装中！";
        QTest::newRow("none") << false << false << false << 4 << "确认成功！业务单已转入业务结算中！";
    }
    void confirmMovesToTheFirstStage()
    {
        QFETCH(bool, design);
        QFETCH(bool, work);
        QFETCH(bool, deliver);
        QFETCH(int, stage);
        QFETCH(QString, message);
        xh::test::Boxes boxes;
        SaveCalls calls(f->dm);
        auto form = f->openForm();
        saveFillBill(*form);
        form->CheckBox1->setChecked(design);
        form->CheckBox2->setChecked(work);
        form->CheckBox3->setChecked(deliver);
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{message});
        QCOMPARE(calls.saves.size(), 1);
        QCOMPARE(calls.saves.at(0).at(0).toArray().at(4).toString(), QStringLiteral("1"));
        const int id = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
        QCOMPARE(f->scalar(QStringLiteral("select billstate from ss_service where serviceid=%1").arg(id)).toInt(), stage);
        QCOMPARE(f->count(QStringLiteral("ss_servicedetail"), QStringLiteral("serviceid=%1").arg(id)), 2);
    }

    // 报价开单: a BJ code, state 0, its lines, no message, no 确认.
    void quoteIsStoredPending()
    {
        xh::test::Boxes boxes;
        auto form = std::make_unique<TForm_SS_Reg1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->windowTitle(), QStringLiteral("报价开单"));
        QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("BitBtn2")));
        QVERIFY(form->Edit1->text().startsWith(QStringLiteral("BJ")));
        const int before = lastId(QStringLiteral("ss_quote"), QStringLiteral("quoteid"));
        saveFillBill(*form);
        // Without 0200104 the quote is not saved.
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("0200103,0400104"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->报价开单中添加【新增】权限！")});
        QCOMPARE(lastId(QStringLiteral("ss_quote"), QStringLiteral("quoteid")), before);
        boxes.shown.clear();
        xh::test::OrderEntryFixture::resetSignIn();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        const int id = lastId(QStringLiteral("ss_quote"), QStringLiteral("quoteid"));
        QVERIFY(id > before);
        const QString where = QStringLiteral("quoteid=%1").arg(id);
        QVERIFY(f->scalar(QStringLiteral("select billcode from ss_quote where ") + where).toString().startsWith(QStringLiteral("BJ")));
        QCOMPARE(f->scalar(QStringLiteral("select billstate from ss_quote where ") + where).toInt(), 0);
        QCOMPARE(f->count(QStringLiteral("ss_quotedetail"), where), 2);
        QCOMPARE(form->CustomerId, 0); // reset for the next quote
    }

    // A quantity typed with more places than it keeps (two) is rounded as the decimal typed,
    // half away from zero: 1.005 typed over the basket row's 数量 is 1.01, 2.675 typed into a
    // line's 数量 is 2.68, although their doubles lie a hair below the half (1.00499999999999989,
    // 2.67499999999999982). The amounts follow (at 10 a piece), the bill stores them so and its
    // editor shows them so.
    void typedQuantitiesRoundAsTyped_data()
    {
        QTest::addColumn<bool>("quote");
        QTest::newRow("业务开单") << false;
        QTest::newRow("报价开单") << true;
    }
    void typedQuantitiesRoundAsTyped()
    {
        QFETCH(bool, quote);
        const xh::test::AmountPlaces amounts(2); // the demo's account set rounds amounts to two places
        f->db().exec(QStringLiteral("insert or ignore into aa_goods (goodsid, tablecode, name, goodsflag, calctype, sprice, unitid) "
                                    "values (7863, 'XS7863', '小数条', 1, 0, 10, 1)"));
        std::unique_ptr<TForm_SS_Reg2> form = quote ? std::make_unique<TForm_SS_Reg1>() : f->openForm();
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        xh::test::typeIntoBox(form->BoxCustomer, QStringLiteral("KH0001"));
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QCOMPARE(form->CustomerId, 1);
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select4>(form->SpBtAdd, QStringLiteral("XS7863"), QStringLiteral("1.005")));
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select4>(form->SpBtAdd, QStringLiteral("XS7863"), QString()));
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        xh::test::typeIntoLineCell(form->DBGridEh2, 1, QStringLiteral("qty"), QStringLiteral("2.675"));
        const QStringList figures{QStringLiteral("qty"), QStringLiteral("amt")};
        QCOMPARE(xh::test::lineFigures(*form->ClientDataSet2, 0, figures), QStringLiteral("1.01 10.1"));
        QCOMPARE(xh::test::lineFigures(*form->ClientDataSet2, 1, figures), QStringLiteral("2.68 26.8"));

        const QString table = quote ? QStringLiteral("ss_quote") : QStringLiteral("ss_service");
        const QString key = quote ? QStringLiteral("quoteid") : QStringLiteral("serviceid");
        const int before = lastId(table, key);
        xh::test::Boxes boxes;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, quote ? QStringList() : QStringList{QStringLiteral("保存成功！业务单已转入业务确认中！")});
        const int id = lastId(table, key);
        QVERIFY(id > before);
        const QString lines = QStringLiteral("select group_concat(qty || ' ' || amt, '|') from (select qty, amt from %1detail where %2=%3 "
                                             "order by %4)")
                                  .arg(table, key)
                                  .arg(id)
                                  .arg(key.chopped(2) + QStringLiteral("detailid"));
        QCOMPARE(f->scalar(lines).toString(), QStringLiteral("1.01 10.1|2.68 26.8"));
        form.reset();

        std::unique_ptr<SsBillEditor> editor;
        if (quote)
            editor = std::make_unique<TForm_SS_Edit1>();
        else
            editor = std::make_unique<TForm_SS_Edit2>();
        editor->BillId = id;
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QStringList shown;
        for (int r = 0; r < editor->ClientDataSet2->recordCount(); ++r)
            for (const QString &field : figures)
                shown << editor->DBGridEh2->model()->index(r, editor->DBGridEh2->columnOf(field)).data().toString();
        QCOMPARE(shown, (QStringList{"1.01", "10.1", "2.68", "26.8"}));
    }

    // A figure typed into a cell of a line is taken as typed (rounded as typed to the two places
    // a size or a count keeps) or refused in its column's title, the text kept in the open cell
    // and nothing sent when Alt+S saves; typed over with a figure the column takes, the bill is
    // saved with Alt+S and the line stored as typed. The rules are the server's order lines':
    // sizes, counts and prices not below 0, a quantity of either sign (a returned piece).
    void typedLineFiguresTakenOrRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("stored"); // the field and amt as the server stores them
        const QString qtyNotANumber = QStringLiteral("数量不是有效的数字，请重新输入！");
        QTest::newRow("数量 1.23456") << "qty" << "1.23456" << "数量最多保留4位小数，请重新输入！" << "1.235" << "1.24 12.4";
        QTest::newRow("数量 1,5") << "qty" << "1,5" << qtyNotANumber << "1,000" << "1000 10000";
        QTest::newRow("数量 95%") << "qty" << "95%" << qtyNotANumber << "2.675" << "2.68 26.8";
        QTest::newRow("数量 1e3") << "qty" << "1e3" << qtyNotANumber << "0.1" << "0.1 1";
        QTest::newRow("数量 lone minus") << "qty" << "-" << qtyNotANumber << "3" << "3 30";
        QTest::newRow("数量 lone point") << "qty" << "." << qtyNotANumber << ".5" << "0.5 5";
        QTest::newRow("宽 -5") << "width" << "-5" << "宽不能小于0，请重新输入！" << "1200.555" << "1200.56 10";
        QTest::newRow("份数 1.23456") << "number" << "1.23456" << "份数最多保留4位小数，请重新输入！" << "2.5" << "2.5 10";
        QTest::newRow("单价 -5") << "price" << "-5" << "单价不能小于0，请重新输入！" << "12.3456" << "12.3456 12.35";
        QTest::newRow("单价 at the bound of an amount") << "price" << "100000000000" << "单价超出范围（须小于100000000000），请重新输入！"
                                                << "99999999999" << "99999999999 99999999999";
    }
    void typedLineFiguresTakenOrRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, retyped);
        QFETCH(QString, stored);
        const xh::test::AmountPlaces amounts(2);
        f->db().exec(QStringLiteral("insert or ignore into aa_goods (goodsid, tablecode, name, goodsflag, calctype, sprice, unitid) "
                                    "values (7863, 'XS7863', '小数条', 1, 0, 10, 1)"));
        auto form = f->openForm();
        xh::test::typeIntoBox(form->BoxCustomer, QStringLiteral("KH0001"));
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QCOMPARE(form->CustomerId, 1);
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select4>(form->SpBtAdd, QStringLiteral("XS7863"), QString()));
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        BillLineGrid *grid = form->DBGridEh2;
        const int before = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));

        xh::test::Boxes boxes;
        xh::test::typeIntoLineCell(grid, 0, field, typed);
        QCOMPARE(boxes.shown, QStringList{refusal});
        // The cell stays open with the text as typed, the focus in it; the line is unchanged.
        QVERIFY(grid->isEditing());
        auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(cell);
        QCOMPARE(cell->text(), typed);
        QCOMPARE(grid->currentField(), field);
        // Alt+S from there (the button clicked once its accelerator has taken the focus to it)
        // saves nothing: the same words, the text still in the cell.
        xh::test::press(form->BitBtn1, xh::test::PressedBy::Key);
        QTRY_COMPARE(boxes.shown, (QStringList{refusal, refusal}));
        QCOMPARE(lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid")), before);
        QVERIFY(grid->isEditing());
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget()), cell);
        QCOMPARE(cell->text(), typed);

        // Typed over (Ctrl+A, the figure, Enter): taken as typed, rounded as typed to its places.
        xh::test::typeOverOpenCell(retyped);
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(xh::test::lineFigures(*form->ClientDataSet2, 0, {field, QStringLiteral("amt")}), stored);
        xh::test::press(form->BitBtn1, xh::test::PressedBy::Key);
        QTRY_COMPARE(boxes.shown.mid(2), QStringList{QStringLiteral("保存成功！业务单已转入业务确认中！")});
        const int id = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
        QVERIFY(id > before);
        const auto figure = [this, id](const QString &column) {
            const double v = f->scalar(QStringLiteral("select %1 from ss_servicedetail where serviceid=%2").arg(column).arg(id)).toDouble();
            return QString::number(v, 'g', QLocale::FloatingPointShortest);
        };
        QCOMPARE(figure(field) + QLatin1Char(' ') + figure(QStringLiteral("amt")), stored);
    }

    // What stops a save before anything is sent; the form keeps what was entered.
    void refusalsSendNothing_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << 0 << "客户名称不能为空，请重新选择！";
        QTest::newRow("预收金额 0.01 over 实际金额") << 1 << "预收金额不能大于实际金额，请修改预收金额！";
        QTest::newRow("额外成本 holding SQL") << 2 << "额外成本不是有效的金额，请重新输入！";
        QTest::newRow("应交税额 holding letters") << 3 << "应交税额不是有效的金额，请重新输入！";
        QTest::newRow("without 0400104") << 4
                                         << "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->业务开单中添加【新增】权限！";
    }
    void refusalsSendNothing()
    {
        QFETCH(int, variant);
        QFETCH(QString, message);
        xh::test::Boxes boxes;
        SaveCalls calls(f->dm);
        auto form = f->openForm();
        saveFillBill(*form);
        QWidget *focus = nullptr;
        switch (variant) {
        case 0:
            form->setLookupValue(form->BoxCustomer, 0, QString());
            focus = form->BoxCustomer;
            break;
        case 1:
            xh::test::typeIntoBox(form->Edit13, QStringLiteral("20.5"));
            xh::test::typeIntoBox(form->Edit18, QStringLiteral("420.51"));
            focus = form->Edit18;
            break;
        case 2:
            form->Edit17->setText(QStringLiteral("0,billstate=6"));
            break;
        case 3:
            form->Edit16->setText(QStringLiteral("12元"));
            break;
        case 4:
            xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("0400103,0400105"));
            break;
        default:
            break;
        }
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{message});
        QCOMPARE(calls.saves.size(), 0);
        if (focus)
            QCOMPARE(QApplication::focusWidget(), focus);
        // Everything stays as entered.
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        QCOMPARE(form->Edit7->text(), QStringLiteral("O'Neil"));
        if (variant == 1)
            QCOMPARE(form->Edit15->text(), QStringLiteral("420.5")); // recomputed before the check
    }

    // 预收金额 equal to 实际金额 passes; with 0400105 alone 确认 works.
    void equalPaymentAndConfirmOnlyRight()
    {
        xh::test::Boxes boxes;
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("0400103,0400105"));
        auto form = f->openForm();
        saveFillBill(*form);
        xh::test::typeIntoBox(form->Edit18, QStringLiteral("400"));
        form->CheckBox1->setChecked(true);
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("确认成功！业务单已转入设计样图中！")});
        const int id = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
        QCOMPARE(f->scalar(QStringLiteral("select payamt2 from ss_service where serviceid=%1").arg(id)).toDouble(), 400.0);
    }

    // 实际金额 reckoned exactly: 5000 with 安装费用 30.7 and 送货费用 20, less 5000, is 50.7 (in
    // doubles 50.6999999999998), so a 预收金额 of 50.7 fits and is stored, one cent more does not.
    void paymentAgainstAnExactPayable_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("saved");
        QTest::newRow("预收金额 equal to 实际金额") << "50.7" << true;
        QTest::newRow("one cent over") << "50.71" << false;
    }
    void paymentAgainstAnExactPayable()
    {
        QFETCH(QString, paid);
        QFETCH(bool, saved);
        xh::test::Boxes boxes;
        SaveCalls calls(f->dm);
        auto form = f->openForm();
        form->setLookupValue(form->BoxCustomer, 1, QStringLiteral("闽江饮料"));
        saveAddLine(*form, 1, QStringLiteral("门头"), 1, 5000);
        xh::test::typeIntoBox(form->Edit10, QStringLiteral("30.7"));
        xh::test::typeIntoBox(form->Edit13, QStringLiteral("20"));
        xh::test::typeIntoBox(form->Edit14, QStringLiteral("5000"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("50.7"));
        xh::test::typeIntoBox(form->Edit18, paid);
        const int before = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        if (!saved) {
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("预收金额不能大于实际金额，请修改预收金额！")});
            QCOMPARE(calls.saves.size(), 0);
            QCOMPARE(lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid")), before);
            return;
        }
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("保存成功！业务单已转入业务确认中！")});
        QCOMPARE(calls.saves.size(), 1);
        const QString values = calls.saves.at(0).at(0).toArray().at(3).toString();
        QVERIFY2(values.contains(QStringLiteral(",5000,20,30.7,5000,50.7,50.7")), qPrintable(values));
        const QString where = QStringLiteral(" from ss_service where serviceid=%1").arg(lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid")));
        QCOMPARE(f->scalar(QStringLiteral("select factamt") + where).toDouble(), 50.7);
        QCOMPARE(f->scalar(QStringLiteral("select payamt2") + where).toDouble(), 50.7);
    }

    // A refused save keeps no id: the next press sends a new header with its lists again.
    void refusedSaveKeepsNoId()
    {
        xh::test::Boxes boxes;
        SaveCalls calls(f->dm);
        // The database refuses orders with this remark.
        f->db().exec(QStringLiteral("create trigger save_refused before insert on ss_service when new.remark='拒收' "
                                    "begin select raise(abort, '拒收的业务单'); end"));
        struct DropTrigger {
            xh::server::Database &db;
            ~DropTrigger() { db.exec(QStringLiteral("drop trigger if exists save_refused")); }
        } dropping{f->db()};
        auto form = f->openForm();
        saveFillBill(*form);
        xh::test::typeIntoBox(form->Edit2, QStringLiteral("拒收"));
        const int before = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown.at(0).contains(QStringLiteral("拒收的业务单")), qPrintable(boxes.shown.at(0)));
        QCOMPARE(form->BillId, 0);
        QCOMPARE(lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid")), before);
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        xh::test::typeIntoBox(form->Edit2, QStringLiteral("照收"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown.last(), QStringLiteral("保存成功！业务单已转入业务确认中！"));
        QCOMPARE(calls.saves.size(), 2);
        const QJsonArray header = calls.saves.at(1).at(0).toArray();
        QCOMPARE(header.at(1).toString(), QStringLiteral("1"));
        QCOMPARE(header.at(5).toString(), QStringLiteral("0"));
        QVERIFY(header.at(2).toString().contains(QStringLiteral("customerid")));
        const int id = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
        QVERIFY(id > before);
        QCOMPARE(f->count(QStringLiteral("ss_servicedetail"), QStringLiteral("serviceid=%1").arg(id)), 2);
    }

    // 打印单据: the saved order (or quote) printed from the shipped style, counted once.
    void savedBillPrints_data()
    {
        QTest::addColumn<bool>("quote");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("业务开单") << false << "业务单" << QStringList{QStringLiteral("保存成功！业务单已转入业务确认中！")};
        QTest::newRow("报价开单") << true << "报价单" << QStringList();
    }
    void savedBillPrints()
    {
        QFETCH(bool, quote);
        QFETCH(QString, style);
        QFETCH(QStringList, messages);
        xh::test::Boxes boxes;
        auto &s = signIn();
        s.PrintPreview = false;
        const QString pdf = QDir(f->appDir.path()).filePath(QStringLiteral("printed.pdf"));
        QFile::remove(pdf);
        frxReport1().setPrintToFile(pdf);
        // The templates the program installs when it starts.
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        std::unique_ptr<TForm_SS_Reg2> form = quote ? std::make_unique<TForm_SS_Reg1>() : f->openForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->BoxPrintStyle->currentText(), style); // the shipped style
        form->CheckBoxPrint->setChecked(true);
        saveFillBill(*form);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        frxReport1().setPrintToFile(QString());
        QCOMPARE(boxes.shown, messages);
        const QString table = quote ? QStringLiteral("ss_quote") : QStringLiteral("ss_service");
        const QString key = quote ? QStringLiteral("quoteid") : QStringLiteral("serviceid");
        const int id = lastId(table, key);
        const QString where = QStringLiteral(" from %1 where %2=%3").arg(table, key).arg(id);
        const QString code = f->scalar(QStringLiteral("select billcode") + where).toString();
        QVERIFY(QFile::exists(pdf));
        const QString text = xh::test::pdfPageText(pdf, 1);
        QVERIFY2(text.contains(code), qPrintable(text));
        for (const QString &expected : {QStringLiteral("O'Neil"), QStringLiteral("易拉宝"), QStringLiteral("300.00"), QStringLiteral("400.00")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
        QCOMPARE(frxReport1().warnings(), QStringList());
        QCOMPARE(f->scalar(QStringLiteral("select printqty1") + where).toInt(), 1);
    }
    // A quote line priced at 1.1111 and taken 7 times prints its 单价 as the line keeps it, beside
    // its amount of 7.78 (a price of two places would read 1.11, whose 7 make 7.77); the amounts
    // at the account's two places, the total likewise.
    void aPrintedPriceIsThePriceKept()
    {
        const xh::test::AmountPlaces amounts(2);
        f->db().exec(QStringLiteral("insert or ignore into aa_goods (goodsid, tablecode, name, goodsflag, calctype, sprice, unitid) "
                                    "values (7864, 'DJ7864', '四位单价条', 1, 0, 1.1111, 1)"));
        xh::test::Boxes boxes;
        signIn().PrintPreview = false;
        const QString pdf = QDir(f->appDir.path()).filePath(QStringLiteral("price.pdf"));
        QFile::remove(pdf);
        frxReport1().setPrintToFile(pdf);
        const auto printed = qScopeGuard([] { frxReport1().setPrintToFile(QString()); });
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        auto form = std::make_unique<TForm_SS_Reg1>();
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        xh::test::typeIntoBox(form->BoxCustomer, QStringLiteral("KH0001"));
        QTest::keyClick(form->BoxCustomer, Qt::Key_Return);
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select4>(form->SpBtAdd, QStringLiteral("DJ7864"), QStringLiteral("7")));
        QCOMPARE(xh::test::lineFigures(*form->ClientDataSet2, 0, {QStringLiteral("price"), QStringLiteral("amt")}), QStringLiteral("1.1111 7.78"));
        QTest::mouseClick(form->CheckBoxPrint, Qt::LeftButton);
        QVERIFY(form->CheckBoxPrint->isChecked());
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY(QFile::exists(pdf));
        const QString text = xh::test::pdfPageText(pdf, 1);
        for (const QString &expected : {QStringLiteral("1.1111"), QStringLiteral("7.78")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
        QVERIFY2(!text.contains(QStringLiteral("1.11\n")) && !text.contains(QStringLiteral("1.11 ")), qPrintable(text));
    }

    // What a header lookup box holds when 保存新增 is pressed is what is stored. A name typed or
    // pasted whole is taken as if picked from the box's list, whether the button is clicked with
    // the mouse or pressed by its accelerator (the box left on the way, as the focus moves to the
    // button either way) or by the program with the text still in the box; a name no row of the
    // list has is refused in the box's own words, the text still in the box, the focus there and
    // nothing sent (客户名称: its question to add the customer, answered No, keeps the name).
    void namesInHeaderLookupBoxesAtSave_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted"); // else typed key by key
        QTest::addColumn<QString>("press"); // "mouse", "key" (Alt+S) or "program"
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("stored"); // 0: refused
        QTest::addColumn<QStringList>("said"); // what a refusal says
        QTest::newRow("业务类别 typed, pressed") << "BoxServicetype" << "喷绘写真" << false << "program" << "servicetypeid" << 5 << QStringList();
        QTest::newRow("业务类别 pasted, pressed") << "BoxServicetype" << "广告喷绘" << true << "program" << "servicetypeid" << 2 << QStringList();
        QTest::newRow("业务类别 typed, clicked") << "BoxServicetype" << "印刷品" << false << "mouse" << "servicetypeid" << 4 << QStringList();
        QTest::newRow("业务类别 pasted, Alt+S") << "BoxServicetype" << "印刷品" << true << "key" << "servicetypeid" << 4 << QStringList();
        QTest::newRow("结算方式 over the preset one") << "BoxChargetype" << "月结" << false << "key" << "chargetypeid" << 3 << QStringList();
        QTest::newRow("单据来源") << "BoxSource" << "网络推广" << true << "program" << "sourceid" << 2 << QStringList();
        QTest::newRow("优先级") << "BoxPriority" << "特急" << false << "mouse" << "priorityid" << 3 << QStringList();
        QTest::newRow("业务部门") << "BoxDepartment" << "设计部" << false << "program" << "departmentid" << 2 << QStringList();
        QTest::newRow("业务员") << "BoxSalesman" << "张业务" << false << "key" << "salesmanid" << 2 << QStringList();
        QTest::newRow("客户名称 pasted, pressed") << "BoxCustomer" << "王小明" << true << "program" << "customerid" << 5 << QStringList();
        // Left on the way, a customer's whole name is no name to add: taken, without the question.
        QTest::newRow("客户名称 typed, clicked") << "BoxCustomer" << "福建恒通机械制造厂" << false << "mouse" << "customerid" << 6 << QStringList();
        QTest::newRow("客户名称 pasted, Alt+S") << "BoxCustomer" << "福建恒通机械制造厂" << true << "key" << "customerid" << 6 << QStringList();
        QTest::newRow("业务类别, a part of two names") << "BoxServicetype" << "喷绘" << false << "program" << "servicetypeid" << 0
                                                 << QStringList{"该业务类别不存在，请重新选择！"};
        QTest::newRow("业务类别 not on file, clicked") << "BoxServicetype" << "灯箱类" << false << "mouse" << "servicetypeid" << 0
                                                 << QStringList{"该业务类别不存在，请重新选择！"};
        QTest::newRow("业务类别 not on file, Alt+S") << "BoxServicetype" << "灯箱类" << true << "key" << "servicetypeid" << 0
                                                << QStringList{"该业务类别不存在，请重新选择！"};
        QTest::newRow("结算方式 not on file, Alt+S") << "BoxChargetype" << "刷卡" << false << "key" << "chargetypeid" << 0
                                                << QStringList{"该结算方式不存在，请重新选择！"};
        QTest::newRow("业务员 who is no salesman") << "BoxSalesman" << "王制作" << true << "mouse" << "salesmanid" << 0
                                              << QStringList{"该业务员不存在，请重新选择！"};
        // Not left on the way, the save asks; left on the way to it, leaving asks and the save
        // refuses the name declined.
        QTest::newRow("客户名称 not on file, pressed") << "BoxCustomer" << "未登记的客户" << false << "program" << "customerid" << 0
                                                 << QStringList{"询问|该客户资料不存在，是否新增？"};
        QTest::newRow("客户名称 not on file, Alt+S") << "BoxCustomer" << "未登记的客户" << false << "key" << "customerid" << 0
                                                << QStringList{"询问|该客户资料不存在，是否新增？", "该客户不存在，请重新选择！"};
        QTest::newRow("客户名称 not on file, clicked") << "BoxCustomer" << "未登记的客户" << true << "mouse" << "customerid" << 0
                                                 << QStringList{"询问|该客户资料不存在，是否新增？", "该客户不存在，请重新选择！"};
    }
    void namesInHeaderLookupBoxesAtSave()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        QFETCH(QString, press);
        QFETCH(QString, column);
        QFETCH(int, stored);
        QFETCH(QStringList, said);
        xh::test::Boxes boxes(DialogAnswer::No);
        SaveCalls calls(f->dm);
        auto form = f->openForm();
        saveFillBill(*form);
        auto *combo = form->findChild<QComboBox *>(box);
        QVERIFY(combo);
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        xh::test::enterText(combo, text, pasted);
        QCOMPARE(combo->currentText(), text);
        const int before = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
        if (press == QLatin1String("program"))
            form->BitBtn1->click();
        else
            xh::test::press(form->BitBtn1, press == QLatin1String("key") ? xh::test::PressedBy::Key : xh::test::PressedBy::Mouse);
        if (stored != 0) {
            QTRY_COMPARE(boxes.shown, QStringList{QStringLiteral("保存成功！业务单已转入业务确认中！")});
            const int id = lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid"));
            QVERIFY(id > before);
            QCOMPARE(f->scalar(QStringLiteral("select %1 from ss_service where serviceid=%2").arg(column).arg(id)).toInt(), stored);
        } else {
            QTRY_COMPARE(boxes.shown, said);
            QVERIFY(xh::test::runQueuedWork());
            QCOMPARE(boxes.shown, said);
            QCOMPARE(calls.saves.size(), 0);
            QCOMPARE(lastId(QStringLiteral("ss_service"), QStringLiteral("serviceid")), before);
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), box);
            QCOMPARE(combo->currentText(), text);
            QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        }
    }
};

// Under the client's own application object: an accelerator acts as a click.
XH_TEST_MAIN_APP(TstOrderSave, Application)
#include "tst_ordersave.moc"
