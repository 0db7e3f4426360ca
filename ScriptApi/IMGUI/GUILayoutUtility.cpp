#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include <algorithm>
#include <cstdio>
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUIUtility.h"

namespace VexelEngine
{
    ManagedClassRecord GUILayoutUtility_Class;
    ManagedClassRecord LayoutState_Class;

    namespace
    {
        ManagedClassRecord* s_StateMapClass = nullptr;  // Dictionary<int, LayoutState>

        GUILayoutUtility_Statics* Statics()
        {
            StaticConstructorGuard(&GUILayoutUtility_Class);
            return static_cast<GUILayoutUtility_Statics*>(GUILayoutUtility_Class.staticFields);
        }

        void LayoutState_ctor(LayoutState_Instance* self, const MethodRecord*)
        {
            NullCheck(self);
            self->activeGroup = NewLayoutGroup();
            auto* stack = reinterpret_cast<ManagedList*>(NewManagedObject(&::Stack_Class));
            Stack_ctor(stack, nullptr);
            self->openGroups = stack;
            Stack_Push(stack, self->activeGroup, nullptr);
            self->freeGroups = NewLayoutGroup();
        }

        LayoutState_Instance* NewLayoutState()
        {
            auto* state = static_cast<LayoutState_Instance*>(NewManagedObject(&LayoutState_Class));
            LayoutState_ctor(state, nullptr);
            return state;
        }

        void GUILayoutUtility_cctor(void*, const MethodRecord*)
        {
            auto* statics = static_cast<GUILayoutUtility_Statics*>(GUILayoutUtility_Class.staticFields);
            statics->storedLayouts = reinterpret_cast<ManagedDictionary*>(NewManagedObject(s_StateMapClass));
            statics->storedWindowLayouts = reinterpret_cast<ManagedDictionary*>(NewManagedObject(s_StateMapClass));
            statics->current = NewLayoutState();
            statics->placeholderRect = Rect{0, 0, 1, 1};
            statics->spaceStyle = nullptr;
        }

        int32_t CurrentType() { return Event_get_type(Event_get_current(nullptr, nullptr), nullptr); }
        bool IsLayoutOrUsed(int32_t type) { return type == kEventLayout || type == kEventUsed; }

        // Below the minimum gives the minimum, otherwise at most the maximum.
        float ClampSize(float value, float minimum, float maximum) { return value < minimum ? minimum : std::min(value, maximum); }

        [[noreturn]] void RaiseNotAGroup(int32_t eventType)
        {
            char text[192];
            std::snprintf(text, sizeof(text),
                          "The recorded layout entry is not a group where a group begins (event type %d): the layout calls differ from "
                          "those of the layout event.",
                          eventType);
            RaiseManagedException(GetArgumentException(text));
        }

        void PushGroup(LayoutState_Instance* current, LayoutGroup_Instance* group)
        {
            Stack_Push(current->openGroups, group, nullptr);
            current->activeGroup = group;
        }

        // A fresh root and free group for the stored state and the current one, the stack holding the root.
        LayoutGroup_Instance* BeginFreshRoot(LayoutState_Instance* state)
        {
            LayoutState_Instance* current = Statics()->current;
            LayoutGroup_Instance* root = NewLayoutGroup();
            state->activeGroup = current->activeGroup = root;
            Stack_Clear(current->openGroups, nullptr);
            Stack_Push(current->openGroups, root, nullptr);
            LayoutGroup_Instance* free = NewLayoutGroup();
            state->freeGroups = current->freeGroups = free;
            return root;
        }

        void PointCurrentAt(LayoutState_Instance* state)
        {
            LayoutState_Instance* current = Statics()->current;
            current->activeGroup = state->activeGroup;
            current->openGroups = state->openGroups;
            current->freeGroups = state->freeGroups;
        }
    }

    LayoutState_Instance* GUILayoutUtility_Current() { return Statics()->current; }

    GUIStyle_Instance* GUILayoutUtility_SpaceStyle(void*, const MethodRecord*)
    {
        GUILayoutUtility_Statics* statics = Statics();
        if (statics->spaceStyle == nullptr)
            statics->spaceStyle = NewGUIStyle();
        VEXEL_ICALL(GUIStyle_set_stretchWidth)(statics->spaceStyle, false);
        return statics->spaceStyle;
    }

    GUIStyle_Instance* GUILayoutUtility_SpaceStyleObject() { return Statics()->spaceStyle; }

    LayoutState_Instance* GUILayoutUtility_SelectCache(void*, int32_t id, ManagedBool isWindow, const MethodRecord*)
    {
        GUILayoutUtility_Statics* statics = Statics();
        ManagedDictionary* map = isWindow ? statics->storedWindowLayouts : statics->storedLayouts;
        ManagedObjectHeader* found = nullptr;
        if (Dictionary_TryGetValue<int32_t, ManagedObjectHeader*>(map, id, &found) == 0)
        {
            found = NewLayoutState();
            Dictionary_Add<int32_t, ManagedObjectHeader*>(map, id, found);
        }
        auto* state = static_cast<LayoutState_Instance*>(found);
        PointCurrentAt(state);
        return state;
    }

    void GUILayoutUtility_BeginLayout(void*, int32_t callerID, const MethodRecord*)
    {
        LayoutState_Instance* state = GUILayoutUtility_SelectCache(nullptr, callerID, false, nullptr);
        if (CurrentType() == kEventLayout)
            BeginFreshRoot(state);
        else
            PointCurrentAt(state);
    }

    void GUILayoutUtility_BeginWindowLayout(void*, int32_t windowID, GUIStyle_Instance* style, ManagedArray* options, const MethodRecord*)
    {
        LayoutState_Instance* state = GUILayoutUtility_SelectCache(nullptr, windowID, true, nullptr);
        if (CurrentType() != kEventLayout)
        {
            PointCurrentAt(state);
            return;
        }
        LayoutGroup_Instance* root = BeginFreshRoot(state);
        // A window declared without a style lays out as the empty style (as entries do), rather
        // than failing in every layout event.
        LayoutEntry_SetStyle(root, style != nullptr ? style : GUIStyle_get_none(nullptr, nullptr), nullptr);
        root->windowId = windowID;
        if (options != nullptr)
            VirtualCall<void, ManagedArray*>(kSlotLayoutReadOptions, root, options);
    }

    void GUILayoutUtility_RunLayout(void*, const MethodRecord*)
    {
        LayoutState_Instance* current = Statics()->current;
        LayoutGroup_Instance* root = current->activeGroup;
        NullCheck(root);
        if (root->windowId == -1)
        {
            const float pixelsPerPoint = GUIUtility_get_pixelsPerPoint(nullptr, nullptr);
            LayoutEntry_MeasureWidth(root);
            LayoutEntry_ArrangeHorizontally(root, 0, std::min(float(VEXEL_ICALL(Screen_get_width)()) / pixelsPerPoint, root->maxWidth));
            LayoutEntry_MeasureHeight(root);
            LayoutEntry_ArrangeVertically(root, 0, std::min(float(VEXEL_ICALL(Screen_get_height)()) / pixelsPerPoint, root->maxHeight));
        }
        else
            GUILayoutUtility_LayoutDetachedGroup(nullptr, root, nullptr);
        GUILayoutUtility_LayoutDetachedGroups(nullptr, current->freeGroups, nullptr);
    }

    void GUILayoutUtility_RunFullScreenLayout(void*, const MethodRecord*)
    {
        LayoutState_Instance* current = Statics()->current;
        LayoutGroup_Instance* root = current->activeGroup;
        NullCheck(root);
        const float pixelsPerPoint = GUIUtility_get_pixelsPerPoint(nullptr, nullptr);
        LayoutEntry_MeasureWidth(root);
        LayoutEntry_ArrangeHorizontally(root, 0, float(VEXEL_ICALL(Screen_get_width)()) / pixelsPerPoint);
        LayoutEntry_MeasureHeight(root);
        LayoutEntry_ArrangeVertically(root, 0, float(VEXEL_ICALL(Screen_get_height)()) / pixelsPerPoint);
        GUILayoutUtility_LayoutDetachedGroups(nullptr, current->freeGroups, nullptr);
    }

    void GUILayoutUtility_LayoutDetachedGroups(void*, LayoutGroup_Instance* freeGroup, const MethodRecord*)
    {
        NullCheck(freeGroup);
        for (int32_t i = 0; i < List_get_Count(freeGroup->children); ++i)
        {
            auto* group = CastClass<LayoutGroup_Instance>(List_get_Item<ManagedObjectHeader*>(freeGroup->children, i), &LayoutGroup_Class);
            GUILayoutUtility_LayoutDetachedGroup(nullptr, group, nullptr);
        }
        LayoutGroup_Rewind(freeGroup, nullptr);
    }

    void GUILayoutUtility_LayoutDetachedGroup(void*, LayoutGroup_Instance* group, const MethodRecord*)
    {
        NullCheck(group);
        const float minWidth = group->minWidth, maxWidth = group->maxWidth;
        LayoutEntry_MeasureWidth(group);
        LayoutEntry_ArrangeHorizontally(group, group->rect.x, ClampSize(group->maxWidth, minWidth, maxWidth));
        const float minHeight = group->minHeight, maxHeight = group->maxHeight;
        LayoutEntry_MeasureHeight(group);
        LayoutEntry_ArrangeVertically(group, group->rect.y, ClampSize(group->maxHeight, minHeight, maxHeight));
    }

    LayoutGroup_Instance* GUILayoutUtility_CreateGroupOfType(void*, ManagedObjectHeader* type, const MethodRecord*)
    {
        NullCheck(type);
        ManagedClassRecord* klass = ClassFromSystemType(type);
        if (klass == nullptr || !IsAssignableFrom(&LayoutGroup_Class, klass))
            RaiseManagedException(GetArgumentException("A layout group can only be made from LayoutGroup or a class derived from it."));
        return CastClass<LayoutGroup_Instance>(CreateInstanceOfClass(klass), &LayoutGroup_Class);
    }

    namespace
    {
        // In the Layout and Used events a fresh group appended to the parent, in the others the
        // parent's next recorded entry, which must be a group; either way it becomes the active group.
        LayoutGroup_Instance* BeginGroupIn(LayoutGroup_Instance* parent, GUIStyle_Instance* style, ManagedArray* options,
                                           ManagedObjectHeader* groupType)
        {
            const int32_t type = CurrentType();
            LayoutGroup_Instance* group = nullptr;
            if (IsLayoutOrUsed(type))
            {
                group = GUILayoutUtility_CreateGroupOfType(nullptr, groupType, nullptr);
                LayoutEntry_SetStyle(group, style, nullptr);
                if (options != nullptr)
                    VirtualCall<void, ManagedArray*>(kSlotLayoutReadOptions, group, options);
                LayoutGroup_Append(parent, group, nullptr);
            }
            else
            {
                group = IsInstClass<LayoutGroup_Instance>(LayoutGroup_NextEntry(parent, nullptr), &LayoutGroup_Class);
                if (group == nullptr)
                    RaiseNotAGroup(type);
                LayoutGroup_Rewind(group, nullptr);
            }
            PushGroup(Statics()->current, group);
            return group;
        }
    }

    LayoutGroup_Instance* GUILayoutUtility_BeginLayoutGroup(void*, GUIStyle_Instance* style, ManagedArray* options, ManagedObjectHeader* groupType,
                                                            const MethodRecord*)
    {
        return BeginGroupIn(Statics()->current->activeGroup, style, options, groupType);
    }

    void GUILayoutUtility_EndLayoutGroup(void*, const MethodRecord*)
    {
        LayoutState_Instance* current = Statics()->current;
        Stack_Pop(current->openGroups, nullptr);
        current->activeGroup = CastClass<LayoutGroup_Instance>(Stack_Peek(current->openGroups, nullptr), &LayoutGroup_Class);
    }

    LayoutGroup_Instance* GUILayoutUtility_BeginAreaGroup(void*, GUIStyle_Instance* style, ManagedObjectHeader* groupType, const MethodRecord*)
    {
        return BeginGroupIn(Statics()->current->freeGroups, style, nullptr, groupType);
    }

    namespace
    {
        // Outside the Layout event a reservation answers at once: the placeholder in a Used event
        // (taking no entry), the next recorded entry's rect in the others.
        bool Replayed(GUILayoutUtility_Statics* statics, Rect& rect)
        {
            const int32_t type = CurrentType();
            if (type == kEventLayout)
                return false;
            rect = type == kEventUsed ? statics->placeholderRect : LayoutGroup_NextEntry(statics->current->activeGroup, nullptr)->rect;
            return true;
        }
    }

    Rect GUILayoutUtility_ReserveRect(void*, GUIContent_Instance* content, GUIStyle_Instance* style, ManagedArray* options, const MethodRecord*)
    {
        GUIUtility_CheckOnGUI(nullptr, nullptr);
        GUILayoutUtility_Statics* statics = Statics();
        Rect replayed{};
        if (Replayed(statics, replayed))
            return replayed;
        NullCheck(style);
        const bool heightFollowsWidth = GUIStyle_get_fixedHeight(style, nullptr) == 0 && VEXEL_ICALL(GUIStyle_get_wordWrap)(style) != 0 &&
                                        VEXEL_ICALL(GUIStyle_get_imagePosition)(style) != 2;
        LayoutEntry_Instance* entry = nullptr;
        if (heightFollowsWidth)
            entry = NewWordWrapLayoutEntry(style, content, options);
        else
        {
            Vector2 constraint{0, 0};
            if (options != nullptr)
                for (int32_t i = 0, n = options->GetLength(); i < n; ++i)
                {
                    auto* option = static_cast<LayoutOption_Instance*>(ArrayElement<ManagedObjectHeader*>(options, i));
                    NullCheck(option);
                    if (option->kind == kLayoutMaxWidth)
                        constraint.x = LayoutOption_FloatValue(option);
                    else if (option->kind == kLayoutMaxHeight)
                        constraint.y = LayoutOption_FloatValue(option);
                }
            Vector2 size{0, 0};
            GUIStyle_CalcSizeWithConstraints(nullptr, style->m_Handle, content, &constraint, &size, nullptr);
            entry = NewLayoutEntry(size.x, size.x, size.y, size.y, style, options);
        }
        LayoutGroup_Append(statics->current->activeGroup, entry, nullptr);
        return statics->placeholderRect;
    }

    Rect GUILayoutUtility_ReserveRect_Sizes(void*, float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle_Instance* style,
                                            ManagedArray* options, const MethodRecord*)
    {
        GUILayoutUtility_Statics* statics = Statics();
        Rect replayed{};
        if (Replayed(statics, replayed))
            return replayed;
        LayoutGroup_Append(statics->current->activeGroup, NewLayoutEntry(minWidth, maxWidth, minHeight, maxHeight, style, options), nullptr);
        return statics->placeholderRect;
    }

    Rect GUILayoutUtility_GetRect(void*, GUIContent_Instance* content, GUIStyle_Instance* style, ManagedArray* options, const MethodRecord*)
    {
        return GUILayoutUtility_ReserveRect(nullptr, content, style, options, nullptr);
    }
    Rect GUILayoutUtility_GetRect_Size(void*, float width, float height, const MethodRecord*)
    {
        return GUILayoutUtility_ReserveRect_Sizes(nullptr, width, width, height, height, GUIStyle_get_none(nullptr, nullptr), nullptr, nullptr);
    }
    Rect GUILayoutUtility_GetRect_SizeOptions(void*, float width, float height, ManagedArray* options, const MethodRecord*)
    {
        return GUILayoutUtility_ReserveRect_Sizes(nullptr, width, width, height, height, GUIStyle_get_none(nullptr, nullptr), options, nullptr);
    }
    Rect GUILayoutUtility_GetRect_SizeStyle(void*, float width, float height, GUIStyle_Instance* style, ManagedArray* options,
                                            const MethodRecord*)
    {
        return GUILayoutUtility_ReserveRect_Sizes(nullptr, width, width, height, height, style, options, nullptr);
    }

    Rect GUILayoutUtility_GetLastRect(void*, const MethodRecord*)
    {
        GUILayoutUtility_Statics* statics = Statics();
        if (IsLayoutOrUsed(CurrentType()))
            return statics->placeholderRect;
        return LayoutGroup_LastEntryRect(statics->current->activeGroup, nullptr);
    }

    Rect GUILayoutUtility_Internal_GetWindowRect(void*, int32_t windowID, const MethodRecord*)
    {
        Rect rect{};
        VEXEL_ICALL(GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect)(windowID, &rect);
        return rect;
    }
    void GUILayoutUtility_Internal_MoveWindow(void*, int32_t windowID, Rect rect, const MethodRecord*)
    {
        VEXEL_ICALL(GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow)(windowID, &rect);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        // Array classes exist once the classes are defined: filled then.
        ManagedClassRecord* s_ContentStyleOptions[] = {&GUIContent_Class, &GUIStyle_Class, nullptr};
        ManagedClassRecord* const s_TwoFloats[] = {&::Single_Class, &::Single_Class};
        ManagedClassRecord* s_TwoFloatsOptions[] = {&::Single_Class, &::Single_Class, nullptr};
        ManagedClassRecord* s_TwoFloatsStyleOptions[] = {&::Single_Class, &::Single_Class, &GUIStyle_Class, nullptr};
        ManagedClassRecord* s_SizesStyleOptions[] = {&::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class, &GUIStyle_Class, nullptr};
        ManagedClassRecord* s_StyleOptionsType[] = {&GUIStyle_Class, nullptr, &::Type_Class};
        ManagedClassRecord* s_WindowLayout[] = {&::Int32_Class, &GUIStyle_Class, nullptr};
        ManagedClassRecord* const s_StyleType[] = {&GUIStyle_Class, &::Type_Class};
        ManagedClassRecord* const s_Type[] = {&::Type_Class};
        ManagedClassRecord* const s_IntBool[] = {&::Int32_Class, &::Boolean_Class};
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_Group[] = {&LayoutGroup_Class};
        ManagedClassRecord* const s_IntRect[] = {&::Int32_Class, &Rect_Class};

        MethodRecord s_Methods[] = {
            WithParameterClasses(MakeMethod<&GUILayoutUtility_GetRect>("GetRect", kStatic, &Rect_Class), s_ContentStyleOptions),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_GetRect_Size>("GetRect", kStatic, &Rect_Class), s_TwoFloats),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_GetRect_SizeOptions>("GetRect", kStatic, &Rect_Class), s_TwoFloatsOptions),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_GetRect_SizeStyle>("GetRect", kStatic, &Rect_Class), s_TwoFloatsStyleOptions),
            MakeMethod<&GUILayoutUtility_GetLastRect>("GetLastRect", kStatic, &Rect_Class),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_ReserveRect>("ReserveRect", kStatic, &Rect_Class), s_ContentStyleOptions),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_ReserveRect_Sizes>("ReserveRect", kStatic, &Rect_Class), s_SizesStyleOptions),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_BeginLayoutGroup>("BeginLayoutGroup", kStatic, &LayoutGroup_Class), s_StyleOptionsType),
            MakeMethod<&GUILayoutUtility_EndLayoutGroup>("EndLayoutGroup", kStatic),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_BeginAreaGroup>("BeginAreaGroup", kStatic, &LayoutGroup_Class), s_StyleType),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_CreateGroupOfType>("CreateGroupOfType", kStatic, &LayoutGroup_Class), s_Type),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_SelectCache>("SelectCache", kStatic, &LayoutState_Class), s_IntBool),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_BeginLayout>("BeginLayout", kStatic), s_Int),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_BeginWindowLayout>("BeginWindowLayout", kStatic), s_WindowLayout),
            MakeMethod<&GUILayoutUtility_RunLayout>("RunLayout", kStatic),
            MakeMethod<&GUILayoutUtility_RunFullScreenLayout>("RunFullScreenLayout", kStatic),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_LayoutDetachedGroups>("LayoutDetachedGroups", kStatic), s_Group),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_LayoutDetachedGroup>("LayoutDetachedGroup", kStatic), s_Group),
            MakeMethod<&GUILayoutUtility_SpaceStyle>("get_spaceStyle", kStatic, &GUIStyle_Class),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_Internal_GetWindowRect>("Internal_GetWindowRect", kStatic, &Rect_Class), s_Int),
            WithParameterClasses(MakeMethod<&GUILayoutUtility_Internal_MoveWindow>("Internal_MoveWindow", kStatic), s_IntRect),
        };
        MethodRecord s_Cctor = MakeMethod<&GUILayoutUtility_cctor>(".cctor", kStatic);
        MethodRecord s_StateCtor = MakeMethod<&LayoutState_ctor>(".ctor");
    }

    void DefineGUILayoutUtilityClasses(ManagedImage* image)
    {
        const char* ns = "VexelEngine";
        ManagedClassRecord* optionArray = ArrayClassOf(&LayoutOption_Class);
        s_ContentStyleOptions[2] = s_TwoFloatsOptions[2] = s_TwoFloatsStyleOptions[3] = s_SizesStyleOptions[5] = optionArray;
        s_StyleOptionsType[1] = s_WindowLayout[2] = optionArray;

        using L = LayoutState_Instance;
        ManagedClassBuilder(image, LayoutState_Class, ns, "GUILayoutUtility/LayoutState", &::Object_Class, sizeof(L))
            .Sealed()
            .Field("activeGroup", offsetof(L, activeGroup), kTypeClass, &LayoutGroup_Class, kFieldAttrPublic)
            .Field("openGroups", offsetof(L, openGroups), kTypeClass, &::Stack_Class, kFieldAttrPublic)
            .Field("freeGroups", offsetof(L, freeGroups), kTypeClass, &LayoutGroup_Class, kFieldAttrPublic)
            .Method(s_StateCtor);

        ManagedClassRecord* const mapArguments[] = {&::Int32_Class, &LayoutState_Class};
        s_StateMapClass = MakeGenericClass(&::Dictionary_Class, mapArguments, 2);
        using S = GUILayoutUtility_Statics;
        const uint16_t kPrivate = kFieldAttrPrivate;
        ManagedClassBuilder builder(image, GUILayoutUtility_Class, ns, "GUILayoutUtility", &::Object_Class, sizeof(ManagedObjectHeader));
        builder.StaticField("storedLayouts", offsetof(S, storedLayouts), kTypeGenericInst, s_StateMapClass, kPrivate)
            .StaticField("storedWindowLayouts", offsetof(S, storedWindowLayouts), kTypeGenericInst, s_StateMapClass, kPrivate)
            .StaticField("current", offsetof(S, current), kTypeClass, &LayoutState_Class, kPrivate)
            .StaticField("placeholderRect", offsetof(S, placeholderRect), kTypeValueType, &Rect_Class, kPrivate)
            .StaticField("spaceStyle", offsetof(S, spaceStyle), kTypeClass, &GUIStyle_Class, kPrivate)
            .StaticSize(sizeof(S))
            .StaticConstructor(s_Cctor);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
