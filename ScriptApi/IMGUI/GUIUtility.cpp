#include "ScriptApi/IMGUI/GUIUtility.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIExitException.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUIStateObjects.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord GUIUtility_Class;
    ManagedClassRecord FocusType_Class;

    namespace
    {
        std::atomic<uint8_t> s_TextsMetadata{0};

        GUIUtility_Statics* Statics()
        {
            // No class constructor lays the class out here: its static block comes with the layout.
            EnsureClassLayout(&GUIUtility_Class);
            return static_cast<GUIUtility_Statics*>(GUIUtility_Class.staticFields);
        }

        bool IsExit(ManagedException* exception) { return exception != nullptr && exception->klass == &GUIExitException_Class; }
    }

    int32_t GUIUtility_GetControlID_Hint(void*, int32_t hint, int32_t focus, const MethodRecord*) { return VEXEL_ICALL(GUIUtility_GetControlID)(hint, focus); }
    int32_t GUIUtility_GetControlID(void*, int32_t focus, const MethodRecord*) { return GUIUtility_GetControlID_Hint(nullptr, 0, focus, nullptr); }
    int32_t GUIUtility_GetControlID_HintRect(void*, int32_t hint, int32_t focus, Rect position, const MethodRecord*)
    {
        return VEXEL_ICALL(GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2)(hint, focus, &position);
    }
    int32_t GUIUtility_GetControlID_Rect(void*, int32_t focus, Rect position, const MethodRecord*)
    {
        return GUIUtility_GetControlID_HintRect(nullptr, 0, focus, position, nullptr);
    }
    int32_t GUIUtility_get_hotControl(void*, const MethodRecord*) { return VEXEL_ICALL(GUIUtility_Internal_GetHotControl)(); }
    void GUIUtility_set_hotControl(void*, int32_t value, const MethodRecord*) { VEXEL_ICALL(GUIUtility_Internal_SetHotControl)(value); }
    int32_t GUIUtility_get_keyboardControl(void*, const MethodRecord*) { return VEXEL_ICALL(GUIUtility_get_keyboardControl)(); }
    void GUIUtility_set_keyboardControl(void*, int32_t value, const MethodRecord*) { VEXEL_ICALL(GUIUtility_set_keyboardControl)(value); }
    ManagedObjectHeader* GUIUtility_GetStateObject(void*, ManagedObjectHeader* type, int32_t controlID, const MethodRecord*)
    {
        return GUIStateObjects_GetStateObject(nullptr, type, controlID, nullptr);
    }
    float GUIUtility_get_pixelsPerPoint(void*, const MethodRecord*) { return VEXEL_ICALL(GUIUtility_Internal_GetPixelsPerPoint)(); }
    ManagedString* GUIUtility_get_systemCopyBuffer(void*, const MethodRecord*) { return VEXEL_ICALL(GUIUtility_get_systemCopyBuffer)(); }
    void GUIUtility_set_systemCopyBuffer(void*, ManagedString* value, const MethodRecord*) { VEXEL_ICALL(GUIUtility_set_systemCopyBuffer)(value); }
    void GUIUtility_set_mouseUsed(void*, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(GUIUtility_set_mouseUsed)(value); }
    void GUIUtility_set_textFieldInput(void*, ManagedBool value, const MethodRecord*) { VEXEL_ICALL(GUIUtility_set_textFieldInput)(value); }
    int32_t GUIUtility_Internal_GetGUIDepth(void*, const MethodRecord*) { return VEXEL_ICALL(GUIUtility_Internal_GetGUIDepth)(); }
    void GUIUtility_Internal_ExitGUI(void*, const MethodRecord*) { VEXEL_ICALL(GUIUtility_Internal_ExitGUI)(); }

    void GUIUtility_CheckOnGUI(void*, const MethodRecord*)
    {
        if (GUIUtility_Internal_GetGUIDepth(nullptr, nullptr) <= 0)
        {
            MethodMetadataGuard(s_TextsMetadata, kUsage_GUIUtilityTexts);
            RaiseWithMessage(&::ArgumentException_Class, MetadataSlotValue<ManagedString>(kSlot_GUIUtilityOutsideOnGUI));
        }
    }

    ManagedObjectHeader* GUIUtility_GetDefaultSkin(void*, const MethodRecord*)
    {
        return VEXEL_ICALL(GUIUtility_Internal_GetDefaultSkin)(Statics()->skinMode);
    }

    void GUIUtility_BeginGUI(void*, int32_t skinMode, int32_t instanceID, int32_t layoutType, const MethodRecord*)
    {
        GUIUtility_Statics* statics = Statics();
        statics->skinMode = skinMode;
        statics->callerInstanceID = instanceID;
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        GUI_set_skin(nullptr, nullptr, nullptr);
        if (layoutType != 0)
        {
            GUILayoutUtility_SelectCache(nullptr, instanceID, false, nullptr);
            GUILayoutUtility_BeginLayout(nullptr, instanceID, nullptr);
        }
        VEXEL_ICALL(GUI_set_changed)(false);
    }

    void GUIUtility_EndGUI(void*, int32_t layoutType, const MethodRecord*)
    {
        try
        {
            if (Event_get_type(Event_get_current(nullptr, nullptr), nullptr) == kEventLayout)
            {
                if (layoutType == 1)
                    GUILayoutUtility_RunLayout(nullptr, nullptr);
                else if (layoutType == 2)
                    GUILayoutUtility_RunFullScreenLayout(nullptr, nullptr);
            }
            GUILayoutUtility_SelectCache(nullptr, Statics()->callerInstanceID, false, nullptr);
            GUIContent_ClearStaticCache(nullptr, nullptr);
        }
        catch (const KavrelExceptionWrapper&)
        {
            GUIUtility_Internal_ExitGUI(nullptr, nullptr);
            throw;
        }
        GUIUtility_Internal_ExitGUI(nullptr, nullptr);
    }

    ManagedBool GUIUtility_EndGUIFromException(void*, ManagedException* exception, const MethodRecord*)
    {
        if (exception == nullptr)
            return false;
        if (!IsExit(exception) && !IsExit(exception->innerException))
            return false;
        GUIUtility_Internal_ExitGUI(nullptr, nullptr);
        return true;
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_Focus[] = {&FocusType_Class};
        ManagedClassRecord* const s_HintFocus[] = {&::Int32_Class, &FocusType_Class};
        ManagedClassRecord* const s_HintFocusRect[] = {&::Int32_Class, &FocusType_Class, &Rect_Class};
        ManagedClassRecord* const s_FocusRect[] = {&FocusType_Class, &Rect_Class};
        ManagedClassRecord* const s_TypeInt[] = {&::Type_Class, &::Int32_Class};
        ManagedClassRecord* const s_String[] = {&::String_Class};
        ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
        ManagedClassRecord* const s_ThreeInts[] = {&::Int32_Class, &::Int32_Class, &::Int32_Class};
        ManagedClassRecord* const s_Exception[] = {&::Exception_Class};

        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&GUIUtility_GetControlID_Hint>("GetControlID", kStatic, &::Int32_Class), s_HintFocus),
            WithParameterClasses(MakeMethod<&GUIUtility_GetControlID>("GetControlID", kStatic, &::Int32_Class), s_Focus),
            WithParameterClasses(MakeMethod<&GUIUtility_GetControlID_HintRect>("GetControlID", kStatic, &::Int32_Class), s_HintFocusRect),
            WithParameterClasses(MakeMethod<&GUIUtility_GetControlID_Rect>("GetControlID", kStatic, &::Int32_Class), s_FocusRect),
            MakeMethod<&GUIUtility_get_hotControl>("get_hotControl", kStatic, &::Int32_Class),
            WithParameterClasses(MakeMethod<&GUIUtility_set_hotControl>("set_hotControl", kStatic), s_Int),
            MakeMethod<&GUIUtility_get_keyboardControl>("get_keyboardControl", kStatic, &::Int32_Class),
            WithParameterClasses(MakeMethod<&GUIUtility_set_keyboardControl>("set_keyboardControl", kStatic), s_Int),
            WithParameterClasses(MakeMethod<&GUIUtility_GetStateObject>("GetStateObject", kStatic, &::Object_Class), s_TypeInt),
            MakeMethod<&GUIUtility_get_pixelsPerPoint>("get_pixelsPerPoint", kStatic, &::Single_Class),
            MakeMethod<&GUIUtility_get_systemCopyBuffer>("get_systemCopyBuffer", kStatic, &::String_Class),
            WithParameterClasses(MakeMethod<&GUIUtility_set_systemCopyBuffer>("set_systemCopyBuffer", kStatic), s_String),
            WithParameterClasses(MakeMethod<&GUIUtility_set_mouseUsed>("set_mouseUsed", kStatic), s_Bool),
            WithParameterClasses(MakeMethod<&GUIUtility_set_textFieldInput>("set_textFieldInput", kStatic), s_Bool),
            MakeMethod<&GUIUtility_Internal_GetGUIDepth>("Internal_GetGUIDepth", kStatic, &::Int32_Class),
            MakeMethod<&GUIUtility_Internal_ExitGUI>("Internal_ExitGUI", kStatic),
            MakeMethod<&GUIUtility_CheckOnGUI>("CheckOnGUI", kStatic),
            MakeMethod<&GUIUtility_GetDefaultSkin>("GetDefaultSkin", kStatic, &GUISkin_Class),
            WithParameterClasses(MakeMethod<&GUIUtility_BeginGUI>("BeginGUI", kStatic), s_ThreeInts),
            WithParameterClasses(MakeMethod<&GUIUtility_EndGUI>("EndGUI", kStatic), s_Int),
            WithParameterClasses(MakeMethod<&GUIUtility_EndGUIFromException>("EndGUIFromException", kStatic, &::Boolean_Class), s_Exception),
        };

        const ManagedEnumMember kFocusTypeMembers[] = {{"Native", 0}, {"Keyboard", 1}, {"Passive", 2}};
    }

    void DefineGUIUtilityClass(ManagedImage* image)
    {
        DefineEngineInt32Enum(image, FocusType_Class, "FocusType", kFocusTypeMembers);
        ManagedClassBuilder builder(image, GUIUtility_Class, "VexelEngine", "GUIUtility", &::Object_Class, sizeof(ManagedObjectHeader));
        builder.StaticField("skinMode", offsetof(GUIUtility_Statics, skinMode), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .StaticField("callerInstanceID", offsetof(GUIUtility_Statics, callerInstanceID), kTypeI4, &::Int32_Class, kFieldAttrPublic)
            .StaticSize(sizeof(GUIUtility_Statics));
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
