// Placeholder until the family's reply parsers have their harness.
#include "commun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) {
    return 0;
}
