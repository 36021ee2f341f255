// Ending the program from a dialog ("退出系统" and the like): the dialogs call
// EndProgram(); tests install a handler that only notes it, since ending the event
// loops of a test process would end every later loop too.
#pragma once

#include <functional>

namespace xh::client {

// Closes every top-level window and leaves the event loop with code 0.
void EndProgram();
bool ProgramEndRequested();
void ResetProgramEnd();
// Replaces what EndProgram does after noting the request; an empty handler restores it.
void SetProgramEndHandler(std::function<void()> handler);

} // namespace xh::client
