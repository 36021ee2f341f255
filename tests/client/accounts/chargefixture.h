// For the tests of 收款开单 / 付款开单: the dictionary fixture (a real server on loopback with the
// demo's settlement accounts, methods and items), a trading partner, his open items posted
// through the books, the window shown and active, and typing into its boxes and line cells
// key by key.
#pragma once

#include "dictionaryfixture.h"

#include "modal.h"

#include "client/accounts/receipts/Ac_charge.h"
#include "client/accounts/receipts/Ac_counteract_select1.h"
#include "client/frames/BillListWindow.h"
#include "client/pickers/PartnerHeader.h"

#include "books/books.h"
#include "platform/dataset/ClientDataSet.h"
#include "testday.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <memory>

namespace xh::test {

// A money query window shown, its scope box on scope (4: 全部业务) and read.
template <class Window>
std::unique_ptr<Window> OpenMoneyQuery(int scope = 4)
{
    auto w = std::make_unique<Window>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        qWarning("the query window was not shown");
    w->ComboBox2->setCurrentIndex(scope);
    w->ComboBox2Change(scope);
    return w;
}

// The keys of the bills a list shows, in ascending order.
inline QList<qint64> ShownKeys(const client::BillListWindow &w)
{
    QList<qint64> out;
    for (int r = 0; r < w.listRowCount(); ++r)
        out << w.keyAt(r);
    std::sort(out.begin(), out.end());
    return out;
}

class ChargeFixture : public DictionaryFixture {
public:
    static constexpr int Partner = 7101;  // 往来测试, a customer
    static constexpr int Partner2 = 7102; // 另一单位, a supplier

    ChargeFixture()
    {
        // The partner's department is his salesman's (系统管理员, 业务部).
        db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, customer, provider, salesmanid) "
                                 "values (?1, 'WL7101', '往来测试', 'WLCS', 1, 0, 1), (?2, 'WL7102', '另一单位', 'LYDW', 0, 1, null)"),
                  {Partner, Partner2});
    }
    // The observer of observeSaves goes with the fixture.
    ~ChargeFixture() { dm.ShareConn().setCallObserver({}); }

    // The signed-in operator as the administrator again (tests that narrow his rights).
    static void asAdministrator()
    {
        xh::client::signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        xh::client::signIn().CurrentOperatorRights.clear();
    }

    // The client's session signed in again as a new operator in a permission group of his own
    // (groupId, name) holding the codes, which may be restrictions (of departments too: sql
    // run after the group, %1 his staffid); his staffid. The session stays his.
    int signInAsOperator(const QString &name, int groupId, const QString &group, const QStringList &codes, const QString &sql = QString())
    {
        const QString password = QStringLiteral("pw-%1").arg(groupId);
        const int op = srv.addOperator(name, password);
        QStringList details;
        for (const QString &code : codes)
            details << QStringLiteral("(%1, '%2')").arg(groupId).arg(code);
        db().execScript(QStringLiteral("insert into xt_authority (authorityid, name, namecode) values (%1, '%2', 'G%1');"
                                       "insert into xt_authoritydetail (authorityid, tablecode) values %3;"
                                       "insert into aa_staffauthority (staffid, authorityid) values (%4, %1);")
                            .arg(groupId)
                            .arg(group, details.join(QLatin1Char(',')))
                            .arg(op) +
                        QString(sql).replace(QStringLiteral("%1"), QString::number(op)));
        auto &s = xh::client::signIn();
        const QJsonArray r = dm.ServerProxy().XT_LoginUser(
            xh::transport::textArray({"1", QString::number(op), QString::number(op), password, "1", s.SessionId}));
        if (xh::transport::replyText(r, 0) != QLatin1String("0"))
            qFatal("the operator cannot sign in");
        s.CurrentOperatorId = op;
        s.CurrentOperatorRoles = group;
        s.CurrentOperatorRights = codes.join(QLatin1Char(','));
        return op;
    }

    // An open item of the partner posted through the books (side 0 receivable, 1 payable),
    // as a bill's posting leaves it; its counteractid.
    qint64 openItem(qint64 companyId, int side, const char *amount)
    {
        xh::server::books::PostedBill bill;
        bill.table = QStringLiteral("test_item");
        bill.id = ++items_;
        bill.code = QStringLiteral("QC%1").arg(bill.id, 4, 10, QLatin1Char('0'));
        bill.date = testDay().toString(Qt::ISODate);
        xh::server::books::post(db(), bill, {1, testNow()}, [&](xh::server::books::Posting &p) {
            p.openItem({companyId, side, side == 0 ? 19 : 119, 0, *xh::Money::parse(QString::fromLatin1(amount)), QString()});
        });
        return scalar(QStringLiteral("select max(counteractid) from ac_counteract")).toLongLong();
    }

    std::unique_ptr<xh::client::TForm_AC_Charge> openForm(int kind = 0)
    {
        auto form = std::make_unique<xh::client::TForm_AC_Charge>(kind);
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the receipt window did not become active");
        return form;
    }

    // The partner taken as "..." takes him (his row read again).
    static void choosePartner(xh::client::TForm_AC_Charge &form, int companyId = Partner)
    {
        QVERIFY(form.Partner->takePartner(companyId));
    }

    // Types into a box as the operator does: the box emptied first, then key by key.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        if (!edit->text().isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(edit, char(c.unicode()));
    }

    // Types into the line's 本次结算 and leaves the cell with Enter.
    static void typeLineAmount(xh::client::TForm_AC_Charge &form, int row, const QString &text)
    {
        form.DBGridEh2->setFocus(Qt::OtherFocusReason);
        form.DBGridEh2->selectCell(row, QStringLiteral("amt"));
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    static QStringList amounts(const xh::client::TForm_AC_Charge &form)
    {
        return {form.Edit3->text(), form.Edit5->text(), form.Edit4->text()};
    }

    static QList<double> lineAmounts(const xh::client::TForm_AC_Charge &form)
    {
        QList<double> out;
        const xh::data::ClientDataSet &lines = *form.ClientDataSet2;
        const int f = lines.fieldIndex(QStringLiteral("amt"));
        for (int r = 0; r < lines.recordCount(); ++r)
            out << lines.valueAt(r, f).toDouble();
        return out;
    }

    static QList<qint64> lineItems(const xh::client::TForm_AC_Charge &form)
    {
        QList<qint64> out;
        const xh::data::ClientDataSet &lines = *form.ClientDataSet2;
        const int f = lines.fieldIndex(QStringLiteral("counteractid"));
        for (int r = 0; r < lines.recordCount(); ++r)
            out << lines.valueAt(r, f).toLongLong();
        return out;
    }

    // Records the AA_EditBill requests from now on.
    void observeSaves()
    {
        saves.clear();
        dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                saves << params;
        });
    }
    QList<QJsonArray> saves;

private:
    qint64 items_ = 0;
};

// Arms 选择单据 of the next 新增 to be closed without 确定, every row ticked first: a picker
// that adds anything then adds what it should not; seen is set when it opened.
inline void closeOpenItemPickerUnconfirmed(bool *seen)
{
    whenModalOpens<xh::client::TForm_AC_Counteract_Select1>(
        [](xh::client::TForm_AC_Counteract_Select1 *p) {
            for (int r = 0; r < p->List->listRowCount(); ++r)
                p->List->setTicked(r, true);
            p->reject();
        },
        seen);
}

} // namespace xh::test
