/*
 * Turns the ids of ticked customers or staff members into recipients of a message. Load reads the
 * records in blocks, gathers them by id and then adds them in the order of SourceIds. SmsListMode
 * and SourceIds must be set before Load runs.
 */
#include "client/office/sms/Oa_sms_send2.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"

#include <QHash>
#include <QTextEdit>

namespace xh::client {

TForm_OA_Sms_Send2::TForm_OA_Sms_Send2(QWidget *owner) : SmsListDialog(owner)
{
    setObjectName(QStringLiteral("Form_OA_Sms_Send2"));
}

void TForm_OA_Sms_Send2::Load()
{
    // Any mode other than 0 means staff, as in Kind(). For a customer the recipient's name is the
    // contact, linkman.
    const bool customers = SmsListMode == 0;
    const QString table = customers ? QStringLiteral("aa_company a") : QStringLiteral("aa_staff a");
    const QString key = customers ? QStringLiteral("companyid") : QStringLiteral("staffid");
    const QString name = customers ? QStringLiteral("linkman") : QStringLiteral("name");
    // The ticked records read a few hundred at a time and added in the order they were
    // ticked; a record that cannot be read (gone, or hidden from the operator) adds nothing.
    constexpr int chunk = 500;
    // Gathered by id because each block comes back sorted by key, not in the ticked order.
    QHash<qint64, SmsRecipient> found;
    // 1200 ids make three reads, of 500, 500 and 200; mid() cuts the last block short.
    for (qsizetype from = 0; from < SourceIds.size(); from += chunk) {
        std::optional<FetchFailure> failure;
        const auto ds = FetchDataSet(0, table, name + QStringLiteral(",phone,") + key, key + QStringLiteral(" asc"), 1,
                                     InList(key, SourceIds.mid(from, chunk)), &failure);
        // A failed block loses only its own records; the next ones are still read.
        if (!ds)
            continue;
        const int keyAt = ds->columnIndex(key), phoneAt = ds->columnIndex(QStringLiteral("phone")), nameAt = ds->columnIndex(name);
        for (const auto &row : ds->rows) {
            const qint64 id = row.value(keyAt).toLongLong();
            found.insert(id, {id, FilterMobileNumber(row.value(phoneAt).toString()), row.value(nameAt).toString()});
        }
    }
    for (const qint64 id : SourceIds) {
        const auto it = found.constFind(id);
        if (it != found.constEnd())
            AddRecipient(*it);
    }
    Memo1->setPlainText(signIn().Signature);
}

} // namespace xh::client
