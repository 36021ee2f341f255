// The memory a thread that runs calls on a database works in, taken once.
#pragma once

namespace xh::server {

// Called by a thread before each lease of a connection (ConnectionPool::acquire); only the
// first call of each thread does anything. A connection's page cache fills over its first
// calls, a few pages at a time, and every time the thread's allocator pool grows for them it
// asks the system for more (a system call, then a page fault for each page touched): on a
// virtual machine that costs more than a short call's own statements. Here the pool grows
// once, by about as much as a connection's page cache holds, in pieces it serves itself,
// each page written; the pieces are freed again but the last, which stays for the thread's
// life so that what was freed below it is not handed back to the system by the next free.
// The quiet hand-back of a server that owns its process (malloc_trim) may still give it back.
void takeWorkingMemory();

} // namespace xh::server
