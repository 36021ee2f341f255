// The requests of the dictionary windows, built from the members of the family: the exact
// texts of inserts, updates and deletes, the checks before a save, and the pickers' conditions.
#include "client/masterdata/dictionaries/DictionaryCalls.h"

#include <QJsonArray>
#include <QTest>

using namespace xh::client;

// Makes the enum known to Qt's meta types, through which addColumn stores a test row's kind and
// QFETCH reads it back.
Q_DECLARE_METATYPE(DictionaryKind)

namespace {

// Finds an entry by its exact node text. An unknown text aborts the whole run, so a mistyped node
// in a test row cannot pass unnoticed; as qFatal does not come back, no return is needed after it.
const DictionaryMember &entry(const QString &nodeText)
{
    for (const DictionaryMember *m : SystemDictionaryEntries())
        if (m->nodeText == nodeText)
            return *m;
    qFatal("no entry");
}

// The member (a system dictionary entry when nodeText is given).
const DictionaryMember &memberOf(DictionaryKind kind, const QString &nodeText)
{
    // With a node text the kind is ignored; the BaseInfo in such rows is there for the reader. An
    // empty text takes the kind's own member.
    return nodeText.isEmpty() ? Dictionary(kind) : entry(nodeText);
}

// A member's blank values with some changed.
DictionaryValues valuesOf(const DictionaryMember &m, const QVariantHash &set)
{
    // Starting from the blanks lets a test row name just the columns it is about. An account given
    // without typeflag, for example, is still inserted with typeflag 0.
    DictionaryValues v = BlankDictionaryValues(m);
    for (auto it = set.begin(); it != set.end(); ++it)
        v.insert(it.key(), it.value());
    return v;
}

// Turns a request into plain strings for comparing. An element that is not a string becomes an
// empty text, so a number sent as a JSON number would show up as a mismatch wherever the test
// expects digits.
QStringList texts(const QJsonArray &a)
{
    QStringList out;
    for (const QJsonValue &v : a)
        out << v.toString();
    return out;
}

// Key of the settlement account's column, shared by the payment method rows of the inserts,
// updates and checks.
const QString Account = QStringLiteral("chargeaccountid");

} // namespace

// QtTest calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added. The slots without such a partner run once.
class TstDictionaryCalls : public QObject {
    Q_OBJECT

private slots:
    void inserts_data();
    void inserts();
    void updates_data();
    void updates();
    void deletes();
    void checksBeforeSaving_data();
    void checksBeforeSaving();
    void pickerConditions();
    void theSystemDictionaryEntries();
};

// Each row's request is six texts in a fixed order: table, column list, value list, a condition
// matching the new name, the caption of the name, and the id column. The columns follow the
// member's own order, since a QVariantHash keeps none.
void TstDictionaryCalls::inserts_data()
{
    QTest::addColumn<DictionaryKind>("kind");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QVariantHash>("values");
    QTest::addColumn<QStringList>("request");

    const QString n = QStringLiteral("name"), c = QStringLiteral("namecode"), u = QStringLiteral("useflag"), t = QStringLiteral("typeflag");
    // The stop flag of an account is written as -1 when set, while typeflag goes in as the plain
    // number 1.
    QTest::newRow("a stopped bank account")
        << DictionaryKind::ChargeAccount << QString() << QVariantHash{{n, "工行"}, {c, "gh"}, {t, 1}, {u, true}}
        << QStringList{"aa_chargeaccount", "name,namecode,useflag,typeflag", "'工行','gh',-1,1", "name='工行'", "账户名称", "chargeaccountid"};
    // Each single quote is doubled in the values and again in the name condition, so O'Neil's
    // becomes 'O''Neil''s'. The two flags not given are written as 0.
    QTest::newRow("an account with quotes")
        << DictionaryKind::ChargeAccount << QString() << QVariantHash{{n, "O'Neil's"}, {c, "O'N"}}
        << QStringList{"aa_chargeaccount", "name,namecode,useflag,typeflag", "'O''Neil''s','O''N',0,0", "name='O''Neil''s'", "账户名称",
                       "chargeaccountid"};
    // An item that is not stopped leaves useflag out of the column list, unlike an account, which
    // writes 0.
    QTest::newRow("an item without the stop flag")
        << DictionaryKind::ChargeItem << QString() << QVariantHash{{n, "房租"}, {c, "FZ"}, {t, 1}}
        << QStringList{"aa_chargeitem", "name,namecode,typeflag", "'房租','FZ',1", "name='房租'", "项目", "chargeitemid"};
    // Once set, useflag is added as the last column and with the value 1, not the -1 an account
    // uses.
    QTest::newRow("a stopped item")
        << DictionaryKind::ChargeItem << QString() << QVariantHash{{n, "房租"}, {c, "FZ"}, {u, true}}
        << QStringList{"aa_chargeitem", "name,namecode,typeflag,useflag", "'房租','FZ',0,1", "name='房租'", "项目", "chargeitemid"};
    // Account and autoflag are appended because both are set: account 3 goes in unquoted and the
    // flag as 1.
    QTest::newRow("a method with account and 自动审核入账")
        << DictionaryKind::ChargeType << QString() << QVariantHash{{n, "转账"}, {c, "ZZ"}, {Account, qint64(3)}, {"autoflag", true}}
        << QStringList{"aa_chargetype", "name,namecode,chargeaccountid,autoflag", "'转账','ZZ',3,1", "name='转账'", "方式", "chargetypeid"};
    // With no account and no flag set, these columns are missing from the insert altogether; no 0
    // or NULL is written for them.
    QTest::newRow("a method of nothing more")
        << DictionaryKind::ChargeType << QString() << QVariantHash{{n, "现金"}, {c, "XJ"}}
        << QStringList{"aa_chargetype", "name,namecode", "'现金','XJ'", "name='现金'", "方式", "chargetypeid"};
    QTest::newRow("a stopped method")
        << DictionaryKind::ChargeType << QString() << QVariantHash{{n, "支票"}, {c, "ZP"}, {u, true}}
        << QStringList{"aa_chargetype", "name,namecode,useflag", "'支票','ZP',1", "name='支票'", "方式", "chargetypeid"};
    QTest::newRow("a unit") << DictionaryKind::BaseInfo << QStringLiteral("计量单位") << QVariantHash{{n, "箱"}, {c, "X"}}
                            << QStringList{"aa_unit", "name,namecode,useflag", "'箱','X',0", "name='箱'", "单位", "unitid"};
    // Both directions share the table aa_inouttype. The typeflag 0 comes from the entry, not from
    // the values given here, and it also narrows the name condition, so a name used by the other
    // direction does not match.
    QTest::newRow("入库类型") << DictionaryKind::BaseInfo << QStringLiteral("入库类型") << QVariantHash{{n, "退料入库"}, {c, "TLRK"}, {u, true}}
                          << QStringList{"aa_inouttype", "name,namecode,typeflag,useflag", "'退料入库','TLRK',0,-1",
                                         "name='退料入库' and typeflag=0", "类型", "inouttypeid"};
    // Same table as the row above, with 1 as the direction in both the values and the condition.
    QTest::newRow("出库类型") << DictionaryKind::BaseInfo << QStringLiteral("出库类型") << QVariantHash{{n, "领料"}, {c, "LL"}}
                          << QStringList{"aa_inouttype", "name,namecode,typeflag,useflag", "'领料','LL',1,0", "name='领料' and typeflag=1",
                                         "类型", "inouttypeid"};
    QTest::newRow("a role") << DictionaryKind::BaseInfo << QStringLiteral("提成角色") << QVariantHash{{n, "质检员"}, {c, "ZJY"}}
                            << QStringList{"aa_roletype", "name,namecode,useflag", "'质检员','ZJY',0", "name='质检员'", "角色", "roletypeid"};
    // A remark left blank is still written, as an empty text, between controller and billmark.
    QTest::newRow("a department without remark")
        << DictionaryKind::Department << QString() << QVariantHash{{n, "门店部"}, {c, "MDB"}, {"controller", "张三"}, {"billmark", "MD"}}
        << QStringList{"aa_department", "name,namecode,controller,remark,billmark,useflag", "'门店部','MDB','张三','','MD',0",
                       "name='门店部'", "部门", "departmentid"};
    // The rate is judged as a number: "1.00" equals 1, and a rate of 1 is left out of the insert.
    QTest::newRow("a grade of rate 1")
        << DictionaryKind::DispatchGrade << QString() << QVariantHash{{n, "技师"}, {c, "JS"}, {"dispatchrate", "1.00"}}
        << QStringList{"aa_dispatchgrade", "name,namecode,useflag", "'技师','JS',0", "name='技师'", "等级", "dispatchgradeid"};
    // A rate other than 1 is appended last and written in its shortest form, so "0.80" is sent as
    // 0.8. The stop flag is -1 here.
    QTest::newRow("a grade of rate 0.80")
        << DictionaryKind::DispatchGrade << QString() << QVariantHash{{n, "学徒"}, {c, "XT"}, {"dispatchrate", "0.80"}, {u, true}}
        << QStringList{"aa_dispatchgrade", "name,namecode,useflag,dispatchrate", "'学徒','XT',-1,0.8", "name='学徒'", "等级",
                       "dispatchgradeid"};
    // A rate of 0 differs from 1 and must be sent; leaving it out would make it look the same as
    // the rate of 1 above.
    QTest::newRow("a grade of rate 0")
        << DictionaryKind::DispatchGrade << QString() << QVariantHash{{n, "杂工"}, {c, "ZG"}, {"dispatchrate", "0"}}
        << QStringList{"aa_dispatchgrade", "name,namecode,useflag,dispatchrate", "'杂工','ZG',0,0", "name='杂工'", "等级",
                       "dispatchgradeid"};
    // Blanks around a name are kept, in the value as well as in the condition; nothing is trimmed
    // on the way to the request.
    QTest::newRow("a warehouse without remark")
        << DictionaryKind::Store << QString() << QVariantHash{{n, " 北仓 "}, {c, "BC"}}
        << QStringList{"aa_store", "name,namecode,useflag,remark", "' 北仓 ','BC',0,''", "name=' 北仓 '", "仓库", "storeid"};
}

void TstDictionaryCalls::inserts()
{
    QFETCH(DictionaryKind, kind);
    QFETCH(QString, node);
    QFETCH(QVariantHash, values);
    QFETCH(QStringList, request);
    const DictionaryMember &m = memberOf(kind, node);
    const DictionaryValues v = valuesOf(m, values);
    // An empty result means the values passed. This ties each insert row to values that the check
    // before saving accepts.
    QVERIFY(!CheckDictionaryValues(m, v));
    QCOMPARE(texts(DictionaryInsertRequest(m, v)), request);
}

// A row holds the values as loaded and as shown at saving. The request is five texts: table, SET
// list, the record's id condition, a second condition, and the id condition again. The second one
// matches the new name after a renaming and is otherwise a test for a negative id.
void TstDictionaryCalls::updates_data()
{
    QTest::addColumn<DictionaryKind>("kind");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QVariantHash>("loaded");
    QTest::addColumn<QVariantHash>("shown");
    QTest::addColumn<QStringList>("request"); // empty: nothing is sent

    const QString n = QStringLiteral("name"), c = QStringLiteral("namecode"), u = QStringLiteral("useflag"), t = QStringLiteral("typeflag");
    // The base for the account rows: stopped differs from it in the stop flag alone, renamed in
    // name, type and stop flag.
    const QVariantHash bank{{n, "工行"}, {c, "gh"}, {t, 1}};
    QVariantHash stopped = bank;
    stopped.insert(u, true);
    // Just the changed column is in the SET list. As the name stayed the same, the fourth text is
    // chargeaccountid<0 and not a name condition.
    QTest::newRow("only the stop flag") << DictionaryKind::ChargeAccount << QString() << bank << stopped
                                        << QStringList{"aa_chargeaccount", "useflag=-1", "chargeaccountid=7", "chargeaccountid<0",
                                                       "chargeaccountid=7"};
    // Equal values on both sides must give no request at all, which the empty list stands for.
    QTest::newRow("nothing changed") << DictionaryKind::ChargeAccount << QString() << bank << bank << QStringList{};
    QVariantHash renamed = stopped;
    renamed.insert(n, "O'Neil");
    renamed.insert(t, 2);
    // In the update typeflag comes before useflag, while the insert of the same member lists
    // useflag first.
    QTest::newRow("renamed with a quote, in SET order")
        << DictionaryKind::ChargeAccount << QString() << bank << renamed
        << QStringList{"aa_chargeaccount", "name='O''Neil',typeflag=2,useflag=-1", "chargeaccountid=7", "name='O''Neil'",
                       "chargeaccountid=7"};
    QTest::newRow("an item's stop flag cleared")
        << DictionaryKind::ChargeItem << QString() << QVariantHash{{n, "房租"}, {u, true}} << QVariantHash{{n, "房租"}, {u, false}}
        << QStringList{"aa_chargeitem", "useflag=0", "chargeitemid=7", "chargeitemid<0", "chargeitemid=7"};
    // Going from account 3 to 0 is sent as NULL, not as 0. The autoflag is false when loaded and
    // blank when shown, which does not count as a change.
    QTest::newRow("the empty account")
        << DictionaryKind::ChargeType << QString() << QVariantHash{{n, "转账"}, {Account, qint64(3)}, {"autoflag", false}}
        << QVariantHash{{n, "转账"}, {Account, qint64(0)}}
        << QStringList{"aa_chargetype", "chargeaccountid=NULL", "chargetypeid=7", "chargetypeid<0", "chargetypeid=7"};
    // An update writes a method's set flags as -1, although its insert writes 1.
    QTest::newRow("a method's flags, stop flag first")
        << DictionaryKind::ChargeType << QString() << QVariantHash{{n, "转账"}, {Account, qint64(3)}}
        << QVariantHash{{n, "转账"}, {Account, qint64(2)}, {"autoflag", true}, {u, true}}
        << QStringList{"aa_chargetype", "chargeaccountid=2,useflag=-1,autoflag=-1", "chargetypeid=7", "chargetypeid<0", "chargetypeid=7"};
    // Renaming keeps the direction in the name condition, but the SET list does not touch
    // typeflag.
    QTest::newRow("出库类型 renamed") << DictionaryKind::BaseInfo << QStringLiteral("出库类型") << QVariantHash{{n, "领料"}}
                                  << QVariantHash{{n, "领料出库"}}
                                  << QStringList{"aa_inouttype", "name='领料出库'", "inouttypeid=7", "name='领料出库' and typeflag=1",
                                                 "inouttypeid=7"};
    QTest::newRow("a brand's code") << DictionaryKind::BaseInfo << QStringLiteral("品牌列表") << QVariantHash{{n, "3M"}}
                                    << QVariantHash{{n, "3M"}, {c, "3m"}}
                                    << QStringList{"aa_brand", "namecode='3m'", "brandid=7", "brandid<0", "brandid=7"};
    QTest::newRow("only the bill mark") << DictionaryKind::Department << QString() << QVariantHash{{n, "门店部"}, {"billmark", "MD"}}
                                        << QVariantHash{{n, "门店部"}, {"billmark", "MD2"}}
                                        << QStringList{"aa_department", "billmark='MD2'", "departmentid=7", "departmentid<0",
                                                       "departmentid=7"};
    // The SET list has the order controller, remark, billmark, useflag, whatever order the changes
    // are given in.
    QTest::newRow("a department in SET order")
        << DictionaryKind::Department << QString() << QVariantHash{{n, "门店部"}}
        << QVariantHash{{n, "门店部"}, {"billmark", "M"}, {"remark", "r"}, {"controller", "李"}, {u, true}}
        << QStringList{"aa_department", "controller='李',remark='r',billmark='M',useflag=-1", "departmentid=7", "departmentid<0",
                       "departmentid=7"};
    // Rates are compared as numbers, so "1" and "1.00" are equal and nothing is sent.
    QTest::newRow("rate 1 to 1.00") << DictionaryKind::DispatchGrade << QString() << QVariantHash{{n, "技师"}, {"dispatchrate", "1"}}
                                    << QVariantHash{{n, "技师"}, {"dispatchrate", "1.00"}} << QStringList{};
    // A rate above 1 is allowed, and it comes before the stop flag in the SET list.
    QTest::newRow("rate 1 to 1.2") << DictionaryKind::DispatchGrade << QString() << QVariantHash{{n, "技师"}, {"dispatchrate", "1"}}
                                   << QVariantHash{{n, "技师"}, {"dispatchrate", "1.2"}, {u, true}}
                                   << QStringList{"aa_dispatchgrade", "dispatchrate=1.2,useflag=-1", "dispatchgradeid=7",
                                                  "dispatchgradeid<0", "dispatchgradeid=7"};
    QTest::newRow("a warehouse's remark") << DictionaryKind::Store << QString() << QVariantHash{{n, "主仓库"}}
                                          << QVariantHash{{n, "主仓库"}, {"remark", "一楼"}}
                                          << QStringList{"aa_store", "remark='一楼'", "storeid=7", "storeid<0", "storeid=7"};
    // One added blank at the end counts as a renaming: the new text is sent as typed and the name
    // condition uses it too.
    QTest::newRow("a warehouse stopped and renamed")
        << DictionaryKind::Store << QString() << QVariantHash{{n, "主仓库"}} << QVariantHash{{n, "主仓库 "}, {u, true}}
        << QStringList{"aa_store", "name='主仓库 ',useflag=-1", "storeid=7", "name='主仓库 '", "storeid=7"};
}

void TstDictionaryCalls::updates()
{
    QFETCH(DictionaryKind, kind);
    QFETCH(QString, node);
    QFETCH(QVariantHash, loaded);
    QFETCH(QVariantHash, shown);
    QFETCH(QStringList, request);
    const DictionaryMember &m = memberOf(kind, node);
    const DictionaryValues before = valuesOf(m, loaded);
    const DictionaryValues after = valuesOf(m, shown);
    // Every row updates the record with id 7, which is where the 7 in the expected conditions
    // comes from.
    const std::optional<QJsonArray> sent = DictionaryUpdateRequest(m, 7, before, after);
    // The check for changes and the request builder must agree: a change is reported exactly when
    // a request is expected.
    QCOMPARE(DictionaryValuesChanged(m, before, after), !request.isEmpty());
    if (request.isEmpty())
        QVERIFY(!sent);
    else
        QCOMPARE(sent ? texts(*sent) : QStringList{QStringLiteral("(nothing)")}, request);
}

void TstDictionaryCalls::deletes()
{
    // Deleting one record takes two texts, the table and a condition on its id.
    QCOMPARE(texts(DictionaryDeleteRequest(Dictionary(DictionaryKind::ChargeAccount), 12)),
             (QStringList{"aa_chargeaccount", "chargeaccountid=12"}));
    QCOMPARE(texts(DictionaryDeleteRequest(entry(QStringLiteral("业务优先级")), 3)), (QStringList{"aa_priority", "priorityid=3"}));
    // 全部删除: every row, one direction of the in/out types, the roles but the system's own.
    QCOMPARE(texts(DictionaryDeleteAllRequest(Dictionary(DictionaryKind::Store))), (QStringList{"aa_store", ""}));
    // Without the typeflag condition, clearing one direction would also delete the other's rows,
    // as both are in aa_inouttype.
    QCOMPARE(texts(DictionaryDeleteAllRequest(entry(QStringLiteral("入库类型")))), (QStringList{"aa_inouttype", "typeflag=0"}));
    QCOMPARE(texts(DictionaryDeleteAllRequest(entry(QStringLiteral("出库类型")))), (QStringList{"aa_inouttype", "typeflag=1"}));
    // The null test is needed because in SQL sysflag=0 does not match a row whose sysflag is null;
    // such a role would stay behind.
    QCOMPARE(texts(DictionaryDeleteAllRequest(entry(QStringLiteral("提成角色")))),
             (QStringList{"aa_roletype", "(sysflag=0 or sysflag is null)"}));
    QCOMPARE(texts(DictionaryDeleteAllRequest(entry(QStringLiteral("颜色列表")))), (QStringList{"aa_color", ""}));
}

// The last two columns are the message and the column named with it; both are empty for values
// that pass.
void TstDictionaryCalls::checksBeforeSaving_data()
{
    QTest::addColumn<DictionaryKind>("kind");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QVariantHash>("values");
    QTest::addColumn<QString>("message"); // empty: the values pass
    QTest::addColumn<QString>("focus");

    const QString n = QStringLiteral("name");
    // A name made up of blanks counts as empty, although blanks around a real name are accepted
    // further down.
    QTest::newRow("an account of blanks") << DictionaryKind::ChargeAccount << QString() << QVariantHash{{n, "   "}}
                                          << "账户名称不能为空！" << "name";
    QTest::newRow("an item without name") << DictionaryKind::ChargeItem << QString() << QVariantHash{} << "项目不能为空！" << "name";
    QTest::newRow("a method of blanks") << DictionaryKind::ChargeType << QString() << QVariantHash{{n, " "}} << "方式不能为空！" << "name";
    // The system dictionary's entries word the refusal differently from the other members, with a
    // request to enter the name again.
    QTest::newRow("a unit of blanks") << DictionaryKind::BaseInfo << QStringLiteral("计量单位") << QVariantHash{{n, "  "}}
                                      << "单位不能为空，请重新输入！" << "name";
    QTest::newRow("a material type without name") << DictionaryKind::BaseInfo << QStringLiteral("材料类型") << QVariantHash{}
                                                  << "类型不能为空，请重新输入！" << "name";
    // A tab counts as a blank too.
    QTest::newRow("a priority of blanks") << DictionaryKind::BaseInfo << QStringLiteral("业务优先级") << QVariantHash{{n, "\t "}}
                                          << "优先级不能为空，请重新输入！" << "name";
    QTest::newRow("a department of blanks") << DictionaryKind::Department << QString() << QVariantHash{{n, "  "}} << "部门不能为空！"
                                            << "name";
    QTest::newRow("a grade of blanks") << DictionaryKind::DispatchGrade << QString() << QVariantHash{{n, " "}} << "等级不能为空！"
                                       << "name";
    QTest::newRow("a warehouse of blanks") << DictionaryKind::Store << QString() << QVariantHash{{n, " "}} << "仓库不能为空！" << "name";
    QTest::newRow("a name with blanks around") << DictionaryKind::Store << QString() << QVariantHash{{n, " 北仓 "}} << QString()
                                               << QString();
    // Four rates refused with the same text: negative, not a number, empty, and written with a
    // comma. The name is filled in, so the failure comes from the rate.
    for (const char *rate : {"-0.5", "abc", "", "1,5"})
        QTest::addRow("rate '%s'", rate) << DictionaryKind::DispatchGrade << QString()
                                         << QVariantHash{{n, "技师"}, {"dispatchrate", QString::fromLatin1(rate)}}
                                         << "提成比例必须是不小于0的数字！" << "dispatchrate";
    // Zero is the lowest rate accepted, just inside the limit that -0.5 breaks.
    QTest::newRow("rate 0") << DictionaryKind::DispatchGrade << QString() << QVariantHash{{n, "技师"}, {"dispatchrate", "0"}} << QString()
                            << QString();
    // The flag needs an account to go with it. The failure names the account's column, not the
    // flag's.
    QTest::newRow("自动审核入账 without an account")
        << DictionaryKind::ChargeType << QString() << QVariantHash{{n, "转账"}, {"autoflag", true}}
        << "自动审核入账默认结算账户不能为空，请重新选择！" << "chargeaccountid";
    QTest::newRow("自动审核入账 with an account") << DictionaryKind::ChargeType << QString()
                                            << QVariantHash{{n, "转账"}, {"autoflag", true}, {Account, qint64(1)}} << QString()
                                            << QString();
}

void TstDictionaryCalls::checksBeforeSaving()
{
    QFETCH(DictionaryKind, kind);
    QFETCH(QString, node);
    QFETCH(QVariantHash, values);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    const DictionaryMember &m = memberOf(kind, node);
    const std::optional<DictionaryCheckFailure> failure = CheckDictionaryValues(m, valuesOf(m, values));
    // No failure is read as an empty text, so passing and failing rows share the same two
    // comparisons.
    QCOMPARE(failure ? failure->text : QString(), message);
    QCOMPARE(failure ? failure->column : QString(), focus);
}

void TstDictionaryCalls::pickerConditions()
{
    // The order of these columns is the order of the like terms in the condition.
    const QStringList storeColumns{"name", "namecode", "remark"};
    // The quote in the search text is doubled in each term. The brackets matter: and binds tighter
    // than or, so without them a stopped row matching by namecode or remark would be found as
    // well.
    QCOMPARE(PickerSearchCondition(QStringLiteral("O'Neil"), storeColumns),
             QStringLiteral("useflag=0 and (name like '%O''Neil%' or namecode like '%O''Neil%' or remark like '%O''Neil%')"));
    QCOMPARE(PickerSearchCondition(QStringLiteral("财"), {"name", "namecode"}),
             QStringLiteral("useflag=0 and (name like '%财%' or namecode like '%财%')"));
    // The number passed in becomes the typeflag, next to the same condition that leaves out
    // stopped rows.
    QCOMPARE(ChargeItemPickerCondition(1), QStringLiteral("useflag=0 and typeflag=1"));
    QCOMPARE(ActiveRowsCondition, QStringLiteral("useflag=0"));
}

void TstDictionaryCalls::theSystemDictionaryEntries()
{
    // Filled side by side, so the same position in both lists belongs to the same entry.
    QStringList nodes, tables;
    for (const DictionaryMember *m : SystemDictionaryEntries()) {
        nodes << m->nodeText;
        tables << m->table;
    }
    // Order counts in this comparison, as it does for the tables below, where aa_inouttype appears
    // twice in a row for the two directions.
    QCOMPARE(nodes, (QStringList{"计量单位", "颜色列表", "品牌列表", "入库类型", "出库类型", "区域列表", "发票类别", "业务类别", "单据来源",
                                 "材料类型", "工艺要求", "装订要求", "提成角色", "业务优先级"}));
    QCOMPARE(tables, (QStringList{"aa_unit", "aa_color", "aa_brand", "aa_inouttype", "aa_inouttype", "aa_area", "aa_invoice",
                                  "aa_servicetype", "aa_source", "aa_texture", "aa_craftwork", "aa_bind", "aa_roletype", "aa_priority"}));
    // Only the commission roles have locked rows.
    for (const DictionaryMember *m : SystemDictionaryEntries())
        QCOMPARE(m->systemFlag.isEmpty(), m->nodeText != QStringLiteral("提成角色"));
    // The system dictionary's refusals; 全部删除 has its own.
    const DictionaryMember &unit = Dictionary(DictionaryKind::BaseInfo);
    // Asking for BaseInfo without a node gives the unit entry, the first in the list above.
    QCOMPARE(unit.nodeText, QStringLiteral("计量单位"));
    QCOMPARE(unit.remove.refusal, QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->系统字典中添加【删除】权限！"));
    QCOMPARE(unit.removeAll.refusal, QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->系统字典中添加该权限！"));
    // For departments the refusal of 全部删除 does name the 【删除】 right, unlike the system dictionary's
    // just above.
    QCOMPARE(Dictionary(DictionaryKind::Department).removeAll.refusal,
             QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->资料->部门目录中添加【删除】权限！"));
    // The code of a right is a text; as a number it would lose its leading zero.
    QCOMPARE(Dictionary(DictionaryKind::Store).add.code, QStringLiteral("0100504"));
}

// Runs the tests without creating an application object, which is enough because they just build
// and compare texts and open no window.
QTEST_APPLESS_MAIN(TstDictionaryCalls)
#include "tst_dictionarycalls.moc"
