// The query fields of 出入库查询 against the exact texts: the 14 entries in order, each
// condition with a typed text holding an apostrophe (doubled), the day fields reading the
// date as its 'yyyy-mm-dd' text, the line searches through the bill's own lines.
#include "client/foundation/helpers/SqlValues.h"
#include "client/stock/StockListKinds.h"

#include <QTest>

using namespace xh::client;

// Pins the query fields of InOutListKind to one table of caption and finished SQL condition. The
// data method numbers the rows as it adds them, so a row's place in the table is the index the
// field must have in the list. The test method then takes the field at that index, puts an escaped
// sample text in place of its placeholder and compares the result character by character. A field
// that is moved, renamed or reworded therefore has to be changed in the table too.
class TstStockListKinds : public QObject {
    Q_OBJECT

private slots:
    void inoutQueryFields_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("condition");
        const struct {
            const char *caption, *condition;
        } rows[] = {
            {"按单据编号查询", "a.billcode like '%o''k%'"},
            {"按开单日期查询", "convert(nvarchar,a.billdate,23) like '%o''k%'"},
            {"按开单人查询", "(a.by_op like '%o''k%' or a.by_opcode like '%o''k%')"},
            {"按出入库类型查询", "(a.by_inouttype like '%o''k%' or a.by_inouttypecode like '%o''k%')"},
            {"按业务部门查询", "(a.by_department like '%o''k%' or a.by_departmentcode like '%o''k%')"},
            {"按业务员查询", "(a.by_salesman like '%o''k%' or a.by_salesmancode like '%o''k%')"},
            {"按审核日期查询", "convert(nvarchar,a.empdate,23) like '%o''k%'"},
            {"按审核人查询", "(a.by_emp like '%o''k%' or a.by_empcode like '%o''k%')"},
            {"按单据备注查询", "a.remark like '%o''k%'"},
            {"按仓库查询", "exists (select 1 from st_inoutdetail x left join aa_store y on x.storeid=y.storeid where "
                           "a.inoutid=x.inoutid and (y.name like '%o''k%' or y.namecode like '%o''k%'))"},
            {"按产品编号查询", "exists (select 1 from st_inoutdetail x left join aa_goods y on x.goodsid=y.goodsid where "
                               "a.inoutid=x.inoutid and y.tablecode like '%o''k%')"},
            {"按产品名称查询", "exists (select 1 from st_inoutdetail x left join aa_goods y on x.goodsid=y.goodsid where "
                               "a.inoutid=x.inoutid and (y.name like '%o''k%' or y.namecode like '%o''k%'))"},
            {"按产品规格查询", "exists (select 1 from st_inoutdetail x left join aa_goods y on x.goodsid=y.goodsid where "
                               "a.inoutid=x.inoutid and y.goodsmodal like '%o''k%')"},
            {"显示全部", ""},
        };
        // The index is counted from the table's order, not written in the rows: the bill number is
        // 0 and 显示全部 is 13. A row put in the middle shifts the expected place of those after it.
        int i = 0;
        for (const auto &r : rows) {
            // The caption doubles as the row's tag, so a failure names the query field. The
            // literals are plain char arrays, hence the fromUtf8 for the two QString columns.
            QTest::newRow(r.caption) << i << QString::fromUtf8(r.caption) << QString::fromUtf8(r.condition);
            ++i;
        }
    }
    void inoutQueryFields()
    {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QString, condition);
        const QList<BillQueryField> &fields = InOutListKind().queryFields;
        // This has to come before the indexing below: a failed QCOMPARE leaves the method, so a
        // list that is too short is reported and not read past its end.
        QCOMPARE(fields.size(), 14);
        QCOMPARE(fields[index].caption, caption);
        // replace works in place, so it runs on a copy of the condition. It fills in %1 wherever
        // it occurs, which the two-column conditions (name or code) need; a condition without %1,
        // as for 显示全部, stays as it is.
        const QString text = QString(fields[index].condition).replace(QStringLiteral("%1"), QuoteSql(QStringLiteral("o'k")));
        QCOMPARE(text, condition);
    }
};

QTEST_APPLESS_MAIN(TstStockListKinds)
#include "tst_stocklistkinds.moc"
