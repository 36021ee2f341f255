// The look shared by the progress form and the busy hint: no frame, 350 x 150, the
// colour of active captions, 234/255 opaque, rounded corners (20 x 20), centred on the
// screen, with one large white bold text in the middle.
#pragma once

class QLabel;
class QWidget;

namespace xh::client {

// Gives the form its look and makes its large text label StaticText1.
QLabel *ApplyHintFormLook(QWidget *form, const char *defaultText);
// Shows the form centred on its screen and paints it at once (the work that follows
// runs on the main thread, so no event loop paints it later).
void ShowHintForm(QWidget *form);

} // namespace xh::client
