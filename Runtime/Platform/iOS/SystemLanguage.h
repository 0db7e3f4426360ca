// The user's preferred language as the engine's language number (42 for a language outside the
// table).
#pragma once
#include <cstdint>

enum { kSystemLanguageUnknown = 42 };

int32_t SystemLanguageFromCode(const char* code);
// Computed once from the shell's preferred language and remembered.
int32_t LookupSystemLanguage();
// Test control: forget the remembered value.
void ResetSystemLanguageForTests();
