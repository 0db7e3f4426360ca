#include "ScriptApi/Input/TouchScreenKeyboard.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Input/InputEnums.h"
#include "ScriptApi/Math/VectorClasses.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord TouchScreenKeyboard_Class;
    ManagedClassRecord TouchScreenKeyboard_InternalConstructorHelperArguments_Class;

    namespace
    {

        std::atomic<uint8_t> s_ToUInt32Flag;

        [[noreturn]] void RaiseUInt32Overflow()
        {
            MethodMetadataGuard(s_ToUInt32Flag, kUsage_TouchScreenKeyboardToUInt32);
            ManagedException* exception = reinterpret_cast<ManagedException*>(NewManagedObject(&OverflowException_Class));
            Exception_ctor_String(exception, MetadataSlotValue<ManagedString>(kSlot_TouchScreenKeyboardUInt32Overflow), nullptr);
            RaiseManagedException(exception);
        }

        // The class library's conversion of a boxed integer or enumeration value to uint32
        // (Convert.ToUInt32 of an object): null gives 0; a value outside 0..4294967295 raises
        // OverflowException. The class library has no Convert class yet.
        uint32_t BoxedValueToUInt32(ManagedObjectHeader* boxed)
        {
            if (boxed == nullptr)
                return 0;
            ManagedClassRecord* klass = boxed->klass;
            if (klass->underlyingClass != nullptr && klass->HasFlag(kClassEnum))
                klass = klass->underlyingClass;
            const void* value = UnboxValue(boxed);
            int64_t wide = 0;
            switch (klass->typeCode)
            {
                case kTypeI1: wide = *static_cast<const int8_t*>(value); break;
                case kTypeU1: wide = *static_cast<const uint8_t*>(value); break;
                case kTypeI2: wide = *static_cast<const int16_t*>(value); break;
                case kTypeU2: wide = *static_cast<const uint16_t*>(value); break;
                case kTypeI4: wide = *static_cast<const int32_t*>(value); break;
                case kTypeU4: return *static_cast<const uint32_t*>(value);
                case kTypeI8: wide = *static_cast<const int64_t*>(value); break;
                case kTypeU8:
                {
                    uint64_t unsignedValue = *static_cast<const uint64_t*>(value);
                    if (unsignedValue > UINT32_MAX)
                        RaiseUInt32Overflow();
                    return static_cast<uint32_t>(unsignedValue);
                }
                default: RaiseInvalidCast(boxed->klass, &UInt32_Class);
            }
            if (wide < 0 || wide > static_cast<int64_t>(UINT32_MAX))
                RaiseUInt32Overflow();
            return static_cast<uint32_t>(wide);
        }

        uint32_t FlagWord(ManagedBool value) { return value != 0 ? 1u : 0u; }

        void DestroyKeyboard(ManagedObjectHeader* self) { TouchScreenKeyboard_Destroy(static_cast<TouchScreenKeyboard_Instance*>(self), nullptr); }

        void CopyWords(const TouchScreenKeyboard_InternalConstructorHelperArguments* from, TouchScreenKeyboard_InternalConstructorHelperArguments* to)
        {
            to->keyboardType = from->keyboardType;
            to->autocorrection = from->autocorrection;
            to->multiline = from->multiline;
            to->secure = from->secure;
            to->alert = from->alert;
        }
    }

    void TouchScreenKeyboard_InternalConstructorHelperArguments_MarshalToNative(const TouchScreenKeyboard_InternalConstructorHelperArguments* managed,
                                                                                TouchScreenKeyboard_InternalConstructorHelperArguments* native)
    {
        CopyWords(managed, native);
    }

    void TouchScreenKeyboard_InternalConstructorHelperArguments_MarshalFromNative(const TouchScreenKeyboard_InternalConstructorHelperArguments* native,
                                                                                  TouchScreenKeyboard_InternalConstructorHelperArguments* managed)
    {
        CopyWords(native, managed);
    }

    void TouchScreenKeyboard_InternalConstructorHelperArguments_MarshalCleanup(TouchScreenKeyboard_InternalConstructorHelperArguments*) {}

    void TouchScreenKeyboard_ctor(TouchScreenKeyboard_Instance* self, ManagedString* text, int32_t keyboardType, ManagedBool autocorrection,
                                  ManagedBool multiline, ManagedBool secure, ManagedBool alert, ManagedString* textPlaceholder, const MethodRecord*)
    {
        // The base constructor is System.Object's, which does nothing.
        TouchScreenKeyboard_InternalConstructorHelperArguments arguments{};
        arguments.keyboardType = BoxedValueToUInt32(BoxValue(&TouchScreenKeyboardType_Class, &keyboardType));
        arguments.autocorrection = FlagWord(autocorrection);
        arguments.multiline = FlagWord(multiline);
        arguments.secure = FlagWord(secure);
        arguments.alert = FlagWord(alert);
        TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(self, &arguments, text, textPlaceholder, nullptr);
    }

    void TouchScreenKeyboard_Finalize(TouchScreenKeyboard_Instance* self, const MethodRecord*)
    {
        FinalizeAfterRelease(self, &DestroyKeyboard);
    }

    bool TouchScreenKeyboardSupportedOn(int32_t platform)
    {
        switch (platform)
        {
            case 18:
            case 19:
            case 20: return false;
            case 21:
            case 22:
            case 23:
            case 26:
            case 30:
            case 31: return true;
            default: return platform == 8 || platform == 11;
        }
    }

    ManagedBool TouchScreenKeyboard_get_isSupported(void*, const MethodRecord*)
    {
        return TouchScreenKeyboardSupportedOn(Application_get_platform(nullptr, nullptr)) ? 1 : 0;
    }

    TouchScreenKeyboard_Instance* TouchScreenKeyboard_Open(void*, ManagedString* text, int32_t keyboardType, ManagedBool autocorrection,
                                                           ManagedBool multiline, ManagedBool secure, const MethodRecord*)
    {
        StaticConstructorGuard(&String_Class);
        ManagedString* empty = String_get_Empty(nullptr, nullptr);
        return TouchScreenKeyboard_Open_Full(nullptr, text, keyboardType, autocorrection, multiline, secure, 0, empty, nullptr);
    }

    TouchScreenKeyboard_Instance* TouchScreenKeyboard_Open_Full(void*, ManagedString* text, int32_t keyboardType, ManagedBool autocorrection,
                                                                ManagedBool multiline, ManagedBool secure, ManagedBool alert,
                                                                ManagedString* textPlaceholder, const MethodRecord*)
    {
        auto* keyboard = static_cast<TouchScreenKeyboard_Instance*>(NewManagedObject(&TouchScreenKeyboard_Class));
        TouchScreenKeyboard_ctor(keyboard, text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder, nullptr);
        return keyboard;
    }

    void TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_Instance* self,
                                                                           TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
                                                                           ManagedString* text, ManagedString* textPlaceholder, const MethodRecord*)
    {
        VEXEL_ICALL(TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper)(self, arguments, text,
                                                                                                                          textPlaceholder);
    }

    void TouchScreenKeyboard_Destroy(TouchScreenKeyboard_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(TouchScreenKeyboard_Destroy)(self);
    }

    ManagedString* TouchScreenKeyboard_get_text(TouchScreenKeyboard_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(TouchScreenKeyboard_get_text)(self);
    }

    void TouchScreenKeyboard_set_text(TouchScreenKeyboard_Instance* self, ManagedString* value, const MethodRecord*)
    {
        VEXEL_ICALL(TouchScreenKeyboard_set_text)(self, value);
    }

    void TouchScreenKeyboard_set_hideInput(void*, ManagedBool value, const MethodRecord*)
    {
        StaticConstructorGuard(&TouchScreenKeyboard_Class);
        VEXEL_ICALL(TouchScreenKeyboard_set_hideInput)(value);
    }

    ManagedBool TouchScreenKeyboard_get_active(TouchScreenKeyboard_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(TouchScreenKeyboard_get_active)(self);
    }

    void TouchScreenKeyboard_set_active(TouchScreenKeyboard_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(TouchScreenKeyboard_set_active)(self, value);
    }

    ManagedBool TouchScreenKeyboard_get_done(TouchScreenKeyboard_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(TouchScreenKeyboard_get_done)(self);
    }

    ManagedBool TouchScreenKeyboard_get_wasCanceled(TouchScreenKeyboard_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(TouchScreenKeyboard_get_wasCanceled)(self);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;

        MethodRecord s_Methods[] = {
            MakeMethod<&TouchScreenKeyboard_ctor>(".ctor"),
            MakeMethod<&TouchScreenKeyboard_get_isSupported>("get_isSupported", kStatic, &Boolean_Class),
            MakeMethod<&TouchScreenKeyboard_Open>("Open", kStatic),
            MakeMethod<&TouchScreenKeyboard_Open_Full>("Open", kStatic),
            MakeMethod<&TouchScreenKeyboard_TouchScreenKeyboard_InternalConstructorHelper>("TouchScreenKeyboard_InternalConstructorHelper"),
            MakeMethod<&TouchScreenKeyboard_Destroy>("Destroy"),
            MakeMethod<&TouchScreenKeyboard_get_text>("get_text"),
            MakeMethod<&TouchScreenKeyboard_set_text>("set_text"),
            MakeMethod<&TouchScreenKeyboard_set_hideInput>("set_hideInput", kStatic),
            MakeMethod<&TouchScreenKeyboard_get_active>("get_active", 0, &Boolean_Class),
            MakeMethod<&TouchScreenKeyboard_set_active>("set_active"),
            MakeMethod<&TouchScreenKeyboard_get_done>("get_done", 0, &Boolean_Class),
            MakeMethod<&TouchScreenKeyboard_get_wasCanceled>("get_wasCanceled", 0, &Boolean_Class),
        };
        MethodRecord s_Finalize = MakeMethod<&TouchScreenKeyboard_Finalize>("Finalize");
    }

    void DefineTouchScreenKeyboardClasses(ManagedImage* image)
    {
        using Arguments = TouchScreenKeyboard_InternalConstructorHelperArguments;
        ManagedClassBuilder(image, TouchScreenKeyboard_InternalConstructorHelperArguments_Class, "VexelEngine",
                            "TouchScreenKeyboard_InternalConstructorHelperArguments", &ValueType_Class, 0)
            .ValueType(sizeof(Arguments), alignof(Arguments))
            .Sealed()
            .Field("keyboardType", BoxedFieldOffset(offsetof(Arguments, keyboardType)), kTypeU4, &UInt32_Class)
            .Field("autocorrection", BoxedFieldOffset(offsetof(Arguments, autocorrection)), kTypeU4, &UInt32_Class)
            .Field("multiline", BoxedFieldOffset(offsetof(Arguments, multiline)), kTypeU4, &UInt32_Class)
            .Field("secure", BoxedFieldOffset(offsetof(Arguments, secure)), kTypeU4, &UInt32_Class)
            .Field("alert", BoxedFieldOffset(offsetof(Arguments, alert)), kTypeU4, &UInt32_Class);

        ManagedClassBuilder builder(image, TouchScreenKeyboard_Class, "VexelEngine", "TouchScreenKeyboard", &Object_Class,
                                    sizeof(TouchScreenKeyboard_Instance));
        builder.Sealed().Field("m_Ptr", offsetof(TouchScreenKeyboard_Instance, m_Ptr), kTypeI, &IntPtr_Class, kFieldAttrPrivate);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
        builder.Virtual(kSlotFinalize, s_Finalize);
    }
}
