// The customer history against the real server: a customer's order lines, newest order
// first, coloured by stage, the keyword search, ticks and the confirmation (what the operator
// did last: a keyword typed and not searched, a row clicked after it).
#include "editorfixture.h"
#include "guiinput.h"
#include "listticks.h"

#include "client/frames/lists/ListRowsModel.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/masterdata/customers/Aa_customer_history.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/office/FileOpener.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <memory>

using namespace xh::client;

namespace {

class HistoryExportOpener : public xh::office::FileOpener {
public:
    QStringList opened;
    bool openFile(const QString &path) override
    {
        opened << path;
        return true;
    }
};

} // namespace

class TstCustomerHistory : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::EditorFixture> fx;

    // Customer 1: order 10 (加工制作) with lines 101, 102; order 11 (业务结束) with line 111;
    // order 12 (业务确认) with line 121. Customer 2: order 20 with line 201.
    void addOrders()
    {
        fx->db().execScript(QStringLiteral(
            "insert into aa_goods (goodsid, tablecode, name, namecode, goodsmodal) values "
            "(1, 'CP0001', '喷绘布', 'PHB', '3.2米'), (2, 'CP0002', '灯箱片', 'DXP', 'A4'), (3, 'CP0003', '亚克力字', 'YKLZ', '5mm');"
            "insert into ss_service (serviceid, billcode, billstate, billdate, customerid) values "
            "(10, 'YW201708010001', 2, '2017-08-01', 1), (11, 'YW201708020001', 6, '2017-08-02', 1),"
            "(12, 'YW201708030001', 0, '2017-08-03', 1), (20, 'YW201708030002', 1, '2017-08-03', 2);"
            "insert into ss_servicedetail (servicedetailid, serviceid, goodsid, content, width, height, qty, price, amt) values "
            "(102, 10, 2, '灯箱', 1, 1, 2, 80, 160), (101, 10, 1, '门头', 6, 1.5, 9, 25, 225),"
            "(111, 11, 3, 'O''Neil招牌', 2, 0.5, 1, 300, 300), (121, 12, 1, '围挡', 10, 2, 20, 20, 400),"
            "(201, 20, 1, '横幅', 5, 1, 5, 20, 100);"));
    }

    std::unique_ptr<TForm_AA_Customer_History> openFor(int customerId)
    {
        auto f = std::make_unique<TForm_AA_Customer_History>();
        f->CustomerId = customerId;
        f->show();
        return f;
    }

    QList<int> shownDetailIds(TForm_AA_Customer_History *f)
    {
        QList<int> ids;
        auto *m = f->ListView1->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            m->setData(m->index(r, 0), Qt::Checked, Qt::CheckStateRole);
        }
        ids = f->TickedDetailIds();
        for (int r = 0; r < m->rowCount(); ++r)
            m->setData(m->index(r, 0), Qt::Unchecked, Qt::CheckStateRole);
        return ids;
    }

private slots:
    void init()
    {
        fx = std::make_unique<xh::test::EditorFixture>();
        addOrders();
    }
    void cleanup() { fx.reset(); }

    void listsTheCustomersLinesNewestOrderFirst()
    {
        auto f = openFor(1);
        QCOMPARE(shownDetailIds(f.get()), (QList<int>{121, 111, 101, 102}));
        QCOMPARE(f->StatusBar1->panelText(0), QStringLiteral("总记录：4"));
        QCOMPARE(f->StatusBar1->panelText(1), QStringLiteral("当前行：1"));
        QCOMPARE(f->StatusBar1->panelText(2), QStringLiteral("已勾选：0"));
        // The shipped layout shows the order code and the stage caption.
        QAbstractItemModel *m = f->ListView1->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("单号"));
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("YW201708030001"));
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("业务确认"));
        QCOMPARE(f->serviceIdAt(2), qint64(10));
        // The order viewer comes with the order forms.
        QVERIFY(!f->SpeedButton1->isEnabled());
    }

    // The shipped layout is wide enough for a whole order code beside its tick box and for a
    // date with its time.
    void codeAndDateShowWhole()
    {
        fx->db().execScript(QStringLiteral(
            "insert into ss_service (serviceid, billcode, billstate, billdate, customerid) values "
            "(30, 'YW202612140001', 0, '2026-12-14 10:11:12', 3);"
            "insert into ss_servicedetail (servicedetailid, serviceid, goodsid, content, width, height, qty, price, amt) values "
            "(301, 30, 1, '门头', 6000, 1500, 1, 25, 225);"));
        auto f = openFor(3);
        QTableView *v = f->ListView1;
        QCOMPARE(v->model()->index(0, 0).data().toString(), QStringLiteral("YW202612140001"));
        QCOMPARE(v->model()->index(0, 1).data().toString(), QStringLiteral("2026-12-14 10:11:12"));
        const QAbstractItemView *cells = v; // the width its rows ask for, tick box included
        for (int c : {0, 1})
            QVERIFY2(v->horizontalHeader()->sectionSize(c) >= cells->sizeHintForColumn(c),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(v->model()->headerData(c, Qt::Horizontal).toString())
                                    .arg(v->horizontalHeader()->sectionSize(c))
                                    .arg(cells->sizeHintForColumn(c))));
    }

    void rowsTakeTheColourOfTheirStage_data()
    {
        QTest::addColumn<int>("billstate");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("业务确认") << 0 << QColor(234, 30, 13);
        QTest::newRow("设计样图") << 1 << QColor(128, 0, 255);
        QTest::newRow("加工制作") << 2 << QColor(244, 157, 11);
        QTest::newRow("送货安装") << 3 << QColor(0, 128, 255);
        QTest::newRow("业务结算") << 4 << QColor(31, 190, 90);
        QTest::newRow("业务审核") << 5 << QColor(211, 37, 207);
        QTest::newRow("业务结束") << 6 << QColor();
    }
    void rowsTakeTheColourOfTheirStage()
    {
        QFETCH(int, billstate);
        QFETCH(QColor, colour);
        fx->db().exec(QStringLiteral("update ss_service set billstate=?1 where serviceid=12"), {billstate});
        auto f = openFor(1);
        const QVariant fg = f->ListView1->model()->index(0, 1).data(Qt::ForegroundRole);
        QCOMPARE(fg.isValid() ? fg.value<QColor>() : QColor(), colour);
    }

    void keywordSearch_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("a stage caption") << "加工制作" << QList<int>{101, 102};
        QTest::newRow("a product code") << "CP0003" << QList<int>{111};
        QTest::newRow("a product name") << "喷绘" << QList<int>{121, 101};
        QTest::newRow("a model") << "A4" << QList<int>{102};
        QTest::newRow("a bill code") << "0802" << QList<int>{111};
        QTest::newRow("another customer's order") << "YW201708030002" << QList<int>{};
        QTest::newRow("a single quote") << "O'Neil" << QList<int>{};
        QTest::newRow("an empty box brings all back") << "" << QList<int>{121, 111, 101, 102};
    }
    void keywordSearch()
    {
        QFETCH(QString, keyword);
        QFETCH(QList<int>, lines);
        auto f = openFor(1);
        f->Edit1->setText(keyword);
        f->SpeedButton3->click();
        QCOMPARE(shownDetailIds(f.get()), lines);
        QCOMPARE(f->StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(lines.size()));
    }

    // 确定 takes what the operator did last: a keyword typed and not searched is searched
    // first, the one line found ticked and taken; a keyword of none of the customer's lines is
    // said in the history's words, the history open with its lines and the keyword in the box;
    // a keyword of several lines (two of one product too) lists them for his pick, nothing
    // ticked; a row clicked after the typing is the one ticked and taken.
    void confirmingTakesWhatWasDoneLast_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("clicked");       // the line clicked after typing, 0 for none
        QTest::addColumn<QList<int>>("taken");  // the ticked lines handed back; none: it stays open
        QTest::addColumn<QList<int>>("listed"); // the lines shown then
        QTest::addColumn<QStringList>("said");
        const QList<int> all{121, 111, 101, 102};
        const QStringList none;
        QTest::newRow("a product of one line") << "灯箱片" << 0 << QList<int>{102} << QList<int>{102} << none;
        QTest::newRow("a code of one order's line") << "YW20170802" << 0 << QList<int>{111} << QList<int>{111} << none;
        QTest::newRow("another customer's order") << "YW201708030002" << 0 << QList<int>{} << all
                                                   << QStringList{QStringLiteral("该历史业务不存在，请重新选择！")};
        QTest::newRow("a part of one product's name") << "喷绘" << 0 << QList<int>{} << QList<int>{121, 101} << none;
        QTest::newRow("the name of one product on two lines") << "喷绘布" << 0 << QList<int>{} << QList<int>{121, 101} << none;
        QTest::newRow("a code of one order's two lines") << "YW20170801" << 0 << QList<int>{} << QList<int>{101, 102} << none;
        QTest::newRow("a line clicked after the keyword") << "灯箱片" << 111 << QList<int>{111} << all << none;
    }
    void confirmingTakesWhatWasDoneLast()
    {
        QFETCH(QString, typed);
        QFETCH(int, clicked);
        QFETCH(QList<int>, taken);
        QFETCH(QList<int>, listed);
        QFETCH(QStringList, said);
        auto f = openFor(1);
        QApplication::setActiveWindow(f.get());
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QStringList shown;
        const xh::client::ScopedDialogAnswerer answerer([&shown](const xh::client::DialogRequest &r) {
            shown << r.text;
            return true;
        });
        // The lines as shown, read without touching their ticks.
        const auto lines = [&f] {
            QList<int> out;
            for (int r = 0; r < f->listRowCount(); ++r)
                out << f->fieldValue(r, QStringLiteral("servicedetailid")).toInt();
            return out;
        };
        xh::test::typeOver(f->Edit1, typed, false);
        if (clicked != 0) {
            const int row = int(lines().indexOf(clicked));
            QVERIFY(row >= 0);
            xh::test::clickRow(f->ListView1, row);
            QCOMPARE(f->selectedRow(), row);
        }
        QTest::mouseClick(f->SpeedButton4, Qt::LeftButton);
        QCOMPARE(shown, said);
        QCOMPARE(f->TickedDetailIds(), taken);
        QCOMPARE(f->Accepted, !taken.isEmpty());
        QCOMPARE(f->isVisible(), taken.isEmpty());
        QCOMPARE(lines(), listed);
        QCOMPARE(f->Edit1->text(), typed);
        if (!said.isEmpty())
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->Edit1));
    }

    void keywordConditionDoublesQuotes()
    {
        QCOMPARE(TForm_AA_Customer_History::KeywordCondition(7, QString()), QStringLiteral("customerid=7"));
        QCOMPARE(TForm_AA_Customer_History::KeywordCondition(7, QStringLiteral("a'b")),
                 QStringLiteral("customerid=7 and (by_goodsno like '%a''b%' or by_goodsname like '%a''b%' or by_goodsmodal "
                                "like '%a''b%' or by_billcode like '%a''b%' or by_billstate like '%a''b%')"));
    }

    void ticksAndConfirmation()
    {
        auto f = openFor(1);
        f->N1->trigger();
        QCOMPARE(f->TickedCount(), 4);
        QCOMPARE(f->StatusBar1->panelText(2), QStringLiteral("已勾选：4"));
        auto *m = f->ListView1->model();
        m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        f->N3->trigger(); // invert: only the second row stays ticked
        QCOMPARE(f->TickedDetailIds(), QList<int>{111});
        QCOMPARE(f->StatusBar1->panelText(2), QStringLiteral("已勾选：1"));
        f->N2->trigger();
        QCOMPARE(f->TickedCount(), 0);
        // Space ticks the selected row.
        f->ListView1->setFocus();
        QTest::keyClick(f->ListView1, Qt::Key_Space);
        QCOMPARE(f->TickedDetailIds(), QList<int>{121});

        // 确定 with rows accepts, ticked or not.
        f->SpeedButton4->click();
        QVERIFY(f->Accepted);
        QVERIFY(!f->isVisible());

        // ... and without rows does not.
        auto empty = openFor(6);
        QCOMPARE(empty->StatusBar1->panelText(1), QStringLiteral("当前行：0"));
        empty->SpeedButton4->click();
        QVERIFY(!empty->Accepted);
        QVERIFY(!empty->isVisible());
    }

    // A customer's business leaves the client only with the customer list's export right.
    void exportNeedsTheCustomerListsRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("exported");
        QTest::newRow("without 0101107") << "0101103" << false;
        QTest::newRow("with 0101107") << "0101103,0101107" << true;
    }
    void exportNeedsTheCustomerListsRight()
    {
        QFETCH(QString, rights);
        QFETCH(bool, exported);
        xh::localdb::ConfigIni(signIn().AppDir).setValue(QStringLiteral("Export/Folder"), QStringLiteral("Export"));
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = rights;
        HistoryExportOpener opener;
        xh::office::ScopedFileOpener openerScope(&opener);
        QStringList shown;
        ScopedDialogAnswerer answers([&shown](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        int asked = 0;
        ScopedFileAnswerer choose([&asked](const FileRequest &) {
            ++asked;
            return QStringList{QDir(signIn().AppDir).filePath(QStringLiteral("Export/历史业务.xlsx"))};
        });
        auto f = openFor(1);
        f->SpeedButton2->click();
        QCOMPARE(asked, exported ? 1 : 0); // no dialog before the right
        if (exported) {
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
            QCOMPARE(opener.opened.size(), 1);
            QVERIFY(opener.opened.first().endsWith(QStringLiteral(".xlsx")));
        } else {
            QCOMPARE(shown, QStringList{kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->基础数据->客户目录中添加【导出】权限！")});
            QVERIFY(opener.opened.isEmpty());
        }
    }

    void sortingByAColumnAlternates()
    {
        auto f = openFor(1);
        const int amt = f->ColumnSlots.indexOf(QStringLiteral("amt"));
        QVERIFY(amt >= 0);
        f->ListView1ColumnClick(amt); // numbers: small to large first
        QCOMPARE(shownDetailIds(f.get()), (QList<int>{102, 101, 111, 121}));
        f->ListView1ColumnClick(amt);
        QCOMPARE(shownDetailIds(f.get()), (QList<int>{121, 111, 101, 102}));
        f->ListView1ColumnClick(0); // the one direction flag flips again: text from Z to A
        QCOMPARE(shownDetailIds(f.get()), (QList<int>{121, 111, 101, 102}));
    }
};

QTEST_MAIN(TstCustomerHistory)
#include "tst_customerhistory.moc"
