// 调拨开单, 盘点开单 and 调价开单 with their editors and lists, offscreen against the real server:
// a transfer's refusals that send nothing (no in warehouse, into its own warehouse), its 审核
// moving the stock from one warehouse into the other and 反审核 in 调拨查询 moving it back; the
// transfer editor's saves; a stocktaking line's difference (unrounded), picking a counted
// product again (asked), the collector's text file and an .xls sheet with a quote in a cell
// merged into one bill whose 审核 posts the differences and whose 反审核 takes them back; the
// adjustment price rule on the lines, the bill ratio, 审核 setting the cost prices and 反审核
// restoring them, the viewer showing the stored prices and the editor saving its header.
#include "importfixture.h"
#include "pickinput.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillCalls.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/masterdata/imports/Aa_intodata_excel3.h"
#include "client/masterdata/imports/Aa_intodata_txt1.h"
#include "client/pickers/Aa_goods_select1.h"
#include "client/pickers/Aa_goods_select2.h"
#include "client/stock/St_adjust.h"
#include "client/stock/St_allot.h"
#include "client/stock/St_allot_query1.h"
#include "client/stock/St_bal.h"
#include "client/foundation/helpers/Rights.h"
#include "client/stock/StockKinds.h"
#include "modal.h"
#include "platform/dataset/ClientDataSet.h"
#include "testday.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <vector>

using namespace xh::client;
using xh::test::whenModalOpens;

namespace {

QVariantMap stBillBasketRow(int goodsId, double qty, double stock, double price, const QString &remark = QString())
{
    return {{QStringLiteral("goodsid"), goodsId},         {QStringLiteral("tablecode"), QStringLiteral("CP%1").arg(goodsId)},
            {QStringLiteral("name"), QStringLiteral("产品%1").arg(goodsId)}, {QStringLiteral("qty"), qty},
            {QStringLiteral("stock"), stock},             {QStringLiteral("price"), price},
            {QStringLiteral("remark"), remark}};
}

double stBillLineValue(const xh::data::ClientDataSet &lines, int row, const char *field)
{
    return lines.valueAt(row, lines.fieldIndex(QString::fromLatin1(field))).toDouble();
}

// Edits one line as the grid does: the edit begins, the field changes, the line is posted.
void stBillEditLine(xh::data::ClientDataSet &lines, int row, const char *field, double value)
{
    lines.moveTo(row);
    lines.edit();
    lines.setValue(QString::fromLatin1(field), value);
    QVERIFY(lines.post());
}

} // namespace

class TstStBillForms : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::ImportFixture> f;
    QList<QJsonArray> saves;

    // The entry form of a new bill.
    template <class Form>
    std::unique_ptr<Form> openForm()
    {
        auto form = std::make_unique<Form>();
        form->show();
        QApplication::processEvents();
        return form;
    }
    // The entry form made the editor (viewOnly 0) or viewer of the stored bill.
    template <class Form>
    std::unique_ptr<Form> openEditor(int billId, int viewOnly = 0)
    {
        auto form = std::make_unique<Form>(viewOnly != 0 ? OpenMode::ViewOnly : OpenMode::Edit);
        form->BillId = billId;
        form->show();
        QApplication::processEvents();
        return form;
    }
    double stock(int goods, int store)
    {
        return f->scalar(QStringLiteral("select coalesce(sum(stock), 0) from aa_partstore where goodsid=?1 and storeid=?2"), {goods, store})
            .toDouble();
    }
    double cost(int goods) { return f->scalar(QStringLiteral("select costprice from aa_goods where goodsid=?1"), {goods}).toDouble(); }
    qint64 last(const char *table, const char *key)
    {
        return f->scalar(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(QLatin1String(key), QLatin1String(table))).toLongLong();
    }
    QString headerOf(int save) const
    {
        const QJsonArray h = saves.value(save)[0].toArray();
        QStringList out;
        for (int i : {0, 1, 2, 4, 5, 8})
            out << h[i].toString();
        return out.join(QLatin1Char('|'));
    }

    // The first line of a bill as it holds its figures (fields, each shown by lineFigures) and as
    // its grid shows the one of shownField (none for ""), read before the bill is saved (保存新增)
    // or audited (审核) with a click, no box shown; then both compared with figures, and the
    // stored line of the goods with the bill's state and the same figures ("1/22.9/-0.1/-0.5").
    template <class Form>
    void pressAndCompareLine(Form &form, bool audit, const QStringList &fields, const QString &shownField, const QString &figures,
                             const char *table, const char *key, int goods)
    {
        const QString held = xh::test::lineFigures(*form.ClientDataSet2, 0, fields);
        const QString shown = shownField.isEmpty() ? QString() : form.DBGridEh2->shownText(0, form.DBGridEh2->columnOf(shownField));
        xh::test::clickWithNoBox<xh::test::Boxes>(audit ? form.BitBtn2 : form.BitBtn1);
        QCOMPARE(held, figures);
        if (!shownField.isEmpty())
            QCOMPARE(shown, figures.split(QLatin1Char(' ')).value(fields.indexOf(shownField)));
        QStringList stored{QStringLiteral("(select billstate from %1 where %2=?1)").arg(QLatin1String(table), QLatin1String(key))};
        stored << fields;
        QCOMPARE(f->scalar(QStringLiteral("select %1 from %2detail where %3=?1 and goodsid=?2")
                               .arg(stored.join(QStringLiteral(" || '/' || ")), QLatin1String(table), QLatin1String(key)),
                           {last(table, key), goods})
                     .toString(),
                 QString::number(audit ? 1 : 0) + QLatin1Char('/') + QString(figures).replace(QLatin1Char(' '), QLatin1Char('/')));
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::ImportFixture>();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                saves << params;
        });
        QVERIFY(stock(12, 2) >= 3);
        // Materials of the decimal figures below, each of its own bill: cost prices of 12 with
        // 100 in stock (adjustments), a book of 23 (counts), 5 at 2.5 and at 0.1 (one count of
        // two), 10 to move (a transfer).
        f->db().execScript(QStringLiteral(
            "insert into aa_goods (goodsid, tablecode, name, unitid, costprice, goodsflag) values "
            "(7801, 'TJ7801', '调价甲', 4, 12, 2), (7802, 'TJ7802', '调价乙', 4, 12, 2), (7803, 'TJ7803', '调价丙', 4, 12, 2), "
            "(7804, 'TJ7804', '调价丁', 4, 12, 2), (7805, 'TJ7805', '调价戊', 4, 12, 2), "
            "(7811, 'PD7811', '盘点甲', 4, 5, 2), (7812, 'PD7812', '盘点乙', 4, 5, 2), (7813, 'PD7813', '盘点丙', 4, 2.5, 2), "
            "(7814, 'PD7814', '盘点丁', 4, 0.1, 2), (7821, 'DB7821', '调拨甲', 4, 3, 2), (7806, 'TJ7806', '调价己', 4, 255, 2), "
            "(7815, 'PD7815', '盘点戊', 4, 2, 2), (7822, 'DB7822', '调拨乙', 4, 3, 2);"
            "insert into aa_partstore (goodsid, storeid, stock) values (7801, 2, 100), (7802, 2, 100), (7803, 2, 100), "
            "(7804, 2, 100), (7805, 2, 100), (7811, 2, 23), (7812, 2, 23), (7813, 2, 5), (7814, 2, 5), (7821, 2, 10), (7806, 2, 2), "
            "(7815, 2, 4), (7822, 2, 10);"));
    }
    void cleanupTestCase()
    {
        f->dm.ShareConn().setCallObserver({});
        f.reset();
    }
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        signIn().DefaultSalesman = false;
        // The account set's places of amounts, as a sign-in reads them: the server checks every
        // line's amount by them.
        signIn().AmtPoint = 2;
        saves.clear();
    }

    // Each button of the entry forms and editors tests the right of the kind's entry module:
    // without it the refusal names the module and the action, and nothing is sent.
    void rightsOfTheButtons()
    {
        signIn().CurrentOperatorRoles.clear();
        signIn().CurrentOperatorRights = QStringLiteral("1500503,1500703,1500903");
        const auto refusal = [](const char *module, const char *action) {
            return RightToAddText(QStringLiteral("仓库管理->") + QString::fromUtf8(module), QString::fromUtf8(action));
        };
        std::vector<std::unique_ptr<StockBillForm>> forms;
        forms.push_back(openForm<TForm_ST_Allot>());
        forms.push_back(openForm<TForm_ST_Bal>());
        forms.push_back(openForm<TForm_ST_Adjust>());
        const char *modules[] = {"调拨开单", "盘点开单", "调价开单"};
        for (size_t i = 0; i < forms.size(); ++i) {
            StockBillForm &form = *forms[i];
            QVERIFY(!form.CheckBoxPrint->isEnabled());
            xh::test::Boxes boxes;
            form.BitBtn1->click();
            form.BitBtn2->click();
            QCOMPARE(boxes.shown, (QStringList{refusal(modules[i], "新增"), refusal(modules[i], "审核")}));
        }
        // The editor of a stored transfer asks for 修改.
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        auto form = openForm<TForm_ST_Allot>();
        form->setLookupValue(form->BoxOutStore, 2, QStringLiteral("材料仓"));
        form->setLookupValue(form->BoxInStore, 1, QStringLiteral("主仓库"));
        QVERIFY(form->AddBasketRow(stBillBasketRow(12, 1, 0, 4)));
        form->BitBtn1->click();
        signIn().CurrentOperatorRoles.clear();
        auto editor = openEditor<TForm_ST_Allot>(int(last("st_allot", "allotid")));
        saves.clear();
        xh::test::Boxes boxes;
        editor->BitBtn1->click();
        QCOMPARE(boxes.shown, QStringList{refusal("调拨开单", "修改")});
        QCOMPARE(saves.size(), 0);
        QCOMPARE(editor->Saved, 0);
    }

    // --- 调拨单 -----------------------------------------------------------------------------------

    // The refusals send nothing; 审核 moves the lines from 调出仓库 into 调入仓库; 反审核 of the
    // bill ticked in 调拨查询 moves them back, no movement left.
    void transferMovesStockBetweenWarehouses()
    {
        const double out0 = stock(12, 2), in0 = stock(12, 1);
        auto form = openForm<TForm_ST_Allot>();
        QCOMPARE(form->Edit1->text().isEmpty(), false);
        {
            xh::test::Boxes boxes;
            form->SpeedButton1->click();
            form->setLookupValue(form->BoxOutStore, 2, QStringLiteral("材料仓"));
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, (QStringList{"请先选择调出仓库！", "调入仓库不能为空，请重新选择！"}));
            QCOMPARE(QApplication::focusWidget(), form->BoxInStore);
        }
        QVERIFY(form->AddBasketRow(stBillBasketRow(12, 2, 0, 4, QStringLiteral("原备注"))));
        QVERIFY(form->AddBasketRow(stBillBasketRow(12, 1, 0, 99, QStringLiteral("另一个"))));
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QCOMPARE(lines.recordCount(), 1);
        QCOMPARE(stBillLineValue(lines, 0, "qty"), 3.0);
        QCOMPARE(stBillLineValue(lines, 0, "price"), 4.0);
        QCOMPARE(stBillLineValue(lines, 0, "amt"), 12.0);
        QCOMPARE(lines.valueAt(0, lines.fieldIndex(QStringLiteral("remark"))).toString(), QStringLiteral("原备注"));
        {
            // Into the warehouse it leaves: refused before anything is sent.
            xh::test::Boxes boxes;
            form->setLookupValue(form->BoxInStore, 2, QStringLiteral("材料仓"));
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{"调出仓库与调入仓库不能相同，请重新选择！"});
            QCOMPARE(saves.size(), 0);
        }
        form->setLookupValue(form->BoxInStore, 1, QStringLiteral("主仓库"));
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList());
        }
        QCOMPARE(saves.size(), 1);
        QCOMPARE(headerOf(0), QStringLiteral("2|1|1|allotid|billdate,opid,billtype,outstoreid,instoreid|1"));
        const qint64 id = last("st_allot", "allotid");
        QCOMPARE(f->scalar(QStringLiteral("select billstate from st_allot where allotid=?1"), {id}).toInt(), 1);
        QCOMPARE(stock(12, 2), out0 - 3);
        QCOMPARE(stock(12, 1), in0 + 3);
        // The window starts the next bill.
        QCOMPARE(form->OutStoreId + form->InStoreId, 0);
        QCOMPARE(lines.recordCount(), 0);

        TForm_ST_Allot_Query1 list;
        list.show();
        QApplication::processEvents();
        const QString code = f->scalar(QStringLiteral("select billcode from st_allot where allotid=?1"), {id}).toString();
        int row = -1;
        for (int r = 0; r < list.listRowCount(); ++r)
            if (list.fieldText(r, QStringLiteral("billcode")) == code)
                row = r;
        QVERIFY(row >= 0);
        QCOMPARE(list.fieldText(row, QStringLiteral("by_outstore")), QStringLiteral("材料仓"));
        list.setTicked(row, true);
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(list.ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{"询问|是否确定反审核？"});
        }
        QCOMPARE(stock(12, 2), out0);
        QCOMPARE(stock(12, 1), in0);
        QCOMPARE(f->count(QStringLiteral("st_move"), QStringLiteral("billtable='st_allot' and billid=%1").arg(id)), 0);
    }

    // The editor: the bill type shown and fixed; 保存 sends what changed, nothing when nothing
    // did; its own warehouse refused; a viewer cannot save.
    void transferEditorSavesWhatChanged()
    {
        auto form = openForm<TForm_ST_Allot>();
        form->setLookupValue(form->BoxOutStore, 2, QStringLiteral("材料仓"));
        form->setLookupValue(form->BoxInStore, 1, QStringLiteral("主仓库"));
        QVERIFY(form->AddBasketRow(stBillBasketRow(12, 1, 0, 4)));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        const qint64 id = last("st_allot", "allotid");
        saves.clear();

        auto viewer = openEditor<TForm_ST_Allot>(int(id), 1);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("单据明细"));
        QVERIFY(!viewer->BitBtn1->isEnabled() && !viewer->BitBtn2->isEnabled());
        QCOMPARE(viewer->BoxInStore->currentText(), QStringLiteral("主仓库"));

        auto editor = openEditor<TForm_ST_Allot>(int(id));
        QVERIFY(!editor->BoxBillType->isEnabled());
        QCOMPARE(editor->BoxBillType->currentText(), QStringLiteral("正常调拨"));
        QVERIFY(editor->BitBtn1->isEnabled());
        {
            xh::test::Boxes boxes;
            editor->setLookupValue(editor->BoxInStore, 2, QStringLiteral("材料仓"));
            QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{"调出仓库与调入仓库不能相同，请重新选择！"});
        }
        editor->setLookupValue(editor->BoxInStore, 1, QStringLiteral("主仓库"));
        QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
        QCOMPARE(saves.size(), 0);
        QCOMPARE(editor->Saved, 1);

        auto again = openEditor<TForm_ST_Allot>(int(id));
        again->Edit2->setText(QStringLiteral("改'过"));
        stBillEditLine(*again->ClientDataSet2, 0, "qty", 2);
        QTest::mouseClick(again->BitBtn1, Qt::LeftButton);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(headerOf(0), QStringLiteral("2|1|2|allotid||0"));
        QCOMPARE(saves[0][0].toArray()[6].toString(), QStringLiteral("remark='改''过'"));
        QCOMPARE(f->scalar(QStringLiteral("select remark || '/' || (select qty || '/' || amt from st_allotdetail where allotid=?1) "
                                          "from st_allot where allotid=?1"),
                           {id})
                     .toString(),
                 QStringLiteral("改'过/2/8"));
    }

    // --- 盘点单 -----------------------------------------------------------------------------------

    // A picked line counts the stock; the difference and its value follow the count, to four
    // places whatever the account set rounds amounts to; picking the product again asks before a
    // typed count is replaced.
    void stocktakingDifferencesAndPickingAgain()
    {
        auto form = openForm<TForm_ST_Bal>();
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, (QStringList{"请先选择盘点仓库！", "盘点仓库不能为空，请重新选择！"}));
        }
        xh::test::typeNameAndLeave(form->BoxOutStore, QStringLiteral("材料仓"));
        // 5 of each in stock, at 2.5 and at 0.1.
        const QString first = QStringLiteral("PD7813"), second = QStringLiteral("PD7814");
        for (const QString &code : {first, second})
            QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select2>(form->SpeedButton1, code, QString()));
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QCOMPARE(lines.recordCount(), 2);
        QCOMPARE(xh::test::lineFigures(lines, 0, {"accqty", "qty", "plqty"}), QStringLiteral("5 5 0"));
        const struct {
            int row;
            const char *count, *difference; // 盘点数量 typed; 盈亏数量 and 盈亏金额
        } cases[] = {{0, "3", "-2 -5"}, {1, "3.3", "-1.7 -0.17"}, {1, "5.07", "0.07 0.007"}};
        for (const auto &c : cases) {
            xh::test::typeIntoLineCell(form->DBGridEh2, c.row, QStringLiteral("qty"), QString::fromLatin1(c.count));
            QCOMPARE(xh::test::lineFigures(lines, c.row, {"plqty", "plamt"}), QString::fromLatin1(c.difference));
        }
        {
            xh::test::Boxes no(xh::client::DialogAnswer::No);
            QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select2>(form->SpeedButton1, first, QString()));
            QCOMPARE(no.shown, QStringList{"询问|产品【盘点丙】已在盘点明细中，盘点数量为3，是否改为库存数量5？"});
            QCOMPARE(xh::test::lineFigures(lines, 0, {"qty"}), QStringLiteral("3"));
        }
        {
            // The stock moved to 6 meanwhile.
            f->db().exec(QStringLiteral("update aa_partstore set stock=6 where goodsid=7813 and storeid=2"));
            xh::test::Boxes yes;
            QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select2>(form->SpeedButton1, first, QString()));
            QCOMPARE(yes.shown, QStringList{"询问|产品【盘点丙】已在盘点明细中，盘点数量为3，是否改为库存数量6？"});
            QCOMPARE(xh::test::lineFigures(lines, 0, {"qty", "accqty"}), QStringLiteral("6 5"));
            // Counted as the stock says: nothing to lose, nothing asked.
            QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select2>(form->SpeedButton1, first, QString()));
            QCOMPARE(yes.shown.size(), 1);
        }
        QCOMPARE(lines.recordCount(), 2);
    }

    // 从盘点机导入 then 从Excel导入 through their dialogs: the sheet's count of a product the
    // file brought replaces it, the quote in a cell finds its product; 审核 posts each
    // difference into the counted warehouse and 反审核 takes it back.
    void importsMergeIntoOneCount()
    {
        // 户外喷绘 (a project in the demo) is counted here as a material: a project holds no
        // stock, and a stocktaking of one is refused.
        f->db().exec(QStringLiteral("update aa_goods set goodsflag=2 where goodsid=1"));
        const auto asBefore = qScopeGuard([this] { f->db().exec(QStringLiteral("update aa_goods set goodsflag=1 where goodsid=1")); });
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("counts.txt"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("123,3\r\nA'B,2\r\n");
        }
        setFileAnswerer([path](const FileRequest &r) {
            return QStringList{r.filter.contains(QStringLiteral("*.txt")) ? path : xh::test::ImportFixture::fixture(QStringLiteral("stocktake.xls"))};
        });
        const auto restore = qScopeGuard([] { setFileAnswerer({}); });
        auto form = openForm<TForm_ST_Bal>();
        form->setLookupValue(form->BoxOutStore, 2, QStringLiteral("材料仓"));
        xh::test::Boxes boxes; // a box on the way is a failure, never a window waiting for a click
        bool seen = false;
        // Each dialog is driven as the operator would, then closed with 退出.
        whenModalOpens<QDialog>(
            [](QDialog *dialog) {
                auto *d = qobject_cast<TForm_AA_InToData_Txt1 *>(dialog);
                QVERIFY(d);
                QCOMPARE(d->StoreId, 2);
                d->SpeedButton1->click();
                d->BitBtn2->click();
                QCOMPARE(d->ErrorLines(), QStringList());
                d->BitBtn4->click();
            },
            &seen);
        form->N6->trigger();
        QVERIFY(seen);
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        whenModalOpens<QDialog>(
            [](QDialog *dialog) {
                auto *d = qobject_cast<TForm_AA_InToData_Excel3 *>(dialog);
                QVERIFY(d);
                QCOMPARE(d->ImportType, 8);
                d->SpeedButton1->click();
                d->ComboBox1->setCurrentIndex(d->ComboBox1->findText(QStringLiteral("盘点")));
                d->BitBtn2->click();
                d->BitBtn2->click();
                QVERIFY(d->SuccessLines().contains(QStringLiteral("导入成功！行(6)")));
                d->BitBtn4->click();
            },
            &seen);
        form->Excel2->trigger();
        QVERIFY(seen);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('/'))));
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QStringList got;
        for (int r = 0; r < lines.recordCount(); ++r) {
            QStringList l;
            for (const char *field : {"goodsid", "accqty", "qty", "plqty", "plamt", "accamt"})
                l << QString::number(stBillLineValue(lines, r, field));
            got << l.join(QLatin1Char('|'));
        }
        // 31 from the file only; 30 (code A'B) counted 2 by the file, 0 by the sheet; 1 from the sheet.
        QCOMPARE(got, (QStringList{"31|40|3|-37|-92.5|100", "30|5|0|-5|-50|50", "1|7|12|5|0|0"}));

        const double s31 = stock(31, 2), s30 = stock(30, 2), s1 = stock(1, 2);
        saves.clear();
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(headerOf(0), QStringLiteral("2|2|1|balid|billdate,opid,storeid|1"));
        const qint64 id = last("st_bal", "balid");
        QCOMPARE(stock(31, 2), s31 - 37);
        QCOMPARE(stock(30, 2), s30 - 5);
        QCOMPARE(stock(1, 2), s1 + 5);
        QCOMPARE(SendBillListRequest(BillListRequest{BillListMethod::NoPassDel, StocktakingBillKind().module, StocktakingBillKind().kind, 0, QString()}, id), QString());
        QCOMPARE(stock(31, 2), s31);
        QCOMPARE(stock(30, 2), s30);
        QCOMPARE(stock(1, 2), s1);

        // The editor shows the warehouse fixed and saves the header by the day.
        auto editor = openEditor<TForm_ST_Bal>(int(id));
        QVERIFY(!editor->BoxOutStore->isEnabled());
        QVERIFY(editor->SpeedButton2->isHidden());
        QCOMPARE(editor->ClientDataSet2->recordCount(), 3);
        saves.clear();
        editor->Edit2->setText(QStringLiteral("复盘"));
        QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves[0][0].toArray()[6].toString(), QStringLiteral("remark='复盘'"));
        QCOMPARE(editor->Saved, 1);
    }

    // A count of 材料仓 saved, 5 of the counted product moved out to 主仓库 before its audit: 审核
    // leaves the warehouse at the count, and the audited bill shows the book quantity its
    // difference was posted against beside the one of the count (盘点时帐面, not shown while the
    // bill waits); 反审核 puts the stock back.
    void anAuditedCountShowsTheStockOfItsAuditAndOfTheCount()
    {
        const double counted = stock(12, 2), main0 = stock(12, 1);
        QVERIFY(counted >= 10);
        auto form = openForm<TForm_ST_Bal>();
        form->setLookupValue(form->BoxOutStore, 2, QStringLiteral("材料仓"));
        QVERIFY(form->AddBasketRow(stBillBasketRow(12, 1, counted, 3.5)));
        stBillEditLine(*form->ClientDataSet2, 0, "qty", counted - 2);
        QVERIFY(form->DBGridEh2->columnOf(QStringLiteral("countaccqty")) < 0);
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList());
        }
        const qint64 id = last("st_bal", "balid");
        const auto shown = [&](int viewOnly) {
            auto viewer = openEditor<TForm_ST_Bal>(int(id), viewOnly);
            const xh::data::ClientDataSet &lines = *viewer->ClientDataSet2;
            QStringList out;
            for (const char *field : {"countaccqty", "accqty", "qty", "plqty"})
                out << (viewer->DBGridEh2->columnOf(QString::fromLatin1(field)) < 0 ? QStringLiteral("-")
                                                                                   : QString::number(stBillLineValue(lines, 0, field)));
            return out.join(QLatin1Char(' '));
        };
        const QString n = QString::number(counted), less = QString::number(counted - 2);
        QCOMPARE(shown(0), QStringLiteral("- %1 %2 -2").arg(n, less));

        auto transfer = openForm<TForm_ST_Allot>();
        transfer->setLookupValue(transfer->BoxOutStore, 2, QStringLiteral("材料仓"));
        transfer->setLookupValue(transfer->BoxInStore, 1, QStringLiteral("主仓库"));
        QVERIFY(transfer->AddBasketRow(stBillBasketRow(12, 5, 0, 3.5)));
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(transfer->BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList());
        }
        QCOMPARE(stock(12, 2), counted - 5);

        const BillListRequest audit{BillListMethod::ListAudit, StocktakingBillKind().module, StocktakingBillKind().kind, 0, QStringLiteral("balid")};
        QCOMPARE(SendBillListRequest(audit, id), QString());
        QCOMPARE(stock(12, 2), counted - 2);
        QCOMPARE(shown(1), QStringLiteral("%1 %2 %3 3").arg(n, QString::number(counted - 5), less));

        QCOMPARE(SendBillListRequest(BillListRequest{BillListMethod::NoPassDel, StocktakingBillKind().module, StocktakingBillKind().kind, 0, QString()}, id),
                 QString());
        QCOMPARE(stock(12, 2), counted - 5);
        QCOMPARE(stock(12, 1), main0 + 5);
        QCOMPARE(shown(0), QStringLiteral("- %1 %2 -2").arg(n, less));
    }

    // --- 调价单 -----------------------------------------------------------------------------------

    // The price rule on lines edited as the grid edits them, the bill ratio over every line,
    // then 审核 setting each product's cost price and 反审核 restoring it.
    void adjustmentPricesAndCost()
    {
        auto form = openForm<TForm_ST_Adjust>();
        QCOMPARE(form->Edit8->text(), QStringLiteral("1"));
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QVERIFY(form->AddBasketRow(stBillBasketRow(12, 1, 0, 10))); // no stock: no line
        QCOMPARE(lines.recordCount(), 0);
        QVERIFY(form->AddBasketRow(stBillBasketRow(12, 1, 5, 10)));
        QVERIFY(form->AddBasketRow(stBillBasketRow(13, 1, 2, 3)));
        QVERIFY(form->AddBasketRow(stBillBasketRow(14, 1, 5, 10)));
        QCOMPARE(stBillLineValue(lines, 0, "oldprice"), 10.0);
        QCOMPARE(stBillLineValue(lines, 0, "disc"), 1.0);
        QCOMPARE(stBillLineValue(lines, 0, "newprice"), 10.0);
        QCOMPARE(stBillLineValue(lines, 0, "plamt"), 0.0);
        const struct {
            int row;
            const char *field;
            double value, disc, newPrice, plamt;
        } cases[] = {{0, "newprice", 12, 1.2, 12, 10}, {1, "newprice", 10, 3.3333, 10, 14}, {2, "disc", 0.9, 0.9, 9, -5}};
        for (const auto &c : cases) {
            stBillEditLine(lines, c.row, c.field, c.value);
            QCOMPARE(stBillLineValue(lines, c.row, "disc"), c.disc);
            QCOMPARE(stBillLineValue(lines, c.row, "newprice"), c.newPrice);
            QCOMPARE(stBillLineValue(lines, c.row, "plamt"), c.plamt);
        }
        // Picked again: the book quantity is the new stock; the prices stay.
        QVERIFY(form->AddBasketRow(stBillBasketRow(14, 1, 4, 99)));
        QCOMPARE(stBillLineValue(lines, 2, "accqty"), 4.0);
        QCOMPARE(stBillLineValue(lines, 2, "newprice"), 9.0);
        QCOMPARE(stBillLineValue(lines, 2, "plamt"), -4.0);
        // The bill ratio re-prices every line; the current line stays.
        lines.moveTo(1);
        form->Edit8->setText(QStringLiteral("0.5"));
        QCOMPARE(lines.currentRow(), 1);
        for (int r = 0; r < 3; ++r)
            QCOMPARE(stBillLineValue(lines, r, "newprice"), stBillLineValue(lines, r, "oldprice") * 0.5);
        // No figure: nothing while typing; leaving the box refuses it in its caption with the text
        // kept (never made 1); a figure typed over it re-prices the lines.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        {
            xh::test::Boxes boxes;
            xh::test::typeOver(form->Edit8, QStringLiteral("x"));
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("调价比率不是有效的数字，请重新输入！")});
            QCOMPARE(form->Edit8->text(), QStringLiteral("x"));
            QCOMPARE(stBillLineValue(lines, 0, "disc"), 0.5);
        }
        xh::test::typeOver(form->Edit8, QStringLiteral("1"));
        QCOMPARE(form->Edit8->text(), QStringLiteral("1"));
        QCOMPARE(stBillLineValue(lines, 1, "newprice"), 3.0);
        stBillEditLine(lines, 0, "newprice", 11);

        const double c12 = cost(12), c13 = cost(13), c14 = cost(14);
        saves.clear();
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(headerOf(0), QStringLiteral("2|5|1|adjustid|billdate,opid,disc|1"));
        QCOMPARE(saves[0][0].toArray()[6].toString().section(QLatin1Char(','), 2), QStringLiteral("1"));
        const qint64 id = last("st_adjust", "adjustid");
        QCOMPARE(cost(12), 11.0);
        QCOMPARE(cost(13), 3.0);
        QCOMPARE(cost(14), 10.0);
        QCOMPARE(SendBillListRequest(BillListRequest{BillListMethod::NoPassDel, AdjustmentBillKind().module, AdjustmentBillKind().kind, 0, QString()}, id), QString());
        QCOMPARE(cost(12), c12);
        QCOMPARE(cost(13), c13);
        QCOMPARE(cost(14), c14);
    }

    // The lines show the cost price and the amount as they keep them, with at least the account's
    // amount decimals (178.9091 as 178.9091, never rounded to a figure unlike the one kept); the
    // new price as typed; 自动 shows them as kept.
    void adjustmentLinesShowCostsInTheAccountsDecimals()
    {
        const int before = signIn().AmtPoint;
        const auto restore = qScopeGuard([before] { signIn().AmtPoint = before; });
        signIn().AmtPoint = 2;
        auto form = openForm<TForm_ST_Adjust>();
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QVERIFY(form->AddBasketRow(stBillBasketRow(12, 1, 21, 178.9091)));
        stBillEditLine(lines, 0, "newprice", 200.5);
        BillLineGrid *grid = form->DBGridEh2;
        const auto shown = [&](const char *field) { return grid->shownText(0, grid->columnOf(QString::fromLatin1(field))); };
        QCOMPARE(shown("oldprice"), QStringLiteral("178.9091"));
        QCOMPARE(shown("plamt"), QStringLiteral("453.4089"));
        QCOMPARE(shown("newprice"), QStringLiteral("200.5"));
        QCOMPARE(shown("accqty"), QStringLiteral("21"));
        QCOMPARE(stBillLineValue(lines, 0, "oldprice"), 178.9091);
        QCOMPARE(stBillLineValue(lines, 0, "plamt"), 453.4089);
        signIn().AmtPoint = -1;
        auto other = openForm<TForm_ST_Adjust>();
        QVERIFY(other->AddBasketRow(stBillBasketRow(12, 1, 21, 178.9091)));
        QCOMPARE(other->DBGridEh2->shownText(0, other->DBGridEh2->columnOf(QStringLiteral("oldprice"))), QStringLiteral("178.9091"));
    }

    // A bill whose line deviates from the bill ratio: the viewer shows the stored prices and
    // changes nothing; the editor saves its header (the ratio among it) and reports it.
    void adjustmentEditorShowsAndSavesWhatIsStored()
    {
        auto form = openForm<TForm_ST_Adjust>();
        QVERIFY(form->AddBasketRow(stBillBasketRow(12, 1, 5, 10)));
        stBillEditLine(*form->ClientDataSet2, 0, "disc", 0.8);
        form->Edit2->setText(QStringLiteral("原"));
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        const qint64 id = last("st_adjust", "adjustid");
        QCOMPARE(f->scalar(QStringLiteral("select disc || '/' || (select disc || '/' || newprice from st_adjustdetail where adjustid=?1) "
                                          "from st_adjust where adjustid=?1"),
                           {id})
                     .toString(),
                 QStringLiteral("1/0.8/8"));
        saves.clear();

        for (int viewOnly : {1, 0}) {
            auto editor = openEditor<TForm_ST_Adjust>(int(id), viewOnly);
            QCOMPARE(editor->Edit8->text(), QStringLiteral("1"));
            QCOMPARE(stBillLineValue(*editor->ClientDataSet2, 0, "disc"), 0.8);
            QCOMPARE(stBillLineValue(*editor->ClientDataSet2, 0, "newprice"), 8.0);
            QVERIFY(!editor->ClientDataSet2->hasChanges());
            QCOMPARE(editor->BitBtn1->isEnabled(), viewOnly == 0);
            editor->close();
        }
        auto editor = openEditor<TForm_ST_Adjust>(int(id));
        QTest::mouseClick(editor->BitBtn1, Qt::LeftButton); // nothing changed: nothing sent
        QCOMPARE(saves.size(), 0);
        QCOMPARE(editor->Saved, 1);

        auto changed = openEditor<TForm_ST_Adjust>(int(id));
        changed->DateTimePicker1->setDate(xh::test::testDay().addDays(-1));
        changed->Edit2->setText(QStringLiteral("改"));
        changed->Edit8->setText(QStringLiteral("1.1"));
        QTest::mouseClick(changed->BitBtn1, Qt::LeftButton);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(changed->Saved, 1);
        QCOMPARE(f->scalar(QStringLiteral("select billdate || '/' || disc || '/' || remark || '/' || "
                                          "(select round(newprice, 4) from st_adjustdetail where adjustid=?1) from st_adjust where adjustid=?1"),
                           {id})
                     .toString(),
                 xh::test::testDay().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("/1.1/改/11.0"));
        // A ratio typed as no number and saved by the accelerator (the box is not left, so
        // its leave rule never ran): refused, nothing sent.
        auto refused = openEditor<TForm_ST_Adjust>(int(id));
        QApplication::setActiveWindow(refused.get());
        QVERIFY(QTest::qWaitForWindowActive(refused.get()));
        {
            xh::test::Boxes boxes;
            xh::test::typeOver(refused->Edit8, QStringLiteral("1.2x"), false);
            xh::test::press(refused->BitBtn1, xh::test::PressedBy::Key);
            QTRY_COMPARE(boxes.shown, QStringList{QStringLiteral("调价比率不是有效的数字，请重新输入！")});
        }
        QCOMPARE(saves.size(), 1);
        QCOMPARE(refused->Saved, 0);
    }

    // --- Decimal figures, as a user enters them ----------------------------------------------

    // An adjustment of a cost of 12 by a ratio of 1.2, typed into the line or into the bill's
    // box, or by the new price 14.4 typed: the line shows and the save sends 14.4 and a
    // difference of 240 on the 100 in stock, exactly as the books reckon them; 保存新增 stores
    // the bill, 审核 sets the cost price.
    void adjustmentByADecimalRatioOrPrice_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typedInto"); // a line column, or Edit8 (the bill's ratio)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("audit");        // 审核, else 保存新增
        QTest::newRow("ratio in the line, 保存新增") << "TJ7801" << "disc" << "1.2" << false;
        QTest::newRow("ratio in the line, 审核") << "TJ7802" << "disc" << "1.2" << true;
        QTest::newRow("new price in the line, 保存新增") << "TJ7803" << "newprice" << "14.4" << false;
        QTest::newRow("new price in the line, 审核") << "TJ7804" << "newprice" << "14.4" << true;
        QTest::newRow("ratio of the bill, 审核") << "TJ7805" << "Edit8" << "1.2" << true;
    }
    void adjustmentByADecimalRatioOrPrice()
    {
        QFETCH(QString, code);
        QFETCH(QString, typedInto);
        QFETCH(QString, typed);
        QFETCH(bool, audit);
        const int goods = f->scalar(QStringLiteral("select goodsid from aa_goods where tablecode=?1"), {code}).toInt();
        auto form = openForm<TForm_ST_Adjust>();
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select1>(form->SpeedButton1, code, QString()));
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QCOMPARE(xh::test::lineFigures(lines, 0, {"accqty", "oldprice", "disc", "newprice"}), QStringLiteral("100 12 1 12"));
        if (typedInto == QLatin1String("Edit8"))
            xh::test::typeOver(form->Edit8, typed);
        else
            xh::test::typeIntoLineCell(form->DBGridEh2, 0, typedInto, typed);
        pressAndCompareLine(*form, audit, {"disc", "newprice", "plamt"}, QStringLiteral("newprice"), QStringLiteral("1.2 14.4 240"),
                            "st_adjust", "adjustid", goods);
        QCOMPARE(cost(goods), audit ? 14.4 : 12.0);
    }

    // A count of 22.9 against a book of 23: the line shows a difference of -0.1 (and -0.5 at
    // the cost price of 5), 保存新增 stores it, 审核 leaves the warehouse at the count.
    void stocktakingOfADecimalCount_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("audit");
        QTest::newRow("保存新增") << "PD7811" << false;
        QTest::newRow("审核") << "PD7812" << true;
    }
    void stocktakingOfADecimalCount()
    {
        QFETCH(QString, code);
        QFETCH(bool, audit);
        const int goods = f->scalar(QStringLiteral("select goodsid from aa_goods where tablecode=?1"), {code}).toInt();
        auto form = openForm<TForm_ST_Bal>();
        xh::test::typeNameAndLeave(form->BoxOutStore, QStringLiteral("材料仓"));
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select2>(form->SpeedButton1, code, QString()));
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QCOMPARE(xh::test::lineFigures(lines, 0, {"accqty", "qty", "price"}), QStringLiteral("23 23 5"));
        xh::test::typeIntoLineCell(form->DBGridEh2, 0, QStringLiteral("qty"), QStringLiteral("22.9"));
        pressAndCompareLine(*form, audit, {"qty", "plqty", "plamt"}, QStringLiteral("plqty"), QStringLiteral("22.9 -0.1 -0.5"), "st_bal",
                            "balid", goods);
        QCOMPARE(stock(goods, 2), audit ? 22.9 : 23.0);
    }

    // --- Figures typed that a line's column does not take ------------------------------------

    // A figure typed into a line of 调拨开单, 盘点开单 or 调价开单 is read by its column's rule, the
    // one the server holds the line to (a quantity of stock not below 0 and below the bound of
    // stock, a count not below 0, a ratio not below 0, a new cost price below the bound of
    // prices; four places at most): refused at the cell in the column's title, the text kept in
    // it, and again by 保存新增, which sends nothing — never taken for the server to refuse in a
    // column's name ("明细第1行的数量不正确…", "totalqty的值不正确…").
    void aLineFigureTheColumnRefusesIsRefusedAtTheCell_data()
    {
        QTest::addColumn<QString>("bill"); // allot, bal, adjust
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("盘点数量 99999999999") << "bal" << "qty" << "99999999999" << "盘点数量超出范围（须小于1000000），请重新输入！";
        QTest::newRow("盘点数量 1.23456") << "bal" << "qty" << "1.23456" << "盘点数量最多保留4位小数，请重新输入！";
        QTest::newRow("盘点数量 -5") << "bal" << "qty" << "-5" << "盘点数量不能小于0，请重新输入！";
        QTest::newRow("盘点数量 1,5") << "bal" << "qty" << "1,5" << "盘点数量不是有效的数字，请重新输入！";
        QTest::newRow("调拨数量 1000000") << "allot" << "qty" << "1000000" << "数量超出范围（须小于1000000），请重新输入！";
        QTest::newRow("调拨数量 -5") << "allot" << "qty" << "-5" << "数量必须大于0，请重新输入！";
        QTest::newRow("调拨数量 1e3") << "allot" << "qty" << "1e3" << "数量不是有效的数字，请重新输入！";
        QTest::newRow("调价比率 95%") << "adjust" << "disc" << "95%" << "调价比率不是有效的数字，请重新输入！";
        QTest::newRow("调价比率 -5") << "adjust" << "disc" << "-5" << "调价比率不能小于0，请重新输入！";
        QTest::newRow("调价比率 1.23456") << "adjust" << "disc" << "1.23456" << "调价比率最多保留4位小数，请重新输入！";
        QTest::newRow("调后单价 50000") << "adjust" << "newprice" << "50000" << "调后单价超出范围（须小于50000），请重新输入！";
        QTest::newRow("调后单价 -1") << "adjust" << "newprice" << "-1" << "调后单价不能小于0，请重新输入！";
    }
    void aLineFigureTheColumnRefusesIsRefusedAtTheCell()
    {
        QFETCH(QString, bill);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        std::unique_ptr<StockBillForm> form;
        if (bill == QLatin1String("allot")) {
            auto allot = openForm<TForm_ST_Allot>();
            xh::test::typeNameAndLeave(allot->BoxOutStore, QStringLiteral("材料仓"));
            xh::test::typeNameAndLeave(allot->BoxInStore, QStringLiteral("主仓库"));
            QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select2>(allot->SpeedButton1, QStringLiteral("DB7822"), QString()));
            form = std::move(allot);
        } else if (bill == QLatin1String("bal")) {
            auto bal = openForm<TForm_ST_Bal>();
            xh::test::typeNameAndLeave(bal->BoxOutStore, QStringLiteral("材料仓"));
            QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select2>(bal->SpeedButton1, QStringLiteral("PD7815"), QString()));
            form = std::move(bal);
        } else {
            auto adjust = openForm<TForm_ST_Adjust>();
            QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select1>(adjust->SpeedButton1, QStringLiteral("TJ7806"), QString()));
            form = std::move(adjust);
        }
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        const QString before = xh::test::lineFigures(*form->ClientDataSet2, 0, {field});
        xh::test::Boxes boxes;
        saves.clear();
        xh::test::typeIntoLineCell(form->DBGridEh2, 0, field, typed);
        xh::test::refusedInItsCellAndBySave(form->DBGridEh2, form->BitBtn1, boxes, typed, refusal);
        QCOMPARE(saves.size(), 0);
        QCOMPARE(xh::test::lineFigures(*form->ClientDataSet2, 0, {field}), before);
    }

    // 调价比率 of the bill typed key by key over a cost price of 255: the lines follow each figure
    // the box takes, reckoned exactly (1.2345 makes 314.7975, never a double's tail); "1.23456",
    // a figure of five places, is none: the lines go back to the ratio the box held before it
    // was typed into (1), never keeping one it does not hold, and leaving the box refuses it in
    // its caption with the text kept. "95%", "-5" and "1e3" likewise (the 9 and 95 on the way
    // undone), never made 1 in the box. 调后单价's editor opens on the figure the line holds; a
    // ratio of four places is saved as typed and the new price read back as reckoned.
    void theBillRatioIsTakenAsTypedOrRefused()
    {
        auto form = openForm<TForm_ST_Adjust>();
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select1>(form->SpeedButton1, QStringLiteral("TJ7806"), QString()));
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QCOMPARE(xh::test::lineFigures(lines, 0, {"accqty", "oldprice", "disc", "newprice"}), QStringLiteral("2 255 1 255"));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        xh::test::Boxes boxes;
        const struct {
            const char *typed, *refusal, *line; // the line's disc, newprice and plamt once left
        } cases[] = {{"1.23456", "调价比率最多保留4位小数，请重新输入！", "1 255 0"},
                     {"95%", "调价比率不是有效的数字，请重新输入！", "1 255 0"},
                     {"-5", "调价比率不能小于0，请重新输入！", "1 255 0"},
                     {"1e3", "调价比率不是有效的数字，请重新输入！", "1 255 0"}};
        for (const auto &c : cases) {
            boxes.shown.clear();
            xh::test::typeOver(form->Edit8, QString::fromLatin1(c.typed));
            QCOMPARE(boxes.shown, QStringList{QString::fromUtf8(c.refusal)});
            QCOMPARE(form->Edit8->text(), QString::fromLatin1(c.typed));
            QTRY_COMPARE(QApplication::focusWidget(), form->Edit8);
            QCOMPARE(xh::test::lineFigures(lines, 0, {"disc", "newprice", "plamt"}), QString::fromLatin1(c.line));
        }
        // 1.2345 again: the editor of 调后单价 opens on the line's figure.
        boxes.shown.clear();
        xh::test::typeOver(form->Edit8, QStringLiteral("1.2345"));
        QCOMPARE(boxes.shown, QStringList());
        BillLineGrid *grid = form->DBGridEh2;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, xh::test::lineCellCentre(grid, 0, QStringLiteral("newprice")));
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && grid->isAncestorOf(editor));
        QCOMPARE(editor->text(), QStringLiteral("314.7975"));
        QTest::keyClick(editor, Qt::Key_Escape);
        xh::test::typeOver(form->Edit8, QStringLiteral("1.2346"));
        QCOMPARE(grid->shownText(0, grid->columnOf(QStringLiteral("newprice"))), QStringLiteral("314.823"));
        saves.clear();
        xh::test::clickWithNoBox<xh::test::Boxes>(form->BitBtn1);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(f->scalar(QStringLiteral("select disc || '/' || (select disc || '/' || newprice || '/' || plamt from st_adjustdetail "
                                          "where adjustid=?1) from st_adjust where adjustid=?1"),
                           {last("st_adjust", "adjustid")})
                     .toString(),
                 QStringLiteral("1.2346/1.2346/314.823/119.646"));
    }

    // No line keeps a ratio the box does not hold once it is left. "95%" typed key by key over a
    // ratio of 0.9 the box was left with: 9 and 95 re-price the lines as typed, "%" makes the text
    // no ratio and puts every line back at 0.9 (the line's own price too); leaving the box refuses
    // the text where it was typed. Emptied and left, the box holds "1" and every line is priced
    // at 1, which the save stores.
    void aRatioTheBoxDoesNotHoldLeavesNoLine()
    {
        auto form = openForm<TForm_ST_Adjust>();
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select1>(form->SpeedButton1, QStringLiteral("TJ7806"), QString()));
        xh::data::ClientDataSet &lines = *form->ClientDataSet2;
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        xh::test::Boxes boxes;
        xh::test::typeOver(form->Edit8, QStringLiteral("0.9"));
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(xh::test::lineFigures(lines, 0, {"disc", "newprice", "plamt"}), QStringLiteral("0.9 229.5 -51"));

        QTest::mouseClick(form->Edit8, Qt::LeftButton);
        QTest::keyClick(form->Edit8, Qt::Key_A, Qt::ControlModifier);
        xh::test::typeText(form->Edit8, QStringLiteral("95"));
        QCOMPARE(xh::test::lineFigures(lines, 0, {"disc", "newprice", "plamt"}), QStringLiteral("95 24225 47940"));
        xh::test::typeText(form->Edit8, QStringLiteral("%"));
        QCOMPARE(xh::test::lineFigures(lines, 0, {"disc", "newprice", "plamt"}), QStringLiteral("0.9 229.5 -51"));
        QTest::keyClick(form->Edit8, Qt::Key_Tab);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("调价比率不是有效的数字，请重新输入！")});
        QCOMPARE(form->Edit8->text(), QStringLiteral("95%"));
        QTRY_COMPARE(QApplication::focusWidget(), form->Edit8);
        QCOMPARE(xh::test::lineFigures(lines, 0, {"disc", "newprice", "plamt"}), QStringLiteral("0.9 229.5 -51"));

        // Emptied on the way from a figure: the lines go back too; left, the box holds 1.
        boxes.shown.clear();
        QTest::keyClick(form->Edit8, Qt::Key_A, Qt::ControlModifier);
        xh::test::typeText(form->Edit8, QStringLiteral("2"));
        QCOMPARE(xh::test::lineFigures(lines, 0, {"disc", "newprice", "plamt"}), QStringLiteral("2 510 510"));
        QTest::keyClick(form->Edit8, Qt::Key_Backspace);
        QCOMPARE(form->Edit8->text(), QString());
        QCOMPARE(xh::test::lineFigures(lines, 0, {"disc", "newprice", "plamt"}), QStringLiteral("0.9 229.5 -51"));
        QTest::keyClick(form->Edit8, Qt::Key_Tab);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(form->Edit8->text(), QStringLiteral("1"));
        QCOMPARE(xh::test::lineFigures(lines, 0, {"disc", "newprice", "plamt"}), QStringLiteral("1 255 0"));
        saves.clear();
        xh::test::clickWithNoBox<xh::test::Boxes>(form->BitBtn1);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(f->scalar(QStringLiteral("select disc || '/' || (select disc || '/' || newprice || '/' || plamt from st_adjustdetail "
                                          "where adjustid=?1) from st_adjust where adjustid=?1"),
                           {last("st_adjust", "adjustid")})
                     .toString(),
                 QStringLiteral("1/1/255/0"));
    }

    // A product picked twice into a transfer, 0.1 then 0.2: one line of 0.3 (0.9 at 3), which
    // 保存新增 stores and 审核 moves.
    void transferOfAProductPickedTwice_data()
    {
        xh::test::addSavedAndAuditedRows();
    }
    void transferOfAProductPickedTwice()
    {
        QFETCH(bool, audit);
        const double out0 = stock(7821, 2), in0 = stock(7821, 1);
        auto form = openForm<TForm_ST_Allot>();
        xh::test::typeNameAndLeave(form->BoxOutStore, QStringLiteral("材料仓"));
        xh::test::typeNameAndLeave(form->BoxInStore, QStringLiteral("主仓库"));
        for (const char *qty : {"0.1", "0.2"})
            QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select2>(form->SpeedButton1, QStringLiteral("DB7821"),
                                                                              QString::fromLatin1(qty)));
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        pressAndCompareLine(*form, audit, {"qty", "price", "amt"}, QString(), QStringLiteral("0.3 3 0.9"), "st_allot", "allotid", 7821);
        QCOMPARE(stock(7821, 2), audit ? out0 - 0.3 : out0);
        QCOMPARE(stock(7821, 1), audit ? in0 + 0.3 : in0);
    }

    // In the picker a quantity typed into the basket (0.14), then the product double-clicked
    // again: one more, 1.14 (a double makes 1.1400000000000001), which the transfer saves.
    void transferOfAProductChosenAgainInThePicker()
    {
        auto form = openForm<TForm_ST_Allot>();
        xh::test::typeNameAndLeave(form->BoxOutStore, QStringLiteral("材料仓"));
        xh::test::typeNameAndLeave(form->BoxInStore, QStringLiteral("主仓库"));
        bool seen = false;
        QString basket;
        xh::test::whenModalOpens<TForm_AA_Goods_Select2>(
            [&basket](TForm_AA_Goods_Select2 *picker) {
                const QString code = QStringLiteral("DB7821");
                xh::test::doubleClickProduct(*picker, code);
                xh::test::typeIntoLineCell(picker->DBGridEh2, xh::test::basketLineOf(*picker, code), QStringLiteral("qty"), QStringLiteral("0.14"));
                xh::test::doubleClickProduct(*picker, code);
                basket = xh::test::lineFigures(*picker->ClientDataSet2, xh::test::basketLineOf(*picker, code), {"qty"});
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QVERIFY(seen);
        xh::test::clickWithNoBox<xh::test::Boxes>(form->BitBtn1);
        QCOMPARE(basket, QStringLiteral("1.14"));
        QCOMPARE(f->scalar(QStringLiteral("select qty || '/' || amt from st_allotdetail where allotid=?1"), {last("st_allot", "allotid")})
                     .toString(),
                 QStringLiteral("1.14/3.42"));
    }
};

QTEST_MAIN(TstStBillForms)
#include "tst_stbillforms.moc"
