#include "client/frames/conditions/ConditionDialog.h"

#include <QWidget>

namespace xh::client {

void ConditionDialog::disableFields(const QStringList &objectNames)
{
    for (const QString &name : objectNames)
        if (auto *w = findChild<QWidget *>(name))
            w->setEnabled(false);
}

} // namespace xh::client
