/*
 * Drives one shared progress form through a scoped object. ProgressRun's constructor sets the text
 * and range and shows the form, step() and setText() update it, and the destructor hides and
 * resets it.
 */
#include "client/foundation/forms/Importprocess.h"

#include "client/foundation/forms/HintFormLook.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace xh::client {

// While this is null, ProgressRun does nothing, so batch code runs without a form too.
TForm_Importprocess *Form_Importprocess = nullptr;

TForm_Importprocess::TForm_Importprocess(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form_Importprocess"));
    setWindowTitle(QStringLiteral("处理中......请耐心等待"));
    StaticText1 = ApplyHintFormLook(this, DefaultText);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 28);
    layout->addWidget(StaticText1, 1);
    layout->addWidget(ProgressBar1);
}

ProgressRun::ProgressRun(int rows, const QString &taskText)
{
    if (!Form_Importprocess)
        return;
    if (!taskText.isEmpty())
        Form_Importprocess->StaticText1->setText(taskText);
    // Negative counts become 0; a range of 0 to 0 makes QProgressBar a busy indicator.
    Form_Importprocess->ProgressBar1->setRange(0, qMax(0, rows));
    Form_Importprocess->ProgressBar1->setValue(0);
    ShowHintForm(Form_Importprocess);
}

// Runs share the form, so an inner run's end would hide it from an outer one.
ProgressRun::~ProgressRun()
{
    if (!Form_Importprocess)
        return;
    Form_Importprocess->hide();
    Form_Importprocess->ProgressBar1->setValue(0);
    Form_Importprocess->StaticText1->setText(QString::fromUtf8(TForm_Importprocess::DefaultText));
}

void ProgressRun::step()
{
    if (!Form_Importprocess)
        return;
    QProgressBar *bar = Form_Importprocess->ProgressBar1;
    // Stops at the maximum: with 3 rows, a fourth step stays at 3.
    bar->setValue(qMin(bar->maximum(), bar->value() + 1));
    bar->repaint();
}

void ProgressRun::setText(const QString &text)
{
    if (!Form_Importprocess)
        return;
    Form_Importprocess->StaticText1->setText(text);
    Form_Importprocess->repaint();
}

} // namespace xh::client
