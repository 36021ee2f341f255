// Staff loans (AA_EditBill 3/8) and supplementary receivables and payables (3/5) over real
// HTTP, sent as their entry forms, editors and queries send them: an opening receivable made an
// open item at its audit, settled in part by a receipt, its unaudit refused while settled and
// taken back after the receipt's unaudit; loans and repayments moving their account; hostile
// amounts in value and SET lists; the save rules; the rights of each action; the print data.
#include "orderfixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace xh::test;

class TstServerLoans : public QObject, public OrderFixture {
    Q_OBJECT

    HttpReply editBill(TestClient &c, const QStringList &header)
    {
        return c.call(QStringLiteral("AA_EditBill"), {arr(header), null(), null(), null(), null(), null(), null()});
    }
    // A new bill of the entry form (kind 8 key loanid, kind 5 key rebateid).
    HttpReply newBill(TestClient &c, int kind, const QString &cols, const QString &vals, const QString &audit = QStringLiteral("0"))
    {
        const QString me = QString::number(meOf(c));
        return editBill(c, {"3", QString::number(kind), "1", "0", keyOf(kind), cols, vals, me, audit, "0", "0"});
    }
    // An editor's save: the SET list (mode 2, or 0 when empty), 审核 when audit is "1".
    HttpReply editorSave(TestClient &c, int kind, int id, const QString &set, const QString &audit = QStringLiteral("0"))
    {
        return editBill(c, {"3", QString::number(kind), set.isEmpty() ? "0" : "2", QString::number(id), keyOf(kind), "", set,
                            QString::number(meOf(c)), audit, "0", "0"});
    }
    HttpReply listAudit(TestClient &c, int kind, int id) { return editorSave(c, kind, id, QString(), QStringLiteral("1")); }
    HttpReply noPass(TestClient &c, int op, int kind, int id)
    {
        return c.call(QStringLiteral("AA_NoPassDelBill"),
                      QJsonArray{QJsonValue(arr({"3", QString::number(op), QString::number(kind), QString::number(id), QString::number(meOf(c))}))});
    }
    static QString keyOf(int kind) { return kind == 8 ? QStringLiteral("loanid") : QStringLiteral("rebateid"); }
    int meOf(TestClient &c) { return &c == admin.get() ? 1 : idOf(c); }

    // A loan (billtype 1) or repayment (0) of employee 2 from account 81, as 员工借款开单 sends it.
    HttpReply loan(TestClient &c, int type, const QString &amount, const QString &audit = QStringLiteral("0"))
    {
        return newBill(c, 8, QStringLiteral("billtype,billdate,lamt,ramt,opid,chargeaccountid,salesmanid"),
                       QStringLiteral("%1,'2026-12-15',%2,%3,%4,81,2")
                           .arg(type)
                           .arg(type == 1 ? amount : QStringLiteral("0"), type == 1 ? QStringLiteral("0") : amount)
                           .arg(meOf(c)),
                       audit);
    }
    // A supplementary bill of partner 201 as 补充应收应付开单 sends it: a payable names its side
    // (billtype 1), a receivable does not.
    HttpReply rebate(TestClient &c, int chargeType, const QString &amount, const QString &audit = QStringLiteral("0"))
    {
        QString cols = QStringLiteral("chargetype,billdate,amt,opid,companyid");
        QString vals = QStringLiteral("%1,'2026-12-15',%2,%3,201").arg(chargeType).arg(amount).arg(meOf(c));
        if (chargeType > 100)
            cols += QStringLiteral(",billtype"), vals += QStringLiteral(",1");
        return newBill(c, 5, cols, vals, audit);
    }
    int saved(const HttpReply &r)
    {
        if (!r.at(0).isEmpty() || r.error().size())
            qFatal("refused: %s%s", qPrintable(r.at(0)), qPrintable(r.error()));
        return r.at(1).toInt();
    }
    QString row(const QString &sql)
    {
        QStringList out;
        for (const QVariant &v : db().query(sql).rows.value(0))
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return out.join(QLatin1Char(' '));
    }
    QString account() { return text(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=81")); }
    QString arAp() { return row(QStringLiteral("select ar, ap from aa_company where companyid=201")); }

private slots:
    void init()
    {
        start();
        db().execScript(QStringLiteral(
            "insert into aa_company (companyid, tablecode, name, customer, provider) values (201, 'KH0201', '客户甲', 1, 1);"
            "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (81, 'ZH81', '现金柜'), (82, 'ZH82', '银行');"));
    }
    void cleanup() { stop(); }

    // 期初应收 of 1,000 audited: an open item of the partner (source 19, the bill its document)
    // and ar 1,000; a receipt settles 400 of it; the bill's unaudit is refused while settled,
    // changing nothing; after the receipt's unaudit it goes back, and the item with it.
    void anOpeningReceivableIsAnOpenItemUntilItsUnaudit()
    {
        const int bill = saved(rebate(*admin, 19, QStringLiteral("1000")));
        QCOMPARE(arAp(), QStringLiteral("0 0"));
        QCOMPARE(number(QStringLiteral("select count(*) from ac_counteract")), 0);
        QCOMPARE(listAudit(*admin, 5, bill).at(0), QString());
        const QString code = text(QStringLiteral("select billcode from ac_rebate where rebateid=%1").arg(bill));
        QVERIFY(code.startsWith(QLatin1String("BC")));
        QCOMPARE(row(QStringLiteral("select companyid, billtype, chargetype, referbillid, billcode, totalamt, referamt, substr(warndate, 1, 10) "
                                    "from ac_counteract")),
                 QStringLiteral("201 0 19 %1 %2 1000 0 2026-12-15").arg(bill).arg(code));
        QCOMPARE(arAp(), QStringLiteral("1000 0"));
        const QString item = text(QStringLiteral("select counteractid from ac_counteract"));

        // A receipt of 400 of it (收款开单, 审核 at once).
        const HttpReply receipt = admin->call(
            QStringLiteral("AA_EditBill"),
            {arr({"3", "0", "1", "0", "chargeid", "billtype,chargetype,billdate,aramt,discamt,factaramt,opid,companyid,chargeaccountid",
                  "0,0,'2026-12-15',400,0,400,1,201,82", "1", "1", "0", "1"}),
             arr({"1"}), arr({"counteractid,amt", item + QStringLiteral(",400"), "chargedetailid=0", "", "chargedetailid"}), arr({"0"}), null(),
             arr({"0"}), null()});
        QCOMPARE(receipt.at(0), QString());
        QCOMPARE(row(QStringLiteral("select referamt from ac_counteract")), QStringLiteral("400"));
        QCOMPARE(arAp(), QStringLiteral("600 0"));

        const QString before = everyRow();
        QCOMPARE(noPass(*admin, 0, 5, bill).at(0), QStringLiteral("单据%1生成的应收应付已结算400，请先反审核结算它的单据！").arg(code));
        QCOMPARE(everyRow(), before);

        QCOMPARE(noPass(*admin, 0, 0, receipt.at(1).toInt()).at(0), QString());
        QCOMPARE(arAp(), QStringLiteral("1000 0"));
        QCOMPARE(noPass(*admin, 0, 5, bill).at(0), QString());
        QCOMPARE(number(QStringLiteral("select count(*) from ac_counteract")), 0);
        QCOMPARE(arAp(), QStringLiteral("0 0"));
        QCOMPARE(number(QStringLiteral("select billstate from ac_rebate where rebateid=%1").arg(bill)), 0);
        // Deleted while pending, with its log: saved, audited, unaudited.
        QCOMPARE(number(QStringLiteral("select count(*) from aa_oplog where logflag=24 and billid=%1").arg(bill)), 3);
        QCOMPARE(noPass(*admin, 1, 5, bill).at(0), QString());
        QCOMPARE(number(QStringLiteral("select count(*) from ac_rebate")), 0);
    }

    // Each of the four types on its side: a receivable sends no billtype and is one (0); a
    // payable raises ap. Saved, nothing moves.
    void eachTypeOpensAnItemOnItsSide_data()
    {
        QTest::addColumn<int>("chargeType");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("audited");
        QTest::newRow("期初应收") << 19 << "0" << "250.5 0";
        QTest::newRow("其它应收") << 20 << "0" << "250.5 0";
        QTest::newRow("期初应付") << 119 << "1" << "0 250.5";
        QTest::newRow("其它应付") << 120 << "1" << "0 250.5";
    }
    void eachTypeOpensAnItemOnItsSide()
    {
        QFETCH(int, chargeType);
        QFETCH(QString, side);
        QFETCH(QString, audited);
        const int bill = saved(rebate(*admin, chargeType, QStringLiteral("250.5")));
        QCOMPARE(text(QStringLiteral("select billtype from ac_rebate where rebateid=%1").arg(bill)), side);
        QCOMPARE(arAp(), QStringLiteral("0 0"));
        QCOMPARE(listAudit(*admin, 5, bill).at(0), QString());
        QCOMPARE(arAp(), audited);
        QCOMPARE(row(QStringLiteral("select billtype, chargetype from ac_counteract")), side + QLatin1Char(' ') + QString::number(chargeType));
        QCOMPARE(noPass(*admin, 0, 5, bill).at(0), QString());
        QCOMPARE(arAp(), QStringLiteral("0 0"));
    }

    // 借款 takes its amount out of the account at audit, 还款 puts its amount in; saved, nothing
    // moves; unaudited, exactly that goes back. A bill of 0 is stored and moves nothing.
    void loansAndRepaymentsMoveTheirAccount()
    {
        const int lent = saved(loan(*admin, 1, QStringLiteral("500")));
        QCOMPARE(account(), QStringLiteral("0"));
        QCOMPARE(text(QStringLiteral("select billcode from ac_loan where loanid=%1").arg(lent)).left(2), QStringLiteral("JK"));
        QCOMPARE(listAudit(*admin, 8, lent).at(0), QString());
        QCOMPARE(account(), QStringLiteral("-500"));
        const int repaid = saved(loan(*admin, 0, QStringLiteral("120.25"), QStringLiteral("1")));
        QCOMPARE(account(), QStringLiteral("-379.75"));
        QCOMPARE(row(QStringLiteral("select billtype, lamt, ramt, billstate from ac_loan where loanid=%1").arg(repaid)),
                 QStringLiteral("0 0 120.25 1"));
        saved(loan(*admin, 1, QStringLiteral("0"), QStringLiteral("1")));
        QCOMPARE(account(), QStringLiteral("-379.75"));
        QCOMPARE(noPass(*admin, 0, 8, repaid).at(0), QString());
        QCOMPARE(account(), QStringLiteral("-500"));
        QCOMPARE(noPass(*admin, 0, 8, lent).at(0), QString());
        QCOMPARE(account(), QStringLiteral("0"));
        QCOMPARE(number(QStringLiteral("select count(*) from ac_accountmove")), 0);
    }

    // A repayment pays back what the employee borrowed: at its audit it is no more than his
    // audited loans less his audited repayments, to the cent, and a loan's unaudit is refused
    // while his repayments would then be more than his loans. A saved repayment is not held to
    // it until its audit; every refusal leaves everything as it was.
    void aRepaymentIsNoMoreThanIsOwed()
    {
        const QString name = text(QStringLiteral("select name from aa_staff where staffid=2"));
        const auto refusedWith = [&](const HttpReply &r, const QString &refusal) {
            QCOMPARE(r.at(0), refusal);
            QCOMPARE(r.at(1), QStringLiteral("0"));
        };
        QString before = everyRow();
        refusedWith(loan(*admin, 0, QStringLiteral("70"), QStringLiteral("1")), QStringLiteral("员工【%1】的还款金额(70)大于未还借款(0)，请重新输入！").arg(name));
        QCOMPARE(everyRow(), before);
        const int pending = saved(loan(*admin, 0, QStringLiteral("70")));
        before = everyRow();
        QCOMPARE(listAudit(*admin, 8, pending).at(0), QStringLiteral("员工【%1】的还款金额(70)大于未还借款(0)，请重新输入！").arg(name));
        QCOMPARE(everyRow(), before);

        const int lent = saved(loan(*admin, 1, QStringLiteral("100"), QStringLiteral("1")));
        refusedWith(loan(*admin, 0, QStringLiteral("500"), QStringLiteral("1")), QStringLiteral("员工【%1】的还款金额(500)大于未还借款(100)，请重新输入！").arg(name));
        const int first = saved(loan(*admin, 0, QStringLiteral("59.99"), QStringLiteral("1")));
        refusedWith(loan(*admin, 0, QStringLiteral("40.02"), QStringLiteral("1")), QStringLiteral("员工【%1】的还款金额(40.02)大于未还借款(40.01)，请重新输入！").arg(name));
        const int second = saved(loan(*admin, 0, QStringLiteral("40.01"), QStringLiteral("1")));
        QCOMPARE(account(), QStringLiteral("0"));

        before = everyRow();
        QCOMPARE(noPass(*admin, 0, 8, lent).at(0), QStringLiteral("员工【%1】已还款100，反审核后未还借款为-100，请先反审核还款单！").arg(name));
        QCOMPARE(everyRow(), before);
        QCOMPARE(noPass(*admin, 0, 8, second).at(0), QString());
        QCOMPARE(noPass(*admin, 0, 8, first).at(0), QString());
        QCOMPARE(noPass(*admin, 0, 8, lent).at(0), QString());
        QCOMPARE(account(), QStringLiteral("0"));
        QCOMPARE(number(QStringLiteral("select count(*) from ac_accountmove")), 0);
    }

    // What an amount box may hold reaches the server as typed: anything but one number literal,
    // and any column the kind does not let the client write, is refused before anything is
    // written, in the entry form's value list and in the editor's SET list alike.
    void hostileAmountsAreRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("loan: a second column") << 8 << "500,billstate=1" << "billstate";
        QTest::newRow("loan: the auditor") << 8 << "500,empid=1" << "empid";
        QTest::newRow("loan: the kind of the bill") << 8 << "500,billtype=0" << "billtype";
        QTest::newRow("loan: a statement") << 8 << "500;delete from ac_loan" << "lamt";
        QTest::newRow("loan: a subquery") << 8 << "(select 500)" << "lamt";
        QTest::newRow("loan: an expression") << 8 << "500+1" << "lamt";
        QTest::newRow("loan: text") << 8 << "'500'" << "lamt";
        QTest::newRow("loan: negative") << 8 << "-5" << "lamt";
        QTest::newRow("loan: thousands separator") << 8 << "1,000" << "";
        QTest::newRow("loan: a comment") << 8 << "500--" << "lamt";
        QTest::newRow("rebate: a second column") << 5 << "100,billstate=1" << "billstate";
        QTest::newRow("rebate: the side") << 5 << "100,billtype=1" << "billtype";
        QTest::newRow("rebate: a statement") << 5 << "100;update ac_rebate set billstate=1" << "amt";
        QTest::newRow("rebate: beyond the bound") << 5 << "100000000000" << "amt";
        QTest::newRow("rebate: too many decimals") << 5 << "1.00001" << "amt";
    }
    void hostileAmountsAreRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        const int bill = kind == 8 ? saved(loan(*admin, 1, QStringLiteral("100"))) : saved(rebate(*admin, 20, QStringLiteral("100")));
        const QString before = everyRow();
        const QString column = kind == 8 ? QStringLiteral("lamt") : QStringLiteral("amt");
        const HttpReply edited = editorSave(*admin, kind, bill, column + QLatin1Char('=') + amount);
        QVERIFY2(!edited.at(0).isEmpty() && edited.at(0).contains(refusal), qPrintable(edited.at(0) + edited.error()));
        QCOMPARE(edited.at(1), QString::number(bill));
        QCOMPARE(everyRow(), before);
        const HttpReply audited = editorSave(*admin, kind, bill, column + QLatin1Char('=') + amount, QStringLiteral("1"));
        QVERIFY(!audited.at(0).isEmpty());
        QCOMPARE(everyRow(), before);
        const HttpReply made = kind == 8 ? loan(*admin, 1, amount) : rebate(*admin, 20, amount);
        QVERIFY2(!made.at(0).isEmpty(), qPrintable(amount));
        QCOMPARE(everyRow(), before);
    }

    // The save rules, in the forms' words, at the save and again at the audit; nothing changed.
    void saveRulesRefuse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("vals");
        QTest::addColumn<QString>("refusal");
        const char *loanCols = "billtype,billdate,lamt,ramt,opid,chargeaccountid,salesmanid";
        QTest::newRow("no employee") << 8 << "billtype,billdate,lamt,ramt,opid,chargeaccountid" << "1,'2026-12-15',5,0,1,81"
                                     << "员工姓名不能为空，请重新选择！";
        QTest::newRow("an employee that is none") << 8 << loanCols << "1,'2026-12-15',5,0,1,81,999" << "该员工不存在，请重新选择！";
        QTest::newRow("no account") << 8 << "billtype,billdate,lamt,ramt,opid,salesmanid" << "1,'2026-12-15',5,0,1,2"
                                    << "结算账户不能为空，请重新选择！";
        QTest::newRow("an account that is none") << 8 << loanCols << "1,'2026-12-15',5,0,1,999,2" << "该结算账户不存在，请重新选择！";
        QTest::newRow("a loan repaying") << 8 << loanCols << "1,'2026-12-15',5,3,1,81,2" << "借款单不能填写还款金额！";
        QTest::newRow("a repayment lending") << 8 << loanCols << "0,'2026-12-15',5,3,1,81,2" << "还款单不能填写借款金额！";
        QTest::newRow("a kind that is none") << 8 << loanCols << "7,'2026-12-15',5,0,1,81,2" << "单据类型不正确，请重新选择！";
        const char *rebateCols = "chargetype,billdate,amt,opid,companyid";
        QTest::newRow("no partner") << 5 << "chargetype,billdate,amt,opid" << "19,'2026-12-15',5,1" << "往来单位不能为空，请重新选择！";
        QTest::newRow("a partner that is none") << 5 << rebateCols << "19,'2026-12-15',5,1,999" << "该往来单位不存在，请重新选择！";
        QTest::newRow("an amount of 0") << 5 << rebateCols << "19,'2026-12-15',0,1,201" << "总金额必须大于零，请重新输入";
        QTest::newRow("a negative amount") << 5 << rebateCols << "19,'2026-12-15',-5,1,201" << "总金额必须大于零，请重新输入";
        QTest::newRow("a payable type on a receivable") << 5 << rebateCols << "119,'2026-12-15',5,1,201" << "账款类别不正确，请重新选择！";
        QTest::newRow("a receivable type on a payable") << 5 << "chargetype,billdate,amt,opid,companyid,billtype" << "20,'2026-12-15',5,1,201,1"
                                                        << "账款类别不正确，请重新选择！";
        QTest::newRow("another source") << 5 << rebateCols << "2,'2026-12-15',5,1,201" << "账款类别不正确，请重新选择！";
    }
    void saveRulesRefuse()
    {
        QFETCH(int, kind);
        QFETCH(QString, cols);
        QFETCH(QString, vals);
        QFETCH(QString, refusal);
        const QString before = everyRow();
        for (const char *audit : {"0", "1"}) {
            const HttpReply r = newBill(*admin, kind, cols, vals, QLatin1String(audit));
            QCOMPARE(r.at(0), refusal);
            QCOMPARE(r.at(1), QStringLiteral("0"));
            QCOMPARE(everyRow(), before);
        }
        // A stored bill changed to break the rule is refused as well.
        const int bill = kind == 8 ? saved(loan(*admin, 1, QStringLiteral("5"))) : saved(rebate(*admin, 19, QStringLiteral("5")));
        if (refusal == QLatin1String("员工姓名不能为空，请重新选择！"))
            QCOMPARE(editorSave(*admin, 8, bill, QStringLiteral("salesmanid=null")).at(0), refusal);
        if (refusal == QLatin1String("总金额必须大于零，请重新输入"))
            QCOMPARE(editorSave(*admin, 5, bill, QStringLiteral("amt=0"), QStringLiteral("1")).at(0), refusal);
    }

    // Each action by an operator without its right: refused in the window's words, nothing
    // changed; with the right it passes. 审核 of an editor that changes the bill needs 修改 too.
    void rightsAreCheckedByTheServer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QString>("refusal"); // empty: passes
        const auto text = [](const char *place, const char *action) {
            return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->%1中添加【%2】权限！")
                .arg(QString::fromUtf8(place), QString::fromUtf8(action));
        };
        for (const int kind : {8, 5}) {
            const char *entry = kind == 8 ? "员工借款开单" : "补充应收应付开单";
            const char *query = kind == 8 ? "员工借款查询" : "补充应收应付查询";
            const QString e = kind == 8 ? QStringLiteral("16015") : QStringLiteral("16010");
            const QString q = kind == 8 ? QStringLiteral("16016") : QStringLiteral("16011");
            const auto row = [&](const char *name, const char *action, const QStringList &granted, const QString &refusal) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind).arg(QLatin1String(name)))) << kind << action << granted << refusal;
            };
            row("new without 新增", "new", {e + "08"}, text(entry, "新增"));
            row("new", "new", {e + "04"}, QString());
            row("save and audit without 审核", "new audit", {e + "04"}, text(entry, "审核"));
            row("save and audit", "new audit", {e + "04", e + "08"}, QString());
            row("edit without 修改", "edit", {e + "04", q + "08"}, text(entry, "修改"));
            row("edit", "edit", {e + "05"}, QString());
            row("editor's audit of a change without 修改", "edit audit", {e + "08"}, text(entry, "修改"));
            row("editor's audit of a change", "edit audit", {e + "08", e + "05"}, QString());
            row("editor's audit, nothing changed", "audit", {e + "08"}, QString());
            row("list audit without 审核", "audit", {q + "09"}, text(query, "审核"));
            row("list audit", "audit", {q + "08"}, QString());
            row("unaudit without 反审核", "unaudit", {q + "08"}, text(query, "反审核"));
            row("unaudit", "unaudit", {q + "09"}, QString());
            row("delete without 删除", "delete", {q + "08"}, text(query, "删除"));
            row("delete", "delete", {q + "06"}, QString());
            row("print without 打印", "print", {q + "08"}, text(query, "打印"));
            row("print of the entry form", "print", {e + "07"}, QString());
            row("print of the query", "print", {q + "07"}, QString());
        }
    }
    void rightsAreCheckedByTheServer()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(QStringList, granted);
        QFETCH(QString, refusal);
        const int pending = kind == 8 ? saved(loan(*admin, 1, QStringLiteral("10"))) : saved(rebate(*admin, 20, QStringLiteral("10")));
        // An audited repayment of an audited loan (the loan stays: the repayment is what is
        // unaudited and deleted here).
        if (kind == 8)
            saved(loan(*admin, 1, QStringLiteral("10"), QStringLiteral("1")));
        const int audited = kind == 8 ? saved(loan(*admin, 0, QStringLiteral("10"), QStringLiteral("1")))
                                      : saved(rebate(*admin, 120, QStringLiteral("10"), QStringLiteral("1")));
        auto c = operatorWith(granted);
        const QString before = everyRow();
        HttpReply r;
        const QString remark = QStringLiteral("remark='改'");
        if (action == QLatin1String("new") || action == QLatin1String("new audit")) {
            const QString audit = action == QLatin1String("new") ? QStringLiteral("0") : QStringLiteral("1");
            r = kind == 8 ? loan(*c, 1, QStringLiteral("5"), audit) : rebate(*c, 19, QStringLiteral("5"), audit);
        } else if (action == QLatin1String("edit")) {
            r = editorSave(*c, kind, pending, remark);
        } else if (action == QLatin1String("edit audit")) {
            r = editorSave(*c, kind, pending, remark, QStringLiteral("1"));
        } else if (action == QLatin1String("audit")) {
            r = listAudit(*c, kind, pending);
        } else if (action == QLatin1String("unaudit")) {
            r = noPass(*c, 0, kind, audited);
        } else if (action == QLatin1String("delete")) {
            r = noPass(*c, 1, kind, pending);
        } else {
            r = c->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", kind == 8 ? "9" : "6", "0", QString::number(audited), "",
                                                                              QString::number(idOf(*c))}))});
        }
        if (!refusal.isEmpty()) {
            QVERIFY2(r.at(0) == refusal || r.error() == refusal, qPrintable(r.at(0) + r.error()));
            QCOMPARE(everyRow(), before);
        } else {
            QVERIFY2(r.status == 200 && r.error().isEmpty() && (action == QLatin1String("print") || r.at(0).isEmpty()),
                     qPrintable(r.at(0) + r.error()));
            QVERIFY(everyRow() != before);
        }
    }

    // PR_Print of either style of a bill's table gives its row of the view, the print counted;
    // the bill's own kind is named by the view, whatever style printed it.
    void printDataSetsGiveTheBill()
    {
        const int lent = saved(loan(*admin, 1, QStringLiteral("500")));
        const int rebated = saved(rebate(*admin, 119, QStringLiteral("80")));
        const auto print = [&](int printKind, int id) {
            const HttpReply r =
                admin->call(QStringLiteral("PR_Print"), QJsonArray{QJsonValue(arr({"3", QString::number(printKind), "0", QString::number(id), "", "1"}))});
            // The rows go to the provider, for the report's data set to open.
            return r.status == 200 ? QString::fromUtf8(QJsonDocument(admin->provider().body).toJson(QJsonDocument::Compact)) : r.error();
        };
        const QString lentCode = text(QStringLiteral("select billcode from ac_loan where loanid=%1").arg(lent));
        const QString rebateCode = text(QStringLiteral("select billcode from ac_rebate where rebateid=%1").arg(rebated));
        for (const int kind : {8, 9}) {
            const QString rows = print(kind, lent);
            QVERIFY2(rows.contains(lentCode) && rows.contains(QStringLiteral("\"借款\"")) && !rows.contains(QStringLiteral("\"还款\"")), qPrintable(rows));
        }
        for (const int kind : {5, 6}) {
            const QString rows = print(kind, rebated);
            QVERIFY2(rows.contains(rebateCode) && rows.contains(QStringLiteral("\"补充应付\"")), qPrintable(rows));
        }
        QCOMPARE(number(QStringLiteral("select printqty from ac_loan where loanid=%1").arg(lent)), 2);
        QCOMPARE(number(QStringLiteral("select printqty from ac_rebate where rebateid=%1").arg(rebated)), 2);
    }
};

QTEST_GUILESS_MAIN(TstServerLoans)
#include "tst_server_loans.moc"
