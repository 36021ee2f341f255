// The customer save: the eleven AA_MutliTB arrays built from the customer's values and
// its address changes, the number box rules, the detail rows a save-as-new sends, and the
// arrays taken by the real server.
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/records/MasterRecord.h"
#include "client/masterdata/customers/CustomerSave.h"
#include "platform/dataset/ClientDataSet.h"

#include <QJsonDocument>
#include <QUuid>
#include <QTest>

using namespace xh::client;
using xh::data::ClientDataSet;

using FieldScript = std::function<void(FieldValues &)>;
using AddressScript = std::function<void(ClientDataSet &)>;
// Lets the function types travel through addColumn and QFETCH, which store values as QVariant. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FieldScript)
Q_DECLARE_METATYPE(AddressScript)

namespace {

// A fixed time makes the arrays comparable as text. The save uses all of it for updatetime and
// only the date, 2017-08-01, for startdate.
const QString Now = QStringLiteral("2017-08-01 10:20:30");

// Address rows of customer 12 as the editor loads them: 7 and 8.
xh::DataSet addressRows(bool withRows)
{
    xh::DataSet ds;
    // The columns are set even when no rows are wanted, so that a test can append addresses to an
    // empty dataset.
    ds.columns = {{"companyadrid", xh::ColumnType::Int}, {"companyid", xh::ColumnType::Int}, {"name", xh::ColumnType::Text},
                  {"namecode", xh::ColumnType::Text}, {"useflag", xh::ColumnType::Bool}};
    if (withRows)
        ds.rows = {{qint64(7), qint64(12), "五四路1号", "WSL1H", false}, {qint64(8), qint64(12), "江滨路2号", "JBL2H", false}};
    return ds;
}

// Adds an address as the editor would, leaving companyadrid and companyid unset: a new row has no
// key yet, and the insert sends only name, namecode and useflag.
void appendAddress(ClientDataSet &ds, const QString &name, const QString &code)
{
    xh::data::ProgrammaticInsertScope scope;
    QVERIFY(ds.append());
    ds.setValue(QStringLiteral("name"), name);
    ds.setValue(QStringLiteral("namecode"), code);
    ds.setValue(QStringLiteral("useflag"), false);
    QVERIFY(ds.post());
}

// A customer as loaded: every field filled.
FieldValues loadedCustomer()
{
    // The specs decide which fields exist. Numbers are kept as the text in their boxes, which lets
    // a test compare 1.5 with 1.50.
    FieldValues v(CustomerFieldSpecs());
    v.set("name", "福州闽江饮料有限公司");
    v.set("namecode", "FZMJYLYXGS");
    v.set("tablecode", "KH0012");
    v.set("areaid", 3);
    v.set("customertypeid", 2);
    v.set("salesmanid", 2);
    v.set("linkman", "陈经理");
    v.set("birthday", "1975-03-08");
    v.set("phone", "0591-87654321");
    v.set("creditamt", "1.5");
    v.set("creditdays", "30");
    v.set("disc", "0.95");
    return v;
}

// Turns a request into JSON for comparison. No request at all becomes null, and so does each array
// left out of a request, which keeps the eleven positions in place.
QJsonValue asJson(const std::optional<MutliTBRequest> &r)
{
    if (!r)
        return QJsonValue(QJsonValue::Null);
    QJsonArray a;
    for (const auto &arg : *r)
        a.append(arg ? QJsonValue(*arg) : QJsonValue(QJsonValue::Null));
    return a;
}

// Only used for the failure message, to print the built and the expected arrays in the same
// layout.
QString text(const QJsonValue &v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented));
    return QStringLiteral("null");
}

} // namespace

class TstCustomerSave : public QObject {
    Q_OBJECT

private slots:
    void saveArrays_data();
    void saveArrays();
    void numberBoxes_data();
    void numberBoxes();
    void saveAsNewSendsTheAddressesShown();
    void serverTakesTheArrays();
};

// Mode 0 is a new customer and mode 1 an update. Each expected text holds eleven entries: a new
// customer fills the third and leaves the fourth null, an update does the reverse. The texts are
// parsed before comparing, so their line breaks do not matter.
void TstCustomerSave::saveArrays_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<FieldScript>("loaded");
    QTest::addColumn<FieldScript>("current");
    QTest::addColumn<AddressScript>("addresses");
    QTest::addColumn<QString>("expected");

    const FieldScript blank = [](FieldValues &) {};
    // Replaces the whole set of values, so the row starts from the same customer on both sides and
    // only later changes count as edits.
    const FieldScript asLoaded = [](FieldValues &v) { v = loadedCustomer(); };
    const AddressScript noAddresses = [](ClientDataSet &ds) { ds.open(addressRows(false)); };
    const AddressScript loadedAddresses = [](ClientDataSet &ds) { ds.open(addressRows(true)); };

    // Columns come in the save's own order, not the order set here. Flags are written as -1, the
    // quote is doubled, and a credit amount of 0 is left out. With an empty code, tablecode stands
    // last in the column list without a value: twenty columns, nineteen values.
    QTest::newRow("new with an empty code")
        << 0 << blank
        << FieldScript([](FieldValues &v) {
               v.set("name", "O'Neil广告");
               v.set("namecode", "ONGG");
               v.set("areaid", 3);
               v.set("customertypeid", 5);
               v.set("salesmanid", 2);
               v.set("linkman", "陈先生");
               v.set("birthday", "1980-05-06");
               v.set("phone", "0591-1234");
               v.set("zip", "350001");
               v.set("e_mail", "a@b.cn");
               v.set("qq", "10001");
               v.set("creditamt", "0");
               v.set("creditdays", "30");
               v.set("disc", "0.9");
               v.set("provider", true);
               v.set("userdef2", "VIP");
           })
        << AddressScript([](ClientDataSet &ds) {
               ds.open(addressRows(false));
               appendAddress(ds, "五四路1号", "WSL1H");
           })
        << R"([["0","0","1"],["1","1","1"],
              ["aa_company",
               "name,namecode,areaid,customertypeid,salesmanid,linkman,birthday,phone,E_Mail,zip,QQ,creditdays,disc,provider,userdef2,customer,startdate,updatetime,updateopid,tablecode",
               "'O''Neil广告','ONGG',3,5,2,'陈先生','1980-05-06','0591-1234','a@b.cn','350001','10001',30,0.9,-1,'VIP',1,'2017-08-01','2017-08-01 10:20:30',1",
               "tablecode=''","编号","companyid","0"],
              null,["aa_companyadr"],["1"],
              ["name,namecode,useflag","'五四路1号','WSL1H',0","companyadrid=0","","companyadrid"],
              null,null,null,null])";

    // Fields never filled in do not appear in the insert. Without addresses the count is 0 and the
    // list of inserts is empty, but not null.
    QTest::newRow("new with only a name")
        << 0 << blank << FieldScript([](FieldValues &v) { v.set("name", "张三"); }) << noAddresses
        << R"([["0","0","1"],["1","1","1"],
              ["aa_company","name,customer,startdate,updatetime,updateopid,tablecode",
               "'张三',1,'2017-08-01','2017-08-01 10:20:30',1","tablecode=''","编号","companyid","0"],
              null,["aa_companyadr"],["0"],[],null,null,null,null])";

    // A typed code is sent as an ordinary value, the first flag of the second array turns from 1
    // to 0, and the duplicate check looks for that code.
    QTest::newRow("new with a typed code")
        << 0 << blank
        << FieldScript([](FieldValues &v) {
               v.set("name", "李四");
               v.set("tablecode", "KH9001");
               v.set("useflag", true);
               v.set("outflag", true);
           })
        << noAddresses
        << R"([["0","0","1"],["0","1","1"],
              ["aa_company","name,tablecode,useflag,outflag,customer,startdate,updatetime,updateopid",
               "'李四','KH9001',-1,-1,1,'2017-08-01','2017-08-01 10:20:30',1","tablecode='KH9001'","编号","companyid","0"],
              null,["aa_companyadr"],["0"],[],null,null,null,null])";

    // An area of 0 means none and is written as NULL. 1.50 equals the loaded 1.5 as a number, so
    // creditamt is not sent. With the code unchanged the duplicate check is companyid<0, which
    // matches no customer with a positive key.
    QTest::newRow("update of the area only")
        << 1 << asLoaded
        << FieldScript([](FieldValues &v) {
               v = loadedCustomer();
               v.set("areaid", 0);
               v.set("creditamt", "1.50"); // the same number as loaded
           })
        << loadedAddresses
        << R"([["1","1","1"],["0","1","1"],null,
              ["aa_company","areaid=NULL,updatetime='2017-08-01 10:20:30',updateopid=1","companyid=12","companyid<0",
               "companyid=12","companyid","12"],
              ["aa_companyadr"],["0"],[],["0"],[],["0"],[]])";

    // A changed code brings back the duplicate check on tablecode. An emptied birthday becomes
    // NULL, and 0.80 is sent as 0.8. The update puts zip before E_Mail, while the insert has them
    // the other way round.
    QTest::newRow("update of the code, e-mail, postcode and flags")
        << 1 << asLoaded
        << FieldScript([](FieldValues &v) {
               v = loadedCustomer();
               v.set("tablecode", "KH'99");
               v.set("e_mail", "x@y.cn");
               v.set("zip", "350002");
               v.set("outflag", true);
               v.set("useflag", true);
               v.set("birthday", "");
               v.set("disc", "0.80");
           })
        << loadedAddresses
        << R"([["1","1","1"],["0","1","1"],null,
              ["aa_company",
               "tablecode='KH''99',birthday=NULL,zip='350002',E_Mail='x@y.cn',disc=0.8,outflag=-1,useflag=-1,updatetime='2017-08-01 10:20:30',updateopid=1",
               "companyid=12","tablecode='KH''99'","companyid=12","companyid","12"],
              ["aa_companyadr"],["0"],[],["0"],[],["0"],[]])";

    // The customer's own row is still updated, with only the time and the operator. Address 7
    // sends just its changed name, 8 is deleted by key, and the added one goes in with an empty
    // namecode.
    QTest::newRow("an address-only change")
        << 1 << asLoaded << asLoaded
        << AddressScript([](ClientDataSet &ds) {
               ds.open(addressRows(true));
               QVERIFY(ds.moveTo(0));
               QVERIFY(ds.edit());
               ds.setValue(QStringLiteral("name"), QStringLiteral("五四路10号"));
               QVERIFY(ds.post());
               QVERIFY(ds.moveTo(1));
               QVERIFY(ds.deleteRecord());
               appendAddress(ds, "工业路3号", "");
           })
        << R"([["1","1","1"],["0","1","1"],null,
              ["aa_company","updatetime='2017-08-01 10:20:30',updateopid=1","companyid=12","companyid<0",
               "companyid=12","companyid","12"],
              ["aa_companyadr"],
              ["1"],["name,namecode,useflag","'工业路3号','',0","companyadrid=0","","companyadrid"],
              ["1"],["name='五四路10号'","companyadrid=7","companyadrid=0","companyadrid=7"],
              ["1"],["companyadrid=8"]])";

    // With neither a field nor an address changed there is no request, so not even updatetime is
    // touched.
    QTest::newRow("unchanged (no call)") << 1 << asLoaded << asLoaded << loadedAddresses << "null";
}

void TstCustomerSave::saveArrays()
{
    QFETCH(int, mode);
    QFETCH(FieldScript, loaded);
    QFETCH(FieldScript, current);
    QFETCH(AddressScript, addresses);
    QFETCH(QString, expected);

    // Two separate sets: the save compares them to find out which fields an update has to send.
    FieldValues l(CustomerFieldSpecs());
    FieldValues c(CustomerFieldSpecs());
    loaded(l);
    current(c);
    ClientDataSet ds;
    addresses(ds);
    // The last argument is true for a new customer, when all addresses shown are sent as inserts;
    // for an update only the changes are collected.
    const DetailChanges changes = CollectMasterDetails({&ds}, CustomerSaveSpec().details, mode == 0);

    // The id 12 is passed in both modes, yet a new customer's arrays carry 0 in its place.
    const QJsonValue built = asJson(BuildCustomerSaveRequest(mode, 12, l, c, Now, 1, changes));
    QJsonParseError err;
    const QJsonDocument want = QJsonDocument::fromJson(expected.toUtf8(), &err);
    // The unchanged case expects the bare word null, which is not an array or object, so it is let
    // past the parser check and turned into a null value below.
    QVERIFY2(err.error == QJsonParseError::NoError || expected == QLatin1String("null"), qPrintable(err.errorString()));
    const QJsonValue wanted = expected == QLatin1String("null") ? QJsonValue(QJsonValue::Null) : QJsonValue(want.array());
    QVERIFY2(built == wanted, qPrintable(QStringLiteral("built:\n%1\nexpected:\n%2").arg(text(built), text(wanted))));
}

// left is the text that stays in the box after the check: the typed text if it is acceptable,
// otherwise the fallback.
void TstCustomerSave::numberBoxes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("left");

    const int number = int(FieldKind::Number);
    const int whole = int(FieldKind::Integer);
    QTest::newRow("credit amount -5") << number << "-5" << "0" << "0";
    QTest::newRow("credit amount abc") << number << "abc" << "0" << "0";
    // An accepted number keeps the way it was typed; it is not shortened to 1.5.
    QTest::newRow("credit amount 1.50 stays") << number << "1.50" << "0" << "1.50";
    QTest::newRow("credit amount empty") << number << "" << "0" << "0";
    // A whole-number box replaces a fraction by the fallback. It does not round 2.5 to 2 or 3.
    QTest::newRow("credit days 2.5") << whole << "2.5" << "0" << "0";
    QTest::newRow("credit days -3") << whole << "-3" << "0" << "0";
    QTest::newRow("credit days 45 stays") << whole << "45" << "0" << "45";
    // The fallback belongs to the field: a bad discount goes back to 1, where the credit boxes go
    // back to 0.
    QTest::newRow("discount -1") << number << "-1" << "1" << "1";
    QTest::newRow("discount 0.8 stays") << number << "0.8" << "1" << "0.8";
}

void TstCustomerSave::numberBoxes()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, fallback);
    QFETCH(QString, left);
    QCOMPARE(NumberBoxText(FieldKind(kind), typed, fallback), left);

    // A box left as typed is what a save accepts; a replaced one would have been refused.
    MasterFieldSpecs specs{{QStringLiteral("x"), FieldKind(kind), {}, fallback, QStringLiteral("信用金额")}};
    FieldValues v(specs);
    v.set("x", typed);
    // Ties the two rules together. For -5 the box would show 0, so a save must refuse -5; 45 stays
    // as it is and must pass. An empty box counts as bad as well, since it is replaced by 0.
    QCOMPARE(FirstBadNumber(specs, v).has_value(), left != typed);
}

// Saving as new must copy what the editor shows, not what was changed, because the new customer
// has no addresses of its own yet.
void TstCustomerSave::saveAsNewSendsTheAddressesShown()
{
    // An existing customer's rows: 7 edited, 8 deleted, one added; saved as a new customer.
    ClientDataSet ds;
    ds.open(addressRows(true));
    QVERIFY(ds.moveTo(0));
    QVERIFY(ds.edit());
    ds.setValue(QStringLiteral("namecode"), QStringLiteral("WSL"));
    QVERIFY(ds.post());
    QVERIFY(ds.moveTo(1));
    QVERIFY(ds.deleteRecord());
    appendAddress(ds, "工业路3号", "GYL3H");

    const DetailChanges copy = CollectMasterDetails({&ds}, CustomerSaveSpec().details, true);
    // Address 7 in its edited form and the added one. The deleted address 8 is not copied.
    QCOMPARE(copy.InsertCounts, QList<int>{2});
    // Each insert takes five strings in a row: columns, values, duplicate check, an empty string
    // and the key column. Two addresses give ten.
    QCOMPARE(copy.InsertSqlList,
             (QStringList{"name,namecode,useflag", "'五四路1号','WSL',0", "companyadrid=0", "", "companyadrid",
                          "name,namecode,useflag", "'工业路3号','GYL3H',0", "companyadrid=0", "", "companyadrid"}));
    // Updates and deletes would go to rows 7 and 8, which belong to the original customer.
    QVERIFY(copy.UpdateSqlList.isEmpty());
    QVERIFY(copy.DeleteSqlList.isEmpty());
    // The dataset itself keeps its changes for the record it belongs to.
    QCOMPARE(ds.changeCount(), 3);
}

void TstCustomerSave::serverTakesTheArrays()
{
    xh::test::TestServer srv;
    TShareDM1 dm;
    // The sign-in answers with the text 0 when it succeeds; the calls below need the signed-in
    // connection.
    QCOMPARE(xh::test::signInDataModule(dm, srv), QStringLiteral("0"));
    auto &proxy = dm.ServerProxy();
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    // A new customer with an empty code and two addresses.
    FieldValues blank(CustomerFieldSpecs());
    // Starts from the blank values, so the three fields set below are the only ones that differ
    // from them.
    FieldValues c = blank;
    c.set("name", "福州彩虹广告");
    c.set("areaid", 2);
    c.set("disc", "0.9");
    ClientDataSet addresses;
    addresses.open(addressRows(false));
    appendAddress(addresses, "五四路1号", "");
    appendAddress(addresses, "江滨路2号", "");
    auto changes = CollectMasterDetails({&addresses}, CustomerSaveSpec().details, true);
    // The request may be dereferenced because a new customer always differs from blank here; the
    // name alone is enough to produce one.
    MasterSaveReply reply = SendMutliTB(proxy, *BuildCustomerSaveRequest(0, 0, blank, c, now, 1, changes));
    QVERIFY2(reply.ok, qPrintable(reply.errorText));
    const qint64 id = reply.id;
    // The code was left empty, so the server gives the next one after KH0006.
    QCOMPARE(srv.db().scalar("select tablecode from aa_company where companyid=?1", {id}).toString(), QStringLiteral("KH0007"));
    // The test never sets this flag; the save adds it to every new customer.
    QCOMPARE(srv.db().scalar("select customer from aa_company where companyid=?1", {id}).toInt(), 1);
    // The inner query sorts by name, so the joined text does not depend on the order in which the
    // rows were inserted.
    QCOMPARE(srv.db().scalar("select group_concat(name, '|') from (select name from aa_companyadr where companyid=?1 order by name)", {id})
                 .toString(),
             QStringLiteral("五四路1号|江滨路2号"));

    // Read back as the editor reads it, then clear the area only.
    const RecordFetch fetch = FetchMasterRecord("v_aa_customerlist", "companyid", id, "客户");
    QVERIFY(fetch.row);
    FieldValues loaded = blank;
    const MasterFieldSpecs specs = CustomerFieldSpecs();
    // Reads each column by its kind, ids as integers, flags as booleans and the rest as text, so
    // that loaded holds the same types as an editor's values and only real edits show up as
    // differences.
    for (int i = 0; i < specs.size(); ++i) {
        const MasterFieldSpec &s = specs.at(i);
        loaded.setAt(i, s.kind == FieldKind::Id ? QVariant(fetch.row->integer(s.column))
                        : s.kind == FieldKind::Flag ? QVariant(fetch.row->flag(s.column))
                                                    : QVariant(fetch.row->text(s.column)));
    }
    // Copied after loading, so the area is the only field that differs and the only one the update
    // sends.
    FieldValues edited = loaded;
    edited.set("areaid", 0);
    ClientDataSet none;
    none.open(addressRows(false));
    reply = SendMutliTB(proxy, *BuildCustomerSaveRequest(1, id, loaded, edited, now, 1,
                                                         CollectMasterDetails({&none}, CustomerSaveSpec().details, false)));
    QVERIFY2(reply.ok, qPrintable(reply.errorText));
    QVERIFY(srv.db().scalar("select areaid from aa_company where companyid=?1", {id}).isNull());
    // No address change was sent, so the two addresses saved with the new customer must still be
    // there.
    QCOMPARE(srv.db().scalar("select count(*) from aa_companyadr where companyid=?1", {id}).toInt(), 2);

    // A typed code that another partner has is refused with the server's text; nothing is added.
    FieldValues dup = blank;
    dup.set("name", "重复编号");
    dup.set("tablecode", "KH0001");
    // Counted just before the refused save, so the last check shows that the server left no partly
    // saved customer behind.
    const int before = srv.db().scalar("select count(*) from aa_company").toInt();
    // KH0001 is taken, so the duplicate check sent along with the insert finds a row and the
    // server refuses the save.
    reply = SendMutliTB(proxy, *BuildCustomerSaveRequest(0, 0, blank, dup, now, 1, CollectMasterDetails({&none}, CustomerSaveSpec().details, true)));
    QVERIFY(!reply.ok);
    QVERIFY2(reply.errorText.contains(QStringLiteral("编号")), qPrintable(reply.errorText));
    QCOMPARE(srv.db().scalar("select count(*) from aa_company").toInt(), before);
}

// The slots run in the order they are declared. The last one makes its own server and data module,
// so the tests before it need no connection.
QTEST_MAIN(TstCustomerSave)
#include "tst_customersave.moc"
