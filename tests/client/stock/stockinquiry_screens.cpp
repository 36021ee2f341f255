// Renders the stock inquiry offscreen to PNG for the docs, against a real server on loopback
// with the demo's sample data (its opening stock bill posted by the books): 总库存 with its
// totals bar under the rows and the selected product's warehouses below
// (stock_totalstock.png): build/tests/client/stock/xh_stockinquiry_screens <folder>.
#include "dictionaryfixture.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/frames/lists/SortedListView.h"
#include "client/stock/St_totalstock.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::DictionaryFixture f;
    TForm_ST_TotalStock total;
    total.resize(1100, 600);
    total.show();
    QApplication::processEvents();
    // A product kept in more than one warehouse, selected.
    const int goodsId = f.db().scalar(QStringLiteral("select goodsid from aa_partstore where stock<>0 group by goodsid "
                                                     "having count(*) > 1 order by goodsid limit 1")).toInt();
    for (int r = 0; r < total.listRowCount(); ++r)
        if (total.keyAt(r) == goodsId)
            total.selectRow(r);
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("stock_totalstock.png"));
    if (total.listRowCount() < 3 || total.TotalsBar->texts().isEmpty() || !total.grab().save(path)) {
        QTextStream(stderr) << "rows " << total.listRowCount() << " lower " << total.ListView2->rowCountShown() << "\n";
        return 1;
    }
    QTextStream(stdout) << path << " (" << total.ListView2->rowCountShown() << " warehouses of product " << goodsId << ")\n";
    return 0;
}
