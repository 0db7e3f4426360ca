#include "ScriptApi/Logging/StackTraceUtility.h"
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord StackTraceUtility_Class;

    namespace
    {
        std::atomic<uint8_t> s_CctorFlag;
        std::atomic<uint8_t> s_FormatFlag;
        std::atomic<uint8_t> s_SystemFrameFlag;
        std::atomic<uint8_t> s_PostprocessFlag;
        std::atomic<uint8_t> s_ExtractStringFlag;

        StackTraceUtility_Statics* Statics() { return static_cast<StackTraceUtility_Statics*>(StackTraceUtility_Class.staticFields); }

        template<class Slot>
        ManagedString* Literal(Slot slot) { return MetadataSlotValue<ManagedString>(slot); }

        ManagedStringBuilder* NewBuilder()
        {
            // The class library's builder has no capacity constructor yet; it grows on demand.
            ManagedStringBuilder* builder = reinterpret_cast<ManagedStringBuilder*>(NewManagedObject(&StringBuilder_Class));
            StringBuilder_ctor(builder, nullptr);
            return builder;
        }

        void Append(ManagedStringBuilder* builder, ManagedString* text) { StringBuilder_Append(builder, text, nullptr); }

        void AppendName(ManagedStringBuilder* builder, const char* name)
        {
            if (name != nullptr && name[0] != '\0')
                Append(builder, StringFromUtf8(name));
        }

        bool IsEmpty(ManagedString* text) { return text == nullptr || text->length == 0; }

        // Frames inside the logging and assertion classes carry no location.
        bool IsExcludedType(ManagedClassRecord* type)
        {
            ManagedString* engineNamespace = Literal(kSlot_StackTraceUtilityExcludedNamespace);
            if (StringEqualsUtf8(engineNamespace, type->namespaze))
                return StringEqualsUtf8(Literal(kSlot_StackTraceUtilityExcludedDebug), type->name) ||
                       StringEqualsUtf8(Literal(kSlot_StackTraceUtilityExcludedLogger), type->name) ||
                       StringEqualsUtf8(Literal(kSlot_StackTraceUtilityExcludedDebugLogHandler), type->name);
            return StringEqualsUtf8(Literal(kSlot_StackTraceUtilityExcludedAssertNamespace), type->namespaze) &&
                   StringEqualsUtf8(Literal(kSlot_StackTraceUtilityExcludedAssert), type->name);
        }

        ManagedString* Concat(ManagedString* a, ManagedString* b, ManagedString* c = nullptr)
        {
            return String_Concat3(nullptr, a, b, c, nullptr);
        }

        void StackTraceUtility_cctor(void*, const MethodRecord*)
        {
            MethodMetadataGuard(s_CctorFlag, kUsage_StackTraceUtilityCctor);
            Statics()->s_ProjectFolder = Literal(kSlot_EmptyString);
        }

        ManagedClassRecord* const s_StringParameter[] = {&String_Class};
        ManagedClassRecord* const s_StackTraceParameter[] = {&StackTrace_Class};
        ManagedClassRecord* const s_ObjectParameter[] = {&::Object_Class};
        ManagedClassRecord* const s_PostprocessParameters[] = {&String_Class, &Boolean_Class};
        ManagedClassRecord* const s_ExtractStringParameters[] = {&::Object_Class, &String_Class, &String_Class};

        MethodRecord s_Cctor = MakeMethod<&StackTraceUtility_cctor>(".cctor", kMethodStatic);
        MethodRecord s_SetProjectFolder =
            WithParameterClasses(MakeMethod<&StackTraceUtility_SetProjectFolder>("SetProjectFolder", kMethodStatic), s_StringParameter);
        MethodRecord s_ExtractStackTrace = MakeMethod<&StackTraceUtility_ExtractStackTrace>("ExtractStackTrace", kMethodStatic, &String_Class);
        MethodRecord s_FormatStackTrace = WithParameterClasses(
            MakeMethod<&StackTraceUtility_FormatStackTrace>("FormatStackTrace", kMethodStatic, &String_Class), s_StackTraceParameter);
        MethodRecord s_IsSystemFrameText = WithParameterClasses(
            MakeMethod<&StackTraceUtility_IsSystemFrameText>("IsSystemFrameText", kMethodStatic, &Boolean_Class), s_ObjectParameter);
        MethodRecord s_PostprocessStacktrace = WithParameterClasses(
            MakeMethod<&StackTraceUtility_PostprocessStacktrace>("PostprocessStacktrace", kMethodStatic, &String_Class), s_PostprocessParameters);
        MethodRecord s_ExtractStringFromException = WithParameterClasses(
            MakeMethod<&StackTraceUtility_ExtractStringFromExceptionInternal>("ExtractStringFromExceptionInternal", kMethodStatic, &String_Class),
            s_ExtractStringParameters);
    }

    void StackTraceUtility_SetProjectFolder(void*, ManagedString* folder, const MethodRecord*)
    {
        StaticConstructorGuard(&StackTraceUtility_Class);
        Statics()->s_ProjectFolder = folder;
    }

    // Not inlined: its own frame is the one the capture skips.
    __attribute__((noinline)) ManagedString* StackTraceUtility_ExtractStackTrace(void*, const MethodRecord*)
    {
        StaticConstructorGuard(&StackTraceUtility_Class);
        ManagedStackTrace* trace = CaptureStackTrace(1);
        ManagedString* text = StackTraceUtility_FormatStackTrace(nullptr, trace, nullptr);
        // Keeps this frame on the stack until the capture is formatted (no tail call).
        __asm__ volatile("" ::: "memory");
        return text;
    }

    ManagedString* StackTraceUtility_FormatStackTrace(void*, ManagedStackTrace* stackTrace, const MethodRecord*)
    {
        StaticConstructorGuard(&StackTraceUtility_Class);
        MethodMetadataGuard(s_FormatFlag, kUsage_StackTraceUtilityFormatStackTrace);
        NullCheck(stackTrace);
        ManagedString* lineEnd = Literal(kSlot_StackTraceUtilityLineEnd);
        ManagedString* memberSeparator = Literal(kSlot_StackTraceUtilityMemberSeparator);
        ManagedString* close = Literal(kSlot_StackTraceUtilityParametersClose);
        ManagedStringBuilder* builder = NewBuilder();
        int32_t frameCount = StackTrace_get_FrameCount(stackTrace, nullptr);
        for (int32_t i = 0; i < frameCount; ++i)
        {
            ManagedStackFrame* frame = StackTrace_GetFrame(stackTrace, i, nullptr);
            const MethodRecord* method = frame != nullptr ? frame->m_Method : nullptr;
            if (method == nullptr)
                continue;
            ManagedClassRecord* type = method->declaringClass;
            if (type == nullptr)
                continue;
            if (type->namespaze != nullptr && type->namespaze[0] != '\0')
            {
                AppendName(builder, type->namespaze);
                Append(builder, Literal(kSlot_StackTraceUtilityNamespaceSeparator));
            }
            AppendName(builder, type->name);
            Append(builder, memberSeparator);
            AppendName(builder, method->name);
            Append(builder, Literal(kSlot_StackTraceUtilityParametersOpen));
            // Records made without parameter classes list no parameters.
            if (method->parameterClasses != nullptr)
                for (int32_t p = 0; p < method->parameterCount; ++p)
                {
                    if (p > 0)
                        Append(builder, Literal(kSlot_StackTraceUtilityParameterSeparator));
                    ManagedClassRecord* parameter = method->parameterClasses[p];
                    AppendName(builder, parameter != nullptr ? parameter->name : nullptr);
                }
            Append(builder, close);
            ManagedString* fileName = frame->m_FileName;
            if (fileName != nullptr)
            {
                if (IsExcludedType(type))
                {
                    Append(builder, lineEnd);
                    continue;
                }
                Append(builder, Literal(kSlot_StackTraceUtilityLocationOpen));
                ManagedString* projectFolder = Statics()->s_ProjectFolder;
                if (projectFolder != nullptr && String_StartsWith(fileName, projectFolder, nullptr))
                    fileName = String_Substring(fileName, projectFolder->length, fileName->length - projectFolder->length, nullptr);
                Append(builder, fileName);
                Append(builder, memberSeparator);
                StringBuilder_AppendInt32(builder, frame->m_LineNumber, nullptr);
                Append(builder, close);
            }
            Append(builder, lineEnd);
        }
        return StringBuilder_ToString(builder, nullptr);
    }

    ManagedBool StackTraceUtility_IsSystemFrameText(void*, ManagedObjectHeader* text, const MethodRecord*)
    {
        StaticConstructorGuard(&StackTraceUtility_Class);
        MethodMetadataGuard(s_SystemFrameFlag, kUsage_StackTraceUtilityIsSystemFrameText);
        ManagedString* line = CastClass<ManagedString>(text, &String_Class);
        NullCheck(line);
        for (ScriptApiMetadataSlot prefix : {kSlot_StackTraceUtilitySystemPrefix0, kSlot_StackTraceUtilitySystemPrefix1, kSlot_StackTraceUtilitySystemPrefix2,
                                    kSlot_StackTraceUtilitySystemPrefix3, kSlot_StackTraceUtilitySystemPrefix4, kSlot_StackTraceUtilitySystemPrefix5})
            if (String_StartsWith(line, Literal(prefix), nullptr))
                return 1;
        return 0;
    }

    ManagedString* StackTraceUtility_PostprocessStacktrace(void*, ManagedString* text, ManagedBool stripInternalFrames, const MethodRecord*)
    {
        StaticConstructorGuard(&StackTraceUtility_Class);
        MethodMetadataGuard(s_PostprocessFlag, kUsage_StackTraceUtilityPostprocessStacktrace);
        if (text == nullptr)
            return Literal(kSlot_EmptyString);
        const bool strip = stripInternalFrames != 0;
        ManagedArray* lineBreak = NewManagedArray(ArrayClassOf(&::Char_Class), 1);
        lineBreak->At<ManagedChar>(0) = u'\n';
        ManagedArray* lines = String_Split(text, lineBreak, nullptr);
        const int32_t lineCount = lines->GetLength();
        for (int32_t j = 0; j < lineCount; ++j)
            lines->At<ManagedString*>(static_cast<uint32_t>(j)) = String_Trim(ArrayElement<ManagedString*>(lines, j), nullptr);

        ManagedString* lineEnd = Literal(kSlot_StackTraceUtilityLineEnd);
        ManagedString* bracketOpen = Literal(kSlot_StackTraceUtilityBracketOpen);
        ManagedString* bracketClose = Literal(kSlot_StackTraceUtilityBracketClose);
        ManagedStringBuilder* builder = NewBuilder();
        for (int32_t j = 0; j < lineCount; ++j)
        {
            ManagedString* line = ArrayElement<ManagedString*>(lines, j);
            if (line->length == 0 || line->chars[0] == u'\n' || String_StartsWith(line, Literal(kSlot_StackTraceUtilitySkipPrefix), nullptr))
                continue;
            if (strip && String_StartsWith(line, Literal(kSlot_StackTraceUtilityStopPrefix), nullptr))
                break;
            if (strip && j < lineCount - 1 && StackTraceUtility_IsSystemFrameText(nullptr, line, nullptr))
            {
                // Of a run of system frames only the last one stays, without its location.
                if (StackTraceUtility_IsSystemFrameText(nullptr, ArrayElement<ManagedString*>(lines, j + 1), nullptr))
                    continue;
                int32_t marker = String_IndexOf_StringInt(line, Literal(kSlot_StackTraceUtilityLocationMarker), 0, nullptr);
                if (marker >= 0)
                    line = String_Substring(line, 0, marker, nullptr);
            }
            if (String_Contains(line, Literal(kSlot_StackTraceUtilityMarker0), nullptr) || String_Contains(line, Literal(kSlot_StackTraceUtilityMarker1), nullptr) ||
                String_Contains(line, Literal(kSlot_StackTraceUtilityMarker2), nullptr))
                continue;
            if (strip && String_StartsWith(line, bracketOpen, nullptr) && String_EndsWith(line, bracketClose, nullptr))
                continue;
            ManagedString* leadingWord = Literal(kSlot_StackTraceUtilityLeadingWord);
            if (String_StartsWith(line, leadingWord, nullptr))
                line = String_Remove(line, 0, 3, nullptr);
            int32_t address = String_IndexOf_StringInt(line, Literal(kSlot_StackTraceUtilityAddressMarker), 0, nullptr);
            if (address >= 0)
            {
                int32_t closing = String_IndexOf_StringInt(line, bracketClose, address, nullptr);
                if (closing > address)
                    line = String_Remove(line, address, closing - address + 1, nullptr);
            }
            line = String_Replace(line, Literal(kSlot_StackTraceUtilityMissingFile), Literal(kSlot_EmptyString), nullptr);
            line = String_Replace(line, Statics()->s_ProjectFolder, Literal(kSlot_EmptyString), nullptr);
            line = String_Replace_Char(line, u'\\', u'/', nullptr);
            int32_t location = String_LastIndexOf_String(line, Literal(kSlot_StackTraceUtilityLocation), nullptr);
            if (location >= 0)
            {
                line = String_Remove(line, location, 5, nullptr);
                line = String_Insert(line, location, Literal(kSlot_StackTraceUtilityLocationOpen), nullptr);
                line = Concat(line, Literal(kSlot_StackTraceUtilityParametersClose));
            }
            Append(builder, line);
            Append(builder, lineEnd);
        }
        return StringBuilder_ToString(builder, nullptr);
    }

    ManagedString* ExceptionStackTraceText(ManagedException* exception)
    {
        NullCheck(exception);
        if (exception->stackTraceText != nullptr)
            return exception->stackTraceText;
        if (exception->trace == nullptr)
            return nullptr;
        return StackTraceUtility_FormatStackTrace(nullptr, StackTraceOfException(exception), nullptr);
    }

    __attribute__((noinline)) ManagedString* StackTraceUtility_ExtractStringFromExceptionInternal(
        void*, ManagedObjectHeader* exceptionObject, ManagedString** message, ManagedString** stackTrace, const MethodRecord*)
    {
        StaticConstructorGuard(&StackTraceUtility_Class);
        MethodMetadataGuard(s_ExtractStringFlag, kUsage_StackTraceUtilityExtractStringFromException);
        if (exceptionObject == nullptr)
            RaiseWithMessage(&ArgumentException_Class, Literal(kSlot_StackTraceUtilityNullException));
        ManagedException* exception = IsInstClass<ManagedException>(exceptionObject, &Exception_Class);
        if (exception == nullptr)
            RaiseWithMessage(&ArgumentException_Class, Literal(kSlot_StackTraceUtilityNotException));
        NullCheck(message);
        NullCheck(stackTrace);

        ManagedString* lineEnd = Literal(kSlot_StackTraceUtilityLineEnd);
        ManagedStringBuilder* builder = NewBuilder();
        *message = Literal(kSlot_EmptyString);
        ManagedString* traceText = Literal(kSlot_EmptyString);
        for (ManagedException* current = exception; current != nullptr; current = current->innerException)
        {
            ManagedString* own = ExceptionStackTraceText(current);
            traceText = IsEmpty(traceText) ? own : Concat(own, lineEnd, traceText);
            ManagedString* description = StringFromUtf8(current->klass->name);
            ManagedString* text = current->message;
            if (text != nullptr && String_Trim(text, nullptr)->length != 0)
                description = Concat(description, Literal(kSlot_StackTraceUtilityMessageSeparator), text);
            *message = description;
            if (current->innerException != nullptr)
                traceText = Concat(Concat(Literal(kSlot_StackTraceUtilityRethrow), description, lineEnd), traceText);
        }
        Append(builder, traceText);
        Append(builder, lineEnd);
        ManagedStackTrace* here = CaptureStackTrace(1);
        Append(builder, StackTraceUtility_FormatStackTrace(nullptr, here, nullptr));
        ManagedString* result = StringBuilder_ToString(builder, nullptr);
        *stackTrace = result;
        __asm__ volatile("" ::: "memory");
        return result;
    }

    void DefineStackTraceUtilityClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, StackTraceUtility_Class, "VexelEngine", "StackTraceUtility", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .StaticField("s_ProjectFolder", offsetof(StackTraceUtility_Statics, s_ProjectFolder), kTypeString, &String_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(StackTraceUtility_Statics))
            .StaticConstructor(s_Cctor)
            .Method(s_SetProjectFolder)
            .Method(s_ExtractStackTrace)
            .Method(s_FormatStackTrace)
            .Method(s_IsSystemFrameText)
            .Method(s_PostprocessStacktrace)
            .Method(s_ExtractStringFromException);
    }
}
