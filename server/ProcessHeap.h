#pragma once

namespace server {

// Settles how the program's memory allocator hands freed memory back.
//
// The programs link mimalloc as their allocator (it replaces malloc and free
// for every library in the process). The C library's own allocator spent
// about a third of the reload of a list of thousands of rows merging the
// small blocks that the previous list had freed. Here freed memory goes back
// to the system at once, so that a list read and closed does not stay in the
// program's resident memory.
//
// Call it first thing in main().
void settleProcessHeap();

// Whether a block that calloc just gave came from the program's allocator,
// not the C library's: false when the executable was linked so that the C
// library's malloc is found first.
bool heapIsMimalloc();

} // namespace server
