// The partner header of the bill forms, once, over every form that has one (业务开单 with its
// customer, 外协开单 with its outsourcer, 采购开单 and 采购订单 with their supplier), offscreen
// against the real server: each keeps its object names; a partner of the form's kind taken
// by code or name brings his department, salesman and balance and moves on to the form's
// successor (a customer without department and salesman keeping the bill's); "..." takes him only once his row is read again (the exact read of each kind),
// a partner without salesman keeping the bill's; the balance is hidden from a restricted
// operator; a name never taken asks the form's question and 新增资料 adds the partner with
// the kind's flag; a name two partners share is not taken; an empty list moves on without a
// word.
#include "orderentryfixture.h"

#include "modal.h"
#include "posteddebt.h"

#include "client/outsourcing/Ot_reg.h"
#include "client/pickers/Aa_company_edit1.h"
#include "client/pickers/PartnerHeader.h"
#include "client/pickers/PartnerPickerEditing.h"
#include "client/purchasing/Pp_order.h"
#include "client/purchasing/Pp_purchase.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QToolButton>

using namespace xh::client;

namespace {

// A bill form of the table, shown and active, with its partner header.
struct PartnerForm {
    std::unique_ptr<BillForm> form;
    PartnerHeader *header = nullptr;
};

PartnerForm openPartnerForm(const QString &which)
{
    PartnerForm f;
    if (which == QStringLiteral("业务开单")) {
        auto *form = new TForm_SS_Reg2;
        f.form.reset(form);
        f.header = form->Partner;
    } else if (which == QStringLiteral("外协开单")) {
        auto *form = new TForm_OT_Reg;
        f.form.reset(form);
        f.header = form->Partner;
    } else if (which == QStringLiteral("采购开单")) {
        auto *form = new TForm_PP_Purchase;
        f.form.reset(form);
        f.header = form->Partner;
    } else {
        auto *form = new TForm_PP_Order;
        f.form.reset(form);
        f.header = form->Partner;
    }
    f.form->show();
    QApplication::setActiveWindow(f.form.get());
    if (!QTest::qWaitForWindowActive(f.form.get()))
        qWarning("the bill form did not become active");
    return f;
}

// The forms: the partner's box, balance and successor, the partner of the form's kind with
// salesman 张业务 and his balance, one without salesman, the quick add's question and the
// flag it ticks. The purchase order, which shows no balance, only where asked.
void addPartnerForms(bool withPurchaseOrder = true)
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("balance");  // the balance's object name, "" without
    QTest::addColumn<QString>("next");     // the successor of the partner's box
    QTest::addColumn<QString>("flag");     // the kind's flag in v_aa_company
    QTest::addColumn<int>("partner");      // companyid of the partner with salesman and balance
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("owes");     // his balance as shown: what the books say (ar, ap)
    QTest::addColumn<QString>("bareCode"); // the partner without salesman
    QTest::addColumn<QString>("bareOwes");
    QTest::addColumn<QString>("question"); // "" without quick add
    QTest::addColumn<QString>("flagBox");  // 新增资料's check box of the kind
    QTest::newRow("业务开单") << "业务开单" << "BoxCustomer" << "Edit6" << "BoxChargetype" << "customer" << 5 << "KH0005" << "王小明"
                          << "88.25" << "KH0063" << "7" << "该客户资料不存在，是否新增？" << "CheckBox1";
    QTest::newRow("外协开单") << "外协开单" << "BoxProvider" << "Edit8" << "BoxDepartment" << "outflag" << 61 << "WX0061" << "测试外协厂"
                          << "33" << "WX0065" << "9" << "该外协厂商不存在，是否新增？" << "CheckBox3";
    QTest::newRow("采购开单") << "采购开单" << "BoxProvider" << "Edit6" << "BoxDepartment" << "provider" << 60 << "GY0060" << "测试供应商"
                          << "120.5" << "GY0064" << "8" << "该厂商资料不存在，是否新增？" << "CheckBox2";
    if (withPurchaseOrder)
        QTest::newRow("采购订单") << "采购订单" << "BoxProvider" << "" << "MaskEdit1" << "provider" << 60 << "GY0060" << "测试供应商"
                              << "" << "GY0064" << "" << "该厂商资料不存在，是否新增？" << "CheckBox2";
}

QString partnerJson(const QJsonArray &a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

} // namespace

class TstPartnerHeader : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::OrderEntryFixture> f;
    std::vector<std::unique_ptr<xh::test::PostedDebt>> debts;

    void takeByTyping(const PartnerForm &p, const QString &typed)
    {
        xh::test::typeIntoBox(p.header->Box, typed);
        QTest::keyClick(p.header->Box, Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::OrderEntryFixture>();
        // The balance shown is what the books keep: a customer's receivable, a supplier's or
        // outsourcer's payable; the 往来余款 column (-1 here) is not it.
        f->db().exec(QStringLiteral("update aa_company set balance=-1 where companyid=5"));
        f->db().exec(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, namecode, customer, provider, outflag, salesmanid, balance) values "
            "(60, 'GY0060', '测试供应商', 'CSGYS', 0, 1, 0, 2, -1), (61, 'WX0061', '测试外协厂', 'CSWXC', 0, 0, 1, 2, -1), "
            "(63, 'KH0063', '无业务员客户', 'WYWYKH', 1, 0, 0, null, -1), (64, 'GY0064', '无业务员厂商', 'WYWYCS', 0, 1, 0, null, -1), "
            "(65, 'WX0065', '无业务员外协', 'WYWYWX', 0, 0, 1, null, -1)"));
        const std::pair<qint64, const char *> owed[] = {{5, "88.25"}, {63, "7"}};
        const std::pair<qint64, const char *> owing[] = {{60, "120.5"}, {61, "33"}, {64, "8"}, {65, "9"}};
        for (const auto &[company, amount] : owed)
            debts.push_back(std::make_unique<xh::test::PostedDebt>(f->db(), company, 0, amount));
        for (const auto &[company, amount] : owing)
            debts.push_back(std::make_unique<xh::test::PostedDebt>(f->db(), company, 1, amount));
    }
    void cleanupTestCase()
    {
        f->dm.ShareConn().setCallObserver({});
        debts.clear();
        f.reset();
    }
    void init() { xh::test::OrderEntryFixture::resetSignIn(); }

    void theFormKeepsItsFields_data() { addPartnerForms(); }
    void theFormKeepsItsFields()
    {
        QFETCH(QString, form);
        QFETCH(QString, box);
        QFETCH(QString, balance);
        QFETCH(QString, question);
        const PartnerForm p = openPartnerForm(form);
        QCOMPARE(p.header->Box, p.form->findChild<QComboBox *>(box));
        QCOMPARE(p.header->BoxDepartment, p.form->findChild<QComboBox *>(QStringLiteral("BoxDepartment")));
        QCOMPARE(p.header->BoxSalesman, p.form->findChild<QComboBox *>(QStringLiteral("BoxSalesman")));
        QCOMPARE(p.header->Balance, balance.isEmpty() ? static_cast<QLineEdit *>(nullptr) : p.form->findChild<QLineEdit *>(balance));
        // "..." and the quick add on every form.
        QVERIFY(p.header->PickerButton);
        QCOMPARE(p.header->PickerButton, p.form->findChild<QToolButton *>(QStringLiteral("SpBCustomer1")));
        QCOMPARE(p.header->PickerButton->toolTip(), form == QStringLiteral("业务开单") ? QStringLiteral("选择客户") : QStringLiteral("选择厂商"));
        QCOMPARE(p.header->config().quickAddQuestion, question);
    }

    void aPartnerTakenByCodeOrName_data()
    {
        addPartnerForms();
    }
    void aPartnerTakenByCodeOrName()
    {
        QFETCH(QString, form);
        QFETCH(QString, next);
        QFETCH(QString, flag);
        QFETCH(int, partner);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, owes);
        for (const QString &typed : {code, name}) {
            const PartnerForm p = openPartnerForm(form);
            takeByTyping(p, typed);
            LookupFrame *list = p.form->lookupFrameOf(p.header->Box);
            QCOMPARE(list->TableName, QStringLiteral("v_aa_company"));
            QVERIFY(list->LastCondition.endsWith(QStringLiteral(" and ") + flag + QStringLiteral("=1")));
            QCOMPARE(p.form->lookupId(p.header->Box), partner);
            QCOMPARE(p.header->Box->currentText(), name);
            QCOMPARE(p.form->lookupId(p.header->BoxDepartment), 1);
            QCOMPARE(p.header->BoxDepartment->currentText(), QStringLiteral("业务部"));
            QCOMPARE(p.form->lookupId(p.header->BoxSalesman), 2);
            QCOMPARE(p.header->BoxSalesman->currentText(), QStringLiteral("张业务"));
            if (p.header->Balance)
                QCOMPARE(p.header->Balance->text(), owes);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }

    // A customer taken from the list who has no department and no salesman (an imported one)
    // keeps the bill's, as "..." does; a supplier or outsourcer brings his none; one who has
    // them brings his.
    void aPartnerWithoutStaffKeepsTheBills_data() { addPartnerForms(); }
    void aPartnerWithoutStaffKeepsTheBills()
    {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, bareCode);
        const PartnerForm p = openPartnerForm(form);
        p.form->setLookupValue(p.header->BoxDepartment, 2, QStringLiteral("设计部"));
        p.form->setLookupValue(p.header->BoxSalesman, 3, QStringLiteral("李设计"));
        takeByTyping(p, bareCode);
        QVERIFY(p.header->Box->currentText().startsWith(QStringLiteral("无业务员")));
        const bool kept = form == QStringLiteral("业务开单");
        QCOMPARE(p.form->lookupId(p.header->BoxDepartment), kept ? 2 : 0);
        QCOMPARE(p.header->BoxDepartment->currentText(), kept ? QStringLiteral("设计部") : QString());
        QCOMPARE(p.form->lookupId(p.header->BoxSalesman), kept ? 3 : 0);
        QCOMPARE(p.header->BoxSalesman->currentText(), kept ? QStringLiteral("李设计") : QString());
        takeByTyping(p, code);
        QCOMPARE(p.form->lookupId(p.header->BoxDepartment), 1);
        QCOMPARE(p.header->BoxSalesman->currentText(), QStringLiteral("张业务"));
    }

    void thePickerTakesThePartnerReadAgain_data()
    {
        addPartnerForms();
    }
    void thePickerTakesThePartnerReadAgain()
    {
        QFETCH(QString, form);
        QFETCH(int, partner);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, owes);
        QFETCH(QString, bareCode);
        QFETCH(QString, bareOwes);
        const PartnerForm p = openPartnerForm(form);
        QStringList reads;
        f->dm.ShareConn().setCallObserver([&reads](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_GetDataSet"))
                reads << partnerJson(params.at(0).toArray());
        });
        const auto observerGone = qScopeGuard([this] { f->dm.ShareConn().setCallObserver({}); });
        const auto pick = [&p](const QString &tablecode) {
            bool seen = false;
            if (!p.header->PickerButton)
                return seen;
            xh::test::whenModalOpens<PartnerPicker>(
                [tablecode](PartnerPicker *picker) {
                    for (int r = 0; r < picker->listRowCount(); ++r)
                        if (picker->fieldText(r, QStringLiteral("tablecode")) == tablecode)
                            picker->selectRow(r);
                    picker->ToolButton1->click();
                },
                &seen);
            p.header->PickerButton->click();
            return seen;
        };
        QVERIFY(pick(code));
        const bool customer = form == QStringLiteral("业务开单");
        // The balance is read only where the form shows it.
        const QString read = customer ? QStringLiteral("v_aa_customerlist\",\"name,linkman,phone,adr,salesmanid,by_salesman,by_departmentid,by_department,ar")
                             : p.header->Balance ? QStringLiteral("v_aa_company\",\"name,salesmanid,by_salesman,departmentid,by_department,ap")
                                                 : QStringLiteral("v_aa_company\",\"name,salesmanid,by_salesman,departmentid,by_department");
        QCOMPARE(reads.value(reads.size() - 1),
                 QStringLiteral(R"(["0","%1","companyid asc","1","companyid=%2"])").arg(read).arg(partner));
        QCOMPARE(p.form->lookupId(p.header->Box), partner);
        QCOMPARE(p.header->Box->currentText(), name);
        if (p.header->Balance)
            QCOMPARE(p.header->Balance->text(), owes);
        QCOMPARE(p.header->BoxSalesman->currentText(), QStringLiteral("张业务"));
        QCOMPARE(p.form->lookupId(p.header->BoxDepartment), 1);

        // A partner without salesman keeps the bill's department and salesman.
        p.form->setLookupValue(p.header->BoxDepartment, 2, QStringLiteral("设计部"));
        p.form->setLookupValue(p.header->BoxSalesman, 3, QStringLiteral("李设计"));
        QVERIFY(pick(bareCode));
        QCOMPARE(p.header->Box->currentText().startsWith(QStringLiteral("无业务员")), true);
        QCOMPARE(p.form->lookupId(p.header->BoxDepartment), 2);
        QCOMPARE(p.form->lookupId(p.header->BoxSalesman), 3);
        QCOMPARE(p.header->BoxSalesman->currentText(), QStringLiteral("李设计"));
        if (p.header->Balance)
            QCOMPARE(p.header->Balance->text(), bareOwes);
    }

    // "..." offers the partners its form's save takes and no others, as the partner's box does:
    // 选择厂商 of the purchase bills lists suppliers, 外协开单's outsourcers. A partner of the
    // other kind only, his code typed as the keyword and 确定 pressed, is refused in the
    // picker's words, and nothing is taken.
    void thePickerOffersTheKindTheSaveTakes_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("otherCode"); // a partner of the other kind only
        QTest::addColumn<QString>("refusal");
        QTest::newRow("外协开单, a supplier") << "外协开单" << "outflag" << "GY0060" << "该外协厂商不存在，请重新选择！";
        QTest::newRow("采购开单, an outsourcer") << "采购开单" << "provider" << "WX0061" << "该厂商不存在，请重新选择！";
        QTest::newRow("采购订单, an outsourcer") << "采购订单" << "provider" << "WX0065" << "该厂商不存在，请重新选择！";
    }
    void thePickerOffersTheKindTheSaveTakes()
    {
        QFETCH(QString, form);
        QFETCH(QString, flag);
        QFETCH(QString, otherCode);
        QFETCH(QString, refusal);
        const PartnerForm p = openPartnerForm(form);
        QVERIFY(p.header->PickerButton);
        xh::test::Boxes boxes;
        QStringList listed, notOfTheKind;
        bool seen = false;
        xh::test::whenModalOpens<PartnerPicker>(
            [&](PartnerPicker *picker) {
                for (int r = 0; r < picker->listRowCount(); ++r) {
                    const QString code = picker->fieldText(r, QStringLiteral("tablecode"));
                    listed << code;
                    if (f->scalar(QStringLiteral("select %1 from aa_company where tablecode=?1").arg(flag), {code}).toInt() != 1)
                        notOfTheKind << code;
                }
                QTest::mouseClick(picker->Edit3, Qt::LeftButton);
                xh::test::typeText(picker->Edit3, otherCode);
                QTest::mouseClick(picker->ToolButton1, Qt::LeftButton);
                QTRY_COMPARE(boxes.shown, QStringList{refusal});
                QVERIFY(picker->isVisible());
                QTest::mouseClick(picker->ToolButton4, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(p.header->PickerButton, Qt::LeftButton);
        QVERIFY(seen);
        QVERIFY(!listed.isEmpty());
        QCOMPARE(notOfTheKind, QStringList());
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(p.form->lookupId(p.header->Box), 0);
        QCOMPARE(p.header->Box->currentText(), QString());
    }

    // Enter on a name no partner has hides the list without a word and moves on: the purchase
    // and outsourcing bills to 发票类别, the others to the partner's successor; leaving the box
    // then offers the quick add.
    void anEmptyListMovesOn_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("focus");
        QTest::newRow("业务开单") << "业务开单" << "BoxChargetype";
        QTest::newRow("外协开单") << "外协开单" << "BoxInvoice";
        QTest::newRow("采购开单") << "采购开单" << "BoxInvoice";
        QTest::newRow("采购订单") << "采购订单" << "MaskEdit1";
    }
    void anEmptyListMovesOn()
    {
        QFETCH(QString, form);
        QFETCH(QString, focus);
        const PartnerForm p = openPartnerForm(form);
        xh::test::Boxes boxes(DialogAnswer::No);
        xh::test::typeIntoBox(p.header->Box, QStringLiteral("无此单位"));
        QVERIFY(p.form->lookupFrameOf(p.header->Box)->isVisible());
        QTest::keyClick(p.header->Box, Qt::Key_Return);
        QVERIFY(!p.form->lookupFrameOf(p.header->Box)->isVisible());
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|") + p.header->config().quickAddQuestion});
        // Declined, the name stays as typed, no partner taken.
        QCOMPARE(p.header->Box->currentText(), QStringLiteral("无此单位"));
        QCOMPARE(p.form->lookupId(p.header->Box), 0);
    }

    void theBalanceIsHiddenFromARestrictedOperator_data()
    {
        addPartnerForms(false);
    }
    void theBalanceIsHiddenFromARestrictedOperator()
    {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, owes);
        for (const bool restricted : {false, true}) {
            const PartnerForm p = openPartnerForm(form);
            xh::test::DictionaryFixture::operatorWithRights(restricted ? QStringLiteral("2001602") : QString());
            takeByTyping(p, code);
            // Hidden: blank, no figure (0 is one).
            QCOMPARE(p.header->Balance->text(), restricted ? QString() : owes);
            xh::test::OrderEntryFixture::resetSignIn();
        }
    }

    // A name two partners of the kind share (the server allows it), typed whole over the partner
    // taken and left by Tab: neither is taken and nothing is asked (the save will open the list
    // on the two); the name stays as typed and the balance of the partner before goes.
    void aNameTwoPartnersShareIsNotTakenOnLeaving_data() { addPartnerForms(false); }
    void aNameTwoPartnersShareIsNotTakenOnLeaving()
    {
        QFETCH(QString, form);
        QFETCH(QString, flag);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, owes);
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, %1) values (66, 'TM0066', ?1, 'TM', 1)").arg(flag),
                     {name});
        const auto gone = qScopeGuard([this] { f->db().exec(QStringLiteral("delete from aa_company where companyid=66")); });
        const PartnerForm p = openPartnerForm(form);
        takeByTyping(p, code);
        QCOMPARE(p.header->Balance->text(), owes);
        xh::test::Boxes boxes(DialogAnswer::No);
        xh::test::typeIntoBox(p.header->Box, name);
        QTest::keyClick(p.header->Box, Qt::Key_Tab);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(p.form->lookupId(p.header->Box), 0);
        QCOMPARE(p.header->Box->currentText(), name);
        QCOMPARE(p.header->Balance->text(), QStringLiteral("0"));
        QVERIFY(QApplication::focusWidget() != p.header->Box);
    }

    void aNameNeverTaken_data()
    {
        addPartnerForms();
    }
    void aNameNeverTaken()
    {
        QFETCH(QString, form);
        QFETCH(QString, flag);
        QFETCH(QString, code);
        QFETCH(QString, question);
        QFETCH(QString, flagBox);
        for (const bool yes : {false, true}) {
            const PartnerForm p = openPartnerForm(form);
            takeByTyping(p, code);
            const QString typed = QStringLiteral("%1新单位%2").arg(form).arg(yes ? 1 : 0);
            const int before = f->count(QStringLiteral("aa_company"));
            xh::test::Boxes boxes(yes ? DialogAnswer::Yes : DialogAnswer::No);
            QStringList filled;
            xh::test::ModalWatch<TForm_AA_Company_Edit1> dialog([&](TForm_AA_Company_Edit1 *d) {
                auto *tick = d->findChild<QCheckBox *>(flagBox);
                filled = {d->windowTitle(), d->Edit1->text(), d->Edit2->text(),
                          tick && tick->isChecked() && !tick->isEnabled() ? QStringLiteral("locked") : QStringLiteral("?")};
                d->BitBtn2->click();
            });
            xh::test::typeIntoBox(p.header->Box, typed);
            QCOMPARE(p.form->lookupId(p.header->Box), 0);
            QTest::keyClick(p.header->Box, Qt::Key_Tab);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|") + question});
            QCOMPARE(dialog.seen, yes ? 1 : 0);
            // A partner just added owes nothing; none at all neither.
            if (p.header->Balance)
                QCOMPARE(p.header->Balance->text(), QStringLiteral("0"));
            if (yes) {
                QCOMPARE(filled, (QStringList{QStringLiteral("新增资料"), typed, typed, QStringLiteral("locked")}));
                const int added = f->scalar(QStringLiteral("select companyid from aa_company where name=?1"), {typed}).toInt();
                QVERIFY(added > 0);
                QCOMPARE(f->scalar(QStringLiteral("select %1 from aa_company where companyid=?1").arg(flag), {added}).toInt(), 1);
                QCOMPARE(p.form->lookupId(p.header->Box), added);
                QCOMPARE(p.header->Box->currentText(), typed);
                // The department and salesman of the bill stay.
                QCOMPARE(p.form->lookupId(p.header->BoxSalesman), 2);
            } else {
                // Declined: the name stays as typed, no partner taken, and is not asked about
                // again when the box is left once more.
                QCOMPARE(p.header->Box->currentText(), typed);
                QCOMPARE(p.form->lookupId(p.header->Box), 0);
                QCOMPARE(f->count(QStringLiteral("aa_company")), before);
                p.header->Box->setFocus();
                QTest::keyClick(p.header->Box, Qt::Key_Tab);
                QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|") + question});
            }
        }
    }
};

QTEST_MAIN(TstPartnerHeader)
#include "tst_partnerheader.moc"
