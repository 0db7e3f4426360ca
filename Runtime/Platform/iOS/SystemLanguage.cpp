#include "Runtime/Platform/iOS/SystemLanguage.h"
#include <cstring>
#include "Runtime/Platform/iOS/ShellInterface/ShellDeviceQueries.h"

namespace
{
    struct LanguageEntry
    {
        const char* code;
        int32_t number;
    };

    const LanguageEntry kLanguages[] = {
        {"af", 0}, {"ar", 1}, {"eu", 2}, {"be", 3}, {"bg", 4}, {"ca", 5}, {"zh", 6}, {"zh-Hans", 40},
        {"zh-Hant", 41}, {"zh-HK", 41}, {"hr", 31}, {"cs", 7}, {"da", 8}, {"nl", 9}, {"en", 10}, {"et", 11},
        {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15}, {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18},
        {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21}, {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25},
        {"no", 26}, {"nb", 26}, {"pl", 27}, {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sr", 31}, {"sk", 32},
        {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
    };
    static_assert(sizeof(kLanguages) / sizeof(kLanguages[0]) == 47, "the language table has 47 entries");

    // Main thread only, so no lock.
    int32_t gSystemLanguage = -1;
}

int32_t SystemLanguageFromCode(const char* code)
{
    if (code == nullptr)
        return kSystemLanguageUnknown;
    for (const LanguageEntry& entry : kLanguages)
        if (strcmp(entry.code, code) == 0)
            return entry.number;
    // Two-letter pass; a code shorter than two characters matches nothing.
    if (strlen(code) < 2)
        return kSystemLanguageUnknown;
    for (const LanguageEntry& entry : kLanguages)
        if (strncmp(entry.code, code, 2) == 0)
            return entry.number;
    return kSystemLanguageUnknown;
}

int32_t LookupSystemLanguage()
{
    if (gSystemLanguage != -1)
        return gSystemLanguage;
    const char* language = ShellGetPreferredLanguage();
    gSystemLanguage = language == nullptr ? int32_t(kSystemLanguageUnknown) : SystemLanguageFromCode(language);
    return gSystemLanguage;
}

void ResetSystemLanguageForTests()
{
    gSystemLanguage = -1;
}
