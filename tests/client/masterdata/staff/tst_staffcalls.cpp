// The staff windows' calls units against the exact request texts: the staff list's
// conditions, delete and password reset, the birthday condition, and the staff save.
#include "client/masterdata/staff/StaffListCalls.h"
#include "client/pickers/StaffPickerCalls.h"
#include "client/masterdata/staff/StaffSave.h"

#include "platform/dataset/ClientDataSet.h"

#include <QJsonArray>
#include <QTest>

using namespace xh::client;

namespace {
// QJsonValue::toString gives an empty string for anything that is not a string, so an expected ""
// in these tests may stand for a null as well as for an empty text.
QStringList staffTexts(const QJsonArray &a)
{
    QStringList out;
    for (const QJsonValue &v : a)
        out << v.toString();
    return out;
}

// An absent array becomes the single text <null>, which keeps it apart from an array that is
// present but empty.
QStringList staffTexts(const xh::transport::RequestArray &a)
{
    return a ? staffTexts(*a) : QStringList{QStringLiteral("<null>")};
}

// A staff member as loaded: the demo's 王小红 of 设计部 with her dates and pay.
FieldValues loadedStaff()
{
    // Each call builds a separate set of values, so a test can change one and pass another as the
    // state before the edit.
    FieldValues v(StaffFieldSpecs());
    v.set(QStringLiteral("name"), QStringLiteral("王小红"));
    v.set(QStringLiteral("namecode"), QStringLiteral("WXH"));
    v.set(QStringLiteral("tablecode"), QStringLiteral("006"));
    v.set(QStringLiteral("birthday"), QStringLiteral("1996-05-04"));
    v.set(QStringLiteral("sex"), QStringLiteral("1"));
    v.set(QStringLiteral("departmentid"), qint64(2));
    v.set(QStringLiteral("entrydate"), QStringLiteral("2020-09-01"));
    v.set(QStringLiteral("leavedate"), QStringLiteral("2030-06-30"));
    v.set(QStringLiteral("absepay"), QStringLiteral("2800"));
    return v;
}

// The two detail datasets as the views give them, with the rows loaded.
struct StaffDetails {
    // collect passes these in the order groups, departments, together with the save spec's
    // details. The same order shows in the request, where aa_staffauthority comes before
    // aa_staffdepartment and each pair of counts follows it.
    xh::data::ClientDataSet groups, departments;
    StaffDetails()
    {
        // Both loaded rows belong to staff 6. Their own keys, 11 and 21, differ from the ids they
        // point to, so a request that used the wrong column would show.
        xh::DataSet g;
        g.columns = {{"staffauthorityid", xh::ColumnType::Int}, {"staffid", xh::ColumnType::Int},
                     {"authorityid", xh::ColumnType::Int}, {"by_authority", xh::ColumnType::Text}};
        g.rows = {{11, 6, 2, QStringLiteral("业务组")}};
        groups.open(g);
        xh::DataSet d;
        d.columns = {{"staffdepartmentid", xh::ColumnType::Int}, {"staffid", xh::ColumnType::Int},
                     {"departmentid", xh::ColumnType::Int}, {"by_department", xh::ColumnType::Text}};
        d.rows = {{21, 6, 2, QStringLiteral("设计部")}};
        departments.open(d);
    }
    // Fills in the id and the shown name but leaves the row's own key unset, which is why an added
    // row is sent with a key condition of 0. The row is posted so that it is complete before
    // collect runs. A failing QVERIFY marks the test as failed but returns from this helper alone,
    // not from the test that called it.
    void add(xh::data::ClientDataSet &ds, const char *idField, qint64 id, const QString &name, const char *nameField)
    {
        xh::data::ProgrammaticInsertScope programmatic;
        QVERIFY(ds.append());
        ds.setValue(QString::fromLatin1(idField), id);
        ds.setValue(QString::fromLatin1(nameField), name);
        QVERIFY(ds.post());
    }
    // With asNew true the loaded rows count as inserts for a new member, giving 1 and 1 without
    // any edit. With false the rows count by their changes, so untouched datasets give 0 and 0.
    DetailChanges collect(bool asNew) const
    {
        return CollectMasterDetails({&groups, &departments}, StaffSaveSpec().details, asNew);
    }
};
} // namespace

// No window or server is involved: each test calls the functions that build conditions and
// requests and compares their texts exactly, blanks included. The save tests read the request by
// position. Slot 2 holds the insert and slot 3 the update, with the unused one null; slot 4 names
// the detail tables, slots 5 and 6 hold the added rows' counts and texts, and slots 9 and 10 the
// deleted rows' counts and conditions.
class TstStaffCalls : public QObject {
    Q_OBJECT

private slots:
    // The index follows the order of StaffSearchCaptions, from the staff number at 0 to 显示全部 at 5.
    // An empty text turns into 1=1, so that the department part, which begins with "and", still
    // has something to follow.
    void searchCondition_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("department"); // 0: none or the root
        QTest::addColumn<QString>("condition"); // "<none>": the list stays as it is
        QTest::newRow("name under 设计部, a quote") << 1 << "O'Neil" << qint64(2)
                                                << " (a.name like '%O''Neil%' or a.namecode like '%O''Neil%')  and a.departmentid=2";
        QTest::newRow("code") << 0 << "00" << qint64(0) << " a.tablecode like '%00%' ";
        QTest::newRow("phone") << 2 << "139" << qint64(0) << " a.phone like '%139%' ";
        QTest::newRow("address in a department") << 3 << "福州" << qint64(3) << " a.adr like '%福州%'  and a.departmentid=3";
        QTest::newRow("remark") << 4 << "x" << qint64(0) << " a.remark like '%x%' ";
        QTest::newRow("empty text: every row") << 1 << "" << qint64(0) << "1=1";
        QTest::newRow("empty text in a department") << 0 << "" << qint64(4) << "1=1 and a.departmentid=4";
        QTest::newRow("empty text, 显示全部") << 5 << "" << qint64(0) << "1=1";
        // 显示全部 has no column to search, so a typed text gives no condition at all, while an empty
        // text at the same index lists all rows.
        QTest::newRow("显示全部 with a text does nothing") << 5 << "x" << qint64(0) << "<none>";
        QTest::newRow("no field chosen") << -1 << "x" << qint64(2) << "<none>";
        // The text is empty here, yet the result is no condition instead of 1=1: an index out of
        // range is refused before the empty text counts.
        QTest::newRow("an index past the fields") << 6 << "" << qint64(2) << "<none>";
    }
    void searchCondition()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(qint64, department);
        QFETCH(QString, condition);
        // The data column can't hold a missing value, so 0 is turned into an empty optional here,
        // the form in which the function receives "no department".
        const auto c = StaffSearchCondition(index, typed, department ? std::optional<qint64>(department) : std::nullopt);
        QCOMPARE(c.value_or(QStringLiteral("<none>")), condition);
    }

    // Without a department both conditions are empty texts. With one they differ in the prefix:
    // the tree uses the bare column, while showing all uses the alias a, as the search does, so
    // the two texts can't be exchanged.
    void treeAndShowAll()
    {
        QCOMPARE(StaffTreeCondition(std::nullopt), QString());
        QCOMPARE(StaffTreeCondition(2), QStringLiteral("departmentid=2"));
        QCOMPARE(StaffShowAllCondition(std::nullopt), QString());
        QCOMPARE(StaffShowAllCondition(3), QStringLiteral("a.departmentid=3"));
        QCOMPARE(StaffSearchCaptions(), (QStringList{"按工号查询", "按姓名查询", "按联系电话查询", "按住址查询", "按备注查询", "显示全部"}));
    }

    // Deleting is refused for staff 1 whoever asks, and for an id equal to the second argument; 6
    // against 5 passes. The refusal text places the name of the right inside 【】, so one function
    // serves different rights.
    void deleteAndReset()
    {
        QVERIFY(!StaffMayBeDeleted(1, 5));
        QVERIFY(!StaffMayBeDeleted(5, 5));
        QVERIFY(StaffMayBeDeleted(6, 5));
        QCOMPARE(staffTexts(StaffDeleteRequest(6)), (QStringList{"aa_staff", "staffid=6"}));
        QCOMPARE(staffTexts(PasswordResetRequest(1, 7, QStringLiteral("系统管理员"))), (QStringList{"1", "", "", "1", "7", "系统管理员"}));
        QCOMPARE(StaffRightRefusal(QStringLiteral("删除")),
                 QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->员工目录中添加【删除】权限！"));
    }

    // Blanks around the number are dropped and 0 is a real value, meaning today alone. A missing,
    // empty, negative or unreadable setting falls back to 3.
    void birthdayDays_data()
    {
        QTest::addColumn<QString>("setting"); // "<none>": no setting or a failed read
        QTest::addColumn<int>("days");
        QTest::newRow("set") << "5" << 5;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("today only") << "0" << 0;
        QTest::newRow("missing") << "<none>" << 3;
        QTest::newRow("negative") << "-2" << 3;
        QTest::newRow("not a number") << "abc" << 3;
        QTest::newRow("empty") << "" << 3;
    }
    void birthdayDays()
    {
        QFETCH(QString, setting);
        QFETCH(int, days);
        QCOMPARE(BirthdayDaysAhead(setting == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(setting)), days);
    }

    // A new staff member with only a name (the initials filled from it) and no department:
    // the series of an insert, every field that holds a value, the server numbers him.
    void newWithOnlyAName_data()
    {
        // Both rows expect the same request, so a staff number made of blanks must be treated like
        // an empty one.
        QTest::addColumn<QString>("code");
        QTest::newRow("no staff number") << "";
        QTest::newRow("a staff number of blanks") << "   ";
    }
    void newWithOnlyAName()
    {
        QFETCH(QString, code);
        FieldValues v(StaffFieldSpecs());
        v.set(QStringLiteral("name"), QStringLiteral("王小红"));
        v.set(QStringLiteral("namecode"), QStringLiteral("WXH"));
        v.set(QStringLiteral("tablecode"), code);
        StaffDetails d;
        d.groups.close();
        d.departments.close();
        // The two unused slots stand for the two detail tables, so the request still names both of
        // them and gives each a count of 0.
        DetailChanges none;
        none.addUnusedSlot();
        none.addUnusedSlot();
        // The first two arguments, 0 and 0, ask for a new member without an id yet, and the values
        // before the edit are an untouched set. The 7 comes back as the last text of slot 1.
        const auto r = BuildStaffSaveRequest(0, 0, FieldValues(StaffFieldSpecs()), v, 7, none);
        QVERIFY(r);
        QCOMPARE(staffTexts((*r)[0]), (QStringList{"0", "0", "2"}));
        QCOMPARE(staffTexts((*r)[1]), (QStringList{"1", "3", "7"}));
        // Sex, education and the two amounts were not set above, so they come from the field
        // defaults. There are seven columns but six values: tablecode stands last without a value,
        // because the server supplies the number.
        QCOMPARE(staffTexts((*r)[2]), (QStringList{"aa_staff", "name,namecode,sex,education,absepay,subsidy,tablecode",
                                              "'王小红','WXH','0','本科',0,0", "tablecode=''", "编号", "staffid", "0"}));
        QCOMPARE(staffTexts((*r)[3]), QStringList{"<null>"});
        QCOMPARE(staffTexts((*r)[4]), (QStringList{"aa_staffauthority", "aa_staffdepartment"}));
        QCOMPARE(staffTexts((*r)[5]), (QStringList{"0", "0"}));
    }

    // Every field of a new staff member in the insert's order (the grade before the
    // settlement method), numbers from their parsed value, dates and codes quoted.
    void newWithEverything()
    {
        FieldValues v(StaffFieldSpecs());
        // Each text field gets its own name in capitals as its value, so a value under the wrong
        // column is visible in the expected text. The name is replaced afterwards to bring in a
        // quote that has to be doubled.
        const QStringList texts_{"name", "namecode", "tablecode", "place", "professional", "school", "job", "salaryaccount",
                                 "idcard", "phone", "zip", "adr", "e_mail", "remark", "ssformula"};
        for (const QString &t : texts_)
            v.set(t, t.toUpper());
        v.set(QStringLiteral("name"), QStringLiteral("O'Neil"));
        v.set(QStringLiteral("birthday"), QStringLiteral("1990-01-02"));
        v.set(QStringLiteral("entrydate"), QStringLiteral("2020-03-04"));
        v.set(QStringLiteral("leavedate"), QStringLiteral("2024-05-06"));
        v.set(QStringLiteral("sex"), QStringLiteral("2"));
        v.set(QStringLiteral("education"), QStringLiteral("硕士"));
        for (const char *id : {"departmentid", "chargetypeid", "invoiceid", "dispatchgradeid"})
            v.set(QString::fromLatin1(id), qint64(3));
        // The other three ids stay 3, so the 4 shows that the grade's value stands in the grade's
        // place, ahead of chargetypeid.
        v.set(QStringLiteral("dispatchgradeid"), qint64(4));
        // Amounts are sent as parsed numbers, not as typed: " 3500.50 " becomes 3500.5 and "1,000"
        // becomes 1000.
        v.set(QStringLiteral("absepay"), QStringLiteral(" 3500.50 "));
        v.set(QStringLiteral("subsidy"), QStringLiteral("1,000"));
        for (const char *flag : {"design", "salesman", "install", "express", "make", "useflag", "rcvsms", "replacesms", "loginflag",
                                 "loginflag_mobile"})
            v.set(QString::fromLatin1(flag), true);
        StaffDetails d;
        const auto r = BuildStaffSaveRequest(0, 0, FieldValues(StaffFieldSpecs()), v, 1, d.collect(true));
        QVERIFY(r);
        // A typed staff number changes this from 1 to 0, and tablecode moves from the end of the
        // column list to its normal third place, now with a value.
        QCOMPARE(staffTexts((*r)[1]).value(0), QStringLiteral("0"));
        QCOMPARE(staffTexts((*r)[2]).value(1),
                 QStringLiteral("name,namecode,tablecode,birthday,sex,place,education,professional,school,job,departmentid,"
                                "dispatchgradeid,chargetypeid,invoiceid,entrydate,salaryaccount,absepay,subsidy,idcard,phone,zip,adr,"
                                "e_mail,leavedate,remark,design,salesman,install,express,make,useflag,rcvsms,replacesms,loginflag,"
                                "loginflag_mobile,ssformula"));
        QCOMPARE(staffTexts((*r)[2]).value(2),
                 QStringLiteral("'O''Neil','NAMECODE','TABLECODE','1990-01-02','2','PLACE','硕士','PROFESSIONAL','SCHOOL','JOB',3,4,3,3,"
                                "'2020-03-04','SALARYACCOUNT',3500.5,1000,'IDCARD','PHONE','ZIP','ADR','E_MAIL','2024-05-06','REMARK',"
                                "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,'SSFORMULA'"));
        QCOMPARE(staffTexts((*r)[2]).value(3), QStringLiteral("tablecode='TABLECODE'"));
        // The loaded detail rows go along as the new member's (as shown).
        QCOMPARE(staffTexts((*r)[5]), (QStringList{"1", "1"}));
        // Each added row takes five texts, and the rows of both details run on in one array, so
        // the counts in slot 5 are needed to split it: 1 and 1 give five texts each. The names
        // shown in by_authority and by_department are not sent.
        QCOMPARE(staffTexts((*r)[6]), (QStringList{"authorityid", "2", "staffauthorityid=0", "", "staffauthorityid", "departmentid", "2",
                                              "staffdepartmentid=0", "", "staffdepartmentid"}));
    }

    // Each row changes one field of the loaded member. Empty dates and a department of 0 become
    // NULL, while the sex code '0' is a real value and stays quoted. The duplicate check names the
    // staff number when that is what changed; otherwise it is staffid<0, which none of the ids
    // used here can match.
    void updates_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("duplicate");
        QTest::newRow("a cleared birthday") << "birthday" << QVariant(QString()) << "birthday=NULL" << "staffid<0";
        QTest::newRow("a cleared leave date") << "leavedate" << QVariant(QString()) << "leavedate=NULL" << "staffid<0";
        QTest::newRow("设计员标志 ticked") << "design" << QVariant(true) << "design=-1" << "staffid<0";
        QTest::newRow("a department cleared") << "departmentid" << QVariant(qint64(0)) << "departmentid=NULL" << "staffid<0";
        QTest::newRow("the sex code") << "sex" << QVariant(QStringLiteral("0")) << "sex='0'" << "staffid<0";
        QTest::newRow("a new staff number") << "tablecode" << QVariant(QStringLiteral("A'1")) << "tablecode='A''1'"
                                            << "tablecode='A''1'";
        QTest::newRow("base pay as a number") << "absepay" << QVariant(QStringLiteral("3000.0")) << "absepay=3000" << "staffid<0";
    }
    void updates()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, set);
        QFETCH(QString, duplicate);
        // The edited values differ from a second loadedStaff in one column, so the set text must
        // hold that single assignment and none of the unchanged fields.
        FieldValues v = loadedStaff();
        v.set(column, value);
        StaffDetails d;
        const auto r = BuildStaffSaveRequest(1, 6, loadedStaff(), v, 1, d.collect(false));
        QVERIFY(r);
        QCOMPARE(staffTexts((*r)[0]), (QStringList{"1", "1", "2"}));
        // The second text is 4 for an update, where the insert above has 3.
        QCOMPARE(staffTexts((*r)[1]), (QStringList{"0", "4", "1"}));
        QCOMPARE(staffTexts((*r)[2]), QStringList{"<null>"});
        QCOMPARE(staffTexts((*r)[3]), (QStringList{"aa_staff", set, "staffid=6",
                                              duplicate, "staffid=6", "staffid", "6"}));
        QCOMPARE(staffTexts((*r)[5]), (QStringList{"0", "0"}));
        QCOMPARE(staffTexts((*r)[9]), (QStringList{"0", "0"}));
    }

    // One group is added and one department row deleted while the member's own fields stay the
    // same. The second text of slot 0 is then 0 instead of 1 and the set text is empty, but the
    // request is still built.
    void onlyDetailRowsChanged()
    {
        StaffDetails d;
        d.add(d.groups, "authorityid", 3, QStringLiteral("财务组"), "by_authority");
        // deleteRecord works on the current row, so the dataset is first moved to the loaded one.
        // Its key 21 returns in the delete condition of slot 10.
        QVERIFY(d.departments.moveTo(0));
        QVERIFY(d.departments.deleteRecord());
        const auto r = BuildStaffSaveRequest(1, 6, loadedStaff(), loadedStaff(), 1, d.collect(false));
        QVERIFY(r);
        QCOMPARE(staffTexts((*r)[0]), (QStringList{"1", "0", "2"}));
        QCOMPARE(staffTexts((*r)[3]).value(1), QString());
        // The counts are kept per detail: 1 and 0 added, 0 and 1 deleted. The loaded group row 11
        // was not touched and appears nowhere.
        QCOMPARE(staffTexts((*r)[5]), (QStringList{"1", "0"}));
        QCOMPARE(staffTexts((*r)[6]), (QStringList{"authorityid", "3", "staffauthorityid=0", "", "staffauthorityid"}));
        QCOMPARE(staffTexts((*r)[9]), (QStringList{"0", "1"}));
        QCOMPARE(staffTexts((*r)[10]), QStringList{"staffdepartmentid=21"});
    }

    // Amounts are compared as numbers, so 2800 against 2800.00 is no change. With no detail
    // changes either, the result is empty and the caller has no request to send.
    void unchangedSendsNothing()
    {
        StaffDetails d;
        FieldValues same = loadedStaff();
        same.set(QStringLiteral("absepay"), QStringLiteral("2800.00")); // the same number
        QVERIFY(!BuildStaffSaveRequest(1, 6, loadedStaff(), same, 1, d.collect(false)));
    }

    // The same mode number can mean different staff in the two pickers: 2 gives designers in the
    // first and all staff in the second, and makers are 3 in the first but 4 in the second. An
    // unknown mode has no caption and adds no filter.
    void pickerModes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("atShow");
        QTest::addColumn<QString>("afterRoot");
        QTest::addColumn<QString>("afterDepartment2");
        QTest::newRow("1/0") << 1 << 0 << "选择送货员" << "express=1" << "staffid>0 and express=1" << "departmentid=2 and express=1";
        QTest::newRow("1/1") << 1 << 1 << "选择安装员" << "install=1" << "staffid>0 and install=1" << "departmentid=2 and install=1";
        QTest::newRow("1/2") << 1 << 2 << "选择设计员" << "design=1" << "staffid>0 and design=1" << "departmentid=2 and design=1";
        QTest::newRow("1/3") << 1 << 3 << "选择制作员" << "make=1" << "staffid>0 and make=1" << "departmentid=2 and make=1";
        QTest::newRow("1/other") << 1 << 4 << "" << "" << "staffid>0" << "departmentid=2";
        QTest::newRow("2/0") << 2 << 0 << "选择送货员" << "express=1" << "staffid>0 and express=1" << "departmentid=2 and express=1";
        QTest::newRow("2/1") << 2 << 1 << "选择安装员" << "install=1" << "staffid>0 and install=1" << "departmentid=2 and install=1";
        QTest::newRow("2/2") << 2 << 2 << "选择员工" << "" << "staffid>0" << "departmentid=2";
        QTest::newRow("2/3") << 2 << 3 << "选择操作员" << "loginflag=1 and staffid<>1" << "staffid>0 and loginflag=1 and staffid<>1"
                             << "departmentid=2 and loginflag=1 and staffid<>1";
        QTest::newRow("2/4") << 2 << 4 << "选择制作员" << "make=1" << "staffid>0 and make=1" << "departmentid=2 and make=1";
        QTest::newRow("2/other") << 2 << -1 << "" << "" << "staffid>0" << "departmentid=2";
    }
    void pickerModes()
    {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, atShow);
        QFETCH(QString, afterRoot);
        QFETCH(QString, afterDepartment2);
        // kind selects which picker's table of modes is read; the tree and search conditions below
        // are shared by both.
        const StaffPickMode m = kind == 1 ? StaffPick1Mode(mode) : StaffPick2Mode(mode, 1);
        QCOMPARE(m.caption, caption);
        QCOMPARE(m.atShow, atShow);
        QCOMPARE(StaffPickerTreeCondition(std::nullopt, m), afterRoot);
        QCOMPARE(StaffPickerTreeCondition(2, m), afterDepartment2);
        // The five comparisons are joined by "or" and stand in brackets. Without them the
        // department before and the mode filter after would each bind to just one comparison, and
        // staff of other departments would be found.
        const QString like = QStringLiteral(" and (tablecode like '%a''b%' or name like '%a''b%' or namecode like '%a''b%' or "
                                            "by_department like '%a''b%' or by_departmentcode like '%a''b%')");
        QCOMPARE(StaffPickerSearchCondition(QStringLiteral("a'b"), 2, m), QStringLiteral("departmentid=2") + like + m.appended);
        // At the root the condition starts with staffid>0, which leaves the list open to all
        // departments and gives the following "and" something to join.
        QCOMPARE(StaffPickerSearchCondition(QStringLiteral("a'b"), std::nullopt, m), QStringLiteral("staffid>0") + like + m.appended);
    }

    // The birthday is moved into the year of today and, separately, into the year of the last day,
    // because the window may cross the new year. On 30 December 2024 with 3 days, 1988-01-01
    // becomes 2024-01-01 in the first part and misses, but 2025-01-01 in the second and is found.
    // Style 23 cuts the time off both limits, so today and the last day both count.
    void birthdayCondition()
    {
        QCOMPARE(StaffBirthdayCondition(3),
                 QStringLiteral("a.birthday is not null and a.useflag=0 and (dateadd(year,datediff(year,a.birthday,convert(nvarchar,"
                                "getdate(),23)),a.birthday) between convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+3,23) "
                                "or dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate()+3,23)),a.birthday) between "
                                "convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+3,23))"));
    }
};

// These tests open no widgets, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TstStaffCalls)
#include "tst_staffcalls.moc"
