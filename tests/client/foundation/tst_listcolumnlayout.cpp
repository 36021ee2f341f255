// List column layouts against the real server: a list's columns and field list from the
// operator's layout or the shipped defaults, the XT_ColCfg request, save / restore / copy
// reaching the server, the list model built from a layout, and the shipped rows found by
// their grid name.
#include "columnlayoutfixture.h"

#include "client/frames/lists/ListColumnLayout.h"
#include "client/frames/lists/ListExport.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/ListSort.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/localdb/LocalFolder.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

using namespace xh::client;
using xh::test::ColumnLayoutFixture;

namespace {

// A list whose columns' wanted widths can be asked for.
struct MeasuredView : QTableView {
    using QTableView::sizeHintForColumn;
};

} // namespace

class TstListColumnLayout : public QObject {
    Q_OBJECT

private slots:
    void offeredColumnsOfSharedGrids_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("offered");
        QTest::newRow("送货安装主项") << "送货安装主项" << "业务通用主项";
        QTest::newRow("业务查询主项") << "业务查询主项" << "业务通用主项";
        QTest::newRow("业务审核明细3") << "业务审核明细3" << "业务通用明细";
        QTest::newRow("业务报价明细1") << "业务报价明细1" << "业务通用明细";
        QTest::newRow("业务审核明细1 is its own") << "业务审核明细1" << "业务审核明细1";
        QTest::newRow("业务报价主项 is its own") << "业务报价主项" << "业务报价主项";
        QTest::newRow("测试目录") << "测试目录" << "测试目录";
    }
    void offeredColumnsOfSharedGrids()
    {
        QFETCH(QString, grid);
        QFETCH(QString, offered);
        QCOMPARE(AvailableColumnsGridName(grid), offered);
    }

    // A list's shipped rows (its default layout, the columns it offers) are found by the
    // grid's name in column order, without a scan of every grid's rows nor a sort.
    void shippedLayoutsAreReadByTheirGridName()
    {
        QTemporaryDir dir;
        QVERIFY(xh::localdb::prepareApplicationFolder(dir.path()).isEmpty());
        QStringList plans;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shipped plan"));
            db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("config.mdb")));
            QVERIFY(db.open());
            for (const QString &table : {QStringLiteral("g_default"), QStringLiteral("g_config")}) {
                QSqlQuery q(db);
                QVERIFY(q.exec(QStringLiteral("explain query plan select colno, defaultcaption, colcaption, colwidth, colname, alignment "
                                              "from %1 where gridname='客户目录' order by colno")
                                   .arg(table)));
                QString plan;
                while (q.next())
                    plan += q.value(3).toString() + QLatin1Char(';');
                plans << plan;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("shipped plan"));
        QVERIFY2(plans[0].contains(QStringLiteral("USING INDEX g_default_grid")) && !plans[0].contains(QStringLiteral("TEMP B-TREE")),
                 qPrintable(plans[0]));
        QVERIFY2(plans[1].contains(QStringLiteral("USING INDEX g_config_grid")) && !plans[1].contains(QStringLiteral("TEMP B-TREE")),
                 qPrintable(plans[1]));
    }

    // Every column of a shipped default layout that shows a bill code is wide enough for a
    // whole code (two letters, the date and four digits), and a first column also for its
    // check box and state image: no code is cut in a list as it comes.
    void billCodesFitTheirColumns()
    {
        QTemporaryDir dir;
        QVERIFY(xh::localdb::prepareApplicationFolder(dir.path()).isEmpty());
        int checked = 0;
        QStringList tooNarrow;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shipped"));
            db.setDatabaseName(QDir(dir.path()).filePath(QStringLiteral("config.mdb")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("select gridname, colno, colwidth, colname from g_default where lower(colname) in "
                                          "('billcode', 'by_billcode', 'by_referbillcode') order by gridname, colno")));
            while (q.next()) {
                const QString grid = q.value(0).toString();
                const int colno = q.value(1).toInt();
                const int width = q.value(2).toInt();
                ListRowsModel model;
                ListColumnSlots columns;
                columns.append({QStringLiteral("billcode"), QStringLiteral("单据编号"), width, 0});
                model.setColumns(columns);
                model.setCheckable(colno == 0);
                xh::DataSet rows;
                rows.columns << xh::DataColumn{QStringLiteral("billcode"), xh::ColumnType::Text};
                rows.rows << QVariantList{QVariant(QStringLiteral("WX202612150001"))};
                model.setRows(rows);
                MeasuredView view;
                view.setModel(&model);
                ApplyListLook(&view);
                // The state image of a bill list's first column, 20 pixels and its spacing.
                const int need = view.sizeHintForColumn(0) + (colno == 0 ? 24 : 0);
                if (width < need)
                    tooNarrow << QStringLiteral("%1 column %2: %3 < %4").arg(grid).arg(colno).arg(width).arg(need);
                ++checked;
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("shipped"));
        QVERIFY(checked >= 20);
        QVERIFY2(tooNarrow.isEmpty(), qPrintable(tooNarrow.join(QStringLiteral("; "))));
    }

    // Six elements for three columns; texts quoted with inner quotes doubled, numbers bare,
    // positions 0, 1, 2 in list order.
    void saveRequestOfThreeColumns()
    {
        const ListColumnLayouts cols = {
            {9, "客户编号", "编号", 90, "tablecode", 0},
            {3, "客户名称", "O'Neil's 名称", 150, "name", 0},
            {0, "余额", "余额", 80, "amt", 1},
        };
        const QJsonArray a = ColumnLayoutSaveRequest(7, QStringLiteral("测试目录"), cols);
        QCOMPARE(a, xh::transport::textArray({"7", "测试目录", "3", "'客户编号','编号',90,'tablecode',0,0",
                                              "'客户名称','O''Neil''s 名称',150,'name',0,1", "'余额','余额',80,'amt',1,2"}));
    }

    void operatorWithoutLayoutGetsTheDefaults()
    {
        ColumnLayoutFixture f;
        f.login();
        const auto own = ReadOperatorColumnLayout(QStringLiteral("测试目录"));
        QVERIFY(own);
        QVERIFY(own->isEmpty());
        const ListColumns cols = LoadListColumns(QStringLiteral("测试目录"), QStringLiteral("companyid,useflag,TableCode"));
        QVERIFY(cols.fromDefaults);
        QCOMPARE(cols.columns.count(), 4);
        QCOMPARE(cols.columns.at(1), (ListColumnSlot{"name", "客户名称", 150, 0}));
        // tablecode is held already by the form's own fields.
        QCOMPARE(cols.fieldList, QStringLiteral("companyid,useflag,TableCode,name,phone,linkman"));
        // A grid with no rows anywhere has no columns.
        QCOMPARE(LoadListColumns(QStringLiteral("没有的表格"), QStringLiteral("id")).columns.count(), 0);
    }

    // One read for a window's grids: each grid's own columns in their order, a grid without
    // a layout none; a failed read leaves the defaults.
    void layoutsOfSeveralGridsInOneRead()
    {
        ColumnLayoutFixture f;
        f.login();
        const ListColumnLayouts columns = xh::test::customerColumns();
        QCOMPARE(SaveColumnLayout(QStringLiteral("测试目录"), {columns[2], columns[0]}), QString());
        QCOMPARE(SaveColumnLayout(QStringLiteral("送货安装主项"), {columns[1]}), QString());
        const auto layouts = ReadOperatorColumnLayouts({QStringLiteral("测试目录"), QStringLiteral("送货安装主项"), QStringLiteral("没有的表格")});
        QVERIFY(layouts);
        QCOMPARE(layouts->size(), 2);
        QCOMPARE(layouts->value(QStringLiteral("测试目录")).size(), 2);
        QCOMPARE(layouts->value(QStringLiteral("测试目录")).at(0).colname, columns[2].colname);
        QCOMPARE(layouts->value(QStringLiteral("测试目录")).at(1).colname, columns[0].colname);
        QCOMPARE(layouts->value(QStringLiteral("送货安装主项")).size(), 1);
        QVERIFY(!layouts->contains(QStringLiteral("没有的表格")));
        // The same as reading each grid alone.
        QCOMPARE(ListColumnsOf(QStringLiteral("测试目录"), layouts->value(QStringLiteral("测试目录")), QStringLiteral("companyid")).fieldList,
                 LoadListColumns(QStringLiteral("测试目录"), QStringLiteral("companyid")).fieldList);
        const ListColumns failed = ListColumnsOf(QStringLiteral("测试目录"), std::nullopt, QStringLiteral("companyid"));
        QVERIFY(failed.fromDefaults);
        QCOMPARE(failed.columns.count(), 4);
    }

    // The whole round: a saved layout of three columns is what a list rebuilt afterwards
    // shows; restoring deletes it; a copy reaches the target operator.
    void saveRestoreAndCopy()
    {
        ColumnLayoutFixture f;
        const int other = f.srv.addOperator(QStringLiteral("钱操作"), QStringLiteral("pw-2"));
        f.login();
        const int me = f.srv.demo().adminStaffId;
        const QString grid = QStringLiteral("测试目录");
        ListColumnLayouts three = {xh::test::customerColumns()[5], xh::test::customerColumns()[1], xh::test::customerColumns()[0]};
        three[1].colcaption = QStringLiteral("客户's名");
        three[1].colwidth = 0;
        three[2].alignment = 1;
        QCOMPARE(SaveColumnLayout(grid, three), QString());

        // The server holds them at positions 0..2.
        ListColumnLayouts expected = three;
        for (int i = 0; i < 3; ++i)
            expected[i].colno = i;
        QCOMPARE(f.serverLayout(me, grid), expected);

        // A list built afterwards: those columns, that field list, those rows.
        const ListColumns cols = LoadListColumns(grid, QStringLiteral("companyid"));
        QVERIFY(!cols.fromDefaults);
        QCOMPARE(cols.fieldList, QStringLiteral("companyid,remark,name,tablecode"));
        f.srv.db().exec(QStringLiteral("insert into aa_company (tablecode, name, remark) values ('C001', '甲公司', '老客户')"));
        const auto rows = FetchDataSet(0, QStringLiteral("aa_company"), cols.fieldList, QStringLiteral("tablecode asc"), 1,
                                       QStringLiteral("tablecode='C001'"));
        QVERIFY(rows);
        ListRowsModel model;
        model.setColumns(cols.columns);
        model.setRows(*rows);
        QTableView view;
        view.setModel(&model);
        ApplyListColumns(&view, cols.columns);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("客户's名"));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("老客户"));
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("C001"));
        QCOMPARE(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
        QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
        QVERIFY(model.value(0, QStringLiteral("companyid")).toInt() > 0);
        QVERIFY(view.isColumnHidden(1));
        QCOMPARE(view.columnWidth(0), 120);

        // Copy to the other operator: his layout becomes a copy of mine.
        QCOMPARE(CopyColumnLayout(grid, other), std::optional<QString>(QString()));
        QCOMPARE(f.serverLayout(other, grid), expected);

        // Restore: my rows are gone and the list is built from the defaults again.
        QCOMPARE(DeleteColumnLayout(grid), QString());
        QVERIFY(f.serverLayout(me, grid).isEmpty());
        const ListColumns back = LoadListColumns(grid, QStringLiteral("companyid"));
        QVERIFY(back.fromDefaults);
        QCOMPARE(back.columns.count(), 4);
        QCOMPARE(back.columns.at(0).colname, QStringLiteral("tablecode"));
        // Copying without a saved layout is refused by the server.
        QCOMPARE(CopyColumnLayout(grid, other), std::optional<QString>(QStringLiteral("当前为系统默认列配置，不能复制！")));
    }

    // A saved layout is data any operator may have written (a copy hands it on): a list takes a
    // saved column only when its grid offers it, in the grid's own spelling, and reads nothing
    // else; a layout of which it offers nothing gives the defaults.
    void aListTakesOnlyTheColumnsItsGridOffers()
    {
        ColumnLayoutFixture f;
        f.login();
        const int me = f.srv.demo().adminStaffId;
        const auto save = [&](const QStringList &colnames) {
            f.srv.db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname='测试目录'"));
            for (int i = 0; i < colnames.size(); ++i)
                f.srv.db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, defaultcaption, colcaption, colwidth, "
                                               "colname, alignment) values (?1, '测试目录', ?2, ?3, ?3, 80, ?3, 0)"),
                                {me, i, colnames[i]});
        };
        save({"NAME", "xh_refuse('数据库文件已损坏，请联系系统管理员！')", "name+'（已列入黑名单，停止供货）' as by_fake", "balance",
              "phone"});
        const ListColumns cols = LoadListColumns(QStringLiteral("测试目录"), QStringLiteral("companyid"));
        QVERIFY(!cols.fromDefaults);
        QCOMPARE(cols.fieldList, QStringLiteral("companyid,name,phone"));
        QCOMPARE(cols.columns.count(), 2);
        QCOMPARE(cols.columns.at(0), (ListColumnSlot{"name", "NAME", 80, 0}));
        QCOMPARE(cols.columns.at(1).colname, QStringLiteral("phone"));
        QVERIFY(FetchDataSet(0, QStringLiteral("aa_company"), cols.fieldList, QStringLiteral("companyid asc"), 1, QStringLiteral("companyid=1")));
        // The stage windows' grids offer the shared columns.
        QCOMPARE(ColumnLayoutFixture::colnames(OfferedColumnsOf(QStringLiteral("送货安装主项"),
                                                                {{0, "x", "x", 80, "remark", 0}, {1, "y", "y", 80, "name", 0}})),
                 QStringList{QStringLiteral("remark")});
        save({"balance", "name as phone"});
        const ListColumns none = LoadListColumns(QStringLiteral("测试目录"), QStringLiteral("companyid"));
        QVERIFY(none.fromDefaults);
        QCOMPARE(none.fieldList, QStringLiteral("companyid,tablecode,name,phone,linkman"));
    }

    void callsReportFailureWhenTheServerIsGone()
    {
        ColumnLayoutFixture f;
        f.login();
        f.srv.server().stop();
        QCOMPARE(SaveColumnLayout(QStringLiteral("测试目录"), xh::test::customerColumns()), QStringLiteral("保存失败！"));
        QCOMPARE(DeleteColumnLayout(QStringLiteral("测试目录")), QStringLiteral("删除失败！"));
        QCOMPARE(CopyColumnLayout(QStringLiteral("测试目录"), 2), std::nullopt);
        QVERIFY(!ReadOperatorColumnLayout(QStringLiteral("测试目录")));
        // The list still gets the shipped defaults.
        QCOMPARE(LoadListColumns(QStringLiteral("测试目录"), QStringLiteral("companyid")).columns.count(), 4);
    }

    // The shipped rows are read once for each grid and file: rows put in behind the reader's
    // back are not read again until what was read is let go; another grid is read anew.
    void shippedLayoutsAreReadOnce()
    {
        ColumnLayoutFixture f;
        const ListColumnLayouts first = ReadDefaultColumnLayout(QStringLiteral("测试目录"));
        QCOMPARE(first.size(), 4);
        {
            QSqlQuery q(f.dm.configDb());
            QVERIFY(q.exec(QStringLiteral("update g_default set colwidth=colwidth+7 where gridname='测试目录'")));
            QVERIFY(q.exec(QStringLiteral("update g_default set colwidth=colwidth+7 where gridname='送货安装主项'")));
        }
        QCOMPARE(ReadDefaultColumnLayout(QStringLiteral("测试目录")).at(0).colwidth, first.at(0).colwidth);
        // Read for the first time after the change: its new rows.
        QCOMPARE(ReadDefaultColumnLayout(QStringLiteral("送货安装主项")).at(0).colwidth, 150 + 7);
        ForgetShippedColumnLayouts();
        QCOMPARE(ReadDefaultColumnLayout(QStringLiteral("测试目录")).at(0).colwidth, first.at(0).colwidth + 7);
        QCOMPARE(ReadAvailableColumns(QStringLiteral("测试目录")).size(), 6);
    }

    // Layout rows beyond the 150th are left out of the columns and the field list.
    void atMost150Columns()
    {
        ColumnLayoutFixture f;
        ListColumnLayouts many;
        for (int i = 0; i < 160; ++i)
            many << ListColumnLayout{i, QStringLiteral("列%1").arg(i), QStringLiteral("列%1").arg(i), 60,
                                     QStringLiteral("f%1").arg(i), 0};
        f.addLocalRows(QStringLiteral("g_default"), QStringLiteral("宽表"), many);
        const ListColumns cols = LoadListColumns(QStringLiteral("宽表"), QStringLiteral("id"));
        QCOMPARE(cols.columns.count(), ListColumnSlotCount);
        QCOMPARE(cols.columns.at(149).colname, QStringLiteral("f149"));
        QVERIFY(cols.fieldList.endsWith(QStringLiteral(",f149")));
        QVERIFY(!cols.fieldList.contains(QStringLiteral("f150")));
        ListColumnSlots full = cols.columns;
        QVERIFY(!full.append({QStringLiteral("more"), QStringLiteral("more"), 80, 0}));
    }

    // The rows of a list model: check marks choose what the export takes, hidden columns
    // go out with width 0, captions as the header shows them.
    void listModelFeedsTheExport()
    {
        // 余额 as the books hold it (金额保留小数位数 自动).
        const int places = xh::client::signIn().AmtPoint;
        const auto restore = qScopeGuard([places] { xh::client::signIn().AmtPoint = places; });
        xh::client::signIn().AmtPoint = -1;
        ListColumnSlots cols;
        cols.append({"name", "客户名称", 150, 0});
        cols.append({"amt", "余额", 0, 1});
        xh::DataSet ds;
        ds.columns = {{"companyid", xh::ColumnType::Int}, {"name", xh::ColumnType::Text}, {"amt", xh::ColumnType::Float}};
        ds.rows = {{1, "甲", 12.5}, {2, "乙", QVariant()}, {3, "丙", 3.0}};
        ListRowsModel model;
        model.setColumns(cols);
        model.setRows(ds);
        model.setCheckable(true);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("12.5"));
        QCOMPARE(model.data(model.index(1, 1)).toString(), QString());
        QVERIFY(model.setData(model.index(2, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!model.setData(model.index(2, 1), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(model.checkedRows(), QList<int>{2});
        QCOMPARE(model.data(model.index(2, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.text(2, QStringLiteral("companyid")), QStringLiteral("3"));

        QTreeView view;
        view.setModel(&model);
        ApplyListColumns(&view, cols);
        const QList<xh::office::ExportColumn> fromView = ExportColumnsOf(&view);
        QCOMPARE(fromView.size(), 2);
        QCOMPARE(fromView[0].caption, QStringLiteral("客户名称"));
        QCOMPARE(fromView[0].width, 150);
        QCOMPARE(fromView[1].width, 0);
        const QList<xh::office::ExportColumn> fromLayout = ExportColumnsOf(cols);
        QCOMPARE(fromLayout[1].caption, QStringLiteral("余额"));
        QCOMPARE(fromLayout[1].width, 0);
        // Reloading the rows clears the marks.
        model.setRows(ds);
        QVERIFY(model.checkedRows().isEmpty());
    }
};

QTEST_MAIN(TstListColumnLayout)
#include "tst_listcolumnlayout.moc"
