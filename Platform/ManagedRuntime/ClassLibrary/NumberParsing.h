// Text to number in the one culture the class library has, the invariant one (decimal point ".",
// group separator ",", signs "-" and "+", "Infinity", "-Infinity" and "NaN"): Int32, Int64,
// Single and Double Parse and TryParse with System.Globalization.NumberStyles, and the
// System.Globalization classes that name the culture (CultureInfo, NumberFormatInfo,
// NumberStyles, IFormatProvider). Every culture argument reads as the invariant culture, and the
// process locale is never consulted, so a text reads the same on every machine.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

extern ManagedClassRecord IFormatProvider_Class;
extern ManagedClassRecord CultureInfo_Class;
extern ManagedClassRecord NumberFormatInfo_Class;
extern ManagedClassRecord NumberStyles_Class;

enum NumberStyles : int32_t
{
    NumberStyles_None = 0,
    NumberStyles_AllowLeadingWhite = 1,
    NumberStyles_AllowTrailingWhite = 2,
    NumberStyles_AllowLeadingSign = 4,
    NumberStyles_AllowTrailingSign = 8,
    NumberStyles_AllowParentheses = 16,
    NumberStyles_AllowDecimalPoint = 32,
    NumberStyles_AllowThousands = 64,
    NumberStyles_AllowExponent = 128,
    NumberStyles_AllowCurrencySymbol = 256,
    NumberStyles_AllowHexSpecifier = 512,
    NumberStyles_Integer = 7,
    NumberStyles_HexNumber = 515,
    NumberStyles_Number = 111,
    NumberStyles_Float = 167,
    NumberStyles_Currency = 383,
    NumberStyles_Any = 511
};

// How a text failed to read as a number.
enum NumberParseStatus
{
    kNumberParsed,
    kNumberBadFormat,  // FormatException
    kNumberOverflow    // OverflowException: integer digits beyond the type, or a non-zero fraction
};

// The conversions behind Parse and TryParse, on UTF-16 units; the styles are checked by the callers.
NumberParseStatus ParseInt64Text(const ManagedChar* text, int32_t length, int32_t styles, int64_t minimum, int64_t maximum, int64_t& value);
// Correctly rounded (through std::from_chars); beyond the type's range the result is an infinity,
// below its smallest value a zero, each with the text's sign.
NumberParseStatus ParseDoubleText(const ManagedChar* text, int32_t length, int32_t styles, double& value);
NumberParseStatus ParseSingleText(const ManagedChar* text, int32_t length, int32_t styles, float& value);

// Parse(s), Parse(s, style), Parse(s, provider) and Parse(s, style, provider): the integer forms
// take NumberStyles.Integer by default, the floating forms Float | AllowThousands. A null text
// raises ArgumentNullException, a style outside NumberStyles (or AllowHexSpecifier with other
// flags than the white space ones, or on a floating type) ArgumentException, a text the style
// does not admit FormatException "Input string was not in a correct format.", an integer beyond
// the type OverflowException.
int32_t Int32_Parse(void*, ManagedString* s, const MethodRecord* method);
int32_t Int32_Parse_Style(void*, ManagedString* s, int32_t style, const MethodRecord* method);
int32_t Int32_Parse_Provider(void*, ManagedString* s, ManagedObjectHeader* provider, const MethodRecord* method);
int32_t Int32_Parse_StyleProvider(void*, ManagedString* s, int32_t style, ManagedObjectHeader* provider, const MethodRecord* method);
int64_t Int64_Parse(void*, ManagedString* s, const MethodRecord* method);
int64_t Int64_Parse_Style(void*, ManagedString* s, int32_t style, const MethodRecord* method);
int64_t Int64_Parse_Provider(void*, ManagedString* s, ManagedObjectHeader* provider, const MethodRecord* method);
int64_t Int64_Parse_StyleProvider(void*, ManagedString* s, int32_t style, ManagedObjectHeader* provider, const MethodRecord* method);
float Single_Parse(void*, ManagedString* s, const MethodRecord* method);
float Single_Parse_Style(void*, ManagedString* s, int32_t style, const MethodRecord* method);
float Single_Parse_Provider(void*, ManagedString* s, ManagedObjectHeader* provider, const MethodRecord* method);
float Single_Parse_StyleProvider(void*, ManagedString* s, int32_t style, ManagedObjectHeader* provider, const MethodRecord* method);
double Double_Parse(void*, ManagedString* s, const MethodRecord* method);
double Double_Parse_Style(void*, ManagedString* s, int32_t style, const MethodRecord* method);
double Double_Parse_Provider(void*, ManagedString* s, ManagedObjectHeader* provider, const MethodRecord* method);
double Double_Parse_StyleProvider(void*, ManagedString* s, int32_t style, ManagedObjectHeader* provider, const MethodRecord* method);
// TryParse(s, out result) and TryParse(s, style, provider, out result): false (result 0) where
// Parse would raise FormatException or OverflowException; a bad style still raises.
ManagedBool Int32_TryParse(void*, ManagedString* s, int32_t* result, const MethodRecord* method);
ManagedBool Int32_TryParse_Style(void*, ManagedString* s, int32_t style, ManagedObjectHeader* provider, int32_t* result, const MethodRecord* method);
ManagedBool Int64_TryParse(void*, ManagedString* s, int64_t* result, const MethodRecord* method);
ManagedBool Int64_TryParse_Style(void*, ManagedString* s, int32_t style, ManagedObjectHeader* provider, int64_t* result, const MethodRecord* method);
ManagedBool Single_TryParse(void*, ManagedString* s, float* result, const MethodRecord* method);
ManagedBool Single_TryParse_Style(void*, ManagedString* s, int32_t style, ManagedObjectHeader* provider, float* result, const MethodRecord* method);
ManagedBool Double_TryParse(void*, ManagedString* s, double* result, const MethodRecord* method);
ManagedBool Double_TryParse_Style(void*, ManagedString* s, int32_t style, ManagedObjectHeader* provider, double* result, const MethodRecord* method);

// CultureInfo.InvariantCulture and CurrentCulture (the same object), its Name (the empty text)
// and NumberFormat; NumberFormatInfo.InvariantInfo and CurrentInfo (the same object) and its
// NumberDecimalSeparator ".".
ManagedObjectHeader* CultureInfo_get_InvariantCulture(void*, const MethodRecord* method);
ManagedObjectHeader* NumberFormatInfo_get_InvariantInfo(void*, const MethodRecord* method);

// Adds Parse and TryParse to the primitive classes and builds the System.Globalization classes;
// called by the core library's definition after the core classes.
void DefineNumberParsingClasses(ManagedImage* image);
