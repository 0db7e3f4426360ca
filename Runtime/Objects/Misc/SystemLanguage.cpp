#include "Runtime/Objects/Misc/SystemLanguage.h"

namespace
{
    const char* const kISOCodes[40] = {
        "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl",
        "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is",
        "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
        "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi"};
}

const char* SystemLanguageToISOCode(int32_t language)
{
    return language >= 0 && language < 40 ? kISOCodes[language] : "";
}
