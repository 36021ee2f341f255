// The save of a dialog that edits one row of its caller's detail rows (a customer's
// addresses, a product's price ranges): the current row (mode 1) or a new one appended
// (mode 0) takes what fill writes and is posted; a refused post is cancelled, a value the
// rows refuse is told in their words. Then the dialog shows the row again (mode 1) or goes on
// with a blank new one (mode 0, EditMode 0), so that a following 保存退出 appends again instead
// of overwriting the row just added.
#pragma once

#include <functional>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class MasterDialogBase;

// False when nothing was written (no open rows, no current row to change, a refused post).
bool WriteDetailRow(MasterDialogBase &dialog, xh::data::ClientDataSet *rows, int mode,
                    const std::function<void(xh::data::ClientDataSet &)> &fill);

} // namespace xh::client
