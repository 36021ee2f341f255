/*
 * Binds menu code N118 to the mailbox window class in the registry passed.
 */
#include "MessagesRegistration.h"

#include "Oa_notice.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterMessageForms(FormRegistry &r)
{
    r.add<TForm_OA_Notice>(QStringLiteral("N118")); // 内部消息
}

} // namespace xh::client
