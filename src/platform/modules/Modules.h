// Parts of the client that stand on large libraries of their own (the web engine behind the
// navigation page, the sound of a new notice, barcodes, spreadsheet files, the secret store,
// ...) are modules: shared objects of ours that the program loads the first time the part is
// used. Linked into the program, their libraries were loaded, relocated and initialised at
// every start, before the login dialog could show, also by the starts that never use them.
//
// A module has one entry, a function with C linkage. It is looked for beside the program
// first (where an installation puts it), then where this build put it; the build path comes
// from xh_use_module (cmake/XhHelpers.cmake) as a compile definition of the library using it.
#pragma once

#include <QtGlobal>

namespace xh::platform {

// The entry `symbol` of the module built at `builtPath`, loaded the first time it is asked
// for and kept loaded; null when the module cannot be loaded or lacks the entry (a warning
// says so, once). Safe from any thread.
QFunctionPointer ModuleEntry(const char *builtPath, const char *symbol);

template <class Fn>
Fn ModuleEntryAs(const char *builtPath, const char *symbol)
{
    return reinterpret_cast<Fn>(ModuleEntry(builtPath, symbol));
}

} // namespace xh::platform
