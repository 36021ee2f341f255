// The picture window (图片管理) in the form registry: the window of the pictures of a staff
// member (Openable::StaffPictures) and of a product (Openable::ProductPictures), opened by
// the owner's id, so that the product windows and pickers need nothing of this library.
#pragma once

namespace xh::client {

class FormRegistry;

void RegisterPictureForms(FormRegistry &r);

} // namespace xh::client
