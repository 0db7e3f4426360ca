#include "ScriptApi/IMGUI/GUISkin.h"
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringComparer.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/Logging/Debug.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Text/TextClasses.h"

namespace VexelEngine
{
    ManagedClassRecord GUISkin_Class;
    ManagedClassRecord SkinChangedDelegate_Class;

    namespace
    {
        std::atomic<uint8_t> s_TextsMetadata{0};

        ManagedString* Literal(ScriptApiMetadataSlot slot)
        {
            MethodMetadataGuard(s_TextsMetadata, kUsage_GUISkinTexts);
            return MetadataSlotValue<ManagedString>(slot);
        }

        GUISkin_Statics* Statics()
        {
            // No class constructor lays the class out here: its static block comes with the layout.
            EnsureClassLayout(&GUISkin_Class);
            return static_cast<GUISkin_Statics*>(GUISkin_Class.staticFields);
        }

        // The fixed names of the built-in styles, by field.
        const ScriptApiMetadataSlot kFixedNames[kSkinBuiltinStyleCount] = {
#define VEXEL_GUISKIN_FIXED_NAME(property, Suffix) kSlot_GUISkinStyle##Suffix,
            VEXEL_GUISKIN_BUILTIN_STYLES(VEXEL_GUISKIN_FIXED_NAME)
#undef VEXEL_GUISKIN_FIXED_NAME
        };

        // The order the built-in styles are made in and entered into the cache.
        const GUISkinStyleIndex kCacheOrder[kSkinBuiltinStyleCount] = {
            kSkinStyleBox, kSkinStyleButton, kSkinStyleToggle, kSkinStyleLabel, kSkinStyleWindow, kSkinStyleTextField, kSkinStyleTextArea,
            kSkinStyleHorizontalSlider, kSkinStyleHorizontalSliderThumb, kSkinStyleVerticalSlider, kSkinStyleVerticalSliderThumb,
            kSkinStyleHorizontalScrollbar, kSkinStyleHorizontalScrollbarThumb, kSkinStyleHorizontalScrollbarLeftButton,
            kSkinStyleHorizontalScrollbarRightButton, kSkinStyleVerticalScrollbar, kSkinStyleVerticalScrollbarThumb,
            kSkinStyleVerticalScrollbarUpButton, kSkinStyleVerticalScrollbarDownButton, kSkinStyleScrollView};

        // Dictionary<string, GUIStyle> whose keys compare by ordinal units without regard to case.
        ManagedClassRecord* StyleCacheClass()
        {
            ManagedClassRecord* const arguments[] = {&::String_Class, &GUIStyle_Class};
            return MakeGenericClass(&::Dictionary_Class, arguments, 2);
        }

        ManagedDictionary* NewStyleCache()
        {
            auto* cache = reinterpret_cast<ManagedDictionary*>(NewManagedObject(StyleCacheClass()));
            cache->_comparer = StringComparer_get_OrdinalIgnoreCase(nullptr, nullptr);
            return cache;
        }

        void SkinChangedDelegate_Invoke(ManagedDelegate* self, const MethodRecord*) { InvokeDelegate<void>(self); }

        ManagedObjectHeader* SkinChangedDelegate_BeginInvoke(ManagedDelegate* self, ManagedDelegate* callback, ManagedObjectHeader* state,
                                                             const MethodRecord*)
        {
            return DelegateBeginInvoke(self, nullptr, callback, state);
        }

        void SkinChangedDelegate_EndInvoke(ManagedDelegate*, ManagedObjectHeader* result, const MethodRecord*) { DelegateEndInvoke(result, nullptr); }
    }

    void GUISkin_ctor(GUISkin_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->m_Settings = NewGUISettings();
        ScriptableObject_ctor(self, nullptr);
        self->m_CustomStyles = NewManagedArray(ArrayClassOf(&GUIStyle_Class), 1);
    }

    void GUISkin_OnEnable(GUISkin_Instance* self, const MethodRecord*) { GUISkin_Apply(self, nullptr); }

    void GUISkin_Apply(GUISkin_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->m_CustomStyles == nullptr)
            Debug_Log(nullptr, Literal(kSlot_GUISkinNoCustomStyles), nullptr);
        GUISkin_BuildStyleCache(self, nullptr);
    }

    void GUISkin_BuildStyleCache(GUISkin_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        for (GUISkinStyleIndex index : kCacheOrder)
            if (self->m_BuiltinStyles[index] == nullptr)
                self->m_BuiltinStyles[index] = NewGUIStyle();
        ManagedDictionary* cache = NewStyleCache();
        self->m_Styles = cache;
        for (GUISkinStyleIndex index : kCacheOrder)
        {
            ManagedString* name = Literal(kFixedNames[index]);
            GUIStyle_Instance* style = self->m_BuiltinStyles[index];
            Dictionary_set_Item<ManagedObjectHeader*, ManagedObjectHeader*>(cache, name, style);
            GUIStyle_set_name(style, name, nullptr);
        }
        if (ManagedArray* custom = self->m_CustomStyles)
        {
            for (int32_t i = 0, count = int32_t(custom->GetLength()); i < count; ++i)
            {
                auto* style = custom->At<GUIStyle_Instance*>(i);
                if (style != nullptr)
                    Dictionary_set_Item<ManagedObjectHeader*, ManagedObjectHeader*>(cache, GUIStyle_get_name(style, nullptr), style);
            }
        }
        GUIStyle_Instance* error = GUISkin_get_error(nullptr, nullptr);
        GUIStyle_set_stretchHeight(error, true, nullptr);
        GUIStyleState_set_textColor(GUIStyle_get_normal(error, nullptr), Color{1.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    }

    ManagedObjectHeader* GUISkin_get_font(GUISkin_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_Font;
    }

    void GUISkin_set_font(GUISkin_Instance* self, ManagedObjectHeader* value, const MethodRecord*)
    {
        NullCheck(self);
        self->m_Font = value;
        if (Object_op_Equality(nullptr, GUISkin_get_current(nullptr, nullptr), self, nullptr))
            GUIStyle_SetDefaultFont(nullptr, value, nullptr);
        GUISkin_Apply(self, nullptr);
    }

    GUIStyle_Instance* GUISkin_GetBuiltinStyle(GUISkin_Instance* self, GUISkinStyleIndex index)
    {
        NullCheck(self);
        VEXEL_ASSERT(index >= 0 && index < kSkinBuiltinStyleCount);
        return self->m_BuiltinStyles[index];
    }

    void GUISkin_SetBuiltinStyle(GUISkin_Instance* self, GUISkinStyleIndex index, GUIStyle_Instance* value)
    {
        NullCheck(self);
        VEXEL_ASSERT(index >= 0 && index < kSkinBuiltinStyleCount);
        self->m_BuiltinStyles[index] = value;
        GUISkin_Apply(self, nullptr);
    }

    ManagedArray* GUISkin_get_customStyles(GUISkin_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_CustomStyles;
    }

    void GUISkin_set_customStyles(GUISkin_Instance* self, ManagedArray* value, const MethodRecord*)
    {
        NullCheck(self);
        self->m_CustomStyles = value;
        GUISkin_Apply(self, nullptr);
    }

    GUISettings_Instance* GUISkin_get_settings(GUISkin_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_Settings;
    }

    GUIStyle_Instance* GUISkin_FindStyle(GUISkin_Instance* self, ManagedString* name, const MethodRecord*)
    {
        if (!Object_op_Implicit(nullptr, self, nullptr))
        {
            Debug_LogError(nullptr, Literal(kSlot_GUISkinDestroyed), nullptr);
            return nullptr;
        }
        if (self->m_Styles == nullptr)
            GUISkin_BuildStyleCache(self, nullptr);
        ManagedObjectHeader* style = nullptr;
        Dictionary_TryGetValue<ManagedObjectHeader*, ManagedObjectHeader*>(self->m_Styles, name, &style);
        return static_cast<GUIStyle_Instance*>(style);
    }

    GUIStyle_Instance* GUISkin_GetStyle(GUISkin_Instance* self, ManagedString* name, const MethodRecord*)
    {
        if (GUIStyle_Instance* style = GUISkin_FindStyle(self, name, nullptr))
            return style;
        ManagedString* message = String_Concat3(nullptr, Literal(kSlot_GUISkinMissingStyleName), name, Literal(kSlot_GUISkinMissingStyleSkin), nullptr);
        message = String_Concat3(nullptr, message, Object_get_name(self, nullptr), Literal(kSlot_GUISkinMissingStyleEvent), nullptr);
        // Outside a GUI call there is no current event to name.
        ManagedString* eventType = Literal(kSlot_GUISkinMissingStyleNoEvent);
        if (Event_Instance* current = Event_get_current(nullptr, nullptr))
        {
            int32_t type = Event_get_type(current, nullptr);
            eventType = Enum_ToString(BoxValue(&EventType_Class, &type), nullptr);
        }
        Debug_LogWarning(nullptr, String_Concat(nullptr, message, eventType, nullptr), nullptr);
        return GUISkin_get_error(nullptr, nullptr);
    }

    void GUISkin_MakeCurrent(GUISkin_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        GUISkin_Statics* statics = Statics();
        statics->current = self;
        GUIStyle_SetDefaultFont(nullptr, self->m_Font, nullptr);
        if (ManagedDelegate* changed = statics->m_SkinChanged)
            SkinChangedDelegate_Invoke(changed, nullptr);
    }

    ManagedObjectHeader* GUISkin_GetEnumerator(GUISkin_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->m_Styles == nullptr)
            GUISkin_BuildStyleCache(self, nullptr);
        auto* styles = reinterpret_cast<ManagedList*>(NewManagedObject(&::ArrayList_Class));
        ArrayList_ctor(styles, nullptr);
        ManagedDictionaryEnumerator entries = Dictionary_GetEnumerator(self->m_Styles);
        ManagedObjectHeader* name = nullptr;
        ManagedObjectHeader* style = nullptr;
        while (DictionaryEnumerator_MoveNext<ManagedObjectHeader*, ManagedObjectHeader*>(entries, &name, &style))
            ArrayList_Add(styles, style, nullptr);
        return ArrayList_GetEnumerator(styles, nullptr);
    }

    GUIStyle_Instance* GUISkin_get_error(void*, const MethodRecord*)
    {
        GUISkin_Statics* statics = Statics();
        if (statics->s_Error == nullptr)
            statics->s_Error = NewGUIStyle();
        return statics->s_Error;
    }

    GUISkin_Instance* GUISkin_get_current(void*, const MethodRecord*) { return Statics()->current; }

    GUISkin_Instance* GUISkin_Install(void*, GUISkin_Instance* skin, const MethodRecord*)
    {
        if (!Object_op_Implicit(nullptr, skin, nullptr))
            skin = CastClass<GUISkin_Instance>(GUIUtility_GetDefaultSkin(nullptr, nullptr), &GUISkin_Class);
        if (skin != nullptr)
            GUISkin_MakeCurrent(skin, nullptr);
        return skin;
    }

    GUISkin_Instance* GUISkin_GetCurrentInGUI(void*, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        return GUISkin_get_current(nullptr, nullptr);
    }

    namespace
    {
        template<GUISkinStyleIndex Index>
        GUIStyle_Instance* GetStyleProperty(GUISkin_Instance* self, const MethodRecord*)
        {
            return GUISkin_GetBuiltinStyle(self, Index);
        }
        template<GUISkinStyleIndex Index>
        void SetStyleProperty(GUISkin_Instance* self, GUIStyle_Instance* value, const MethodRecord*)
        {
            GUISkin_SetBuiltinStyle(self, Index, value);
        }

        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Font[] = {&Font_Class};
        ManagedClassRecord* const s_Style[] = {&GUIStyle_Class};
        ManagedClassRecord* const s_String[] = {&::String_Class};
        ManagedClassRecord* const s_Styles[] = {nullptr};  // GUIStyle[]

        MethodRecord s_Methods[] = {
            MakeMethod<&GUISkin_ctor>(".ctor"),
            MakeMethod<&GUISkin_OnEnable>("OnEnable"),
            MakeMethod<&GUISkin_Apply>("Apply"),
            MakeMethod<&GUISkin_BuildStyleCache>("BuildStyleCache"),
            MakeMethod<&GUISkin_get_font>("get_font", 0, &Font_Class),
            WithParameterClasses(MakeMethod<&GUISkin_set_font>("set_font"), s_Font),
#define VEXEL_GUISKIN_STYLE_PROPERTY(property, Suffix)                                                       \
    MakeMethod<&GetStyleProperty<kSkinStyle##Suffix>>("get_" #property, 0, &GUIStyle_Class),                 \
        WithParameterClasses(MakeMethod<&SetStyleProperty<kSkinStyle##Suffix>>("set_" #property), s_Style),
            VEXEL_GUISKIN_BUILTIN_STYLES(VEXEL_GUISKIN_STYLE_PROPERTY)
#undef VEXEL_GUISKIN_STYLE_PROPERTY
            MakeMethod<&GUISkin_get_customStyles>("get_customStyles"),
            WithParameterClasses(MakeMethod<&GUISkin_set_customStyles>("set_customStyles"), s_Styles),
            MakeMethod<&GUISkin_get_settings>("get_settings", 0, &GUISettings_Class),
            WithParameterClasses(MakeMethod<&GUISkin_FindStyle>("FindStyle", 0, &GUIStyle_Class), s_String),
            WithParameterClasses(MakeMethod<&GUISkin_GetStyle>("GetStyle", 0, &GUIStyle_Class), s_String),
            MakeMethod<&GUISkin_MakeCurrent>("MakeCurrent"),
            MakeMethod<&GUISkin_get_error>("get_error", kStatic, &GUIStyle_Class),
        };
        MethodRecord s_GetEnumerator = MakeMethod<&GUISkin_GetEnumerator>("GetEnumerator", kMethodVirtual, &::IEnumerator_Class);

        MethodRecord s_ChangedInvoke = MakeMethod<&SkinChangedDelegate_Invoke>("Invoke", kMethodVirtual);
        MethodRecord s_ChangedBeginInvoke = MakeMethod<&SkinChangedDelegate_BeginInvoke>("BeginInvoke", kMethodVirtual, &::IAsyncResult_Class);
        MethodRecord s_ChangedEndInvoke = MakeMethod<&SkinChangedDelegate_EndInvoke>("EndInvoke", kMethodVirtual);
    }

    void DefineGUISkinClasses(ManagedImage* image)
    {
        const char* ns = "VexelEngine";
        ManagedClassBuilder(image, SkinChangedDelegate_Class, ns, "GUISkin/SkinChangedDelegate", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
            .Delegate()
            .Sealed()
            .Method(s_ChangedInvoke)
            .Method(s_ChangedBeginInvoke)
            .Method(s_ChangedEndInvoke);

        ManagedClassRecord* styleArray = ArrayClassOf(&GUIStyle_Class);
        const uint16_t kPrivate = kFieldAttrPrivate;
        ManagedClassBuilder builder(image, GUISkin_Class, ns, "GUISkin", &ScriptableObject_Class, sizeof(GUISkin_Instance));
        builder.Sealed()
            .TypeAttributes(kTypeAttrSerializable)
            .Field("m_Font", offsetof(GUISkin_Instance, m_Font), kTypeClass, &Font_Class, kPrivate)
            .FieldAttribute(&SerializeField_Class);
#define VEXEL_GUISKIN_STYLE_FIELD(property, Suffix)                                                                               \
    builder.Field("m_" #Suffix, offsetof(GUISkin_Instance, m_BuiltinStyles) + sizeof(void*) * size_t(kSkinStyle##Suffix), kTypeClass, \
                  &GUIStyle_Class, kPrivate)                                                                                       \
        .FieldAttribute(&SerializeField_Class);
        VEXEL_GUISKIN_BUILTIN_STYLES(VEXEL_GUISKIN_STYLE_FIELD)
#undef VEXEL_GUISKIN_STYLE_FIELD
        builder.Field("m_CustomStyles", offsetof(GUISkin_Instance, m_CustomStyles), kTypeSzArray, styleArray, kPrivate)
            .FieldAttribute(&SerializeField_Class)
            .Field("m_Settings", offsetof(GUISkin_Instance, m_Settings), kTypeClass, &GUISettings_Class, kPrivate)
            .FieldAttribute(&SerializeField_Class)
            .Field("m_Styles", offsetof(GUISkin_Instance, m_Styles), kTypeGenericInst, StyleCacheClass(), kPrivate)
            .StaticField("current", offsetof(GUISkin_Statics, current), kTypeClass, &GUISkin_Class, kPrivate)
            .StaticField("s_Error", offsetof(GUISkin_Statics, s_Error), kTypeClass, &GUIStyle_Class, kPrivate)
            .StaticField("m_SkinChanged", offsetof(GUISkin_Statics, m_SkinChanged), kTypeClass, &SkinChangedDelegate_Class, kPrivate)
            .StaticSize(sizeof(GUISkin_Statics));
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
        builder.Virtual(int32_t(kObjectVirtualSlotCount) + int32_t(kEnumerableGetEnumerator), s_GetEnumerator)
            .Implements(&::IEnumerable_Class, kObjectVirtualSlotCount);
    }
}
