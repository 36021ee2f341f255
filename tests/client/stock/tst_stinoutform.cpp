// 出入库开单 and its 修改单据 offscreen against the real server: lines from basket rows (one
// line per product and warehouse), 审核 posting the stock into each line's warehouse, the
// refusals that send nothing (a line without warehouse, no lines, a missing right), the in/out
// type lookup of the chosen direction; the editor's locks (audited, made by the server from
// another bill, a viewer, a bill that is gone), its fixed bill type, its saves of what changed
// and nothing at all when nothing changed.
#include "../masterdata/dictionaries/dictionaryfixture.h"
#include "pickinput.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lookups/Aa_one_select1.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/pickers/Aa_goods_select1.h"
#include "client/stock/St_inout.h"
#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace xh::client;

namespace {

QVariantMap inoutBasketRow(int goodsId, int storeId, const QString &store, double qty, double price)
{
    return {{QStringLiteral("goodsid"), goodsId}, {QStringLiteral("storeid"), storeId}, {QStringLiteral("store"), store},
            {QStringLiteral("tablecode"), QStringLiteral("CP%1").arg(goodsId)}, {QStringLiteral("name"), QStringLiteral("产品%1").arg(goodsId)},
            {QStringLiteral("qty"), qty}, {QStringLiteral("price"), price}};
}

} // namespace

class TstStInoutForm : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    QList<QJsonArray> saves;

    std::unique_ptr<TForm_ST_Inout> openForm()
    {
        auto form = std::make_unique<TForm_ST_Inout>();
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the stock bill window did not become active");
        return form;
    }
    double stock(int goods, int store)
    {
        return f->scalar(QStringLiteral("select coalesce(sum(stock), 0) from aa_partstore where goodsid=?1 and storeid=?2"), {goods, store})
            .toDouble();
    }
    int lastBill() { return f->scalar(QStringLiteral("select max(inoutid) from st_inout")).toInt(); }
    QString billLines(int id)
    {
        return f->scalar(QStringLiteral("select group_concat(goodsid || '@' || storeid || 'x' || qty || '=' || amt, ' ') from "
                                        "(select * from st_inoutdetail where inoutid=?1 order by inoutdetailid)"),
                         {id})
            .toString();
    }
    // A pending 入库单 of type 3 stored through the form, with one line of goods 12 in store 1.
    int storedBill(const QString &remark)
    {
        auto form = openForm();
        form->setLookupValue(form->BoxInouttype, 3, QStringLiteral("其他入库"));
        form->Edit2->setText(remark);
        if (!form->AddBasketRow(inoutBasketRow(12, 1, QStringLiteral("主仓库"), 2, 3.5)))
            return 0;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        return lastBill();
    }
    std::unique_ptr<TForm_ST_Inout> openEditor(int id, int viewOnly = 0)
    {
        auto editor = std::make_unique<TForm_ST_Inout>(viewOnly != 0 ? OpenMode::ViewOnly : OpenMode::Edit);
        editor->BillId = id;
        editor->show();
        QApplication::processEvents();
        return editor;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                saves << params;
        });
        QVERIFY(stock(12, 2) > 0);
        // A material kept in 主仓库 at a cost price of 2, for the decimal quantities below.
        f->db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, unitid, storeid, costprice, goodsflag) "
                                    "values (7831, 'RK7831', '入库小料', 4, 1, 2, 2)"));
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
        saves.clear();
    }

    // A product picked for a second warehouse is a line of its own; picked again for the same
    // warehouse it adds to that line. 审核 stores the bill audited and each line's quantity
    // enters its own warehouse; the window starts the next bill.
    void auditPostsEachLineIntoItsWarehouse()
    {
        xh::test::Boxes boxes;
        const double in1 = stock(12, 1), in2 = stock(12, 2);
        auto form = openForm();
        QVERIFY(!form->Edit1->text().isEmpty());
        form->setLookupValue(form->BoxInouttype, 3, QStringLiteral("其他入库"));
        QVERIFY(form->AddBasketRow(inoutBasketRow(12, 1, QStringLiteral("主仓库"), 2, 4)));
        QVERIFY(form->AddBasketRow(inoutBasketRow(12, 2, QStringLiteral("材料仓"), 5, 4)));
        QVERIFY(form->AddBasketRow(inoutBasketRow(12, 1, QStringLiteral("主仓库"), 1, 99)));
        QCOMPARE(form->ClientDataSet2->recordCount(), 2);
        QCOMPARE(form->LB_Qty->text(), QStringLiteral("总数量：8"));
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：32"));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(saves.size(), 1);
        const QJsonArray head = saves[0][0].toArray();
        QCOMPARE(head[0].toString() + head[1].toString() + head[2].toString() + head[8].toString(), QStringLiteral("2011"));
        QCOMPARE(head[5].toString(), QStringLiteral("billdate,opid,billtype,inouttypeid"));
        QVERIFY(saves[0][4].isNull() && saves[0][6].isNull());
        const int id = lastBill();
        QCOMPARE(f->scalar(QStringLiteral("select billstate || '/' || billtype || '/' || inouttypeid from st_inout where inoutid=?1"), {id})
                     .toString(),
                 QStringLiteral("1/0/3"));
        QCOMPARE(billLines(id), QStringLiteral("12@1x3=12 12@2x5=20"));
        QCOMPARE(stock(12, 1), in1 + 3);
        QCOMPARE(stock(12, 2), in2 + 5);
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->InoutTypeId, 0);
        QCOMPARE(form->LB_Qty->text(), QStringLiteral("总数量：0"));
    }

    // The first line without a warehouse stops the save and becomes the current line;
    // 批量修改仓库 gives every line one warehouse (the current line stays) and the bill saves.
    void everyLineNeedsItsWarehouse()
    {
        auto form = openForm();
        QVERIFY(form->AddBasketRow(inoutBasketRow(12, 1, QStringLiteral("主仓库"), 1, 1)));
        QVERIFY(form->AddBasketRow(inoutBasketRow(13, 0, QString(), 1, 1)));
        QVERIFY(form->AddBasketRow(inoutBasketRow(14, 0, QString(), 1, 1)));
        form->ClientDataSet2->first();
        const int before = lastBill();
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("明细中仓库不能为空，请添加！")});
        }
        QCOMPARE(saves.size(), 0);
        QCOMPARE(form->ClientDataSet2->currentRow(), 1);
        QCOMPARE(form->DBGridEh2->currentField(), QStringLiteral("by_goodsstore"));
        form->SetLineStore(2, QStringLiteral("材料仓"));
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("明细中仓库不能为空，请添加！")});
        }
        QCOMPARE(form->ClientDataSet2->currentRow(), 2);
        form->ClientDataSet2->moveTo(1);
        form->SetAllLinesStore(2, QStringLiteral("材料仓"));
        QCOMPARE(form->ClientDataSet2->currentRow(), 1);
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList());
        }
        QCOMPARE(saves.size(), 1);
        QCOMPARE(billLines(lastBill()), QStringLiteral("12@2x1=1 13@2x1=1 14@2x1=1"));
        QVERIFY(lastBill() > before);
        QCOMPARE(f->scalar(QStringLiteral("select billstate from st_inout where inoutid=?1"), {lastBill()}).toInt(), 0);
    }

    // What sends nothing: no lines; 保存新增 or 审核 without its right.
    void refusalsSendNothing()
    {
        auto form = openForm();
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("明细不能为空，请新增！")});
        }
        QVERIFY(form->AddBasketRow(inoutBasketRow(12, 1, QStringLiteral("主仓库"), 1, 1)));
        const struct {
            const char *held, *button, *action;
        } cases[] = {{"1500308", "BitBtn1", "新增"}, {"1500304", "BitBtn2", "审核"}};
        for (const auto &c : cases) {
            xh::test::Boxes boxes;
            xh::test::DictionaryFixture::operatorWithRights(QString::fromLatin1(c.held));
            QTest::mouseClick(form->findChild<QPushButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{InOutBillKind().entry.refusal(QString::fromUtf8(c.action))});
        }
        QCOMPARE(saves.size(), 0);
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
    }

    // A figure typed into a line is read by its column's rule, the one the server holds the line
    // to: a quantity of stock not below 0 and below the bound of stock, a price not below 0 and
    // below the bound of prices, four places at most. A figure the column refuses is refused at
    // the cell in the column's title with the text kept, and again by 保存新增, which sends
    // nothing; one it takes is stored as typed.
    void aLineFigureIsTakenOrRefusedAtTheCell_data()
    {
        QTest::addColumn<int>("billType"); // 0 入库单, 1 出库单
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::addColumn<QString>("stored");  // taken: the line stored, qty/price/amt
        QTest::newRow("入库 数量 99999999999") << 0 << "qty" << "99999999999" << "数量超出范围（须小于1000000），请重新输入！" << "";
        QTest::newRow("入库 数量 1.23456") << 0 << "qty" << "1.23456" << "数量最多保留4位小数，请重新输入！" << "";
        QTest::newRow("入库 数量 1,5") << 0 << "qty" << "1,5" << "数量不是有效的数字，请重新输入！" << "";
        QTest::newRow("入库 单价 50000") << 0 << "price" << "50000" << "单价超出范围（须小于50000），请重新输入！" << "";
        QTest::newRow("入库 单价 -1") << 0 << "price" << "-1" << "单价不能小于0，请重新输入！" << "";
        QTest::newRow("出库 数量 -5") << 1 << "qty" << "-5" << "数量必须大于0，请重新输入！" << "";
        QTest::newRow("入库 数量 1,000") << 0 << "qty" << "1,000" << "" << "1000/2/2000";
        QTest::newRow("入库 单价 2.675") << 0 << "price" << "2.675" << "" << "1/2.675/2.68";
        // A stock-out carries the product's cost price, which the books may have made the bound
        // of prices itself: taken; beyond it refused.
        QTest::newRow("出库 单价 50000") << 1 << "price" << "50000" << "" << "1/50000/50000";
        QTest::newRow("出库 单价 50000.0001") << 1 << "price" << "50000.0001" << "单价超出范围（不能大于50000），请重新输入！" << "";
        QTest::newRow("入库 单价 49999.9999") << 0 << "price" << "49999.9999" << "" << "1/49999.9999/50000";
    }
    void aLineFigureIsTakenOrRefusedAtTheCell()
    {
        QFETCH(int, billType);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        const xh::test::AmountPlaces places(2);
        auto form = openForm();
        if (billType == 1) {
            xh::test::chooseItem(form->BoxBillType, QStringLiteral("出库单"));
            form->setLookupValue(form->BoxInouttype, 6, QStringLiteral("其他出库"));
        } else {
            form->setLookupValue(form->BoxInouttype, 3, QStringLiteral("其他入库"));
        }
        QVERIFY(form->AddBasketRow(inoutBasketRow(12, 1, QStringLiteral("主仓库"), 1, 2)));
        xh::test::Boxes boxes;
        xh::test::typeIntoLineCell(form->DBGridEh2, 0, field, typed);
        if (refusal.isEmpty()) {
            QCOMPARE(boxes.shown, QStringList());
            xh::test::clickWithNoBox<xh::test::Boxes>(form->BitBtn1);
            QCOMPARE(saves.size(), 1);
            QCOMPARE(f->scalar(QStringLiteral("select qty || '/' || price || '/' || amt from st_inoutdetail where inoutid=?1"), {lastBill()})
                         .toString(),
                     stored);
            return;
        }
        xh::test::refusedInItsCellAndBySave(form->DBGridEh2, form->BitBtn1, boxes, typed, refusal);
        QCOMPARE(saves.size(), 0);
    }

    // The in/out types offered are those of the chosen bill type, read from the server.
    void inoutTypesFollowTheBillType()
    {
        auto form = openForm();
        for (const int billType : {0, 1}) {
            form->BoxBillType->setCurrentIndex(billType);
            form->setLookupValue(form->BoxInouttype, 0, QString());
            form->BoxInouttype->setFocus();
            QTest::keyClicks(form->BoxInouttype->lineEdit(), QStringLiteral("qt")); // 其他入库 QTRK, 其他出库 QTCK
            TForm_AA_One_Select1 *list = form->Form_AA_One_Select11;
            QCOMPARE(list->TableName, QStringLiteral("aa_inouttype"));
            QVERIFY2(list->LastCondition.endsWith(QStringLiteral(" and typeflag=%1").arg(billType)), qPrintable(list->LastCondition));
            QCOMPARE(list->ClientDataSet1->recordCount(), 1);
            QCOMPARE(list->ClientDataSet1->value(QStringLiteral("name")).toString(),
                     billType == 0 ? QStringLiteral("其他入库") : QStringLiteral("其他出库"));
            QTest::keyClick(form->BoxInouttype, Qt::Key_Return);
            QCOMPARE(form->InoutTypeId, billType == 0 ? 3 : 6);
        }
    }

    // 修改单据: the stored bill; its type cannot change; nothing changed sends nothing; the
    // remark alone is the SET list; 审核 with nothing changed audits it, and posts.
    void editorSavesWhatChanged()
    {
        const int id = storedBill(QStringLiteral("原备注"));
        QVERIFY(id > 0);
        saves.clear();
        xh::test::Boxes boxes;
        {
            auto editor = openEditor(id);
            QCOMPARE(editor->windowTitle(), QStringLiteral("修改单据"));
            QCOMPARE(editor->Edit2->text(), QStringLiteral("原备注"));
            QCOMPARE(editor->InoutTypeId, 3);
            QCOMPARE(editor->ClientDataSet2->recordCount(), 1);
            QCOMPARE(editor->LB_Qty->text(), QStringLiteral("总数量：2"));
            QVERIFY(!editor->BoxBillType->isEnabled());
            QVERIFY(editor->BitBtn1->isEnabled() && editor->BitBtn2->isEnabled());
            QVERIFY(!editor->SpeedButton2->isEnabled());
            QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
            QCOMPARE(editor->Saved, 1);
            QCOMPARE(saves.size(), 0);
        }
        {
            auto editor = openEditor(id);
            editor->Edit2->setText(QStringLiteral("it's"));
            QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
            QCOMPARE(editor->Saved, 1);
        }
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves[0][0].toArray()[2].toString(), QStringLiteral("2"));
        QCOMPARE(saves[0][0].toArray()[6].toString(), QStringLiteral("remark='it''s'"));
        QCOMPARE(f->scalar(QStringLiteral("select remark from st_inout where inoutid=?1"), {id}).toString(), QStringLiteral("it's"));
        const double before = stock(12, 1);
        {
            auto editor = openEditor(id);
            QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
            QCOMPARE(editor->Saved, 1);
        }
        QCOMPARE(saves.size(), 2);
        QCOMPARE(saves[1][0].toArray()[2].toString(), QStringLiteral("0"));
        QCOMPARE(saves[1][0].toArray()[8].toString(), QStringLiteral("1"));
        QCOMPARE(stock(12, 1), before + 2);
        QCOMPARE(boxes.shown, QStringList());
    }

    // Locked: an audited bill, a bill the server made from another bill (pending or not), a
    // viewer of a pending bill, a bill that is gone. A bill deleted while its editor is open
    // is refused by the server and nothing comes back.
    void editorLocks()
    {
        const int audited = storedBill(QStringLiteral("审核的"));
        {
            auto editor = openEditor(audited);
            QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        }
        const int made = storedBill(QStringLiteral("采购入库生成"));
        f->db().exec(QStringLiteral("update st_inout set referbilltype=1, referbillid=77 where inoutid=?1"), {made});
        const int pending = storedBill(QStringLiteral("待审核"));
        const int gone = lastBill() + 100;
        const struct {
            int id, viewOnly;
            bool editable;
            const char *title, *refer;
        } cases[] = {{audited, 0, false, "修改单据", ""},
                     {made, 0, false, "修改单据", "采购入库"},
                     {pending, 1, false, "单据明细", ""},
                     {gone, 0, false, "修改单据", ""},
                     {pending, 0, true, "修改单据", ""}};
        for (const auto &c : cases) {
            xh::test::Boxes boxes;
            auto editor = openEditor(c.id, c.viewOnly);
            QCOMPARE(editor->BitBtn1->isEnabled(), c.editable);
            QCOMPARE(editor->BitBtn2->isEnabled(), c.editable);
            QCOMPARE(editor->windowTitle(), QString::fromUtf8(c.title));
            QCOMPARE(editor->Edit5->text(), QString::fromUtf8(c.refer));
            QCOMPARE(editor->SpeedButton2->isEnabled(), c.id == made);
            QCOMPARE(boxes.shown, QStringList());
        }
        saves.clear();
        xh::test::Boxes boxes;
        auto editor = openEditor(pending);
        f->db().exec(QStringLiteral("delete from st_inoutdetail where inoutid=?1"), {pending});
        f->db().exec(QStringLiteral("delete from st_inout where inoutid=?1"), {pending});
        editor->Edit2->setText(QStringLiteral("改"));
        QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("出入库单不存在或已被删除！")});
        QCOMPARE(editor->Saved, 0);
        QCOMPARE(f->count(QStringLiteral("st_inout"), QStringLiteral("inoutid=%1").arg(pending)), 0);
        QCOMPARE(f->count(QStringLiteral("st_inoutdetail"), QStringLiteral("inoutid=%1").arg(pending)), 0);
    }

    // Enter in the editor skips the locked 单据类型 and ends in 保存 while it can be pressed,
    // else in 退出.
    void editorEnterSkipsLockedBoxes()
    {
        const int pending = storedBill(QStringLiteral("待审核"));
        const int audited = storedBill(QStringLiteral("审核的"));
        {
            auto editor = openEditor(audited);
            QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        }
        for (const auto &[id, end] : {std::pair{pending, "BitBtn1"}, std::pair{audited, "BitBtn3"}}) {
            xh::test::Boxes boxes;
            auto editor = openEditor(id);
            QVERIFY(!editor->BoxBillType->isEnabled());
            if (id == pending) {
                editor->EditOP->setFocus();
                QTest::keyClick(editor->EditOP, Qt::Key_Return);
                QCOMPARE(editor->focusWidget(), static_cast<QWidget *>(editor->BoxInouttype));
            }
            editor->Edit2->setFocus();
            QTest::keyClick(editor->Edit2, Qt::Key_Return);
            QVERIFY(editor->focusWidget());
            QCOMPARE(editor->focusWidget()->objectName(), QString::fromLatin1(end));
        }
    }

    // A product picked twice into a stock-in, 0.1 then 0.2: one line of 0.3 in the product's
    // warehouse (0.6 at its cost price of 2), which 保存新增 stores and 审核 brings in.
    void stockInOfAProductPickedTwice_data()
    {
        xh::test::addSavedAndAuditedRows();
    }
    void stockInOfAProductPickedTwice()
    {
        QFETCH(bool, audit);
        const xh::test::AmountPlaces places(2);
        const double in0 = stock(7831, 1);
        auto form = openForm();
        xh::test::typeNameAndLeave(form->BoxInouttype, QStringLiteral("其他入库"));
        QString total;
        xh::test::pickTwiceAndPress<TForm_AA_Goods_Select1, xh::test::Boxes>(*form, QStringLiteral("RK7831"), audit, &total);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(total, QStringLiteral("总数量：0.3/总金额：0.6"));
        const int id = lastBill();
        QCOMPARE(f->scalar(QStringLiteral("select billstate from st_inout where inoutid=?1"), {id}).toInt(), audit ? 1 : 0);
        QCOMPARE(billLines(id), QStringLiteral("7831@1x0.3=0.6"));
        QCOMPARE(stock(7831, 1), audit ? in0 + 0.3 : in0);
    }

    // A quantity of three places (1.235 metres at 2): its amount is the quantity as typed at the
    // price, 2.47 at the account set's two places, the amount the server checks the line by.
    void stockInOfAQuantityOfThreePlaces()
    {
        const xh::test::AmountPlaces places(2);
        auto form = openForm();
        xh::test::typeNameAndLeave(form->BoxInouttype, QStringLiteral("其他入库"));
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select1>(form->SpeedButton1, QStringLiteral("RK7831"),
                                                                          QStringLiteral("1.235")));
        const QString total = form->LB_Qty->text() + QLatin1Char('/') + form->LB_Amt->text();
        xh::test::clickWithNoBox<xh::test::Boxes>(form->BitBtn1);
        QCOMPARE(total, QStringLiteral("总数量：1.235/总金额：2.47"));
        QCOMPARE(billLines(lastBill()), QStringLiteral("7831@1x1.235=2.47"));
    }
};

QTEST_MAIN(TstStInoutForm)
#include "tst_stinoutform.moc"
