#include "Game/World/Steps/StepEditorPanel.h"
#include <algorithm>
#include <array>
#include <cstring>
#include "Game/Core/ScreenController.h"
#include "Game/Core/StepFieldHelper.h"
#include "Game/World/Editor/WorldEditor.h"
#include "Game/World/Steps/StepRegistry.h"
#include "Platform/ManagedRuntime/ClassLibrary/Enum.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUILayoutScrollView.h"

using namespace VexelEngine;

ManagedClassRecord StepEditorPanel_Class;

namespace
{
    using Panel = StepEditorPanel_Instance;

    // Captions and style names.
    constexpr const char* kSectionStyle = "box";
    constexpr const char* kBoxStyle = "box";
    constexpr const char* kBackText = "Back";
    constexpr const char* kAddStepTitle = "Add a step";
    constexpr const char* kCloseText = "Close";
    constexpr const char* kNameLabel = "Name";
    constexpr const char* kColorChannels[] = {"r", "g", "b", "a"};
    constexpr const char* kAxes[] = {"x", "y", "z"};
    constexpr float kBackWidth = 75.0f, kBackHeight = 40.0f;
    constexpr float kPopupWidth = 400.0f, kPopupHeight = 500.0f, kPopupListWidth = 370.0f;
    constexpr float kChooserWidth = 250.0f, kChooserHeight = 500.0f, kChooserSlider = 150.0f;
    constexpr float kSwatch = 30.0f;
    constexpr float kNumberMinWidth = 60.0f, kIntWidth = 50.0f;
    constexpr float kTargetSpacer = 200.0f, kTargetNameWidth = 200.0f;
    constexpr float kListHeight = 200.0f, kListButtonWidth = 150.0f;

    ManagedClassRecord* s_OwnerTexts = nullptr;  // Dictionary<string, string>
    ManagedClassRecord* s_TextCache = nullptr;   // Dictionary<object, Dictionary<string, string>>

    ManagedArray* Options(std::initializer_list<LayoutOption_Instance*> options) { return NewLayoutOptions(options); }
    ManagedArray* None() { return NewLayoutOptions({}); }
    LayoutOption_Instance* Width(float w) { return GUILayout_Width(nullptr, w, nullptr); }
    LayoutOption_Instance* Height(float h) { return GUILayout_Height(nullptr, h, nullptr); }
    LayoutOption_Instance* MinWidth(float w) { return GUILayout_MinWidth(nullptr, w, nullptr); }
    LayoutOption_Instance* Expand() { return GUILayout_ExpandWidth(nullptr, 1, nullptr); }
    GUIStyle_Instance* Style(const char* name) { return GUIStyle_op_Implicit(nullptr, Game::Text(name), nullptr); }
    ManagedString* Empty() { return String_get_Empty(nullptr, nullptr); }
    ManagedString* OrEmpty(ManagedString* text) { return text != nullptr ? text : Empty(); }

    void BeginRow() { GUILayout_BeginHorizontal(nullptr, None(), nullptr); }
    void EndRow() { GUILayout_EndHorizontal(nullptr, nullptr); }
    void Label(ManagedString* text, ManagedArray* options = nullptr) { GUILayout_Label(nullptr, OrEmpty(text), options != nullptr ? options : None(), nullptr); }
    bool Button(ManagedString* text, ManagedArray* options = nullptr)
    {
        return GUILayout_Button(nullptr, OrEmpty(text), options != nullptr ? options : None(), nullptr) != 0;
    }
    bool Button(const char* text, ManagedArray* options = nullptr) { return Button(Game::Text(text), options); }

    // The GUI tint for the scope of one row or control.
    class Tint
    {
    public:
        explicit Tint(bool apply, Color color)
            : m_Previous(GUI_get_color(nullptr, nullptr)), m_Applied(apply)
        {
            if (apply)
                GUI_set_color(nullptr, color, nullptr);
        }
        ~Tint()
        {
            if (m_Applied)
                GUI_set_color(nullptr, m_Previous, nullptr);
        }

    private:
        Color m_Previous;
        bool m_Applied;
    };

    Color Red() { return Color_get_red(nullptr, nullptr); }

    // The typed texts of one owner, made on first use.
    ManagedDictionary* OwnerTexts(ManagedObjectHeader* owner)
    {
        StepEditorPanel_Statics* statics = StepEditorPanelStatics();
        if (statics->textCache == nullptr)
            statics->textCache = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_TextCache));
        ManagedDictionary* texts = nullptr;
        if (!Dictionary_TryGetValue<ManagedObjectHeader*, ManagedDictionary*>(statics->textCache, owner, &texts) || texts == nullptr)
        {
            texts = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_OwnerTexts));
            Dictionary_set_Item<ManagedObjectHeader*, ManagedDictionary*>(statics->textCache, owner, texts);
        }
        return texts;
    }
    ManagedString* CachedText(ManagedObjectHeader* owner, ManagedString* label)
    {
        ManagedString* text = nullptr;
        Dictionary_TryGetValue<ManagedString*, ManagedString*>(OwnerTexts(owner), label, &text);
        return text;
    }
    void CacheText(ManagedObjectHeader* owner, ManagedString* label, ManagedString* text)
    {
        Dictionary_set_Item<ManagedString*, ManagedString*>(OwnerTexts(owner), label, text);
    }
    void DropText(ManagedObjectHeader* owner, ManagedString* label) { Dictionary_Remove<ManagedString*, ManagedString*>(OwnerTexts(owner), label); }

    ManagedString* FloatText(float value) { return Single_ToString(&value, nullptr); }
    ManagedString* IntText(int32_t value) { return Int32_ToString(&value, nullptr); }

    // The kept text of a float of (owner, key), made from the value on first use.
    ManagedString* FloatTextOf(ManagedObjectHeader* owner, ManagedString* key, float value)
    {
        ManagedString* text = CachedText(owner, key);
        if (text == nullptr)
        {
            text = FloatText(value);
            CacheText(owner, key, text);
        }
        return text;
    }
    bool Parses(ManagedString* text, float* value) { return Single_TryParse(nullptr, text, value, nullptr) != 0; }

    bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

    ManagedBool IntFieldImpl(ManagedString* label, int32_t* value, ManagedObjectHeader* owner, const int32_t* range)
    {
        NullCheck(value);
        NullCheck(owner);
        ManagedString* kept = CachedText(owner, label);
        ManagedString* shown = kept != nullptr ? kept : IntText(*value);
        BeginRow();
        Tint red(kept != nullptr, Red());
        Label(label);
        GUI_SetNextControlName(nullptr, StepEditorPanel_ControlName(label, owner), nullptr);
        ManagedString* typed = GUILayout_TextField(nullptr, shown, Options({Width(kIntWidth)}), nullptr);
        EndRow();
        int32_t parsed = 0;
        int32_t next = 0;
        if (Int32_TryParse(nullptr, typed, &parsed, nullptr))
        {
            next = range != nullptr ? std::max(range[0], std::min(range[1], parsed)) : parsed;
            if (kept != nullptr)
                DropText(owner, label);
        }
        else
            CacheText(owner, label, typed);
        const bool changed = next != *value;
        *value = next;
        return changed ? 1 : 0;
    }

    // A list of buttons over the names of registry entries; the current one is tinted.
    ManagedBool RegistryListField(ManagedString* label, ManagedString** value, ManagedList* entries)
    {
        NullCheck(value);
        StepEditorPanel_Statics* statics = StepEditorPanelStatics();
        bool changed = false;
        Label(label);
        statics->listScroll = GUILayout_BeginScrollView(nullptr, statics->listScroll, Options({Height(kListHeight)}), nullptr);
        const int32_t count = entries != nullptr ? List_get_Count(entries) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* entry = List_get_Item<RegistryEntry_Instance*>(entries, i);
            if (entry == nullptr)
                continue;
            const bool current = *value != nullptr && String_op_Equality(nullptr, *value, entry->name, nullptr);
            Tint tint(current, statics->highlight);
            if (Button(entry->name, Options({Width(kListButtonWidth)})) && !current)
            {
                *value = entry->name;
                changed = true;
            }
        }
        GUILayout_EndScrollView(nullptr, nullptr);
        return changed ? 1 : 0;
    }

    // Columns: the root, then each node's selected child, at most one per column depth.
    void RebuildColumns(StepTypes_Instance* steps)
    {
        StepEditorPanel_Statics* statics = StepEditorPanelStatics();
        if (statics->columns == nullptr)
            statics->columns = static_cast<ManagedList*>(CreateInstanceOfClass(StepListClass()));
        List_Clear<Step_Instance*>(statics->columns);
        for (Step_Instance* node = steps->root; node != nullptr && List_get_Count(statics->columns) < kStepPanelColumnDepths;)
        {
            List_Add<Step_Instance*>(statics->columns, node);
            node = VirtualCall<Step_Instance*>(kSlotStepGetSelectedChild, node);
        }
    }

    bool IsEvent(Step_Instance* node) { return node != nullptr && IsAssignableFrom(&StepEvent_Class, node->klass); }

    void DrawColumns(float width, int32_t first, int32_t count)
    {
        StepEditorPanel_Statics* statics = StepEditorPanelStatics();
        BeginRow();
        float used = 0.0f;
        for (int32_t depth = first; depth < count; ++depth)
        {
            auto* node = List_get_Item<Step_Instance*>(statics->columns, depth);
            const float columnWidth = IsEvent(node) ? kStepPanelEventColumnWidth : std::max(0.0f, width - used);
            used += columnWidth;
            GUILayout_Box(nullptr, Empty(), Style(kBoxStyle), Options({Width(2.0f), GUILayout_ExpandHeight(nullptr, 1, nullptr)}), nullptr);
            GUILayout_BeginVertical_Content(nullptr, GUIContent_get_none(nullptr, nullptr), Style(kBoxStyle),
                                            Options({Width(std::max(0.0f, columnWidth - 10.0f))}), nullptr);
            Vector2* offset = &statics->columnScroll->Data<Vector2>()[depth];
            *offset = GUILayout_BeginScrollView(nullptr, *offset, None(), nullptr);
            VirtualCall<void>(kSlotStepDrawFields, node);
            GUILayout_EndScrollView(nullptr, nullptr);
            GUILayout_EndVertical(nullptr, nullptr);
        }
        EndRow();
    }

    void DrawBackButton(int32_t count)
    {
        StepEditorPanel_Statics* statics = StepEditorPanelStatics();
        if (!GUI_Button_Text(nullptr, Rect{0.0f, 0.0f, kBackWidth, kBackHeight}, Game::Text(kBackText), nullptr))
            return;
        for (int32_t depth = count - 1; depth >= 0; --depth)
            if (VirtualCall<ManagedBool>(kSlotStepClearSelection, List_get_Item<Step_Instance*>(statics->columns, depth)))
                break;
    }

    void DrawAddStepPopup(Panel* self, float width, float height)
    {
        StepEditorPanel_Statics* statics = StepEditorPanelStatics();
        const Rect box{width / 2.0f - kPopupWidth / 2.0f, height / 2.0f - kPopupHeight / 2.0f, kPopupWidth, kPopupHeight};
        GUI_Box_Text(nullptr, box, Empty(), nullptr);
        GUILayout_BeginArea(nullptr, box, nullptr);
        Label(Game::Text(kAddStepTitle));
        self->scrollPosition = GUILayout_BeginScrollView(nullptr, self->scrollPosition, Options({GUILayout_MaxWidth(nullptr, kPopupListWidth, nullptr)}), nullptr);
        ManagedArray* all = StepTypes_GetAll(nullptr, nullptr);
        for (int32_t i = 0; i < all->GetLength(); ++i)
        {
            ManagedObjectHeader* type = all->At<ManagedObjectHeader*>(i);
            ManagedClassRecord* klass = ClassFromSystemType(type);
            if (klass == nullptr || !IsAssignableFrom(&Step_Class, klass))
                continue;
            if (Button(klass->name) && statics->addStepOpen)
            {
                if (statics->addStepTarget != nullptr)
                    VirtualCall<void, ManagedObjectHeader*>(kSlotStepAddStep, statics->addStepTarget, type);
                statics->addStepOpen = 0;
                statics->addStepTarget = nullptr;
            }
        }
        GUILayout_EndScrollView(nullptr, nullptr);
        if (Button(kCloseText))
        {
            statics->addStepOpen = 0;
            statics->addStepTarget = nullptr;
        }
        GUILayout_EndArea(nullptr, nullptr);
    }

    void ColorChooserWindow(void*, int32_t, const MethodRecord*)
    {
        StepEditorPanel_Statics* statics = StepEditorPanelStatics();
        ColorData_Instance* color = statics->chooserColor;
        Label(statics->chooserCaption);
        if (color != nullptr)
        {
            {
                Tint swatch(true, ColorData_ToColor(color, nullptr));
                GUILayout_Box(nullptr, Empty(), Style(kBoxStyle), Options({Width(kSwatch), Height(kSwatch)}), nullptr);
            }
            int32_t* channels[] = {&color->r, &color->g, &color->b, &color->a};
            for (int i = 0; i < 4; ++i)
            {
                BeginRow();
                Label(Game::Text(kColorChannels[i]));
                const float slid = GUILayout_HorizontalSlider(nullptr, float(*channels[i]), 0.0f, 255.0f, Options({Width(kChooserSlider)}), nullptr);
                *channels[i] = int32_t(slid);
                Label(IntText(*channels[i]));
                EndRow();
            }
        }
        if (Button(kCloseText))
            statics->chooserCaption = Empty();
    }
    ManagedClassRecord* const s_WindowParameters[] = {&::Int32_Class};
    MethodRecord s_ChooserWindow = WithParameterClasses(MakeMethod<&ColorChooserWindow>("ColorChooserWindow", kMethodStatic),
                                                        s_WindowParameters);

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_Size[] = {&::Single_Class, &::Single_Class};
    ManagedClassRecord* const s_Event[] = {&StepEvent_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_TextRow[] = {&::String_Class, &::String_Class, &::Single_Class};
    ManagedClassRecord* const s_ToggleRow[] = {&::String_Class, &::Boolean_Class};
    ManagedClassRecord* const s_FloatRow[] = {&::String_Class, &::Single_Class, &::Object_Class};
    ManagedClassRecord* const s_IntRow[] = {&::String_Class, &::Int32_Class, &::Object_Class};
    ManagedClassRecord* const s_IntRangeRow[] = {&::String_Class, &::Int32_Class, &::Object_Class, &::Int32_Class, &::Int32_Class};
    ManagedClassRecord* const s_VectorRow[] = {&::String_Class, &Vector3Data_Class};
    ManagedClassRecord* const s_EnumRow[] = {&::String_Class, &::Int32_Class, &::Type_Class};
    ManagedClassRecord* const s_ColorRow[] = {&::String_Class, &ColorData_Class, &::Int32_Class};
    ManagedClassRecord* const s_AssetRow[] = {&::String_Class, &AssetLink_Class, &::Int32_Class};
    ManagedClassRecord* const s_TargetRow[] = {&::String_Class, &StepTarget_Class};
    ManagedClassRecord* const s_NameRow[] = {&::String_Class, &::String_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&StepEditorPanel_OnEnable>("OnEnable"),
        WithParameterClasses(MakeMethod<&StepEditorPanel_Draw>("Draw"), s_Size),
        WithParameterClasses(MakeMethod<&StepEditorPanel_OpenAddStep>("OpenAddStep", kStatic), s_Event),
        MakeMethod<&StepEditorPanel_IsColorChooserOpen>("IsColorChooserOpen", kStatic, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&StepEditorPanel_DrawColorChooser>("DrawColorChooser", kStatic), s_Size),
        WithParameterClasses(MakeMethod<&StepEditorPanel_SectionLabel>("SectionLabel", kStatic), s_Text),
        WithParameterClasses(MakeMethod<&StepEditorPanel_TextField>("TextField", kStatic, &::Boolean_Class), s_TextRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_ToggleField>("ToggleField", kStatic, &::Boolean_Class), s_ToggleRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_FloatField>("FloatField", kStatic, &::Boolean_Class), s_FloatRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_IntField>("IntField", kStatic, &::Boolean_Class), s_IntRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_IntField_Range>("IntField", kStatic, &::Boolean_Class), s_IntRangeRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_VectorField>("VectorField", kStatic, &::Boolean_Class), s_VectorRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_EnumField>("EnumField", kStatic, &::Boolean_Class), s_EnumRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_ColorField>("ColorField", kStatic, &::Boolean_Class), s_ColorRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_AssetLinkField>("AssetLinkField", kStatic, &::Boolean_Class), s_AssetRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_TargetField>("TargetField", kStatic, &::Boolean_Class), s_TargetRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_SoundField>("SoundField", kStatic, &::Boolean_Class), s_NameRow),
        WithParameterClasses(MakeMethod<&StepEditorPanel_MusicField>("MusicField", kStatic, &::Boolean_Class), s_NameRow),
    };
}

StepEditorPanel_Statics* StepEditorPanelStatics()
{
    StepEditorPanel_Statics* statics = WidgetKit::StaticsOf<StepEditorPanel_Statics>(StepEditorPanel_Class);
    if (statics->columnScroll == nullptr)
    {
        statics->columnScroll = NewManagedArray(ArrayClassOf(&Vector2_Class), kStepPanelColumnDepths);
        statics->highlight = Color_get_gray(nullptr, nullptr);
        statics->chooserCaption = Empty();
    }
    return statics;
}

void StepEditorPanel_OnEnable(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    Object_set_hideFlags(self, kStepPanelHideFlags, nullptr);
}

bool StepEditorPanel_IsRoot(Step_Instance* step)
{
    StepEditorPanel_Statics* statics = StepEditorPanelStatics();
    return statics->columns != nullptr && List_get_Count(statics->columns) > 0 && List_get_Item<Step_Instance*>(statics->columns, 0) == step;
}

void StepEditorPanel_Draw(Panel* self, float width, float height, const MethodRecord*)
{
    NullCheck(self);
    if (self->steps == nullptr || self->steps->root == nullptr)
        return;
    StepTypes_GetAll(nullptr, nullptr);
    StepEditorPanel_Statics* statics = StepEditorPanelStatics();
    RebuildColumns(self->steps);
    const int32_t count = List_get_Count(statics->columns);
    const int32_t visible = width < kStepPanelThreeColumnWidth ? 2 : 3;
    const int32_t first = std::max(0, count - visible);

    const bool popup = statics->addStepOpen != 0;
    const ManagedBool wasEnabled = GUI_get_enabled(nullptr, nullptr);
    if (popup)
        GUI_set_enabled(nullptr, 0, nullptr);
    const Rect all{0.0f, 0.0f, width, height};
    GUI_Box_Text(nullptr, all, Empty(), nullptr);
    // With the back button shown the columns begin below it: a control of the first column under
    // the button would take its clicks, since controls handle events in drawing order.
    const float top = first > 0 ? kBackHeight : 0.0f;
    GUILayout_BeginArea(nullptr, Rect{0.0f, top, width, height - top}, nullptr);
    DrawColumns(width, first, count);
    GUILayout_EndArea(nullptr, nullptr);
    if (first > 0)
        DrawBackButton(count);
    GUI_set_enabled(nullptr, wasEnabled, nullptr);
    if (popup)
        DrawAddStepPopup(self, width, height);
}

void StepEditorPanel_OpenAddStep(void*, StepEvent_Instance* event, const MethodRecord*)
{
    StepEditorPanel_Statics* statics = StepEditorPanelStatics();
    statics->addStepOpen = 1;
    statics->addStepTarget = event;
}

ManagedBool StepEditorPanel_IsAddStepOpen(void*, const MethodRecord*) { return StepEditorPanelStatics()->addStepOpen; }

ManagedBool StepEditorPanel_IsColorChooserOpen(void*, const MethodRecord*)
{
    ManagedString* caption = StepEditorPanelStatics()->chooserCaption;
    return caption != nullptr && caption->length > 0 ? 1 : 0;
}

void StepEditorPanel_DrawColorChooser(void*, float width, float height, const MethodRecord*)
{
    if (!StepEditorPanel_IsColorChooserOpen(nullptr, nullptr))
        return;
    float shift = 0.0f;
    if (ScreenController_Instance* screen = ScreenControllerStatics()->instance; WidgetKit::Alive(screen))
        shift = screen->guiRect.x;
    const Rect window{width / 2.0f - kChooserWidth / 2.0f + shift, height / 2.0f - kChooserHeight / 2.0f, kChooserWidth, kChooserHeight};
    GUI_Window(nullptr, kStepPanelColorWindowId, window, NewDelegate(&WindowFunction_Class, nullptr, &s_ChooserWindow), Empty(), nullptr);
}

void StepEditorPanel_SectionLabel(void*, ManagedString* text, const MethodRecord*)
{
    GUILayout_Box(nullptr, OrEmpty(text), Style(kSectionStyle), Options({Expand()}), nullptr);
}

ManagedBool StepEditorPanel_TextField(void*, ManagedString* label, ManagedString** value, float minWidth, const MethodRecord*)
{
    NullCheck(value);
    BeginRow();
    Label(label);
    ManagedString* before = OrEmpty(*value);
    ManagedString* typed = GUILayout_TextField(nullptr, before, Options({MinWidth(minWidth)}), nullptr);
    GUILayout_FlexibleSpace(nullptr, nullptr);
    EndRow();
    const bool changed = !String_op_Equality(nullptr, typed, before, nullptr);
    if (changed)
        *value = typed;
    return changed ? 1 : 0;
}

ManagedBool StepEditorPanel_ToggleField(void*, ManagedString* label, ManagedBool* value, const MethodRecord*)
{
    NullCheck(value);
    const ManagedBool next = GUILayout_Toggle(nullptr, *value, OrEmpty(label), None(), nullptr) ? 1 : 0;
    const bool changed = next != (*value ? 1 : 0);
    *value = next;
    return changed ? 1 : 0;
}

ManagedBool StepEditorPanel_FloatField(void*, ManagedString* label, float* value, ManagedObjectHeader* owner, const MethodRecord*)
{
    NullCheck(value);
    NullCheck(owner);
    ManagedString* shown = FloatTextOf(owner, label, *value);
    float ignored = 0.0f;
    BeginRow();
    Tint red(!Parses(shown, &ignored), Red());
    Label(label, Options({Expand()}));
    GUI_SetNextControlName(nullptr, StepEditorPanel_ControlName(label, owner), nullptr);
    ManagedString* typed = GUILayout_TextField(nullptr, shown, Options({MinWidth(kNumberMinWidth)}), nullptr);
    EndRow();
    CacheText(owner, label, typed);
    float next = 0.0f;
    if (!Parses(typed, &next))
        next = 0.0f;
    const bool changed = !SameFloat(next, *value);
    *value = next;
    return changed ? 1 : 0;
}

ManagedBool StepEditorPanel_IntField(void*, ManagedString* label, int32_t* value, ManagedObjectHeader* owner, const MethodRecord*)
{
    return IntFieldImpl(label, value, owner, nullptr);
}

ManagedBool StepEditorPanel_IntField_Range(void*, ManagedString* label, int32_t* value, ManagedObjectHeader* owner, int32_t min, int32_t max,
                                           const MethodRecord*)
{
    const int32_t range[] = {min, max};
    return IntFieldImpl(label, value, owner, range);
}

ManagedBool StepEditorPanel_VectorField(void*, ManagedString* label, Vector3Data_Instance* value, const MethodRecord*)
{
    NullCheck(value);
    float* axes[] = {&value->x, &value->y, &value->z};
    const Color tints[] = {Red(), Color_get_green(nullptr, nullptr), Color_get_blue(nullptr, nullptr)};
    ManagedString* keys[3];
    ManagedString* shown[3];
    bool allParse = true;
    for (int i = 0; i < 3; ++i)
    {
        float ignored = 0.0f;
        keys[i] = Game::Text(kAxes[i]);
        shown[i] = FloatTextOf(value, keys[i], *axes[i]);
        allParse = allParse && Parses(shown[i], &ignored);
    }
    Tint red(!allParse, Red());
    Label(label);
    BeginRow();
    float next[3];
    allParse = true;
    for (int i = 0; i < 3; ++i)
    {
        ManagedString* typed;
        {
            Tint axis(allParse, tints[i]);
            typed = GUILayout_TextField(nullptr, shown[i], Options({MinWidth(kNumberMinWidth)}), nullptr);
        }
        CacheText(value, keys[i], typed);
        allParse = Parses(typed, &next[i]) && allParse;
    }
    EndRow();
    bool changed = false;
    for (int i = 0; i < 3; ++i)
    {
        const float v = allParse ? next[i] : 0.0f;
        changed = changed || !SameFloat(v, *axes[i]);
        *axes[i] = v;
    }
    return changed ? 1 : 0;
}

ManagedBool StepEditorPanel_EnumField(void*, ManagedString* label, int32_t* value, ManagedObjectHeader* enumType, const MethodRecord*)
{
    NullCheck(value);
    ManagedClassRecord* klass = ClassFromSystemType(enumType);
    if (klass == nullptr)
        RaiseManagedException(GetArgumentNullException("Value cannot be null.\nParameter name: enumType"));
    StepEditorPanel_Statics* statics = StepEditorPanelStatics();
    bool changed = false;
    GUILayout_BeginVertical(nullptr, None(), nullptr);
    Label(label);
    for (int32_t member = 0;; ++member)
    {
        ManagedObjectHeader* boxed = BoxValue(klass, &member);
        ManagedString* caption = StepFieldHelper_GetEnumLabel(nullptr, boxed, nullptr);
        if (caption == nullptr)
            break;
        Tint tint(member == *value, statics->highlight);
        if (Button(caption) && member != *value)
        {
            *value = member;
            changed = true;
        }
    }
    GUILayout_EndVertical(nullptr, nullptr);
    return changed ? 1 : 0;
}

ManagedBool StepEditorPanel_ColorField(void*, ManagedString* label, ColorData_Instance* value, int32_t row, const MethodRecord*)
{
    NullCheck(value);
    StepEditorPanel_Statics* statics = StepEditorPanelStatics();
    bool changed = false;
    // The chooser edits its own copy; this row takes it back while the chooser shows this row.
    const bool chosen = StepEditorPanel_IsColorChooserOpen(nullptr, nullptr) && statics->chooserRow == row && statics->chooserColor != nullptr &&
                        String_op_Equality(nullptr, statics->chooserCaption, OrEmpty(label), nullptr);
    if (chosen)
    {
        const ColorData_Instance* c = statics->chooserColor;
        changed = c->r != value->r || c->g != value->g || c->b != value->b || c->a != value->a;
        value->r = c->r;
        value->g = c->g;
        value->b = c->b;
        value->a = c->a;
    }
    BeginRow();
    Label(label);
    bool clicked;
    {
        Tint swatch(true, ColorData_ToColor(value, nullptr));
        clicked = Button(Empty(), Options({Width(kSwatch), Height(kSwatch)}));
    }
    EndRow();
    if (clicked)
    {
        statics->chooserCaption = OrEmpty(label);
        statics->chooserRow = row;
        statics->chooserColor = NewColorData(value->r, value->g, value->b, value->a);
    }
    return changed ? 1 : 0;
}

ManagedBool StepEditorPanel_AssetLinkField(void*, ManagedString* label, AssetLink_Instance* link, int32_t, const MethodRecord*)
{
    NullCheck(link);
    // The registry material's picture as the world editor's thumbnail button; a click starts the
    // editor's material pick, which names the picked material in the link.
    WorldEditor_Instance* editor = WorldEditor_OfSession();
    if (WorldEditor_ThumbnailButton(nullptr, editor, WorldEditor_GetLinkTexture(nullptr, link, nullptr), OrEmpty(link->name), label, 0, nullptr) != 0 &&
        editor != nullptr)
        MonoBehaviour_StartCoroutine(editor, WorldEditor_PickMaterial(editor, nullptr, Empty(), link, nullptr), nullptr);
    return 0;
}

ManagedBool StepEditorPanel_TargetField(void*, ManagedString* label, StepTarget_Instance* target, const MethodRecord*)
{
    NullCheck(target);
    bool changed = false;
    if (target->optionalObjectName == nullptr)
    {
        Game::LogWarning(kStepPanelNullTargetNameMessage);
        target->optionalObjectName = Empty();
        changed = true;
    }
    changed = StepEditorPanel_EnumField(nullptr, label, &target->type, TypeFromHandle(&TargetKind_Class), nullptr) || changed;
    GUILayout_Space(nullptr, kTargetSpacer, nullptr);
    if (target->type == kTargetNamedObject)
        changed = StepEditorPanel_TextField(nullptr, Game::Text(kNameLabel), &target->optionalObjectName, kTargetNameWidth, nullptr) || changed;
    return changed ? 1 : 0;
}

ManagedBool StepEditorPanel_SoundField(void*, ManagedString* label, ManagedString** value, const MethodRecord*)
{
    StepRegistry_Instance* registry = StepRegistry_FindInScene();
    return RegistryListField(label, value, registry != nullptr ? registry->sounds : nullptr);
}

ManagedBool StepEditorPanel_MusicField(void*, ManagedString* label, ManagedString** value, const MethodRecord*)
{
    StepRegistry_Instance* registry = StepRegistry_FindInScene();
    return RegistryListField(label, value, registry != nullptr ? registry->music : nullptr);
}

ManagedString* StepEditorPanel_ControlName(ManagedString* label, ManagedObjectHeader* owner)
{
    int32_t hash = owner != nullptr ? VirtualCall<int32_t>(kSlotGetHashCode, owner) : 0;
    return Game::Text(Game::Utf8(label) + Game::Utf8(Int32_ToString(&hash, nullptr)));
}

void DefineStepEditorPanelClass(ManagedImage* image)
{
    using T = StepEditorPanel_Instance;
    using S = StepEditorPanel_Statics;
    s_OwnerTexts = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::String_Class, &::String_Class}.data(), 2);
    s_TextCache = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::Object_Class, s_OwnerTexts}.data(), 2);
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder builder(image, StepEditorPanel_Class, "", "StepEditorPanel", &ScriptableObject_Class, sizeof(T));
    builder.Field("steps", offsetof(T, steps), kTypeClass, &StepTypes_Class)
        .Field("scrollPosition", offsetof(T, scrollPosition), kTypeValueType, &Vector2_Class)
        .StaticField("columnScroll", offsetof(S, columnScroll), kTypeSzArray, ArrayClassOf(&Vector2_Class), kPrivate)
        .StaticField("columns", offsetof(S, columns), kTypeClass, StepListClass(), kPrivate)
        .StaticField("textCache", offsetof(S, textCache), kTypeClass, s_TextCache, kPrivate)
        .StaticField("addStepTarget", offsetof(S, addStepTarget), kTypeClass, &StepEvent_Class, kPrivate)
        .StaticField("chooserColor", offsetof(S, chooserColor), kTypeClass, &ColorData_Class, kPrivate)
        .StaticField("chooserCaption", offsetof(S, chooserCaption), kTypeString, &::String_Class, kPrivate)
        .StaticField("highlight", offsetof(S, highlight), kTypeValueType, &Color_Class, kPrivate)
        .StaticField("listScroll", offsetof(S, listScroll), kTypeValueType, &Vector2_Class, kPrivate)
        .StaticField("chooserRow", offsetof(S, chooserRow), kTypeI4, &::Int32_Class, kPrivate)
        .StaticField("addStepOpen", offsetof(S, addStepOpen), kTypeBoolean, &::Boolean_Class, kPrivate)
        .StaticSize(sizeof(S))
        .Method(s_ChooserWindow);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
