// QZ_ADDRESS_SANITIZER is defined in a build with AddressSanitizer, whose
// allocator pads and keeps back blocks and whose shadow memory takes far more
// address space than the program uses: a test that reads the process's size,
// or runs the program under an address-space limit, is left out there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QZ_ADDRESS_SANITIZER 1
#endif
#endif
