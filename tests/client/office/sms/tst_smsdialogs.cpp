// The SMS dialogs: the mobile-number rule and the template placeholders as tables, the queue
// request's texts; and against a real server, the order dialog opened through ShowSmsSend
// queuing one row per recipient (the customer's numbers, the designers, the installers) with
// the template filled from the order, the payment reminder marking its open item and refused
// to an operator without the right to send SMS, the list dialog taking only the records whose
// phone is a mobile number, and the manual dialog testing its right before its fields.
#include "modal.h"
#include "signedclient.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/office/sms/Oa_sms_query1.h"
#include "client/office/sms/Oa_sms_send1.h"
#include "client/office/sms/Oa_sms_send2.h"
#include "client/office/sms/Oa_sms_send3.h"
#include "client/office/sms/Oa_smscase_edit1.h"
#include "client/office/sms/Oa_smsrule_edit1.h"
#include "client/office/sms/SmsCalls.h"
#include "client/office/sms/SmsTables.h"
#include "client/office/sms/SmsRegistration.h"
#include "core/database.h"
#include "testday.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

using namespace xh::client;
using xh::test::whenModalOpens;

// Each test drives the real SMS forms of the client against one in-process test server and then
// reads that server's database directly to see what arrived. initTestCase fills shared fixtures
// (staff, one order, one open item, one template) whose keys stay in the members, and init empties
// the queue, the recorded boxes and the reminder flag before each test or data row. Staff,
// templates, rules and the signed-in session are not reset, so a test that changes them puts them
// back or tolerates what is left. Modal dialogs are driven by a callback that is armed before the
// call that opens the dialog. Message boxes are answered yes by one recorder, which keeps their
// texts for comparison.
class TstSmsDialogs : public QObject {
    Q_OBJECT

    xh::test::SignedClient signedIn;
    QTemporaryDir appDir; // the shipped column layouts
    QStringList told; // every box shown
    std::unique_ptr<ScopedDialogAnswerer> answers;
    // These three keys are read back from the inserts in initTestCase, and the later tests address
    // the fixtures through them.
    int order = 0;
    int openItem = 0;
    int caseId = 0;

    // Gives the server's own database, so seeding and checking do not pass through the client code
    // under test.
    xh::server::Database &db() { return signedIn.server->db(); }
    // A null result reads as 0, the same as a count of nothing.
    int number(const QString &sql) { return db().scalar(sql).toInt(); }
    // The queued rows, "recid|mobile|linkman|content|smskind" in queue order.
    QStringList queue()
    {
        // The whole table is read without a filter, so a comparison with this list also catches
        // rows that should not have been queued.
        QStringList rows;
        for (const QVariantList &r : db().query(QStringLiteral("select recid, mobile, linkman, content, smskind from oa_sms order by smsid")).rows)
            rows << QStringLiteral("%1|%2|%3|%4|%5").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString());
        return rows;
    }
    // Adds a staff record and returns its key. The flags are stored as 1 or 0: rcvsms lets the
    // person be listed as a recipient, replacesms lets his name and phone go into a customer's
    // message.
    int addStaff(const QString &name, const QString &phone, bool rcvsms, bool replacesms, bool make = false)
    {
        db().exec(QStringLiteral("insert into aa_staff (name, phone, rcvsms, replacesms, make) values (?1, ?2, ?3, ?4, ?5)"),
                  {name, phone, rcvsms ? 1 : 0, replacesms ? 1 : 0, make ? 1 : 0});
        // The key has to be read before any other insert on this connection.
        return int(db().lastInsertId());
    }
    // An operator in a permission group holding the codes; returns his staffid.
    int operatorWith(const QString &name, const QStringList &codes)
    {
        // The counter lives across calls, so the groups get 61, 62, 63 and so on. The name could
        // not serve as key, because two tests both create an operator called 短信员.
        static int groups = 60;
        const int group = ++groups;
        db().exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {group, name});
        for (const QString &code : codes)
            db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, code});
        // The group is tied to the operator by staffid, so he has to exist before the
        // aa_staffauthority row can be written.
        const int staff = signedIn.server->addOperator(name, QStringLiteral("pw"));
        db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staff, group});
        return staff;
    }
    // The order dialog about the record, driven by check while it is open.
    void showSms(int target, int subKind, qint64 id, const std::function<void(TForm_OA_Sms_Send3 *)> &check)
    {
        // Without this flag a dialog that never opened would go unnoticed, since none of the
        // checks in the callback would have run to fail.
        bool seen = false;
        // The callback is armed first because the dialog is modal: it has to be driven while
        // ShowSmsSend is still running.
        whenModalOpens<TForm_OA_Sms_Send3>(check, &seen);
        QVERIFY(ShowSmsSend(target, subKind, id, nullptr));
        QVERIFY(seen);
    }
    static void chooseTemplate(TForm_OA_Sms_Send3 *d, const QString &name)
    {
        // The drop-down handler is called before the search so that the templates are in the list.
        // Entry 0 is the empty choice, which is why a found template must have an index above 0.
        d->ComboBox4DropDown();
        const int index = d->ComboBox4->findText(name);
        QVERIFY(index > 0);
        d->ComboBox4->setCurrentIndex(index);
        // Setting the index from code is not a user's choice, for which QComboBox would emit
        // activated(), so the handler that fills the text is called by hand.
        d->ComboBox4Change(index);
    }
    static QStringList numbersOf(const QTableWidget *list)
    {
        // Joins columns 0 and 1 as number/name. Both cells of a row must hold an item, because
        // item() returns null for a cell that was never set.
        QStringList n;
        for (int r = 0; r < list->rowCount(); ++r)
            n << list->item(r, 0)->text() + QLatin1Char('/') + list->item(r, 1)->text();
        return n;
    }

private slots:
    void initTestCase()
    {
        // The folder is made known to the data module and to the sign-in state before any form is
        // opened.
        xh::test::prepareAppFolder(appDir);
        signedIn.dm->setLocalFolder(appDir.path());
        signIn().AppDir = appDir.path();
        QVERIFY(signedIn.signInAs());
        // The list dialogs are opened later through OpenForRecords, which finds them by their
        // entry in this registry.
        RegisterSmsForms(Forms());
        // Returning true answers a confirmation with yes, so the delete tests go through without a
        // user. The lambda writes to told, so the answerer must not outlive this object's use of
        // it.
        answers = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            told << r.text;
            return true;
        });
        // The five staff cover the filters: 设计甲 has both flags, 设计乙 has neither, 安装二 has a note
        // after his number, and 安装三 has only a fixed line.
        const int designer = addStaff(QStringLiteral("设计甲"), QStringLiteral("13711112222"), true, true);
        const int quietDesigner = addStaff(QStringLiteral("设计乙"), QStringLiteral("13733334444"), false, false);
        const int fitter1 = addStaff(QStringLiteral("安装一"), QStringLiteral("15055556666"), true, false);
        const int fitter2 = addStaff(QStringLiteral("安装二"), QStringLiteral("18077778888 备用"), true, false);
        const int noMobile = addStaff(QStringLiteral("安装三"), QStringLiteral("0591-8765432"), true, false);
        db().exec(QStringLiteral("update aa_company set phone='13512345678' where companyid=1"));
        // The phone field holds two numbers with stray blanks around and inside them. The
        // unsettled amount is 1234.5 - 234.5 = 1000. The remark is itself the text of a
        // placeholder, to show that a value put into a message is not filled again.
        db().exec(QStringLiteral("insert into ss_service (billcode, billdate, customerid, linkman, phone, adr, factamt, payamt2, billstate, remark) "
                                 "values ('YW0001', '2026-12-01 09:30:00', 1, '陈经理', ' 13800138000  139 0013 9000 ', '福州', 1234.5, 234.5, 0, "
                                 "'<联系人>')"));
        order = int(db().lastInsertId());
        // Both designers are put on the order, so that leaving 设计乙 out must come from his flags.
        for (const int d : {designer, quietDesigner})
            db().exec(QStringLiteral("insert into ss_servicedetail (serviceid, designid) values (?1, ?2)"), {order, d});
        // These rows all carry typeflag 1, the installers. The order gets no delivery staff, which
        // the empty case of theOrdersStaffGetTheirRows relies on.
        for (const int s : {fitter1, fitter2, noMobile})
            db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (?1, 1, ?2)"), {order, s});
        // The open item leaves 500 - 120.25 = 379.75 unsettled, the amount the reminder text must
        // show.
        db().exec(QStringLiteral("insert into ac_counteract (companyid, billtype, billcode, billdate, warndate, totalamt, referamt, billtable, billid) "
                                 "values (1, 0, 'YS0009', '2026-11-02', '2026-12-20', 500, 120.25, 'ss_service', 1)"));
        openItem = int(db().lastInsertId());
        db().exec(QStringLiteral("insert into oa_smscase (name, namecode, content) values ('完工通知', 'WGTZ', "
                                 "'<客户名称><联系人>：单号<单据编号>，未结<未结金额>元，设计<设计员姓名><设计员电话><备注>')"));
        caseId = int(db().lastInsertId());
        // The later sign-ins of the tests leave this signature in place, and the expected message
        // texts end with it.
        signIn().Signature = QStringLiteral("【翔衡】");
    }
    void cleanupTestCase()
    {
        answers.reset();
        // The registry is reached through a global function, so its entries would stay behind
        // after this object if they were not removed.
        Forms().remove(Openable::RecordMessage);
        Forms().remove(Openable::CustomerMessages);
        Forms().remove(Openable::StaffMessages);
    }
    void init()
    {
        // The administrator, as his login gives him (a test may have signed another in).
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        // Tests compare told and queue() as whole lists, so a box or row left by the test before
        // would fail them.
        told.clear();
        db().exec(QStringLiteral("delete from oa_sms"));
        db().exec(QStringLiteral("update ac_counteract set smsflag=0"));
    }

    void mobileNumberRule_data()
    {
        // The expected value is the number taken from the start of the text, or empty when it is
        // refused. The first eleven characters must be digits beginning 13, 15, 17 or 18, and
        // whatever follows them is ignored.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("accepted");
        QTest::newRow("11 digits, 13") << "13800138000" << "13800138000";
        QTest::newRow("11 digits, 15") << "15912345678" << "15912345678";
        QTest::newRow("11 digits, 17") << "17012345678" << "17012345678";
        QTest::newRow("11 digits, 18") << "18612345678" << "18612345678";
        QTest::newRow("13 digits: the first 11") << "1381234567890" << "13812345678";
        QTest::newRow("a note after it") << "13812345678 张" << "13812345678";
        QTest::newRow("10 digits") << "1381234567" << "";
        QTest::newRow("prefix 14") << "14812345678" << "";
        QTest::newRow("prefix 16") << "16812345678" << "";
        QTest::newRow("country code") << "+8613812345678" << "";
        QTest::newRow("hyphens") << "138-1234-5678" << "";
        QTest::newRow("leading blank") << " 13812345678" << "";
        QTest::newRow("empty") << "" << "";
        // What the integer conversion of the stored rule let through: a sign, a hexadecimal
        // prefix, a blank inside the digits. None is a mobile number.
        QTest::newRow("sign after the prefix") << "13-12345678" << "";
        // The cases from the sign down to the full-width digit are all exactly eleven characters
        // long and start with 13, so a check of length and prefix alone would accept them.
        QTest::newRow("plus after the prefix") << "13+12345678" << "";
        QTest::newRow("hex prefix $") << "13$1234ABCD" << "";
        QTest::newRow("hex prefix 0x") << "130x123ABCD" << "";
        QTest::newRow("blank inside") << "138 1234567" << "";
        // QChar::isDigit() is true for a full-width digit, so the rule has to compare with 0 to 9
        // themselves.
        QTest::newRow("full-width digits") << "13８12345678" << "";
    }
    void mobileNumberRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, accepted);
        QCOMPARE(FilterMobileNumber(text), accepted);
    }

    void phoneFieldPieces_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("numbers");
        // The expected lists follow from removing the blanks and cutting the rest into pieces of
        // eleven, each put through the mobile number rule. A comma is not removed, so the second
        // piece of the comma case is ",1390013900" and is refused.
        QTest::newRow("two by a blank") << "13800138000 13900139000" << QStringList{"13800138000", "13900139000"};
        QTest::newRow("blanks inside and around") << " 138 0013 8000  15000150000 " << QStringList{"13800138000", "15000150000"};
        QTest::newRow("by a comma: the first") << "13800138000,13900139000" << QStringList{"13800138000"};
        QTest::newRow("a short rest dropped") << "138001380001390" << QStringList{"13800138000"};
        // Without its blank this is cut into "0591-876543", "21138001380" and "00". The mobile
        // number is split over two pieces, so none is accepted.
        QTest::newRow("fixed line first, out of step") << "0591-87654321 13800138000" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void phoneFieldPieces()
    {
        QFETCH(QString, phone);
        QFETCH(QStringList, numbers);
        QCOMPARE(MobileNumbersOf(phone), numbers);
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("customer"); // the value of <客户名称>
        QTest::addColumn<QString>("filled");
        // The values are given by slot, and the slots do not run in the order of the placeholders:
        // <单据日期> reads slot 12 and <总金额> slot 11, while slots 6 and 9 belong to no placeholder.
        // This row fixes the whole mapping.
        QTest::newRow("each placeholder") << "<客户名称>|<联系人>|<联系电话>|<联系地址>|<送货地址>|<预计送货>|<安装地址>|<预计安装>|<单据编号>|"
                                             "<单据日期>|<总金额>|<未结金额>|<提醒日期>|<备注>|<设计员姓名>|<设计员电话>|<制作员姓名>|"
                                             "<制作员电话>|<送货员姓名>|<送货员电话>"
                                          << "v0" << "v0|v1|v2|v3|v4|v5|v7|v8|v10|v12|v11|v13|v14|v15|v18|v19|v20|v21|v16|v17";
        QTest::newRow("twice") << "<单据编号>和<单据编号>" << "v0" << "v10和v10";
        // A placeholder matches only as its exact text: the blank before the closing bracket is
        // enough to leave it alone.
        QTest::newRow("other words in brackets stay") << "<客户><客户名称 ><x>" << "v0" << "<客户><客户名称 ><x>";
        QTest::newRow("no placeholder") << "您好" << "v0" << "您好";
        QTest::newRow("a bracket before one") << "<<客户名称>>" << "v0" << "<v0>";
        // Filling must be one pass over the template. Replacing one placeholder after another
        // would turn the inserted "<备注>公司" into "v15公司".
        QTest::newRow("a value holding a later placeholder") << "<客户名称>,<备注>" << "<备注>公司" << "<备注>公司,v15";
        QTest::newRow("a value holding an earlier placeholder") << "<备注>" << "v0" << "v15";
    }
    void placeholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, customer);
        QFETCH(QString, filled);
        // Slot 0 is the customer of the data row and slot i is the text "v" followed by i, so the
        // filled text shows which slot was read.
        QStringList values{customer};
        for (int i = 1; i < SmsSlotCount; ++i)
            values << QStringLiteral("v%1").arg(i);
        QCOMPARE(FillSmsTemplate(text, values), filled);
        // The editor's buttons offer every placeholder once.
        QStringList buttons;
        for (const QStringList &row : SmsPlaceholderRows())
            buttons << row;
        // Together with the count of 1 for each placeholder below, this size leaves no room for a
        // button that is doubled or has no placeholder behind it.
        QCOMPARE(buttons.size(), 20);
        for (const SmsPlaceholder &p : SmsPlaceholders())
            QCOMPARE(buttons.count(p.text), 1);
    }

    void queueRequestTexts()
    {
        // Every field travels as a string. In the content the quote is doubled and the line break
        // is dropped, so 王'五\r\n你好 becomes 王''五你好; the 2, the 7 and the kind follow in their
        // places.
        const QJsonArray header = SmsQueueHeader(2, QStringLiteral("王'五\r\n你好"), 7, SmsKind::OrderInstallers);
        QCOMPARE(header, (QJsonArray{"0", "0", "2", "王''五你好", "7", "1", "8"}));
        // Recipients are sent as one flat list of three strings each (key, number, name), not as
        // nested arrays, and a quote in a name is doubled as in the content.
        QCOMPARE(SmsRecipientArray({{3, QStringLiteral("13800138000"), QStringLiteral("O'Neil")}, {4, QStringLiteral("15000150000"), QStringLiteral("李")}}),
                 (QJsonArray{"3", "13800138000", "O''Neil", "4", "15000150000", "李"}));
        // Each row is target, sub kind and the expected kind. 0 stands for a pair that has no
        // kind: sub kind 3 is known under target 1, where it gives 10, but not under target 0.
        const int kinds[][3] = {{0, 0, 5}, {1, 0, 6}, {1, 4, 7}, {1, 5, 8}, {1, 6, 9}, {1, 3, 10}, {0, 3, 0}, {1, 1, 0}, {2, 0, 0}};
        for (const auto &k : kinds)
            QCOMPARE(SmsKindOf(k[0], k[1]), k[2]);
    }

    // The customer gets one row per number of the order's phone field; the template is filled
    // from the order (its stand-in designer only where he lets his name be used) and followed by
    // the signature; after sending the content is empty and the rows stay.
    void theOrdersCustomerGetsOneRowPerNumber()
    {
        // Only 设计甲 appears, because 设计乙 has no replacesms. The <联系人> before the signature is the
        // order's remark, which stays as it is, while the template's own <联系人> became 陈经理.
        const QString filled = QStringLiteral("福州闽江饮料有限公司陈经理：单号YW0001，未结1000元，设计设计甲13711112222<联系人>【翔衡】");
        showSms(0, 0, order, [&](TForm_OA_Sms_Send3 *d) {
            QCOMPARE(numbersOf(d->ListView1), (QStringList{"13800138000/陈经理", "13900139000/陈经理"}));
            QCOMPARE(d->StatusBar1->panelText(0), QStringLiteral("发送数量：2"));
            // The dialog opens with the signature alone. Choosing a template replaces this text
            // instead of adding to it, so the signature still appears once.
            QCOMPARE(d->Memo1->toPlainText(), QStringLiteral("【翔衡】"));
            chooseTemplate(d, QStringLiteral("完工通知"));
            QCOMPARE(d->Memo1->toPlainText(), filled);
            d->ToolButton1->click();
            QCOMPARE(told, QStringList{QStringLiteral("加入发送队列成功！")});
            QCOMPARE(d->Memo1->toPlainText(), QString());
            QCOMPARE(d->ListView1->rowCount(), 2);
            // A second 发送 without new text is refused as empty.
            d->ToolButton1->click();
            QCOMPARE(told.last(), QStringLiteral("发送内容不能为空，请重新输入！"));
        });
        // The rows carry the order's key as recid and kind 5, which is what SmsKindOf gives for
        // target 0 and sub kind 0.
        const QString id = QString::number(order);
        QCOMPARE(queue(), (QStringList{id + "|13800138000|陈经理|" + filled + "|5", id + "|13900139000|陈经理|" + filled + "|5"}));
    }

    void theOrdersStaffGetTheirRows_data()
    {
        QTest::addColumn<int>("subKind");
        QTest::addColumn<QStringList>("rows");
        // 设计乙 is on the order too but has no rcvsms, so he is not listed.
        QTest::newRow("designers who receive SMS") << 0 << QStringList{"13711112222/设计甲"};
        // 安装三 receives SMS but has only a fixed line, so he drops out. The note after 安装二's number
        // is cut off.
        QTest::newRow("installers with a mobile number") << 5 << QStringList{"15055556666/安装一", "18077778888/安装二"};
        QTest::newRow("no delivery staff") << 4 << QStringList{};
    }
    void theOrdersStaffGetTheirRows()
    {
        QFETCH(int, subKind);
        QFETCH(QStringList, rows);
        showSms(1, subKind, order, [&](TForm_OA_Sms_Send3 *d) {
            QCOMPARE(numbersOf(d->ListView1), rows);
            chooseTemplate(d, QStringLiteral("完工通知"));
            // Staff messages carry no staff names: only the customer's message does.
            QCOMPARE(d->Memo1->toPlainText(), QStringLiteral("福州闽江饮料有限公司陈经理：单号YW0001，未结1000元，设计<联系人>【翔衡】"));
            d->ToolButton1->click();
        });
        QCOMPARE(queue().size(), rows.size());
        // The last field of a queued row is its kind, which must match the sub kind the dialog was
        // opened with: 6 for the designers, 8 for the installers.
        for (const QString &r : queue())
            QVERIFY2(r.endsWith(QStringLiteral("|%1").arg(SmsKindOf(1, subKind))), qPrintable(r));
        if (rows.isEmpty())
            QVERIFY(told.isEmpty()); // nothing to send to: 发送 does nothing
    }

    // The payment reminder: the partner's mobile number, the item's amounts; queuing it marks
    // the item. It goes under 未结应收应付's 导出, which its windows test before the dialog: a
    // holder of 1601403 and 1601410 sends it; the right to send SMS alone is refused by the
    // server, the text kept for another try.
    void theReminderMarksItsItemUnderItsRight()
    {
        // With sub kind 3 the id is the key of the open item, not of an order. The recipient then
        // comes from the partner's company record, whose phone initTestCase set.
        showSms(1, 3, openItem, [&](TForm_OA_Sms_Send3 *d) {
            QCOMPARE(numbersOf(d->ListView1), QStringList{"13512345678/陈经理"});
            d->Memo1->setPlainText(QStringLiteral("请付款"));
            d->ToolButton1->click();
        });
        // The text is queued as typed: setPlainText also replaced the signature, and sending does
        // not add it again.
        QCOMPARE(queue(), QStringList{QStringLiteral("%1|13512345678|陈经理|请付款|10").arg(openItem)});
        QCOMPARE(number(QStringLiteral("select smsflag from ac_counteract where counteractid=%1").arg(openItem)), 1);

        // Both clerks hold 1601403, so the difference in outcome comes from the second code alone.
        const struct {
            const char *name;
            QStringList codes;
            bool sent;
        } clerks[] = {{"催款员", {QStringLiteral("1601403"), QStringLiteral("1601410")}, true},
                      {"短信员", {QStringLiteral("1601403"), QStringLiteral("1700304")}, false}};
        for (const auto &clerk : clerks) {
            // init runs once for the whole test, so each clerk needs the queue, the flag and the
            // boxes cleared here. The reminder sent above has already left a row and a flag of 1.
            db().exec(QStringLiteral("delete from oa_sms"));
            db().exec(QStringLiteral("update ac_counteract set smsflag=0"));
            told.clear();
            const QString name = QString::fromUtf8(clerk.name);
            const int staff = operatorWith(name, clerk.codes);
            // The result "0" means that the sign-in succeeded, so a later refusal is about the
            // clerk's rights.
            QCOMPARE(xh::test::signInDataModule(*signedIn.dm, *signedIn.server, staff, QStringLiteral("pw"), name, QStringLiteral("出纳")),
                     QStringLiteral("0"));
            showSms(1, 3, openItem, [&](TForm_OA_Sms_Send3 *d) {
                chooseTemplate(d, QStringLiteral("完工通知"));
                // The number is the open item's own code and the amount is 500 - 120.25. The
                // designer and remark placeholders are filled with nothing.
                QCOMPARE(d->Memo1->toPlainText(), QStringLiteral("福州闽江饮料有限公司陈经理：单号YS0009，未结379.75元，设计【翔衡】"));
                d->ToolButton1->click();
                QCOMPARE(d->Memo1->toPlainText().isEmpty(), clerk.sent); // kept for another try when refused
            });
            QCOMPARE(told, clerk.sent ? QStringList{QStringLiteral("加入发送队列成功！")} : QStringList{QStringLiteral("发送失败！")});
            QCOMPARE(queue().size(), clerk.sent ? 1 : 0);
            // The row and the flag go together: a refused reminder leaves the item unmarked.
            QCOMPARE(number(QStringLiteral("select smsflag from ac_counteract where counteractid=%1").arg(openItem)), clerk.sent ? 1 : 0);
        }
        // The data module is shared by the tests, and init restores only the role text, not the
        // session, so the default operator signs in again here.
        QVERIFY(signedIn.signInAs());
    }

    // Ticked customers: those whose phone is a mobile number, each once.
    void theListDialogTakesTheMobileNumbers()
    {
        bool seen = false;
        whenModalOpens<TForm_OA_Sms_Send2>(
            [&](TForm_OA_Sms_Send2 *d) {
                QCOMPARE(numbersOf(d->ListView1), QStringList{"13512345678/陈经理"});
                d->Memo1->setPlainText(QStringLiteral("节日快乐"));
                d->ToolButton1->click();
            },
            &seen);
        // Customer 2 is ticked first but is not listed, so the dialog shows customer 1 alone. His
        // key becomes the recid of the queued row, with kind 11.
        OpenForRecords(Openable::CustomerMessages, nullptr, {2, 1});
        QVERIFY(seen);
        QCOMPARE(queue(), QStringList{QStringLiteral("1|13512345678|陈经理|节日快乐|11")});
    }

    // Many ticked customers: every one with a mobile number is listed, in the order they were
    // ticked (not the order of their keys), over more than one read of the records; a key
    // that names no record adds nothing.
    void theListDialogKeepsTheTickedOrderOverManyRecords()
    {
        QList<qint64> ticked;
        QHash<qint64, QString> shown{{1, QStringLiteral("13512345678/陈经理")}};
        for (int i = 0; i < 620; ++i) {
            // The counter is padded to eight digits, so 5 gives 13600000005: eleven digits that
            // the mobile number rule accepts, and different for each customer.
            const QString mobile = QStringLiteral("136%1").arg(i, 8, 10, QLatin1Char('0'));
            const QString linkman = QStringLiteral("联系人%1").arg(i);
            db().exec(QStringLiteral("insert into aa_company (name, linkman, phone, customer) values (?1, ?2, ?3, 1)"),
                      {QStringLiteral("群发客户%1").arg(i), linkman, mobile});
            const qint64 id = db().lastInsertId();
            ticked.prepend(id); // the newest first: against the order of the keys
            shown.insert(id, mobile + QLatin1Char('/') + linkman);
        }
        // The insert at 300 is done before the one at 10, which then moves this unknown key one
        // place on. The expected list is built from ticked afterwards, so the exact places do not
        // matter.
        ticked.insert(300, 99999999); // no such customer
        ticked.insert(10, 1);         // the fixture's customer among them
        QStringList expected;
        // The expectation follows the ticked order and skips keys without an entry in shown, which
        // here is only the unknown one.
        for (const qint64 id : ticked)
            if (shown.contains(id))
                expected << shown.value(id);
        bool seen = false;
        whenModalOpens<TForm_OA_Sms_Send2>(
            [&](TForm_OA_Sms_Send2 *d) {
                QCOMPARE(numbersOf(d->ListView1), expected);
                d->reject();
            },
            &seen);
        OpenForRecords(Openable::CustomerMessages, nullptr, ticked);
        QVERIFY(seen);
        // Guards the expectation itself: 620 new customers and the fixture's one, without the
        // unknown key.
        QCOMPARE(expected.size(), 621);
        QCOMPARE(queue(), QStringList{});
        db().exec(QStringLiteral("delete from aa_company where name like '群发客户%'"));
    }

    // The manual dialog tests its right before anything else, then the number, then the content.
    void theManualDialogChecksItsRightFirst()
    {
        TForm_OA_Sms_Send1 manual(nullptr);
        manual.show();
        QCOMPARE(manual.Memo1->toPlainText(), QStringLiteral("【翔衡】"));
        // The number and the content are now both empty, so the single box about the number shows
        // that it is tested before the content.
        manual.Memo1->clear();
        manual.BitBtn2->click();
        QCOMPARE(told, QStringList{QStringLiteral("目标号码不能为空，请重新输入！")});
        // The manual dialog does not ask for a mobile number: this fixed line is accepted. The
        // number is queued without its outer blanks, while the name keeps them.
        manual.Edit5->setText(QStringLiteral("  0591-1234 "));
        manual.Edit2->setText(QStringLiteral(" 王 "));
        manual.Memo1->setPlainText(QStringLiteral("a\nb"));
        QCOMPARE(manual.Label3->text(), QStringLiteral("3")); // the line break counts
        manual.BitBtn2->click();
        // The line break that the label counted is gone from the queued text. The recid is 0,
        // since a message typed by hand belongs to no record, and the kind is 13.
        QCOMPARE(queue(), QStringList{QStringLiteral("0|0591-1234| 王 |ab|13")});
        // After sending, this dialog goes back to the signature, while the order dialog is left
        // empty.
        QCOMPARE(manual.Memo1->toPlainText(), QStringLiteral("【翔衡】"));

        // The sign-in state is global and init restores only the roles, so both values are saved
        // here and put back before the checks, where a failing one would leave the function.
        const QString roles = signIn().CurrentOperatorRoles;
        const QString rights = signIn().CurrentOperatorRights;
        signIn().CurrentOperatorRoles = QStringLiteral("出纳");
        signIn().CurrentOperatorRights = QStringLiteral("1700303");
        told.clear();
        // With the number empty as well, a dialog that tested its fields first would show the box
        // about the number instead.
        manual.Edit5->clear();
        manual.BitBtn2->click();
        signIn().CurrentOperatorRoles = roles;
        signIn().CurrentOperatorRights = rights;
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].contains(QStringLiteral("办公管理->发送短信中添加【新增】权限")));
    }

    // 短信查询 of an operator who is no administrator: his rows, under every date node and
    // keyword; a delete takes his row out and the counts follow. The administrator sees all.
    void theQueryListsTheOperatorsOwnRows()
    {
        const int clerk = operatorWith(QStringLiteral("短信员"), {QStringLiteral("1700403"), QStringLiteral("1700406")});
        const QString now = xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // Two rows belong to the clerk and one to operator 1. Its number starts with 139, so the
        // keyword below would find it if the search were not held to the clerk's own rows.
        for (const auto &[op, mobile] : {std::pair{clerk, "13800000001"}, std::pair{clerk, "13800000002"}, std::pair{1, "13900000009"}})
            db().exec(QStringLiteral("insert into oa_sms (content, mobile, linkman, smskind, createdate, opid) values ('内容', ?1, '甲', 13, ?2, ?3)"),
                      {QString::fromLatin1(mobile), now, op});
        QCOMPARE(xh::test::signInDataModule(*signedIn.dm, *signedIn.server, clerk, QStringLiteral("pw"), QStringLiteral("短信员"),
                                            QStringLiteral("短信组")),
                 QStringLiteral("0"));
        // The client's list of rights is set to the same two codes that the clerk's group holds on
        // the server.
        signIn().CurrentOperatorRights = QStringLiteral("1700403,1700406");
        {
            TForm_OA_Sms_Query1 query;
            query.show();
            QCOMPARE(query.listRowCount(), 2);
            QCOMPARE(query.StatusBar1->panelText(0), QStringLiteral("总记录：2"));
            // A keyword naming another's number finds nothing of it.
            query.ComboBox1->setCurrentIndex(0);
            query.Edit1->setText(QStringLiteral("139"));
            query.SpeedButton3Click();
            QCOMPARE(query.listRowCount(), 0);
            query.Edit1->clear();
            query.SpeedButton3Click();
            QCOMPARE(query.listRowCount(), 2);
            // Selecting a row is what puts its content into the memo, and it also names the row
            // that the delete takes.
            query.selectRow(0);
            QCOMPARE(query.Memo1->toPlainText(), QStringLiteral("内容"));
            query.SpBtDeleteClick();
            QCOMPARE(query.listRowCount(), 1);
            QCOMPARE(query.StatusBar1->panelText(0), QStringLiteral("总记录：1"));
        }
        // Checked in the table as well as in the list: one of the clerk's two rows is gone and the
        // row of operator 1 is untouched.
        QCOMPARE(number(QStringLiteral("select count(*) from oa_sms where opid=%1").arg(clerk)), 1);
        QCOMPARE(number(QStringLiteral("select count(*) from oa_sms where opid=1")), 1);
        QVERIFY(signedIn.signInAs());
        TForm_OA_Sms_Query1 all;
        all.show();
        // One row left of the clerk's and one of operator 1.
        QCOMPARE(all.listRowCount(), 2);
    }

    void theTemplateEditorAddsAndNeverOverwrites()
    {
        // Templates outlive a test, so the extra ones are removed first to let the counts below
        // start from one.
        db().exec(QStringLiteral("delete from oa_smscase where name<>'完工通知'"));
        TForm_OA_SmsCase list(nullptr);
        list.show();
        QCOMPARE(list.List->listRowCount(), 1);
        bool seen = false;
        whenModalOpens<TForm_OA_SmsCase_Edit1>(
            [&](TForm_OA_SmsCase_Edit1 *e) {
                QCOMPARE(e->Edit1->text(), QStringLiteral("完工通知"));
                QCOMPARE(e->PlaceholderButtons.size(), 20);
                // A placeholder goes in at the caret, over the selection.
                e->Memo1->setPlainText(QStringLiteral("您好XX"));
                QTextCursor c = e->Memo1->textCursor();
                // The caret moves from 2 to 4 with the anchor kept, which selects XX. The
                // placeholder replaces just those two characters.
                c.setPosition(2);
                c.setPosition(4, QTextCursor::KeepAnchor);
                e->Memo1->setTextCursor(c);
                e->findChild<QToolButton *>(QStringLiteral("SpeedButton3"))->click();
                QCOMPARE(e->Memo1->toPlainText(), QStringLiteral("您好<客户名称>"));
                e->Edit1->setText(QStringLiteral("问候"));
                // The editor was opened on 完工通知, yet saving under another name adds a template.
                // The rows read back below show the opened one unchanged.
                e->BitBtn1->click(); // 保存新增: a new template, the editor empty again
                QCOMPARE(e->Edit1->text(), QString());
                QCOMPARE(e->EditMode, 0);
                // The name is read back with a single quote, so any doubling done for the request
                // must not end up in the stored text.
                e->Edit1->setText(QStringLiteral("O'Neil"));
                e->Memo1->setPlainText(QStringLiteral("hi"));
                // This box sets useflag to 1, which takes the template out of the choice in the
                // order dialog.
                e->CheckBox1->setChecked(true);
                e->BitBtn2->click(); // 保存退出: another new template
            },
            &seen);
        list.List->selectRow(0);
        list.SpBtEditClick();
        QVERIFY(seen);
        QCOMPARE(told, QStringList{});
        const auto rows = db().query(QStringLiteral("select name, content, useflag from oa_smscase order by smscaseid"));
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.rows[0][0].toString(), QStringLiteral("完工通知"));
        QCOMPARE(rows.rows[0][1].toString(), QStringLiteral("<客户名称><联系人>：单号<单据编号>，未结<未结金额>元，设计<设计员姓名><设计员电话><备注>"));
        QCOMPARE(rows.rows[1][0].toString(), QStringLiteral("问候"));
        QCOMPARE(rows.rows[1][1].toString(), QStringLiteral("您好<客户名称>"));
        QCOMPARE(rows.rows[2][0].toString(), QStringLiteral("O'Neil"));
        QCOMPARE(rows.rows[2][2].toInt(), 1);
        QCOMPARE(list.List->listRowCount(), 3);
        // A disabled template is offered to no order message.
        showSms(0, 0, order, [&](TForm_OA_Sms_Send3 *d) {
            d->ComboBox4DropDown();
            QCOMPARE(d->ComboBox4->count(), 3); // the empty entry, 完工通知, 问候
            QCOMPARE(d->ComboBox4->findText(QStringLiteral("O'Neil")), -1);
        });
        // A second template of the same name is refused by the server and nothing is added.
        told.clear();
        whenModalOpens<TForm_OA_SmsCase_Edit1>(
            [&](TForm_OA_SmsCase_Edit1 *e) {
                e->Edit1->setText(QStringLiteral("问候"));
                e->BitBtn2->click();
                // The refused save leaves the editor open with the text in it, so the test has to
                // close it with its own button.
                QVERIFY(e->isVisible());
                e->BitBtn3->click();
            },
            &seen);
        list.SpBtAddClick();
        QVERIFY(seen);
        QCOMPARE(told.size(), 1);
        QCOMPARE(number(QStringLiteral("select count(*) from oa_smscase")), 3);
    }

    // 删除 of one template and of one recipient of the list dialog ask in the words of 全部删除
    // and take the one row alone.
    void theOneRowDeletesAskAsTheirAllRowDeletes()
    {
        // 删除乙 stays as the witness that only the selected template is deleted.
        db().exec(QStringLiteral("insert into oa_smscase (name, namecode, content) values ('删除甲', 'SCJ', '甲'), ('删除乙', 'SCY', '乙')"));
        TForm_OA_SmsCase list(nullptr);
        list.show();
        const int before = list.List->listRowCount();
        int row = -1;
        // The row is searched by name, because templates of earlier tests may be in the list as
        // well.
        for (int r = 0; r < before; ++r)
            if (list.List->fieldText(r, QStringLiteral("name")) == QStringLiteral("删除甲"))
                row = r;
        QVERIFY(row >= 0);
        list.List->selectRow(row);
        list.SpBtDeleteClick();
        QCOMPARE(told, QStringList{QStringLiteral("是否确定删除所有数据？")});
        QCOMPARE(list.List->listRowCount(), before - 1);
        QCOMPARE(number(QStringLiteral("select count(*) from oa_smscase where name in ('删除甲', '删除乙')")), 1);

        told.clear();
        bool seen = false;
        whenModalOpens<TForm_OA_Sms_Send2>(
            [&](TForm_OA_Sms_Send2 *d) {
                // Taken before the delete, so the check after it does not depend on how many
                // recipients the ticked customer yields.
                const int recipients = d->ListView1->rowCount();
                QVERIFY(recipients > 0);
                d->ListView1->selectRow(0);
                d->ToolButton3->click();
                QCOMPARE(told, QStringList{QStringLiteral("是否确定删除所有数据？")});
                QCOMPARE(d->ListView1->rowCount(), recipients - 1);
                d->reject();
            },
            &seen);
        OpenForRecords(Openable::CustomerMessages, nullptr, {1});
        QVERIFY(seen);
        db().exec(QStringLiteral("delete from oa_smscase where name in ('删除甲', '删除乙')"));
    }

    void aRuleKeepsItsOccasionAndTemplate()
    {
        TForm_OA_SmsRule list(nullptr);
        list.show();
        bool seen = false;
        whenModalOpens<TForm_OA_SmsRule_Edit1>(
            [&](TForm_OA_SmsRule_Edit1 *e) {
                // The first save, with no occasion chosen, is refused with a box. The editor stays
                // open, so the same dialog can be completed and saved below.
                e->BitBtn2->click();
                QCOMPARE(told, QStringList{QStringLiteral("发送时机不能为空！")});
                e->ComboBox2->setCurrentIndex(1);
                // As in the order dialog, the templates have to be loaded by the drop-down handler
                // before the fixture's key can be found among them.
                e->ComboBox1DropDown();
                e->ComboBox1->setCurrentIndex(e->ComboBox1->findData(caseId));
                e->BitBtn2->click();
            },
            &seen);
        list.SpBtAddClick();
        QVERIFY(seen);
        QCOMPARE(list.List->listRowCount(), 1);
        // The list shows the name of the template, although the rule itself stores only its key in
        // smscaseid.
        QCOMPARE(list.List->fieldText(0, QStringLiteral("by_smscase")), QStringLiteral("完工通知"));
        // Changed to no template: stored as none.
        whenModalOpens<TForm_OA_SmsRule_Edit1>(
            [&](TForm_OA_SmsRule_Edit1 *e) {
                QCOMPARE(e->ComboBox2->currentText(), QStringLiteral("业务开单"));
                QCOMPARE(e->ComboBox1->currentData().toLongLong(), qint64(caseId));
                // Entry 0 is the empty choice. It has to be stored as null, not as a key of 0,
                // which the isNull() check below would tell apart.
                e->ComboBox1->setCurrentIndex(0);
                e->BitBtn2->click();
            },
            &seen);
        list.List->selectRow(0);
        list.SpBtEditClick();
        QVERIFY(seen);
        // The query needs no condition, since the list has just shown that there is only this one
        // rule.
        QCOMPARE(db().scalar(QStringLiteral("select smscaseid from oa_smsrule")).isNull(), true);
        QCOMPARE(db().scalar(QStringLiteral("select name from oa_smsrule")).toString(), QStringLiteral("业务开单"));
    }
};

// With Qt Widgets in use this main creates a QApplication, which the forms need. The moc include
// after it is required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstSmsDialogs)
#include "tst_smsdialogs.moc"
