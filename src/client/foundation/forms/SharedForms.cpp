/*
 * Makes and frees the program-wide forms through their global pointers. Creation skips a form that
 * already exists; destruction runs in the reverse order and sets each pointer back to null, so
 * both functions can be called repeatedly.
 */
#include "client/foundation/forms/SharedForms.h"

#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/forms/Xt_sharecontrol.h"

namespace xh::client {

TForm_XT_ShareControl *Form_XT_ShareControl = nullptr;

void CreateSharedForms()
{
    if (!Form_XT_MyHint)
        Form_XT_MyHint = new TForm_XT_MyHint;
    if (!Form_XT_ShareControl)
        Form_XT_ShareControl = new TForm_XT_ShareControl;
    if (!Form_Importprocess)
        Form_Importprocess = new TForm_Importprocess;
}

void DestroySharedForms()
{
    delete Form_Importprocess;
    Form_Importprocess = nullptr;
    delete Form_XT_ShareControl;
    Form_XT_ShareControl = nullptr;
    delete Form_XT_MyHint;
    Form_XT_MyHint = nullptr;
}

} // namespace xh::client
