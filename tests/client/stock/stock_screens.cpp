// Renders the stock bill windows offscreen to PNG for the docs, against a real server on
// loopback with the demo's sample data: 出入库开单 with an in/out type, a department and three
// lines in two warehouses (stock_inout.png); 出入库查询 over every bill, the bill just stored
// selected with its lines (stock_inout_query.png): build/tests/client/stock/xh_stock_screens <folder>.
#include "dictionaryfixture.h"
#include "screensession.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/stock/St_inout.h"
#include "client/stock/St_inout_query1.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>

using namespace xh::client;

// Fills a stock bill form from rows read out of the database, grabs it to a PNG, then stores the
// bill by clicking its button and grabs the query window with that bill selected. The second
// picture depends on the first half, because it looks for the id the click has just stored. Events
// are processed after each change, before the state is checked or grabbed. A failed check ends the
// run with exit code 1, and a picture already written stays in the folder.
int main(int argc, char **argv)
{
    // Has to come before QApplication is constructed, which is when Qt chooses its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::DictionaryFixture f;
    xh::test::ScreenSession screens;
    // A reference rather than a copy, so each later isEmpty() test sees the list as it stands at
    // that moment.
    const QStringList &boxes = screens.boxes;
    signIn().CurrentOperatorName = QStringLiteral("系统管理员");
    TForm_ST_Inout form;
    form.resize(1100, 600);
    form.show();
    QApplication::processEvents();
    // The rows are read by position below (0 goodsid to 5 costprice), so the column order matters.
    // The left join keeps products without a unit.
    const xh::DataSet goods = f.db().query(QStringLiteral(
        "select g.goodsid, g.tablecode, g.name, g.goodsmodal, u.name, g.costprice from aa_goods g left join aa_unit u on u.unitid = g.unitid "
        "where g.goodsflag <> 1 order by g.goodsid limit 2"));
    const xh::DataSet stores = f.db().query(QStringLiteral("select storeid, name from aa_store where useflag=0 order by storeid limit 2"));
    if (goods.rows.size() < 2 || stores.rows.size() < 2)
        return 1;
    form.setLookupValue(form.BoxInouttype, 3, QStringLiteral("其他入库"));
    form.setLookupValue(form.BoxDepartment, 1, f.db().scalar(QStringLiteral("select name from aa_department where departmentid=1")).toString());
    form.Edit2->setText(QStringLiteral("展会退回的样品"));
    // Line i pairs goodsOf[i] with storeOf[i]: 12 of the first product and 3 of the second in the
    // first warehouse, then 5 of the first product in the second warehouse. The check for three
    // records therefore needs the repeated product to stay a separate line.
    const int goodsOf[] = {0, 1, 0};
    const int storeOf[] = {0, 0, 1};
    const double qty[] = {12, 3, 5};
    for (int i = 0; i < 3; ++i) {
        const QVariantList &g = goods.rows[goodsOf[i]];
        const QVariantList &s = stores.rows[storeOf[i]];
        form.AddBasketRow({{QStringLiteral("goodsid"), g.value(0)}, {QStringLiteral("tablecode"), g.value(1)},
                           {QStringLiteral("name"), g.value(2)}, {QStringLiteral("goodsmodal"), g.value(3)},
                           {QStringLiteral("goodsunit"), g.value(4)}, {QStringLiteral("price"), g.value(5)},
                           {QStringLiteral("qty"), qty[i]}, {QStringLiteral("storeid"), s.value(0)}, {QStringLiteral("store"), s.value(1)}});
    }
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("stock_inout.png"));
    if (!boxes.isEmpty() || form.InoutTypeId == 0 || form.ClientDataSet2->recordCount() != 3 || !form.grab().save(path))
        return 1;
    QTextStream(stdout) << path << "\n";

    // The bill stored, then the list of every bill with it selected.
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    if (!boxes.isEmpty())
        return 1;
    // The highest id is the new bill only while ids ascend and nothing else adds bills in between.
    const int stored = f.db().scalar(QStringLiteral("select max(inoutid) from st_inout")).toInt();
    TForm_ST_Inout_Query1 list;
    list.resize(1100, 600);
    list.show();
    QApplication::processEvents();
    list.ComboBox2->setCurrentIndex(list.ComboBox2->count() - 1); // 全部业务
    // Called directly because setCurrentIndex emits no change signal when the last entry is
    // already current.
    list.ComboBox2Change(list.ComboBox2->currentIndex());
    QApplication::processEvents();
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.fieldText(r, QStringLiteral("inoutid")).toInt() == stored)
            list.selectRow(r);
    QApplication::processEvents();
    const QString listPath = QDir(out).filePath(QStringLiteral("stock_inout_query.png"));
    // The grab comes last, so no picture is written unless the right bill is selected. A failed
    // save also ends here, with figures that may look correct.
    if (list.listRowCount() < 3 || list.CurrentBillId != stored || !list.grab().save(listPath)) {
        QTextStream(stderr) << "rows " << list.listRowCount() << " selected " << list.CurrentBillId << " stored " << stored << "\n";
        return 1;
    }
    QTextStream(stdout) << listPath << "\n";
    return 0;
}
