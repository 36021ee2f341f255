// For the order entry tests: the signed-in fixture with the demo's sample data (a real
// server on loopback, the demo administrator, an application folder with the shipped print
// styles) and the operator's settlement type and department as the login leaves them; plus
// typing into a box as an operator does. One fixture may serve many tests: resetSignIn()
// puts the operator back, and a test that breaks a view or a row restores it on leaving.
#pragma once

#include "dictionaryfixture.h"
#include "guiinput.h"

#include "client/orders/entry/Ss_reg2.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

namespace xh::test {

class OrderEntryFixture : public DictionaryFixture {
public:
    OrderEntryFixture() { resetSignIn(); }

    // The demo administrator with his settlement type 转账 and department 业务部, no
    // salesman or print preset.
    static void resetSignIn()
    {
        auto &s = client::signIn();
        s.CurrentOperatorRoles = QStringLiteral("系统管理员");
        s.CurrentOperatorRights.clear();
        s.DefaultChargeTypeId = 2;
        s.DefaultChargeTypeName = QStringLiteral("转账");
        s.CurrentDepartmentId = 1;
        s.CurrentDepartmentName = QStringLiteral("业务部");
        s.DefaultSalesman = false;
        s.DefaultPrint = false;
    }
    ~OrderEntryFixture()
    {
        auto &s = client::signIn();
        s.DefaultChargeTypeId = 0;
        s.DefaultChargeTypeName.clear();
        s.CurrentDepartmentId = 0;
        s.CurrentDepartmentName.clear();
        s.DefaultSalesman = false;
        s.DefaultPrint = false;
    }

    // The order entry window, shown and active.
    std::unique_ptr<client::TForm_SS_Reg2> openForm()
    {
        auto form = std::make_unique<client::TForm_SS_Reg2>();
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the order entry window did not become active");
        return form;
    }
};

// Clears the box and types the text key by key.
inline void typeIntoBox(QComboBox *box, const QString &text)
{
    box->setFocus();
    box->clearEditText();
    typeText(box, text);
}
inline void typeIntoBox(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->clear();
    typeText(box, text);
}

} // namespace xh::test
