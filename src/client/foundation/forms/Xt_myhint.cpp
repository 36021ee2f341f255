/*
 * Shows the one shared busy hint when a BusyHint is made, and hides it again when that object is
 * destroyed.
 */
#include "client/foundation/forms/Xt_myhint.h"

#include "client/foundation/forms/HintFormLook.h"

#include <QLabel>
#include <QVBoxLayout>

namespace xh::client {

TForm_XT_MyHint *Form_XT_MyHint = nullptr;

TForm_XT_MyHint::TForm_XT_MyHint(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_XT_MyHint"));
    setWindowTitle(QStringLiteral("提示"));
    StaticText1 = ApplyHintFormLook(this, DefaultText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(StaticText1);
}

BusyHint::BusyHint(const QString &taskText)
{
    if (!Form_XT_MyHint)
        return;
    // An empty text leaves the label alone; it then shows the default, which the destructor puts
    // back.
    if (!taskText.isEmpty())
        Form_XT_MyHint->StaticText1->setText(taskText);
    ShowHintForm(Form_XT_MyHint);
}

BusyHint::~BusyHint()
{
    if (!Form_XT_MyHint)
        return;
    // Hints are not counted, so the first BusyHint to end hides the form.
    Form_XT_MyHint->hide();
    Form_XT_MyHint->StaticText1->setText(QString::fromUtf8(TForm_XT_MyHint::DefaultText));
}

} // namespace xh::client
