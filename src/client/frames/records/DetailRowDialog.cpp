/*
 * Writes one detail row by edit or append, then fill and post, cancelling the pending row when the
 * post is refused or a DataSetError is thrown, and reloads the dialog after success.
 */
#include "client/frames/records/DetailRowDialog.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/records/MasterDialog.h"

#include "platform/dataset/ClientDataSet.h"

namespace xh::client {

bool WriteDetailRow(MasterDialogBase &dialog, xh::data::ClientDataSet *rows, int mode,
                    const std::function<void(xh::data::ClientDataSet &)> &fill)
{
    if (!rows || !rows->isActive())
        return false;
    try {
        if (mode != 0) {
            if (rows->isEmpty() || !rows->edit())
                return false;
        } else {
            // Covers the append alone: the scope has ended before fill and post run.
            xh::data::ProgrammaticInsertScope programmatic;
            if (!rows->append())
                return false;
        }
        fill(*rows);
        if (!rows->post()) {
            rows->cancel();
            return false;
        }
    } catch (const xh::data::DataSetError &e) {
        rows->cancel();
        ShowInfo(e.text());
        return false;
    }
    if (mode != 0) {
        dialog.LoadRecord(2);
    } else {
        // Set before the load, so LoadRecord already finds the dialog in new-record mode.
        dialog.EditMode = 0;
        dialog.LoadRecord(0);
    }
    return true;
}

} // namespace xh::client
