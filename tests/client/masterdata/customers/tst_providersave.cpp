// The supplier save and what the supplier windows send: the eleven AA_MutliTB arrays built
// from a supplier's values and its contact-person changes (exact column and SET orders),
// the rules of contact-person rows (blank rows dropped, a row without a name found), the
// WHERE texts of the pickers, and the arrays taken by the real server.
#include "signedclient.h"
#include "testserver.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/frames/records/MasterRecord.h"
#include "client/pickers/ProviderCalls.h"
#include "client/masterdata/customers/ProviderSave.h"
#include "platform/dataset/ClientDataSet.h"

#include <QJsonDocument>
#include <QTest>
#include <QUuid>

using namespace xh::client;
using xh::data::ClientDataSet;

using ProviderScript = std::function<void(FieldValues &)>;
using LinkmanScript = std::function<void(ClientDataSet &)>;
// QTest::addColumn and QFETCH carry their values as QVariant, which needs both function types
// declared as metatypes.
Q_DECLARE_METATYPE(ProviderScript)
Q_DECLARE_METATYPE(LinkmanScript)

namespace {

// A fixed time makes the stamps in the expected texts constant. updatetime takes the whole text,
// startdate only its date part, 2017-08-01.
const QString SaveNow = QStringLiteral("2017-08-01 10:20:30");

// Contact persons of supplier 8 as the editor loads them: 31 and 32.
xh::DataSet linkmanRows(bool withRows)
{
    // linkmanid is the first column, and blankAndNamelessLinkmen reads it by index 0. Without rows
    // the set still has its columns, so contact persons can be appended for a new supplier.
    xh::DataSet ds;
    ds.columns = {{"linkmanid", xh::ColumnType::Int}, {"companyid", xh::ColumnType::Int}, {"name", xh::ColumnType::Text},
                  {"sex", xh::ColumnType::Text},      {"department", xh::ColumnType::Text}, {"job", xh::ColumnType::Text},
                  {"phone", xh::ColumnType::Text},    {"e_mail", xh::ColumnType::Text},   {"qq", xh::ColumnType::Text},
                  {"remark", xh::ColumnType::Text}};
    if (withRows)
        ds.rows = {{qint64(31), qint64(8), "许师傅", "男", "生产部", "厂长", "13805910801", "", "", ""},
                   {qint64(32), qint64(8), "小王", "女", "", "跟单", "", "", "", ""}};
    return ds;
}

// Appends a contact person as the editor's 新增 and the grid do: values by field.
void appendLinkman(ClientDataSet &ds, const QList<QPair<QString, QString>> &values)
{
    // The scope object lives to the end of the function, so the append, the values and the post
    // all run inside it.
    xh::data::ProgrammaticInsertScope scope;
    QVERIFY(ds.append());
    // Fields that are not named stay unset. An empty list therefore posts a row without any entry,
    // which the blank row test uses.
    for (const auto &[field, value] : values)
        ds.setValue(field, value);
    QVERIFY(ds.post());
}

// A supplier as loaded: every field filled.
FieldValues loadedProvider()
{
    // The update cases use this as the loaded state and start the current state from it as well.
    // Only what a case sets to another value afterwards can differ between the two.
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
    v.set("outflag", true);
    return v;
}

// Turns a request into JSON so that it can be compared with the expected text. No request at all
// gives a single null, while an argument left out gives a null at its own place in the array, so
// the positions of the others do not shift.
QJsonValue requestJson(const std::optional<MutliTBRequest> &r)
{
    if (!r)
        return QJsonValue(QJsonValue::Null);
    QJsonArray a;
    for (const auto &arg : *r)
        a.append(arg ? QJsonValue(*arg) : QJsonValue(QJsonValue::Null));
    return a;
}

// Gives readable text for the failure message of saveArrays. QJsonDocument takes an array or an
// object at the top, so the null of a missing request is written by hand.
QString requestText(const QJsonValue &v)
{
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented));
    return QStringLiteral("null");
}

} // namespace

// Qt Test pairs a function with its _data function by name and runs it once for each row. The
// first three tests check values built in memory; serverTakesTheArrays sends the same kind of
// request to a test server.
class TstProviderSave : public QObject {
    Q_OBJECT

private slots:
    void saveArrays_data();
    void saveArrays();
    void blankAndNamelessLinkmen();
    void pickerConditions_data();
    void pickerConditions();
    void serverTakesTheArrays();
};

// A row gives the save mode, two scripts that fill the loaded and the current values, one that
// prepares the contact persons, and the expected request as JSON. In that request the insert of
// the supplier stands third and its update fourth, with null for the one not used. The contact
// persons follow the table name as pairs of a count and a list: inserts, updates, deletes.
void TstProviderSave::saveArrays_data()
{
    // 0 builds an insert, 1 an update.
    QTest::addColumn<int>("mode");
    QTest::addColumn<ProviderScript>("loaded");
    QTest::addColumn<ProviderScript>("current");
    QTest::addColumn<LinkmanScript>("linkmen");
    QTest::addColumn<QString>("expected");

    // Leaves the values as their specs create them, which is the starting state of a new supplier.
    const ProviderScript blank = [](FieldValues &) {};
    // Replaces the whole set of values, so nothing of the earlier state remains.
    const ProviderScript asLoaded = [](FieldValues &v) { v = loadedProvider(); };
    const LinkmanScript noLinkmen = [](ClientDataSet &ds) { ds.open(linkmanRows(false)); };
    const LinkmanScript loadedLinkmen = [](ClientDataSet &ds) { ds.open(linkmanRows(true)); };

    // 厂商/供应商 is ticked in a new record (the editor's preset): an insert names it.
    QTest::newRow("new: a name and two contact persons, empty code")
        << 0 << blank
        << ProviderScript([](FieldValues &v) {
               // Only the fields set here appear in the insert, followed by startdate, updatetime
               // and updateopid. A ticked box is written as -1. The code was left empty: tablecode
               // comes last without a value of its own, and the second array starts with "1"
               // instead of "0".
               v.set("name", "福州新星广告材料");
               v.set("namecode", "FZXXGGCL");
               v.set("provider", true);
           })
        << LinkmanScript([](ClientDataSet &ds) {
               ds.open(linkmanRows(false));
               appendLinkman(ds, {{"name", "张三"}, {"sex", "男"}, {"phone", "13900000001"}});
               // The quote is doubled in the SQL text, 'O''Brien'. This person has no phone, so
               // his column list is name,sex, while the one before him has name,sex,phone. Each
               // added person takes five entries in the insert list, and the count "2" stands in
               // front of it.
               appendLinkman(ds, {{"name", "O'Brien"}, {"sex", "未知"}});
           })
        << R"([["0","0","1"],["1","2","1"],
              ["aa_company","name,namecode,provider,startdate,updatetime,updateopid,tablecode",
               "'福州新星广告材料','FZXXGGCL',-1,'2017-08-01','2017-08-01 10:20:30',1","tablecode=''","编号","companyid","0"],
              null,["aa_linkman"],["2"],
              ["name,sex,phone","'张三','男','13900000001'","linkmanid=0","","linkmanid",
               "name,sex","'O''Brien','未知'","linkmanid=0","","linkmanid"],
              null,null,null,null])";

    // The insert has a column order of its own: E_Mail comes before zip and useflag before
    // outflag, while the SET of an update has them the other way round. The texts are compared
    // exactly, so a change of either order fails here.
    QTest::newRow("new: every field, in the insert's order")
        << 0 << blank
        << ProviderScript([](FieldValues &v) {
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
               // In the raw string below, \n is a backslash and an n. The JSON parser turns it
               // into a line break, which then equals the one set here.
               v.set("remark", "备注\n两行");
               // Amounts and days are entered as text but written as plain numbers without quotes:
               // "0.00" becomes 0 and "30" becomes 30.
               v.set("creditamt", "0.00");
               v.set("creditdays", "30");
               v.set("customer", true);
               v.set("outflag", true);
               v.set("provider", true);
               v.set("useflag", true);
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

    QTest::newRow("new: a code of blanks is a code")
        << 0 << blank
        << ProviderScript([](FieldValues &v) {
               v.set("name", "空格编号");
               // Two blanks are neither trimmed nor taken for an empty code. They are sent as the
               // value and in tablecode='  ', and the second array starts with "0", as for any
               // code that was entered.
               v.set("tablecode", "  ");
               v.set("outflag", true);
           })
        << noLinkmen
        << R"([["0","0","1"],["0","2","1"],
              ["aa_company","name,tablecode,outflag,startdate,updatetime,updateopid",
               "'空格编号','  ',-1,'2017-08-01','2017-08-01 10:20:30',1","tablecode='  '","编号","companyid","0"],
              null,["aa_linkman"],["0"],[],null,null,null,null])";

    QTest::newRow("update: every field, in the SET's order")
        << 1 << asLoaded
        << ProviderScript([](FieldValues &v) {
               // The changes are made on top of the loaded supplier, since the SET names only
               // fields whose value differs from it.
               v = loadedProvider();
               v.set("name", "新名");
               v.set("namecode", "XM");
               // The doubled quote has to appear twice, in the SET and in the condition on the
               // code.
               v.set("tablecode", "GY'02");
               // An id of 0 stands for no choice and is written as NULL, here for the area and
               // below for the salesman. The category changes from 2 to 1 and is written as a
               // number.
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
               // The loaded supplier has this box ticked. Clearing it is a change and is written
               // as outflag=0, while the boxes ticked here are written as -1.
               v.set("outflag", false);
               v.set("provider", true);
               v.set("useflag", true);
               // Only the first and the last of the five are set; userdef2 to userdef4 are
               // unchanged and must not appear in the SET.
               v.set("userdef1", "a");
               v.set("userdef5", "e");
           })
        << loadedLinkmen
        << R"([["1","1","1"],["0","2","1"],null,
              ["aa_company",
               "name='新名',namecode='XM',tablecode='GY''02',areaid=NULL,providertypeid=1,salesmanid=NULL,linkman='乙',phone='2',adr='街',zip='350002',E_Mail='c@d.cn',url='u',QQ='2',remark='r',creditamt=12.5,creditdays=7,customer=-1,outflag=0,provider=-1,useflag=-1,userdef1='a',userdef5='e',updatetime='2017-08-01 10:20:30',updateopid=1",
               "companyid=8","tablecode='GY''02'","companyid=8","companyid","8"],
              ["aa_linkman"],["0"],[],["0"],[],["0"],[]])";

    QTest::newRow("update: only a contact person edited")
        << 1 << asLoaded << asLoaded
        << LinkmanScript([](ClientDataSet &ds) {
               ds.open(linkmanRows(true));
               // Row 1 is contact person 32. Only his phone goes into the detail update, addressed
               // by linkmanid=32.
               QVERIFY(ds.moveTo(1));
               QVERIFY(ds.edit());
               // The supplier's own values are the same on both sides, yet his row is still
               // updated with updatetime and updateopid. As the code did not change, companyid<0
               // stands where the case above has tablecode='GY''02'.
               ds.setValue(QStringLiteral("phone"), QStringLiteral("13800000032"));
               QVERIFY(ds.post());
           })
        << R"([["1","1","1"],["0","2","1"],null,
              ["aa_company","updatetime='2017-08-01 10:20:30',updateopid=1","companyid=8","companyid<0",
               "companyid=8","companyid","8"],
              ["aa_linkman"],["0"],[],
              ["1"],["phone='13800000032'","linkmanid=32","linkmanid=0","linkmanid=32"],["0"],[]])";

    QTest::newRow("update: a contact person deleted, one added")
        << 1 << asLoaded << asLoaded
        << LinkmanScript([](ClientDataSet &ds) {
               ds.open(linkmanRows(true));
               QVERIFY(ds.moveTo(0));
               // Row 0 is contact person 31. He leaves the data set but stays in its changes, and
               // becomes the delete condition linkmanid=31.
               QVERIFY(ds.deleteRecord());
               // Added after the delete, in the same request. The insert names the name column
               // alone, because nothing else was entered.
               appendLinkman(ds, {{"name", "新人"}});
           })
        << R"([["1","1","1"],["0","2","1"],null,
              ["aa_company","updatetime='2017-08-01 10:20:30',updateopid=1","companyid=8","companyid<0",
               "companyid=8","companyid","8"],
              ["aa_linkman"],["1"],["name","'新人'","linkmanid=0","","linkmanid"],["0"],[],["1"],["linkmanid=31"]])";

    // With no difference in the supplier or the contact persons no request is built, not even one
    // for the time stamp. The text "null" is handled apart in saveArrays.
    QTest::newRow("unchanged (no call)") << 1 << asLoaded << asLoaded << loadedLinkmen << "null";
}

void TstProviderSave::saveArrays()
{
    QFETCH(int, mode);
    QFETCH(ProviderScript, loaded);
    QFETCH(ProviderScript, current);
    QFETCH(LinkmanScript, linkmen);
    QFETCH(QString, expected);

    // Both sides start from the same specs before the scripts fill them, so a field that neither
    // script touches is equal on both and counts as unchanged.
    FieldValues l(ProviderFieldSpecs());
    FieldValues c(ProviderFieldSpecs());
    loaded(l);
    current(c);
    ClientDataSet ds;
    linkmen(ds);
    // The changes are collected after the script has posted its last row. The last argument says
    // whether the supplier is new, and it has to agree with the mode passed to the builder below.
    const DetailChanges changes = CollectMasterDetails({&ds}, ProviderSaveSpec().details, mode == 0);

    // The id 8 is passed in both modes, but only an update uses it: the insert cases expect "0" as
    // their companyid. The 1 after the time is the operator that ends up in updateopid.
    const QJsonValue built = requestJson(BuildProviderSaveRequest(mode, 8, l, c, SaveNow, 1, changes));
    QJsonParseError err;
    const QJsonDocument want = QJsonDocument::fromJson(expected.toUtf8(), &err);
    // The bare text null is let through here, since it need not parse as a document. Any other
    // text with a JSON error stops the row with the parser's message, so a typing mistake is not
    // taken for a wrong request.
    QVERIFY2(err.error == QJsonParseError::NoError || expected == QLatin1String("null"), qPrintable(err.errorString()));
    const QJsonValue wanted = expected == QLatin1String("null") ? QJsonValue(QJsonValue::Null) : QJsonValue(want.array());
    // Values are compared, not texts. Line breaks and spaces between the entries of the expected
    // JSON do not matter, but the order of the entries and each character inside the strings do.
    QVERIFY2(built == wanted, qPrintable(QStringLiteral("built:\n%1\nexpected:\n%2").arg(requestText(built), requestText(wanted))));
}

// Follows six rows through the rules: 0 and 1 are loaded, and 2 to 5 are added. Row 1 is emptied,
// 2 and 5 have no entry, 3 holds blanks only, and 4 has a phone but no name.
void TstProviderSave::blankAndNamelessLinkmen()
{
    ClientDataSet ds;
    ds.open(linkmanRows(true));
    // A loaded row emptied, rows added: blank, with blanks only, with a phone but no name.
    QVERIFY(ds.moveTo(1));
    QVERIFY(ds.edit());
    // Empties the fields a user can enter. The row keeps its linkmanid and stays a row of the
    // server.
    for (const QString &f : LinkmanEntryFields())
        ds.setValue(f, QString());
    QVERIFY(ds.post());
    appendLinkman(ds, {});
    appendLinkman(ds, {{"name", "   "}, {"remark", " "}});
    appendLinkman(ds, {{"phone", "139"}});
    appendLinkman(ds, {});
    QCOMPARE(ds.recordCount(), 6);
    // Blank is judged by the entries alone, so the emptied loaded row counts as blank just as row
    // 3 with its spaces does. A phone is enough to make row 4 not blank.
    QVERIFY(IsBlankLinkman(ds, 1));
    QVERIFY(IsBlankLinkman(ds, 3));
    QVERIFY(!IsBlankLinkman(ds, 4));
    QVERIFY(LinkmenChanged(ds)); // the emptied loaded row and the phone row

    // Only the blank rows added here go, without a trace; the server's rows stay.
    QCOMPARE(DropBlankLinkmen(ds), 3);
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.valueAt(0, 0).toLongLong(), 31);
    QCOMPARE(ds.valueAt(1, 0).toLongLong(), 32);
    QCOMPARE(ds.valueAt(2, ds.fieldIndex(QStringLiteral("phone"))).toString(), QStringLiteral("139"));
    // What is left in the log is the edit of row 1 and the insert of the phone row; the dropped
    // rows have no entry.
    QCOMPARE(ds.changeLog().size(), 2);
    // The emptied loaded row is the first without a name.
    QCOMPARE(FirstLinkmanWithoutName(ds), 1);
    QVERIFY(ds.moveTo(1));
    QVERIFY(ds.edit());
    ds.setValue(QStringLiteral("name"), QStringLiteral("小王"));
    QVERIFY(ds.post());
    // With the name back in row 1 the search goes on to the phone row, now at index 2.
    QCOMPARE(FirstLinkmanWithoutName(ds), 2);

    // Blank rows added and nothing else: no change.
    ClientDataSet fresh;
    fresh.open(linkmanRows(true));
    appendLinkman(fresh, {});
    // An empty text that was set counts the same as a field never touched, so this row is blank as
    // well.
    appendLinkman(fresh, {{"sex", ""}});
    QVERIFY(!LinkmenChanged(fresh));
    // The search for a missing name does not pass over blank rows: it reports the first one added
    // here, after the two loaded. Blank rows therefore have to be dropped before the names are
    // checked, or an unused row would be reported as a person without a name.
    QCOMPARE(FirstLinkmanWithoutName(fresh), 2);
    // The sex alone is an entry, so this row is no longer blank and counts as a change.
    appendLinkman(fresh, {{"sex", "女"}});
    QVERIFY(LinkmenChanged(fresh));
}

// The condition texts are built while the rows are set up and compared in pickerConditions.
// std::nullopt stands for the tree's root, a text for the level code of a category.
void TstProviderSave::pickerConditions_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");
    // The keyword group shared by two supplier searches. The quote in x'y is doubled in each of
    // the six terms; a single one would end the SQL string early.
    const QString six = QStringLiteral(" and (tablecode like '%x''y%' or name like '%x''y%' or linkman like '%x''y%' or phone like "
                                       "'%x''y%' or adr like '%x''y%' or namecode like '%x''y%')");
    QTest::newRow("选择厂商 shown, tree root") << ProviderPickerTreeCondition(std::nullopt) << "useflag=0";
    // The leading blank belongs to the text. A condition for a node starts with it, while one for
    // a search in a category does not.
    QTest::newRow("选择厂商 tree node") << ProviderPickerTreeCondition(QStringLiteral("1."))
                                     << " (levelcode like '1.%') and useflag=0";
    QTest::newRow("选择厂商 search") << ProviderPickerSearchCondition(std::nullopt, QStringLiteral("x'y")) << QStringLiteral("useflag=0") + six;
    // Within a category its subtree by the prefix: '%1.%' would also find 11. and 2.1.
    QTest::newRow("选择厂商 search in a category") << ProviderPickerSearchCondition(QStringLiteral("1."), QStringLiteral("x'y"))
                                                << QStringLiteral("(levelcode like '1.%' and useflag=0)") + six;
    // An empty keyword does not shorten the condition: all six terms stay, as like '%%'.
    QTest::newRow("选择厂商 empty search")
        << ProviderPickerSearchCondition(std::nullopt, QString())
        << "useflag=0 and (tablecode like '%%' or name like '%%' or linkman like '%%' or phone like '%%' or adr like '%%' or "
           "namecode like '%%')";
    // The list as first shown starts with a blank, the search below does not. The outsourcer
    // search has four terms, without linkman and adr.
    QTest::newRow("选择外协厂商 shown") << OutsourcerFirstCondition() << " outflag=1";
    QTest::newRow("选择外协厂商 search")
        << OutsourcerSearchCondition(QStringLiteral("华"))
        << "outflag=1 and (name like '%华%' or namecode like '%华%' or tablecode like '%华%' or phone like '%华%')";
    QTest::newRow("选择外协厂商 empty search")
        << OutsourcerSearchCondition(QString())
        << "outflag=1 and (name like '%%' or namecode like '%%' or tablecode like '%%' or phone like '%%')";
    QTest::newRow("price picker shown") << ProviderPriceCondition(4) << "goodsid=4";
    // The product stays in front of the keyword group, so a search cannot bring in prices of
    // another product. The partner is looked for by code, name and name code.
    QTest::newRow("price picker search")
        << ProviderPriceSearchCondition(4, QStringLiteral("GY"))
        << "goodsid=4 and (by_providerno like '%GY%' or by_providername like '%GY%' or by_providernamecode like '%GY%')";
    QTest::newRow("prices shown") << ProviderPriceFields(true)
                                  << "goodsproviderpriceid,goodsid,providerid,by_providerno,by_providername,price";
    // With prices hidden the last column is the constant 0 under the name price. Number, order and
    // names of the columns stay the same, so the picker reads both replies alike.
    QTest::newRow("prices hidden") << ProviderPriceFields(false)
                                   << "goodsproviderpriceid,goodsid,providerid,by_providerno,by_providername,0 as price";
}

void TstProviderSave::pickerConditions()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    // An exact comparison, leading blanks and spacing included.
    QCOMPARE(built, expected);
}

// Runs two saves against a test server, an insert and then an update of the same supplier, and
// reads the database after each to see what the arrays did.
void TstProviderSave::serverTakesTheArrays()
{
    xh::test::TestServer srv;
    TShareDM1 dm;
    // The sign-in has to succeed before the proxy is used; "0" is its result for success.
    QCOMPARE(xh::test::signInDataModule(dm, srv), QStringLiteral("0"));
    auto &proxy = dm.ServerProxy();
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    // A new supplier with a name, an empty code and two contact persons: the next code of
    // series 2, the contact persons under the new id.
    FieldValues blank(ProviderFieldSpecs());
    // A copy of the blank values, so the three fields set below are the only differences the
    // insert finds.
    FieldValues c = blank;
    c.set("name", "福州新星广告材料");
    c.set("namecode", "FZXXGGCL");
    c.set("provider", true);
    ClientDataSet linkmen;
    linkmen.open(linkmanRows(false));
    appendLinkman(linkmen, {{"name", "张三"}, {"sex", "男"}});
    appendLinkman(linkmen, {{"name", "李四"}, {"sex", "女"}});
    // The request is dereferenced at once, which needs a request to have been built: a new
    // supplier with a name always differs from the blank one. The id is 0 because the supplier has
    // none yet; the reply brings it.
    MasterSaveReply reply = SendMutliTB(
        proxy, *BuildProviderSaveRequest(0, 0, blank, c, now, 1, CollectMasterDetails({&linkmen}, ProviderSaveSpec().details, true)));
    QVERIFY2(reply.ok, qPrintable(reply.errorText));
    const qint64 id = reply.id;
    // The code was sent empty, and the server filled in GY0003 itself.
    QCOMPARE(srv.db().scalar("select tablecode from aa_company where companyid=?1", {id}).toString(), QStringLiteral("GY0003"));
    // The ticked box goes out as -1 and is read back as 1. The other two were not named in the
    // insert and read as 0.
    QCOMPARE(srv.db().scalar("select provider || '/' || outflag || '/' || customer from aa_company where companyid=?1", {id}).toString(),
             QStringLiteral("1/0/0"));
    QCOMPARE(srv.db().scalar("select startdate from aa_company where companyid=?1", {id}).toString(), now.left(10));
    // The inner query sorts by linkmanid, so the joined text follows the order in which the two
    // persons were added.
    QCOMPARE(srv.db().scalar("select group_concat(name || sex, '|') from (select name, sex from aa_linkman where companyid=?1 "
                             "order by linkmanid)",
                             {id})
                 .toString(),
             QStringLiteral("张三男|李四女"));

    // Loaded as the editor loads it; only a contact person changed: the supplier row gets
    // its stamp and nothing else, the contact person his phone.
    ClientDataSet loadedLinkmen;
    QVERIFY(LoadDetailRows(loadedLinkmen, ProviderSaveSpec().details.first(), id));
    QCOMPARE(loadedLinkmen.recordCount(), 2);
    // Row 1 is the second person added, 李四. The check after the save finds her by name, so another
    // loading order would show up there.
    QVERIFY(loadedLinkmen.moveTo(1));
    QVERIFY(loadedLinkmen.edit());
    loadedLinkmen.setValue(QStringLiteral("phone"), QStringLiteral("13900000002"));
    QVERIFY(loadedLinkmen.post());
    const QString nameBefore = srv.db().scalar("select name from aa_company where companyid=?1", {id}).toString();
    // The same values are passed as loaded and as current, so the supplier has no change of his
    // own. They still hold the empty code of the insert, but being equal on both sides it is not
    // sent and does not overwrite GY0003.
    reply = SendMutliTB(proxy, *BuildProviderSaveRequest(1, id, c, c, now, 1,
                                                         CollectMasterDetails({&loadedLinkmen}, ProviderSaveSpec().details, false)));
    QVERIFY2(reply.ok, qPrintable(reply.errorText));
    QCOMPARE(srv.db().scalar("select phone from aa_linkman where companyid=?1 and name='李四'", {id}).toString(),
             QStringLiteral("13900000002"));
    QCOMPARE(srv.db().scalar("select updateopid from aa_company where companyid=?1", {id}).toInt(), 1);
    QCOMPARE(srv.db().scalar("select name from aa_company where companyid=?1", {id}).toString(), nameBefore);
}

// As the class is declared in this .cpp, the moc output follows here; it also holds the code that
// lets Qt Test find the private slots.
QTEST_MAIN(TstProviderSave)
#include "tst_providersave.moc"
