// A 500-line order in the order form: the time of one line edit posted from the grid's
// line set (the posting rule with its cost read for an in-house line, the totals over
// every line, the grid's repaint), beside the raw read of the same 500 lines through the
// server proxy in the same run; then the same order opened in 修改单据 (header, lines,
// staff; also the part before the window's first paint) beside the raw read of its header and lines, saved there with one changed line
// beside the raw SO_EditBill of the same change, and its 500 lines saved as a new bill from
// 业务开单 beside the raw SO_EditBill of the same inserts. Not part of the test command: run
// build/bench/order_bill/bench_order_bill (XH_REPEATS=<n> sets the rounds of 修改单据, 5).
#include "benchbarewindow.h"
#include "benchclient.h"
#include "benchcore.h"
#include "benchport.h"
#include "benchtiming.h"
#include "benchusage.h"
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/forms/Startup.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/orders/entry/OrderSaveCalls.h"
#include "client/orders/entry/SsBillForm.h"
#include "client/orders/entry/SsBillSave.h"
#include "client/orders/entry/Ss_edit2.h"
#include "client/orders/entry/Ss_reg2.h"
#include "client/orders/stages/OrderKinds.h"
#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

using namespace xh::client;

namespace {
constexpr int Lines = 500;
constexpr int Rounds = 21;

QJsonArray billLinesQuery()
{
    return xh::transport::textArray({"0", "v_ss_servicedetail", "*", "servicedetailid asc", "1", "serviceid=1"});
}

QJsonArray billHeaderQuery()
{
    return xh::transport::textArray({"0", "v_ss_service", "*", "serviceid asc", "1", "serviceid=1"});
}

void billLine(QTextStream &out, const QString &what, double ms)
{
    out << QStringLiteral("%1 %2\n").arg(what, -60).arg(ms, 8, 'f', 2);
}

// SO_EditBill straight through the proxy with the seven parameters of a save (EditBillParams).
QJsonArray billRawSave(const QJsonArray &p)
{
    const auto arg = [&p](int i) { return p[i].isNull() ? xh::transport::RequestArray() : xh::transport::RequestArray(p[i].toArray()); };
    return ShareDM1->ServerProxy().SO_EditBill(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6));
}
} // namespace

int main(int argc, char **argv)
{
    xh::bench::PrepareClientBench(argc, argv); // as xhclient starts, with no display
    QApplication app(argc, argv);
    xh::client::Application::InstallClientLook(); // the client's look, as xhclient starts
    QTextStream out(stdout);
    // Server, client and baseline on one processor (the machine's processors differ in speed).
    const int core = xh::bench::PinBench();
    xh::test::TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << "; server, client and baseline on processor " << core << Qt::endl;
    auto &db = srv.db();
    // One order of 500 lines of the four calculation types, every fourth made in-house.
    db.execScript(QStringLiteral(
        "insert into aa_goods (goodsid, tablecode, name, namecode, goodsflag, calctype, itemcostprice, outprice) values "
        "(1, 'CP1', '户外喷绘布', 'HWPHB', 1, 2, 8, 12), (2, 'CP2', '亚克力发光字', 'YKLFGZ', 1, 3, 300, 350),"
        "(3, 'CP3', '名片', 'MP', 1, 1, 10, 0), (4, 'CP4', '安装服务', 'AZFW', 1, 0, 50, 0);"
        "insert into ss_service (serviceid, billcode, billdate, customerid) values (1, 'YW1', '2026-12-13', 1);"
        "with recursive n(i) as (select 1 union all select i+1 from n where i < %1) "
        "insert into ss_servicedetail (serviceid, goodsid, content, width, height, number, qty, price, amt, myprocess, "
        "costprice, outprice, calctype, acreage) "
        "select 1, 1 + i % 4, '内容' || i, 1000 + i, 500, 2, 1 + i % 5, 10 + i % 7, 0, i % 4 = 3, 0, 0, i % 4, 0 from n;")
                      .arg(Lines));

    QTemporaryDir appDir;
    TShareDM1 dm;
    if (!xh::bench::SignInBenchClient(dm, srv, appDir.path())) {
        out << "login failed\n";
        return 1;
    }
    SignInState &s = signIn();
    s.AmtPoint = 2;
    s.AcreagePoint = 3;
    CreateSharedForms();

    SsBillConfig config = OrderLinesConfig({});
    config.title = QStringLiteral("修改单据");
    config.editor = true;
    SsBillForm form(config);
    form.show();
    QApplication::processEvents();
    auto &proxy = ShareDM1->ServerProxy();
    proxy.AA_GetPackData(billLinesQuery());
    form.OpenLines(ShareDM1->ShareConn().fetchProvider());
    form.BillLoaded = true;
    xh::data::ClientDataSet *ds = form.ClientDataSet2;
    if (ds->recordCount() != Lines) {
        out << "the order has " << ds->recordCount() << " lines\n";
        return 1;
    }

    QList<double> edit, raw;
    for (int i = 0; i < Rounds; ++i) {
        // One in-house line (its cost is read from the server) gets a new quantity.
        const int row = 3 + 4 * (i % 100);
        form.DBGridEh2->selectCell(row, QStringLiteral("qty"));
        QElapsedTimer t;
        t.start();
        ds->edit();
        ds->setValue(QStringLiteral("qty"), 2.0 + i);
        if (!ds->post()) {
            out << "post refused\n";
            return 1;
        }
        QApplication::processEvents();
        edit << xh::bench::MsSince(t);

        QElapsedTimer r;
        r.start();
        proxy.AA_GetPackData(billLinesQuery());
        const xh::DataSet rows = ShareDM1->ShareConn().fetchProvider();
        raw << xh::bench::MsSince(r);
        if (rows.rowCount() != Lines) {
            out << "the raw read gave " << rows.rowCount() << " rows\n";
            return 1;
        }
    }
    const double e = xh::bench::Median(edit), f = xh::bench::Median(raw);
    out << QStringLiteral("%1 %2\n").arg(QStringLiteral("one line edit posted (rule, totals, grid), ms"), -48).arg(e, 8, 'f', 2);
    out << QStringLiteral("%1 %2\n").arg(QStringLiteral("raw read of the 500 lines through the proxy, ms"), -48).arg(f, 8, 'f', 2);
    out << QStringLiteral("%1 %2\n").arg(QStringLiteral("ratio edit / raw read"), -48).arg(e / f, 8, 'f', 2);
    out << QStringLiteral("totals: 项目金额 %1, 实际金额 %2\n").arg(form.Edit12->text(), form.Edit15->text());
    form.hide();

    // 修改单据 on the same order: open, one changed line saved; the raw reads and save beside.
    // Its 开单人 is the administrator; any box shown is printed and ends the run.
    db.exec(QStringLiteral("update ss_service set opid=1 where serviceid=1"));
    QStringList shown;
    ScopedDialogAnswerer answerer(DialogAnswerer([&shown](const DialogRequest &r) {
        shown << r.text + QLatin1Char(' ') + r.details;
        return false;
    }));
    const int SaveRounds = qEnvironmentVariableIsSet("XH_REPEATS") ? std::max(1, qEnvironmentVariableIntValue("XH_REPEATS")) : 5;
    QList<double> made, open, unpainted, rawOpen, save, rawSave, bareShown;
    xh::bench::BareNode blueprint; // the editor as first shown, for its bare copy
    QStringList shownUsage, paintUsage; // what each show cost beside its wall time
    for (int i = 0; i < SaveRounds; ++i) {
        QElapsedTimer t;
        t.start();
        TForm_SS_Edit2 editor;
        editor.BillId = 1;
        editor.setWindowModality(Qt::NonModal);
        made << xh::bench::MsSince(t);
        QElapsedTimer l;
        l.start();
        const xh::bench::UsageMeter showing;
        editor.show();
        unpainted << xh::bench::MsSince(l);
        shownUsage << xh::bench::DescribeUsage(showing.taken());
        const xh::bench::UsageMeter painting;
        QApplication::processEvents();
        open << xh::bench::MsSince(l);
        paintUsage << xh::bench::DescribeUsage(painting.taken());
        if (editor.ClientDataSet2->recordCount() != Lines || !editor.BitBtn1->isEnabled()) {
            out << "the editor holds " << editor.ClientDataSet2->recordCount() << " lines\n";
            return 1;
        }
        QElapsedTimer r;
        r.start();
        proxy.AA_GetPackData(billHeaderQuery());
        ShareDM1->ShareConn().fetchProvider();
        proxy.AA_GetPackData(billLinesQuery());
        ShareDM1->ShareConn().fetchProvider();
        rawOpen << xh::bench::MsSince(r);

        // The floor: a bare copy of the editor (Qt's widgets with the same texts, lines and
        // places, no layouts), made beforehand, then shown and painted as the editor is.
        if (i == 0)
            blueprint = xh::bench::ReadBlueprint(&editor);
        {
            std::unique_ptr<QWidget> bare(xh::bench::MakeBare(blueprint, nullptr));
            bare->setWindowTitle(editor.windowTitle());
            QElapsedTimer b;
            b.start();
            bare->show();
            QApplication::processEvents();
            bareShown << xh::bench::MsSince(b);
        }
        QApplication::processEvents();

        xh::data::ClientDataSet *lines = editor.ClientDataSet2;
        lines->moveTo(7);
        lines->edit();
        lines->setValue(QStringLiteral("content"), QStringLiteral("改%1").arg(i));
        lines->post();
        DetailChanges changes;
        CollectDetailChanges(*lines, QStringLiteral("servicedetailid"), changes);
        const QJsonArray same = EditBillParams(false, SoBillHeader(0, 0, QString(), QString(), 0, 1, s.CurrentOperatorId), changes);
        QElapsedTimer w;
        w.start();
        editor.BitBtn1->click();
        save << xh::bench::MsSince(w);
        if (editor.Saved != 1) {
            out << "the editor did not save: " << shown.join(QLatin1Char('|')) << "\n";
            return 1;
        }
        QElapsedTimer x;
        x.start();
        const QJsonArray reply = billRawSave(same);
        rawSave << xh::bench::MsSince(x);
        if (!xh::transport::replyText(reply, 0).isEmpty()) {
            out << "raw save refused: " << xh::transport::replyText(reply, 0) << "\n";
            return 1;
        }
    }
    billLine(out, QStringLiteral("修改单据 made (controls, lookups, grid columns), ms"), xh::bench::Median(made));
    billLine(out, QStringLiteral("修改单据 shown: the 500-line order loaded and painted, ms"), xh::bench::Median(open));
    billLine(out, QStringLiteral("  of which before its first paint (order read, grid filled), ms"), xh::bench::Median(unpainted));
    billLine(out, QStringLiteral("raw read of its header and lines through the proxy, ms"), xh::bench::Median(rawOpen));
    for (int i = 0; i < SaveRounds; ++i)
        out << "  show " << i + 1 << ", before its paint: " << shownUsage[i] << "\n  show " << i + 1 << ", first paint: " << paintUsage[i]
            << "\n";
    billLine(out, QStringLiteral("修改单据 保存 with one changed line, ms"), xh::bench::Median(save));
    billLine(out, QStringLiteral("raw SO_EditBill of the same change, ms"), xh::bench::Median(rawSave));
    billLine(out, QStringLiteral("ratio 修改单据 shown / raw read"), xh::bench::Median(open) / xh::bench::Median(rawOpen));
    billLine(out, QStringLiteral("ratio 修改单据 before its first paint / raw read"), xh::bench::Median(unpainted) / xh::bench::Median(rawOpen));
    billLine(out, QStringLiteral("bare copy of the editor shown and painted, ms"), xh::bench::Median(bareShown));
    billLine(out, QStringLiteral("floor: (raw read + the bare copy shown) / raw read"),
             (xh::bench::Median(rawOpen) + xh::bench::Median(bareShown)) / xh::bench::Median(rawOpen));
    billLine(out, QStringLiteral("ratio 修改单据 made and shown / raw read"),
             (xh::bench::Median(made) + xh::bench::Median(open)) / xh::bench::Median(rawOpen));
    billLine(out, QStringLiteral("ratio 修改单据 保存 / raw SO_EditBill"), xh::bench::Median(save) / xh::bench::Median(rawSave));

    // The 500 lines as a new bill from 业务开单, and the raw insert of the same rows.
    QList<double> saveNew, rawNew;
    const xh::DataSet stored = [&] {
        proxy.AA_GetPackData(billLinesQuery());
        return ShareDM1->ShareConn().fetchProvider();
    }();
    const QStringList copied = {QStringLiteral("goodsid"), QStringLiteral("content"), QStringLiteral("width"),
                                QStringLiteral("height"), QStringLiteral("number"), QStringLiteral("qty"),
                                QStringLiteral("price"), QStringLiteral("myprocess"), QStringLiteral("calctype")};
    for (int i = 0; i < SaveRounds; ++i) {
        TForm_SS_Reg2 entry;
        entry.show();
        QApplication::processEvents();
        entry.setLookupValue(entry.BoxCustomer, 1, QStringLiteral("客户"));
        {
            SsBillForm::LineAppendScope scope(&entry);
            for (int r = 0; r < stored.rowCount(); ++r)
                entry.AppendPostedLine([&](xh::data::ClientDataSet &l) {
                    for (const QString &c : copied)
                        l.setValue(c, stored.value(r, c));
                });
        }
        DetailChanges changes;
        CollectDetailChanges(*entry.ClientDataSet2, QStringLiteral("servicedetailid"), changes);
        const SoHeaderText lists = NewBillLists(ReadBillFields(entry), s.CurrentOperatorId);
        const QJsonArray same = EditBillParams(true, SoBillHeader(0, 1, lists.columns, lists.values, 0, 0, s.CurrentOperatorId), changes);
        QElapsedTimer w;
        w.start();
        const bool ok = SaveNewBill(entry, OrderBillKind(), false);
        saveNew << xh::bench::MsSince(w);
        if (!ok || changes.InsertRowCount != Lines) {
            out << "the new bill was not saved: " << shown.join(QLatin1Char('|')) << "\n";
            return 1;
        }
        QElapsedTimer x;
        x.start();
        const QJsonArray reply = billRawSave(same);
        rawNew << xh::bench::MsSince(x);
        if (!xh::transport::replyText(reply, 0).isEmpty()) {
            out << "raw insert refused: " << xh::transport::replyText(reply, 0) << "\n";
            return 1;
        }
    }
    billLine(out, QStringLiteral("业务开单 保存新增 of the 500 lines as a new bill, ms"), xh::bench::Median(saveNew));
    billLine(out, QStringLiteral("raw SO_EditBill of the same 500 inserts, ms"), xh::bench::Median(rawNew));
    billLine(out, QStringLiteral("ratio 保存新增 / raw SO_EditBill"), xh::bench::Median(saveNew) / xh::bench::Median(rawNew));
    DestroySharedForms();
    return 0;
}
