// Bill printing against the real server: print kinds registered on the running server
// as a subsystem registers them, styles in a print.mdb of a temporary application
// folder, templates in its Print folder. Direct prints go into a PDF file that poppler
// reads back; previews are driven offscreen.
#include "../../platform/report/reporttestutil.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/ChineseAmount.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/printing/Printing.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include "bills/registries.h"
#include "methods/order_kinds.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateIO.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace xh::client;

namespace {

// One row for the PrintConfig table, filled by position in the tests, so the order of the members
// matters. {"业务单样式", -1, 1, 5, 0, 2, "ss_service1.fr3", "业务单"} reads as a default style with curno
// 1, of print kind 5/0, with two data sets, that template file and that title.
struct Style {
    QString name;
    int defaultStyle; // -1 yes, 0 no, as the Yes/No column stores it
    // The pair flag1/flag2 picks the print kind and so the styles offered for it. The curno orders
    // styles within a kind, and qty says how many data sets a print asks the server for.
    int curno, flag1, flag2, qty;
    // Relative to the Print folder. It may be empty, which aMissingTemplateIsNamed uses as a case
    // of its own.
    QString file;
    // Stored as MydefineName and printed straight after the company's name, or after the account
    // set's name.
    QString title;
};

} // namespace

// Each test adds a style, calls PrintBill with the style's RecID and then looks at four traces:
// the requests the server logged, the messages the client would have shown, the state of the
// global report and the PDF file. The init slot builds a new server, client and style table before
// every test function and data row, while the temporary folder and the report object are shared by
// all of them.
class TstPrinting : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::TestServer> srv;
    std::unique_ptr<TShareDM1> dm;
    // Lives as long as the test object, not one test. What init does not delete stays for the next
    // test, so tests that copy a template under a fixed name remove it again.
    QTemporaryDir appDir;
    // Taken by the print callbacks of the server and by takeRequests, so the log can be filled and
    // emptied from different threads.
    QMutex logLock;
    QList<QStringList> requests; // every PR_Print request the server saw, in order
    QStringList messages;        // every box the client would have shown
    // Exists from init to cleanup. While it lives, dialogs are answered by its callback, so no box
    // waits for a user in an offscreen run.
    std::unique_ptr<ScopedDialogAnswerer> answerer;

    // Hands over the log and leaves it empty in one step under the lock, so a second call returns
    // just what arrived since the first. A test that prints twice can therefore check each print
    // by itself.
    QList<QStringList> takeRequests()
    {
        QMutexLocker lock(&logLock);
        return std::exchange(requests, {});
    }

    // Writes the style through the data module's own connection, so init must have set the local
    // folder first. The result is the new RecID, which is what PrintBill and FillPrintStyles use
    // to name a style.
    int addStyle(const Style &s)
    {
        QSqlQuery q(dm->printDb());
        q.prepare(QStringLiteral("insert into PrintConfig (stylename, defaultstyle, DefaultName, MydefineName, PrintFile, "
                                 "curno, flag1, flag2, qty) values (?, ?, '业务单', ?, ?, ?, ?, ?, ?)"));
        // The values must follow the column list of the insert, not the order of the struct: title
        // comes before file here. DefaultName is a literal in the statement and takes no value.
        for (const QVariant &v : QVariantList{s.name, s.defaultStyle, s.title, s.file, s.curno, s.flag1, s.flag2, s.qty})
            q.addBindValue(v);
        // QVERIFY returns without a value and cannot stand in a function that returns int. The
        // qFatal ends the whole run instead, since no test can mean anything without its style.
        if (!q.exec())
            qFatal("cannot add a style: %s", qPrintable(q.lastQuery()));
        return q.lastInsertId().toInt();
    }

    // Replaces a template of the same name, because WriteOnly truncates. The QVERIFY leaves just
    // this helper: the test is marked as failed, but its caller goes on.
    void putTemplate(const QString &name, const QByteArray &xml)
    {
        // Closed, and so flushed to disk, when the function ends; PrintBill can read the file
        // right after the call.
        QFile f(QDir(appDir.path()).filePath(QStringLiteral("Print/") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }

    // The print target init gives to the report. Since init also deletes the file, its existence
    // after PrintBill tells whether anything was printed in this test.
    QString printedPdf()
    {
        return QDir(appDir.path()).filePath(QStringLiteral("printed.pdf"));
    }

    // The data set rows a kind's data set k holds: 60 bill lines, the bill's header,
    // and a one-cell set naming its number for data sets 3 to 5.
    void registerKind(int flag1, int flag2)
    {
        // All five data sets are registered whatever qty a style has. When a style with qty 7
        // causes five requests, the limit is thus the client's and not a gap on the server.
        auto &reg = srv->server().registries().datasets;
        // The callback outlives the loop, so k is captured by value. It also keeps a pointer to
        // the test object, whose log it writes to until cleanup drops the server.
        for (int k = 0; k < 5; ++k)
            reg.addPrint(flag1, flag2, k, [this, k](xh::server::DatasetRequest &req) {
                {
                    // The lock covers the log alone; the rows are built after it is released.
                    QMutexLocker lock(&logLock);
                    requests << req.args;
                }
                // The server counts data sets from 0 and the client from 1: k = 0 fills
                // CltPrint(1), which templates call frxDBDataset1, and k = 1 fills CltPrint(2).
                if (k == 0)
                    return xh::test::billLines(60);
                if (k == 1)
                    return xh::test::billHeader();
                // One row whose single cell is k. CltPrint(4) must read 3 from it, so a data set
                // delivered to the wrong place is noticed.
                xh::DataSet ds;
                ds.columns = {{QStringLiteral("数据集"), xh::ColumnType::Int}};
                ds.rows = {{qint64(k)}};
                return ds;
            });
    }

    static QStringList request(int k, const QString &bill, const QString &text, int op)
    {
        // The arguments expected for one data set of kind 5/0, the kind init registers, so it fits
        // no other kind. For data set 1 of bill 42 and operator 1 it gives 5, 0, 1, 42, an empty
        // text, 1.
        return {"5", "0", QString::number(k), bill, text, QString::number(op)};
    }

    // A bill of every kind that ships a default template, as the server keeps them: two lines
    // of 户外喷绘布 and 亚克力板 (10 + 2.5 = 12.5, 1,000.00 + 234.50 = 1,234.50).
    void addBillOfEveryKind()
    {
        // Runs once per database, since the ids are fixed at 91 and 92. Ids such as company 1, 7
        // and 8 or staff 1, 2 and 4 are not inserted here and must come from the server's demo
        // data. The figures agree across kinds: the count sheet finds 10 more at 100 and 2.5 more
        // at 93.8, the price change doubles 100 and 93.8 on the same quantities, and both come to
        // 1,234.50. That lets shippedCases expect one total nearly everywhere.
        srv->db().execScript(QStringLiteral(
            "insert into aa_unit (unitid, tablecode, name, namecode) values (91, '91', '卷', 'J');"
            "insert into aa_store (storeid, tablecode, name, namecode) values (91, '91', '材料仓', 'CLC'), (92, '92', '成品仓', 'CPC');"
            "insert into aa_inouttype (inouttypeid, tablecode, name, namecode, typeflag) values (91, '91', '其它出入库', 'QT', 0);"
            "insert into aa_goods (goodsid, tablecode, name, namecode, goodsmodal, unitid, sprice) values "
            "(91, 'CP9101', '户外喷绘布', 'HWPHB', '3.2米宽', 91, 15), (92, 'CP9102', '亚克力板', 'YKLB', '3mm', 91, 260);"
            "update aa_company set ap=1234.5 where companyid=8;"
            "insert into pp_order (orderid, billcode, billstate, billdate, opid, providerid, revdate, totalqty, totalamt) values "
            "(91, 'CD9101', 1, '2026-12-10 09:00:00', 1, 7, '2026-12-20', 12.5, 1234.5);"
            "insert into pp_orderdetail (orderid, goodsid, storeid, qty, price, amt, notqty) values "
            "(91, 91, 91, 10, 100, 1000, 10), (91, 92, 91, 2.5, 93.8, 234.5, 2.5);"
            "insert into pp_purchase (purchaseid, billcode, billtype, billstate, billdate, opid, providerid, chargetypeid, totalqty, totalamt, payamt) "
            "values (91, 'CG9101', 0, 1, '2026-12-11 10:00:00', 1, 7, 2, 12.5, 1234.5, 234.5), "
            "(92, 'TH9101', 1, 0, '2026-12-12 10:00:00', 1, 7, 1, 12.5, 1234.5, 0);"
            "insert into pp_purchasedetail (purchaseid, goodsid, storeid, qty, price, amt) values "
            "(91, 91, 91, 10, 100, 1000), (91, 92, 91, 2.5, 93.8, 234.5), (92, 91, 91, 10, 100, 1000), (92, 92, 91, 2.5, 93.8, 234.5);"
            "insert into st_inout (inoutid, billcode, billtype, billstate, billdate, opid, inouttypeid, departmentid, salesmanid, remark) values "
            "(91, 'RK9101', 0, 0, '2026-12-13', 1, 91, 1, 2, ''), (92, 'CK9101', 1, 0, '2026-12-13', 1, 91, 1, 2, '');"
            "insert into st_inoutdetail (inoutid, storeid, goodsid, qty, price, amt) values "
            "(91, 91, 91, 10, 100, 1000), (91, 91, 92, 2.5, 93.8, 234.5), (92, 91, 91, 10, 100, 1000), (92, 91, 92, 2.5, 93.8, 234.5);"
            "insert into st_allot (allotid, billcode, billstate, billdate, opid, outstoreid, instoreid) values "
            "(91, 'DB9101', 0, '2026-12-13', 1, 91, 92);"
            "insert into st_allotdetail (allotid, goodsid, qty, price, amt) values (91, 91, 10, 100, 1000), (91, 92, 2.5, 93.8, 234.5);"
            "insert into st_bal (balid, billcode, billstate, billdate, opid, storeid) values (91, 'PD9101', 0, '2026-12-13', 1, 91);"
            "insert into st_baldetail (balid, goodsid, price, accqty, qty, plqty, plamt, accamt, amt) values "
            "(91, 91, 100, 2, 12, 10, 1000, 200, 1200), (91, 92, 93.8, 0, 2.5, 2.5, 234.5, 0, 234.5);"
            "insert into st_adjust (adjustid, billcode, billstate, billdate, opid, disc) values (91, 'TJ9101', 0, '2026-12-13', 1, 2);"
            "insert into st_adjustdetail (adjustid, goodsid, accqty, oldprice, disc, newprice, plamt) values "
            "(91, 91, 10, 100, 2, 200, 1000), (91, 92, 2.5, 93.8, 2, 187.6, 234.5);"
            "insert into ot_out (outid, billcode, billstate, billdate, opid, providerid, totalqty, totalamt, factamt) values "
            "(91, 'WX9101', 0, '2026-12-13', 1, 8, 12.5, 1234.5, 1234.5);"
            "insert into ot_outdetail (outid, goodsid, content, qty, price, amt) values "
            "(91, 91, '门头喷绘', 10, 100, 1000), (91, 92, '招牌底板', 2.5, 93.8, 234.5);"
            "insert into ss_service (serviceid, billcode, billstate, billdate, opid, customerid, linkman, salesmanid, totalqty, totalamt, factamt, payamt2) "
            "values (91, 'YW9101', 2, '2026-12-13 10:00:00', 1, 1, '陈经理', 2, 12.5, 1234.5, 1234.5, 200);"
            "insert into ss_servicedetail (serviceid, goodsid, content, width, height, number, qty, price, amt) values "
            "(91, 91, '门头喷绘', 5, 2, 1, 10, 100, 1000), (91, 92, '招牌底板', 1.22, 2.44, 1, 2.5, 93.8, 234.5);"
            "insert into ss_goodsdetail (serviceid, usetype, storeid, goodsid, qty, remark) values (91, 0, 91, 92, 3, '裁切');"
            "insert into ss_staffdetail (serviceid, typeflag, staffid) values (91, 2, 4), (91, 0, 4), (91, 1, 4);"
            // A receipt of 1,034.50 of the order's receivable, a payment of the receipt's 234.50 still owed.
            "insert into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, billdate, totalamt, referamt, "
            "billtable, billid) values (91, 1, 0, 2, 91, 'YW9101', '2026-12-13 10:00:00', 1234.5, 0, 'ss_service', 91), "
            "(92, 7, 1, 101, 91, 'CG9101', '2026-12-11 10:00:00', 1234.5, 1000, 'pp_purchase', 91);"
            "insert into ac_charge (chargeid, billcode, billtype, chargetype, billstate, billdate, opid, companyid, aramt, discamt, factaramt, "
            "apamt, factapamt) values (91, 'SK9101', 0, 0, 0, '2026-12-13', 1, 1, 1034.5, 0, 1034.5, 0, 0), "
            "(92, 'FK9101', 1, 2, 0, '2026-12-13', 1, 7, 0, 0, 0, 234.5, 234.5);"
            "insert into ac_chargedetail (chargeid, counteractid, amt) values (91, 91, 1034.5), (92, 92, 234.5);"
            // A loan of 1,500 to 张业务 and a repayment of 600; an opening receivable of 2,000 and another payable of 350.
            "insert into ac_loan (loanid, billcode, billtype, billdate, opid, lamt, ramt, chargeaccountid, salesmanid) values "
            "(91, 'JK9101', 1, '2026-12-13', 1, 1500, 0, 1, 2), (92, 'JK9102', 0, '2026-12-14', 1, 0, 600, 1, 2);"
            "insert into ac_rebate (rebateid, billcode, billtype, chargetype, billdate, opid, companyid, amt) values "
            "(91, 'BC9101', 0, 19, '2026-12-13', 1, 1, 2000), (92, 'BC9102', 1, 120, '2026-12-14', 1, 8, 350);"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (91, 'ZH91', '现金柜'), (92, 'ZH92', '银行基本户');"
            "insert into aa_chargeitem (chargeitemid, tablecode, name, typeflag) values (91, 'XM91', '房租收入', 0), (92, 'XM92', '水电费', 1);"
            "insert into ac_cash (cashid, billcode, billtype, billstate, billdate, opid, chargeaccountid, amt) values "
            "(91, 'SR9101', 0, 0, '2026-12-13', 1, 91, 1234.5), (92, 'FY9101', 1, 0, '2026-12-13', 1, 92, 234.5);"
            "insert into ac_cashdetail (cashid, chargeitemid, amt) values (91, 91, 1000), (91, 91, 234.5), (92, 92, 234.5);"
            "insert into ac_bankmove (bankmoveid, billcode, billstate, billdate, opid, outchargeaccountid, inchargeaccountid, amt) values "
            "(91, 'ZZ9101', 0, '2026-12-13', 1, 92, 91, 1234.5);"
            // An offset of 200 of the order's receivable against the purchase's payable.
            "insert into ac_income (incomeid, billcode, billstate, billdate, opid, companyid, amt) values (91, 'DC9101', 0, '2026-12-13', 1, 1, 200);"
            "insert into ac_incomedetail (incomeid, counteractid, amt, typeflag) values (91, 91, 200, 0), (91, 92, 200, 1);"
            "insert into ss_quote (quoteid, billcode, billstate, billdate, opid, customerid, totalqty, totalamt, factamt) values "
            "(91, 'BJ9101', 0, '2026-12-13', 1, 1, 12.5, 1234.5, 1234.5);"
            "insert into ss_quotedetail (quoteid, goodsid, content, qty, price, amt) values "
            "(91, 91, '门头喷绘', 10, 100, 1000), (91, 92, '招牌底板', 2.5, 93.8, 234.5);"));
    }

    // The bills of addBillOfEveryKind as a busy shop fills them: long names of partners,
    // products, people, places and accounts, long remarks, codes and models without a break
    // in them, amounts in the millions (two lines of 4,999,999.99 make 9,999,999.98),
    // quantities and prices of 9,999.99 and sizes of 99,999.99 mm.
    void makeTheBillsLong()
    {
        // Goes into the SQL as plain text, so it must hold no apostrophe: that would end the
        // quoted literal it stands in.
        const QString remark = QStringLiteral("请于周五前完成门头招牌的安装并清理现场，材料需防水防晒，安装后拍照回传给客户确认，如有变更及时通知业务员。");
        // Changes rows that addBillOfEveryKind inserted, so it has to run after it. Most
        // statements have no where clause and also reach the demo rows of their table. Tables with
        // two bills build the code from the id, for example CG-20261213-091 and CG-20261213-092,
        // which keeps the codes apart. The figures are chosen for their printed width and need not
        // multiply out. One call of arg fills every %1 with the remark.
        const QString sql = QStringLiteral(
            "update aa_company set name='福州市鼓楼区五一北路金牌广告标识制作有限公司', linkman='欧阳经理', "
            "phone='0591-87654321,13905910001', adr='福州市鼓楼区五一北路一百二十八号金牌大厦十二层' where companyid in (1, 7, 8);"
            "update aa_goods set name='户外高清防水喷绘布加厚型五米宽幅', goodsmodal='HW5000PVC440GUV2026X', "
            "tablecode='CP20261213A' || goodsid where goodsid in (91, 92);"
            "update aa_staff set name='欧阳明辉';"
            "update aa_department set name='门店广告设计制作一部';"
            "update aa_store set name='东区原材料一号仓库' where storeid in (91, 92);"
            "update aa_chargeaccount set name='中国工商银行福州鼓楼支行基本户' where chargeaccountid in (91, 92);"
            "update aa_chargeitem set name='门店房租及物业管理费' where chargeitemid in (91, 92);"
            "update aa_inouttype set name='其它出入库调整' where inouttypeid=91;"
            // Header figures: 9,999,999.98, what two lines of 4,999,999.99 come to.
            "update ss_service set billcode='YW-20261213-09101', linkman='欧阳经理', phone='0591-87654321,13905910001', "
            "adr='福州市鼓楼区五一北路一百二十八号金牌大厦十二层', ex_adr='福州市鼓楼区五一北路一百二十八号金牌大厦十二层', "
            "is_adr='福州市鼓楼区五一北路一百二十八号金牌大厦十二层', remark='%1', totalqty=19999.98, totalamt=9999999.98, "
            "examt=999999.99, otheramt=999999.99, discamt=999999.99, factamt=9999999.98, payamt2=9999999.98, invoiceno='12345678901234567890';"
            "update ss_servicedetail set content='门头发光字及户外高清喷绘画面制作安装', width=99999.99, height=99999.99, number=9999, "
            "qty=9999.99, price=9999.99, amt=4999999.99, acreage=9999.999, remark='%1', texture='亚克力板加不锈钢边框', "
            "ck_condition='%1', bd_condition='%1';"
            "update ss_goodsdetail set qty=9999.99, remark='%1';"
            "update ss_quote set billcode='BJ-20261213-09101', linkman='欧阳经理', phone='0591-87654321,13905910001', "
            "adr='福州市鼓楼区五一北路一百二十八号金牌大厦十二层', remark='%1', totalqty=19999.98, totalamt=9999999.98, "
            "examt=999999.99, otheramt=999999.99, discamt=999999.99, factamt=9999999.98, payamt2=9999999.98;"
            "update ss_quotedetail set content='门头发光字及户外高清喷绘画面制作安装', width=99999.99, height=99999.99, number=9999, "
            "qty=9999.99, price=9999.99, amt=4999999.99, remark='%1';"
            "update ot_out set billcode='WX-20261213-09101', remark='%1', totalqty=19999.98, totalamt=9999999.98, examt=999999.99, "
            "discamt=999999.99, factamt=9999999.98, payamt=9999999.98;"
            "update ot_outdetail set content='门头发光字及户外高清喷绘画面制作安装', width=99999.99, height=99999.99, number=9999, "
            "qty=9999.99, price=9999.99, amt=4999999.99, remark='%1';"
            "update pp_order set billcode='CD-20261213-09101', remark='%1', totalqty=19999.98, totalamt=9999999.98;"
            "update pp_orderdetail set qty=9999.99, notqty=9999.99, price=9999.99, amt=4999999.99, remark='%1';"
            "update pp_purchase set billcode='CG-20261213-0' || purchaseid, remark='%1', totalqty=19999.98, totalamt=9999999.98, "
            "payamt=9999999.98, invoiceno='12345678901234567890';"
            "update pp_purchasedetail set qty=9999.99, price=9999.99, amt=4999999.99, remark='%1';"
            "update st_inout set billcode='RK-20261213-0' || inoutid, remark='%1';"
            "update st_inoutdetail set qty=9999.99, price=9999.99, amt=4999999.99, remark='%1';"
            "update st_allot set billcode='DB-20261213-09101', remark='%1';"
            "update st_allotdetail set qty=9999.99, price=9999.99, amt=4999999.99, remark='%1';"
            "update st_bal set billcode='PD-20261213-09101', remark='%1';"
            "update st_baldetail set price=9999.99, accqty=9999.99, qty=0, plqty=-9999.99, plamt=-4999999.99, "
            "accamt=4999999.99, amt=4999999.99, remark='%1';"
            "update st_adjust set billcode='TJ-20261213-09101', disc=1.0417, remark='%1';"
            "update st_adjustdetail set accqty=9999.99, oldprice=9999.99, disc=1.0417, newprice=10416.66, plamt=-4999999.99, remark='%1';"
            "update ac_charge set billcode='SK-20261213-0' || chargeid, aramt=9999999.98, discamt=999999.99, factaramt=9999999.98, "
            "apamt=9999999.98, factapamt=9999999.98, docno='PZ-2026-12-000091', invoiceno='12345678901234567890', remark='%1';"
            "update ac_chargedetail set amt=4999999.99, remark='%1';"
            "update ac_counteract set billcode='YW-20261213-09101', totalamt=9999999.98, referamt=4999999.99 where counteractid in (91, 92);"
            "update ac_loan set billcode='JK-20261213-0' || loanid, lamt=9999999.98, ramt=9999999.98, docno='PZ-2026-12-000091', remark='%1';"
            "update ac_rebate set billcode='BC-20261213-0' || rebateid, amt=9999999.98, remark='%1';"
            "update ac_cash set billcode='SR-20261213-0' || cashid, amt=9999999.98, docno='PZ-2026-12-000091', remark='%1';"
            "update ac_cashdetail set amt=4999999.99, remark='%1';"
            "update ac_bankmove set billcode='ZZ-20261213-09101', amt=9999999.98, docno='PZ-2026-12-000091', remark='%1';"
            "update ac_income set billcode='DC-20261213-09101', amt=9999999.98, docno='PZ-2026-12-000091', remark='%1';"
            "update ac_incomedetail set amt=4999999.99, remark='%1';"
            "update aa_company set ar=9999999.98, ap=9999999.98, balance=-9999999.98 where companyid in (1, 7, 8);")
                                .arg(remark);
        srv->db().execScript(sql);
    }

    // Which bill each shipped default template prints and what its pages must hold: the bill's
    // code, a line's product, the total.
    struct ShippedCase {
        // Names the file in resources/Print_bak without its suffix. It is also the row name of the
        // data-driven tests and the style name printShipped uses.
        const char *prefix;
        int flag1, flag2, qty;
        // Zero marks a list print, which names no bill and picks its rows by the condition in
        // text.
        int bill;
        const char *text;
        // For a bill the code must come first, because the test compares the report's document
        // name with the first entry. The rest may stand in any order and on any page.
        QStringList expected;
    };
    static QList<ShippedCase> shippedCases()
    {
        // The first product and the total amount, for kinds that print money; the list below it
        // has the total quantity instead, for the work sheets.
        const QStringList money{"户外喷绘布", "1,234.50"};
        const QStringList count{"户外喷绘布", "12.5"};
        // In the ss_work row, kind 5/2 asks for three data sets of bill 91 and must show the code
        // YW9101, the worker 王制作, the material 亚克力板 with its remark 裁切, and the quantity 12.5.
        // Bill 92 stands where two kinds share a table and addBillOfEveryKind gave the second kind
        // the second row, such as the return TH9101 beside the purchase CG9101.
        return {
            {"ss_quote", 5, 6, 2, 91, "", QStringList{"BJ9101"} + money},
            {"ss_service", 5, 0, 2, 91, "", QStringList{"YW9101"} + money},
            {"ss_design", 5, 1, 2, 91, "", QStringList{"YW9101"} + count},
            {"ss_work", 5, 2, 3, 91, "", QStringList{"YW9101", "王制作", "亚克力板", "裁切"} + count},
            {"ss_express", 5, 3, 2, 91, "", QStringList{"YW9101", "王制作"} + count},
            {"ss_install", 5, 4, 2, 91, "", QStringList{"YW9101", "王制作"} + count},
            {"ss_charge", 5, 5, 2, 91, "", QStringList{"YW9101", "1,034.50"} + money},
            {"ot_out", 4, 0, 2, 91, "", QStringList{"WX9101", "福州精工标识加工厂"} + money},
            {"pp_order", 0, 0, 2, 91, "", QStringList{"CD9101", "福州鑫彩喷绘材料商行"} + money},
            {"pp_purchasein", 0, 1, 2, 91, "", QStringList{"CG9101", "材料仓", "本次付款：234.50"} + money},
            {"pp_purchaseout", 0, 2, 2, 92, "", QStringList{"TH9101", "材料仓"} + money},
            {"st_otherin", 2, 0, 2, 91, "", QStringList{"RK9101", "其它出入库", "张业务"} + money},
            {"st_otherout", 2, 1, 2, 92, "", QStringList{"CK9101", "材料仓"} + money},
            {"st_allot", 2, 2, 2, 91, "", QStringList{"DB9101", "成品仓"} + money},
            {"st_bal", 2, 3, 2, 91, "", QStringList{"PD9101", "材料仓", "12.5", "14.5"} + money},
            {"st_adjust", 2, 4, 2, 91, "", QStringList{"TJ9101", "187.60"} + money},
            {"aa_goodsbarcode", 7, 0, 1, 0, "a.goodsid=91", QStringList{"CP9101", "户外喷绘布", "15.00"}},
            {"aa_counteract", 7, 1, 1, 0, "a.companyid=8", QStringList{"GY0002", "福州精工标识加工厂", "1,234.50"}},
            {"ac_chargein", 3, 0, 2, 91, "", QStringList{"SK9101", "YW9101", "1,034.50"}},
            {"ac_chargeout", 3, 1, 2, 92, "", QStringList{"FK9101", "CG9101", "234.50"}},
            {"ac_loan", 3, 8, 1, 91, "", QStringList{"JK9101", "借款单", "张业务", "1,500.00"}},
            {"ac_repayment", 3, 9, 1, 92, "", QStringList{"JK9102", "还款单", "600.00"}},
            {"ac_othercounteractin", 3, 5, 1, 91, "", QStringList{"BC9101", "期初应收", "2,000.00"}},
            {"ac_othercounteractout", 3, 6, 1, 92, "", QStringList{"BC9102", "其它应付", "福州精工标识加工厂", "350.00"}},
            {"ac_cashin", 3, 2, 2, 91, "", QStringList{"SR9101", "房租收入", "现金柜", "1,234.50"}},
            {"ac_cashout", 3, 3, 2, 92, "", QStringList{"FY9101", "水电费", "银行基本户", "234.50"}},
            {"ac_bankmove", 3, 4, 1, 91, "", QStringList{"ZZ9101", "银行基本户", "现金柜", "1,234.50"}},
            {"ac_income", 3, 7, 3, 91, "", QStringList{"DC9101", "应收明细", "YW9101", "应付明细", "CG9101", "200.00"}},
        };
    }
    // A row of a data-driven test for each shipped default template, by its prefix.
    static void shippedRows()
    {
        // The column carries just the prefix, and the test looks the case up again through
        // shippedCase. As the row is named after the prefix too, one template can be run alone
        // from the command line.
        QTest::addColumn<QString>("prefix");
        for (const ShippedCase &c : shippedCases())
            QTest::newRow(c.prefix) << QString::fromLatin1(c.prefix);
    }
    // Gives null for a prefix without a case, which everyShippedDefaultHasABillToPrint turns into
    // its failure message.
    static const ShippedCase *shippedCase(const QString &prefix)
    {
        // Static so that the returned pointer stays valid after the call; a pointer into a local
        // list would dangle.
        static const QList<ShippedCase> cases = shippedCases();
        for (const ShippedCase &c : cases)
            if (QLatin1String(c.prefix) == prefix)
                return &c;
        return nullptr;
    }

    // Prints a copy of the template with a style of the case's kind; the text of every page.
    QString printShipped(const ShippedCase &c, const QByteArray &xml)
    {
        // Registers the server's own print kinds on the running server, so that the cases print
        // rows from the database and not the fixed rows of registerKind.
        xh::server::registerOrderPrints(srv->server().registries());
        // The suffix sets the copy apart from the fixture files in the shared Print folder.
        const QString file = QLatin1String(c.prefix) + QStringLiteral("_shipped.fr3");
        putTemplate(file, xml);
        // The title the style prints after the company's name: the kind's, as a new style has it.
        const int rec = addStyle({QLatin1String(c.prefix), -1, 9, c.flag1, c.flag2, c.qty, file, xh::report::parseTemplate(xml).name});
        // The first argument false asks for output, not for the designer. Since init turned the
        // preview off, the pages go straight into the PDF.
        PrintBill(false, c.bill, QString::fromUtf8(c.text), rec);
        // The report has its pages by now and the text below is read from them, so the file is no
        // longer needed.
        QFile::remove(QDir(appDir.path()).filePath(QStringLiteral("Print/") + file));
        const xh::report::PageDocument &doc = frxReport1().preparedPages();
        // A line break after each page keeps the last text of one page and the first of the next
        // from joining into a match that no page holds.
        QString text;
        for (int i = 0; i < doc.pageCount(); ++i)
            text += doc.pageText(i) + QLatin1Char('\n');
        return text;
    }

    // With XH_SCREENSHOT_DIR set, page 1 of the last print as the docs show it, under that name.
    void saveFirstPrintedPage(const QString &name)
    {
        // Normal test runs leave here without starting a tool.
        if (!qEnvironmentVariableIsSet("XH_SCREENSHOT_DIR"))
            return;
        QTemporaryDir png;
        // Resolution 110, from page 1 to page 1. The tool builds the file name from the prefix p
        // and the page number, hence p-1.png below.
        QVERIFY(xh::test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-f"), QStringLiteral("1"),
                                                              QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), printedPdf(),
                                                              png.filePath(QStringLiteral("p"))}));
        // An image that could not be loaded is null and its save returns false, so a picture that
        // was not made fails here as well.
        QVERIFY(QImage(png.filePath(QStringLiteral("p-1.png"))).save(QDir(qEnvironmentVariable("XH_SCREENSHOT_DIR")).filePath(name)));
    }

    // Reads from the source tree, so the tests see the templates that ship. A file that cannot be
    // opened gives an empty array. Callers get the bytes and not a path, which lets a test alter
    // its copy before printing.
    static QByteArray shippedTemplate(const QString &prefix)
    {
        QFile f(QDir(xh::test::sourceDir()).filePath(QStringLiteral("resources/Print_bak/%1.fr3").arg(prefix)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Runs before every test function and every data row. The order counts: the style table must
    // be on disk before the data module is pointed at the folder, and the server must be up with
    // its print kinds before the sign-in.
    void init()
    {
        QVERIFY(appDir.isValid());
        QDir(appDir.path()).mkpath(QStringLiteral("Print"));
        // Starting from no file gives an empty style table with RecIDs counting from 1, so no
        // style of an earlier test can be picked up.
        QFile::remove(QDir(appDir.path()).filePath(QStringLiteral("print.mdb")));
        QFile::remove(printedPdf());
        {
            // The inner block destroys the connection and the query before removeDatabase is
            // called. Qt warns that the connection is still in use when either of them is alive at
            // that point. The file is SQLite in spite of its name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed_print"));
            db.setDatabaseName(QDir(appDir.path()).filePath(QStringLiteral("print.mdb")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            // These columns are the ones addStyle fills; a change here needs the same change
            // there. RecID is left to the database and becomes the number by which styles are
            // chosen.
            QVERIFY(q.exec(QStringLiteral(
                "create table PrintConfig (RecID integer primary key autoincrement, stylename text, defaultstyle integer, "
                "DefaultName text, MydefineName text, PrintFile text, curno integer, flag1 integer, flag2 integer, qty integer)")));
            db.close();
        }
        // Frees the connection name, since the next init adds it again.
        QSqlDatabase::removeDatabase(QStringLiteral("seed_print"));
        // QFile::copy does not overwrite. With the copy of the previous test still there it would
        // return false and init would fail from the second test on.
        QFile::remove(QDir(appDir.path()).filePath(QStringLiteral("Print/ss_service1.fr3")));
        QVERIFY(QFile::copy(xh::test::reportFixture(QStringLiteral("bill60.fr3")),
                            QDir(appDir.path()).filePath(QStringLiteral("Print/ss_service1.fr3"))));

        // A new server with a new database each time. Tests can insert the same ids and expect a
        // print count of exactly 1.
        srv = std::make_unique<xh::test::TestServer>();
        // Kind 5/0 alone. Tests that print saved bills add the server's own kinds later, and
        // failingServerCallReachesTheCaller needs a kind nobody registered.
        registerKind(5, 0);
        dm = std::make_unique<TShareDM1>();
        // Points the client at the folder with the style table just made, where addStyle then
        // writes.
        dm->setLocalFolder(appDir.path());
        QCOMPARE(xh::test::signInDataModule(*dm, *srv), QStringLiteral("0"));
        const int admin = srv->demo().adminStaffId;

        // The sign-in state is shared by the whole program, so it keeps its values between tests.
        // Setting the fields here undoes what a test changed, such as UseAccountName or
        // PrintPreview.
        SignInState &s = signIn();
        s.AppDir = appDir.path();
        s.CurrentOperatorId = admin;
        // Square brackets also enclose expressions in a template's memos. A name that contains
        // them shows whether the title is printed as plain text or evaluated.
        s.CompanyName = QStringLiteral("翔衡[广告]有限公司");
        s.CurrentAccountSetName = QStringLiteral("演示帐套");
        s.CompanyPhone = QStringLiteral("0571-88886666");
        // Left empty for the contact line test, which expects the label of the fax even without a
        // number.
        s.CompanyFax = QString();
        s.CompanyPostcode = QStringLiteral("310000");
        s.CompanyAddress = QStringLiteral("杭州市文三路1号");
        s.UseAccountName = false;
        s.PrintPreview = false;

        // The report object is global as well; here its output is turned from a printer to the
        // file that the tests read back.
        frxReport1().setPrintToFile(printedPdf());
        // A fixed moment, so that output which uses the report's date does not depend on the day
        // of the run.
        frxReport1().setReportDateTime(QDateTime(QDate(2017, 8, 4), QTime(9, 30, 0)));
        messages.clear();
        // Every box is answered with false and its text is kept. Most tests compare the list with
        // an empty one, so an unexpected box makes them fail instead of passing unseen.
        answerer = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            messages << r.text;
            return false;
        });
        // Last on purpose: whatever was logged during the set-up is dropped and each test starts
        // from an empty log.
        takeRequests();
    }
    void cleanup()
    {
        // The client goes before the server it is connected to, and both go before the next init
        // replaces the files in the folder.
        answerer.reset();
        dm.reset();
        srv.reset();
    }

    void asksOnceForEachDataSetInOrder_data()
    {
        // The number of data sets is qty held between 1 and 5: 0 gives 1, values from 1 to 3 stay
        // as they are, and 7 gives 5.
        QTest::addColumn<int>("qty");
        QTest::addColumn<int>("sets");
        QTest::newRow("qty 0 still asks for the first") << 0 << 1;
        QTest::newRow("qty 1") << 1 << 1;
        QTest::newRow("qty 2") << 2 << 2;
        QTest::newRow("qty 3") << 3 << 3;
        QTest::newRow("qty 7 stops at five") << 7 << 5;
    }
    void asksOnceForEachDataSetInOrder()
    {
        QFETCH(int, qty);
        QFETCH(int, sets);
        const int op = signIn().CurrentOperatorId;
        // No bill 42 needs to exist, because the callbacks of registerKind answer without looking
        // the number up.
        const int rec = addStyle({"业务单样式", -1, 1, 5, 0, qty, "ss_service1.fr3", "业务单"});
        PrintBill(false, 42, QString(), rec);
        QCOMPARE(messages, QStringList());

        // The whole list is compared, so a request too many, one left out or two in the wrong
        // order all fail. For qty 2 it holds the requests for k = 0 and k = 1.
        QList<QStringList> want;
        for (int k = 0; k < sets; ++k)
            want << request(k, "42", "", op);
        QCOMPARE(takeRequests(), want);
        // Goes through all five and not just those asked for: data sets beyond the style's count
        // have to be closed.
        for (int k = 1; k <= 5; ++k)
            QCOMPARE(dm->CltPrint(k).isActive(), k <= sets);
        QCOMPARE(dm->CltPrint(1).recordCount(), 60);
        if (sets >= 2)
            QCOMPARE(dm->CltPrint(2).asString(QStringLiteral("单号")), QStringLiteral("YW20170804001"));
        // Does not run for fewer than three data sets. CltPrint(3) must hold 2 and CltPrint(5)
        // must hold 4, as the server's count starts at 0.
        for (int k = 3; k <= sets; ++k)
            QCOMPARE(dm->CltPrint(k).asInteger(QStringLiteral("数据集")), qint64(k - 1));
        // The report went to the "printer": three pages.
        QCOMPARE(xh::test::pdfPageCount(printedPdf()), 3);
    }

    void aSmallerPrintClosesTheDataSetsOfTheLastOne()
    {
        // Both styles belong to the same kind and use the same template, so the number of data
        // sets is the one thing that matters between the two prints.
        const int three = addStyle({"三个数据集", 0, 1, 5, 0, 3, "ss_service1.fr3", "业务单"});
        const int one = addStyle({"一个数据集", 0, 2, 5, 0, 1, "ss_service1.fr3", "业务单"});
        PrintBill(false, 1, QString(), three);
        QVERIFY(dm->CltPrint(3).isActive());
        // Needs data set 1 alone. If 2 and 3 stayed open, this print would show the header of the
        // bill before it.
        PrintBill(false, 1, QString(), one);
        QVERIFY(dm->CltPrint(1).isActive());
        QVERIFY(!dm->CltPrint(2).isActive());
        QVERIFY(!dm->CltPrint(3).isActive());
        // Data set 2 is closed: the header fields print empty, the lines still print.
        QVERIFY(frxReport1().warnings().join(QLatin1Char('|')).contains(QStringLiteral("frxDBDataset2")));
        QCOMPARE(xh::test::pdfPageCount(printedPdf()), 3);
    }

    void printedBillShowsTitleContactLineAndCapitals()
    {
        const int rec = addStyle({"业务单样式", -1, 1, 5, 0, 2, "ss_service1.fr3", "业务单"});
        PrintBill(false, 7, QString(), rec);
        QCOMPARE(messages, QStringList());
        const QString pdf = printedPdf();
        QCOMPARE(xh::test::pdfPageCount(pdf), 3);
        // Folds the wanted text to form KC, in which the full-width colon becomes a plain one and
        // the wide space a normal space. The page text has to be in the same form for the
        // comparison to match.
        const auto compat = [](const QString &s) { return s.normalized(QString::NormalizationForm_KC); };
        const QString first = xh::test::pdfPageText(pdf, 1);
        // The company name is printed as it is, brackets included, followed by the custom title.
        QVERIFY2(first.contains(compat(QStringLiteral("翔衡[广告]有限公司业务单"))), qPrintable(first));
        // Each label is there even when its value is empty, the parts set apart.
        QCOMPARE(frxReport1().report().findMemo(QStringLiteral("Myinfo"))->text,
                 QStringLiteral("联系电话：0571-88886666　　传真：　　邮编：310000　　地址：杭州市文三路1号"));
        // Looked up part by part, since the space between two parts need not come back from a PDF
        // as it was written.
        for (const char *part : {"联系电话：0571-88886666", "传真：", "邮编：310000", "地址：杭州市文三路1号"})
            QVERIFY2(first.contains(compat(QString::fromUtf8(part))), qPrintable(first));
        // The counterpart of the loop above: the parts must be there, but the phone number and the
        // next label must not touch.
        QVERIFY2(!first.contains(compat(QStringLiteral("0571-88886666传真"))), qPrintable(first));
        QVERIFY(first.contains(compat(QStringLiteral("单号：YW20170804001"))));
        QVERIFY(first.contains(QStringLiteral("第1页/共3页")));
        const QString last = xh::test::pdfPageText(pdf, 3);
        const QString capitals = AmtToCN(xh::test::billLinesTotal(60));
        // With an empty string the check below would look for the label alone and pass without any
        // amount.
        QVERIFY(!capitals.isEmpty());
        QVERIFY2(last.contains(compat(QStringLiteral("大写：") + capitals)), qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("第3页/共3页")));

        // The capitals of the total also stand under the title of page 1.
        QVERIFY2(first.contains(compat(QStringLiteral("大写：") + capitals)), qPrintable(first));

        // Page 1 as a picture (XH_SCREENSHOT_DIR keeps it): ink in the title line.
        QTemporaryDir out;
        // A low resolution is enough to see whether there is ink. The A4 width of 210 mm gives 210
        // / 25.4 × 60 = 496.06, so 496 pixels are expected below.
        const int dpi = 60;
        QVERIFY(xh::test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                                              QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                              QStringLiteral("-png"), pdf, out.filePath(QStringLiteral("p"))}));
        QImage page(out.filePath(QStringLiteral("p-1.png")));
        QVERIFY(!page.isNull());
        QCOMPARE(page.width(), qRound(210 / 25.4 * dpi));
        int ink = 0;
        // The row of pixels 15 mm from the top edge: 15 / 25.4 × 60 = 35.4, cut to row 35, which
        // crosses the title.
        const int titleY = int(15 / 25.4 * dpi);
        // Counts the dark pixels along that one row. The limit of 10 is low because the exact
        // number depends on the font and its rendering; an empty title line would give next to
        // none.
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, titleY)) < 128)
                ++ink;
        QVERIFY2(ink > 10, qPrintable(QString::number(ink)));
        if (qEnvironmentVariableIsSet("XH_SCREENSHOT_DIR"))
            page.save(QDir(qEnvironmentVariable("XH_SCREENSHOT_DIR")).filePath(QStringLiteral("printbill_page1.png")));
    }

    void accountSetNameInsteadOfTheCompany()
    {
        // Changes the shared sign-in state after init; the next init sets it back.
        signIn().UseAccountName = true;
        const int rec = addStyle({"业务单样式", -1, 1, 5, 0, 2, "ss_service1.fr3", "业务单"});
        PrintBill(false, 7, QString(), rec);
        const xh::report::MemoObject *title = frxReport1().report().findMemo(QStringLiteral("Title"));
        QVERIFY(title);
        // The account set's name takes the place of the company's, and the style's own title still
        // follows it.
        QCOMPARE(title->text, QStringLiteral("演示帐套业务单"));
        QVERIFY(title->visible);
    }

    void listPrintSendsTheConditionAndNoBill()
    {
        const int op = signIn().CurrentOperatorId;
        // One data set and no title of its own, as a list has no bill header to show.
        const int rec = addStyle({"应收应付清单", -1, 1, 5, 0, 1, "ss_service1.fr3", ""});
        // Contains quotes and comparison signs, which must reach the server unchanged as the fifth
        // argument. The bill number sent along is 0.
        const QString where = QStringLiteral("a.companyid=3 and a.billdate>='2017-08-01'");
        PrintBill(false, 0, where, rec);
        QCOMPARE(takeRequests(), QList<QStringList>{request(0, "0", where, op)});
    }

    void previewModeShowsThePreparedPages()
    {
        signIn().PrintPreview = true;
        const int rec = addStyle({"业务单样式", -1, 1, 5, 0, 2, "ss_service1.fr3", "业务单"});
        QString title;
        // A value no document can have. If the preview never appears, the comparison below fails
        // instead of passing by chance.
        int pages = -1;
        // PrintBill does not return while the preview is open, so the reading has to be arranged
        // beforehand. The zero timer fires as soon as an event loop runs, which is the preview's
        // own.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<xh::report::ReportPreview *>(w); p && p->isVisible()) {
                    pages = p->pageCount();
                    // The title is the topmost text, so the first line of page 1 is the title
                    // line.
                    title = p->document().pageText(0).section(QLatin1Char('\n'), 0, 0);
                    // Closes the preview; without it PrintBill would not come back and the test
                    // would hang.
                    p->reject();
                }
        });
        PrintBill(false, 7, QString(), rec);
        QCOMPARE(pages, 3);
        QCOMPARE(title, QStringLiteral("翔衡[广告]有限公司业务单"));
        QVERIFY(!QFile::exists(printedPdf())); // nothing went to the printer
    }

    void designModeOpensTheDesignerOnTheTemplateAndItsData()
    {
        const int op = signIn().CurrentOperatorId;
        const int rec = addStyle({"业务单样式", -1, 1, 5, 0, 2, "ss_service1.fr3", "业务单"});
        // Stays false if no designer opens, and is otherwise set from isModal, so the check below
        // asks both that the designer came up and that it is modal.
        bool shown = false;
        QStringList dataSets;
        QString title, file;
        // Set before the call for the same reason as with the preview: PrintBill is held up while
        // the designer is open, and the timer fires within it.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<xh::report::ReportDesigner *>(w); d && d->isVisible()) {
                    shown = d->isModal();
                    dataSets = d->designData().dataSetNames();
                    // Finds the object by name and accepts it just when it is a memo. Otherwise
                    // the title stays empty and the comparison after the call fails.
                    if (const auto *m = std::get_if<xh::report::MemoObject>(d->document().report().findObject(QStringLiteral("Title"))))
                        title = m->text;
                    // Taken before the dialog is closed, as its state is of no use once reject has
                    // ended it.
                    file = d->fileName();
                    d->reject();
                }
        });
        // The argument true asks for the designer. The data sets are requested all the same, so
        // that the designer knows their fields.
        PrintBill(true, 0, QString(), rec);
        QVERIFY(shown);
        // Bill 0 and no text, once for each data set of the style.
        QCOMPARE(takeRequests(), (QList<QStringList>{request(0, "0", "", op), request(1, "0", "", op)}));
        QCOMPARE(dataSets, (QStringList{"frxDBDataset1", "frxDBDataset2"}));
        // The memos keep what the template has: no company name in design.
        QCOMPARE(title, QStringLiteral("业务单"));
        // Both paths are resolved first, because a temporary folder may be reached through a
        // symbolic link and then has two spellings.
        QCOMPARE(QFileInfo(file).canonicalFilePath(),
                 QFileInfo(QDir(appDir.path()).filePath(QStringLiteral("Print/ss_service1.fr3"))).canonicalFilePath());
        QCOMPARE(messages, QStringList());
        QVERIFY(!QFile::exists(printedPdf()));
    }

    void problemsAreToldAndNothingIsAsked_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("styleExists");
        QTest::addColumn<QString>("messagePart");
        // Empty content means that no template is written. The file named is the good one from
        // init, so the style number is all that can be wrong here.
        QTest::newRow("no such style") << "ss_service1.fr3" << QByteArray() << false << "打印样式不存在";
        // A well-formed template of the right format, refused for the OnBeforePrint attribute on
        // its band.
        QTest::newRow("template with script")
            << "ss_service9.fr3"
            << QByteArray("<report format=\"xh-report\"><band kind=\"summary\" height=\"5\" OnBeforePrint=\"x\"/></report>") << true
            << "脚本";
        // Valid XML again, but with a root element other than the report element this engine
        // reads.
        QTest::newRow("template of another engine")
            << "ss_service9.fr3" << QByteArray("<TfrxReport Version=\"4.0\"/>") << true << "不是本系统格式";
    }
    void problemsAreToldAndNothingIsAsked()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(bool, styleExists);
        QFETCH(QString, messagePart);
        if (!content.isEmpty())
            putTemplate(file, content);
        // The table is new in each test and its RecIDs start at 1, so 999 matches no row.
        const int rec = styleExists ? addStyle({"坏样式", 0, 1, 5, 0, 2, file, ""}) : 999;
        PrintBill(false, 7, QString(), rec);
        // Exactly one box: the problem is told once, and no second message follows from the failed
        // print.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(messagePart), qPrintable(messages[0]));
        // The style and the template are checked before the server is asked, so a print that
        // cannot succeed causes no request.
        QVERIFY(takeRequests().isEmpty());
        QVERIFY(!QFile::exists(printedPdf()));
    }

    // A style whose template file is gone (or names none) says which, and prints no blank page.
    void aMissingTemplateIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("preview");
        QTest::newRow("gone, printing") << "ss_service8.fr3" << false;
        QTest::newRow("gone, preview") << "ss_service8.fr3" << true;
        QTest::newRow("none named") << "" << false;
        // The path exists but is no file, so a test for existence alone would accept it. It must
        // lead to the same message as a file that is gone.
        QTest::newRow("a folder") << "ss_folder.fr3" << true;
    }
    void aMissingTemplateIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(bool, preview);
        if (file == QLatin1String("ss_folder.fr3"))
            QVERIFY(QDir(appDir.path()).mkpath(QStringLiteral("Print/") + file));
        signIn().PrintPreview = preview;
        const int rec = addStyle({"无模板", 0, 1, 5, 0, 1, file, "业务单"});
        PrintBill(false, 7, QString(), rec);
        // The wording comes from the same function the client uses; the three checks after it pin
        // down what that wording must contain, so a change of the function is noticed too.
        QCOMPARE(messages, QStringList{MissingTemplateText(QStringLiteral("无模板"), file)});
        QVERIFY(messages[0].startsWith(QStringLiteral("报表文件不存在或丢失！")));
        QVERIFY(messages[0].contains(QStringLiteral("无模板")));
        // The path is compared with the separators of the platform. For the style that names no
        // file the message ends with the Print folder and its separator.
        QVERIFY(messages[0].endsWith(QDir::toNativeSeparators(QStringLiteral("Print/") + file)));
        QVERIFY(takeRequests().isEmpty());
        QVERIFY(!QFile::exists(printedPdf()));
    }

    void templateWithoutTheMemosPrintsAsDesigned()
    {
        // A single band over data set 1, without the memos Title and Myinfo that PrintBill fills
        // in other templates.
        putTemplate(QStringLiteral("plain.fr3"),
                    "<report format=\"xh-report\"><band kind=\"masterData\" name=\"MasterData1\" dataSet=\"frxDBDataset1\" height=\"5\">"
                    "<memo name=\"Name\" left=\"0\" top=\"0\" width=\"50\" height=\"5\">[frxDBDataset1.\"品名\"]</memo></band></report>");
        const int rec = addStyle({"简单", 0, 1, 5, 0, 1, "plain.fr3", "业务单"});
        PrintBill(false, 7, QString(), rec);
        QCOMPARE(messages, QStringList());
        // The memos are not added when the template lacks them, and their absence raised no
        // message above.
        QVERIFY(!frxReport1().findObject(QStringLiteral("Title")));
        QVERIFY(!frxReport1().findObject(QStringLiteral("Myinfo")));
        // The first line on the page is the product of the first row, so nothing was printed above
        // the data.
        QCOMPARE(frxReport1().preparedPages().pageText(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("品名1"));
    }

    void failingServerCallReachesTheCaller()
    {
        // Kind 6/9 is registered nowhere, while the style and its template are in order. The
        // failure therefore comes from the server call itself.
        const int rec = addStyle({"未登记", 0, 1, 6, 9, 1, "ss_service1.fr3", ""});
        // The transport's exception passes through PrintBill to the caller; it is not turned into
        // a message box there.
        QVERIFY_THROWS_EXCEPTION(xh::transport::CallError, PrintBill(false, 7, QString(), rec));
        // A failed request leaves no open data set behind, and the report is not printed with what
        // there was.
        QVERIFY(!dm->CltPrint(1).isActive());
        QVERIFY(!QFile::exists(printedPdf()));
    }

    void fillPrintStylesListsTheKindsStyles()
    {
        // The styles are added in an order that differs from the wanted one, so a list in order of
        // RecID would not pass.
        const int oldest = addStyle({"旧样式", 0, 1, 5, 0, 2, "ss_service1.fr3", ""});
        const int newer = addStyle({"新样式", 0, 5, 5, 0, 2, "ss_service5.fr3", ""});
        const int marked = addStyle({"默认样式", -1, 3, 5, 0, 2, "ss_service3.fr3", ""});
        // Shares flag1 with the kind asked for and differs in flag2 alone. It must be left out
        // although it is marked as a default.
        addStyle({"别的单据", -1, 1, 5, 6, 2, "ss_quote1.fr3", ""});
        const int second = addStyle({"默认样式二", -1, 2, 5, 0, 2, "ss_service2.fr3", ""});
        QComboBox box;
        // An entry left from an earlier kind, which the call has to clear before it fills the box.
        box.addItem(QStringLiteral("上次的"));
        FillPrintStyles(5, 0, &box);
        QStringList names;
        QList<int> ids;
        for (int i = 0; i < box.count(); ++i) {
            names << box.itemText(i);
            // Each entry carries the RecID of its style, the number that PrintBill takes.
            ids << box.itemData(i).toInt();
        }
        // Defaults come first and the others after them, each group by curno: 2 and 3, then 1 and
        // 5.
        QCOMPARE(names, (QStringList{"默认样式二", "默认样式", "旧样式", "新样式"}));
        QCOMPARE(ids, (QList<int>{second, marked, oldest, newer}));
        QCOMPARE(box.currentIndex(), 0);

        // A kind without styles empties the box and leaves nothing selected, instead of keeping
        // the entries of the call before.
        FillPrintStyles(3, 9, &box);
        QCOMPARE(box.count(), 0);
        QCOMPARE(box.currentIndex(), -1);
    }

    void reportFunctionsAreRegisteredAndDispatched()
    {
        const QList<xh::report::ReportFunction> &f = frxReport1().functions();
        // Checked by position as well, so the functions have to be registered in this order.
        QCOMPARE(f.size(), 3);
        QCOMPARE(f[0].declaration, QStringLiteral("function AmtToCN(dAmt: Double): String;"));
        QCOMPARE(f[0].category, QStringLiteral("小写金额转大写"));
        QCOMPARE(f[1].declaration, QStringLiteral("function NumToCN(sTmp: String): String;"));
        QCOMPARE(f[1].description, QStringLiteral("数字转大写的函数"));
        QCOMPARE(f[2].declaration, QStringLiteral("function AmtToNum(iFlag: Integer,dMoney: Double): String;"));
        QCOMPARE(f[2].category, QStringLiteral("金额转数字"));

        // Through a template, names in any case, arguments of any type that reads as a number.
        xh::report::ReportEngine engine;
        registerReportFunctions(engine);
        xh::report::ReportTemplate t;
        xh::report::Band b;
        // A summary band prints once and needs no data set, so the text comes out a single time.
        b.kind = xh::report::BandKind::Summary;
        xh::report::MemoObject m;
        m.name = QStringLiteral("M");
        m.geo = {0, 0, 100, 5};
        // Four calls set apart by bars. The second passes the amount as a string and the third as
        // a number. Flag 2 takes the 5 out of 5.2, which reads 伍; flag 3 finds no digit in 5.2 and
        // gives a mark instead; flag 9 takes the leading 12 out of 123456789.
        m.text = QStringLiteral("[amttocn(1234567.89)]|[NUMTOCN(AmtToNum(2, '5.2'))]|[NumToCN(AmtToNum(3, 5.2))]|[AMTTONUM(9, 123456789)]");
        b.objects.push_back(m);
        t.bands.push_back(b);
        engine.setReport(t);
        QVERIFY2(engine.prepareReport(), qPrintable(engine.errorText()));
        QCOMPARE(engine.preparedPages().pageText(0), QStringLiteral("壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分|伍|&#9447;|12"));
        // An unknown name gives an invalid value, which sets it apart from a function that returns
        // an empty text.
        QVERIFY(!frxReport1UserFunction(QStringLiteral("Other"), {}).isValid());
    }

    // The shipped default templates of 业务单 and 报价单 over the server's own data sets: a
    // saved bill prints its code, its lines and its amount, and the job counts once.
    void shippedOrderAndQuoteStylesPrintASavedBill_data()
    {
        // The kind is the first value that the save call SO_EditBill takes. It is a different
        // number from flag2, which picks the print.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("flag2");
        QTest::addColumn<QString>("templateName");
        QTest::newRow("order") << "0" << 0 << "ss_service";
        QTest::newRow("quote") << "2" << 6 << "ss_quote";
    }
    void shippedOrderAndQuoteStylesPrintASavedBill()
    {
        QFETCH(QString, kind);
        QFETCH(int, flag2);
        QFETCH(QString, templateName);
        xh::server::registerOrderPrints(srv->server().registries());
        const bool order = kind == QLatin1String("0");
        // The two kinds keep their lines in different tables, so the key column named in the save
        // differs as well.
        const QString key = order ? QStringLiteral("servicedetailid") : QStringLiteral("quotedetailid");
        // A second client beside the data module. The bill goes through the server's own save, so
        // its code and id are made as for a real one.
        xh::test::TestClient c(srv->port());
        QCOMPARE(c.login(srv->demo().adminStaffId, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        const auto texts = xh::test::TestClient::texts;
        // The header travels as a list of columns and a matching list of values. The next argument
        // is the number of lines, 2, and each line then takes five strings. The amounts agree: 2 ×
        // 500 = 1000 and 3 × 78.1667 rounds to 234.5, together the 1234.5 of the header.
        const xh::test::HttpReply saved = c.call(
            QStringLiteral("SO_EditBill"),
            {texts({kind, "1", "billdate,customerid,linkman,totalamt,factamt", "'2026-12-13 10:00:00',1,'Chen',1234.5,1234.5", "0", "0", "1",
                    QString::number(srv->demo().adminStaffId)}),
             texts({"2"}),
             texts({"content,qty,price,amt", "'LED-A1',2,500,1000", key + "=0", "", key, "content,qty,price,amt", "'LED-B2',3,78.1667,234.5",
                    key + "=0", "", key}),
             texts({"0"}), QJsonValue(), texts({"0"}), QJsonValue()});
        // An empty first value means the save succeeded; the second value is the id of the new
        // bill.
        QCOMPARE(saved.at(0), QString());
        const QString id = saved.at(1);
        const QString table = order ? QStringLiteral("ss_service") : QStringLiteral("ss_quote");
        // Begins with the from part, so that the queries for the code and for the print count can
        // both be completed with it.
        const QString where = QStringLiteral(" from %1 where %2=%3").arg(table, order ? QStringLiteral("serviceid") : QStringLiteral("quoteid"), id);
        const QString code = srv->db().scalar("select billcode" + where).toString();
        QVERIFY(QFile::copy(QDir(xh::test::sourceDir()).filePath(QStringLiteral("resources/Print_bak/%1.fr3").arg(templateName)),
                            QDir(appDir.path()).filePath(QStringLiteral("Print/%1_shipped.fr3").arg(templateName))));
        const int rec = addStyle({templateName, -1, 9, 5, flag2, 2, templateName + QStringLiteral("_shipped.fr3"), QString()});
        PrintBill(false, id.toInt(), QString(), rec);
        QCOMPARE(messages, QStringList());
        // A template that names a field the data set does not have would leave a warning here.
        QCOMPARE(frxReport1().warnings(), QStringList());
        const QString page = xh::test::pdfPageText(printedPdf(), 1);
        for (const QString &expected : {code, QStringLiteral("Chen"), QStringLiteral("LED-A1"), QStringLiteral("LED-B2"), QStringLiteral("1,234.50"),
                                        QStringLiteral("2026-12-13")})
            QVERIFY2(page.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + page));
        // The print asked for two data sets, so a count taken at each request would show 2.
        QCOMPARE(srv->db().scalar("select printqty1" + where).toInt(), 1);
        // The folder outlives the test, and QFile::copy refuses a name that is already there.
        QFile::remove(QDir(appDir.path()).filePath(QStringLiteral("Print/%1_shipped.fr3").arg(templateName)));
    }

    // Every default template that ships prints a bill of its kind through the server's own data
    // sets: the pages hold the bill's code, a line's product and the total, and the engine names
    // no field the data sets lack.
    void everyShippedDefaultHasABillToPrint()
    {
        // Equal numbers, and a case for each file found, together tie the table to the folder: a
        // template added without a case fails, and so does a case whose template was taken away.
        QStringList shipped;
        for (const QFileInfo &f : QDir(QDir(xh::test::sourceDir()).filePath(QStringLiteral("resources/Print_bak")))
                                      .entryInfoList({QStringLiteral("*.fr3")}, QDir::Files))
            shipped << f.completeBaseName();
        QCOMPARE(shipped.size(), int(shippedCases().size()));
        for (const QString &prefix : shipped)
            QVERIFY2(shippedCase(prefix), qPrintable(prefix + QStringLiteral(" ships without a bill to print")));
    }
    void shippedDefaultsPrintABillOfTheirKind_data() { shippedRows(); }
    void shippedDefaultsPrintABillOfTheirKind()
    {
        QFETCH(QString, prefix);
        const ShippedCase &c = *shippedCase(prefix);
        addBillOfEveryKind();
        const QByteArray xml = shippedTemplate(prefix);
        // An empty result means that the file could not be read, which would otherwise show up
        // later as a puzzling template error.
        QVERIFY(!xml.isEmpty());
        const QString text = printShipped(c, xml);
        QCOMPARE(messages, QStringList());
        QCOMPARE(frxReport1().warnings(), QStringList());
        // Searched over the text of all pages, so it does not matter on which page a total ends
        // up.
        for (const QString &expected : c.expected)
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
        QVERIFY2(QFileInfo(printedPdf()).size() > 0, "nothing printed");
        // A bill's pages are called after its code (the PDF the preview offers, the print job),
        // whatever its data set calls the code; a list's after its style.
        QCOMPARE(frxReport1().documentName(), c.bill > 0 ? c.expected.first() : QString::fromLatin1(c.prefix));
        saveFirstPrintedPage(QStringLiteral("printed_%1.png").arg(prefix));
    }

    // Every shipped default template printed over a bill with long texts and large amounts:
    // each text shows whole in its cell (no line wider, no more lines than the cell holds, as
    // the engine lays it out) and no text runs over another.
    void shippedDefaultsHoldLongTextsAndLargeAmounts_data() { shippedRows(); }
    void shippedDefaultsHoldLongTextsAndLargeAmounts()
    {
        QFETCH(QString, prefix);
        addBillOfEveryKind();
        // Must follow addBillOfEveryKind, as it just lengthens the rows found there.
        makeTheBillsLong();
        printShipped(*shippedCase(prefix), shippedTemplate(prefix));
        QCOMPARE(messages, QStringList());
        QCOMPARE(frxReport1().warnings(), QStringList());
        const xh::report::PageDocument &doc = frxReport1().preparedPages();
        QVERIFY(doc.pageCount() >= 1);
        // Collected over all pages and reported together, so one run shows every cell that needs
        // work.
        QStringList faults;
        for (const xh::report::Page &page : doc.pages) {
            QList<const xh::report::TextPrim *> texts;
            // Lines and other drawings are passed over, and so are empty texts, which cannot
            // overflow or cover anything.
            for (const xh::report::Primitive &item : page.items)
                if (const auto *t = std::get_if<xh::report::TextPrim>(&item); t && !t->text.isEmpty())
                    texts << t;
            for (const xh::report::TextPrim *t : texts) {
                if (!xh::report::textFits(*t)) {
                    // Both measures serve the message alone. The width of 1000 mm without wrapping
                    // gives the length on one line, and the second measure gives the height the
                    // text takes when broken at the cell's width.
                    const double oneLine = xh::report::measureText(t->font, 1000, t->text, false).width();
                    const double high = xh::report::measureText(t->font, t->rect.width(), t->text, t->wordWrap).height();
                    faults << QStringLiteral("%1 \"%2\": %3 mm wide on one line, %4 mm high at its width, in a cell of %5×%6 mm")
                                  .arg(t->object, t->text)
                                  .arg(oneLine, 0, 'f', 1)
                                  .arg(high, 0, 'f', 1)
                                  .arg(t->rect.width(), 0, 'f', 1)
                                  .arg(t->rect.height(), 0, 'f', 1);
                }
                for (const xh::report::TextPrim *other : texts) {
                    const QRectF both = t->rect.intersected(other->rect);
                    // Comparing the addresses reports each pair once and keeps a text from being
                    // compared with itself. Both sides of the overlap must exceed 0.05 mm, so
                    // neighbouring cells that share an edge do not count.
                    if (other > t && both.width() > 0.05 && both.height() > 0.05)
                        faults << QStringLiteral("%1 runs over %2").arg(t->object, other->object);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        saveFirstPrintedPage(QStringLiteral("printed_long_%1.png").arg(prefix));
    }

    // The check above catches a template naming a field its data set does not answer.
    void aFieldTheDataSetLacksIsNamed()
    {
        addBillOfEveryKind();
        QByteArray xml = shippedTemplate(QStringLiteral("pp_purchasein"));
        // Makes sure there is something to replace. Without the field the template would stay as
        // it is, and the test would say nothing about unknown fields.
        QVERIFY(xml.contains("frxDBDataset2.\"by_goodsname\""));
        // The quotes are part of the pattern, so just the quoted field name is hit and not a
        // longer name that contains it.
        xml.replace("\"by_goodsname\"", "\"产品名称\"");
        const QString text = printShipped(*shippedCase(QStringLiteral("pp_purchasein")), xml);
        // The whole list is compared: the bill has two lines that print the field, yet the warning
        // appears once.
        QCOMPARE(frxReport1().warnings(), QStringList{QStringLiteral("数据集 frxDBDataset2 没有字段 产品名称")});
        // The cell of the unknown field prints no product, though the rows themselves are in the
        // data set.
        QVERIFY(!text.contains(QStringLiteral("户外喷绘布")));
    }

    // The shipped 业务单 over a saved order with a shop's figures (each line's amount what its
    // calculation type gives, as the save checks; the largest of a type of the shop's own, its
    // amount as typed): every figure, the unit and
    // the totals stay on one line inside their cells, and the pages are called after the
    // order's code (the PDF the preview offers, the print job).
    void shippedOrderHoldsItsFiguresAndIsNamedAfterTheBill()
    {
        xh::server::registerOrderPrints(srv->server().registries());
        // Two products with different calculation types and units. The ids are free because
        // addBillOfEveryKind is not used in this test.
        srv->db().execScript(QStringLiteral(
            "insert into aa_unit (unitid, tablecode, name, namecode) values (91, '91', '平方米', 'PFM'), (92, '92', '米', 'M');"
            "insert into aa_goods (goodsid, tablecode, name, namecode, calctype, unitid, sprice) values "
            "(91, 'CP9001', '户外喷绘', 'HWPH', 2, 91, 15), (92, 'CP9002', '亚克力发光字', 'YKLFGZ', 3, 92, 380);"));
        xh::test::TestClient c(srv->port());
        QCOMPARE(c.login(srv->demo().adminStaffId, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        const auto texts = xh::test::TestClient::texts;
        const QString key = QStringLiteral("servicedetailid");
        const QString cols = QStringLiteral("goodsid,content,width,height,number,qty,price,amt,acreage,calctype");
        const xh::test::HttpReply saved = c.call(
            QStringLiteral("SO_EditBill"),
            {texts({"0", "1", "billdate,customerid,linkman,totalamt,factamt", "'2026-12-14 10:00:00',1,'陈经理',1234567.89,1234567.89", "0",
                    "0", "1", QString::number(srv->demo().adminStaffId)}),
             texts({"3"}),
             texts({cols, "91,'文体节户外喷绘',12345.5,3200.25,10,4,7.8119,1234.56,39.509,2", key + "=0", "", key,
                    cols, "92,'门头发光字',0.6,0.6,8,8,380,1824,0,3", key + "=0", "", key,
                    cols, "91,'大型围挡',99999.99,9999.99,999,9999,9999.99,1232099.33,0,7", key + "=0", "", key}),
             texts({"0"}), QJsonValue(), texts({"0"}), QJsonValue()});
        QCOMPARE(saved.at(0), QString());
        // Read back from the database, since the server gave the code and the test cannot know it
        // beforehand.
        const QString code = srv->db().scalar(QStringLiteral("select billcode from ss_service where serviceid=%1").arg(saved.at(1))).toString();
        QVERIFY(QFile::copy(QDir(xh::test::sourceDir()).filePath(QStringLiteral("resources/Print_bak/ss_service.fr3")),
                            QDir(appDir.path()).filePath(QStringLiteral("Print/ss_service_fit.fr3"))));
        const int rec = addStyle({QStringLiteral("业务单"), -1, 9, 5, 0, 2, QStringLiteral("ss_service_fit.fr3"), QString()});
        PrintBill(false, saved.at(1).toInt(), QString(), rec);
        QFile::remove(QDir(appDir.path()).filePath(QStringLiteral("Print/ss_service_fit.fr3")));
        QCOMPARE(messages, QStringList());
        QCOMPARE(frxReport1().documentName(), code);
        saveFirstPrintedPage(QStringLiteral("printed_order.png"));

        const xh::report::PageDocument &doc = frxReport1().preparedPages();
        QVERIFY(doc.pageCount() >= 1);
        // The cells with figures, the unit and three column headings, all of which must stay on
        // one line. Other cells, such as the content, may wrap and are not checked here.
        const QSet<QString> cells = {QStringLiteral("Width"),  QStringLiteral("Height"),   QStringLiteral("Number"),
                                     QStringLiteral("Qty"),    QStringLiteral("Unit"),     QStringLiteral("Price"),
                                     QStringLiteral("Amt"),    QStringLiteral("TotalQty"), QStringLiteral("TotalAmt"),
                                     QStringLiteral("HWidth"), QStringLiteral("HUnit"),    QStringLiteral("HAmt")};
        QStringList seen;
        for (const auto &page : doc.pages)
            for (const auto &item : page.items) {
                const auto *t = std::get_if<xh::report::TextPrim>(&item);
                if (!t || !cells.contains(t->object))
                    continue;
                seen << t->text;
                // The width without any line break, compared with the cell. The 0.01 mm allows for
                // rounding in the measuring.
                const double need = xh::report::measureTextWidth(t->font, t->text);
                QVERIFY2(need <= t->rect.width() + 0.01,
                         qPrintable(QStringLiteral("%1 \"%2\" needs %3 mm in %4 mm").arg(t->object, t->text).arg(need).arg(t->rect.width())));
            }
        // Also proves that the loop looked at something: with no cell of those names it would have
        // passed without a check. Amounts are printed with separators, as 1,234.56, while sizes
        // have none and drop zeros at the end, as 12345.5 and 0.6.
        for (const char *figure : {"12345.5", "3200.25", "0.6", "平方米", "1,234.56", "99999.99", "1,232,099.33", "9999.99"})
            QVERIFY2(seen.contains(QString::fromUtf8(figure)), qPrintable(QString::fromUtf8(figure) + QStringLiteral(" not in ") + seen.join(QLatin1Char('|'))));

        // The preview offers the PDF under the order's code.
        signIn().PrintPreview = true;
        QString offered;
        // Again set up before PrintBill, which stays in the preview until the callback closes it.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<xh::report::ReportPreview *>(w); p && p->isVisible()) {
                    offered = p->suggestedExportName("PDF");
                    p->reject();
                }
        });
        // The same style is printed a second time and still names this file, which was removed
        // after the first print. That removal is also what lets the copy succeed.
        QVERIFY(QFile::copy(QDir(xh::test::sourceDir()).filePath(QStringLiteral("resources/Print_bak/ss_service.fr3")),
                            QDir(appDir.path()).filePath(QStringLiteral("Print/ss_service_fit.fr3"))));
        PrintBill(false, saved.at(1).toInt(), QString(), rec);
        QFile::remove(QDir(appDir.path()).filePath(QStringLiteral("Print/ss_service_fit.fr3")));
        // The offered name stays empty when no preview appears, so that case fails here too.
        QCOMPARE(offered, code + QStringLiteral(".pdf"));
    }
};

// Creates the QApplication that the combo box, the preview and the designer need, then runs the
// private slots with init and cleanup around each.
QTEST_MAIN(TstPrinting)
#include "tst_printing.moc"
