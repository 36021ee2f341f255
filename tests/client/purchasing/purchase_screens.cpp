// Renders the purchasing windows offscreen to PNG for the docs, against a real server on
// loopback with the demo's sample data: 采购订单 with a supplier taken, an expected date, two
// products as lines (purchase_order.png); 采购订单查询 over a few orders of this month, pending
// ones in red, one ticked, the lines of the selected one below (purchase_order_query.png);
// 采购开单 with two lines taken from an audited order through 引用采购订单, part of one received
// before, and a sum paid now (purchase_receipt.png); 采购查询 over receipts and returns of this
// month, the kind coloured in the second column, pending ones in red, one ticked, the lines of
// the selected one below (purchase_query.png):
// build/tests/client/purchasing/xh_purchase_screens <folder>.
#include "dictionaryfixture.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/purchasing/Pp_order.h"
#include "client/purchasing/Pp_order_query1.h"
#include "client/purchasing/Pp_order_select1.h"
#include "client/purchasing/Pp_purchase.h"
#include "client/purchasing/Pp_purchase_query1.h"
#include "testday.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTextStream>

using namespace xh::client;

// The four pictures are made in one straight run, and later ones reuse rows and figures set up for
// earlier ones, so the blocks can't be reordered freely. A missing sample row, an unexpected count
// or a failed save ends the run with 1. Images already written stay in the folder, and the last
// path printed shows how far it got.
int main(int argc, char **argv)
{
    // The platform plugin is chosen while QApplication is constructed, so the variable has to be
    // set before that. It replaces a value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Without an argument the folder is relative to the current working directory, not to the
    // executable.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::DictionaryFixture f;
    signIn().CurrentOperatorName = QStringLiteral("系统管理员");
    TForm_PP_Order form;
    form.resize(1100, 600);
    form.show();
    // No event loop is started with exec(), so pending show, layout and paint events are handled
    // only where processEvents() is called. That is why it follows each show() and comes again
    // before the grabs.
    QApplication::processEvents();
    // This one supplier, the one with the lowest companyid, is used for every order and bill
    // below.
    const xh::DataSet provider = f.db().query(QStringLiteral("select companyid, name from aa_company where provider=1 order by companyid limit 1"));
    // The column order matters, because AddProductLine below reads these columns by index 0 to 4.
    // The left join keeps products without a unit, while the <> test also drops rows whose
    // goodsflag is NULL.
    const xh::DataSet goods = f.db().query(QStringLiteral(
        "select g.goodsid, g.tablecode, g.name, g.goodsmodal, u.name from aa_goods g left join aa_unit u on u.unitid = g.unitid "
        "where g.goodsflag <> 1 order by g.goodsid limit 2"));
    if (provider.rows.isEmpty() || goods.rows.size() < 2)
        return 1;
    form.setLookupValue(form.BoxProvider, provider.rows[0].value(0).toInt(), provider.rows[0].value(1).toString());
    form.MaskEdit1->setDateText(xh::test::testDay().addDays(7).toString(QStringLiteral("yyyy-MM-dd")));
    form.Edit2->setText(QStringLiteral("周五前到货"));
    // Both arrays run parallel to goods.rows. They serve again for order 90 below, and the prices
    // for all seeded lines.
    const double qty[] = {20, 6};
    const double price[] = {3.5, 128};
    for (int i = 0; i < 2; ++i) {
        const QVariantList &g = goods.rows[i];
        form.AddProductLine({{QStringLiteral("goodsid"), g.value(0)}, {QStringLiteral("tablecode"), g.value(1)},
                             {QStringLiteral("name"), g.value(2)}, {QStringLiteral("goodsmodal"), g.value(3)},
                             {QStringLiteral("goodsunit"), g.value(4)}, {QStringLiteral("qty"), qty[i]},
                             {QStringLiteral("price"), price[i]}});
    }
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("purchase_order.png"));
    // ProviderId is tested first, so no image is written when the supplier was not taken by the
    // form. The PNG format follows from the file suffix.
    if (form.ProviderId == 0 || !form.grab().save(path))
        return 1;
    QTextStream(stdout) << path << "\n";

    // Twelve orders of this month, every third one audited, the fifth printed.
    f.db().exec(QStringLiteral("delete from pp_order"));
    // The emptied table leaves ids 1 to 12 free and lets the row check below ask for exactly 12.
    // For i = 3 the order is audited, timed 11:15 and expected six days after the test day.
    for (int i = 1; i <= 12; ++i) {
        // ?3 and ?5 are used more than once: a case without else yields NULL, so pending orders
        // get neither empid nor empdate, while audited ones take the bill date as empdate.
        f.db().exec(QStringLiteral("insert into pp_order (orderid, billcode, billstate, printqty, billdate, opid, providerid, departmentid, "
                                   "salesmanid, empid, empdate, remark, revdate, totalqty, totalamt) values (?1, ?2, ?3, ?4, ?5, 1, ?6, 1, 2, "
                                   "case when ?3 = 1 then 1 end, case when ?3 = 1 then ?5 end, ?7, ?8, ?9, ?10)"),
                    {i, QStringLiteral("CG-%1-%2").arg(xh::test::testDay().toString(QStringLiteral("yyyyMMdd"))).arg(i, 4, 10, QLatin1Char('0')),
                     i % 3 == 0 ? 1 : 0, i == 6 ? 1 : 0,
                     xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" %1:15:00").arg(8 + i % 9, 2, 10, QLatin1Char('0')),
                     provider.rows[0].value(0), i % 4 == 0 ? QStringLiteral("加急") : QString(),
                     xh::test::testDay().addDays(3 + i % 5).toString(QStringLiteral("yyyy-MM-dd")), 20 + i, (20 + i) * 3.5 + i * 128});
        // The line amounts must add up to the order's totalamt. For i = 3 they are 23 * 3.5 = 80.5
        // and 3 * 128 = 384, together 464.5. Nothing is received yet, so notqty equals qty.
        for (int l = 0; l < 2; ++l)
            f.db().exec(QStringLiteral("insert into pp_orderdetail (orderid, goodsid, qty, price, amt, notqty, referqty) values (?1, ?2, ?3, ?4, ?3 * ?4, ?3, 0)"),
                        {i, goods.rows[l].value(0), l == 0 ? 20 + i : i, price[l]});
    }
    TForm_PP_Order_Query1 query;
    query.resize(1100, 600);
    query.show();
    QApplication::processEvents();
    query.ComboBox2->setCurrentIndex(1); // 本月业务
    // Calling the handler directly applies the period whichever combo signal it is connected to.
    // It must come before ticking and selecting, which address rows of the filled list.
    query.ComboBox2Change(1);
    query.setTicked(2, true);
    // A different row from the ticked one, so the picture shows tick and selection apart.
    query.selectRow(1);
    QApplication::processEvents();
    const QString queryPath = QDir(out).filePath(QStringLiteral("purchase_order_query.png"));
    if (query.listRowCount() != 12 || !query.grab().save(queryPath))
        return 1;
    QTextStream(stdout) << queryPath << "\n";

    // An audited order of two lines at the first warehouse, 8 of the first line received.
    const xh::DataSet store = f.db().query(QStringLiteral("select storeid, name from aa_store order by storeid limit 1"));
    // Used for the payment on the receipt and again for the paid bills further down.
    const xh::DataSet charge = f.db().query(QStringLiteral("select chargetypeid, name from aa_chargetype order by chargetypeid limit 1"));
    if (store.rows.isEmpty() || charge.rows.isEmpty())
        return 1;
    // Id 90 lies clear of the 1 to 12 used above. The total is 20 * 3.5 + 6 * 128 = 838.
    f.db().exec(QStringLiteral("insert into pp_order (orderid, billcode, billstate, termflag, billdate, opid, providerid, departmentid, salesmanid, totalqty, totalamt) "
                               "values (90, 'CG-RECEIPT-0001', 1, 0, ?1, 1, ?2, 1, 2, 26, ?3)"),
                {xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")), provider.rows[0].value(0), 20 * price[0] + 6 * price[1]});
    // ?3 - ?4 keeps notqty equal to qty less referqty: 20 - 8 = 12 for the first line, 6 - 0 = 6
    // for the second.
    for (int l = 0; l < 2; ++l)
        f.db().exec(QStringLiteral("insert into pp_orderdetail (orderid, goodsid, storeid, qty, referqty, notqty, price, amt, stopflag, remark) "
                                   "values (90, ?1, ?2, ?3, ?4, ?3 - ?4, ?5, ?3 * ?5, 0, ?6)"),
                    {goods.rows[l].value(0), store.rows[0].value(0), qty[l], l == 0 ? 8 : 0, price[l], l == 0 ? QStringLiteral("分两次到货") : QString()});
    TForm_PP_Purchase receiptForm;
    receiptForm.resize(1100, 600);
    receiptForm.show();
    QApplication::processEvents();
    {
        // The picker has to live until ChosenSourceLines has read it, and the block destroys it
        // before the receipt is grabbed.
        TForm_PP_Order_Select1 picker;
        picker.show();
        // The code narrows the list to order 90 before every listed row is ticked; otherwise lines
        // of the twelve earlier orders could be taken too.
        picker.Edit1->setText(QStringLiteral("CG-RECEIPT-0001"));
        picker.SpeedButton3->click();
        for (int r = 0; r < picker.listRowCount(); ++r)
            picker.setTicked(r, true);
        // The picker is shown without exec(), so acceptance is set by hand here.
        picker.Accepted = true;
        // Exactly the two lines of order 90 must arrive; any other count ends the run.
        if (receiptForm.TakeChosenLines(ChosenSourceLines(picker, 1), 1) != 2)
            return 1;
    }
    // A part payment: the quantities still open on the order are worth 12 * 3.5 + 6 * 128 = 810.
    receiptForm.Edit3->setText(QStringLiteral("500"));
    receiptForm.setLookupValue(receiptForm.BoxChargetype, charge.rows[0].value(0).toInt(), charge.rows[0].value(1).toString());
    receiptForm.MaskEdit1->setDateText(xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));
    receiptForm.Edit4->setText(QStringLiteral("FP-20260501"));
    QApplication::processEvents();
    const QString receiptPath = QDir(out).filePath(QStringLiteral("purchase_receipt.png"));
    if (!receiptForm.grab().save(receiptPath))
        return 1;
    QTextStream(stdout) << receiptPath << "\n";

    // Ten bills of this month: every fourth a return, every second audited, two lines each.
    const QString day = xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd"));
    // Ids run from 201 to 210, because this table is not emptied first. The returns are bills 4
    // and 8, both even and so audited, which leaves only receipts pending.
    for (int i = 1; i <= 10; ++i) {
        const int type = i % 4 == 0 ? 1 : 0;
        // Receipt 5 gets 15 and 3 pieces, so 15 * 3.5 + 3 * 128 = 436.5. A return has 2 and 1
        // pieces, worth 135; its quantities stay positive and billtype alone marks the direction.
        const double q0 = type == 0 ? 10 + i : 2, q1 = type == 0 ? i % 3 + 1 : 1;
        const double total = q0 * price[0] + q1 * price[1];
        // Bills 3, 6 and 9 carry a payment of 200 with charge type and date. For the others an
        // empty QVariant binds NULL to both columns. None of the three is a return.
        f.db().exec(QStringLiteral("insert into pp_purchase (purchaseid, billcode, billtype, billstate, printqty, billdate, opid, providerid, "
                                   "departmentid, salesmanid, empid, empdate, remark, totalqty, totalamt, payamt, chargetypeid, chargedate) "
                                   "values (?1, ?2, ?3, ?4, 0, ?5, 1, ?6, 1, 2, case when ?4 = 1 then 1 end, case when ?4 = 1 then ?5 end, ?7, "
                                   "?8, ?9, ?10, ?11, ?12)"),
                    {200 + i, QStringLiteral("%1-%2-%3").arg(type == 0 ? QStringLiteral("RK") : QStringLiteral("TH"),
                                                            xh::test::testDay().toString(QStringLiteral("yyyyMMdd")))
                                  .arg(i, 4, 10, QLatin1Char('0')),
                     type, i % 2 == 0 ? 1 : 0, day + QStringLiteral(" %1:20:00").arg(8 + i % 9, 2, 10, QLatin1Char('0')), provider.rows[0].value(0),
                     type == 1 ? QStringLiteral("质量问题退回") : QString(), q0 + q1, total, i % 3 == 0 ? 200 : 0,
                     i % 3 == 0 ? charge.rows[0].value(0) : QVariant(), i % 3 == 0 ? QVariant(day) : QVariant()});
        for (int l = 0; l < 2; ++l)
            f.db().exec(QStringLiteral("insert into pp_purchasedetail (purchaseid, goodsid, storeid, qty, price, amt) values (?1, ?2, ?3, ?4, ?5, ?4 * ?5)"),
                        {200 + i, goods.rows[l].value(0), store.rows[0].value(0), l == 0 ? q0 : q1, price[l]});
    }
    TForm_PP_Purchase_Query1 purchases;
    purchases.resize(1100, 600);
    purchases.show();
    QApplication::processEvents();
    purchases.ComboBox2->setCurrentIndex(1); // 本月业务
    purchases.ComboBox2Change(1);
    purchases.setTicked(3, true);
    purchases.selectRow(1);
    QApplication::processEvents();
    const QString purchasesPath = QDir(out).filePath(QStringLiteral("purchase_query.png"));
    // A lower bound rather than an exact count, since bills already in the table may be listed
    // beside the ten added here.
    if (purchases.listRowCount() < 10 || !purchases.grab().save(purchasesPath))
        return 1;
    QTextStream(stdout) << purchasesPath << "\n";
    return 0;
}
