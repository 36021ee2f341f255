// A new shop's first week in the client, against a real server on loopback on the shop's own
// data folder (the account set xhserver --init-shop makes: the base rows and the administrator,
// nothing else). Day by day, one server and one data folder for the whole week, every window
// opened through the main window's menu as the operator opens it:
//   Monday     the administrator sets up what a shop sets up first: a department, a warehouse,
//              a cash account and its settlement type through their windows; the kinds of stock
//              bills, a customer, a supplier, a project product and a material, and a salesman
//              who signs in, in a permission group holding the order windows' rights and, as
//              restrictions, 查看库存总价值 (2001102) and 查看往来余款 (2001602), written to the
//              account set as the fixtures of the editors' own tests write them.
//   Tuesday    the administrator enters and audits a purchase (采购开单): the stock and its value
//              follow, the supplier is owed the bill.
//   Wednesday  the salesman takes an order (业务开单, printed as he saves it) through every stage:
//              设计样图, 加工制作 with the materials he used (costed by the server at the cost
//              price he cannot see), 送货安装 and 业务结算 with a receipt against it.
//   Thursday   the customer's debt: hidden from the salesman in the order he starts next, shown
//              to the administrator, who receives the rest of it (收款开单).
//   Friday     the administrator enters and audits a stock-out bill (出入库开单), looks at 总库存
//              and exports it (导出Excel): the workbook holds what the window shows.
#include "shellsession.h"

#include "../../platform/report/reporttestutil.h"
#include "recordingopener.h"
#include "testday.h"
#include "xlsxreader.h"

#include "client/accounts/receipts/Ac_charge.h"
#include "client/app/Forms.h"
#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Program.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/masterdata/customers/Aa_customer.h"
#include "client/masterdata/customers/Aa_customer_edit1.h"
#include "client/masterdata/customers/Aa_provider.h"
#include "client/masterdata/customers/Aa_provider_edit1.h"
#include "client/masterdata/dictionaries/DictionaryList.h"
#include "client/masterdata/dictionaries/DictionaryRecord.h"
#include "client/orders/entry/SsBillForm.h"
#include "client/orders/entry/Ss_reg2.h"
#include "client/orders/stagewindows/Ss_charge.h"
#include "client/orders/stagewindows/Ss_charge_customer.h"
#include "client/orders/stagewindows/Ss_design.h"
#include "client/orders/stagewindows/Ss_express.h"
#include "client/orders/stagewindows/Ss_goodsdetail_edit1.h"
#include "client/orders/stagewindows/Ss_work.h"
#include "client/pickers/Aa_goods_select1.h"
#include "client/pickers/PartnerHeader.h"
#include "client/purchasing/Pp_purchase.h"
#include "client/shell/Main.h"
#include "client/shell/PermissionCatalogue.h"
#include "client/stock/St_inout.h"
#include "client/stock/St_totalstock.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/localdb/SecretStore.h"
#include "platform/office/FileOpener.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

using namespace xh::client;
using namespace shelltest;

namespace {

// Every action of the functions, 隐藏 (the last one) aside, then the codes as they stand.
QStringList firstWeekRightsOf(const QStringList &browseCodes, const QStringList &more)
{
    QStringList codes;
    for (const QString &browse : browseCodes) {
        const auto code = ReadRightCode(browse);
        for (int a = FirstActionNumber + 1; code && a < FirstActionNumber + ActionCount(code->group); ++a)
            codes << MakeRightCode(code->group, code->function, a);
    }
    return codes + more;
}

} // namespace

class TstFirstWeek : public QObject {
    Q_OBJECT

private:
    // The shop's own rows, as the administrator sets them up.
    static constexpr int Store = 1, CashAccount = 1, Cash = 1, StockOut = 6;
    static constexpr int Customer = 1, Supplier = 2, Project = 1, Material = 2;
    const QString SalesmanPassword = QStringLiteral("Ywy-pw1");

    Session session;
    QPointer<TForm_main> main;
    std::unique_ptr<Boxes> boxes;
    int salesman = 0;
    qint64 order = 0;
    QString orderCode;
    QString printed; // the order's printout

    xh::server::Database &db() { return session.srv->db(); }
    QString text(const QString &sql, const QVariantList &args = {}) { return db().scalar(sql, args).toString(); }
    double amount(const QString &sql, const QVariantList &args = {}) { return db().scalar(sql, args).toDouble(); }
    int stageOfOrder() { return db().scalar(QStringLiteral("select billstate from ss_service where serviceid=?1"), {order}).toInt(); }
    // "stock/value" of the material in the books: the warehouse's quantity and the product's
    // stock value.
    QString materialBooks()
    {
        return text(QStringLiteral("select (select stock * 1.0 from aa_partstore where goodsid=?1 and storeid=?2) || '/' || "
                                   "(select stockamt * 1.0 from st_goodsvalue where goodsid=?1)"),
                    {Material, Store});
    }

    // Signs the operator in through the login dialog and opens the main window afresh, as
    // the program does after a sign-in.
    void signInAs(int staffId, const QString &password)
    {
        for (QMdiSubWindow *sub : main ? main->Children() : QList<QMdiSubWindow *>())
            sub->close();
        delete main.data();
        session.login(staffId, password);
        main = new TForm_main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    // The window a menu entry opens as a tab of the main window; nullptr when the entry is
    // not offered to the operator or opened something else.
    template <typename W>
    W *openFromMenu(const QString &item)
    {
        QAction *action = main->MenuItem(item);
        if (!action || !action->isEnabled())
            return nullptr;
        const QList<QMdiSubWindow *> before = main->Children();
        action->trigger();
        for (QMdiSubWindow *sub : main->Children())
            if (!before.contains(sub))
                if (auto *w = qobject_cast<W *>(sub->widget()))
                    return w;
        return nullptr;
    }
    // A row added through a dictionary the menu entry opens: 新增, the name typed (and the
    // account chosen for a settlement type), saved and closed, then the list closed.
    QString addToDictionary(const QString &item, const QString &name, const QString &account = QString())
    {
        QString outcome = QStringLiteral("the list did not open");
        xh::test::ModalWatch<DictionaryListDialog> list([&](DictionaryListDialog *l) {
            bool seen = false;
            xh::test::whenModalOpens<DictionaryRecordDialog>(
                [&](DictionaryRecordDialog *d) {
                    d->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(name);
                    if (!account.isEmpty()) {
                        auto *box = d->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
                        d->ComboBox1DropDown();
                        box->setCurrentIndex(box->findText(account));
                    }
                    boxes->texts.clear();
                    d->BitBtn2->click();
                    outcome = boxes->texts.join(QLatin1Char('|'));
                },
                &seen);
            l->SpBtAdd->click();
            if (!seen)
                outcome = QStringLiteral("新增 opened nothing");
            l->close();
        });
        main->MenuItem(item)->trigger();
        return outcome;
    }
    // A partner added through the list the menu entry opens: 新增, the name typed (and the
    // editor's own ticks set by fill), 保存退出; what was shown meanwhile.
    template <typename List, typename Editor>
    QString addPartner(const QString &item, const QString &name, const std::function<void(Editor *)> &fill = {})
    {
        auto *list = openFromMenu<List>(item);
        if (!list)
            return QStringLiteral("the list did not open");
        bool seen = false;
        boxes->texts.clear();
        xh::test::whenModalOpens<Editor>(
            [&](Editor *ed) {
                ed->Edit1->setText(name);
                if (fill)
                    fill(ed);
                ed->BitBtn2->click();
            },
            &seen);
        list->SpBtAdd->click();
        return seen ? boxes->texts.join(QLatin1Char('|')) : QStringLiteral("新增 opened nothing");
    }
    // Closes the windows the day opened, keeping nothing that was not saved.
    void closeWindows()
    {
        boxes->yes = false;
        for (QMdiSubWindow *sub : main->Children())
            if (sub->widget() != main->NavigationForm.data())
                sub->close();
        QVERIFY(xh::test::runQueuedWork());
        boxes->yes = true;
    }
    static int rowOfOrder(const OrderListWindow &w, const QString &code)
    {
        for (int r = 0; r < w.listRowCount(); ++r)
            if (w.fieldText(r, QStringLiteral("billcode")) == code)
                return r;
        return -1;
    }
    // A stage window the menu entry opens, with the order selected; nullptr when the entry
    // opened none or the window does not list the order.
    template <typename W>
    W *openOnTheOrder(const QString &item)
    {
        auto *w = openFromMenu<W>(item);
        const int row = w ? rowOfOrder(*w, orderCode) : -1;
        if (row < 0)
            return nullptr;
        w->selectRow(row);
        return w;
    }
    // The failures a stage move lists (none: empty).
    static QString failuresOf(const std::function<void()> &run)
    {
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        run();
        return seen ? memo : QString();
    }
    // A stage window's move of the order by its button: the question asked, nothing failed,
    // the order gone from the window and in the stage the books hold.
    void moveOrder(OrderListWindow &w, const QString &button, const QString &question, int stage)
    {
        boxes->texts.clear();
        QCOMPARE(failuresOf([&] { w.ActionButton(button)->click(); }), QString());
        QCOMPARE(boxes->texts, QStringList{question});
        QCOMPARE(rowOfOrder(w, orderCode), -1);
        QCOMPARE(stageOfOrder(), stage);
    }

private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
        RegisterApplicationForms(Forms());
        session.start();
        // The shop's own data folder in place of the demo's.
        session.srv->restart({}, [](const QString &dataDir) {
            QDir folder(dataDir);
            for (const QString &name : folder.entryList({QStringLiteral("*.db*")}, QDir::Files))
                QVERIFY(folder.remove(name));
            xh::server::initShop(dataDir, xh::test::AdminPassword, QStringLiteral("福州星光广告"));
        });
        QCOMPARE(InstallDefaultPrintTemplates(session.appDir->path()), QString());
        boxes = std::make_unique<Boxes>();
        signInAs(1, xh::test::AdminPassword);
    }
    void cleanupTestCase()
    {
        delete main.data();
        boxes.reset();
        session.stop();
        delete ShareDM1;
    }

    // Monday: an empty account set, then what the shop sets up first.
    void mondayTheAdministratorSetsUpTheShop()
    {
        for (const char *table : {"aa_company", "aa_goods", "aa_store", "aa_department", "aa_chargeaccount", "aa_chargetype",
                                  "aa_inouttype", "ss_service", "pp_purchase", "st_inout", "ac_charge"})
            QVERIFY2(db().scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt() == 0, table);
        QCOMPARE(text(QStringLiteral("select group_concat(name) from aa_staff")), QStringLiteral("系统管理员"));

        // Through their windows: 部门目录, 仓库目录, 结算账户 and 结算方式 (paid into that account).
        QCOMPARE(addToDictionary(QStringLiteral("N31"), QStringLiteral("业务部")), QString());
        QCOMPARE(addToDictionary(QStringLiteral("N28"), QStringLiteral("门店仓库")), QString());
        QCOMPARE(addToDictionary(QStringLiteral("N140"), QStringLiteral("现金")), QString());
        QCOMPARE(addToDictionary(QStringLiteral("N141"), QStringLiteral("现金"), QStringLiteral("现金")), QString());
        QCOMPARE(text(QStringLiteral("select group_concat(departmentid || ' ' || name) from aa_department")), QStringLiteral("1 业务部"));
        QCOMPARE(text(QStringLiteral("select group_concat(storeid || ' ' || name) from aa_store")), QStringLiteral("%1 门店仓库").arg(Store));
        QCOMPARE(text(QStringLiteral("select group_concat(chargeaccountid || ' ' || name) from aa_chargeaccount")),
                 QStringLiteral("%1 现金").arg(CashAccount));
        QCOMPARE(text(QStringLiteral("select group_concat(chargetypeid || ' ' || name || ' ' || chargeaccountid) from aa_chargetype")),
                 QStringLiteral("%1 现金 %2").arg(Cash).arg(CashAccount));
        db().execScript(QStringLiteral(
            "insert into aa_inouttype (inouttypeid, tablecode, name, namecode, typeflag) values "
            "(3, '03', '其他入库', 'QTRK', 0), (6, '06', '其他出库', 'QTCK', 1);"
            "insert into aa_goods (goodsid, tablecode, name, namecode, goodsflag, calctype, storeid, sprice) values "
            "(1, 'CP0001', '发光字招牌', 'FGZZP', 1, 0, null, 600),"
            "(2, 'CL0001', '户外喷绘布', 'HWPHB', 2, 0, 1, 0);"));
        // 客户目录 and 厂商/外协目录: the customer and the supplier through their editors.
        QCOMPARE((addPartner<TForm_AA_Customer, TForm_AA_Customer_Edit1>(QStringLiteral("N135"), QStringLiteral("福州宏远商贸有限公司"))), QString());
        QCOMPARE((addPartner<TForm_AA_Provider, TForm_AA_Provider_Edit1>(QStringLiteral("N313"), QStringLiteral("福州鑫彩喷绘材料商行"),
                                                                        [](TForm_AA_Provider_Edit1 *ed) { ed->CheckBox11->setChecked(true); })),
                 QString());
        closeWindows();
        QCOMPARE(text(QStringLiteral("select group_concat(companyid || ' ' || name || ' ' || customer || provider, '|') from aa_company")),
                 QStringLiteral("%1 福州宏远商贸有限公司 10|%2 福州鑫彩喷绘材料商行 01").arg(Customer).arg(Supplier));
        db().exec(QStringLiteral("update aa_company set linkman='陈经理', phone='0591-87650001', adr='福州市鼓楼区五四路1号' where companyid=?1"), {Customer});
        // The salesman: staff who signs in, of 业务部, the customer's salesman.
        salesman = session.srv->addOperator(QStringLiteral("张业务"), SalesmanPassword);
        db().exec(QStringLiteral("update aa_staff set departmentid=1, salesman=1 where staffid=?1"), {salesman});
        db().exec(QStringLiteral("insert into aa_staffdepartment (staffid, departmentid) values (?1, 1)"), {salesman});
        db().exec(QStringLiteral("update aa_company set salesmanid=?1 where companyid=1"), {salesman});
        // His permission group: the order windows and the customers, and the two restrictions.
        db().exec(QStringLiteral("insert into xt_authority (authorityid, name) values (2, '业务员')"));
        for (const QString &code : firstWeekRightsOf({QStringLiteral("0101102"), QStringLiteral("0400102"), QStringLiteral("0500102"),
                                                      QStringLiteral("0600102"), QStringLiteral("0700102"), QStringLiteral("0800102"),
                                                      QStringLiteral("0900102")},
                                                     {QStringLiteral("2001102"), QStringLiteral("2001602")}))
            db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (2, ?1)"), {code});
        db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, 2)"), {salesman});
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from xt_authoritydetail where authorityid=2 and tablecode in ('2001102', '2001602')"))
                     .toInt(),
                 2);
    }

    // Tuesday: 100 of the material bought at 3.5, entered and audited in 采购开单.
    void tuesdayAPurchaseIsReceived()
    {
        auto *form = openFromMenu<TForm_PP_Purchase>(QStringLiteral("N73"));
        QVERIFY(form);
        form->setLookupValue(form->BoxProvider, Supplier, QStringLiteral("福州鑫彩喷绘材料商行"));
        QVERIFY(form->AddBasketRow({{QStringLiteral("goodsid"), Material}, {QStringLiteral("storeid"), Store},
                                    {QStringLiteral("store"), QStringLiteral("门店仓库")}, {QStringLiteral("tablecode"), QStringLiteral("CL0001")},
                                    {QStringLiteral("name"), QStringLiteral("户外喷绘布")}, {QStringLiteral("qty"), 100},
                                    {QStringLiteral("price"), 3.5}}));
        QCOMPARE(form->LB_Amt->text(), QStringLiteral("总金额：350"));
        boxes->texts.clear();
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes->texts, QStringList());
        QCOMPARE(text(QStringLiteral("select billtype || '/' || billstate || '/' || (totalamt * 1.0) from pp_purchase")), QStringLiteral("0/1/350.0"));
        // The books: 100 in the warehouse worth 350, the cost price 3.5, the supplier owed 350.
        QCOMPARE(materialBooks(), QStringLiteral("100.0/350.0"));
        QCOMPARE(amount(QStringLiteral("select costprice from aa_goods where goodsid=?1"), {Material}), 3.5);
        QCOMPARE(amount(QStringLiteral("select ap from aa_company where companyid=?1"), {Supplier}), 350.0);
        closeWindows();
    }

    // Wednesday: the salesman's order through every stage.
    void wednesdayTheSalesmanTakesAnOrderThroughEveryStage()
    {
        signInAs(salesman, SalesmanPassword);
        QVERIFY(!signIn().CurrentOperatorRoles.contains(QStringLiteral("系统管理员")));
        // Purchasing is not his.
        QVERIFY(!openFromMenu<TForm_PP_Purchase>(QStringLiteral("N73")));
        closeWindows();

        // 业务开单: two signs at 600, every stage ticked, printed as it is saved and confirmed.
        auto &s = signIn();
        s.PrintPreview = false;
        const QString pdf = QDir(session.appDir->path()).filePath(QStringLiteral("order.pdf"));
        frxReport1().setPrintToFile(pdf);
        {
            auto *form = openFromMenu<TForm_SS_Reg2>(QStringLiteral("N53"));
            QVERIFY(form);
            QVERIFY(form->Partner->takePartner(Customer));
            QCOMPARE(form->BoxCustomer->currentText(), QStringLiteral("福州宏远商贸有限公司"));
            QCOMPARE(form->BoxSalesman->currentText(), QStringLiteral("张业务"));
            form->setLookupValue(form->BoxChargetype, Cash, QStringLiteral("现金"));
            QVERIFY(form->AppendPostedLine([](xh::data::ClientDataSet &ds) {
                ds.setValue(QStringLiteral("goodsid"), Project);
                ds.setValue(QStringLiteral("content"), QStringLiteral("发光字招牌"));
                ds.setValue(QStringLiteral("calctype"), 0);
                ds.setValue(QStringLiteral("number"), 1);
                ds.setValue(QStringLiteral("qty"), 2);
                ds.setValue(QStringLiteral("price"), 600);
            }));
            QCOMPARE(form->Edit12->text(), QStringLiteral("1200"));
            form->CheckBox1->setChecked(true);
            form->CheckBox2->setChecked(true);
            form->CheckBox3->setChecked(true);
            form->CheckBoxPrint->setChecked(true);
            boxes->texts.clear();
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            frxReport1().setPrintToFile(QString());
            QCOMPARE(boxes->texts, QStringList{QStringLiteral("确认成功！业务单已转入设计样图中！")});
        }
        order = db().scalar(QStringLiteral("select max(serviceid) from ss_service")).toLongLong();
        orderCode = text(QStringLiteral("select billcode from ss_service where serviceid=?1"), {order});
        QVERIFY(orderCode.startsWith(QStringLiteral("YW")));
        QCOMPARE(stageOfOrder(), 1);
        QCOMPARE(text(QStringLiteral("select opid || '/' || salesmanid || '/' || customerid || '/' || (factamt * 1.0) from ss_service "
                                     "where serviceid=?1"),
                      {order}),
                 QStringLiteral("%1/%1/1/1200.0").arg(salesman));
        // The printout: one page with the order's code, customer, salesman, line, amounts and
        // the amount in words.
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(xh::test::pdfPageCount(pdf), 1);
        printed = xh::test::pdfPageText(pdf, 1);
        for (const QString &expected : {QStringLiteral("单据编号:") + orderCode, QStringLiteral("福州宏远商贸有限公司"), QStringLiteral("业务员:张业务"),
                                        QStringLiteral("发光字招牌"), QStringLiteral("600.00"), QStringLiteral("实际金额:1,200.00"),
                                        QStringLiteral("壹仟贰佰元整"), QStringLiteral("第1页/共1页")})
            QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + printed));
        QCOMPARE(frxReport1().warnings(), QStringList());
        QCOMPARE(db().scalar(QStringLiteral("select printqty1 from ss_service where serviceid=?1"), {order}).toInt(), 1);
        closeWindows();

        // 设计样图 → 加工制作.
        {
            auto *w = openOnTheOrder<TForm_SS_Design>(QStringLiteral("N54"));
            QVERIFY(w);
            moveOrder(*w, QStringLiteral("BitBtn2"), QStringLiteral("是否确定设计完工？"), 2);
        }
        closeWindows();

        // 加工制作: 30 of the material used. He sees no cost price and sends none; the server
        // costs the line at the cost price of the stock, 3.5.
        {
            auto *w = openOnTheOrder<TForm_SS_Work>(QStringLiteral("N55"));
            QVERIFY(w);
            w->LowerPages->setCurrentIndex(TForm_SS_Work::MaterialsPage);
            bool seen = false, picked = false;
            QVariant pickedPrice, shownPrice;
            QString refused, priceField;
            xh::test::whenModalOpens<TForm_SS_Goodsdetail_Edit1>(
                [&](TForm_SS_Goodsdetail_Edit1 *d) {
                    QCOMPARE(d->windowTitle(), QStringLiteral("使用材料"));
                    xh::test::whenModalOpens<TForm_AA_Goods_Select1>(
                        [&](TForm_AA_Goods_Select1 *p) {
                            QList<int> rows;
                            priceField = p->PriceField;
                            for (int r = 0; r < p->listRowCount(); ++r)
                                if (p->fieldText(r, QStringLiteral("tablecode")) == QLatin1String("CL0001")) {
                                    rows << r;
                                    pickedPrice = p->fieldValue(r, p->PriceField);
                                }
                            p->AddToBasket(rows);
                            p->ToolButton1Click();
                        },
                        &picked);
                    d->SpeedButton1->click();
                    xh::data::ClientDataSet *ds = d->ClientDataSet2;
                    if (ds->recordCount() != 1)
                        return;
                    ds->moveTo(0);
                    ds->edit();
                    ds->setValue(QStringLiteral("qty"), 30);
                    ds->post();
                    shownPrice = ds->value(QStringLiteral("price"));
                    boxes->texts.clear();
                    d->BitBtn1->click();
                    refused = boxes->texts.join(QLatin1Char('|'));
                },
                &seen);
            w->BitBtn2->click();
            QVERIFY(seen);
            QVERIFY(picked);
            QCOMPARE(refused, QString());
            // Hidden from him: the picker's 成本单价 (the product's cost price) and the dialog's 单价.
            QCOMPARE(priceField, QStringLiteral("costprice"));
            QVERIFY2(pickedPrice.isNull() || pickedPrice.toDouble() == 0, qPrintable(pickedPrice.toString()));
            QVERIFY2(shownPrice.isNull() || shownPrice.toDouble() == 0, qPrintable(shownPrice.toString()));
            // The materials tab as he sees it: the quantity, no price, no amount.
            ListRowsModel *materials = w->LowerRows(TForm_SS_Work::MaterialsPage);
            QCOMPARE(materials->rowCount(), 1);
            QCOMPARE(materials->value(0, QStringLiteral("by_goodsname")).toString(), QStringLiteral("户外喷绘布"));
            QCOMPARE(materials->value(0, QStringLiteral("qty")).toDouble(), 30.0);
            for (const char *hidden : {"price", "amt"}) {
                const QVariant v = materials->value(0, QString::fromLatin1(hidden));
                QVERIFY2(v.isNull() || v.toDouble() == 0, qPrintable(QString::fromLatin1(hidden) + QLatin1Char('=') + v.toString()));
            }
            // The books: the line at 3.5 and 105, the order's material cost 105.
            QCOMPARE(text(QStringLiteral("select storeid || ':' || goodsid || ':' || (qty * 1.0) || ':' || (price * 1.0) || ':' || (amt * 1.0) "
                                         "from ss_goodsdetail where serviceid=?1 and usetype=0"),
                          {order}),
                     QStringLiteral("1:2:30.0:3.5:105.0"));
            QCOMPARE(amount(QStringLiteral("select goodscostamt from v_ss_service where serviceid=?1"), {order}), 105.0);
            moveOrder(*w, QStringLiteral("BitBtn3"), QStringLiteral("是否确定加工制作完工？"), 3);
        }
        closeWindows();

        // 送货安装 → 业务结算.
        {
            auto *w = openOnTheOrder<TForm_SS_Express>(QStringLiteral("N57"));
            QVERIFY(w);
            moveOrder(*w, QStringLiteral("BitBtn4"), QStringLiteral("是否确定送货安装完工？"), 4);
        }
        closeWindows();

        // 业务结算: 500 received in cash against the order, 700 left for the customer to pay.
        {
            auto *w = openOnTheOrder<TForm_SS_Charge>(QStringLiteral("N142"));
            QVERIFY(w);
            bool seen = false, saved = false;
            QString due, factual, chargeType;
            xh::test::whenModalOpens<TForm_SS_Charge_Customer>(
                [&](TForm_SS_Charge_Customer *d) {
                    factual = d->Edit4->text();
                    due = d->Edit6->text();
                    chargeType = d->BoxChargetype->currentText();
                    d->Edit10->setText(QStringLiteral("500"));
                    d->BitBtn1->click();
                    saved = d->Saved;
                },
                &seen);
            boxes->texts.clear();
            w->BitBtn1->click();
            QVERIFY(seen);
            QVERIFY2(saved, qPrintable(boxes->texts.join(QLatin1Char('|'))));
            QCOMPARE(factual, QStringLiteral("1200"));
            QCOMPARE(due, QStringLiteral("1200"));
            QCOMPARE(chargeType, QStringLiteral("现金"));
            QCOMPARE(rowOfOrder(*w, orderCode), -1);
        }
        QCOMPARE(stageOfOrder(), 5);
        // The receipt against the order, into the cash account; the customer owes the rest.
        QCOMPARE(text(QStringLiteral("select billstate || '/' || (factaramt * 1.0) from ac_charge where referbilltype=2 and referbillid=?1"), {order}),
                 QStringLiteral("1/500.0"));
        QCOMPARE(amount(QStringLiteral("select sum(amt) from ac_accountmove where chargeaccountid=?1"), {CashAccount}), 500.0);
        QCOMPARE(amount(QStringLiteral("select ar from aa_company where companyid=?1"), {Customer}), 700.0);
        // Nothing of the material has left the stock yet.
        QCOMPARE(materialBooks(), QStringLiteral("100.0/350.0"));
        closeWindows();
    }

    // Thursday: the customer's debt, hidden from the salesman where he meets it (the customer
    // taken on his next order), shown to the administrator in the same place.
    void thursdayTheDebtIsHiddenFromTheSalesman()
    {
        const auto shownDebt = [this] {
            auto *form = openFromMenu<TForm_SS_Reg2>(QStringLiteral("N53"));
            if (!form)
                return QStringLiteral("not opened %1").arg(main->Children().size());
            if (!form->Partner->takePartner(Customer))
                return QStringLiteral("not taken");
            return form->Edit6->text();
        };
        // Hidden: blank, no figure (0 is one).
        QCOMPARE(shownDebt(), QString());
        closeWindows();
        signInAs(1, xh::test::AdminPassword);
        QCOMPARE(shownDebt(), QStringLiteral("700"));
        closeWindows();
        QCOMPARE(db().scalar(QStringLiteral("select count(*) from ss_service")).toInt(), 1);

        // The customer pays the rest: 收款开单 against the order's open 700, into the cash account.
        const qint64 due = db().scalar(QStringLiteral("select counteractid from ac_counteract where companyid=?1 and billtype=0"), {Customer}).toLongLong();
        QVERIFY(due > 0);
        auto *form = openFromMenu<TForm_AC_Charge>(QStringLiteral("N75"));
        QVERIFY(form);
        QVERIFY(form->Partner->takePartner(Customer));
        QCOMPARE(form->AddOpenItems({due}), 1);
        form->Edit3->setFocus(Qt::OtherFocusReason);
        form->Edit3->selectAll();
        QTest::keyClicks(form->Edit3, QStringLiteral("700"));
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton); // 自动分配
        QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        QCOMPARE(form->ClientDataSet2->value(QStringLiteral("amt")).toDouble(), 700.0);
        QCOMPARE(form->Edit4->text(), QStringLiteral("700"));
        form->setLookupValue(form->BoxChargeaccount, CashAccount, QStringLiteral("现金"));
        boxes->texts.clear();
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes->texts, QStringList());
        QCOMPARE(text(QStringLiteral("select group_concat(billstate || '/' || coalesce(referbilltype, '-') || '/' || (factaramt * 1.0), ' ') from "
                                     "(select * from ac_charge order by chargeid)")),
                 QStringLiteral("1/2/500.0 1/0/700.0"));
        // The books: the customer owes nothing, the cash account holds the 1200 of the order.
        QCOMPARE(amount(QStringLiteral("select ar from aa_company where companyid=?1"), {Customer}), 0.0);
        QCOMPARE(amount(QStringLiteral("select sum(amt) from ac_accountmove where chargeaccountid=?1"), {CashAccount}), 1200.0);
        closeWindows();
    }

    // Friday: 10 of the material taken out with a stock bill, audited; 总库存 shows what is
    // left and exports it.
    void fridayAStockBillAndAnExport()
    {
        {
            auto *form = openFromMenu<TForm_ST_Inout>(QStringLiteral("N30"));
            QVERIFY(form);
            form->BoxBillType->setCurrentIndex(1);
            form->setLookupValue(form->BoxInouttype, StockOut, QStringLiteral("其他出库"));
            QVERIFY(form->AddBasketRow({{QStringLiteral("goodsid"), Material}, {QStringLiteral("storeid"), Store},
                                        {QStringLiteral("store"), QStringLiteral("门店仓库")}, {QStringLiteral("tablecode"), QStringLiteral("CL0001")},
                                        {QStringLiteral("name"), QStringLiteral("户外喷绘布")}, {QStringLiteral("qty"), 10},
                                        {QStringLiteral("price"), 3.5}}));
            boxes->texts.clear();
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes->texts, QStringList());
        }
        // Stored audited beside the receipt's stock bill of Tuesday.
        QCOMPARE(text(QStringLiteral("select group_concat(billtype || '/' || billstate || '/' || coalesce(inouttypeid, '-'), ' ') from "
                                     "(select * from st_inout order by inoutid)")),
                 QStringLiteral("0/1/- 1/1/6"));
        // The books: 90 left, worth 315 at the cost price.
        QCOMPARE(materialBooks(), QStringLiteral("90.0/315.0"));
        closeWindows();

        // 总库存 and its 导出Excel: the workbook is opened by the desktop and holds the rows shown.
        QTemporaryDir exports;
        xh::localdb::ConfigIni(session.appDir->path()).setValue(QStringLiteral("Export/Folder"), exports.path());
        xh::test::RecordingOpener opener;
        xh::office::ScopedFileOpener openerScope(&opener);
        ScopedFileAnswerer saveAs([&exports](const FileRequest &) { return QStringList{QDir(exports.path()).filePath(QStringLiteral("总库存.xlsx"))}; });
        auto *w = openFromMenu<TForm_ST_TotalStock>(QStringLiteral("N24"));
        QVERIFY(w);
        // Every product: 查询 with nothing typed.
        w->Edit1->clear();
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCOMPARE(w->listRowCount(), 1);
        QStringList shown;
        for (int r = 0; r < w->listRowCount(); ++r)
            shown << w->fieldText(r, QStringLiteral("tablecode")) + QLatin1Char(' ') + QString::number(w->fieldValue(r, QStringLiteral("stock")).toDouble()) +
                         QLatin1Char(' ') + QString::number(w->fieldValue(r, QStringLiteral("amt")).toDouble());
        QCOMPARE(shown, QStringList{"CL0001 90 315"});
        boxes->texts.clear();
        w->ExportAction->trigger();
        QCOMPARE(boxes->texts, QStringList());
        QCOMPARE(opener.opened.size(), 1);
        const xh::test::XlsxBook book = xh::test::readXlsx(opener.opened.at(0));
        QVERIFY2(book.ok(), qPrintable(book.error));
        QVERIFY(!book.sheets.isEmpty());
        const xh::test::XlsxSheet &sheet = book.sheets.first();
        const QStringList header = sheet.rowTexts(0, 10);
        const int code = int(header.indexOf(QStringLiteral("编号"))), stock = int(header.indexOf(QStringLiteral("良品库存"))),
                  value = int(header.indexOf(QStringLiteral("库存价值")));
        QVERIFY2(code >= 0 && stock >= 0 && value >= 0, qPrintable(header.join(QLatin1Char('|'))));
        QStringList exported;
        for (int r = 1; r <= sheet.lastRow; ++r) {
            const QStringList cells = sheet.rowTexts(r, 10);
            if (cells.value(code).startsWith(QLatin1Char('C')))
                exported << cells.value(code) + QLatin1Char(' ') + cells.value(stock) + QLatin1Char(' ') + cells.value(value);
        }
        QCOMPARE(exported, QStringList{"CL0001 90 315"});
        closeWindows();
    }
};

QTEST_MAIN(TstFirstWeek)
#include "tst_firstweek.moc"
