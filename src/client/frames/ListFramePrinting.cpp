// The list frame's printing: the print-style menu read from print.mdb, and the run that
// prints the ticked rows (else the selected one), each as its own bill.
#include "client/frames/ListFrame.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/printing/Printing.h"

#include <QAction>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>

namespace xh::client {

void ListFrame::PopupPrintStyles(QWidget *under, const QString &stylesQuery, const std::function<void(int recId)> &print)
{
    // The menu is made anew each time, so a style added or renamed meanwhile shows.
    if (PM_Print)
        PM_Print->deleteLater();
    PM_Print = new QMenu(this);
    PM_Print->setObjectName(QStringLiteral("PM_Print"));
    try {
        QSqlQuery q(ShareDM1->printDb());
        if (!q.exec(stylesQuery)) {
            ShowInfo(QStringLiteral("读取打印样式失败！"), q.lastError().text());
            return;
        }
        while (q.next()) {
            const int recId = q.value(0).toInt();
            QAction *item = PM_Print->addAction(q.value(1).toString());
            item->setObjectName(QStringLiteral("MyItemName%1").arg(recId));
            item->setData(recId);
            connect(item, &QAction::triggered, this, [print, recId] { print(recId); });
        }
    } catch (const LocalDatabaseError &e) {
        ShowInfo(e.text());
        return;
    }
    // A kind with no style says so instead of showing an empty menu (which would only take the
    // next click), and offers the style settings where the main window can open them.
    if (PM_Print->actions().isEmpty()) {
        static const QString printConfigItem = QStringLiteral("N160");
        FormHost *host = CurrentFormHost();
        if (host && host->CommandAvailable(printConfigItem)) {
            if (AskQuestion(QStringLiteral("没有可用的打印样式！\r\n是否现在打开打印配置添加样式？")))
                host->RunCommand(printConfigItem);
        } else {
            ShowInfo(QStringLiteral("没有可用的打印样式！\r\n请在打印配置中添加样式。"));
        }
        return;
    }
    PopupMenuBelow(under, PM_Print);
}

QList<qint64> ListFrame::PrintBatchRows(int recId)
{
    QList<qint64> printed;
    for (const RowRef &row : BatchRows(false)) {
        try {
            PrintBill(false, row.key, QString(), recId);
        } catch (const std::exception &e) {
            reportCallFailure(QStringLiteral("打印失败！"), e);
            break;
        }
        printed << row.key;
    }
    return printed;
}

} // namespace xh::client
