#include "workingmemory.h"

#include <cstdlib>

namespace xh::server {

namespace {

// Below the allocator's threshold for a mapping of its own (128 KB by default, 256 KB as
// xhserver sets it), so that the thread's pool serves every piece.
constexpr int kPiece = 64 * 1024;
// A connection's page cache (SQLite's default of 2,000 KB in pages of 4 KB and their
// headers) and what a call allocates beside it.
constexpr int kWorkingMemory = 3 * 1024 * 1024;

// The last piece, kept above the freed ones until the thread ends.
struct KeptTop {
    void *piece = nullptr;
    ~KeptTop() { std::free(piece); }
};

} // namespace

void takeWorkingMemory()
{
    thread_local KeptTop top;
    if (top.piece)
        return;
    constexpr int pieces = kWorkingMemory / kPiece;
    void *taken[pieces];
    int n = 0;
    for (; n < pieces; ++n) {
        taken[n] = std::malloc(kPiece);
        if (!taken[n])
            break;
        // Every page written now (through volatile: a write the compiler may not fold into a
        // calloc, which would leave fresh pages untouched).
        volatile char *bytes = static_cast<char *>(taken[n]);
        for (int at = 0; at < kPiece; at += 4096)
            bytes[at] = 0;
    }
    // The last piece is the highest (fresh pieces come from the top of the pool): it stays.
    if (n == 0)
        return;
    top.piece = taken[--n];
    for (int i = 0; i < n; ++i)
        std::free(taken[i]);
}

} // namespace xh::server
