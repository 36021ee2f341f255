// 外协开单 and its editor and viewer offscreen against the real server on loopback: a bill of
// two lines tied to a business order picked through 引用历史业务, saved and audited in one
// request, leaves 实际金额 less 本次现结 open of its payable; the editor sends only what changed
// (送货费用 and 实际金额, a cleared related order) and 外协查询's 修改单据 opens it; the viewer
// and an audited bill send nothing; the refusals that send nothing, each with its focus; the
// basket of 新增 showing the outsourcer's price the lines take, typed over in vain.
#include "dictionaryfixture.h"

#include "modal.h"
#include "pickinput.h"
#include "posteddebt.h"
#include "providertaken.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillDateTime.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/orders/queries/OrderQueriesRegistration.h"
#include "client/orders/queries/Ss_select1.h"
#include "client/orders/stages/StageWindows.h"
#include "client/outsourcing/Ot_query1.h"
#include "client/outsourcing/Ot_reg.h"
#include "client/pickers/Aa_goods_select4.h"
#include "platform/dataset/ClientDataSet.h"
#include "testday.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace xh::client;

namespace {

constexpr int otRegProvider = 50;

QVariantMap otRegBasket(int goodsId, int calcType, double width, double height, double qty, double outPrice)
{
    return {{QStringLiteral("goodsid"), goodsId},     {QStringLiteral("tablecode"), QStringLiteral("XM%1").arg(goodsId)},
            {QStringLiteral("name"), QStringLiteral("项目%1").arg(goodsId)},
            {QStringLiteral("calctype"), calcType},   {QStringLiteral("width"), width},
            {QStringLiteral("height"), height},       {QStringLiteral("qty"), qty},
            {QStringLiteral("outprice"), outPrice},   {QStringLiteral("price"), 999},
            {QStringLiteral("texture"), QStringLiteral("PP背胶")}};
}

} // namespace

class TstOtReg : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    int goods = 0;
    int goods2 = 0;
    qint64 order = 0;
    QString orderCode;
    QString orderCustomer;
    QList<QJsonArray> saves;

    std::unique_ptr<TForm_OT_Reg> openForm()
    {
        auto form = std::make_unique<TForm_OT_Reg>();
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the outsourcing window did not become active");
        return form;
    }
    void observeSaves()
    {
        saves.clear();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("SO_EditBill"))
                saves << params;
        });
    }
    // A pending bill of one line (amount 100) for the outsourcer, tied to the order; its id.
    qint64 storedBill()
    {
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, otRegProvider, QStringLiteral("快印外协"));
        form->SetRelatedOrder(order, orderCode);
        if (!form->AddBasketRow(otRegBasket(goods, 0, 0, 0, 4, 25)))
            return 0;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        return f->scalar(QStringLiteral("select max(outid) from ot_out")).toLongLong();
    }
    // What is still open of the bill's payable (本次现结 is settled of it at once).
    double payable(qint64 outId)
    {
        return f->scalar(QStringLiteral("select coalesce(sum(totalamt - referamt), 0) from ac_counteract where billtable='ot_out' and billid=?1"),
                         {outId})
            .toDouble();
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, outflag) values (?1, 'WX50', '快印外协', 'KYWX', 1)"),
                     {otRegProvider});
        goods = f->scalar(QStringLiteral("select min(goodsid) from aa_goods")).toInt();
        goods2 = f->scalar(QStringLiteral("select min(goodsid) from aa_goods where goodsid > %1").arg(goods)).toInt();
        // An order past 业务确认, with its customer.
        const xh::DataSet o = f->db().query(QStringLiteral(
            "select s.serviceid, s.billcode, c.name from ss_service s join aa_company c on c.companyid=s.customerid "
            "where s.billstate between 1 and 4 order by s.serviceid limit 1"));
        QVERIFY(goods > 0 && goods2 > 0 && !o.rows.isEmpty());
        order = o.rows[0].value(0).toLongLong();
        orderCode = o.rows[0].value(1).toString();
        orderCustomer = o.rows[0].value(2).toString();
        RegisterOrderQueryForms(Forms());
        // 外协查询's 修改单据 opens the bill through the catalogue of bill kinds.
        RegisterOutsourcingForms(Forms());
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
        signIn().AmtPoint = 2;
        signIn().AcreagePoint = 3;
    }

    // 厂商总欠款 of an outsourcer taken typed into 外协厂商 or through the picker is what the
    // books say he is owed (his ap), not the 往来余款 that nothing keeps.
    void theOutsourcersDebtIsWhatTheBooksKeep_data()
    {
        QTest::addColumn<bool>("picker");
        QTest::newRow("typed") << false;
        QTest::newRow("picker") << true;
    }
    void theOutsourcersDebtIsWhatTheBooksKeep()
    {
        QFETCH(bool, picker);
        f->db().exec(QStringLiteral("insert or ignore into aa_company (companyid, tablecode, name, outflag, balance) values "
                                    "(7803, 'WX7803', '欠款外协', 1, -3)"));
        const xh::test::PostedDebt debt(f->db(), 7803, 1, "12.25");
        auto form = openForm();
        xh::test::takeProvider(form->BoxProvider, form->SpBCustomer1, QStringLiteral("WX7803"), picker);
        QCOMPARE(form->ProviderId, 7803);
        QCOMPARE(form->Edit8->text(), QStringLiteral("12.25"));
    }

    // 开单时间 left with a text that is no date and time shows a date and time again; a date
    // and time typed stays as typed. Its drop-down asks for 选择时间 rather than a list.
    void aBillTimeThatIsNoDateIsReplacedOnLeaving()
    {
        auto form = openForm();
        const std::pair<QString, bool> typedAndKept[] = {
            {QStringLiteral("2017-13-45"), false}, {QString(), false}, {QStringLiteral("2017-08-04 10:11:12"), true}};
        for (const auto &[typed, kept] : typedAndKept) {
            form->BillDateTime->setFocus();
            form->BillDateTime->setEditText(typed);
            QTest::keyClick(form->BillDateTime, Qt::Key_Tab);
            QVERIFY2(!form->BillDateTime->hasFocus(), qPrintable(typed));
            if (kept)
                QCOMPARE(form->BillDateTime->currentText(), typed);
            else
                QVERIFY2(ReadBillDateTime(form->BillDateTime->currentText()), qPrintable(typed));
        }
    }

    // Two lines, a related order through 引用历史业务, fee, discount and cash paid now: 审核
    // sends one request (count 2, ten insert texts, null update and delete statements) and
    // the server stores the bill audited with 实际金额 − 本次现结 open of its payable.
    void auditedBillWithRelatedOrder()
    {
        xh::test::Boxes boxes;
        observeSaves();
        auto form = openForm();
        QVERIFY(!form->Edit1->text().isEmpty());
        QVERIFY(ReadBillDateTime(form->BillDateTime->currentText()));
        QVERIFY(form->MaskEdit2->isBlank());

        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_Select1>(
            [this](TForm_SS_Select1 *p) {
                p->Edit1->setText(orderCode);
                p->SpeedButton3->click();
                p->selectRow(0);
                p->ToolButton1Click();
            },
            &seen);
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(form->Edit7->text(), orderCode);
        QCOMPARE(form->ReferBillType, 1);
        QCOMPARE(form->ReferBillId, order);

        form->setLookupValue(form->BoxProvider, otRegProvider, QStringLiteral("快印外协"));
        {
            BillForm::LineAppendScope scope(form.get());
            QVERIFY(form->AddBasketRow(otRegBasket(goods, 2, 1200, 800, 3, 25))); // 0.96 m² × 3 × 25
            QVERIFY(form->AddBasketRow(otRegBasket(goods2, 0, 0, 0, 2, 10)));
        }
        xh::data::ClientDataSet *lines = form->ClientDataSet2;
        lines->first();
        QCOMPARE(lines->asFloat(QStringLiteral("acreage")), 0.96);
        QCOMPARE(lines->asFloat(QStringLiteral("amt")), 72.0);
        QCOMPARE(lines->value(QStringLiteral("by_calctype")).toString(), QStringLiteral("面积x数量x单价"));
        QCOMPARE(lines->asFloat(QStringLiteral("price")), 25.0); // the outsourcing price, not the list price
        QCOMPARE(form->Edit10->text(), QStringLiteral("5"));
        QCOMPARE(form->Edit12->text(), QStringLiteral("92"));
        form->Edit13->setText(QStringLiteral("8"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("100"));
        form->Edit14->setText(QStringLiteral("5"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("95"));
        form->Edit3->setText(QStringLiteral("30"));
        form->setLookupValue(form->BoxChargetype, 1, QStringLiteral("现金"));
        form->MaskEdit1->setDateText(xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));

        const int before = f->count(QStringLiteral("ot_out"));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(saves.size(), 1);
        const QJsonArray head = saves[0][0].toArray();
        QCOMPARE(head[0].toString(), QStringLiteral("1"));
        QCOMPARE(head[1].toString(), QStringLiteral("1"));
        QCOMPARE(head[4].toString(), QStringLiteral("1"));
        QVERIFY(head[2].toString().endsWith(QStringLiteral(",referbilltype,referbillid")));
        QVERIFY(head[3].toString().endsWith(QStringLiteral(",1,%1").arg(order)));
        QCOMPARE(saves[0][1].toArray(), QJsonArray{QStringLiteral("2")});
        QCOMPARE(saves[0][2].toArray().size(), 10);
        QVERIFY(saves[0][4].isNull());
        QVERIFY(saves[0][6].isNull());

        QCOMPARE(f->count(QStringLiteral("ot_out")), before + 1);
        const qint64 id = f->scalar(QStringLiteral("select max(outid) from ot_out")).toLongLong();
        QCOMPARE(f->scalar(QStringLiteral("select billstate || '/' || referbilltype || '/' || referbillid || '/' || totalamt || '/' || examt "
                                          "|| '/' || discamt || '/' || factamt || '/' || payamt || '/' || providerid from ot_out where outid=?1"),
                           {id})
                     .toString(),
                 QStringLiteral("1/1/%1/92/8/5/95/30/%2").arg(order).arg(otRegProvider));
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(goodsid || ':' || calctype || ':' || amt || ':' || texture, ' ') from "
                                          "(select * from ot_outdetail where outid=?1 order by outdetailid)"),
                           {id})
                     .toString(),
                 QStringLiteral("%1:2:72:PP背胶 %2:0:20:PP背胶").arg(goods).arg(goods2));
        QCOMPARE(payable(id), 65.0);
        // The window starts the next bill.
        QCOMPARE(form->ProviderId, 0);
        QCOMPARE(form->ReferBillId, qint64(0));
        QCOMPARE(form->Edit7->text(), QString());
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->Edit15->text(), QStringLiteral("0"));
        QCOMPARE(form->Edit3->text(), QStringLiteral("0"));
    }

    // The editor: only 送货费用 and the 实际金额 it makes go; a cleared related order goes as
    // 0; 外协查询's 修改单据 opens the editor and reads the row again after the save.
    void editorSendsWhatChanged()
    {
        xh::test::Boxes boxes;
        const qint64 id = storedBill();
        QVERIFY(id > 0);
        observeSaves();
        {
            TForm_OT_Reg editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QApplication::processEvents();
            QCOMPARE(editor.windowTitle(), QStringLiteral("修改单据"));
            QVERIFY(editor.BitBtn1->isEnabled());
            QCOMPARE(editor.Edit12->text(), QStringLiteral("100"));
            QCOMPARE(editor.Edit15->text(), QStringLiteral("100"));
            QCOMPARE(editor.Edit7->text(), orderCode);
            QCOMPARE(editor.Edit5->text(), orderCustomer);
            // 关联客户's double click shows the related order in the order viewer.
            QList<qint64> viewed;
            Forms().addOpener(BillTables::Order, {OpenMode::ViewOnly}, [&viewed](const OpenRequest &q) {
                if (q.mode == OpenMode::ViewOnly)
                    viewed << q.id;
                return 0;
            });
            QTest::mouseDClick(editor.Edit5, Qt::LeftButton);
            Forms().remove(BillTables::Order);
            QCOMPARE(viewed, QList<qint64>{order});
            QCOMPARE(editor.ProviderId, otRegProvider);
            QCOMPARE(editor.ClientDataSet2->recordCount(), 1);
            editor.Edit13->setText(QStringLiteral("10"));
            QCOMPARE(editor.Edit15->text(), QStringLiteral("110"));
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown.join(QLatin1Char('|')), QString());
            QCOMPARE(editor.Saved, 1);
        }
        QCOMPARE(saves.size(), 1);
        const QJsonArray head = saves[0][0].toArray();
        QCOMPARE(head, (QJsonArray{"1", "2", "", "examt=10,factamt=110", "0", QString::number(id), "1",
                                   QString::number(signIn().CurrentOperatorId)}));
        for (int counts : {1, 3, 5})
            QCOMPARE(saves[0][counts].toArray(), QJsonArray{QStringLiteral("0")});
        QCOMPARE(f->scalar(QStringLiteral("select examt || '/' || factamt || '/' || totalamt from ot_out where outid=?1"), {id}).toString(),
                 QStringLiteral("10/110/100"));

        // 外协查询 → 修改单据: the related order cleared, one line's quantity changed.
        TForm_OT_Query1 query;
        query.show();
        query.ComboBox2->setCurrentIndex(query.ComboBox2->findText(QStringLiteral("全部业务")));
        query.ComboBox2Change(query.ComboBox2->currentIndex());
        int row = -1;
        for (int r = 0; r < query.listRowCount(); ++r)
            if (query.fieldValue(r, QStringLiteral("outid")).toLongLong() == id)
                row = r;
        QVERIFY(row >= 0);
        query.selectRow(row);
        xh::test::ModalWatch<TForm_OT_Reg> watch([](TForm_OT_Reg *editor) {
            QApplication::processEvents();
            editor->Edit7DblClick();
            QCOMPARE(editor->Edit7->text(), QStringLiteral("0"));
            xh::data::ClientDataSet *lines = editor->ClientDataSet2;
            lines->first();
            lines->edit();
            lines->setValue(QStringLiteral("qty"), 6);
            lines->post();
            QCOMPARE(editor->Edit15->text(), QStringLiteral("160"));
            editor->BitBtn1->click();
        });
        saves.clear();
        query.EditAction->trigger();
        QCOMPARE(watch.seen, 1);
        QCOMPARE(saves.size(), 1);
        QCOMPARE(saves[0][0].toArray()[3].toString(),
                 QStringLiteral("totalqty=6,totalamt=150,factamt=160,referbilltype=0,referbillid=null"));
        QCOMPARE(saves[0][3].toArray(), QJsonArray{QStringLiteral("1")});
        QCOMPARE(f->scalar(QStringLiteral("select referbilltype || '/' || coalesce(referbillid, 'null') || '/' || factamt from ot_out where outid=?1"),
                           {id})
                     .toString(),
                 QStringLiteral("0/null/160"));
        QCOMPARE(query.fieldValue(row, QStringLiteral("factamt")).toDouble(), 160.0);
        QCOMPARE(boxes.shown, QStringList());
    }

    // The viewer, and an audited bill in the editor: 保存 and the related-order button are
    // disabled, nothing is sent whatever is changed on the screen.
    void viewerAndAuditedBillSendNothing()
    {
        xh::test::Boxes boxes;
        const qint64 id = storedBill();
        QVERIFY(id > 0);
        observeSaves();
        {
            TForm_OT_Reg viewer(OpenMode::ViewOnly);
            viewer.BillId = id;
            viewer.show();
            QApplication::processEvents();
            QCOMPARE(viewer.windowTitle(), QStringLiteral("单据明细"));
            QVERIFY(!viewer.BitBtn1->isEnabled());
            QVERIFY(!viewer.SpeedButton2->isEnabled());
            QVERIFY(!viewer.BitBtn2->isVisible());
            QVERIFY(viewer.BitBtn3->isEnabled()); // 退出 is what a viewer keeps
            QCOMPARE(viewer.Edit12->text(), QStringLiteral("100"));
            viewer.Edit2->setText(QStringLiteral("不会保存"));
            QTest::mouseClick(viewer.BitBtn1, Qt::LeftButton);
            QCOMPARE(viewer.Saved, 0);
        }
        f->db().exec(QStringLiteral("update ot_out set billstate=1 where outid=?1"), {id});
        {
            TForm_OT_Reg editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QApplication::processEvents();
            QCOMPARE(editor.windowTitle(), QStringLiteral("修改单据"));
            QVERIFY(!editor.BitBtn1->isEnabled());
            QVERIFY(!editor.SpeedButton2->isEnabled());
            editor.Edit13->setText(QStringLiteral("3"));
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(editor.Saved, 0);
        }
        QCOMPARE(saves.size(), 0);
        QCOMPARE(f->scalar(QStringLiteral("select coalesce(remark, '') || '/' || coalesce(examt, 0) from ot_out where outid=?1"), {id}).toString(),
                 QStringLiteral("/0"));
        QCOMPARE(boxes.shown, QStringList());
    }

    // What stops a save before anything is sent: each message, with the focus on its field.
    // 新增's basket (选择项目和配件): its 单价 is the outsourcer's price the line takes (the
    // product's 外协价格), shown and taking no typing: 22.9, 2.675 or 0.1 typed over it leaves it
    // as shown, and the line takes what the basket showed. Nothing typed is thrown away.
    void theBasketPriceIsTheOutsourcersPrice_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("outPrice");
        QTest::newRow("户外喷绘, 22.9 typed") << "CP0001" << "22.9" << 12.0;
        QTest::newRow("写真背胶, 2.675 typed") << "CP0002" << "2.675" << 0.0;
        QTest::newRow("户外喷绘, 0.1 typed") << "CP0001" << "0.1" << 12.0;
    }
    void theBasketPriceIsTheOutsourcersPrice()
    {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(double, outPrice);
        auto form = openForm();
        QString shown;
        bool seen = false;
        xh::test::whenModalOpens<TForm_AA_Goods_Select4>(
            [&](TForm_AA_Goods_Select4 *picker) {
                xh::test::doubleClickProduct(*picker, code);
                const int line = xh::test::basketLineOf(*picker, code);
                QVERIFY(line >= 0);
                BillLineGrid *basket = picker->DBGridEh2;
                int column = -1;
                for (int c = 0; c < basket->model()->columnCount(); ++c)
                    if (basket->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("单价"))
                        column = c;
                QVERIFY(column >= 0);
                const QModelIndex cell = basket->model()->index(line, column);
                QTest::mouseClick(basket->viewport(), Qt::LeftButton, {}, basket->visualRect(cell).center());
                QTRY_VERIFY(basket->hasFocus());
                for (const QChar c : typed)
                    QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                shown = cell.data().toString();
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(form->SpBtAdd, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        const double taken = form->ClientDataSet2->asFloat(QStringLiteral("price"));
        QCOMPARE(taken, outPrice);
        QCOMPARE(shown, QString::number(outPrice, 'g', QLocale::FloatingPointShortest));
    }

    // A figure typed into 外协开单 is read by the one rule of its box or its line's column, as the
    // server's outsourcing lines take them (sizes and counts at two places, nothing below 0): a
    // text that is none is refused in the box's caption or the column's title, kept, and 实际金额
    // shows nothing while 送货费用 or 优惠金额 holds one; Alt+S refuses it again and sends nothing.
    // Typed over with a figure, the bill is saved with Alt+S and stored as typed.
    void typedFiguresTakenOrRefused_data()
    {
        QTest::addColumn<QString>("where"); // a line's field, or a box's object name
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("payable"); // 实际金额 while it is held
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QString>("stored"); // a select of the stored figure
        QTest::addColumn<QString>("figure");
        const QString line = QStringLiteral("select %1 from ot_outdetail where outid=(select max(outid) from ot_out)");
        const QString header = QStringLiteral("select %1 from ot_out where outid=(select max(outid) from ot_out)");
        QTest::newRow("数量 -5") << "qty" << "-5" << "数量不能小于0，请重新输入！" << "24" << "1.235" << line.arg("qty || ' ' || amt")
                               << "1.24 14.88";
        QTest::newRow("数量 1e3") << "qty" << "1e3" << "数量不是有效的数字，请重新输入！" << "24" << "1,000" << line.arg("qty || ' ' || amt")
                                << "1000 12000";
        QTest::newRow("宽 1,5") << "width" << "1,5" << "宽不是有效的数字，请重新输入！" << "24" << "1200.555" << line.arg("width")
                              << "1200.56";
        QTest::newRow("送货费用 95%") << "Edit13" << "95%" << "送货费用不是有效的金额，请重新输入！" << "" << "1,000" << header.arg("examt")
                                  << "1000";
        QTest::newRow("优惠金额 -5") << "Edit14" << "-5" << "优惠金额不能小于0，请重新输入！" << "" << "2.675" << header.arg("discamt || ' ' || factamt")
                                 << "2.675 21.325";
        QTest::newRow("本次现结 1.23456") << "Edit3" << "1.23456" << "本次现结最多保留4位小数，请重新输入！" << "24" << "0.5"
                                     << header.arg("payamt") << "0.5";
    }
    void typedFiguresTakenOrRefused()
    {
        QFETCH(QString, where);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, payable);
        QFETCH(QString, retyped);
        QFETCH(QString, stored);
        QFETCH(QString, figure);
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, otRegProvider, QStringLiteral("快印外协"));
        form->setLookupValue(form->BoxChargetype, 1, QStringLiteral("现金"));
        form->MaskEdit1->setDateText(xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));
        // 易拉宝 (by quantity) picked at an outsourcing price of 12, 2 of it typed into the basket.
        f->db().exec(QStringLiteral("update aa_goods set outprice=12 where tablecode='CP0007'"));
        QVERIFY(xh::test::pickProductWithQuantity<TForm_AA_Goods_Select4>(form->SpBtAdd, QStringLiteral("CP0007"), QStringLiteral("2")));
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        QCOMPARE(form->Edit15->text(), QStringLiteral("24"));
        // The picker closed, the bill's window is the active one again.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        observeSaves();
        xh::test::Boxes boxes;
        auto *box = form->findChild<QLineEdit *>(where);
        QLineEdit *held = nullptr;
        if (box) {
            xh::test::typeOver(box, typed, false);
            QCOMPARE(form->Edit15->text(), payable);
            QCOMPARE(boxes.shown, QStringList());
            QTest::mouseClick(form->CheckBoxPrint, Qt::LeftButton);
            held = box;
        } else {
            xh::test::typeIntoLineCell(form->DBGridEh2, 0, where, typed);
            QVERIFY(form->DBGridEh2->isEditing());
            held = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        }
        QCOMPARE(boxes.shown, QStringList{refusal});
        QVERIFY(held);
        QCOMPARE(QApplication::focusWidget(), held);
        QCOMPARE(held->text(), typed);
        // Alt+S: the same words, nothing sent, the text where it was.
        xh::test::press(form->BitBtn1, xh::test::PressedBy::Key);
        QTRY_COMPARE(boxes.shown, (QStringList{refusal, refusal}));
        QCOMPARE(saves.size(), 0);
        QCOMPARE(QApplication::focusWidget(), held);
        QCOMPARE(held->text(), typed);
        // Typed over with a figure and saved.
        QTest::keyClick(held, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : retyped)
            QTest::keyClick(held, char(c.unicode()));
        QTest::keyClick(held, box ? Qt::Key_Tab : Qt::Key_Return);
        if (form->CheckBoxPrint->isChecked())
            QTest::mouseClick(form->CheckBoxPrint, Qt::LeftButton);
        xh::test::press(form->BitBtn1, xh::test::PressedBy::Key);
        QTRY_COMPARE(saves.size(), 1);
        QVERIFY2(!boxes.shown.mid(2).contains(refusal), qPrintable(boxes.shown.join(QLatin1Char('/'))));
        QCOMPARE(f->scalar(stored).toString(), figure);
    }

    // 实际金额 is 项目金额 + 送货费用 − 优惠金额 until the operator types over it: the figure he
    // typed is what 本次现结 is held against and what the server stores and books. A text the
    // box does not take is refused in its caption as it is left, kept, the focus back in it;
    // 保存新增 refuses it again and sends nothing.
    void theActualAmountIsTypedOver_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("paid");     // 本次现结
        QTest::addColumn<QString>("refusal");  // as 实际金额 is left, or by the save
        QTest::addColumn<QString>("stored");   // factamt/payamt and what stays open of the payable
        QTest::newRow("below the sum") << "90" << "30" << "" << "90/30/60";
        QTest::newRow("above the sum") << "1,000.5" << "0" << "" << "1000.5/0/1000.5";
        QTest::newRow("2.675 kept at four places") << "2.675" << "0" << "" << "2.675/0/2.675";
        QTest::newRow("paid above the typed figure") << "90" << "95" << "本次现结金额(95)大于实际金额(90)！" << "";
        QTest::newRow("1,5") << "1,5" << "0" << "实际金额不是有效的金额，请重新输入！" << "";
        QTest::newRow("-5") << "-5" << "0" << "实际金额不能小于0，请重新输入！" << "";
        QTest::newRow("1.23456") << "1.23456" << "0" << "实际金额最多保留4位小数，请重新输入！" << "";
    }
    void theActualAmountIsTypedOver()
    {
        QFETCH(QString, typed);
        QFETCH(QString, paid);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, otRegProvider, QStringLiteral("快印外协"));
        form->setLookupValue(form->BoxChargetype, 1, QStringLiteral("现金"));
        form->MaskEdit1->setDateText(xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(form->AddBasketRow(otRegBasket(goods, 0, 0, 0, 4, 25))); // 100
        QCOMPARE(form->Edit15->text(), QStringLiteral("100"));
        observeSaves();
        xh::test::Boxes boxes;
        xh::test::typeOver(form->Edit15, typed, false);
        QTest::keyClick(form->Edit15, Qt::Key_Tab);
        const bool refusedInTheBox = !refusal.isEmpty() && !refusal.startsWith(QStringLiteral("本次现结"));
        if (refusedInTheBox) {
            QCOMPARE(boxes.shown, QStringList{refusal});
            QCOMPARE(QApplication::focusWidget(), form->Edit15);
            QCOMPARE(form->Edit15->text(), typed);
        } else {
            QCOMPARE(boxes.shown, QStringList());
            QVERIFY(QApplication::focusWidget() != form->Edit15);
            xh::test::typeOver(form->Edit3, paid);
        }
        boxes.shown.clear();
        // 审核 (Alt+O): saved and audited in one request, the payable booked.
        xh::test::press(form->BitBtn2, xh::test::PressedBy::Key);
        if (!refusal.isEmpty()) {
            QTRY_COMPARE(boxes.shown, QStringList{refusal});
            QCOMPARE(saves.size(), 0);
            QCOMPARE(QApplication::focusWidget(), refusedInTheBox ? form->Edit15 : form->Edit3);
            QCOMPARE(form->Edit15->text(), typed);
            return;
        }
        QTRY_COMPARE(saves.size(), 1);
        QCOMPARE(boxes.shown, QStringList());
        const qint64 id = f->scalar(QStringLiteral("select max(outid) from ot_out")).toLongLong();
        QCOMPARE(f->scalar(QStringLiteral("select factamt || '/' || coalesce(payamt, 0) from ot_out where outid=?1"), {id}).toString(),
                 stored.section(QLatin1Char('/'), 0, 1));
        QCOMPARE(payable(id), stored.section(QLatin1Char('/'), 2, 2).toDouble());
    }

    // Typed over, 实际金额 stands until a line, 送货费用 or 优惠金额 changes: then it is the sum again.
    void aChangeAfterwardsWritesTheSumOverIt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("shown");
        QTest::newRow("送货费用 5") << "Edit13" << "105";
        QTest::newRow("优惠金额 5") << "Edit14" << "95";
        QTest::newRow("a line added") << "line" << "120";
        QTest::newRow("the line deleted") << "delete" << "0";
    }
    void aChangeAfterwardsWritesTheSumOverIt()
    {
        QFETCH(QString, change);
        QFETCH(QString, shown);
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, otRegProvider, QStringLiteral("快印外协"));
        QVERIFY(form->AddBasketRow(otRegBasket(goods, 0, 0, 0, 4, 25))); // 100
        xh::test::Boxes boxes;
        xh::test::typeOver(form->Edit15, QStringLiteral("88"));
        QCOMPARE(form->Edit15->text(), QStringLiteral("88"));
        // Left for another box, it stays.
        QTest::mouseClick(form->Edit2, Qt::LeftButton);
        QCOMPARE(form->Edit15->text(), QStringLiteral("88"));
        if (change == QLatin1String("line")) {
            QVERIFY(form->AddBasketRow(otRegBasket(goods2, 0, 0, 0, 2, 10)));
        } else if (change == QLatin1String("delete")) {
            QTest::mouseClick(form->SpBtDelete, Qt::LeftButton);
            QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        } else {
            xh::test::typeOver(form->findChild<QLineEdit *>(change), QStringLiteral("5"));
        }
        QCOMPARE(form->Edit15->text(), shown);
        QCOMPARE(boxes.shown, change == QLatin1String("delete") ? QStringList{QStringLiteral("询问|是否确定删除所有数据？")} : QStringList());
    }

    // The editor keeps a stored 实际金额 that is not the sum: saved with something else changed,
    // it is not sent; typed over there, it is.
    void theEditorKeepsAStoredActualAmount()
    {
        xh::test::Boxes boxes;
        const qint64 id = storedBill(); // 项目金额 100
        QVERIFY(id > 0);
        f->db().exec(QStringLiteral("update ot_out set factamt=90 where outid=?1"), {id});
        observeSaves();
        for (const auto &[retyped, set, factamt] : {std::tuple{QString(), QStringLiteral("remark='改备注'"), QStringLiteral("90")},
                                                    std::tuple{QStringLiteral("95"), QStringLiteral("factamt=95"), QStringLiteral("95")}}) {
            saves.clear();
            TForm_OT_Reg editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QApplication::setActiveWindow(&editor);
            QVERIFY(QTest::qWaitForWindowActive(&editor));
            QCOMPARE(editor.Edit12->text(), QStringLiteral("100"));
            QCOMPARE(editor.Edit15->text(), QStringLiteral("90"));
            if (retyped.isEmpty())
                xh::test::typeOver(editor.Edit2, QStringLiteral("改备注"));
            else
                xh::test::typeOver(editor.Edit15, retyped);
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList());
            QCOMPARE(editor.Saved, 1);
            QCOMPARE(saves.size(), 1);
            QCOMPARE(saves[0][0].toArray()[3].toString(), set);
            QCOMPARE(f->scalar(QStringLiteral("select factamt from ot_out where outid=?1"), {id}).toString(), factamt);
        }
    }

    void refusalsSendNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no lines") << "nolines" << "明细不能为空，请新增！" << "DBGridEh2";
        QTest::newRow("no outsourcer") << "noprovider" << "外协厂商不能为空，请重新选择！" << "BoxProvider";
        QTest::newRow("paid above actual") << "overpaid" << "本次现结金额(100)大于实际金额(80)！" << "Edit3";
        QTest::newRow("paid without method") << "nomethod" << "结算方式不能为空！" << "BoxChargetype";
        QTest::newRow("paid without date") << "nodate" << "结算日期不能为空！" << "MaskEdit1";
        QTest::newRow("no right") << "noright"
                                  << "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->外协开单中添加【新增】权限！" << "";
    }
    void refusalsSendNothing()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto form = openForm();
        form->setLookupValue(form->BoxProvider, otRegProvider, QStringLiteral("快印外协"));
        if (setup != QLatin1String("nolines"))
            QVERIFY(form->AddBasketRow(otRegBasket(goods, 0, 0, 0, 8, 10))); // 80
        form->setLookupValue(form->BoxChargetype, 1, QStringLiteral("现金"));
        form->MaskEdit1->setDateText(xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));
        if (setup == QLatin1String("noprovider"))
            form->setLookupValue(form->BoxProvider, 0, QString());
        if (setup == QLatin1String("overpaid"))
            form->Edit3->setText(QStringLiteral("100"));
        if (setup == QLatin1String("nomethod") || setup == QLatin1String("nodate"))
            form->Edit3->setText(QStringLiteral("20"));
        if (setup == QLatin1String("nomethod"))
            form->setLookupValue(form->BoxChargetype, 0, QString());
        if (setup == QLatin1String("nodate"))
            form->MaskEdit1->setBlank();
        if (setup == QLatin1String("noright"))
            xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1200103,1200105"));
        observeSaves();
        xh::test::Boxes boxes;
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{message});
        QCOMPARE(saves.size(), 0);
        if (!focus.isEmpty()) {
            QApplication::processEvents();
            QWidget *focused = QApplication::focusWidget();
            while (focused && focused->objectName() != focus)
                focused = focused->parentWidget();
            QVERIFY2(focused, qPrintable(focus));
        }
    }
};

QTEST_MAIN(TstOtReg)
#include "tst_otreg.moc"
