/*
 * Ties three form ids to the notes windows: two menu codes and one name used by the navigation
 * page. The strings are lookup keys, so changing one here cuts off its callers.
 */
#include "client/office/notes/NotesRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/office/notes/Oa_callboard.h"
#include "client/office/notes/Oa_callboard_edit2.h"
#include "client/office/notes/Oa_note.h"

namespace xh::client {

void RegisterNoteForms(FormRegistry &r)
{
    r.add<TForm_OA_Callboard>(QStringLiteral("N116"));              // 内部公告
    r.add<TForm_OA_Callboard_Edit2>(QStringLiteral("ShowForm_NBGG")); // the navigation page's announcement
    r.add<TForm_OA_Note>(QStringLiteral("N119"));                   // 记事本
}

} // namespace xh::client
