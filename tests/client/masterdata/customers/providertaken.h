// A supplier or outsourcer taken into a bill form as its operator takes him: his code typed
// into the partner box and Enter (the lookup's one row taken), or the "..." button's picker
// (选择厂商) searched for the code, its first row chosen.
#pragma once

#include "guiinput.h"
#include "modal.h"

#include "client/pickers/Aa_provider_select1.h"

#include <QComboBox>
#include <QTest>
#include <QToolButton>

namespace xh::test {

inline void takeProvider(QComboBox *box, QToolButton *pickerButton, const QString &code, bool picker)
{
    if (!picker) {
        box->setFocus();
        box->clearEditText();
        typeText(box, code);
        QTest::keyClick(box, Qt::Key_Return);
        return;
    }
    bool seen = false;
    whenModalOpens<xh::client::TForm_AA_Provider_Select1>(
        [code](xh::client::TForm_AA_Provider_Select1 *p) {
            p->Edit3->setText(code);
            p->SpeedButton3->click();
            p->selectRow(0);
            p->ToolButton1Click();
        },
        &seen);
    pickerButton->click();
    QVERIFY(seen);
}

} // namespace xh::test
