#include "server/ProcessHeap.h"

#include <cstdlib>

#if defined(MAMMO_WITH_MIMALLOC)
#include <mimalloc.h>
#endif

namespace server {

void settleProcessHeap() {
#if defined(MAMMO_WITH_MIMALLOC)
    // Freed memory is given back to the system at once rather than after a
    // delay: the resident memory after a list is closed is then what the
    // open windows hold. (Keeping it for a moment spares a list read again
    // straight away some page faults, but leaves a closed list of 100 000
    // rows in the resident memory, 80 MB, until the program next allocates.)
    mi_option_set(mi_option_decommit_delay, 0);
#endif
}

bool heapIsMimalloc() {
#if defined(MAMMO_WITH_MIMALLOC)
    void* block = std::calloc(1, 64);
    const bool ours = mi_is_in_heap_region(block);
    std::free(block);
    return ours;
#else
    return false;
#endif
}

} // namespace server
