// The one switch for the SSE2 ways of the runtime and the programs: HAVE_SSE2 is defined, and the
// SSE2 operations declared, where the machine has SSE2. Each SSE2 way (named _sse2) has a scalar
// twin (named _scalar) that gives the same results on any machine.
#pragma once

#if defined(__SSE2__)
#define HAVE_SSE2
#include <emmintrin.h>
#endif
