#include "client/frames/bill/BillDateTime.h"

#include "client/foundation/forms/Xt_datetime_select1.h"
#include "common/localclock.h"

namespace xh::client {

QString BillDateTimeText(const QDateTime &at)
{
    if (at.time() == QTime(0, 0))
        return at.date().toString(QStringLiteral("yyyy-MM-dd"));
    return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

std::optional<QDateTime> ReadBillDateTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "yyyy-MM-dd"}) {
        const QDateTime at = QDateTime::fromString(t, QString::fromLatin1(format));
        if (at.isValid())
            return at;
    }
    return std::nullopt;
}

BillDateTimeBox::BillDateTimeBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

void BillDateTimeBox::showPopup()
{
    // No list of its own: the drop-down opens 选择时间.
    emit dropDownRequested();
}

void PickBillDateTime(QWidget *owner, QComboBox *box)
{
    TForm_XT_DateTime_Select1 dialog(owner);
    dialog.exec();
    if (!dialog.SelectedDateTime.isEmpty())
        box->setEditText(dialog.SelectedDateTime);
}

void BillDateTimeLeft(QComboBox *box)
{
    // An empty text or one that is no date and time becomes now, without a message.
    if (!ReadBillDateTime(box->currentText()))
        box->setEditText(BillDateTimeText(xh::localNow()));
}

} // namespace xh::client
