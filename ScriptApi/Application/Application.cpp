#include "ScriptApi/Application/Application.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "ScriptApi/SceneManagement/SceneManager.h"
#include "ScriptApi/Logging/Logger.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Application_Class;
    ManagedClassRecord LogCallback_Class;
    ManagedClassRecord AdvertisingIdentifierCallback_Class;

    namespace
    {
        Application_Statics* Statics() { return static_cast<Application_Statics*>(Application_Class.staticFields); }

        std::atomic<uint8_t> s_FormatArgumentFlag;
        std::atomic<uint8_t> s_BuildInvocationFlag;


        void EnterApplication() { StaticConstructorGuard(&Application_Class); }

        ManagedDelegate* AsLogCallback(ManagedDelegate* chain)
        {
            return CastClass<ManagedDelegate>(chain, &LogCallback_Class);
        }

        template<class Slot>
        ManagedString* Literal(Slot slot) { return MetadataSlotValue<ManagedString>(slot); }

        ManagedStringBuilder* NewBuilder()
        {
            ManagedStringBuilder* builder = reinterpret_cast<ManagedStringBuilder*>(NewManagedObject(&StringBuilder_Class));
            StringBuilder_ctor(builder, nullptr);
            return builder;
        }

        ManagedString* Quoted(ManagedString* text)
        {
            ManagedStringBuilder* builder = NewBuilder();
            StringBuilder_AppendChar(builder, u'"', nullptr);
            StringBuilder_Append(builder, text, nullptr);
            StringBuilder_AppendChar(builder, u'"', nullptr);
            return StringBuilder_ToString(builder, nullptr);
        }

        ManagedString* FormatExternalArgument(ManagedObjectHeader* value);

        // Elements of a list argument in index order: arrays and List`1 instances (the class
        // library's IList declares no members yet, so other lists cannot be read through it).
        bool FormatListArgument(ManagedStringBuilder* builder, ManagedObjectHeader* value)
        {
            ManagedClassRecord* klass = value->klass;
            ManagedArray* items = nullptr;
            int32_t count = 0;
            ManagedClassRecord* elementClass = nullptr;
            if (klass->HasFlag(kClassArray))
            {
                items = static_cast<ManagedArray*>(value);
                count = items->GetLength();
                elementClass = klass->elementClass;
            }
            else if (klass->genericDefinition == &List_Class && klass->genericArgumentCount == 1)
            {
                ManagedList* list = static_cast<ManagedList*>(value);
                items = list->_items;
                count = list->_size;
                elementClass = klass->genericArguments[0];
            }
            else
                return false;

            StringBuilder_Append(builder, Literal(kSlot_ApplicationListOpen), nullptr);
            const uint32_t elementSize = ClassGetArrayElementSize(elementClass);
            for (int32_t i = 0; i < count; ++i)
            {
                if (i > 0)
                    StringBuilder_Append(builder, Literal(kSlot_ApplicationArgumentSeparator), nullptr);
                void* element = static_cast<char*>(items->Elements()) + static_cast<size_t>(i) * elementSize;
                ManagedObjectHeader* boxed = elementClass->IsValueType() ? BoxValue(elementClass, element)
                                                                         : *static_cast<ManagedObjectHeader**>(element);
                StringBuilder_Append(builder, FormatExternalArgument(boxed), nullptr);
            }
            StringBuilder_Append(builder, Literal(kSlot_ApplicationListClose), nullptr);
            return true;
        }

        ManagedString* FormatExternalArgument(ManagedObjectHeader* value)
        {
            MethodMetadataGuard(s_FormatArgumentFlag, kUsage_ApplicationFormatExternalArgument);
            if (value == nullptr)
                return Literal(kSlot_ApplicationNullLiteral);
            ManagedClassRecord* klass = value->klass;
            void* data = UnboxValue(value);
            if (ManagedString* text = IsInstSealed<ManagedString>(value, &::String_Class))
            {
                text = String_Replace(text, Literal(kSlot_ApplicationBackslash), Literal(kSlot_ApplicationEscapedBackslash), nullptr);
                text = String_Replace(text, Literal(kSlot_ApplicationQuote), Literal(kSlot_ApplicationEscapedQuote), nullptr);
                text = String_Replace(text, Literal(kSlot_ApplicationNewLine), Literal(kSlot_ApplicationEscapedNewLine), nullptr);
                text = String_Replace(text, Literal(kSlot_ApplicationCarriageReturn), Literal(kSlot_ApplicationEscapedCarriageReturn), nullptr);
                text = String_Replace(text, Literal(kSlot_ApplicationRemoved0), Literal(kSlot_EmptyString), nullptr);
                text = String_Replace(text, Literal(kSlot_ApplicationRemoved1), Literal(kSlot_EmptyString), nullptr);
                text = String_Replace(text, Literal(kSlot_ApplicationRemoved2), Literal(kSlot_EmptyString), nullptr);
                return Quoted(text);
            }
            if (klass == &::Int32_Class)
                return Int32_ToString(static_cast<int32_t*>(data), nullptr);
            if (klass == &::UInt32_Class)
                return UInt32_ToString(static_cast<uint32_t*>(data), nullptr);
            if (klass == &::Int16_Class)
                return Int16_ToString(static_cast<int16_t*>(data), nullptr);
            if (klass == &::UInt16_Class)
                return UInt16_ToString(static_cast<uint16_t*>(data), nullptr);
            if (klass == &::SByte_Class)
                return SByte_ToString(static_cast<int8_t*>(data), nullptr);
            if (klass == &::Single_Class)
                return Single_ToString(static_cast<float*>(data), nullptr);
            if (klass == &::Double_Class)
                return Double_ToString(static_cast<double*>(data), nullptr);
            if (klass == &::Char_Class)
            {
                ManagedChar c = *static_cast<ManagedChar*>(data);
                if (c == u'"')
                    return Literal(kSlot_ApplicationQuotedQuote);
                ManagedChar quoted[3] = {u'"', c, u'"'};
                return StringFromUtf16(quoted, 3);
            }
            ManagedStringBuilder* builder = NewBuilder();
            if (FormatListArgument(builder, value))
                return StringBuilder_ToString(builder, nullptr);
            ManagedString* text = VirtualCall<ManagedString*>(kSlotToString, value);
            return FormatExternalArgument(text);
        }

        ManagedString* BuildExternalInvocation(ManagedString* functionName, ManagedArray* arguments)
        {
            MethodMetadataGuard(s_BuildInvocationFlag, kUsage_ApplicationBuildExternalInvocation);
            ManagedStringBuilder* builder = NewBuilder();
            StringBuilder_Append(builder, functionName, nullptr);
            StringBuilder_AppendChar(builder, u'(', nullptr);
            NullCheck(arguments);
            for (int32_t i = 0, count = arguments->GetLength(); i < count; ++i)
            {
                if (i > 0)
                    StringBuilder_Append(builder, Literal(kSlot_ApplicationArgumentSeparator), nullptr);
                StringBuilder_Append(builder, FormatExternalArgument(arguments->At<ManagedObjectHeader*>(i)), nullptr);
            }
            StringBuilder_AppendChar(builder, u')', nullptr);
            StringBuilder_AppendChar(builder, u';', nullptr);
            return StringBuilder_ToString(builder, nullptr);
        }

        ManagedString* Application_BuildExternalInvocation(void*, ManagedString* functionName, ManagedArray* arguments, const MethodRecord*)
        {
            EnterApplication();
            return BuildExternalInvocation(functionName, arguments);
        }

        ManagedString* Application_FormatExternalArgument(void*, ManagedObjectHeader* value, const MethodRecord*)
        {
            EnterApplication();
            return FormatExternalArgument(value);
        }
    }

    // Delegates ------------------------------------------------------------------------------

    void LogCallback_Invoke(ManagedDelegate* self, ManagedString* condition, ManagedString* stackTrace, int32_t type, const MethodRecord*)
    {
        InvokeDelegate<void, ManagedString*, ManagedString*, int32_t>(self, condition, stackTrace, type);
    }

    ManagedObjectHeader* LogCallback_BeginInvoke(ManagedDelegate* self, ManagedString* condition, ManagedString* stackTrace, int32_t type,
                                                 ManagedDelegate* callback, ManagedObjectHeader* state, const MethodRecord*)
    {
        void* arguments[3] = {condition, stackTrace, BoxValue(&LogType_Class, &type)};
        return DelegateBeginInvoke(self, arguments, callback, state);
    }

    void LogCallback_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*)
    {
        DelegateEndInvoke(result, nullptr);
    }

    void AdvertisingIdentifierCallback_Invoke(ManagedDelegate* self, ManagedString* identifier, ManagedBool trackingEnabled,
                                              ManagedString* errorText, const MethodRecord*)
    {
        InvokeDelegate<void, ManagedString*, ManagedBool, ManagedString*>(self, identifier, trackingEnabled, errorText);
    }

    ManagedObjectHeader* AdvertisingIdentifierCallback_BeginInvoke(ManagedDelegate* self, ManagedString* identifier,
                                                                   ManagedBool trackingEnabled, ManagedString* errorText,
                                                                   ManagedDelegate* callback, ManagedObjectHeader* state,
                                                                   const MethodRecord*)
    {
        void* arguments[3] = {identifier, BoxValue(&::Boolean_Class, &trackingEnabled), errorText};
        return DelegateBeginInvoke(self, arguments, callback, state);
    }

    void AdvertisingIdentifierCallback_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*)
    {
        DelegateEndInvoke(result, nullptr);
    }

    // Log callbacks -------------------------------------------------------------------------

    void Application_add_logMessageReceived(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        EnterApplication();
        Statics()->s_LogHandler = AsLogCallback(DelegateCombine(Statics()->s_LogHandler, handler));
        Application_SetLogCallbackDefined(nullptr, 1, nullptr);
    }

    void Application_remove_logMessageReceived(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        EnterApplication();
        Statics()->s_LogHandler = AsLogCallback(DelegateRemove(Statics()->s_LogHandler, handler));
    }

    void Application_add_logMessageReceivedThreaded(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        EnterApplication();
        Statics()->s_LogHandlerThreaded = AsLogCallback(DelegateCombine(Statics()->s_LogHandlerThreaded, handler));
        Application_SetLogCallbackDefined(nullptr, 1, nullptr);
    }

    void Application_remove_logMessageReceivedThreaded(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        EnterApplication();
        Statics()->s_LogHandlerThreaded = AsLogCallback(DelegateRemove(Statics()->s_LogHandlerThreaded, handler));
    }

    int32_t Application_get_loadedLevel(void*, const MethodRecord*)
    {
        SceneManagement::Scene active = SceneManagement::SceneManager_GetActiveScene(nullptr, nullptr);
        return SceneManagement::Scene_get_buildIndex(&active, nullptr);
    }

    void Application_LoadLevel_Index(void*, int32_t index, const MethodRecord*)
    {
        SceneManagement::SceneManager_LoadScene_IndexMode(nullptr, index, SceneManagement::LoadSceneMode_Single, nullptr);
    }

    void Application_LoadLevel_Name(void*, ManagedString* name, const MethodRecord*)
    {
        SceneManagement::SceneManager_LoadScene_NameMode(nullptr, name, SceneManagement::LoadSceneMode_Single, nullptr);
    }

    void Application_LoadLevelAdditive(void*, ManagedString* name, const MethodRecord*)
    {
        SceneManagement::SceneManager_LoadScene_NameMode(nullptr, name, SceneManagement::LoadSceneMode_Additional, nullptr);
    }

    void Application_RegisterLogCallback(void*, ManagedDelegate* handler, const MethodRecord*)
    {
        EnterApplication();
        Application_RegisterLogCallback_Threaded(nullptr, handler, 0, nullptr);
    }

    void Application_RegisterLogCallback_Threaded(void*, ManagedDelegate* handler, ManagedBool threaded, const MethodRecord*)
    {
        EnterApplication();
        MemoryBarrier();
        ManagedDelegate* registered = Statics()->s_RegisteredLogHandler;
        MemoryBarrier();
        if (registered != nullptr)
        {
            // Whichever chain it went to: removing it from the other one changes nothing.
            Application_remove_logMessageReceived(nullptr, registered, nullptr);
            Application_remove_logMessageReceivedThreaded(nullptr, registered, nullptr);
        }
        MemoryBarrier();
        Statics()->s_RegisteredLogHandler = handler;
        MemoryBarrier();
        if (handler == nullptr)
            return;
        if (threaded != 0)
            Application_add_logMessageReceivedThreaded(nullptr, handler, nullptr);
        else
            Application_add_logMessageReceived(nullptr, handler, nullptr);
    }

    void Application_CallLogCallback(void*, ManagedString* message, ManagedString* stackTrace, int32_t type, ManagedBool invokedOnMainThread,
                                     const MethodRecord*)
    {
        EnterApplication();
        if (invokedOnMainThread != 0)
        {
            if (ManagedDelegate* handler = Statics()->s_LogHandler)
                LogCallback_Invoke(handler, message, stackTrace, type, nullptr);
        }
        if (ManagedDelegate* threaded = Statics()->s_LogHandlerThreaded)
            LogCallback_Invoke(threaded, message, stackTrace, type, nullptr);
    }

    // Browser calls --------------------------------------------------------------------------

    void Application_ExternalCall(void*, ManagedString* functionName, ManagedArray* arguments, const MethodRecord*)
    {
        EnterApplication();
        Application_Internal_ExternalCall(nullptr, BuildExternalInvocation(functionName, arguments), nullptr);
    }

    void Application_ExternalEval(void*, ManagedString* script, const MethodRecord*)
    {
        EnterApplication();
        NullCheck(script);
        if (script->length > 0 && script->chars[script->length - 1] != u';')
        {
            ManagedChar end = u';';
            script = String_Concat(nullptr, script, StringFromUtf16(&end, 1), nullptr);
        }
        Application_Internal_ExternalCall(nullptr, script, nullptr);
    }

    // Internal calls -------------------------------------------------------------------------

    void Application_Quit(void*, const MethodRecord*)
    {
        EnterApplication();
        VEXEL_ICALL(Application_Quit)();
    }

    ManagedBool Application_get_isPlaying(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_isPlaying)();
    }

    ManagedBool Application_get_isEditor(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_isEditor)();
    }

    ManagedBool Application_get_isWebPlayer(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_isWebPlayer)();
    }

    int32_t Application_get_platform(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_platform)();
    }

    void Application_CaptureScreenshot(void*, ManagedString* fileName, int32_t superSize, const MethodRecord*)
    {
        EnterApplication();
        VEXEL_ICALL(Application_CaptureScreenshot)(fileName,
                                                                                                                            superSize);
    }

    void Application_set_runInBackground(void*, ManagedBool value, const MethodRecord*)
    {
        EnterApplication();
        VEXEL_ICALL(Application_set_runInBackground)(value);
    }

    ManagedBool Application_get_isHumanControllingUs(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_isHumanControllingUs)();
    }

    ManagedString* Application_get_dataPath(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_dataPath)();
    }

    ManagedString* Application_get_streamingAssetsPath(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_streamingAssetsPath)();
    }

    ManagedString* Application_get_persistentDataPath(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_persistentDataPath)();
    }

    ManagedString* Application_get_absoluteURL(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_absoluteURL)();
    }

    void Application_Internal_ExternalCall(void*, ManagedString* script, const MethodRecord*)
    {
        EnterApplication();
        VEXEL_ICALL(Application_Internal_ExternalCall)(script);
    }

    ManagedString* Application_get_vexelVersion(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_vexelVersion)();
    }

    ManagedString* Application_get_version(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_version)();
    }

    ManagedString* Application_get_bundleIdentifier(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_bundleIdentifier)();
    }

    int32_t Application_get_installMode(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_installMode)();
    }

    ManagedString* Application_get_cloudProjectId(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_cloudProjectId)();
    }

    ManagedBool Application_RequestAdvertisingIdentifierAsync(void*, ManagedDelegate* callback, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_RequestAdvertisingIdentifierAsync)(callback);
    }

    void Application_OpenURL(void*, ManagedString* url, const MethodRecord*)
    {
        EnterApplication();
        VEXEL_ICALL(Application_OpenURL)(url);
    }

    void Application_set_targetFrameRate(void*, int32_t value, const MethodRecord*)
    {
        EnterApplication();
        VEXEL_ICALL(Application_set_targetFrameRate)(value);
    }

    void Application_SetLogCallbackDefined(void*, ManagedBool defined, const MethodRecord*)
    {
        EnterApplication();
        VEXEL_ICALL(Application_SetLogCallbackDefined)(defined);
    }

    int32_t Application_get_internetReachability(void*, const MethodRecord*)
    {
        EnterApplication();
        return VEXEL_ICALL(Application_get_internetReachability)();
    }

    // Class records ----------------------------------------------------------------------------

    namespace
    {
        ManagedClassRecord* const s_LogCallbackParameters[] = {&::String_Class, &::String_Class, &LogType_Class};
        ManagedClassRecord* const s_CallLogCallbackParameters[] = {&::String_Class, &::String_Class, &LogType_Class, &::Boolean_Class};
        ManagedClassRecord* const s_StringParameter[] = {&::String_Class};
        ManagedClassRecord* const s_HandlerParameter[] = {&LogCallback_Class};
        ManagedClassRecord* const s_HandlerThreadedParameters[] = {&LogCallback_Class, &::Boolean_Class};
        ManagedClassRecord* const s_AdvertisingParameters[] = {&::String_Class, &::Boolean_Class, &::String_Class};

        MethodRecord s_LogCallbackInvoke = WithParameterClasses(MakeMethod<&LogCallback_Invoke>("Invoke", kMethodVirtual), s_LogCallbackParameters);
        MethodRecord s_LogCallbackBeginInvoke = MakeMethod<&LogCallback_BeginInvoke>("BeginInvoke", kMethodVirtual, &IAsyncResult_Class);
        MethodRecord s_LogCallbackEndInvoke = MakeMethod<&LogCallback_EndInvoke>("EndInvoke", kMethodVirtual);
        MethodRecord s_AdvertisingInvoke =
            WithParameterClasses(MakeMethod<&AdvertisingIdentifierCallback_Invoke>("Invoke", kMethodVirtual), s_AdvertisingParameters);
        MethodRecord s_AdvertisingBeginInvoke =
            MakeMethod<&AdvertisingIdentifierCallback_BeginInvoke>("BeginInvoke", kMethodVirtual, &IAsyncResult_Class);
        MethodRecord s_AdvertisingEndInvoke = MakeMethod<&AdvertisingIdentifierCallback_EndInvoke>("EndInvoke", kMethodVirtual);

        MethodRecord s_AddLog =
            WithParameterClasses(MakeMethod<&Application_add_logMessageReceived>("add_logMessageReceived", kMethodStatic), s_HandlerParameter);
        MethodRecord s_RemoveLog = WithParameterClasses(
            MakeMethod<&Application_remove_logMessageReceived>("remove_logMessageReceived", kMethodStatic), s_HandlerParameter);
        MethodRecord s_AddLogThreaded = WithParameterClasses(
            MakeMethod<&Application_add_logMessageReceivedThreaded>("add_logMessageReceivedThreaded", kMethodStatic), s_HandlerParameter);
        MethodRecord s_RemoveLogThreaded = WithParameterClasses(
            MakeMethod<&Application_remove_logMessageReceivedThreaded>("remove_logMessageReceivedThreaded", kMethodStatic), s_HandlerParameter);
        MethodRecord s_RegisterLogCallback =
            WithParameterClasses(MakeMethod<&Application_RegisterLogCallback>("RegisterLogCallback", kMethodStatic), s_HandlerParameter);
        MethodRecord s_RegisterLogCallbackThreaded = WithParameterClasses(
            MakeMethod<&Application_RegisterLogCallback_Threaded>("RegisterLogCallback", kMethodStatic), s_HandlerThreadedParameters);
        ManagedClassRecord* const s_LevelIndexParameter[] = {&::Int32_Class};
        MethodRecord s_LoadedLevel = MakeMethod<&Application_get_loadedLevel>("get_loadedLevel", kMethodStatic, &::Int32_Class);
        MethodRecord s_LoadLevelIndex = WithParameterClasses(MakeMethod<&Application_LoadLevel_Index>("LoadLevel", kMethodStatic), s_LevelIndexParameter);
        MethodRecord s_LoadLevelName = WithParameterClasses(MakeMethod<&Application_LoadLevel_Name>("LoadLevel", kMethodStatic), s_StringParameter);
        MethodRecord s_LoadLevelAdditive =
            WithParameterClasses(MakeMethod<&Application_LoadLevelAdditive>("LoadLevelAdditive", kMethodStatic), s_StringParameter);
        MethodRecord s_CallLogCallback =
            WithParameterClasses(MakeMethod<&Application_CallLogCallback>("CallLogCallback", kMethodStatic), s_CallLogCallbackParameters);
        MethodRecord s_ExternalCall = MakeMethod<&Application_ExternalCall>("ExternalCall", kMethodStatic);
        MethodRecord s_ExternalEval = WithParameterClasses(MakeMethod<&Application_ExternalEval>("ExternalEval", kMethodStatic), s_StringParameter);
        MethodRecord s_BuildExternalInvocation =
            MakeMethod<&Application_BuildExternalInvocation>("BuildExternalInvocation", kMethodStatic, &::String_Class);
        MethodRecord s_FormatExternalArgument =
            MakeMethod<&Application_FormatExternalArgument>("FormatExternalArgument", kMethodStatic, &::String_Class);

        MethodRecord s_Quit = MakeMethod<&Application_Quit>("Quit", kMethodStatic);
        MethodRecord s_IsPlaying = MakeMethod<&Application_get_isPlaying>("get_isPlaying", kMethodStatic, &::Boolean_Class);
        MethodRecord s_IsEditor = MakeMethod<&Application_get_isEditor>("get_isEditor", kMethodStatic, &::Boolean_Class);
        MethodRecord s_IsWebPlayer = MakeMethod<&Application_get_isWebPlayer>("get_isWebPlayer", kMethodStatic, &::Boolean_Class);
        MethodRecord s_Platform = MakeMethod<&Application_get_platform>("get_platform", kMethodStatic, &::Int32_Class);
        MethodRecord s_CaptureScreenshot = MakeMethod<&Application_CaptureScreenshot>("CaptureScreenshot", kMethodStatic);
        MethodRecord s_RunInBackground = MakeMethod<&Application_set_runInBackground>("set_runInBackground", kMethodStatic);
        MethodRecord s_IsHumanControllingUs =
            MakeMethod<&Application_get_isHumanControllingUs>("get_isHumanControllingUs", kMethodStatic, &::Boolean_Class);
        MethodRecord s_DataPath = MakeMethod<&Application_get_dataPath>("get_dataPath", kMethodStatic, &::String_Class);
        MethodRecord s_StreamingAssetsPath =
            MakeMethod<&Application_get_streamingAssetsPath>("get_streamingAssetsPath", kMethodStatic, &::String_Class);
        MethodRecord s_PersistentDataPath =
            MakeMethod<&Application_get_persistentDataPath>("get_persistentDataPath", kMethodStatic, &::String_Class);
        MethodRecord s_AbsoluteURL = MakeMethod<&Application_get_absoluteURL>("get_absoluteURL", kMethodStatic, &::String_Class);
        MethodRecord s_InternalExternalCall = MakeMethod<&Application_Internal_ExternalCall>("Internal_ExternalCall", kMethodStatic);
        MethodRecord s_VexelVersion = MakeMethod<&Application_get_vexelVersion>("get_vexelVersion", kMethodStatic, &::String_Class);
        MethodRecord s_Version = MakeMethod<&Application_get_version>("get_version", kMethodStatic, &::String_Class);
        MethodRecord s_BundleIdentifier = MakeMethod<&Application_get_bundleIdentifier>("get_bundleIdentifier", kMethodStatic, &::String_Class);
        MethodRecord s_InstallMode = MakeMethod<&Application_get_installMode>("get_installMode", kMethodStatic, &::Int32_Class);
        MethodRecord s_CloudProjectId = MakeMethod<&Application_get_cloudProjectId>("get_cloudProjectId", kMethodStatic, &::String_Class);
        MethodRecord s_RequestAdvertisingIdentifier =
            MakeMethod<&Application_RequestAdvertisingIdentifierAsync>("RequestAdvertisingIdentifierAsync", kMethodStatic, &::Boolean_Class);
        MethodRecord s_OpenURL = MakeMethod<&Application_OpenURL>("OpenURL", kMethodStatic);
        MethodRecord s_TargetFrameRate = MakeMethod<&Application_set_targetFrameRate>("set_targetFrameRate", kMethodStatic);
        MethodRecord s_SetLogCallbackDefined = MakeMethod<&Application_SetLogCallbackDefined>("SetLogCallbackDefined", kMethodStatic);
        MethodRecord s_InternetReachability =
            MakeMethod<&Application_get_internetReachability>("get_internetReachability", kMethodStatic, &::Int32_Class);
    }

    void DefineApplicationClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, LogCallback_Class, "VexelEngine", "Application/LogCallback", &::MulticastDelegate_Class,
                            sizeof(ManagedDelegate))
            .Delegate()
            .Sealed()
            .Method(s_LogCallbackInvoke)
            .Method(s_LogCallbackBeginInvoke)
            .Method(s_LogCallbackEndInvoke);
        ManagedClassBuilder(image, AdvertisingIdentifierCallback_Class, "VexelEngine", "Application/AdvertisingIdentifierCallback",
                            &::MulticastDelegate_Class, sizeof(ManagedDelegate))
            .Delegate()
            .Sealed()
            .Method(s_AdvertisingInvoke)
            .Method(s_AdvertisingBeginInvoke)
            .Method(s_AdvertisingEndInvoke);

        ManagedClassBuilder(image, Application_Class, "VexelEngine", "Application", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .StaticField("s_LogHandler", offsetof(Application_Statics, s_LogHandler), kTypeClass, &LogCallback_Class, kFieldAttrPrivate)
            .StaticField("s_LogHandlerThreaded", offsetof(Application_Statics, s_LogHandlerThreaded), kTypeClass, &LogCallback_Class,
                         kFieldAttrPrivate)
            .StaticField("s_RegisteredLogHandler", offsetof(Application_Statics, s_RegisteredLogHandler), kTypeClass, &LogCallback_Class,
                         kFieldAttrPrivate)
            .StaticSize(sizeof(Application_Statics))
            .Method(s_AddLog)
            .Method(s_RemoveLog)
            .Method(s_AddLogThreaded)
            .Method(s_RemoveLogThreaded)
            .Method(s_RegisterLogCallback)
            .MethodAttribute(&::ObsoleteAttribute_Class,
                             {AttributeString("Application.RegisterLogCallback is deprecated. Use Application.logMessageReceived instead.")})
            .Method(s_RegisterLogCallbackThreaded)
            .Method(s_LoadedLevel)
            .MethodAttribute(&::ObsoleteAttribute_Class, {AttributeString("Use SceneManager to determine what scenes have been loaded")})
            .Method(s_LoadLevelIndex)
            .MethodAttribute(&::ObsoleteAttribute_Class, {AttributeString("Use SceneManager.LoadScene")})
            .Method(s_LoadLevelName)
            .MethodAttribute(&::ObsoleteAttribute_Class, {AttributeString("Use SceneManager.LoadScene")})
            .Method(s_LoadLevelAdditive)
            .MethodAttribute(&::ObsoleteAttribute_Class, {AttributeString("Use SceneManager.LoadScene")})
            .Method(s_CallLogCallback)
            .Method(s_ExternalCall)
            .Method(s_ExternalEval)
            .Method(s_BuildExternalInvocation)
            .Method(s_FormatExternalArgument)
            .Method(s_Quit)
            .Method(s_IsPlaying)
            .Method(s_IsEditor)
            .Method(s_IsWebPlayer)
            .Method(s_Platform)
            .Method(s_CaptureScreenshot)
            .Method(s_RunInBackground)
            .Method(s_IsHumanControllingUs)
            .Method(s_DataPath)
            .Method(s_StreamingAssetsPath)
            .Method(s_PersistentDataPath)
            .Method(s_AbsoluteURL)
            .Method(s_InternalExternalCall)
            .Method(s_VexelVersion)
            .Method(s_Version)
            .Method(s_BundleIdentifier)
            .Method(s_InstallMode)
            .Method(s_CloudProjectId)
            .Method(s_RequestAdvertisingIdentifier)
            .Method(s_OpenURL)
            .Method(s_TargetFrameRate)
            .Method(s_SetLogCallbackDefined)
            .Method(s_InternetReachability);
    }
}
