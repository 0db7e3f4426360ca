#include "Game/Core/Input/ControllerButtonMap.h"
#include <array>
#include <cctype>
#include "Game/Core/Input/ControlActions.h"
#include "Game/Core/Input/InputBinder.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Input/InputEnums.h"

using namespace VexelEngine;

ManagedClassRecord ControllerButtonMap_Class;

namespace
{
    ManagedClassRecord* s_LayoutListClass = nullptr;

    ControllerButtonMap_Statics* Guarded()
    {
        StaticConstructorGuard(&ControllerButtonMap_Class);
        return ControllerButtonMapStatics();
    }

    ManagedString* NoKeyName() { return InputBinder_KeyName(nullptr, 0, nullptr); }

    std::string Lower(ManagedString* text)
    {
        std::string lowered = Game::Utf8(text);
        for (char& c : lowered)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return lowered;
    }

    void PutText(ManagedDictionary* map, const char* key, const char* value)
    {
        Dictionary_set_Item<ManagedString*, ManagedString*>(map, Game::Text(key), Game::Text(value));
    }

    void ControllerButtonMap_cctor(void*, const MethodRecord*)
    {
        ControllerButtonMap_Statics* statics = ControllerButtonMapStatics();
        statics->layouts = static_cast<ManagedList*>(CreateInstanceOfClass(s_LayoutListClass));
        auto* layout = static_cast<ControllerLayout_Instance*>(NewManagedObject(&ControllerLayout_Class));
        ControllerLayout_ctor(layout, nullptr);
        layout->layoutKey = Game::Text(kBuiltInLayoutKey);
        layout->displayName = Game::Text(kBuiltInLayoutName);
        layout->controllerNameFragments = NewManagedArray(ArrayClassOf(&::String_Class), 1);
        ArrayStoreReference(layout->controllerNameFragments, 0, Game::Text(kBuiltInLayoutFragment));
        for (int32_t i = 0; i < 9; ++i)
            Dictionary_set_Item<int32_t, ManagedString*>(layout->buttonNames, kBuiltInButtonCodes[i], Game::Text(kBuiltInButtonNames[i]));
        for (int32_t i = 0; i < 8; ++i)
        {
            // A1, B1, A2, B2 name A, B, A, B; C1, D1, C2, D2 name C, D, C, D.
            const int32_t name = (i / 4) * 2 + i % 2;
            PutText(layout->axisNames, kBuiltInAxisBindings[i], kBuiltInAxisNames[name]);
        }
        const char* const A1 = kBuiltInAxisBindings[0];
        const char* const B1 = kBuiltInAxisBindings[1];
        const char* const A2 = kBuiltInAxisBindings[2];
        const char* const B2 = kBuiltInAxisBindings[3];
        const struct { int32_t action; const char* binding; } kDefaults[12] = {
            {1, A2}, {2, B2}, {3, A1}, {4, B1},
            {8, "Gamepad_Button14"}, {9, "Gamepad_Button15"}, {7, "Gamepad_Button14"}, {10, "Gamepad_Button13"},
            {14, "Gamepad_Button12"}, {11, "Gamepad_Button0"}, {12, "Gamepad_Button8"}, {13, "Gamepad_Button9"},
        };
        for (const auto& entry : kDefaults)
            PutText(layout->defaultBindings, kControlActionNames[entry.action], entry.binding);
        List_Add<ControllerLayout_Instance*>(statics->layouts, layout);
    }

    ControllerLayout_Instance* LayoutAt(int32_t index) { return List_get_Item<ControllerLayout_Instance*>(Guarded()->layouts, index); }

    ManagedArray* LayoutTexts(ManagedString* ControllerLayout_Instance::*field)
    {
        const int32_t count = List_get_Count(Guarded()->layouts);
        ManagedArray* texts = NewManagedArray(ArrayClassOf(&::String_Class), count + 1);
        ArrayStoreReference(texts, 0, NoKeyName());
        for (int32_t i = 0; i < count; ++i)
            ArrayStoreReference(texts, i + 1, LayoutAt(i)->*field);
        return texts;
    }

    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Layout[] = {&ControllerLayout_Class};
    ManagedClassRecord* const s_Describe[] = {&ControllerLayout_Class, &::String_Class, &::Boolean_Class};
    constexpr uint16_t kStatic = kMethodStatic;

    MethodRecord s_Cctor = MakeMethod<&ControllerButtonMap_cctor>(".cctor", kStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&ControllerButtonMap_GetLayoutName>("GetLayoutName", kStatic, &::String_Class),
        WithParameterClasses(MakeMethod<&ControllerButtonMap_FindLayoutForController>("FindLayoutForController", kStatic, &ControllerLayout_Class), s_Text),
        WithParameterClasses(MakeMethod<&ControllerButtonMap_GetLayoutKeyForController>("GetLayoutKeyForController", kStatic, &::String_Class), s_Text),
        WithParameterClasses(MakeMethod<&ControllerButtonMap_FindLayoutByName>("FindLayoutByName", kStatic, &ControllerLayout_Class), s_Text),
        WithParameterClasses(MakeMethod<&ControllerButtonMap_GetDefaultBindings>("GetDefaultBindings", kStatic, &::Object_Class), s_Layout),
        WithParameterClasses(MakeMethod<&ControllerButtonMap_DescribeBinding>("DescribeBinding", kStatic, &::String_Class), s_Describe),
        MakeMethod<&ControllerButtonMap_GetLayoutKeys>("GetLayoutKeys", kStatic, &::Object_Class),
        MakeMethod<&ControllerButtonMap_GetLayoutDisplayNames>("GetLayoutDisplayNames", kStatic, &::Object_Class),
        MakeMethod<&ControllerButtonMap_ExcludeControllerKeyCodes>("ExcludeControllerKeyCodes", kStatic),
    };
}

ControllerButtonMap_Statics* ControllerButtonMapStatics() { return WidgetKit::StaticsOf<ControllerButtonMap_Statics>(ControllerButtonMap_Class); }

ManagedString* ControllerButtonMap_GetLayoutName(void*, const MethodRecord*)
{
    Guarded();
    ManagedArray* names = Input_GetJoystickNames(nullptr, nullptr);
    if (names != nullptr && names->GetLength() > 0)
        return Game::Text(kBuiltInLayoutKey);
    return NoKeyName();
}

ControllerLayout_Instance* ControllerButtonMap_FindLayoutForController(void*, ManagedString* name, const MethodRecord*)
{
    ControllerButtonMap_Statics* statics = Guarded();
    if (name == nullptr)
    {
        Game::LogError("ControllerButtonMap: no controller name to find a layout for.");
        return nullptr;
    }
    const std::string lowered = Lower(name);
    ControllerLayout_Instance* best = nullptr;
    int32_t bestCount = 0;
    for (int32_t i = 0; i < List_get_Count(statics->layouts); ++i)
    {
        ControllerLayout_Instance* layout = LayoutAt(i);
        int32_t count = 0;
        for (int32_t f = 0; f < layout->controllerNameFragments->GetLength(); ++f)
        {
            const std::string fragment = Lower(ArrayElement<ManagedString*>(layout->controllerNameFragments, f));
            if (lowered.find(fragment) != std::string::npos)
                ++count;
        }
        if (count > bestCount)
        {
            best = layout;
            bestCount = count;
        }
    }
    return best;
}

ManagedString* ControllerButtonMap_GetLayoutKeyForController(void*, ManagedString* name, const MethodRecord*)
{
    ControllerLayout_Instance* layout = ControllerButtonMap_FindLayoutForController(nullptr, name, nullptr);
    return layout != nullptr ? layout->layoutKey : NoKeyName();
}

ControllerLayout_Instance* ControllerButtonMap_FindLayoutByName(void*, ManagedString* key, const MethodRecord*)
{
    ControllerButtonMap_Statics* statics = Guarded();
    if (key == nullptr)
        return nullptr;
    for (int32_t i = 0; i < List_get_Count(statics->layouts); ++i)
        if (String_op_Equality(nullptr, LayoutAt(i)->layoutKey, key, nullptr) != 0)
            return LayoutAt(i);
    return nullptr;
}

ManagedDictionary* ControllerButtonMap_GetDefaultBindings(void*, ControllerLayout_Instance* layout, const MethodRecord*)
{
    Guarded();
    if (layout == nullptr)
    {
        Game::LogError("ControllerButtonMap: no layout to take default bindings from.");
        return nullptr;
    }
    return layout->defaultBindings;
}

ManagedString* ControllerButtonMap_DescribeBinding(void*, ControllerLayout_Instance* layout, ManagedString* binding, ManagedBool warn,
                                                   const MethodRecord*)
{
    Guarded();
    if (layout == nullptr || binding == nullptr)
        return binding;
    const bool quiet = warn == 0 || String_op_Equality(nullptr, binding, NoKeyName(), nullptr) != 0;
    ManagedObjectHeader* keyCodeType = TypeFromHandle(&KeyCode_Class);
    ManagedString* name = nullptr;
    if (Enum_IsDefined(nullptr, keyCodeType, binding, nullptr) != 0)
    {
        const int32_t code = int32_t(EnumBoxedValue(Enum_Parse(nullptr, keyCodeType, binding, 0, nullptr)));
        if (Dictionary_TryGetValue<int32_t, ManagedString*>(layout->buttonNames, code, &name) != 0)
            return name;
        if (!quiet)
            Game::LogWarning("ControllerButtonMap: the layout " + Game::Utf8(layout->displayName) + " names no button for the key " +
                             Game::Utf8(binding));
        return binding;
    }
    if (Dictionary_TryGetValue<ManagedString*, ManagedString*>(layout->axisNames, binding, &name) != 0)
        return name;
    if (!quiet)
        Game::LogWarning("ControllerButtonMap: the layout " + Game::Utf8(layout->displayName) + " names no axis binding " + Game::Utf8(binding));
    return binding;
}

ManagedArray* ControllerButtonMap_GetLayoutKeys(void*, const MethodRecord*) { return LayoutTexts(&ControllerLayout_Instance::layoutKey); }

ManagedArray* ControllerButtonMap_GetLayoutDisplayNames(void*, const MethodRecord*)
{
    return LayoutTexts(&ControllerLayout_Instance::displayName);
}

void ControllerButtonMap_ExcludeControllerKeyCodes(void*, const MethodRecord*)
{
    Guarded();
    ManagedArray* values = Enum_GetValues(nullptr, TypeFromHandle(&KeyCode_Class), nullptr);
    for (int32_t i = 0; i < values->GetLength(); ++i)
    {
        int32_t code = ArrayElement<int32_t>(values, i);
        const std::string name = Game::Utf8(Enum_ToString(BoxValue(&KeyCode_Class, &code), nullptr));
        if (name.find(kControllerKeyText) == std::string::npos)
            continue;
        if (name.size() > 8 && name[8] == 'B')
            continue;
        InputBinder_ExcludeKey(nullptr, code, nullptr);
    }
}

void DefineControllerButtonMapClass(ManagedImage* image)
{
    s_LayoutListClass = MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{&ControllerLayout_Class}.data(), 1);
    using S = ControllerButtonMap_Statics;
    ManagedClassBuilder builder(image, ControllerButtonMap_Class, "", "ControllerButtonMap", &::Object_Class, sizeof(ManagedObjectHeader));
    builder.StaticField("layouts", offsetof(S, layouts), kTypeClass, s_LayoutListClass, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
