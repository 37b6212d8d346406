#pragma once
// Hands memory the allocator holds but no longer uses back to the system.

namespace hd {

// Worth it after a large short-lived structure (a parsed file) is gone: glibc keeps
// freed pages below live allocations otherwise, so resident memory only ever grows
// with each level built. Elsewhere it does nothing.
void returnFreeMemory();

}  // namespace hd
