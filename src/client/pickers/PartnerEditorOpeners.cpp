/*
 * Holds one replaceable function for each of the two partner editors and opens an editor through
 * it. Setting, testing and opening all reach the same static slots.
 */
#include "client/pickers/PartnerEditorOpeners.h"

namespace xh::client {

namespace {

PartnerEditorOpener &partnerEditorOpener(PartnerEditor editor)
{
    // The slots are created empty on first use, so an opener can be set at any point of the
    // start-up.
    static PartnerEditorOpener openers[2];
    return openers[editor == PartnerEditor::Customer ? 0 : 1];
}

} // namespace

void SetPartnerEditorOpener(PartnerEditor editor, PartnerEditorOpener opener)
{
    partnerEditorOpener(editor) = std::move(opener);
}

bool PartnerEditorAvailable(PartnerEditor editor)
{
    return bool(partnerEditorOpener(editor));
}

void OpenPartnerEditor(PartnerEditor editor, int editMode, int companyId, ListCaller *caller, int defaultTypeId,
                       const QString &defaultTypeName)
{
    // A copy: the opener may be replaced while its editor is open.
    const PartnerEditorOpener opener = partnerEditorOpener(editor);
    if (opener)
        opener(editMode, companyId, caller, defaultTypeId, defaultTypeName);
}

PartnerEditorOpener PartnerEditorThroughOpener(PartnerEditor editor)
{
    // Captures which editor is meant, not its current opener, so one set or replaced later still
    // takes effect.
    return [editor](int editMode, int companyId, ListCaller *caller, int defaultTypeId, const QString &defaultTypeName) {
        OpenPartnerEditor(editor, editMode, companyId, caller, defaultTypeId, defaultTypeName);
    };
}

} // namespace xh::client
