/*
 * Adds one menu action for each distinct menu item of the dictionary members. Where several
 * members share an item, the first one decides which list opens.
 */
#include "client/masterdata/dictionaries/DictionariesRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/masterdata/dictionaries/DictionaryList.h"

#include <QSet>

namespace xh::client {

void RegisterDictionaryForms(FormRegistry &r)
{
    // One command per member; the system dictionary's entries share theirs.
    QSet<QString> registered;
    for (const DictionaryMember &m : DictionaryMembers()) {
        if (m.menuItem.isEmpty() || registered.contains(m.menuItem))
            continue;
        registered.insert(m.menuItem);
        // The action keeps its own copy because it runs long after this loop.
        const DictionaryKind kind = m.kind;
        r.addAction(m.menuItem, [kind](FormHost &host) { ShowDictionaryList(kind, host.HostWindow()); });
    }
}

} // namespace xh::client
