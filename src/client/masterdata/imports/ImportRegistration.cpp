/*
 * Registers under N128 a factory that creates the sheet import for the given owner and sets its
 * type before handing it back.
 */
#include "client/masterdata/imports/ImportRegistration.h"

#include "client/masterdata/imports/Aa_intodata_excel3.h"

#include "client/foundation/forms/FormRegistry.h"

namespace xh::client {

void RegisterImportForms(FormRegistry &r)
{
    r.add(QStringLiteral("N128"), [](QWidget *owner) -> QWidget * {
        auto *w = new TForm_AA_InToData_Excel3(owner);
        w->ImportType = 1;
        return w;
    });
}

} // namespace xh::client
