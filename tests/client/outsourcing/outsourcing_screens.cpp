// Renders 外协开单 offscreen to PNG for the docs, against a real server on loopback with the
// demo's sample data: an outsourcer taken, a business order related, two lines (a sized
// print by area and a piece by quantity), fee, discount and cash paid now
// (outsourcing_bill.png): build/tests/client/outsourcing/xh_outsourcing_screens <folder>.
#include "dictionaryfixture.h"

#include "client/foundation/helpers/SignInState.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/outsourcing/Ot_reg.h"
#include "platform/dataset/ClientDataSet.h"
#include "testday.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTextStream>

using namespace xh::client;

// Exits with 1 when the sample data lacks an order or two goods, when the outsourcer or order did
// not take, or when the picture cannot be written; only a saved picture has its path printed.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first;
    // set later, it would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::DictionaryFixture f;
    signIn().CurrentOperatorName = QStringLiteral("系统管理员");
    signIn().AmtPoint = 2;
    signIn().AcreagePoint = 3;
    // Id 50 is the one handed to BoxProvider below, so the two must change together.
    f.db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, outflag) values (50, 'WX50', '快印外协加工厂', 'KYWXJGC', 1)"));
    const xh::DataSet order = f.db().query(QStringLiteral("select serviceid, billcode from ss_service where billstate between 1 and 4 order by serviceid limit 1"));
    // The columns are read by position below: 0 goodsid, 1 tablecode, 2 name, 3 goodsmodal, 4 the
    // unit's name. The left join keeps goods without a unit, whose value 4 is then null.
    const xh::DataSet goods = f.db().query(QStringLiteral(
        "select g.goodsid, g.tablecode, g.name, g.goodsmodal, u.name from aa_goods g left join aa_unit u on u.unitid = g.unitid "
        "where g.goodsflag <> 1 order by g.goodsid limit 2"));
    // Guards the unchecked rows[0] and rows[i] reads that follow.
    if (order.rows.isEmpty() || goods.rows.size() < 2)
        return 1;
    TForm_OT_Reg form;
    form.resize(1200, 640);
    form.show();
    QApplication::processEvents();
    form.SetRelatedOrder(order.rows[0].value(0).toLongLong(), order.rows[0].value(1).toString());
    form.setLookupValue(form.BoxProvider, 50, QStringLiteral("快印外协加工厂"));
    form.setLookupValue(form.BoxOuttype, 1, f.db().scalar(QStringLiteral("select name from aa_servicetype where servicetypeid=1")).toString());
    form.MaskEdit2->setDateText(xh::test::testDay().addDays(3).toString(QStringLiteral("yyyy-MM-dd")));
    form.Edit2->setText(QStringLiteral("写真裱板，周五前送回"));
    struct Line {
        int calcType;
        double width, height, qty, price;
        const char *content;
        const char *texture;
    };
    // Calctype 2 carries a size, 1200 by 800, with quantity 3 at 25; calctype 0 leaves both sides
    // 0 and has quantity 20 at 6.5.
    const Line lines[] = {{2, 1200, 800, 3, 25, "门头喷绘", "PP背胶"}, {0, 0, 0, 20, 6.5, "店长名片", ""}};
    {
        // The braces end this scope right after the last line, before the amounts below are
        // entered.
        BillForm::LineAppendScope scope(&form);
        for (int i = 0; i < 2; ++i) {
            const QVariantList &g = goods.rows[i];
            form.AddBasketRow({{QStringLiteral("goodsid"), g.value(0)}, {QStringLiteral("tablecode"), g.value(1)},
                               {QStringLiteral("name"), g.value(2)}, {QStringLiteral("goodsmodal"), g.value(3)},
                               {QStringLiteral("goodsunit"), g.value(4)}, {QStringLiteral("calctype"), lines[i].calcType},
                               {QStringLiteral("width"), lines[i].width}, {QStringLiteral("height"), lines[i].height},
                               {QStringLiteral("qty"), lines[i].qty}, {QStringLiteral("outprice"), lines[i].price},
                               {QStringLiteral("texture"), QString::fromUtf8(lines[i].texture)}});
            // The content is not among the values given to AddBasketRow, so it is written
            // afterwards; last() relies on the new row standing at the end.
            xh::data::ClientDataSet *ds = form.ClientDataSet2;
            ds->last();
            ds->edit();
            ds->setValue(QStringLiteral("content"), QString::fromUtf8(lines[i].content));
            ds->post();
        }
    }
    form.Edit13->setText(QStringLiteral("20"));
    form.Edit14->setText(QStringLiteral("5"));
    form.Edit3->setText(QStringLiteral("100"));
    // A save with cash paid is refused without a settlement method and day, so both are filled in.
    form.setLookupValue(form.BoxChargetype, 1, f.db().scalar(QStringLiteral("select name from aa_chargetype where chargetypeid=1")).toString());
    form.MaskEdit1->setDateText(xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));
    QApplication::processEvents();
    const QString path = QDir(out).filePath(QStringLiteral("outsourcing_bill.png"));
    // The ids are tested first, so a bill missing either one is never grabbed. A folder that
    // mkpath could not create shows up here as a failed save.
    if (form.ProviderId == 0 || form.ReferBillId == 0 || !form.grab().save(path))
        return 1;
    QTextStream(stdout) << path << "\n";
    return 0;
}
