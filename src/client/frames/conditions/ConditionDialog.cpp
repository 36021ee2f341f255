#include "client/frames/conditions/ConditionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

namespace xh::client {

void ConditionDialog::disableFields(const QStringList &objectNames)
{
    for (const QString &name : objectNames)
        if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(false);
}

void ConditionDialog::fixChoice(const QString &box, const QString &list, const QVariant &value)
{
    auto *check = findChild<QCheckBox *>(box);
    auto *choice = findChild<QComboBox *>(list);
    if (!check || !choice)
        return;
    check->setChecked(true);
    check->setEnabled(false);
    choice->setCurrentIndex(choice->findData(value));
    choice->setEnabled(false);
}

void ConditionDialog::showField(const QString &objectName)
{
    if (auto *w = findChild<QWidget *>(objectName))
        w->setHidden(false);
}

} // namespace xh::client
