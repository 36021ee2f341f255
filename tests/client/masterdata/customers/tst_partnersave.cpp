// The partner save of either kind, a customer or a supplier, as one table over the kind: the
// eleven AA_MutliTB arrays built from the partner's values and its detail rows (a customer's
// addresses, a supplier's contact persons; exact column and SET orders), and the arrays taken by
// the real server (a new partner with two detail rows and the code of its series, one change
// read back as the editor reads it, a code another partner has refused). Beside the table:
// the number box rules, the detail rows a save-as-new sends, the rules of contact-person rows
// (blank rows dropped, a row without a name found) and the WHERE texts of the supplier pickers.
#include "signedclient.h"
#include "testday.h"
#include "testserver.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/records/MasterRecord.h"
#include "client/masterdata/customers/CustomerSave.h"
#include "client/masterdata/customers/ProviderSave.h"
#include "client/pickers/ProviderCalls.h"
#include "platform/dataset/ClientDataSet.h"

#include <QJsonDocument>
#include <QTest>
#include <QUuid>

using namespace xh::client;
using xh::data::ClientDataSet;

using PartnerScript = std::function<void(FieldValues &)>;
using DetailScript = std::function<void(ClientDataSet &)>;
// Registered as a metatype so that a test table can hold the function as a cell. The script then
// runs inside the test, on objects the test owns, and not while the table is being filled. The
// macro has to stand at global scope, hence its place before the unnamed namespace.
Q_DECLARE_METATYPE(PartnerScript)
Q_DECLARE_METATYPE(DetailScript)

namespace {

// Passed to the builders in place of the clock, so the expected arrays can be literal text: its
// first ten characters appear as startdate, the whole of it as updatetime.
const QString SaveNow = QStringLiteral("2017-08-01 10:20:30");

// Address rows of customer 12 as the editor loads them: 7 and 8.
xh::DataSet addressRows(bool withRows)
{
    // Without rows the dataset still has its columns, so a new partner's editor state can be
    // opened first and appended to afterwards.
    xh::DataSet ds;
    // The rows below are given by position, so a column added or moved here has to be matched in
    // both of them. The key comes first.
    ds.columns = {{"companyadrid", xh::ColumnType::Int}, {"companyid", xh::ColumnType::Int}, {"name", xh::ColumnType::Text},
                  {"namecode", xh::ColumnType::Text}, {"useflag", xh::ColumnType::Bool}};
    if (withRows)
        ds.rows = {{qint64(7), qint64(12), "五四路1号", "WSL1H", false}, {qint64(8), qint64(12), "江滨路2号", "JBL2H", false}};
    return ds;
}

// A failed QVERIFY in here leaves this helper and not the test that called it. The failure is
// recorded, but the caller goes on with its next step.
void appendAddress(ClientDataSet &ds, const QString &name, const QString &code)
{
    // Lives until the function returns, so both the append and the post happen inside the scope.
    xh::data::ProgrammaticInsertScope scope;
    QVERIFY(ds.append());
    ds.setValue(QStringLiteral("name"), name);
    ds.setValue(QStringLiteral("namecode"), code);
    // Set explicitly because an insert names the fields that were given a value: this one gives
    // the trailing 0 in "name,namecode,useflag". An empty code is likewise sent, as ''.
    ds.setValue(QStringLiteral("useflag"), false);
    QVERIFY(ds.post());
}

// A customer as loaded: every field filled.
FieldValues loadedCustomer()
{
    // The specs decide which fields exist. The tests fill the values by field name, so the order
    // of the calls below has no effect on the arrays.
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
    // Kept as text, as a box holds it. The update rows compare it as a number: "1.50" against this
    // "1.5" gives no creditamt in the SET.
    v.set("creditamt", "1.5");
    v.set("creditdays", "30");
    v.set("disc", "0.95");
    return v;
}

// Contact persons of supplier 8 as the editor loads them: 31 and 32.
xh::DataSet linkmanRows(bool withRows)
{
    xh::DataSet ds;
    // Ten columns, and each row below gives its values in this order. Column 0, the linkmanid, is
    // read by index in blankAndNamelessLinkmen.
    ds.columns = {{"linkmanid", xh::ColumnType::Int}, {"companyid", xh::ColumnType::Int}, {"name", xh::ColumnType::Text},
                  {"sex", xh::ColumnType::Text},      {"department", xh::ColumnType::Text}, {"job", xh::ColumnType::Text},
                  {"phone", xh::ColumnType::Text},    {"e_mail", xh::ColumnType::Text},   {"qq", xh::ColumnType::Text},
                  {"remark", xh::ColumnType::Text}};
    // Row 32 has no phone, so the case that edits it expects that one field in the SET and nothing
    // else.
    if (withRows)
        ds.rows = {{qint64(31), qint64(8), "许师傅", "男", "生产部", "厂长", "13805910801", "", "", ""},
                   {qint64(32), qint64(8), "小王", "女", "", "跟单", "", "", "", ""}};
    return ds;
}

// Appends a contact person as the editor's 新增 and the grid do: values by field.
void appendLinkman(ClientDataSet &ds, const QList<QPair<QString, QString>> &values)
{
    xh::data::ProgrammaticInsertScope scope;
    QVERIFY(ds.append());
    // Fields left out of the list stay unset and are then missing from the insert: a name and a
    // sex give "name,sex". An empty list posts a wholly blank row, which the blank-row test relies
    // on.
    for (const auto &[field, value] : values)
        ds.setValue(field, value);
    QVERIFY(ds.post());
}

// A supplier as loaded: every field filled.
FieldValues loadedProvider()
{
    FieldValues v(ProviderFieldSpecs());
    v.set("name", "福州精工标识加工厂");
    v.set("namecode", "FZJGBSJGC");
    v.set("tablecode", "GY0002");
    v.set("areaid", 1);
    v.set("providertypeid", 2);
    v.set("salesmanid", 2);
    v.set("linkman", "许师傅");
    v.set("phone", "0591-83990022");
    v.set("adr", "福州市仓山区城门镇");
    v.set("creditamt", "0");
    v.set("creditdays", "0");
    // True here so that the full update can turn it off and show that a cleared flag is sent, as
    // outflag=0.
    v.set("outflag", true);
    return v;
}

// The two kinds of partner: their fields and save, the record a change in the table is of,
// their detail rows, where the editor reads a partner and what names it.
enum class Partner { Customer, Supplier };

// Everything in which the two kinds differ, as data and plain function pointers, so that one test
// body serves both. A third kind would need one more instance of this and its rows in the tables.
struct PartnerKind {
    MasterFieldSpecs (*specs)();
    MasterSaveSpec (*saveSpec)();
    // Mode 0 is a new record, mode 1 a change. The builder compares loaded with current and adds
    // the detail changes; it returns no request at all when nothing differs.
    std::optional<MutliTBRequest> (*build)(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current, const QString &now,
                                           int operatorId, const DetailChanges &details);
    // saveArrays passes this in both modes. The arrays of a new record still carry "0" as the id,
    // so a builder that let this one through in mode 0 would fail there.
    qint64 changedId;
    // Gives the loaded rows, or with false the same columns and no rows, which is the start of a
    // new record.
    xh::DataSet (*detailRows)(bool withRows);
    // Read through QLatin1String, so it has to stay plain ASCII; recordName is Chinese and is
    // decoded as UTF-8 instead.
    const char *view;
    const char *recordName;
};

// Returns a reference to a static, so callers can keep it for the whole test. Any value other than
// Customer gives the supplier.
const PartnerKind &partnerKind(Partner kind)
{
    // Filled by position in the order of the struct's members; the supplier below has to follow
    // the same order.
    static const PartnerKind customer{CustomerFieldSpecs, CustomerSaveSpec, BuildCustomerSaveRequest, 12, addressRows,
                                      "v_aa_customerlist", "客户"};
    static const PartnerKind supplier{ProviderFieldSpecs, ProviderSaveSpec, BuildProviderSaveRequest, 8, linkmanRows,
                                      "v_aa_providerlist", "厂商"};
    return kind == Partner::Customer ? customer : supplier;
}

// A partner read as the editor reads it: every field of its kind from its view.
FieldValues readPartner(const PartnerKind &k, qint64 id)
{
    // When no row is found these untouched values are returned, and the comparison of the name
    // after the read reports it.
    FieldValues values(k.specs());
    const RecordFetch fetch = FetchMasterRecord(QLatin1String(k.view), QStringLiteral("companyid"), id, QString::fromUtf8(k.recordName));
    if (!fetch.row)
        return values;
    // Kept in a local because specs() returns by value and the loop holds a reference into it.
    // Index i means the same field in the specs and in the values.
    const MasterFieldSpecs specs = k.specs();
    for (int i = 0; i < specs.size(); ++i) {
        const MasterFieldSpec &s = specs.at(i);
        // The kind of the field decides how its column is read. Ids and flags get their own types;
        // everything else, numbers included, is taken as text, the form in which the builders
        // compare a box. Each branch is wrapped in a QVariant because the conditional needs one
        // common type.
        values.setAt(i, s.kind == FieldKind::Id     ? QVariant(fetch.row->integer(s.column))
                        : s.kind == FieldKind::Flag ? QVariant(fetch.row->flag(s.column))
                                                    : QVariant(fetch.row->text(s.column)));
    }
    return values;
}

// Turns a request into one JSON value, so that a whole save can be compared with a literal. No
// request becomes JSON null, which stands for "no call is made".
QJsonValue requestJson(const std::optional<MutliTBRequest> &r)
{
    if (!r)
        return QJsonValue(QJsonValue::Null);
    QJsonArray a;
    // An argument that is not set becomes null and keeps its place, so a request with gaps still
    // compares position by position.
    for (const auto &arg : *r)
        a.append(arg ? QJsonValue(*arg) : QJsonValue(QJsonValue::Null));
    return a;
}

// For the failure message: the indented form puts each entry on its own line, which makes two long
// requests comparable by eye.
QString requestText(const QJsonValue &v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented));
    return QStringLiteral("null");
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// its _data slot has added. There is no init slot, so every test builds its own datasets and,
// where it needs one, its own server.
class TstPartnerSave : public QObject {
    Q_OBJECT

private slots:
    void saveArrays_data();
    void saveArrays();
    // The one test here that starts a server; the others compare what the client code builds.
    void serverTakesTheArrays_data();
    void serverTakesTheArrays();
    void numberBoxes_data();
    void numberBoxes();
    void saveAsNewSendsTheAddressesShown();
    void blankAndNamelessLinkmen();
    void pickerConditions_data();
    void pickerConditions();
};

void TstPartnerSave::saveArrays_data()
{
    // The cells of a row have to follow these columns in order and type. That is why lambdas are
    // wrapped in PartnerScript or DetailScript, and why the kind travels as an int and is cast
    // back in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<PartnerScript>("loaded");
    QTest::addColumn<PartnerScript>("current");
    QTest::addColumn<DetailScript>("details");
    QTest::addColumn<QString>("expected");

    // Leaves the values as the specs create them, which is the loaded side of a new record.
    const PartnerScript none = [](FieldValues &) {};
    // Replaces the whole set of values. Used for both sides it makes an unchanged partner, so that
    // any difference comes from the detail rows.
    const PartnerScript asLoadedCustomer = [](FieldValues &v) { v = loadedCustomer(); };
    const PartnerScript asLoadedSupplier = [](FieldValues &v) { v = loadedProvider(); };
    const DetailScript noAddresses = [](ClientDataSet &ds) { ds.open(addressRows(false)); };
    const DetailScript loadedAddresses = [](ClientDataSet &ds) { ds.open(addressRows(true)); };
    const DetailScript noLinkmen = [](ClientDataSet &ds) { ds.open(linkmanRows(false)); };
    const DetailScript loadedLinkmen = [](ClientDataSet &ds) { ds.open(linkmanRows(true)); };

    // With an empty code, tablecode is named last and has no value: 20 column names stand against
    // 19 values, and the code is added by the server from its series. The second array then starts
    // with "1"; a typed code gives "0" there. The last four entries are null because a new record
    // has no rows to update or delete.
    QTest::newRow("customer: new with an empty code")
        << int(Partner::Customer) << 0 << none
        << PartnerScript([](FieldValues &v) {
               // The quote has to be doubled in the SQL text: 'O''Neil广告'.
               v.set("name", "O'Neil广告");
               v.set("namecode", "ONGG");
               v.set("areaid", 3);
               v.set("customertypeid", 5);
               v.set("salesmanid", 2);
               v.set("linkman", "陈先生");
               v.set("birthday", "1980-05-06");
               v.set("phone", "0591-1234");
               // The postcode is set before the e-mail, yet the insert names E_Mail first. An
               // update's SET has them the other way round, so the two orders are separate lists
               // and are tested separately.
               v.set("zip", "350001");
               v.set("e_mail", "a@b.cn");
               v.set("qq", "10001");
               // A credit amount of "0" is missing from this insert, while the days and the
               // discount are sent. Compare the supplier row with "0.00", where the amount is
               // named.
               v.set("creditamt", "0");
               v.set("creditdays", "30");
               v.set("disc", "0.9");
               // A ticked box is sent as -1. The customer column is different: the customer
               // builder adds it by itself, as 1.
               v.set("provider", true);
               v.set("userdef2", "VIP");
           })
        << DetailScript([](ClientDataSet &ds) {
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

    // The least a new customer sends: the name, the customer mark, the start day, the stamp and
    // the code column without a value. With no addresses the count is "0" and the insert list is
    // empty, not null.
    QTest::newRow("customer: new with only a name")
        << int(Partner::Customer) << 0 << none << PartnerScript([](FieldValues &v) { v.set("name", "张三"); }) << noAddresses
        << R"([["0","0","1"],["1","1","1"],
              ["aa_company","name,customer,startdate,updatetime,updateopid,tablecode",
               "'张三',1,'2017-08-01','2017-08-01 10:20:30',1","tablecode=''","编号","companyid","0"],
              null,["aa_companyadr"],["0"],[],null,null,null,null])";

    // A typed code takes its place among the fields with a value, so names and values are equal in
    // number, eight each. The condition on the code now looks for 'KH9001' instead of an empty
    // text.
    QTest::newRow("customer: new with a typed code")
        << int(Partner::Customer) << 0 << none
        << PartnerScript([](FieldValues &v) {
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

    // The SET holds the changed field and the stamp. As the code is unchanged, the condition that
    // otherwise looks for the new code is "companyid<0", which no positive id meets. In a change
    // the detail lists are "0" and empty, not null as in a new record.
    QTest::newRow("customer: update of the area only")
        << int(Partner::Customer) << 1 << asLoadedCustomer
        << PartnerScript([](FieldValues &v) {
               v = loadedCustomer();
               // An id of 0 means that nothing is chosen and is written as NULL.
               v.set("areaid", 0);
               v.set("creditamt", "1.50"); // the same number as loaded
           })
        << loadedAddresses
        << R"([["1","1","1"],["0","1","1"],null,
              ["aa_company","areaid=NULL,updatetime='2017-08-01 10:20:30',updateopid=1","companyid=12","companyid<0",
               "companyid=12","companyid","12"],
              ["aa_companyadr"],["0"],[],["0"],[],["0"],[]])";

    // The SET follows the builder's own order whatever the order of the calls below: the birthday
    // comes before the postcode, and outflag before useflag, which an insert has the other way
    // round.
    QTest::newRow("customer: update of the code, e-mail, postcode and flags")
        << int(Partner::Customer) << 1 << asLoadedCustomer
        << PartnerScript([](FieldValues &v) {
               v = loadedCustomer();
               // The quote is doubled in both places where the code appears, in the SET and in the
               // condition that looks for the same code.
               v.set("tablecode", "KH'99");
               v.set("e_mail", "x@y.cn");
               v.set("zip", "350002");
               v.set("outflag", true);
               v.set("useflag", true);
               // An emptied date becomes NULL, not an empty text.
               v.set("birthday", "");
               // Sent as a number, so the trailing zero goes: disc=0.8.
               v.set("disc", "0.80");
           })
        << loadedAddresses
        << R"([["1","1","1"],["0","1","1"],null,
              ["aa_company",
               "tablecode='KH''99',birthday=NULL,zip='350002',E_Mail='x@y.cn',disc=0.8,outflag=-1,useflag=-1,updatetime='2017-08-01 10:20:30',updateopid=1",
               "companyid=12","tablecode='KH''99'","companyid=12","companyid","12"],
              ["aa_companyadr"],["0"],[],["0"],[],["0"],[]])";

    // No field of the customer differs, yet the company row is still updated, with the stamp
    // alone. Each kind of detail change has its own count and list: an insert takes five texts, an
    // update four, a delete one.
    QTest::newRow("customer: an address-only change")
        << int(Partner::Customer) << 1 << asLoadedCustomer << asLoadedCustomer
        << DetailScript([](ClientDataSet &ds) {
               ds.open(addressRows(true));
               // Row 0 is address 7. Just its name changes, so the SET has one field and the key
               // goes into the conditions.
               QVERIFY(ds.moveTo(0));
               QVERIFY(ds.edit());
               ds.setValue(QStringLiteral("name"), QStringLiteral("五四路10号"));
               QVERIFY(ds.post());
               QVERIFY(ds.moveTo(1));
               // Deleted before the append below, so the change list holds one of each kind.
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

    // Loaded and current agree and no address was touched, so the builder returns no request. The
    // plain text "null" stands for that.
    QTest::newRow("customer: unchanged (no call)") << int(Partner::Customer) << 1 << asLoadedCustomer << asLoadedCustomer << loadedAddresses << "null";

    // 厂商/供应商 is ticked in a new record (the editor's preset): an insert names it.
    QTest::newRow("supplier: new: a name and two contact persons, empty code")
        << int(Partner::Supplier) << 0 << none
        << PartnerScript([](FieldValues &v) {
               v.set("name", "福州新星广告材料");
               v.set("namecode", "FZXXGGCL");
               // The supplier builder adds no mark by itself: without this tick the insert would
               // name neither provider nor customer, as the case with a code of blanks shows.
               v.set("provider", true);
           })
        << DetailScript([](ClientDataSet &ds) {
               ds.open(linkmanRows(false));
               // Two persons give the count "2" and a list of ten texts, five for each. A person's
               // column list names the fields he was given, so the two lists differ in length.
               appendLinkman(ds, {{"name", "张三"}, {"sex", "男"}, {"phone", "13900000001"}});
               appendLinkman(ds, {{"name", "O'Brien"}, {"sex", "未知"}});
           })
        << R"([["0","0","1"],["1","2","1"],
              ["aa_company","name,namecode,provider,startdate,updatetime,updateopid,tablecode",
               "'福州新星广告材料','FZXXGGCL',-1,'2017-08-01','2017-08-01 10:20:30',1","tablecode=''","编号","companyid","0"],
              null,["aa_linkman"],["2"],
              ["name,sex,phone","'张三','男','13900000001'","linkmanid=0","","linkmanid",
               "name,sex","'O''Brien','未知'","linkmanid=0","","linkmanid"],
              null,null,null,null])";

    // Fixes the full column order of the insert. With a typed code there is no trailing tablecode,
    // and all 28 names have a value.
    QTest::newRow("supplier: new: every field, in the insert's order")
        << int(Partner::Supplier) << 0 << none
        << PartnerScript([](FieldValues &v) {
               v.set("name", "全");
               v.set("namecode", "Q");
               v.set("tablecode", "GY9001");
               v.set("areaid", 3);
               v.set("providertypeid", 2);
               v.set("salesmanid", 2);
               v.set("linkman", "甲");
               v.set("phone", "1");
               v.set("adr", "路");
               v.set("zip", "350001");
               v.set("e_mail", "a@b.cn");
               v.set("url", "www.x.cn");
               v.set("qq", "10001");
               // A real line break here. In the expected raw string the \n is two characters,
               // which the JSON parser turns into the same line break.
               v.set("remark", "备注\n两行");
               // Written as the number 0. Unlike the customer's "0" above, this text does get the
               // column into the insert.
               v.set("creditamt", "0.00");
               v.set("creditdays", "30");
               v.set("customer", true);
               v.set("outflag", true);
               v.set("provider", true);
               v.set("useflag", true);
               // Fills userdef1 to userdef5 with U1 to U5, so a swapped pair would show in the
               // expected values.
               for (int i = 1; i <= 5; ++i)
                   v.set(QStringLiteral("userdef%1").arg(i), QStringLiteral("U%1").arg(i));
           })
        << noLinkmen
        << R"([["0","0","1"],["0","2","1"],
              ["aa_company",
               "name,namecode,tablecode,areaid,providertypeid,salesmanid,linkman,phone,adr,E_Mail,zip,url,QQ,remark,creditamt,creditdays,customer,useflag,outflag,provider,userdef1,userdef2,userdef3,userdef4,userdef5,startdate,updatetime,updateopid",
               "'全','Q','GY9001',3,2,2,'甲','1','路','a@b.cn','350001','www.x.cn','10001','备注\n两行',0,30,-1,-1,-1,-1,'U1','U2','U3','U4','U5','2017-08-01','2017-08-01 10:20:30',1",
               "tablecode='GY9001'","编号","companyid","0"],
              null,["aa_linkman"],["0"],[],null,null,null,null])";

    // The code is not trimmed before it is judged empty: two blanks go out as '  ' and the second
    // array starts with "0", so no code is drawn from the series.
    QTest::newRow("supplier: new: a code of blanks is a code")
        << int(Partner::Supplier) << 0 << none
        << PartnerScript([](FieldValues &v) {
               v.set("name", "空格编号");
               v.set("tablecode", "  ");
               v.set("outflag", true);
           })
        << noLinkmen
        << R"([["0","0","1"],["0","2","1"],
              ["aa_company","name,tablecode,outflag,startdate,updatetime,updateopid",
               "'空格编号','  ',-1,'2017-08-01','2017-08-01 10:20:30',1","tablecode='  '","编号","companyid","0"],
              null,["aa_linkman"],["0"],[],null,null,null,null])";

    // Fixes the order of the SET, which is not that of the insert: here zip precedes E_Mail, and
    // outflag and provider precede useflag.
    QTest::newRow("supplier: update: every field, in the SET's order")
        << int(Partner::Supplier) << 1 << asLoadedSupplier
        << PartnerScript([](FieldValues &v) {
               v = loadedProvider();
               v.set("name", "新名");
               v.set("namecode", "XM");
               v.set("tablecode", "GY'02");
               // Area and salesman are cleared and become NULL, while the type between them gets a
               // new id; both outcomes appear side by side in the SET.
               v.set("areaid", 0);
               v.set("providertypeid", 1);
               v.set("salesmanid", 0);
               v.set("linkman", "乙");
               v.set("phone", "2");
               v.set("adr", "街");
               v.set("zip", "350002");
               v.set("e_mail", "c@d.cn");
               v.set("url", "u");
               v.set("qq", "2");
               v.set("remark", "r");
               v.set("creditamt", "12.5");
               v.set("creditdays", "7");
               v.set("customer", true);
               // The loaded supplier has this flag on, so turning it off is a change and is sent
               // as 0.
               v.set("outflag", false);
               v.set("provider", true);
               v.set("useflag", true);
               v.set("userdef1", "a");
               // Of the five free fields the first and the last change; the three between them
               // must not appear in the SET.
               v.set("userdef5", "e");
           })
        << loadedLinkmen
        << R"([["1","1","1"],["0","2","1"],null,
              ["aa_company",
               "name='新名',namecode='XM',tablecode='GY''02',areaid=NULL,providertypeid=1,salesmanid=NULL,linkman='乙',phone='2',adr='街',zip='350002',E_Mail='c@d.cn',url='u',QQ='2',remark='r',creditamt=12.5,creditdays=7,customer=-1,outflag=0,provider=-1,useflag=-1,userdef1='a',userdef5='e',updatetime='2017-08-01 10:20:30',updateopid=1",
               "companyid=8","tablecode='GY''02'","companyid=8","companyid","8"],
              ["aa_linkman"],["0"],[],["0"],[],["0"],[]])";

    QTest::newRow("supplier: update: only a contact person edited")
        << int(Partner::Supplier) << 1 << asLoadedSupplier << asLoadedSupplier
        << DetailScript([](ClientDataSet &ds) {
               ds.open(linkmanRows(true));
               // Row 1 is contact person 32. The update's SET holds his phone alone, and the
               // company row gets its stamp.
               QVERIFY(ds.moveTo(1));
               QVERIFY(ds.edit());
               ds.setValue(QStringLiteral("phone"), QStringLiteral("13800000032"));
               QVERIFY(ds.post());
           })
        << R"([["1","1","1"],["0","2","1"],null,
              ["aa_company","updatetime='2017-08-01 10:20:30',updateopid=1","companyid=8","companyid<0",
               "companyid=8","companyid","8"],
              ["aa_linkman"],["0"],[],
              ["1"],["phone='13800000032'","linkmanid=32","linkmanid=0","linkmanid=32"],["0"],[]])";

    QTest::newRow("supplier: update: a contact person deleted, one added")
        << int(Partner::Supplier) << 1 << asLoadedSupplier << asLoadedSupplier
        << DetailScript([](ClientDataSet &ds) {
               ds.open(linkmanRows(true));
               QVERIFY(ds.moveTo(0));
               // Removes person 31. The delete list carries just his key, the new person goes into
               // the insert list, and the update list stays empty.
               QVERIFY(ds.deleteRecord());
               appendLinkman(ds, {{"name", "新人"}});
           })
        << R"([["1","1","1"],["0","2","1"],null,
              ["aa_company","updatetime='2017-08-01 10:20:30',updateopid=1","companyid=8","companyid<0",
               "companyid=8","companyid","8"],
              ["aa_linkman"],["1"],["name","'新人'","linkmanid=0","","linkmanid"],["0"],[],["1"],["linkmanid=31"]])";

    QTest::newRow("supplier: unchanged (no call)") << int(Partner::Supplier) << 1 << asLoadedSupplier << asLoadedSupplier << loadedLinkmen << "null";
}

// Plays the editor without its window: builds the loaded and the current values, lets the script
// change the detail rows, collects those changes and compares the finished request with the
// literal of the row.
void TstPartnerSave::saveArrays()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(PartnerScript, loaded);
    QFETCH(PartnerScript, current);
    QFETCH(DetailScript, details);
    QFETCH(QString, expected);

    const PartnerKind &k = partnerKind(Partner(kind));
    // Both sides start from the specs of the kind, so a script has to set just what matters to its
    // case.
    FieldValues l(k.specs());
    FieldValues c(k.specs());
    loaded(l);
    current(c);
    // The script opens the dataset itself, because the cases differ in whether rows are loaded.
    ClientDataSet ds;
    details(ds);
    // The last argument is true for a new record: then the rows shown are all collected as
    // inserts. For a change the edits, deletions and additions are collected apart.
    const DetailChanges changes = CollectMasterDetails({&ds}, k.saveSpec().details, mode == 0);

    // The 1 is the operator's id, which the expected arrays show as updateopid.
    const QJsonValue built = requestJson(k.build(mode, k.changedId, l, c, SaveNow, 1, changes));
    QJsonParseError err;
    const QJsonDocument want = QJsonDocument::fromJson(expected.toUtf8(), &err);
    // A slip in a literal is reported here as a parse error, and not below as a puzzling mismatch.
    // "null" is let through because it is handled by its text, whatever the parser says of it.
    QVERIFY2(err.error == QJsonParseError::NoError || expected == QLatin1String("null"), qPrintable(err.errorString()));
    const QJsonValue wanted = expected == QLatin1String("null") ? QJsonValue(QJsonValue::Null) : QJsonValue(want.array());
    // The comparison is strict about position and type: the text "1" is not the number 1, and null
    // is not an empty list.
    QVERIFY2(built == wanted, qPrintable(QStringLiteral("built:\n%1\nexpected:\n%2").arg(requestText(built), requestText(wanted))));
}

// What a server case checks: a query of the partner (?1 its id) and the text it gives.
using PartnerChecks = QList<std::pair<QString, QString>>;
// The alias is needed for this macro: written out, the comma between the pair's two types would
// split the argument in two.
Q_DECLARE_METATYPE(PartnerChecks)

void TstPartnerSave::serverTakesTheArrays_data()
{
    // The scripts run in the order of these columns: the new partner and its rows, the checks in
    // added, the change, the checks in changed. takenCode has to be a code that the test server's
    // data already holds.
    QTest::addColumn<int>("kind");
    QTest::addColumn<PartnerScript>("newPartner");
    QTest::addColumn<DetailScript>("newDetails");
    QTest::addColumn<QString>("code");
    QTest::addColumn<PartnerChecks>("added");
    QTest::addColumn<PartnerScript>("change");
    QTest::addColumn<DetailScript>("detailChange");
    QTest::addColumn<PartnerChecks>("changed");
    QTest::addColumn<QString>("takenCode");

    // A new customer with an empty code and two addresses; then the area cleared only.
    QTest::newRow("customer")
        << int(Partner::Customer) << PartnerScript([](FieldValues &c) {
               c.set("name", "福州彩虹广告");
               // An area is needed at the start: the later change clears it, and without one there
               // would be nothing to clear and no request to send.
               c.set("areaid", 2);
               c.set("disc", "0.9");
           })
        << DetailScript([](ClientDataSet &addresses) {
               // The test has already opened the dataset without rows, so the script just appends.
               appendAddress(addresses, "五四路1号", "");
               appendAddress(addresses, "江滨路2号", "");
           })
        << "KH0007"
        << PartnerChecks{{"select customer from aa_company where companyid=?1", "1"},
                         {"select group_concat(name, '|') from (select name from aa_companyadr where companyid=?1 order by name)",
                          "五四路1号|江滨路2号"}}
        << PartnerScript([](FieldValues &edited) { edited.set("areaid", 0); }) << DetailScript([](ClientDataSet &) {})
        << PartnerChecks{{"select areaid is null from aa_company where companyid=?1", "1"},
                         {"select count(*) from aa_companyadr where companyid=?1", "2"}}
        << "KH0001";
    // A new supplier with a name, an empty code and two contact persons: the next code of
    // series 2, the contact persons under the new id; then only a contact person changed: the
    // supplier row gets its stamp and nothing else, the contact person his phone.
    QTest::newRow("supplier")
        << int(Partner::Supplier) << PartnerScript([](FieldValues &c) {
               c.set("name", "福州新星广告材料");
               c.set("namecode", "FZXXGGCL");
               // Sent as -1, as the arrays above show, while the check of the added row reads 1
               // back.
               c.set("provider", true);
           })
        << DetailScript([](ClientDataSet &linkmen) {
               // The check orders by linkmanid, so it also shows that the persons were inserted in
               // the order they were entered.
               appendLinkman(linkmen, {{"name", "张三"}, {"sex", "男"}});
               appendLinkman(linkmen, {{"name", "李四"}, {"sex", "女"}});
           })
        << "GY0003"
        << PartnerChecks{{"select provider || '/' || outflag || '/' || customer from aa_company where companyid=?1", "1/0/0"},
                         {"select group_concat(name || sex, '|') from (select name, sex from aa_linkman where companyid=?1 order by linkmanid)",
                          "张三男|李四女"}}
        << PartnerScript([](FieldValues &) {}) << DetailScript([](ClientDataSet &linkmen) {
               // Expects the second person entered to be the second one loaded. The check finds
               // the phone by name, so another order would make it fail.
               QVERIFY(linkmen.moveTo(1));
               QVERIFY(linkmen.edit());
               linkmen.setValue(QStringLiteral("phone"), QStringLiteral("13900000002"));
               QVERIFY(linkmen.post());
           })
        << PartnerChecks{{"select phone from aa_linkman where companyid=?1 and name='李四'", "13900000002"},
                         {"select updateopid from aa_company where companyid=?1", "1"},
                         {"select name from aa_company where companyid=?1", "福州新星广告材料"}}
        << "GY0001";
}

// One partner goes through its whole life in a single run: added, read back, changed, and then a
// second one refused for its code. Each step uses the result of the one before, so the test stops
// at the first that fails.
void TstPartnerSave::serverTakesTheArrays()
{
    QFETCH(int, kind);
    QFETCH(PartnerScript, newPartner);
    QFETCH(DetailScript, newDetails);
    QFETCH(QString, code);
    QFETCH(PartnerChecks, added);
    QFETCH(PartnerScript, change);
    QFETCH(DetailScript, detailChange);
    QFETCH(PartnerChecks, changed);
    QFETCH(QString, takenCode);
    const PartnerKind &k = partnerKind(Partner(kind));

    xh::test::TestServer srv;
    // Declared after the server and therefore destroyed before it, so the client does not outlive
    // what it is connected to.
    TShareDM1 dm;
    QCOMPARE(xh::test::signInDataModule(dm, srv), QStringLiteral("0"));
    auto &proxy = dm.ServerProxy();
    // One time for all three saves; the start day is later compared with its first ten characters.
    const QString now = xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A failed QCOMPARE leaves just this lambda. That is why each call is followed by a look at
    // currentTestFailed, which ends the test itself.
    const auto check = [&srv](const PartnerChecks &checks, qint64 id) {
        for (const auto &[query, expected] : checks)
            QCOMPARE(srv.db().scalar(query, {id}).toString(), expected);
    };

    // A new partner with an empty code and two detail rows: the next code of its series, the
    // rows under its new id, the day it started.
    const FieldValues blank(k.specs());
    // The untouched blank stays as the loaded side, so whatever the script sets counts as entered.
    FieldValues c = blank;
    newPartner(c);
    ClientDataSet details;
    details.open(k.detailRows(false));
    newDetails(details);
    // The request is dereferenced at once, so the script has to enter something: a builder with
    // nothing to save returns no request.
    MasterSaveReply reply = SendMutliTB(proxy, *k.build(0, 0, blank, c, now, 1, CollectMasterDetails({&details}, k.saveSpec().details, true)));
    QVERIFY2(reply.ok, qPrintable(reply.errorText));
    // Read after the reply is known to be good. This is the id the server gave, and all later
    // reads and checks use it.
    const qint64 id = reply.id;
    QCOMPARE(srv.db().scalar("select tablecode from aa_company where companyid=?1", {id}).toString(), code);
    // The day part of the time: "2017-08-01 10:20:30" would give "2017-08-01".
    QCOMPARE(srv.db().scalar("select startdate from aa_company where companyid=?1", {id}).toString(), now.left(10));
    check(added, id);
    if (QTest::currentTestFailed())
        return;

    // Read back as the editor reads it, with its detail rows; one change sent.
    const FieldValues loaded = readPartner(k, id);
    // Shows that the partner was really found before its values become the loaded side of a
    // change.
    QCOMPARE(loaded.value("name").toString(), c.value("name").toString());
    ClientDataSet loadedDetails;
    QVERIFY(LoadDetailRows(loadedDetails, k.saveSpec().details.first(), id));
    // Checked before the change script runs, since the supplier's script moves to the row with
    // index 1.
    QCOMPARE(loadedDetails.recordCount(), 2);
    // Starting from a copy means the request carries what the script changes. Starting from blank
    // would send every filled field as cleared.
    FieldValues edited = loaded;
    change(edited);
    detailChange(loadedDetails);
    // Here false: the two rows are already on the server, and collecting them as inserts would add
    // them a second time.
    reply = SendMutliTB(proxy, *k.build(1, id, loaded, edited, now, 1, CollectMasterDetails({&loadedDetails}, k.saveSpec().details, false)));
    QVERIFY2(reply.ok, qPrintable(reply.errorText));
    check(changed, id);
    if (QTest::currentTestFailed())
        return;

    // A typed code that another partner has is refused with the server's text; nothing is added.
    FieldValues dup = blank;
    // A name and a code, nothing more, so the code is what the refusal can be about.
    dup.set("name", "重复编号");
    dup.set("tablecode", takenCode);
    ClientDataSet none;
    none.open(k.detailRows(false));
    // Counted after the first save, so the partner added above is included.
    const int before = srv.db().scalar("select count(*) from aa_company").toInt();
    reply = SendMutliTB(proxy, *k.build(0, 0, blank, dup, now, 1, CollectMasterDetails({&none}, k.saveSpec().details, true)));
    QVERIFY(!reply.ok);
    // Looks for the word that the request itself carries beside its condition on the code, not for
    // the full wording.
    QVERIFY2(reply.errorText.contains(QStringLiteral("编号")), qPrintable(reply.errorText));
    QCOMPARE(srv.db().scalar("select count(*) from aa_company").toInt(), before);
}

void TstPartnerSave::numberBoxes_data()
{
    // Typed is what the user enters, left what the box shows once he leaves it, and taken whether
    // a save accepts that text. The blank text is part of the row because it differs by field: 0
    // for credit, 1 for a discount.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("taken"); // what a save takes

    // Never replaced: an emptied box shows its blank text, a figure grouped in thousands is shown
    // without its commas, anything else stays as typed for its refusal.
    const int number = int(FieldKind::Number);
    const int whole = int(FieldKind::Integer);
    // A negative figure stays visible as typed and is refused at the save, not turned into 0.
    QTest::newRow("credit amount -5") << number << "-5" << "0" << "-5" << false;
    QTest::newRow("credit amount abc") << number << "abc" << "0" << "abc" << false;
    QTest::newRow("credit amount 1.50 stays") << number << "1.50" << "0" << "1.50" << true;
    // The commas are in the right places, so they are removed and 1235.5 is taken.
    QTest::newRow("credit amount 1,235.5") << number << "1,235.5" << "0" << "1235.5" << true;
    // Two digits after the comma are not a group of thousands. The text keeps its comma and is
    // refused; dropping it would make 123 out of a slip.
    QTest::newRow("credit amount 1,23") << number << "1,23" << "0" << "1,23" << false;
    // Five decimals are refused and not rounded, whereas the two of "1.50" pass.
    QTest::newRow("credit amount 1.23456") << number << "1.23456" << "0" << "1.23456" << false;
    QTest::newRow("credit amount empty") << number << "" << "0" << "0" << true;
    // A field for whole numbers refuses a fraction that an amount would accept.
    QTest::newRow("credit days 2.5") << whole << "2.5" << "0" << "2.5" << false;
    QTest::newRow("credit days -3") << whole << "-3" << "0" << "-3" << false;
    QTest::newRow("credit days 45 stays") << whole << "45" << "0" << "45" << true;
    QTest::newRow("credit days 1,000") << whole << "1,000" << "0" << "1000" << true;
    // An emptied discount would show 1, but a wrong one does not fall back to it: the text stays
    // for its refusal.
    QTest::newRow("discount -1") << number << "-1" << "1" << "-1" << false;
    QTest::newRow("discount 95%") << number << "95%" << "1" << "95%" << false;
    QTest::newRow("discount 0.8 stays") << number << "0.8" << "1" << "0.8" << true;
}

void TstPartnerSave::numberBoxes()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, blank);
    QFETCH(QString, left);
    QFETCH(bool, taken);
    // A single field x with the kind and blank text of the row stands in for a whole editor. Its
    // label is the same in every row and plays no part in the comparisons.
    MasterFieldSpecs specs{{QStringLiteral("x"), FieldKind(kind), {}, blank, QStringLiteral("信用金额")}};
    // The first half of the rule: what leaving the box makes of the typed text.
    QCOMPARE(LeftFigureText(typed, FigureRuleOfField(specs.first()), blank), left);

    // What the box holds once left is what a save takes, or refuses.
    FieldValues v(specs);
    v.set("x", left);
    // FirstBadNumber returns nothing when every figure is acceptable, hence the negation.
    QCOMPARE(!FirstBadNumber(specs, v).has_value(), taken);
}

// Saving as new must carry over the rows as they are shown, whatever their history, and must not
// touch those of the customer they came from.
void TstPartnerSave::saveAsNewSendsTheAddressesShown()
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

    // The true asks for copies: the rows still present are all collected as inserts, loaded ones
    // too.
    const DetailChanges copy = CollectMasterDetails({&ds}, CustomerSaveSpec().details, true);
    // One count for the one dataset passed: address 7 and the added one make 2, and the deleted
    // address 8 is left out.
    QCOMPARE(copy.InsertCounts, QList<int>{2});
    // Address 7 goes out with its edited code and its unchanged name, so a full row is sent and
    // not a difference. Its key is not sent: both rows have "companyadrid=0".
    QCOMPARE(copy.InsertSqlList,
             (QStringList{"name,namecode,useflag", "'五四路1号','WSL',0", "companyadrid=0", "", "companyadrid",
                          "name,namecode,useflag", "'工业路3号','GYL3H',0", "companyadrid=0", "", "companyadrid"}));
    // An update or a delete here would change addresses 7 and 8 of the original customer.
    QVERIFY(copy.UpdateSqlList.isEmpty());
    QVERIFY(copy.DeleteSqlList.isEmpty());
    // The dataset itself keeps its changes for the record it belongs to.
    QCOMPARE(ds.changeCount(), 3);
}

void TstPartnerSave::blankAndNamelessLinkmen()
{
    ClientDataSet ds;
    ds.open(linkmanRows(true));
    // A loaded row emptied, rows added: blank, with blanks only, with a phone but no name.
    QVERIFY(ds.moveTo(1));
    QVERIFY(ds.edit());
    // Empties each field a user can fill. The key stays 32, which is what marks the row as the
    // server's.
    for (const QString &f : LinkmanEntryFields())
        ds.setValue(f, QString());
    QVERIFY(ds.post());
    appendLinkman(ds, {});
    // Blanks alone count as nothing entered, so this row is dropped with the empty ones.
    appendLinkman(ds, {{"name", "   "}, {"remark", " "}});
    appendLinkman(ds, {{"phone", "139"}});
    appendLinkman(ds, {});
    // Two loaded and four added. By index: 0 is person 31, 1 the emptied 32, 2 and 3 are blank, 4
    // has the phone, 5 is blank.
    QCOMPARE(ds.recordCount(), 6);
    QVERIFY(IsBlankLinkman(ds, 1));
    QVERIFY(IsBlankLinkman(ds, 3));
    QVERIFY(!IsBlankLinkman(ds, 4));
    QVERIFY(LinkmenChanged(ds)); // the emptied loaded row and the phone row

    // Only the blank rows added here go, without a trace; the server's rows stay.
    QCOMPARE(DropBlankLinkmen(ds), 3);
    // Rows 2, 3 and 5 are gone. The emptied row 1 stays although it looks just as blank, because
    // dropping it would hide a change to a person the server has.
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.valueAt(0, 0).toLongLong(), 31);
    QCOMPARE(ds.valueAt(1, 0).toLongLong(), 32);
    QCOMPARE(ds.valueAt(2, ds.fieldIndex(QStringLiteral("phone"))).toString(), QStringLiteral("139"));
    // The emptied person 32 and the row with the phone. The dropped rows leave no entry, neither
    // as added nor as deleted.
    QCOMPARE(ds.changeLog().size(), 2);
    // The emptied loaded row is the first without a name.
    QCOMPARE(FirstLinkmanWithoutName(ds), 1);
    // Once row 1 has its name back, the search moves on to index 2, the row with just a phone.
    QVERIFY(ds.moveTo(1));
    QVERIFY(ds.edit());
    ds.setValue(QStringLiteral("name"), QStringLiteral("小王"));
    QVERIFY(ds.post());
    QCOMPARE(FirstLinkmanWithoutName(ds), 2);

    // Blank rows added and nothing else: no change.
    ClientDataSet fresh;
    fresh.open(linkmanRows(true));
    appendLinkman(fresh, {});
    // A field set to an empty text is no entry either; the row is as blank as the one before it.
    appendLinkman(fresh, {{"sex", ""}});
    QVERIFY(!LinkmenChanged(fresh));
    // The search itself does not skip blank rows: index 2 is the first of them. They have to be
    // dropped beforehand if they are not to be reported as persons without a name.
    QCOMPARE(FirstLinkmanWithoutName(fresh), 2);
    // One filled field is enough to make a row count as a change, even without a name.
    appendLinkman(fresh, {{"sex", "女"}});
    QVERIFY(LinkmenChanged(fresh));
}

void TstPartnerSave::pickerConditions_data()
{
    // The conditions are built while the table is filled, so a row holds two finished texts.
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    // The search part shared by several rows: six columns in a fixed order, with the quote of x'y
    // doubled in each.
    const QString six = QStringLiteral(" and (tablecode like '%x''y%' or name like '%x''y%' or linkman like '%x''y%' or phone like "
                                       "'%x''y%' or adr like '%x''y%' or namecode like '%x''y%')");
    // No value stands for the root of the tree, which gives no condition on levelcode.
    QTest::newRow("选择厂商 shown, tree root") << ProviderPickerTreeCondition(std::nullopt) << "useflag=0";
    // The text begins with a blank, and the comparison is exact, so the blank is part of what is
    // expected.
    QTest::newRow("选择厂商 tree node") << ProviderPickerTreeCondition(QStringLiteral("1."))
                                     << " (levelcode like '1.%') and useflag=0";
    QTest::newRow("选择厂商 search") << ProviderPickerSearchCondition(std::nullopt, QStringLiteral("x'y")) << QStringLiteral("useflag=0") + six;
    // Within a category its subtree by the prefix: '%1.%' would also find 11. and 2.1.
    QTest::newRow("选择厂商 search in a category") << ProviderPickerSearchCondition(QStringLiteral("1."), QStringLiteral("x'y"))
                                                << QStringLiteral("(levelcode like '1.%' and useflag=0)") + six;
    // An empty search keeps its six conditions, with '%%' as the pattern, which matches any text
    // but not NULL.
    QTest::newRow("选择厂商 empty search")
        << ProviderPickerSearchCondition(std::nullopt, QString())
        << "useflag=0 and (tablecode like '%%' or name like '%%' or linkman like '%%' or phone like '%%' or adr like '%%' or "
           "namecode like '%%')";
    // A purchase bill's picker offers suppliers, an outsourcing bill's outsourcers.
    QTest::newRow("选择厂商 of suppliers, tree root") << ProviderPickerTreeCondition(std::nullopt, ProviderPickerKind::Suppliers)
                                                 << "useflag=0 and provider=1";
    // The kind adds its flag after useflag: outflag for outsourcers, provider for suppliers.
    QTest::newRow("选择厂商 of outsourcers, tree node") << ProviderPickerTreeCondition(QStringLiteral("1."), ProviderPickerKind::Outsourcers)
                                                   << " (levelcode like '1.%') and useflag=0 and outflag=1";
    // The kind goes inside the brackets with the category and useflag; the search part follows
    // outside them.
    QTest::newRow("选择厂商 of suppliers, search in a category")
        << ProviderPickerSearchCondition(QStringLiteral("1."), QStringLiteral("x'y"), ProviderPickerKind::Suppliers)
        << QStringLiteral("(levelcode like '1.%' and useflag=0 and provider=1)") + six;
    QTest::newRow("选择厂商 of outsourcers, search")
        << ProviderPickerSearchCondition(std::nullopt, QStringLiteral("x'y"), ProviderPickerKind::Outsourcers)
        << QStringLiteral("useflag=0 and outflag=1") + six;
    QTest::newRow("选择外协厂商 shown") << OutsourcerFirstCondition() << " outflag=1";
    // This picker searches four columns, in an order of its own, without linkman and adr, and has
    // no condition on useflag.
    QTest::newRow("选择外协厂商 search")
        << OutsourcerSearchCondition(QStringLiteral("华"))
        << "outflag=1 and (name like '%华%' or namecode like '%华%' or tablecode like '%华%' or phone like '%华%')";
    QTest::newRow("选择外协厂商 empty search")
        << OutsourcerSearchCondition(QString())
        << "outflag=1 and (name like '%%' or namecode like '%%' or tablecode like '%%' or phone like '%%')";
    QTest::newRow("price picker shown") << ProviderPriceCondition(4) << "goodsid=4";
    // The goodsid stays outside the brackets. Without them the "or" parts would also find prices
    // of other goods.
    QTest::newRow("price picker search")
        << ProviderPriceSearchCondition(4, QStringLiteral("GY"))
        << "goodsid=4 and (by_providerno like '%GY%' or by_providername like '%GY%' or by_providernamecode like '%GY%')";
    QTest::newRow("prices shown") << ProviderPriceFields(true)
                                  << "goodsproviderpriceid,goodsid,providerid,by_providerno,by_providername,price";
    // A hidden price is still a column, with 0 under the same name, so the result has the same
    // fields in the same order either way.
    QTest::newRow("prices hidden") << ProviderPriceFields(false)
                                   << "goodsproviderpriceid,goodsid,providerid,by_providerno,by_providername,0 as price";
}

void TstPartnerSave::pickerConditions()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    // Compares the texts character by character, so leading blanks and the order of the columns
    // count as well.
    QCOMPARE(built, expected);
}

// Supplies main with the application object and runs the class above. The include after it is
// needed because a Q_OBJECT class defined in a .cpp has its generated code pulled in there.
QTEST_MAIN(TstPartnerSave)
#include "tst_partnersave.moc"
