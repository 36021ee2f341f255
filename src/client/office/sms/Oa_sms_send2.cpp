#include "client/office/sms/Oa_sms_send2.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"

#include <QTextEdit>

namespace xh::client {

TForm_OA_Sms_Send2::TForm_OA_Sms_Send2(QWidget *owner) : SmsListDialog(owner)
{
    setObjectName(QStringLiteral("Form_OA_Sms_Send2"));
}

void TForm_OA_Sms_Send2::Load()
{
    const bool customers = SmsListMode == 0;
    const QString table = customers ? QStringLiteral("aa_company a") : QStringLiteral("aa_staff a");
    const QString key = customers ? QStringLiteral("companyid") : QStringLiteral("staffid");
    const QString name = customers ? QStringLiteral("linkman") : QStringLiteral("name");
    for (const qint64 id : SourceIds) {
        // A record that cannot be read adds nothing; the others go on.
        std::optional<FetchFailure> failure;
        const auto ds = FetchDataSet(0, table, name + QStringLiteral(",phone,") + key, key + QStringLiteral(" asc"), 1, Equals(key, id), &failure);
        if (!ds || ds->rows.isEmpty())
            continue;
        AddRecipient({id, FilterMobileNumber(ds->value(0, QStringLiteral("phone")).toString()), ds->value(0, name).toString()});
    }
    Memo1->setPlainText(signIn().Signature);
}

} // namespace xh::client
