// System.Char's Unicode categories (GetUnicodeCategory, IsLetter, IsDigit, IsLetterOrDigit) over
// ICU's character data, and System.Globalization.UnicodeCategory.
#include <unicode/uchar.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/RuntimeInternal.h"

ManagedClassRecord UnicodeCategory_Class;

namespace
{
    // ICU's general categories (UCharCategory order) as the managed enumeration's values.
    constexpr int32_t kFromICU[U_CHAR_CATEGORY_COUNT] = {
        UnicodeCategory_OtherNotAssigned,        UnicodeCategory_UppercaseLetter,      UnicodeCategory_LowercaseLetter,
        UnicodeCategory_TitlecaseLetter,         UnicodeCategory_ModifierLetter,       UnicodeCategory_OtherLetter,
        UnicodeCategory_NonSpacingMark,          UnicodeCategory_EnclosingMark,        UnicodeCategory_SpacingCombiningMark,
        UnicodeCategory_DecimalDigitNumber,      UnicodeCategory_LetterNumber,         UnicodeCategory_OtherNumber,
        UnicodeCategory_SpaceSeparator,          UnicodeCategory_LineSeparator,        UnicodeCategory_ParagraphSeparator,
        UnicodeCategory_Control,                 UnicodeCategory_Format,               UnicodeCategory_PrivateUse,
        UnicodeCategory_Surrogate,               UnicodeCategory_DashPunctuation,      UnicodeCategory_OpenPunctuation,
        UnicodeCategory_ClosePunctuation,        UnicodeCategory_ConnectorPunctuation, UnicodeCategory_OtherPunctuation,
        UnicodeCategory_MathSymbol,              UnicodeCategory_CurrencySymbol,       UnicodeCategory_ModifierSymbol,
        UnicodeCategory_OtherSymbol,             UnicodeCategory_InitialQuotePunctuation, UnicodeCategory_FinalQuotePunctuation,
    };

    ManagedClassRecord* const s_CharParameter[] = {&Char_Class};
    MethodRecord s_GetUnicodeCategory =
        WithParameterClasses(MakeMethod<&Char_GetUnicodeCategory>("GetUnicodeCategory", kMethodStatic, &UnicodeCategory_Class), s_CharParameter);
    MethodRecord s_IsLetter = WithParameterClasses(MakeMethod<&Char_IsLetter>("IsLetter", kMethodStatic, &Boolean_Class), s_CharParameter);
    MethodRecord s_IsDigit = WithParameterClasses(MakeMethod<&Char_IsDigit>("IsDigit", kMethodStatic, &Boolean_Class), s_CharParameter);
    MethodRecord s_IsLetterOrDigit =
        WithParameterClasses(MakeMethod<&Char_IsLetterOrDigit>("IsLetterOrDigit", kMethodStatic, &Boolean_Class), s_CharParameter);
}

int32_t Char_GetUnicodeCategory(void*, ManagedChar c, const MethodRecord*)
{
    // A lone UTF-16 unit: surrogates are their own category.
    const int8_t category = u_charType(UChar32(c));
    return category >= 0 && category < U_CHAR_CATEGORY_COUNT ? kFromICU[category] : UnicodeCategory_OtherNotAssigned;
}

ManagedBool Char_IsLetter(void*, ManagedChar c, const MethodRecord*)
{
    return Char_GetUnicodeCategory(nullptr, c, nullptr) <= UnicodeCategory_OtherLetter ? 1 : 0;
}

ManagedBool Char_IsDigit(void*, ManagedChar c, const MethodRecord*)
{
    return Char_GetUnicodeCategory(nullptr, c, nullptr) == UnicodeCategory_DecimalDigitNumber ? 1 : 0;
}

ManagedBool Char_IsLetterOrDigit(void*, ManagedChar c, const MethodRecord*)
{
    return Char_IsLetter(nullptr, c, nullptr) != 0 || Char_IsDigit(nullptr, c, nullptr) != 0 ? 1 : 0;
}

void DefineCharCategoryClasses(ManagedImage* image)
{
    static const ManagedEnumMember kMembers[] = {
        {"UppercaseLetter", UnicodeCategory_UppercaseLetter},
        {"LowercaseLetter", UnicodeCategory_LowercaseLetter},
        {"TitlecaseLetter", UnicodeCategory_TitlecaseLetter},
        {"ModifierLetter", UnicodeCategory_ModifierLetter},
        {"OtherLetter", UnicodeCategory_OtherLetter},
        {"NonSpacingMark", UnicodeCategory_NonSpacingMark},
        {"SpacingCombiningMark", UnicodeCategory_SpacingCombiningMark},
        {"EnclosingMark", UnicodeCategory_EnclosingMark},
        {"DecimalDigitNumber", UnicodeCategory_DecimalDigitNumber},
        {"LetterNumber", UnicodeCategory_LetterNumber},
        {"OtherNumber", UnicodeCategory_OtherNumber},
        {"SpaceSeparator", UnicodeCategory_SpaceSeparator},
        {"LineSeparator", UnicodeCategory_LineSeparator},
        {"ParagraphSeparator", UnicodeCategory_ParagraphSeparator},
        {"Control", UnicodeCategory_Control},
        {"Format", UnicodeCategory_Format},
        {"Surrogate", UnicodeCategory_Surrogate},
        {"PrivateUse", UnicodeCategory_PrivateUse},
        {"ConnectorPunctuation", UnicodeCategory_ConnectorPunctuation},
        {"DashPunctuation", UnicodeCategory_DashPunctuation},
        {"OpenPunctuation", UnicodeCategory_OpenPunctuation},
        {"ClosePunctuation", UnicodeCategory_ClosePunctuation},
        {"InitialQuotePunctuation", UnicodeCategory_InitialQuotePunctuation},
        {"FinalQuotePunctuation", UnicodeCategory_FinalQuotePunctuation},
        {"OtherPunctuation", UnicodeCategory_OtherPunctuation},
        {"MathSymbol", UnicodeCategory_MathSymbol},
        {"CurrencySymbol", UnicodeCategory_CurrencySymbol},
        {"ModifierSymbol", UnicodeCategory_ModifierSymbol},
        {"OtherSymbol", UnicodeCategory_OtherSymbol},
        {"OtherNotAssigned", UnicodeCategory_OtherNotAssigned},
    };
    ManagedClassBuilder(image, UnicodeCategory_Class, "System.Globalization", "UnicodeCategory", &Enum_Class, 0)
        .Enum(&Int32_Class)
        .EnumMembers(kMembers)
        .TypeAttributes(kTypeAttrSerializable);
    // Char is defined with the core classes; its category members join it here.
    for (MethodRecord* method : {&s_GetUnicodeCategory, &s_IsLetter, &s_IsDigit, &s_IsLetterOrDigit})
        ManagedRuntimeInternal::AttachMethod(Char_Class, *method);
}
