// Renders 采购订单 offscreen to PNG for the docs, against a real server on loopback with the
// demo's sample data: a supplier taken, an expected date, two products as lines
// (purchase_order.png): build/tests/client/purchasing/xh_purchase_screens <folder>.
#include "dictionaryfixture.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/purchasing/Pp_order.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTextStream>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::DictionaryFixture f;
    signIn().CurrentOperatorName = QStringLiteral("系统管理员");
    TForm_PP_Order form;
    form.resize(1100, 600);
    form.show();
    QApplication::processEvents();
    const xh::DataSet provider = f.db().query(QStringLiteral("select companyid, name from aa_company where provider=1 order by companyid limit 1"));
    const xh::DataSet goods = f.db().query(QStringLiteral(
        "select g.goodsid, g.tablecode, g.name, g.goodsmodal, u.name from aa_goods g left join aa_unit u on u.unitid = g.unitid "
        "where g.goodsflag <> 1 order by g.goodsid limit 2"));
    if (provider.rows.isEmpty() || goods.rows.size() < 2)
        return 1;
    form.setLookupValue(form.BoxProvider, provider.rows[0].value(0).toInt(), provider.rows[0].value(1).toString());
    form.MaskEdit1->setDateText(QDate::currentDate().addDays(7).toString(QStringLiteral("yyyy-MM-dd")));
    form.Edit2->setText(QStringLiteral("周五前到货"));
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
    if (form.ProviderId == 0 || !form.grab().save(path))
        return 1;
    QTextStream(stdout) << path << "\n";
    return 0;
}
