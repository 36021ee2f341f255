// 修改单据 offscreen against the real server: the load of a stored order and quote into the
// header, the lines and 开单人 (the staff read sent ahead of the bill's); a round trip that changes the header and changes, deletes and
// adds lines; no change, no call; the header differences as the server receives them; what the
// server refuses (a confirmed quote, an order from 业务审核 on, a code in use); a bill that is
// gone or a load that fails; and EditBusinessOrder as the stage windows open the editor.
#include "orderentryfixture.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/orders/entry/Ss_edit1.h"
#include "client/orders/entry/Ss_edit2.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"

#include "core/database.h"
#include "core/schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace xh::client;

namespace {

// Records the SO_EditBill requests the window sends.
struct EditorCalls {
    // The observer sees each call on the connection and keeps only the saves. It holds a pointer
    // to this object, so the recorder must stay where it was built and not be copied.
    explicit EditorCalls(TShareDM1 &dm) : dm_(dm)
    {
        dm_.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("SO_EditBill"))
                saves << params;
        });
    }
    // The connection outlives the recorder; left in place, the observer would write into a
    // destroyed object at the next save.
    ~EditorCalls() { dm_.ShareConn().setCallObserver({}); }
    // The header is the first parameter of the call, and its fourth value is the list of changed
    // columns. The size of saves has to be checked first, as at() needs an existing index.
    QString set(int i) const { return saves.at(i).at(0).toArray().at(3).toString(); }
    QList<QJsonArray> saves;
    TShareDM1 &dm_;
};

// Rebuilds the views when the test ends, whether it passed or not.
struct EditorViewsBack {
    xh::server::Database &db;
    // The views are shared by the tests that follow: without the rebuild, a dropped v_ss_service
    // would make the next order fail to load.
    ~EditorViewsBack() { xh::server::applySchema(db, xh::server::accountSetSchemaFiles()); }
};

// BillId has to be set before show(), because showing the window is what loads the bill. A test
// that wants the messages of the load must create its Boxes before calling this.
template <typename Editor>
std::unique_ptr<Editor> editorOpen(int billId)
{
    auto e = std::make_unique<Editor>();
    e->BillId = billId;
    e->show();
    QApplication::setActiveWindow(e.get());
    if (!QTest::qWaitForWindowExposed(e.get()))
        qWarning("the editor was not shown");
    return e;
}

// Joins the contents in the order of the rows, such as 喷绘|易拉宝, and gives an empty text when there
// are none. Values are read by row number, without stepping through the records.
QString editorLines(xh::data::ClientDataSet *ds)
{
    QStringList out;
    const int c = ds->fieldIndex(QStringLiteral("content"));
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->valueAt(r, c).toString();
    return out.join(QLatin1Char('|'));
}

} // namespace

// Each test writes its own bill into the database, opens an editor on it, works the controls and
// clicks BitBtn1. The outcome is then compared in up to three places: the window, the request
// recorded by EditorCalls and the stored rows.
class TstOrderEditor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::OrderEntryFixture> f;

    // An order of customer 1 in the stage, with two lines (1 x 100, 2 x 50), 实际金额 as stored.
    int makeOrder(int stage, double factAmt = 200, const QString &exDate = QString())
    {
        // Written by SQL, so a bill can be put in a stage directly without passing through the
        // earlier ones. An empty exDate is stored as null, and totalamt stays 200 even when
        // factAmt differs.
        f->db().exec(QStringLiteral("insert into ss_service (billcode, billstate, billdate, opid, servicetypeid, customerid, linkman, "
                                    "phone, chargetypeid, remark, totalqty, totalamt, factamt, ex_orderdate, is_orderdate, "
                                    "b_design, b_work, b_ex_is) values (?1, ?2, '2017-08-04 10:11:12', 2, 1, 1, '陈经理', '0591-1', "
                                    "2, '旧', 3, 200, ?3, ?4, '2017-09-02', 0, 1, 1)"),
                     {QStringLiteral("YWT%1").arg(++codes_), stage, factAmt, exDate.isEmpty() ? QVariant() : QVariant(exDate)});
        const int id = f->scalar(QStringLiteral("select max(serviceid) from ss_service")).toInt();
        // The lines agree with the header: 1 + 2 pieces make 3, and 100 + 2 x 50 makes 200.
        // Otherwise an untouched order would already differ from its own totals on saving.
        f->db().exec(QStringLiteral("insert into ss_servicedetail (serviceid, goodsid, content, number, qty, price, amt, calctype) "
                                    "values (?1, 1, '喷绘', 1, 1, 100, 100, 0), (?1, 7, '易拉宝', 1, 2, 50, 100, 0)"),
                     {id});
        return id;
    }
    // State 0 is a pending quote and 1 a confirmed one. Its single line of 100 again matches the
    // header's totals.
    int makeQuote(int state)
    {
        f->db().exec(QStringLiteral("insert into ss_quote (billcode, billstate, billdate, opid, customerid, remark, totalqty, totalamt, "
                                    "factamt) values (?1, ?2, '2017-08-04 10:11:12', 2, 1, '旧', 1, 100, 100)"),
                     {QStringLiteral("BJT%1").arg(++codes_), state});
        const int id = f->scalar(QStringLiteral("select max(quoteid) from ss_quote")).toInt();
        f->db().exec(QStringLiteral("insert into ss_quotedetail (quoteid, goodsid, content, number, qty, price, amt, calctype) "
                                    "values (?1, 1, '喷绘', 1, 1, 100, 100, 0)"),
                     {id});
        return id;
    }
    QVariant orderField(int id, const QString &field)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the id is
        // bound.
        return f->scalar(QStringLiteral("select %1 from ss_service where serviceid=?1").arg(field), {id});
    }
    // Counts up over the whole run, for orders and quotes alike, so no two bills share a code by
    // accident. Right after makeOrder the newest code is YWT followed by this number, which some
    // tests rely on.
    int codes_ = 0;

private slots:
    void initTestCase() { f = std::make_unique<xh::test::OrderEntryFixture>(); }
    void cleanupTestCase() { f.reset(); }
    // Runs before each test and each data row, so a changed operator does not carry over.
    void init() { xh::test::OrderEntryFixture::resetSignIn(); }

    // The stored order in the controls; 保存 enabled whatever the stage.
    void loadsTheStoredOrder()
    {
        xh::test::Boxes boxes;
        // Stage 6 is one the server refuses to save, as serverRefusals shows; the editor still
        // loads it and leaves the button enabled.
        const int id = makeOrder(6, 200, QStringLiteral("2017-09-01"));
        auto e = editorOpen<TForm_SS_Edit2>(id);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(e->windowTitle(), QStringLiteral("修改单据"));
        QCOMPARE(e->LB_Title1->text(), QStringLiteral("业务单"));
        QCOMPARE(e->BillDateTime->currentText(), QStringLiteral("2017-08-04 10:11:12"));
        QCOMPARE(e->Edit1->text(), QStringLiteral("YWT%1").arg(codes_));
        QVERIFY(!e->Edit1->isReadOnly());
        // The list carries the staff id as the data of each entry; 2 is the opid that makeOrder
        // stores.
        QCOMPARE(e->EditOPList->currentData().toInt(), 2);
        QCOMPARE(e->CustomerId, 1);
        QCOMPARE(e->BoxCustomer->currentText(), f->scalar(QStringLiteral("select name from aa_company where companyid=1")).toString());
        QCOMPARE(e->ServiceTypeId, 1);
        QCOMPARE(e->ChargeTypeId, 2);
        QCOMPARE(e->BoxChargetype->currentText(), QStringLiteral("转账"));
        QCOMPARE(e->Edit7->text(), QStringLiteral("陈经理"));
        QCOMPARE(e->MaskEdit1->dateText(), QStringLiteral("2017-09-01"));
        QCOMPARE(e->MaskEdit2->dateText(), QStringLiteral("2017-09-02"));
        // The two boxes show b_design and b_work, stored as 0 and 1.
        QVERIFY(!e->CheckBox1->isChecked());
        QVERIFY(e->CheckBox2->isChecked());
        QCOMPARE(e->Edit12->text(), QStringLiteral("200"));
        QCOMPARE(e->TotalQty, 3.0);
        QCOMPARE(editorLines(e->ClientDataSet2), QStringLiteral("喷绘|易拉宝"));
        QVERIFY(e->BitBtn1->isEnabled());
        QVERIFY(e->BillLoaded);
        QCOMPARE(QApplication::focusWidget(), e->BoxServicetype);

        // Shown, it reads in one round: the staff list is asked for first, on the connection
        // for calls ahead, and answered while the header and the lines are read.
        {
            TForm_SS_Edit2 again;
            again.BillId = id;
            QStringList reads;
            // The second value of the first parameter names the table or view, so each entry reads
            // as the method and what it was asked for.
            f->dm.ShareConn().setCallObserver([&reads](const QString &method, const QJsonArray &params) {
                reads << method + QLatin1Char(' ') + params.at(0).toArray().at(1).toString();
            });
            again.show();
            // The observer can be taken off right after show() because the load is finished when
            // show() returns. It must go before EditorCalls below installs its own on the same
            // connection, and before the list it writes to is destroyed.
            f->dm.ShareConn().setCallObserver({});
            QCOMPARE(reads, (QStringList{QStringLiteral("AA_GetDataSet aa_staff"), QStringLiteral("AA_GetPackData v_ss_service"),
                                         QStringLiteral("AA_GetPackData v_ss_servicedetail")}));
            QCOMPARE(again.EditOPList->currentData().toInt(), 2);
            QCOMPARE(again.EditOPList->count(), e->EditOPList->count());
            QCOMPARE(editorLines(again.ClientDataSet2), QStringLiteral("喷绘|易拉宝"));
        }

        // A stored 开单人 who left the shop chooses nothing; 保存 is refused until one is chosen.
        EditorCalls calls(f->dm);
        // Staff member 8 is not among the entries of the list, so the stored id finds no match.
        // The emptied date covers the blank state of MaskEdit1 in the same load.
        f->db().exec(QStringLiteral("update ss_service set opid=8, ex_orderdate=null where serviceid=?1"), {id});
        auto left = editorOpen<TForm_SS_Edit2>(id);
        QCOMPARE(left->EditOPList->currentText(), QString());
        QVERIFY(left->MaskEdit1->isBlank());
        QTest::mouseClick(left->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("开单人不能为空，请重新选择！")});
        // The refusal comes from the client: no request is sent, and the window stays open for the
        // choice to be made.
        QCOMPARE(calls.saves.size(), 0);
        QCOMPARE(left->Saved, 0);
        QVERIFY(left->isVisible());
    }

    // Enter in 单据编号 reaches 开单人's staff list (the form's own 开单人 box is hidden here),
    // and Enter there goes nowhere; in both editors.
    void enterInTheBillCodeReachesTheStaffList()
    {
        const int order = makeOrder(1);
        const int quote = makeQuote(0);
        auto orderEditor = editorOpen<TForm_SS_Edit2>(order);
        auto quoteEditor = editorOpen<TForm_SS_Edit1>(quote);
        for (SsBillEditor *e : {static_cast<SsBillEditor *>(orderEditor.get()), static_cast<SsBillEditor *>(quoteEditor.get())}) {
            // Both editors are open at once and only the active window can hold the focus, so each
            // is activated before its turn.
            QApplication::setActiveWindow(e);
            e->Edit1->setFocus();
            QVERIFY(e->Edit1->hasFocus());
            QTest::keyClick(e->Edit1, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), e->EditOPList);
            QTest::keyClick(e->EditOPList, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), e->EditOPList);
        }
    }

    // Nothing changed: no call, Saved 1, closed.
    void noChangeNoCall()
    {
        xh::test::Boxes boxes;
        EditorCalls calls(f->dm);
        // The lines add up to the stored totals, so recomputing them on load produces no
        // difference to send.
        auto e = editorOpen<TForm_SS_Edit2>(makeOrder(0));
        QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
        QCOMPARE(calls.saves.size(), 0);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(e->Saved, 1);
        QVERIFY(!e->isVisible());
    }

    // A round trip: a header change and lines changed, deleted and added, stored as sent.
    void roundTripChangesDeletesAndAddsLines()
    {
        xh::test::Boxes boxes;
        EditorCalls calls(f->dm);
        const int id = makeOrder(1);
        auto e = editorOpen<TForm_SS_Edit2>(id);
        // The apostrophe checks the quoting: it is doubled in the request and single again in the
        // stored remark.
        xh::test::typeIntoBox(e->Edit2, QStringLiteral("it's done"));
        xh::data::ClientDataSet *ds = e->ClientDataSet2;
        // The record position matters here: the first line is edited and posted, and only then
        // does next() move to the second, which is deleted.
        ds->first();
        QVERIFY(ds->edit());
        ds->setValue(QStringLiteral("content"), QStringLiteral("喷绘（改）"));
        QVERIFY(ds->post());
        ds->next();
        QVERIFY(ds->deleteRecord());
        // No amount is given for the new line; it has to follow from 4 pieces at 30.
        QVERIFY(e->AppendPostedLine([](xh::data::ClientDataSet &l) {
            l.setValue(QStringLiteral("goodsid"), 9);
            l.setValue(QStringLiteral("content"), QStringLiteral("名片"));
            l.setValue(QStringLiteral("calctype"), 0);
            l.setValue(QStringLiteral("number"), 1);
            l.setValue(QStringLiteral("qty"), 4.0);
            l.setValue(QStringLiteral("price"), 30.0);
        }));
        // The total follows the lines before anything is saved: 100 for the kept line, the deleted
        // 100 gone, and 4 x 30 = 120 added make 220.
        QCOMPARE(e->Edit12->text(), QStringLiteral("220"));
        QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(e->Saved, 1);
        QCOMPARE(calls.saves.size(), 1);
        const QJsonArray header = calls.saves.at(0).at(0).toArray();
        QCOMPARE(header.at(1).toString(), QStringLiteral("2"));
        QCOMPARE(header.at(5).toString(), QString::number(id));
        // Only changed columns are sent. The quantity goes from 3 to 1 + 4 = 5, and both amounts
        // from 200 to 220.
        QCOMPARE(calls.set(0), QStringLiteral("remark='it''s done',totalqty=5,totalamt=220,factamt=220"));
        QCOMPARE(orderField(id, QStringLiteral("remark")).toString(), QStringLiteral("it's done"));
        QCOMPARE(orderField(id, QStringLiteral("totalamt")).toDouble(), 220.0);
        // Editing does not move the order to another stage.
        QCOMPARE(orderField(id, QStringLiteral("billstate")).toInt(), 1);
        // The inner select sorts the lines first, since group_concat takes the rows as they come.
        // The kept line has the older id, so it precedes the added one.
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(content, '|') from (select content from ss_servicedetail "
                                          "where serviceid=?1 order by servicedetailid)"),
                           {id})
                     .toString(),
                 QStringLiteral("喷绘（改）|名片"));
    }

    // Header differences as the server receives and stores them.
    void headerDifferences_data()
    {
        // The number picks the edit made in the switch of headerDifferences, so a new row here
        // needs a case there.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("check");   // a condition the stored order meets afterwards
        // A ticked box is sent as -1, so the stored value is tested for being other than 0 and not
        // for being 1.
        QTest::newRow("ticking 设计样图") << 0 << "b_design=-1" << "b_design<>0";
        QTest::newRow("clearing 业务类别") << 1 << "servicetypeid=null" << "servicetypeid is null";
        // One typed discount changes two columns: 10 is stored as the discount, and the amount due
        // drops from 200 to 190.
        QTest::newRow("联系电话 and 优惠金额 in table order") << 2 << "phone='0591-2',discamt=10,factamt=190"
                                                              << "phone='0591-2' and discamt=10 and factamt=190";
        // Nothing is edited in this row. The order is stored with 150 while its lines add up to
        // 200, and saving sends the sum.
        QTest::newRow("a stored 实际金额 off the sum") << 3 << "factamt=200" << "factamt=200";
        QTest::newRow("blanking 预计安装") << 4 << "is_orderdate=null" << "is_orderdate is null";
    }
    void headerDifferences()
    {
        QFETCH(int, change);
        QFETCH(QString, set);
        QFETCH(QString, check);
        xh::test::Boxes boxes;
        EditorCalls calls(f->dm);
        const int id = makeOrder(2, change == 3 ? 150 : 200);
        auto e = editorOpen<TForm_SS_Edit2>(id);
        switch (change) {
        case 0:
            QTest::mouseClick(e->CheckBox1, Qt::LeftButton);
            break;
        case 1:
            e->BoxServicetype->setFocus();
            // The text is erased with a key, as an operator would do it, and the id behind it has
            // to fall back to 0, which is sent as null.
            e->BoxServicetype->lineEdit()->selectAll();
            QTest::keyClick(e->BoxServicetype->lineEdit(), Qt::Key_Backspace);
            // Closes the lookup lists so that the click on the save button below is not aimed at a
            // window with a list over it.
            e->hideLookups();
            QCOMPARE(e->ServiceTypeId, 0);
            break;
        case 2:
            xh::test::typeIntoBox(e->Edit8, QStringLiteral("0591-2"));
            xh::test::typeIntoBox(e->Edit14, QStringLiteral("10"));
            break;
        case 3:
            // Shown as stored, although the fill of 安装费用 computed it meanwhile.
            QCOMPARE(e->Edit15->text(), QStringLiteral("150"));
            break;
        case 4:
            // A blank date is a value of its own and is sent as null.
            e->MaskEdit2->setBlank();
            break;
        default:
            break;
        }
        QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(calls.saves.size(), 1);
        QCOMPARE(calls.set(0), set);
        // The id and the row's condition have to hold together, so a change stored on a different
        // order would not count.
        QCOMPARE(f->count(QStringLiteral("ss_service"), QStringLiteral("serviceid=%1 and %2").arg(id).arg(check)), 1);
        QCOMPARE(e->Saved, 1);
    }

    // What the server refuses is shown; the editor stays open with nothing stored.
    void serverRefusals_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("takenCode");
        // Only the text for a code in use is compared word for word; for the two late stages it is
        // enough that the message is not empty.
        QTest::addColumn<QString>("message"); // empty: the server's own words, any
        QTest::newRow("业务审核") << 5 << false << "";
        QTest::newRow("业务结束") << 6 << false << "";
        QTest::newRow("a code in use") << 0 << true << "单据编号已存在，请重新输入！";
    }
    void serverRefusals()
    {
        QFETCH(int, stage);
        QFETCH(bool, takenCode);
        QFETCH(QString, message);
        xh::test::Boxes boxes;
        // The order whose code will be taken is made first. The edited one then has the newest
        // code, which the last check builds from codes_.
        const int other = makeOrder(0);
        const int id = makeOrder(stage);
        auto e = editorOpen<TForm_SS_Edit2>(id);
        // The client does not judge the stage; the refusal has to come from the server.
        QVERIFY(e->BitBtn1->isEnabled());
        // Each row changes a single field, either the code or the remark. Both are compared at the
        // end, so neither refusal may have stored anything.
        if (takenCode)
            xh::test::typeIntoBox(e->Edit1, orderField(other, QStringLiteral("billcode")).toString());
        else
            xh::test::typeIntoBox(e->Edit2, QStringLiteral("新备注"));
        QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(boxes.shown.at(0), message);
        QVERIFY(!boxes.shown.at(0).isEmpty());
        // Saved stays 0 and BillId is kept, so the operator can correct the field and save the
        // same order again.
        QCOMPARE(e->Saved, 0);
        QVERIFY(e->isVisible());
        QCOMPARE(e->BillId, id);
        QCOMPARE(orderField(id, QStringLiteral("remark")).toString(), QStringLiteral("旧"));
        QCOMPARE(orderField(id, QStringLiteral("billcode")).toString(), QStringLiteral("YWT%1").arg(codes_));
    }

    // A confirmed quote opens with 保存 disabled, and the server refuses it anyway; a pending
    // one is saved with its lines.
    void quotes()
    {
        xh::test::Boxes boxes;
        const int confirmed = makeQuote(1);
        auto e = editorOpen<TForm_SS_Edit1>(confirmed);
        QCOMPARE(e->LB_Title1->text(), QStringLiteral("报价单"));
        QVERIFY(!e->BitBtn1->isEnabled());
        // The server is called directly because the disabled button would never send this. The
        // header has the form the editor uses, with the changed column fourth and the quote's id
        // sixth; a text in the reply is the refusal.
        const QJsonArray reply = f->dm.ServerProxy().SO_EditBill(
            xh::transport::textArray({"2", "2", "", "remark='x'", "0", QString::number(confirmed), "1", "1"}),
            xh::transport::textArray({"0"}), QJsonArray(), xh::transport::textArray({"0"}), QJsonArray(),
            xh::transport::textArray({"0"}), QJsonArray());
        QVERIFY(!xh::transport::replyText(reply, 0).isEmpty());
        QCOMPARE(f->scalar(QStringLiteral("select remark from ss_quote where quoteid=?1"), {confirmed}).toString(), QStringLiteral("旧"));

        // Installed only after the direct call above, so that the single save counted below is the
        // editor's own.
        EditorCalls calls(f->dm);
        const int pending = makeQuote(0);
        auto p = editorOpen<TForm_SS_Edit1>(pending);
        QVERIFY(p->BitBtn1->isEnabled());
        xh::test::typeIntoBox(p->Edit2, QStringLiteral("改"));
        xh::data::ClientDataSet *ds = p->ClientDataSet2;
        ds->first();
        QVERIFY(ds->edit());
        ds->setValue(QStringLiteral("content"), QStringLiteral("喷绘2"));
        // The edit has to be posted before saving, so that the line counts as changed.
        QVERIFY(ds->post());
        QTest::mouseClick(p->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(p->Saved, 1);
        QCOMPARE(calls.saves.size(), 1);
        QCOMPARE(calls.saves.at(0).at(0).toArray().at(0).toString(), QStringLiteral("2"));
        // The changed line is addressed by its own key, not by the quote it belongs to.
        QCOMPARE(calls.saves.at(0).at(4).toArray().at(1).toString(), QStringLiteral("quotedetailid=%1").arg(
                     f->scalar(QStringLiteral("select quotedetailid from ss_quotedetail where quoteid=?1"), {pending}).toInt()));
        QCOMPARE(f->scalar(QStringLiteral("select remark from ss_quote where quoteid=?1"), {pending}).toString(), QStringLiteral("改"));
        QCOMPARE(f->scalar(QStringLiteral("select content from ss_quotedetail where quoteid=?1"), {pending}).toString(),
                 QStringLiteral("喷绘2"));
        // Saving an edit leaves the quote pending.
        QCOMPARE(f->scalar(QStringLiteral("select billstate from ss_quote where quoteid=?1"), {pending}).toInt(), 0);
    }

    // A bill that is gone, or a load that fails, is told, and 保存 stays disabled.
    void goneOrUnreadable()
    {
        {
            // Each block has its own Boxes, so its list starts empty, and it is created before the
            // editor because the message appears while the window opens. No bill made here comes
            // near the id 99999.
            xh::test::Boxes boxes;
            auto e = editorOpen<TForm_SS_Edit2>(99999);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("业务单不存在或已被删除！")});
            QVERIFY(!e->BitBtn1->isEnabled());
            // The line set can still be used and is simply empty.
            QCOMPARE(e->ClientDataSet2->recordCount(), 0);
        }
        {
            xh::test::Boxes boxes;
            auto e = editorOpen<TForm_SS_Edit1>(99999);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("报价单不存在或已被删除！")});
            QVERIFY(!e->BitBtn1->isEnabled());
        }
        {
            xh::test::Boxes boxes;
            const int id = makeOrder(0);
            // Created before the view is dropped, so the rebuild happens even if a check below
            // returns early. The editor is declared later and is therefore destroyed before the
            // rebuild.
            EditorViewsBack back{f->db()};
            // The order itself still exists and only reading it fails, so the message has to
            // differ from the one for a deleted bill.
            f->db().exec(QStringLiteral("drop view v_ss_service"));
            auto e = editorOpen<TForm_SS_Edit2>(id);
            QCOMPARE(boxes.shown, QStringList{ReadFailedText});
            QVERIFY(!e->BitBtn1->isEnabled());
        }
    }

    // EditBusinessOrder: 1 after a save, 0 after Escape.
    void editBusinessOrder()
    {
        xh::test::Boxes boxes;
        const int id = makeOrder(0);
        bool seen = false;
        // The handler is set first, since EditBusinessOrder returns only once the modal editor is
        // closed. Escape is sent to the box that has the focus after loading.
        xh::test::whenModalOpens<TForm_SS_Edit2>([](TForm_SS_Edit2 *e) { QTest::keyClick(e->BoxServicetype, Qt::Key_Escape); }, &seen);
        QCOMPARE(EditBusinessOrder(id), 0);
        QVERIFY(seen);
        xh::test::whenModalOpens<TForm_SS_Edit2>(
            [](TForm_SS_Edit2 *e) {
                // Setting the text without typing is enough, because the changes are worked out
                // from the controls when saving.
                e->Edit2->setText(QStringLiteral("由阶段窗口修改"));
                QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
            },
            &seen);
        QCOMPARE(EditBusinessOrder(id), 1);
        QVERIFY(seen);
        QCOMPARE(orderField(id, QStringLiteral("remark")).toString(), QStringLiteral("由阶段窗口修改"));
        // Neither leaving with Escape nor a successful save shows a message.
        QCOMPARE(boxes.shown, QStringList());
    }
};

// Creates a full QApplication, which the windows need; the fixture is then built in initTestCase,
// when the application already exists.
QTEST_MAIN(TstOrderEditor)
#include "tst_ordereditor.moc"
