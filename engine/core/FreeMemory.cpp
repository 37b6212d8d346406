/*
 * Trims the glibc heap, and compiles to an empty function elsewhere.
 */
#include "engine/core/FreeMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hd {

void returnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace hd
