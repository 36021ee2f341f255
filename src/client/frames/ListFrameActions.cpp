// The list frame's column of action buttons beside the list (Panel5): the buttons of a bill or
// order list window's actions, and of its own; and the log of the selected row's record.
#include "client/frames/ListFrame.h"

#include "client/frames/lists/Aa_operatorlog.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace xh::client {

QPushButton *ListFrame::AddActionButton(const QString &name, const QString &caption)
{
    if (!Panel5) {
        Panel5 = new QFrame(this);
        Panel5->setObjectName(QStringLiteral("Panel5"));
        auto *column = new QVBoxLayout(Panel5);
        column->setContentsMargins(6, 6, 6, 6);
        column->addStretch(1);
        AddBesideList(Panel5);
    }
    auto *button = new QPushButton(caption, Panel5);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumWidth(90);
    auto *column = static_cast<QVBoxLayout *>(Panel5->layout());
    column->insertWidget(column->count() - 1, button);
    return button;
}

QPushButton *ListFrame::ActionButton(const QString &name) const
{
    return Panel5 ? Panel5->findChild<QPushButton *>(name) : nullptr;
}

void ListFrame::AddLogEntry(int logFlag)
{
    LogAction = AddPopupEntry(QStringLiteral("N9"), QStringLiteral("操作日志"));
    connect(LogAction, &QAction::triggered, this, [this, logFlag] {
        if (const int row = selectedRow(); row >= 0 && keyAt(row) > 0)
            ShowOperatorLog(keyAt(row), logFlag);
    });
}

} // namespace xh::client
