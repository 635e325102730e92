// QZ_HOST_API marks what the host runtime library exports: its classes (with
// their constructors, virtual tables and members) and its free functions.
// Windows: exported while the runtime itself is built (QZ_HOST_BUILD),
// imported by everything that links to it. Elsewhere: default visibility.
#pragma once

#if defined(_WIN32)
#if defined(QZ_HOST_BUILD)
#define QZ_HOST_API __declspec(dllexport)
#else
#define QZ_HOST_API __declspec(dllimport)
#endif
#else
#define QZ_HOST_API __attribute__((visibility("default")))
#endif
