// The account set's settings (server table xt_accountset, one row per key) copied into
// the sign-in state, the company data refreshed, and the main window's caption.
#pragma once

class QWidget;

namespace xh::client {

// Sets every account-set setting of the sign-in state to its default: page size 30 (the
// server's own when the account set has none), 2 decimals for amounts, 3 for areas, every
// flag false and every text empty.
void ResetAccountSetSettings();

// Reads all rows of xt_accountset (highest accountsetid first, so that of two rows of a
// key the lowest id wins) into the sign-in state. A key the account set lacks takes its
// default, never the value of the account set opened before; a value that is not an
// integer where one is expected takes the default as well. When the rows cannot be read
// no setting changes. Then the company data from XT_GetUserInfo (silently kept on
// failure) and the caption of the main window: softname, or the application title when
// softname is blank.
void LoadAccountSetConfig(QWidget *mainWindow);

} // namespace xh::client
