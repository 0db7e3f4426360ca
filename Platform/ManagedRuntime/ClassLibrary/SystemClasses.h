// Class-library services beyond the core records: the application domain with its
// unhandled-exception event, stack traces of the managed call stack, Type.InvokeMember, Type.GetCustomAttributes, and
// System.DateTime's members. Compiled code calls the functions below directly.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

class ManagedClassBuilder;

struct ManagedImage;

// ---- System.AppDomain and the unhandled-exception event (AppDomain.cpp) ----
extern ManagedClassRecord AppDomain_Class;
extern ManagedClassRecord UnhandledExceptionEventArgs_Class;
extern ManagedClassRecord UnhandledExceptionEventHandler_Class;

struct ManagedAppDomain : ManagedObjectHeader
{
    ManagedDelegate* m_UnhandledException;  // UnhandledExceptionEventHandler chain; read and swapped atomically
};

struct ManagedUnhandledExceptionEventArgs : ManagedObjectHeader
{
    ManagedObjectHeader* m_ExceptionObject;  // what was thrown; any object
    ManagedBool m_IsTerminating;
};
static_assert(offsetof(ManagedUnhandledExceptionEventArgs, m_ExceptionObject) == 16);

ManagedAppDomain* AppDomain_get_CurrentDomain(void*, const MethodRecord* method);
// Thread-safe like a field-like event: a compare-and-swap loop over the handler chain.
void AppDomain_add_UnhandledException(ManagedAppDomain* self, ManagedDelegate* handler, const MethodRecord* method);
void AppDomain_remove_UnhandledException(ManagedAppDomain* self, ManagedDelegate* handler, const MethodRecord* method);
void UnhandledExceptionEventArgs_ctor(ManagedUnhandledExceptionEventArgs* self, ManagedObjectHeader* exception, ManagedBool isTerminating,
                                      const MethodRecord* method);
ManagedObjectHeader* UnhandledExceptionEventArgs_get_ExceptionObject(ManagedUnhandledExceptionEventArgs* self, const MethodRecord* method);
ManagedBool UnhandledExceptionEventArgs_get_IsTerminating(ManagedUnhandledExceptionEventArgs* self, const MethodRecord* method);
void UnhandledExceptionEventHandler_Invoke(ManagedDelegate* self, ManagedObjectHeader* sender, ManagedUnhandledExceptionEventArgs* e,
                                           const MethodRecord* method);

// ---- System.Diagnostics.StackTrace and StackFrame, Exception.StackTrace (StackTrace.cpp) ----
extern ManagedClassRecord StackFrame_Class;
extern ManagedClassRecord StackTrace_Class;

// Compiled code carries no source locations: captured frames have no file name and line 0.
struct ManagedStackFrame : ManagedObjectHeader
{
    const MethodRecord* m_Method;  // null for a frame without a known method
    ManagedString* m_FileName;     // null when unknown
    int32_t m_LineNumber;
};
static_assert(offsetof(ManagedStackFrame, m_Method) == 16);

struct ManagedStackTrace : ManagedObjectHeader
{
    ManagedArray* m_Frames;  // StackFrame[], innermost first
};

ManagedStackFrame* NewStackFrame(const MethodRecord* method, ManagedString* fileName, int32_t lineNumber);
// The calling thread's managed frames, innermost first, without the innermost skipFrames frames
// (the frame of the compiled method that asks is the first).
ManagedStackTrace* CaptureStackTrace(int32_t skipFrames);
// new StackTrace(exception): the frames of its captured trace, none when it was never raised.
ManagedStackTrace* StackTraceOfException(ManagedException* exception);
int32_t StackTrace_get_FrameCount(ManagedStackTrace* self, const MethodRecord* method);
// Null for an index outside the frames.
ManagedStackFrame* StackTrace_GetFrame(ManagedStackTrace* self, int32_t index, const MethodRecord* method);
// A new StackFrame[] of the frames.
ManagedArray* StackTrace_GetFrames(ManagedStackTrace* self, const MethodRecord* method);
// The runtime has no reflection method objects: the method's record stands in for its MethodBase.
const MethodRecord* StackFrame_GetMethod(ManagedStackFrame* self, const MethodRecord* method);

// Exception(message, innerException).
void Exception_ctor_String_Exception(ManagedException* self, ManagedString* message, ManagedException* innerException,
                                     const MethodRecord* method);
// The text the exception carries, else its captured trace as "  at Namespace.Type.Method (Parameter, ...)"
// lines; null when it was never raised.
ManagedString* Exception_get_StackTrace(ManagedException* self, const MethodRecord* method);

// ---- System.Type.InvokeMember with System.Reflection.BindingFlags (Reflection.cpp) ----
extern ManagedClassRecord BindingFlags_Class;

enum BindingFlags : int32_t
{
    BindingFlags_Instance = 4,
    BindingFlags_Static = 8,
    BindingFlags_Public = 16,
    BindingFlags_NonPublic = 32,
    BindingFlags_InvokeMethod = 256
};

// Type.InvokeMember(name, flags, binder, target, args, modifiers, culture, namedParameters) for
// methods: the first method of that name among the instance and/or static methods of the type
// and its bases that has as many parameters as there are
// arguments and accepts each of them (a null argument for a reference-type parameter, a boxed
// value of the parameter's own class for a value type). Compiled code records no access level,
// so Public and NonPublic select the same members; neither selects none. Without InvokeMethod, or with a binder, modifiers,
// culture or named parameters: NotSupportedException. No method of that name and count:
// MissingMethodException "Method 'Type.name' not found."; some but none fitting:
// ArgumentException "Object of type 'A' cannot be converted to type 'P'." (ArgumentNullException
// for a null value argument); an instance method with a null target: NullReferenceException, with
// a target of another class: ArgumentException. An exception of the invoked method passes through
// unchanged (not wrapped in TargetInvocationException): the engine logs the script's own exception.
ManagedObjectHeader* Type_InvokeMember(ManagedObjectHeader* self, ManagedString* name, int32_t invokeAttr, ManagedObjectHeader* binder,
                                       ManagedObjectHeader* target, ManagedArray* args, ManagedArray* modifiers, ManagedObjectHeader* culture,
                                       ManagedArray* namedParameters, const MethodRecord* method);
// Type.GetCustomAttributes(inherit) and GetCustomAttributes(attributeType, inherit): the class's
// attribute objects made from its attribute data (GetClassCustomAttributes); a null attribute
// type raises ArgumentNullException, an object that is not a runtime type ArgumentException.
ManagedArray* Type_GetCustomAttributes(ManagedObjectHeader* self, ManagedBool inherit, const MethodRecord* method);
ManagedArray* Type_GetCustomAttributes_Type(ManagedObjectHeader* self, ManagedObjectHeader* attributeType, ManagedBool inherit,
                                            const MethodRecord* method);

// ---- System.Activator (Reflection.cpp) ----
extern ManagedClassRecord Activator_Class;

// A new object of the class through its parameterless constructor; a class that declares no
// constructor is only allocated, a value type without one is its zeroed value, boxed. Abstract
// classes and interfaces, and classes whose constructors all take parameters, raise
// MissingMethodException; an exception of the constructor passes through.
ManagedObjectHeader* CreateInstanceOfClass(ManagedClassRecord* klass);
// Activator.CreateInstance(type): CreateInstanceOfClass of the type's class; a null type raises
// ArgumentNullException, an object that is not a runtime type ArgumentException.
ManagedObjectHeader* Activator_CreateInstance(void*, ManagedObjectHeader* type, const MethodRecord* method);

// ---- System.DateTime and System.DateTimeKind (DateTime.cpp) ----
extern ManagedClassRecord DateTimeKind_Class;

// The value: 100 ns ticks since 0001-01-01 in the low 62 bits, the kind in the top two.
struct ManagedDateTime
{
    uint64_t dateData;
};
static_assert(sizeof(ManagedDateTime) == 8);

enum DateTimeKind : int32_t
{
    DateTimeKind_Unspecified = 0,
    DateTimeKind_Utc = 1,
    DateTimeKind_Local = 2
};

constexpr int64_t kDateTimeTicksPerSecond = 10000000;
constexpr int64_t kDateTimeMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

// Ticks outside 0..kDateTimeMaxTicks raise ArgumentOutOfRangeException, a kind outside the
// enumeration ArgumentException.
void DateTime_ctor_Int64(ManagedDateTime* self, int64_t ticks, const MethodRecord* method);
void DateTime_ctor_Int64_Kind(ManagedDateTime* self, int64_t ticks, int32_t kind, const MethodRecord* method);
// Year 1-9999, month 1-12, a day of the month, hour 0-23, minute and second 0-59; other parts
// raise ArgumentOutOfRangeException.
void DateTime_ctor_Parts(ManagedDateTime* self, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                         const MethodRecord* method);
void DateTime_ctor_Parts_Kind(ManagedDateTime* self, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                              int32_t second, int32_t kind, const MethodRecord* method);
int64_t DateTime_get_Ticks(ManagedDateTime* self, const MethodRecord* method);
int32_t DateTime_get_Kind(ManagedDateTime* self, const MethodRecord* method);
// The clock DateTime.Now reads: UTC ticks since 0001-01-01. Null (the default) is the system
// clock; tests set their own before scripts run.
using DateTimeClock = int64_t (*)();
void SetDateTimeClock(DateTimeClock clock);
// Now: the clock's instant in the current time zone, of kind Local (clamped to the range).
ManagedDateTime DateTime_get_Now(void*, const MethodRecord* method);
// AddMilliseconds(value): the value rounded to whole milliseconds, the kind kept; a result outside
// the range raises ArgumentOutOfRangeException.
ManagedDateTime DateTime_AddMilliseconds(ManagedDateTime* self, double milliseconds, const MethodRecord* method);
// The operators < and >= compare the ticks; the kinds are not looked at.
ManagedBool DateTime_op_LessThan(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method);
ManagedBool DateTime_op_GreaterThanOrEqual(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method);
// UTC stays; local and unspecified dates go through the current time zone, clamped to the range.
ManagedDateTime DateTime_ToUniversalTime(ManagedDateTime* self, const MethodRecord* method);
// ToString(): the invariant culture's general form "MM/dd/yyyy HH:mm:ss" (the kind is not shown).
ManagedString* DateTime_ToString(ManagedDateTime* self, const MethodRecord* method);

// ---- System.TimeSpan (TimeSpan.cpp) and DateTime's calendar and arithmetic (DateTime.cpp) ----
extern ManagedClassRecord TimeSpan_Class;
extern ManagedClassRecord DayOfWeek_Class;

struct ManagedTimeSpan
{
    int64_t ticks;
};
static_assert(sizeof(ManagedTimeSpan) == 8);

constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerDay = 86400 * kDateTimeTicksPerSecond;

void TimeSpan_ctor_Ticks(ManagedTimeSpan* self, int64_t ticks, const MethodRecord* method);
// (hours, minutes, seconds) and (days, hours, minutes, seconds): a total beyond the range raises
// ArgumentOutOfRangeException.
void TimeSpan_ctor_HMS(ManagedTimeSpan* self, int32_t hours, int32_t minutes, int32_t seconds, const MethodRecord* method);
void TimeSpan_ctor_DHMS(ManagedTimeSpan* self, int32_t days, int32_t hours, int32_t minutes, int32_t seconds, const MethodRecord* method);
int64_t TimeSpan_get_Ticks(ManagedTimeSpan* self, const MethodRecord* method);
// The whole parts (each with the span's sign) and the totals in each unit.
int32_t TimeSpan_get_Days(ManagedTimeSpan* self, const MethodRecord* method);
int32_t TimeSpan_get_Hours(ManagedTimeSpan* self, const MethodRecord* method);
int32_t TimeSpan_get_Minutes(ManagedTimeSpan* self, const MethodRecord* method);
int32_t TimeSpan_get_Seconds(ManagedTimeSpan* self, const MethodRecord* method);
int32_t TimeSpan_get_Milliseconds(ManagedTimeSpan* self, const MethodRecord* method);
double TimeSpan_get_TotalDays(ManagedTimeSpan* self, const MethodRecord* method);
double TimeSpan_get_TotalHours(ManagedTimeSpan* self, const MethodRecord* method);
double TimeSpan_get_TotalMinutes(ManagedTimeSpan* self, const MethodRecord* method);
double TimeSpan_get_TotalSeconds(ManagedTimeSpan* self, const MethodRecord* method);
double TimeSpan_get_TotalMilliseconds(ManagedTimeSpan* self, const MethodRecord* method);
// FromDays, FromHours, FromMinutes, FromSeconds and FromMilliseconds: the value rounded to whole
// milliseconds; NaN raises ArgumentException, a value beyond the range OverflowException.
ManagedTimeSpan TimeSpan_FromDays(void*, double value, const MethodRecord* method);
ManagedTimeSpan TimeSpan_FromHours(void*, double value, const MethodRecord* method);
ManagedTimeSpan TimeSpan_FromMinutes(void*, double value, const MethodRecord* method);
ManagedTimeSpan TimeSpan_FromSeconds(void*, double value, const MethodRecord* method);
ManagedTimeSpan TimeSpan_FromMilliseconds(void*, double value, const MethodRecord* method);
// "[-][d.]hh:mm:ss[.fffffff]".
ManagedString* TimeSpan_ToString(ManagedTimeSpan* self, const MethodRecord* method);
// Builds TimeSpan; called by DefineSystemClasses before DateTime, whose arithmetic returns it.
void DefineTimeSpanClass(ManagedImage* image);

// UtcNow: the clock's instant, of kind Utc.
ManagedDateTime DateTime_get_UtcNow(void*, const MethodRecord* method);
// The calendar parts of the value as it stands (no zone conversion); DayOfWeek 0 is Sunday,
// DayOfYear 1 is the first of January (366 the last day of a leap year).
int32_t DateTime_get_Year(ManagedDateTime* self, const MethodRecord* method);
int32_t DateTime_get_Month(ManagedDateTime* self, const MethodRecord* method);
int32_t DateTime_get_Day(ManagedDateTime* self, const MethodRecord* method);
int32_t DateTime_get_DayOfYear(ManagedDateTime* self, const MethodRecord* method);
int32_t DateTime_get_DayOfWeek(ManagedDateTime* self, const MethodRecord* method);
int32_t DateTime_get_Hour(ManagedDateTime* self, const MethodRecord* method);
int32_t DateTime_get_Minute(ManagedDateTime* self, const MethodRecord* method);
int32_t DateTime_get_Second(ManagedDateTime* self, const MethodRecord* method);
int32_t DateTime_get_Millisecond(ManagedDateTime* self, const MethodRecord* method);
// The date at midnight, the kind kept.
ManagedDateTime DateTime_get_Date(ManagedDateTime* self, const MethodRecord* method);
// AddDays, AddHours, AddMinutes and AddSeconds round to whole milliseconds as AddMilliseconds
// does; AddTicks and Add(TimeSpan) are exact. A result outside the range raises
// ArgumentOutOfRangeException; the kind is kept.
ManagedDateTime DateTime_AddDays(ManagedDateTime* self, double days, const MethodRecord* method);
ManagedDateTime DateTime_AddHours(ManagedDateTime* self, double hours, const MethodRecord* method);
ManagedDateTime DateTime_AddMinutes(ManagedDateTime* self, double minutes, const MethodRecord* method);
ManagedDateTime DateTime_AddSeconds(ManagedDateTime* self, double seconds, const MethodRecord* method);
ManagedDateTime DateTime_AddTicks(ManagedDateTime* self, int64_t ticks, const MethodRecord* method);
ManagedDateTime DateTime_Add(ManagedDateTime* self, ManagedTimeSpan span, const MethodRecord* method);
// The difference of the ticks (the kinds are not looked at).
ManagedTimeSpan DateTime_op_Subtraction(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method);
ManagedDateTime DateTime_op_SubtractionSpan(void*, ManagedDateTime left, ManagedTimeSpan right, const MethodRecord* method);
ManagedDateTime DateTime_op_Addition(void*, ManagedDateTime left, ManagedTimeSpan right, const MethodRecord* method);
ManagedBool DateTime_op_Equality(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method);
ManagedBool DateTime_op_Inequality(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method);
ManagedBool DateTime_op_GreaterThan(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method);
ManagedBool DateTime_op_LessThanOrEqual(void*, ManagedDateTime left, ManagedDateTime right, const MethodRecord* method);
// Parse(text): ToString's form "MM/dd/yyyy HH:mm:ss" (one- or two-digit month, day, hour, minute
// and second; the time may be left out, meaning midnight), white space around it allowed; of kind
// Unspecified. Anything else raises FormatException "String was not recognized as a valid
// DateTime.", null ArgumentNullException. TryParse answers false (and MinValue) instead.
ManagedDateTime DateTime_Parse(void*, ManagedString* text, const MethodRecord* method);
ManagedBool DateTime_TryParse(void*, ManagedString* text, ManagedDateTime* result, const MethodRecord* method);
// Adds DateTime's ToString to its class as it is defined with the core classes.
void DefineDateTimeTextMembers(ManagedClassBuilder& builder);

// ---- System.Globalization.UnicodeCategory and System.Char's categories (CharCategories.cpp) ----
extern ManagedClassRecord UnicodeCategory_Class;

enum UnicodeCategory : int32_t
{
    UnicodeCategory_UppercaseLetter = 0,
    UnicodeCategory_LowercaseLetter,
    UnicodeCategory_TitlecaseLetter,
    UnicodeCategory_ModifierLetter,
    UnicodeCategory_OtherLetter,
    UnicodeCategory_NonSpacingMark,
    UnicodeCategory_SpacingCombiningMark,
    UnicodeCategory_EnclosingMark,
    UnicodeCategory_DecimalDigitNumber,
    UnicodeCategory_LetterNumber,
    UnicodeCategory_OtherNumber,
    UnicodeCategory_SpaceSeparator,
    UnicodeCategory_LineSeparator,
    UnicodeCategory_ParagraphSeparator,
    UnicodeCategory_Control,
    UnicodeCategory_Format,
    UnicodeCategory_Surrogate,
    UnicodeCategory_PrivateUse,
    UnicodeCategory_ConnectorPunctuation,
    UnicodeCategory_DashPunctuation,
    UnicodeCategory_OpenPunctuation,
    UnicodeCategory_ClosePunctuation,
    UnicodeCategory_InitialQuotePunctuation,
    UnicodeCategory_FinalQuotePunctuation,
    UnicodeCategory_OtherPunctuation,
    UnicodeCategory_MathSymbol,
    UnicodeCategory_CurrencySymbol,
    UnicodeCategory_ModifierSymbol,
    UnicodeCategory_OtherSymbol,
    UnicodeCategory_OtherNotAssigned
};

// The general category of one UTF-16 unit by the platform's Unicode data (ICU); a lone surrogate
// is Surrogate. IsLetter: the five letter categories; IsDigit: DecimalDigitNumber.
int32_t Char_GetUnicodeCategory(void*, ManagedChar c, const MethodRecord* method);
ManagedBool Char_IsLetter(void*, ManagedChar c, const MethodRecord* method);
ManagedBool Char_IsDigit(void*, ManagedChar c, const MethodRecord* method);
ManagedBool Char_IsLetterOrDigit(void*, ManagedChar c, const MethodRecord* method);

// Builds the classes above and attaches their members to the core records (Exception, Type,
// DateTime); called by the core library's definition after the core and exception classes.
void DefineSystemClasses(ManagedImage* image);

// ---- System.ObsoleteAttribute (ObsoleteAttribute.cpp) ----
// System.Action`1: one argument, no result (one record for every argument type).
extern ManagedClassRecord Action1_Class;
void Action1_Invoke(ManagedDelegate* self, ManagedObjectHeader* argument, const MethodRecord* method);

extern ManagedClassRecord ObsoleteAttribute_Class;

struct ManagedObsoleteAttribute : ManagedObjectHeader
{
    ManagedString* _message;
    ManagedBool _error;
};
static_assert(offsetof(ManagedObsoleteAttribute, _message) == 16);

// ObsoleteAttribute(), (message) and (message, error); Message and IsError read them back.
void ObsoleteAttribute_ctor(ManagedObsoleteAttribute* self, const MethodRecord* method);
void ObsoleteAttribute_ctor_Message(ManagedObsoleteAttribute* self, ManagedString* message, const MethodRecord* method);
void ObsoleteAttribute_ctor_MessageError(ManagedObsoleteAttribute* self, ManagedString* message, ManagedBool error, const MethodRecord* method);
ManagedString* ObsoleteAttribute_get_Message(ManagedObsoleteAttribute* self, const MethodRecord* method);
ManagedBool ObsoleteAttribute_get_IsError(ManagedObsoleteAttribute* self, const MethodRecord* method);

// ---- System.Runtime.Serialization.SerializationInfo (SerializationInfo.cpp) ----
extern ManagedClassRecord SerializationInfo_Class;

// Parallel arrays of the members' names, values and the types they were added as, of which the
// first m_currMember are in use (they grow by doubling).
struct ManagedSerializationInfo : ManagedObjectHeader
{
    ManagedArray* m_members;  // string[]
    ManagedArray* m_data;     // object[]
    ManagedArray* m_types;    // Type[]
    int32_t m_currMember;
    ManagedString* m_fullTypeName;
    ManagedObjectHeader* objectType;  // System.Type
};

// SerializationInfo(type): a null type raises ArgumentNullException; the full type name is the
// type's full name.
void SerializationInfo_ctor(ManagedSerializationInfo* self, ManagedObjectHeader* type, const MethodRecord* method);
// AddValue(name, value): a null name raises ArgumentNullException, a name added before
// SerializationException "Cannot add the same member twice to a SerializationInfo object.".
void SerializationInfo_AddValue(ManagedSerializationInfo* self, ManagedString* name, ManagedObjectHeader* value, const MethodRecord* method);
// GetValue(name, type): the value added under the name; SerializationException "Member '<name>'
// was not found." when there is none, InvalidCastException when it is not of the type.
ManagedObjectHeader* SerializationInfo_GetValue(ManagedSerializationInfo* self, ManagedString* name, ManagedObjectHeader* type,
                                                const MethodRecord* method);
int32_t SerializationInfo_get_MemberCount(ManagedSerializationInfo* self, const MethodRecord* method);
ManagedString* SerializationInfo_get_FullTypeName(ManagedSerializationInfo* self, const MethodRecord* method);
ManagedObjectHeader* SerializationInfo_get_ObjectType(ManagedSerializationInfo* self, const MethodRecord* method);

// System.Runtime.Serialization.StreamingContext (SerializationInfo.cpp): where serialized data
// comes from or goes to; the class library keeps it and gives it no meaning.
extern ManagedClassRecord StreamingContext_Class;
struct ManagedStreamingContext
{
    ManagedObjectHeader* m_additionalContext;
    int32_t m_state;  // StreamingContextStates
};

// The body of System.Exception's serialization constructor (info, context): "ClassName",
// "Message", "InnerException" and "HResult" from the info. A null info raises
// ArgumentNullException; a missing member SerializationException, one of another type
// InvalidCastException (SerializationInfo.GetValue).
void Exception_ctor_SerializationInfo_StreamingContext(ManagedException* self, ManagedSerializationInfo* info, ManagedStreamingContext context,
                                                       const MethodRecord* method);
