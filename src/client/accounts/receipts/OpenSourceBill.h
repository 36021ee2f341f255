// The one way from an open item to the bill that made it lives with the catalogue of bill kinds
// (frames/bill/SourceBill.h), so that every window that lists open items reaches it.
#pragma once

#include "client/frames/bill/SourceBill.h"
