// The small state images of the picture lists: 0 done or matched (green), 1 failed or not
// matched (red), 2 waiting (amber).
#pragma once

#include <QIcon>

namespace xh::client {

QIcon DocStateIcon(int image);

} // namespace xh::client
