// An operator under the restriction "2001702" (he may not see outsourcing prices), signed in
// on the real server: the outsourced lines he adds to an order or a quote, through the product
// basket or from picture names, are stored with the outsourcer's real price (and with it as
// the cost price where the account set says so), while the price never reaches his client.
#include "orderentryfixture.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/pickers/Aa_goods_select4.h"
#include "client/orders/docs/Ss_docdetail_picbatch2.h"
#include "client/orders/entry/Ss_reg1.h"
#include "client/orders/entry/Ss_reg2.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"

#include "modal.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace xh::client;

// Both tests bring one line of product 4 into a bill form through a dialog and hand the form to
// saveTheLine. It checks that the price is blank on the client, saves, and lets checkStoredLine
// compare the row in the database with what the server gives this operator. The sign-in made in
// initTestCase holds for the whole run.
class TstHiddenOutPrice : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::OrderEntryFixture> f;
    // The staff id that addOperator gives the clerk; the group membership, the login and the
    // client's sign-in state have to use the same one.
    int op = 0;

    // The form of an order (ss_service) or a quote (ss_quote), shown, with customer 1.
    std::unique_ptr<SsBillForm> openForm(bool quote)
    {
        std::unique_ptr<SsBillForm> form;
        if (quote)
            form = std::make_unique<TForm_SS_Reg1>();
        else
            form = std::make_unique<TForm_SS_Reg2>();
        form->show();
        QApplication::setActiveWindow(form.get());
        // Failing to become active only warns: the test goes on, and the later checks decide.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the bill form did not become active");
        form->setLookupValue(form->BoxCustomer, 1, QStringLiteral("闽江饮料有限公司"));
        return form;
    }

    void setOutPriceAsCost(bool on)
    {
        // The old row is deleted first so that repeated calls leave a single value for the key.
        // The database and the client's own copy are set together, because otherwise the two sides
        // would work under different settings.
        f->db().execScript(QStringLiteral("delete from xt_accountset where cfgkey='outpricetoitemcostprice';"
                                          "insert into xt_accountset (cfgkey, cfgvalues) values ('outpricetoitemcostprice', '%1');")
                               .arg(on ? 1 : 0));
        signIn().OutPriceToItemCostPrice = on;
    }

    // Saves the bill; the id of its header.
    qint64 save(SsBillForm &form, bool quote)
    {
        const QString table = quote ? QStringLiteral("ss_quote") : QStringLiteral("ss_service");
        const QString key = quote ? QStringLiteral("quoteid") : QStringLiteral("serviceid");
        const QString max = QStringLiteral("select ifnull(max(%1), 0) from %2").arg(key, table);
        // The new bill is recognised by the highest id growing: 12 before and 13 after returns 13,
        // while 12 both times means nothing was saved and returns 0. The ifnull makes an empty
        // table count as 0.
        const qint64 before = f->scalar(max).toLongLong();
        // Has to exist before the click, since it collects the texts of the message boxes that
        // saving shows; they go into the warning below.
        xh::test::Boxes boxes;
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
        const qint64 id = f->scalar(max).toLongLong();
        if (id <= before)
            qWarning("not saved: %s", qPrintable(boxes.shown.join(QLatin1Char('|'))));
        return id > before ? id : 0;
    }

    // The line of product 4 (made outside by its default outsourcer 10 at 350, item cost 300)
    // as stored, and as the operator reads it from the server.
    void checkStoredLine(bool quote, qint64 billId, bool outPriceAsCost)
    {
        const QString table = quote ? QStringLiteral("ss_quotedetail") : QStringLiteral("ss_servicedetail");
        const QString where = (quote ? QStringLiteral("quoteid=") : QStringLiteral("serviceid=")) + QString::number(billId)
                              + QStringLiteral(" and goodsid=4");
        // These three reads go straight to the database, past the restriction. The cost price is
        // the outsourcer's 350 when the setting is on and the item's own 300 when it is off.
        QCOMPARE(f->scalar(QStringLiteral("select providerid from %1 where %2").arg(table, where)).toInt(), 10);
        QCOMPARE(f->scalar(QStringLiteral("select outprice from %1 where %2").arg(table, where)).toDouble(), 350.0);
        QCOMPARE(f->scalar(QStringLiteral("select costprice from %1 where %2").arg(table, where)).toDouble(), outPriceAsCost ? 350.0 : 300.0);
        std::optional<FetchFailure> failure;
        // The same line is now read through the server as the clerk. Since 350 was just found in
        // the table, an empty outprice here means the price was withheld, not that it was never
        // stored; the outsourcer himself stays visible.
        const std::optional<xh::DataSet> read =
            FetchDataSet(0, QStringLiteral("v_") + table, QStringLiteral("outprice,providerid"), QStringLiteral("goodsid asc"), 1, where, &failure);
        QVERIFY2(read, failure ? qPrintable(failure->text) : "no rows");
        QCOMPARE(read->rowCount(), 1);
        QCOMPARE(read->value(0, QStringLiteral("providerid")).toInt(), 10);
        QVERIFY2(read->value(0, QStringLiteral("outprice")).isNull(), qPrintable(read->value(0, QStringLiteral("outprice")).toString()));
    }

    // The form's one line, of product 4 by outsourcer 10 with its price unknown, saved and
    // checked as stored and as read back.
    void saveTheLine(SsBillForm &form, bool quote, bool outPriceAsCost)
    {
        // A failed check in this helper returns from the helper only, so nothing is saved after
        // it, though the test still counts as failed.
        xh::data::ClientDataSet *lines = form.ClientDataSet2;
        QCOMPARE(lines->recordCount(), 1);
        QCOMPARE(lines->asInteger(QStringLiteral("goodsid")), qint64(4));
        QCOMPARE(lines->asInteger(QStringLiteral("providerid")), qint64(10));
        // The line holds no price before saving, so the 350 stored later cannot have been copied
        // from it.
        QVERIFY2(lines->value(QStringLiteral("outprice")).isNull(), qPrintable(lines->value(QStringLiteral("outprice")).toString()));
        const qint64 id = save(form, quote);
        QVERIFY(id > 0);
        checkStoredLine(quote, id, outPriceAsCost);
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::OrderEntryFixture>();
        // A clerk whose group may add orders and quotes but not see outsourcing prices.
        op = f->srv.addOperator(QStringLiteral("外协受限"), QStringLiteral("pw-out"));
        // The first four codes grant something, while 2001702 takes the sight of the prices away.
        // The client's list of rights further down repeats these five codes and has to be kept in
        // step.
        f->db().execScript(QStringLiteral("insert into xt_authority (authorityid, name, namecode) values (7, '外协受限组', 'WXSXZ');"
                                          "insert into xt_authoritydetail (authorityid, tablecode) values (7, '0400103'), (7, '0400104'), "
                                          "(7, '0200103'), (7, '0200104'), (7, '2001702');"
                                          "insert into aa_staffauthority (staffid, authorityid) values (%1, 7);")
                               .arg(op));
        // Filling signIn() changes only the client. The login is sent under the current session id
        // so that the server also treats the calls that follow as the clerk's.
        const QJsonArray r = f->dm.ServerProxy().XT_LoginUser(xh::transport::textArray(
            {"1", QString::number(op), QString::number(op), "pw-out", "1", signIn().SessionId}));
        QCOMPARE(xh::transport::replyText(r, 0), QStringLiteral("0"));
        auto &s = signIn();
        s.CurrentOperatorId = op;
        s.CurrentOperatorName = QStringLiteral("外协受限");
        // The fixture's constructor left the administrator's role and no rights here; both are
        // replaced before the check below.
        s.CurrentOperatorRoles = QStringLiteral("外协受限组");
        s.CurrentOperatorRights = QStringLiteral("0400103,0400104,0200103,0200104,2001702");
        // Guards the whole run: without the restriction in force, the checks for a blank price
        // would not be testing it.
        QVERIFY(OutsourcerPricesHidden());
    }
    void cleanupTestCase() { f.reset(); }
    // Runs before each data row too. The cost price setting is not among these because both tests
    // set it themselves.
    void init()
    {
        auto &s = signIn();
        s.DefaultDesign = false;
        s.UseNewPrice = false;
        s.AmtPoint = 2;
        s.AcreagePoint = 3;
    }

    void throughTheBasket_data()
    {
        QTest::addColumn<bool>("quote");
        QTest::addColumn<bool>("outPriceAsCost");
        QTest::newRow("order") << false << false;
        QTest::newRow("order, 外协价作为成本价") << false << true;
        QTest::newRow("quote, 外协价作为成本价") << true << true;
    }
    void throughTheBasket()
    {
        QFETCH(bool, quote);
        QFETCH(bool, outPriceAsCost);
        setOutPriceAsCost(outPriceAsCost);
        auto form = openForm(quote);
        bool seen = false;
        // The handler is registered before the click, because the click does not return until the
        // modal picker closes. A failed check inside leaves only the lambda, and seen tells
        // afterwards whether it ran at all.
        xh::test::whenModalOpens<TForm_AA_Goods_Select4>(
            [&](TForm_AA_Goods_Select4 *picker) {
                // The product is looked up by its code, so the order of the list does not matter;
                // row stays -1 if it is missing.
                int row = -1;
                for (int r = 0; r < picker->listRowCount() && row < 0; ++r)
                    if (picker->fieldText(r, QStringLiteral("tablecode")) == QLatin1String("CP0004"))
                        row = r;
                QVERIFY(row >= 0);
                // The price is already blank in the list, and again in the basket once the line is
                // added.
                QVERIFY(picker->fieldValue(row, QStringLiteral("outprice")).isNull());
                picker->selectRow(row);
                picker->ListView1DblClick();
                QCOMPARE(picker->ClientDataSet2->recordCount(), 1);
                QVERIFY(picker->ClientDataSet2->value(QStringLiteral("outprice")).isNull());
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(form->SpBtAdd, Qt::LeftButton);
        QVERIFY(seen);
        saveTheLine(*form, quote, outPriceAsCost);
    }

    void fromPictureNames()
    {
        setOutPriceAsCost(true);
        // Declared before the form, so the folder is removed only after the form is gone.
        QTemporaryDir files;
        const QString path = QDir(files.path()).filePath(QStringLiteral("亚克力发光字-300-800-2-红.jpg"));
        QFile out(path);
        // The picture is created empty: the product, and through it the outsourcer, can be found
        // only from the file's name.
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.close();
        auto form = openForm(false);
        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_Docdetail_PicBatch2>(
            [&](TForm_SS_Docdetail_PicBatch2 *d) {
                d->MatchFiles({path});
                d->BitBtn4->click();
            },
            &seen);
        form->SpeedButton2->click();
        QVERIFY(seen);
        saveTheLine(*form, false, true);
    }
};

QTEST_MAIN(TstHiddenOutPrice)
#include "tst_hiddenoutprice.moc"
