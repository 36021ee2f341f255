/*
 * Registers one edit opener per owner kind, which passes the requested id to the picture window.
 */
#include "client/masterdata/pictures/PicturesRegistration.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/masterdata/pictures/Aa_picconfig.h"

namespace xh::client {

void RegisterPictureForms(FormRegistry &r)
{
    const auto pictures = [](int ownerKind) {
        // Captured by value: a reference would dangle once the outer lambda returns.
        return [ownerKind](const OpenRequest &q) {
            ShowPictureManager(ownerKind, q.id);
            return 0;
        };
    };
    r.addOpener(Openable::StaffPictures, {OpenMode::Edit}, pictures(0));
    r.addOpener(Openable::ProductPictures, {OpenMode::Edit}, pictures(1));
}

} // namespace xh::client
