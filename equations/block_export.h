// How a distribution's header declares its rule blocks (QZ_RULES_EXPORT
// extern const qz::rules::Block kName;). The blocks are data of the model
// library; on Windows the library exports them and the programs that link
// to it import them, except a program that compiles the rule tables into
// itself (QZ_RULES_LOCAL: the host program, for its equation check).
#pragma once

#if defined(_WIN32)
#if defined(QZ_MODELS_BUILD)
#define QZ_RULES_EXPORT __declspec(dllexport)
#elif defined(QZ_RULES_LOCAL)
#define QZ_RULES_EXPORT
#else
#define QZ_RULES_EXPORT __declspec(dllimport)
#endif
#else
#define QZ_RULES_EXPORT __attribute__((visibility("default")))
#endif
