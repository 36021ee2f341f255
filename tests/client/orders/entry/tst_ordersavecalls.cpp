// The save requests of orders and quotes against their exact texts: a new bill's column and
// value lists (the smallest bill, every field, quotes doubled, blank dates, unticked stages,
// zero amounts left out, a bill time that is none refused), an editor's SET list (one field
// at a time in the table's order, ids cleared to null, dates, ticks, the recomputed 实际金额,
// nothing changed), the seven arrays the kind's save calls send with and without lines, and
// the reading of the reply.
#include "client/orders/entry/OrderSaveCalls.h"
#include "client/orders/stages/OrderKinds.h"

#include "platform/dataset/ClientDataSet.h"

#include <QJsonDocument>
#include <QTest>

using namespace xh::client;
using xh::ColumnType;

namespace {

// A figure as a money box holds it.
xh::Money saveCallsMoney(const char *figure)
{
    // A literal that does not parse becomes a default Money instead of stopping the test, so a
    // mistyped figure shows up later as a wrong list. fromLatin1 is enough because the figures are
    // plain digits and points.
    return xh::Money::parse(QString::fromLatin1(figure)).value_or(xh::Money());
}

// Compact output has no spaces or line breaks, so whole requests compare as one string. It also
// keeps null and [] apart, a difference the request tests depend on.
QString saveCallsJson(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// The smallest bill: customer 12, written 2017-08-04 10:11:12, nothing else, no ticks.
SoBillFields saveCallsBareBill()
{
    SoBillFields f;
    f.billDateText = QStringLiteral("2017-08-04 10:11:12");
    f.customerId = 12;
    // The ticks are cleared here so that a test starts from unticked stages whatever the struct's
    // defaults are. An unticked stage is written as 0 and a ticked one is left out of a new bill.
    f.bDesign = f.bWork = f.bExIs = false;
    // Both pickers hold a day but are not marked as shown. The expected lists leave the two
    // columns out, so the shown flag decides, not the date.
    f.exOrderDate = QDate(2017, 8, 4);
    f.isOrderDate = QDate(2017, 8, 4);
    return f;
}

// The loaded row of a stored order matching `form` field for field.
QVariantHash saveCallsStored(const SoBillFields &f)
{
    // The values come in mixed types on purpose: a date-time, texts, numbers, booleans and nulls.
    // The comparison with the form has to see through the type, or an untouched bill would yield
    // changes.
    QVariantHash row;
    // The date is fixed and not taken from f.billDateText, so the row stays valid when the refusal
    // test puts a bad text in the form.
    row.insert(QStringLiteral("billdate"), QDateTime(QDate(2017, 8, 4), QTime(10, 11, 12)));
    row.insert(QStringLiteral("billcode"), f.billCode);
    row.insert(QStringLiteral("opid"), f.opId);
    // An id of 0 in the form stands for null in the table, so the row stores null for it. Clearing
    // the box later is then a change from an id to null.
    row.insert(QStringLiteral("servicetypeid"), f.serviceTypeId ? QVariant(f.serviceTypeId) : QVariant());
    row.insert(QStringLiteral("customerid"), f.customerId);
    row.insert(QStringLiteral("linkman"), f.linkman);
    row.insert(QStringLiteral("phone"), f.phone);
    row.insert(QStringLiteral("adr"), QVariant()); // null against an empty box: no change
    row.insert(QStringLiteral("chargetypeid"), f.chargeTypeId ? QVariant(f.chargeTypeId) : QVariant());
    // Stored as a text with a midnight time, while the form holds a bare QDate. The two must count
    // as the same day.
    row.insert(QStringLiteral("ex_orderdate"), QStringLiteral("2017-09-01 00:00:00"));
    row.insert(QStringLiteral("is_orderdate"), QVariant());
    row.insert(QStringLiteral("remark"), f.remark);
    row.insert(QStringLiteral("totalqty"), f.totalQty);
    // The amounts from here on are fixed and agree with saveCallsEditorForm, not with whatever
    // form is passed. Change them together: 1200 + 0 + 12.5 - 0 gives the factamt of 1212.5.
    row.insert(QStringLiteral("totalamt"), 1200);
    row.insert(QStringLiteral("examt"), 0);
    row.insert(QStringLiteral("otheramt"), 12.5);
    row.insert(QStringLiteral("discamt"), 0);
    row.insert(QStringLiteral("factamt"), 1212.5);
    row.insert(QStringLiteral("payamt2"), QVariant());
    row.insert(QStringLiteral("taxamt"), 0);
    row.insert(QStringLiteral("othercostamt"), 0);
    // The three ticks are stored as integer 0, integer 1 and boolean true, to cover more than one
    // stored form of a tick.
    row.insert(QStringLiteral("b_design"), 0);
    row.insert(QStringLiteral("b_work"), 1);
    row.insert(QStringLiteral("b_ex_is"), true);
    return row;
}

// The form side of the pair with saveCallsStored. Left untouched, the two must give an empty SET
// list, so whatever appears in a changed case comes from that case alone.
SoBillFields saveCallsEditorForm()
{
    SoBillFields f;
    f.billDateText = QStringLiteral("2017-08-04 10:11:12");
    f.billCode = QStringLiteral("YW20170804001");
    f.opId = 3;
    f.serviceTypeId = 4;
    f.customerId = 12;
    f.linkman = QStringLiteral("王");
    f.phone = QStringLiteral("0571-1");
    f.chargeTypeId = 2;
    f.exOrderDate = QDate(2017, 9, 1);
    f.exOrderDateShown = true;
    f.isOrderDate = QDate(2017, 8, 20); // blank, held since it was blanked
    f.remark = QStringLiteral("old");
    f.totalQty = 3;
    f.totalAmt = saveCallsMoney("1200");
    f.otherAmt = saveCallsMoney("12.5");
    f.factAmt = saveCallsMoney("1212.5");
    f.bDesign = false;
    f.bWork = true;
    f.bExIs = true;
    return f;
}

// The seven parameters the save calls of the kind send: the header (a new bill, confirmed or
// not, or the stored bill's changes) by operator 3, and the line changes.
QString saveCallsParams(const BillKind &kind, bool newBill, const SoHeaderText &h, bool confirm, qint64 billId,
                        const DetailChanges &lines)
{
    // OrderSaveCalls turns the header texts into the first array, and EditBillParams appends the
    // count and statement arrays for inserts, updates and deletes. That makes 1 + 3 x 2 = 7
    // parameters.
    return saveCallsJson(EditBillParams(newBill, OrderSaveCalls(kind, {}, confirm, billId, 3).header(newBill, h), lines));
}

// A line set of an order with two stored lines (ids 7 and 8) and its change log empty.
void saveCallsOpenLines(xh::data::ClientDataSet &ds)
{
    xh::DataSet data;
    data.columns = {{"servicedetailid", ColumnType::Int}, {"serviceid", ColumnType::Int}, {"content", ColumnType::Text},
                    {"qty", ColumnType::Float},           {"price", ColumnType::Float},   {"amt", ColumnType::Float},
                    {"by_goodsname", ColumnType::Text}};
    data.rows = {{7, 5, QStringLiteral("门头"), 1.0, 100.0, 100.0, QStringLiteral("写真")},
                 {8, 5, QStringLiteral("灯箱"), 2.0, 50.0, 100.0, QStringLiteral("灯箱布")}};
    // The rows are loaded through open and not appended, so they count as stored lines. Edits made
    // afterwards are what CollectDetailChanges finds.
    ds.open(data);
}

} // namespace

// Qt Test feeds each slot from the slot of the same name ending in _data, where there is one. In
// the list tests the row's number picks a switch case. A new row needs its own case, or it falls
// to default and tests the unmodified form. Expected texts are compared whole, so column order,
// quoting and number format are all part of what is checked.
class TstOrderSaveCalls : public QObject {
    Q_OBJECT

private slots:
    void newBillLists_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        // The values stand in the same order as the columns. opid 3 comes from the second argument
        // of NewBillLists, not from the form.
        QTest::newRow("the smallest bill, its pickers blank") << 0 << "billdate,customerid,opid,b_design,b_work,b_ex_is"
                                           << "'2017-08-04 10:11:12',12,3,0,0,0";
        QTest::newRow("every stage ticked sends no stage column") << 1 << "billdate,customerid,opid" << "'2017-08-04 10:11:12',12,3";
        // Only the unticked stages appear: b_design and b_work as 0, while the ticked b_ex_is is
        // left out.
        QTest::newRow("only 送货安装 ticked") << 2 << "billdate,customerid,opid,b_design,b_work" << "'2017-08-04 10:11:12',12,3,0,0";
        // Each apostrophe is doubled inside the quoted text, including one standing alone between
        // spaces: it's ' done becomes 'it''s '' done'.
        QTest::newRow("an apostrophe doubled") << 3 << "billdate,customerid,opid,linkman,remark,b_design,b_work,b_ex_is"
                                               << "'2017-08-04 10:11:12',12,3,'O''Neil','it''s '' done',0,0,0";
        // A picker's date is written without a time, unlike billdate, which carries one.
        QTest::newRow("pickers showing their dates") << 4
                                                     << "billdate,customerid,opid,ex_orderdate,is_orderdate,b_design,b_work,b_ex_is"
                                                     << "'2017-08-04 10:11:12',12,3,'2017-09-01','2017-09-02',0,0,0";
        // The order follows the table, not the order in which the case fills the form.
        // is_orderdate is missing because its picker is not shown, and the stage columns because
        // all three are ticked. The figures agree: 1200 + 30 + 12.5 - 0.5 = 1242.
        QTest::newRow("every field, in the table's order")
            << 5
            << "servicetypeid,billdate,customerid,opid,linkman,phone,adr,chargetypeid,ex_adr,ex_orderdate,is_adr,sourceid,"
               "priorityid,departmentid,salesmanid,remark,totalqty,totalamt,examt,otheramt,discamt,factamt,payamt2,taxamt,"
               "othercostamt"
            << "4,'2017-08-04 10:11:12',12,3,'王','0571','杭州',2,'送','2017-09-01','装',6,7,1,9,'r',2.5,1200,30,12.5,"
               "0.5,1242,100,1,2";
        // 1200.00 is written as 1200, and a discount of 0.00 counts as zero, so discamt is left
        // out altogether.
        QTest::newRow("amounts typed with zeros and blanks are written from their numbers")
            << 6 << "billdate,customerid,opid,totalamt,factamt" << "'2017-08-04 10:11:12',12,3,1200,1200";
        QTest::newRow("a date alone is midnight") << 7 << "billdate,customerid,opid" << "'2017-08-04 00:00:00',12,3";
    }
    void newBillLists()
    {
        QFETCH(int, variant);
        QFETCH(QString, columns);
        QFETCH(QString, values);
        // Built afresh for every row, so one variant cannot leak into the next.
        SoBillFields f = saveCallsBareBill();
        switch (variant) {
        case 1:
            f.bDesign = f.bWork = f.bExIs = true;
            break;
        case 2:
            f.bExIs = true;
            break;
        case 3:
            f.linkman = QStringLiteral("O'Neil");
            f.remark = QStringLiteral("it's ' done");
            break;
        case 4:
            f.exOrderDate = QDate(2017, 9, 1);
            f.exOrderDateShown = true;
            f.isOrderDate = QDate(2017, 9, 2);
            f.isOrderDateShown = true;
            break;
        case 5:
            f.serviceTypeId = 4;
            f.linkman = QStringLiteral("王");
            f.phone = QStringLiteral("0571");
            f.adr = QStringLiteral("杭州");
            f.chargeTypeId = 2;
            f.exAdr = QStringLiteral("送");
            f.exOrderDate = QDate(2017, 9, 1);
            f.exOrderDateShown = true;
            f.isAdr = QStringLiteral("装");
            f.sourceId = 6;
            f.priorityId = 7;
            f.departmentId = 1;
            f.salesmanId = 9;
            f.remark = QStringLiteral("r");
            f.totalQty = 2.5;
            f.totalAmt = saveCallsMoney("1200");
            f.exAmt = saveCallsMoney("30");
            f.otherAmt = saveCallsMoney("12.5");
            f.discAmt = saveCallsMoney("0.5");
            f.factAmt = saveCallsMoney("1242");
            f.payAmt2 = saveCallsMoney("100");
            f.taxAmt = saveCallsMoney("1");
            f.otherCostAmt = saveCallsMoney("2");
            f.bDesign = f.bWork = f.bExIs = true;
            break;
        case 6:
            f.totalAmt = saveCallsMoney("1200.00");
            f.factAmt = saveCallsMoney("1200");
            f.discAmt = saveCallsMoney("0.00");
            f.bDesign = f.bWork = f.bExIs = true;
            break;
        case 7:
            f.billDateText = QStringLiteral("2017-08-04");
            f.bDesign = f.bWork = f.bExIs = true;
            break;
        // Variant 0 lands here and uses the bare bill as it is.
        default:
            break;
        }
        const SoHeaderText h = NewBillLists(f, 3);
        // Checked before the lists so that a refusal prints its own message and not just a
        // mismatch against empty texts.
        QVERIFY2(h.ok(), qPrintable(h.error));
        QCOMPARE(h.columns, columns);
        QCOMPARE(h.values, values);
    }

    // A bill date-time that is none stops the save before anything is built. (The money boxes
    // hold figures read by their rule: a text that is none is refused in the box before.)
    void newBillRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // 30 February has the right shape but is no day in the calendar; the next row has no date
        // shape at all.
        QTest::newRow("开单时间 no date") << "2017-02-30 10:00:00" << "开单时间不是有效的日期时间，请重新输入！";
        QTest::newRow("开单时间 letters") << "today" << "开单时间不是有效的日期时间，请重新输入！";
    }
    void newBillRefusals()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        // The new bill and the editor go through different builders, which must refuse the same
        // text with the same message. Both lists must stay empty, so no half-built header is left
        // beside the error.
        for (const bool editor : {false, true}) {
            SoBillFields f = saveCallsBareBill();
            f.billDateText = text;
            const SoHeaderText h = editor ? ChangedBillSetList(f, saveCallsStored(f)) : NewBillLists(f, 3);
            QCOMPARE(h.error, message);
            QVERIFY(h.values.isEmpty());
            QVERIFY(h.columns.isEmpty());
        }
    }

    // A new bill with no lines: the header, insert count "0", no inserts, update and delete
    // counts "0", the update and delete statements null.
    void newBillRequest()
    {
        xh::data::ClientDataSet ds;
        saveCallsOpenLines(ds);
        ds.first();
        // Deleting the two loaded lines would itself be logged as two deletions. The merge after
        // the loop folds them into the baseline; without it the expected delete count of 0 would
        // not hold.
        while (!ds.isEmpty())
            ds.deleteRecord();
        ds.mergeChangeLog();
        DetailChanges lines;
        CollectDetailChanges(ds, QStringLiteral("servicedetailid"), lines);
        const SoHeaderText h = NewBillLists(saveCallsBareBill(), 3);
        // The header's eight texts, as the request tests show them: 0 for an order or 2 for a
        // quote; 1 for a new bill, 2 for changed header fields, 0 for an unchanged header; the
        // columns; the values or SET list; the confirm flag; the bill id; a 1 that is the same in
        // all these tests; the operator.
        QCOMPARE(saveCallsParams(OrderBillKind(), true, h, true, 0, lines),
                 QStringLiteral("[[\"0\",\"1\",\"billdate,customerid,opid,b_design,b_work,b_ex_is\","
                                "\"'2017-08-04 10:11:12',12,3,0,0,0\",\"1\",\"0\",\"1\",\"3\"],"
                                "[\"0\"],[],[\"0\"],null,[\"0\"],null]"));
    }

    // A new quote with one line: five insert texts under the quote's key.
    void newQuoteWithLine()
    {
        xh::data::ClientDataSet ds;
        xh::DataSet data;
        data.columns = {{"quotedetailid", ColumnType::Int}, {"quoteid", ColumnType::Int}, {"content", ColumnType::Text},
                        {"qty", ColumnType::Float}};
        // Opened with columns but no rows, so the line appended below is the single change to
        // collect.
        ds.open(data);
        {
            // The scope covers the append, the field values and the post, and ends with the block
            // before the changes are collected.
            xh::data::ProgrammaticInsertScope programmatic;
            QVERIFY(ds.append());
            ds.setValue(QStringLiteral("content"), QStringLiteral("喷绘"));
            ds.setValue(QStringLiteral("qty"), 2.0);
            QVERIFY(ds.post());
        }
        DetailChanges lines;
        CollectDetailChanges(ds, QStringLiteral("quotedetailid"), lines);
        // Dummy texts c and v show that the header passes its columns and values through
        // unaltered, in that order.
        const SoHeaderText h{QStringLiteral("c"), QStringLiteral("v"), QString(), QString()};
        // The five insert texts are the columns, the values, a key condition, an empty text and
        // the key's name. Fields never set, such as quoteid, stay out of the columns. The key was
        // not set either, so its condition reads quotedetailid=0.
        QCOMPARE(saveCallsParams(QuoteBillKind(), true, h, false, 0, lines),
                 QStringLiteral("[[\"2\",\"1\",\"c\",\"v\",\"0\",\"0\",\"1\",\"3\"],[\"1\"],"
                                "[\"content,qty\",\"'喷绘',2\",\"quotedetailid=0\",\"\",\"quotedetailid\"],[\"0\"],null,[\"0\"],null]"));
    }

    // The editor's SET list, one change at a time against the stored row.
    void changedSetList_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("set");
        QTest::newRow("nothing changed") << 0 << "";
        QTest::newRow("备注 with an apostrophe") << 1 << "remark='it''s done'";
        // A tick set in the editor is written as -1, while a cleared one is written as 0.
        QTest::newRow("ticking 设计样图") << 2 << "b_design=-1";
        QTest::newRow("clearing 加工制作") << 3 << "b_work=0";
        QTest::newRow("clearing 业务类别") << 4 << "servicetypeid=null";
        QTest::newRow("choosing 业务类别 on a bill without") << 5 << "servicetypeid=8";
        // The case sets the discount before the phone, yet phone comes first because the list
        // follows the table. The discount also moves factamt: 1200 + 12.5 - 10 = 1202.5.
        QTest::newRow("联系电话 and 优惠金额 in table order") << 6 << "phone='0571-2',discamt=10,factamt=1202.5";
        // The stored 999 differs from the form's 1300, so factamt is sent although no other amount
        // changed. The form's parts add up to 1212.5, which shows that the builder writes the
        // form's own figure and does not add it up itself.
        QTest::newRow("a stored 实际金额 off the sum") << 7 << "factamt=1300";
        QTest::newRow("amounts typed with zeros are no change") << 8 << "";
        QTest::newRow("预计送货 another day") << 9 << "ex_orderdate='2017-09-03'";
        // The blanked picker holds 2017-08-30, which differs from the stored 2017-09-01, so null
        // is sent.
        QTest::newRow("预计送货 blanked") << 10 << "ex_orderdate=null";
        // A blanked picker that still holds its stored day counts as unchanged. The held date
        // therefore matters even when it is not shown.
        QTest::newRow("预计送货 blanked on its stored day") << 11 << "";
        // The day held while blank, 2017-08-20, is sent once the picker is shown, because the
        // stored value is null.
        QTest::newRow("预计安装 shown on a bill without") << 12 << "is_orderdate='2017-08-20'";
        // A time typed without seconds, 09:00, is written out as 09:00:00. The bill code gets the
        // same doubling of apostrophes as other texts.
        QTest::newRow("开单时间, 单据编号 and 开单人") << 13 << "billdate='2017-08-05 09:00:00',billcode='YW''1',opid=5";
        QTest::newRow("clearing the customer") << 14 << "customerid=null";
        // Here payamt2 follows othercostamt, while in a new bill's list it stands before taxamt,
        // so the two orders must not be merged into one. The sum is 1300 + 1 + 2 - 3 = 1300.
        QTest::newRow("quantity and every amount, payamt2 last")
            << 15 << "totalqty=4.5,totalamt=1300,examt=1,otheramt=2,discamt=3,factamt=1300,taxamt=4,othercostamt=5,payamt2=6";
        // A stored -1 and a stored text 1 both read as ticked and match the form's true.
        QTest::newRow("ticking back a stored tick is no change") << 16 << "";
    }
    void changedSetList()
    {
        QFETCH(int, change);
        QFETCH(QString, set);
        SoBillFields f = saveCallsEditorForm();
        // The row is taken before the switch alters the form. Built afterwards, it would copy the
        // new code, remark and ids, and those changes would vanish.
        QVariantHash stored = saveCallsStored(f);
        switch (change) {
        case 1:
            f.remark = QStringLiteral("it's done");
            break;
        case 2:
            f.bDesign = true;
            break;
        case 3:
            f.bWork = false;
            break;
        case 4:
            f.serviceTypeId = 0;
            break;
        case 5:
            // Here the stored side is altered first, so the bill starts with a null id and the
            // form's 8 is a first choice.
            stored.insert(QStringLiteral("servicetypeid"), QVariant());
            f.serviceTypeId = 8;
            break;
        case 6:
            f.discAmt = saveCallsMoney("10");
            f.phone = QStringLiteral("0571-2");
            f.factAmt = saveCallsMoney("1202.5");
            break;
        case 7:
            stored.insert(QStringLiteral("factamt"), 999);
            f.factAmt = saveCallsMoney("1300");
            break;
        case 8:
            f.totalAmt = saveCallsMoney("1200.00");
            f.otherAmt = saveCallsMoney("12.50");
            break;
        case 9:
            f.exOrderDate = QDate(2017, 9, 3);
            break;
        case 10:
            f.exOrderDate = QDate(2017, 8, 30);
            f.exOrderDateShown = false;
            break;
        case 11:
            f.exOrderDateShown = false;
            break;
        case 12:
            f.isOrderDateShown = true;
            break;
        case 13:
            f.billDateText = QStringLiteral("2017-08-05 09:00");
            f.billCode = QStringLiteral("YW'1");
            f.opId = 5;
            break;
        case 14:
            f.customerId = 0;
            break;
        case 15:
            f.totalQty = 4.5;
            f.totalAmt = saveCallsMoney("1300");
            f.exAmt = saveCallsMoney("1");
            f.otherAmt = saveCallsMoney("2");
            f.discAmt = saveCallsMoney("3");
            f.factAmt = saveCallsMoney("1300");
            f.taxAmt = saveCallsMoney("4");
            f.otherCostAmt = saveCallsMoney("5");
            f.payAmt2 = saveCallsMoney("6");
            break;
        case 16:
            stored.insert(QStringLiteral("b_work"), -1);
            stored.insert(QStringLiteral("b_ex_is"), QStringLiteral("1"));
            break;
        default:
            break;
        }
        const SoHeaderText h = ChangedBillSetList(f, stored);
        QVERIFY2(h.ok(), qPrintable(h.error));
        // The SET list comes back in values, the same member that carries the value list of a new
        // bill.
        QCOMPARE(h.values, set);
    }

    // Only 备注 changed, no line: the eight header texts and empty arrays, nothing null.
    void editedRequest()
    {
        xh::data::ClientDataSet ds;
        // The two stored lines are loaded but not touched, so the line counts stay 0 although the
        // set is not empty.
        saveCallsOpenLines(ds);
        SoBillFields f = saveCallsEditorForm();
        const QVariantHash stored = saveCallsStored(f);
        f.remark = QStringLiteral("it's done");
        DetailChanges lines;
        CollectDetailChanges(ds, QStringLiteral("servicedetailid"), lines);
        const SoHeaderText h = ChangedBillSetList(f, stored);
        QVERIFY(!NothingToSave(h, lines));
        // The column slot is empty and the SET list takes the values slot. With no lines changed,
        // an edited bill sends [] for updates and deletes where a new bill sends null.
        QCOMPARE(saveCallsParams(OrderBillKind(), false, h, false, 57, lines), QStringLiteral("[[\"0\",\"2\",\"\",\"remark='it''s done'\",\"0\",\"57\",\"1\",\"3\"],"
                                                       "[\"0\"],[],[\"0\"],[],[\"0\"],[]]"));
        // Back to the stored text: nothing to send.
        f.remark = QStringLiteral("old");
        // The lines are still unchanged, so with an empty SET list neither part has anything to
        // send.
        QVERIFY(NothingToSave(ChangedBillSetList(f, stored), lines));
    }

    // Lines changed, deleted and added in an editor: the three statement arrays.
    void editedLines()
    {
        xh::data::ClientDataSet ds;
        saveCallsOpenLines(ds);
        ds.first();
        QVERIFY(ds.edit());
        ds.setValue(QStringLiteral("content"), QStringLiteral("门头'新"));
        QVERIFY(ds.post());
        ds.next();
        QVERIFY(ds.deleteRecord());
        {
            xh::data::ProgrammaticInsertScope programmatic;
            QVERIFY(ds.append());
            ds.setValue(QStringLiteral("content"), QStringLiteral("横幅"));
            ds.setValue(QStringLiteral("qty"), 3.0);
            QVERIFY(ds.post());
        }
        DetailChanges lines;
        CollectDetailChanges(ds, QStringLiteral("servicedetailid"), lines);
        // Form and row match here, so the line changes alone must be enough to make the save go
        // ahead.
        const SoHeaderText none = ChangedBillSetList(saveCallsEditorForm(), saveCallsStored(saveCallsEditorForm()));
        QVERIFY(none.values.isEmpty());
        QVERIFY(!NothingToSave(none, lines));
        // The quote kind sets the leading 2, but the statements use servicedetailid, because the
        // key name comes from the CollectDetailChanges call. The update carries four texts: the
        // SET list with just the changed field, then the key conditions 7, 0 and 7. The delete
        // carries its key condition alone.
        QCOMPARE(saveCallsParams(QuoteBillKind(), false, none, false, 5, lines),
                 QStringLiteral("[[\"2\",\"0\",\"\",\"\",\"0\",\"5\",\"1\",\"3\"],"
                                "[\"1\"],[\"content,qty\",\"'横幅',3\",\"servicedetailid=0\",\"\",\"servicedetailid\"],"
                                "[\"1\"],[\"content='门头''新'\",\"servicedetailid=7\",\"servicedetailid=0\",\"servicedetailid=7\"],"
                                "[\"1\"],[\"servicedetailid=8\"]]"));
    }

    // The reply: the id only from a success; an error keeps the id the form had.
    void reply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("malformed");
        // The reply is an error text followed by the id. The id may arrive as a text or as a
        // number.
        QTest::newRow("success") << "[\"\",\"57\"]" << "" << qint64(57) << false;
        QTest::newRow("success with a number") << "[\"\",57]" << "" << qint64(57) << false;
        // The reply's 57 is dropped and the id reads 0. A reply with an error text is not
        // malformed, as it is a proper refusal.
        QTest::newRow("an error with an id") << "[\"单据编号已存在，请重新输入！\",\"57\"]" << "单据编号已存在，请重新输入！" << qint64(0) << false;
        // This row and the two after it have no error text but no usable id either: 5x is no
        // integer, the id is absent, or it is 0. They leave the error empty, so a caller has to
        // look at malformed as well before taking the save as done.
        QTest::newRow("success without an integer") << "[\"\",\"5x\"]" << "" << qint64(0) << true;
        QTest::newRow("success without an id") << "[\"\"]" << "" << qint64(0) << true;
        QTest::newRow("success with id 0") << "[\"\",\"0\"]" << "" << qint64(0) << true;
    }
    void reply()
    {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        QFETCH(qint64, id);
        QFETCH(bool, malformed);
        const BillSaveReply r = ReadBillSaveReply(QJsonDocument::fromJson(reply.toUtf8()).array());
        QCOMPARE(r.error, error);
        QCOMPARE(r.billId, id);
        QCOMPARE(r.malformed, malformed);
    }

    // The flags are the design, work and delivery stages in that order, and the first one set
    // names where the bill goes. With all three set the answer is 设计样图; with none set the bill
    // goes straight to 业务结算.
    void confirmedMessage()
    {
        QCOMPARE(ConfirmedMessage(true, true, true), QStringLiteral("确认成功！业务单已转入设计样图中！"));
        QCOMPARE(ConfirmedMessage(false, true, true), QStringLiteral("确认成功！业务单已转入加工制作中！"));
        QCOMPARE(ConfirmedMessage(false, false, true), QStringLiteral("确认成功！业务单已转入送货安装中！"));
        QCOMPARE(ConfirmedMessage(false, false, false), QStringLiteral("确认成功！业务单已转入业务结算中！"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstOrderSaveCalls)
#include "tst_ordersavecalls.moc"
