// The forms that live from login to the end of the program besides the main window:
// the busy hint, the shared image lists and the progress form. Start-up makes them after
// a successful login, in that order, right after the main window.
#pragma once

namespace xh::client {

class TForm_XT_ShareControl;

// Makes Form_XT_MyHint, Form_XT_ShareControl and Form_Importprocess (those not made yet).
void CreateSharedForms();
// Frees them; called when the program ends (and by tests).
void DestroySharedForms();

// The shared image lists; nullptr before CreateSharedForms().
extern TForm_XT_ShareControl *Form_XT_ShareControl;

} // namespace xh::client
