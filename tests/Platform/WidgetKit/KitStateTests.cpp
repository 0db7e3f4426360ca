// The kit's state without drawing: sliders, callback lists, tweens, the utilities, labels and
// panels, layout containers, toggles and the scroll view.
#include <cmath>
#include "Platform/WidgetKit/EventDelegate.h"
#include "Platform/WidgetKit/KitActivateOnClick.h"
#include "Platform/WidgetKit/KitAtlas.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "Platform/WidgetKit/KitTween.h"
#include "Platform/WidgetKit/UITools.h"
#include "ScriptApi/Preferences/PlayerPrefs.h"
#include "tests/Platform/WidgetKit/KitTestScene.h"

using namespace VexelEngine;

namespace
{
    class KitStateTest : public KitSceneTest
    {
    };

    // A recorder on its own object, and a Tick callback on it.
    ManagedDelegate* TickCallback(MonoBehaviour_Instance* recorder) { return NewDelegate(&EventDelegateCallback_Class, recorder, &g_KitRecorderTick); }
}

TEST_F(KitStateTest, SliderReadsTheNearestStepWithHalvesToEven)
{
    struct Case
    {
        int32_t steps;
        float set;
        float read;
    };
    const Case cases[] = {
        {5, 0.375f, 0.5f},  // 1.5 steps: to the even step 2
        {5, 0.125f, 0.0f},  // 0.5 steps: to the even step 0
        {5, 0.625f, 0.5f},  // 2.5 steps: to 2
        {5, 0.6f, 0.5f},
        {5, 0.9f, 1.0f},
        {0, 0.37f, 0.37f},  // fewer than two steps: the value itself
        {1, 0.37f, 0.37f},
        {3, 0.25f, 0.0f},   // 0.5 of a step
        {3, 0.75f, 1.0f},   // 1.5 steps: to 2
        {5, -2.0f, 0.0f},   // clamped
        {5, 7.0f, 1.0f},
    };
    GameObject_Instance* gameObject = MakeObject("Slider");
    auto* slider = Add<KitSlider_Instance>(gameObject, &KitSlider_Class);
    ASSERT_NE(nullptr, slider);
    for (const Case& c : cases)
    {
        slider->numberOfSteps = c.steps;
        KitSlider_set_value(slider, c.set, nullptr);
        EXPECT_EQ(c.read, KitSlider_get_value(slider, nullptr)) << c.steps << " steps, set " << c.set;
    }
}

TEST_F(KitStateTest, SliderRunsItsChangeListOnlyWhenTheSteppedValueChangesWhileActive)
{
    GameObject_Instance* gameObject = MakeObject("Slider");
    auto* slider = Add<KitSlider_Instance>(gameObject, &KitSlider_Class);
    auto* recorder = Add<MonoBehaviour_Instance>(gameObject, &KitRecorder_Class);
    ASSERT_TRUE(slider != nullptr && recorder != nullptr);
    slider->numberOfSteps = 5;
    EventDelegate_Add(nullptr, slider->onChange, TickCallback(recorder), 0, nullptr);

    KitSlider_set_value(slider, 0.5f, nullptr);
    EXPECT_EQ(std::vector<std::string>{"tick"}, TakeKitEvents()) << "0 to 0.5 is a step";
    KitSlider_set_value(slider, 0.51f, nullptr);
    EXPECT_TRUE(TakeKitEvents().empty()) << "0.5 to 0.51 stays on the step";
    KitSlider_set_value(slider, 0.74f, nullptr);
    EXPECT_EQ(std::vector<std::string>{"tick"}, TakeKitEvents());

    // A disabled slider changes its value but runs nothing.
    Behaviour_set_enabled(slider, 0, nullptr);
    KitSlider_set_value(slider, 0.0f, nullptr);
    EXPECT_TRUE(TakeKitEvents().empty());
    EXPECT_EQ(0.0f, KitSlider_get_value(slider, nullptr));
    Behaviour_set_enabled(slider, 1, nullptr);

    // While its change list runs the slider is the current one, and a second slider set from the
    // callback changes its value without running its own list.
    GameObject_Instance* otherObject = MakeObject("Other");
    auto* other = Add<KitSlider_Instance>(otherObject, &KitSlider_Class);
    auto* otherRecorder = Add<MonoBehaviour_Instance>(otherObject, &KitRecorder_Class);
    ASSERT_TRUE(other != nullptr && otherRecorder != nullptr);
    EventDelegate_Add(nullptr, other->onChange, TickCallback(otherRecorder), 0, nullptr);
    slider->onChange = NewEventDelegateList();
    EventDelegate_Add(nullptr, slider->onChange, NewDelegate(&EventDelegateCallback_Class, recorder, &g_KitRecorderChain), 0, nullptr);
    KitSlider_Instance* seenCurrent = nullptr;
    g_KitRecorderChainAction = [&] {
        seenCurrent = KitSlider_get_current(nullptr, nullptr);
        KitSlider_set_value(other, 1.0f, nullptr);
    };
    KitSlider_set_value(slider, 1.0f, nullptr);
    EXPECT_EQ(std::vector<std::string>{"chain"}, TakeKitEvents());
    EXPECT_EQ(slider, seenCurrent);
    EXPECT_EQ(1.0f, KitSlider_get_value(other, nullptr));
    EXPECT_EQ(nullptr, KitSlider_get_current(nullptr, nullptr));
    g_KitRecorderChainAction = nullptr;
    KitSlider_set_value(other, 0.0f, nullptr);
    EXPECT_EQ(std::vector<std::string>{"tick"}, TakeKitEvents()) << "outside another list the second slider runs its own";
}

TEST_F(KitStateTest, CallbackListsKeepOneEntryPerCallbackAndDropOneShotEntriesAfterTheyRan)
{
    GameObject_Instance* gameObject = MakeObject("Lists");
    auto* recorder = Add<MonoBehaviour_Instance>(gameObject, &KitRecorder_Class);
    ASSERT_NE(nullptr, recorder);
    ManagedList* list = NewEventDelegateList();

    // Two equal callbacks (separate delegates on the same method and target) make one entry.
    EventDelegate_Instance* first = EventDelegate_Add(nullptr, list, TickCallback(recorder), 0, nullptr);
    EventDelegate_Instance* second = EventDelegate_Add(nullptr, list, TickCallback(recorder), 0, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, List_get_Count(list));
    EventDelegate_Execute_List(nullptr, list, nullptr);
    EventDelegate_Execute_List(nullptr, list, nullptr);
    EXPECT_EQ((std::vector<std::string>{"tick", "tick"}), TakeKitEvents());

    // A one-shot entry runs once, then leaves the list; the others stay in order.
    ManagedList* shots = NewEventDelegateList();
    EventDelegate_Add(nullptr, shots, NewDelegate(&EventDelegateCallback_Class, recorder, &g_KitRecorderChain), 1, nullptr);
    EventDelegate_Add(nullptr, shots, TickCallback(recorder), 0, nullptr);
    EventDelegate_Execute_List(nullptr, shots, nullptr);
    EXPECT_EQ((std::vector<std::string>{"chain", "tick"}), TakeKitEvents());
    EXPECT_EQ(1, List_get_Count(shots));
    EventDelegate_Execute_List(nullptr, shots, nullptr);
    EXPECT_EQ(std::vector<std::string>{"tick"}, TakeKitEvents());

    // An entry that adds to its own list while it runs: the new entry runs after it in the same walk.
    ManagedList* growing = NewEventDelegateList();
    EventDelegate_Add(nullptr, growing, NewDelegate(&EventDelegateCallback_Class, recorder, &g_KitRecorderChain), 1, nullptr);
    g_KitRecorderChainAction = [&] { EventDelegate_Add(nullptr, growing, TickCallback(recorder), 0, nullptr); };
    EventDelegate_Execute_List(nullptr, growing, nullptr);
    EXPECT_EQ((std::vector<std::string>{"chain", "tick"}), TakeKitEvents());
    EXPECT_EQ(1, List_get_Count(growing));

    // Null lists and null callbacks are ignored; an entry whose target is gone runs nothing.
    EXPECT_EQ(nullptr, EventDelegate_Add(nullptr, nullptr, TickCallback(recorder), 0, nullptr));
    EXPECT_EQ(nullptr, EventDelegate_Add(nullptr, list, nullptr, 0, nullptr));
    EventDelegate_Execute_List(nullptr, nullptr, nullptr);
    Object_DestroyImmediate(nullptr, recorder, nullptr);
    EventDelegate_Execute_List(nullptr, list, nullptr);
    EXPECT_TRUE(TakeKitEvents().empty());
}

TEST_F(KitStateTest, TweensEndExactlyOnTheirValuesAndRunTheirFinishedListEachTime)
{
    struct Case
    {
        const char* what;
        ManagedBool ignoreTimeScale;
        float scaledDelta;
        float realDelta;
        bool moves;
    };
    // At time scale 0 the scaled frame time is 0: only a tween that ignores the time scale moves.
    const Case cases[] = {
        {"ignores the time scale", 1, 0.0f, 1.0f / 30.0f, true},
        {"on scaled time", 0, 0.0f, 1.0f / 30.0f, false},
        {"on scaled time, running", 0, 1.0f / 30.0f, 1.0f / 30.0f, true},
    };
    for (const Case& c : cases)
    {
        GameObject_Instance* gameObject = MakeObject("Tweened");
        auto* tween = Add<KitTween_Instance>(gameObject, &KitTween_Class);
        auto* recorder = Add<MonoBehaviour_Instance>(gameObject, &KitRecorder_Class);
        ASSERT_TRUE(tween != nullptr && recorder != nullptr);
        // Values whose steps do not add up exactly in single precision.
        const Vector4 from{0.1f, -0.3f, 0.7f, 0.0f};
        const Vector4 to{13.37f, 2.9f, -1.1f, 0.0f};
        tween->property = kKitTweenPosition;
        tween->from = from;
        tween->to = to;
        tween->duration = 0.7f;
        tween->ignoreTimeScale = c.ignoreTimeScale;
        EventDelegate_Add(nullptr, tween->onFinished, TickCallback(recorder), 0, nullptr);
        KitTween_Sample(tween, 0.0f, nullptr);
        Behaviour_set_enabled(tween, 0, nullptr);

        KitTween_PlayForward(tween, nullptr);
        EXPECT_NE(0, Behaviour_get_enabled(tween, nullptr)) << c.what;
        for (int frame = 0; frame < 60 && Behaviour_get_enabled(tween, nullptr) != 0; ++frame)
            KitTestDriver::Step(c.scaledDelta, c.realDelta);
        const Vector3 forward = Transform_get_localPosition(WidgetKit::TransformOf(gameObject), nullptr);
        if (!c.moves)
        {
            EXPECT_EQ(from.x, forward.x) << c.what;
            EXPECT_NE(0, Behaviour_get_enabled(tween, nullptr)) << c.what << ": still playing";
            EXPECT_TRUE(TakeKitEvents().empty()) << c.what;
            Object_DestroyImmediate(nullptr, gameObject, nullptr);
            continue;
        }
        EXPECT_EQ(0, Behaviour_get_enabled(tween, nullptr)) << c.what << ": a finished tween disables itself";
        EXPECT_EQ(to.x, forward.x) << c.what;
        EXPECT_EQ(to.y, forward.y) << c.what;
        EXPECT_EQ(to.z, forward.z) << c.what;

        KitTween_PlayReverse(tween, nullptr);
        for (int frame = 0; frame < 60 && Behaviour_get_enabled(tween, nullptr) != 0; ++frame)
            KitTestDriver::Step(c.scaledDelta, c.realDelta);
        const Vector3 back = Transform_get_localPosition(WidgetKit::TransformOf(gameObject), nullptr);
        EXPECT_EQ(from.x, back.x) << c.what;
        EXPECT_EQ(from.y, back.y) << c.what;
        EXPECT_EQ(from.z, back.z) << c.what;
        EXPECT_EQ((std::vector<std::string>{"tick", "tick"}), TakeKitEvents()) << c.what << ": the finished list after each end";
        Object_DestroyImmediate(nullptr, gameObject, nullptr);
    }
}

TEST_F(KitStateTest, AddChildPlacesTheCloneAtTheParentsOriginOnItsLayer)
{
    GameObject_Instance* parent = MakeObject("Parent");
    GameObject_set_layer(parent, 5, nullptr);
    Transform_set_localScale(WidgetKit::TransformOf(parent), Vector3{2.0f, 3.0f, 4.0f}, nullptr);
    Transform_set_position(WidgetKit::TransformOf(parent), Vector3{10.0f, 20.0f, 30.0f}, nullptr);
    GameObject_Instance* prefab = MakeObject("Row");
    Transform_Instance* prefabTransform = WidgetKit::TransformOf(prefab);
    Transform_set_localPosition(prefabTransform, Vector3{7.0f, 8.0f, 9.0f}, nullptr);
    Transform_set_localRotation(prefabTransform, Quaternion{0.0f, 0.70710677f, 0.0f, 0.70710677f}, nullptr);
    Transform_set_localScale(prefabTransform, Vector3{0.5f, 0.5f, 0.5f}, nullptr);

    for (GameObject_Instance* source : {prefab, static_cast<GameObject_Instance*>(nullptr)})
    {
        GameObject_Instance* child = UITools_AddChild(nullptr, parent, source, nullptr);
        ASSERT_NE(nullptr, child);
        m_Owned.push_back(child->m_ObjectInstanceID);
        Transform_Instance* transform = WidgetKit::TransformOf(child);
        EXPECT_EQ(WidgetKit::TransformOf(parent), Transform_get_parent(transform, nullptr));
        const Vector3 position = Transform_get_localPosition(transform, nullptr);
        const Quaternion rotation = Transform_get_localRotation(transform, nullptr);
        const Vector3 scale = Transform_get_localScale(transform, nullptr);
        EXPECT_EQ(0.0f, position.x);
        EXPECT_EQ(0.0f, position.y);
        EXPECT_EQ(0.0f, position.z);
        EXPECT_EQ(0.0f, rotation.x);
        EXPECT_EQ(0.0f, rotation.y);
        EXPECT_EQ(0.0f, rotation.z);
        EXPECT_EQ(1.0f, rotation.w);
        EXPECT_EQ(1.0f, scale.x);
        EXPECT_EQ(1.0f, scale.y);
        EXPECT_EQ(1.0f, scale.z);
        EXPECT_EQ(5, GameObject_get_layer(child, nullptr));
    }
}

TEST_F(KitStateTest, SoundVolumeIsSavedOnlyWhenItChanges)
{
    ManagedString* key = StringFromUtf8(kKitSoundVolumeKey);
    PlayerPrefs_DeleteKey(nullptr, key, nullptr);
    EXPECT_EQ(1.0f, UITools_get_soundVolume(nullptr, nullptr)) << "nothing saved: full volume";

    const int before = KitPrefsWrites();
    UITools_set_soundVolume(nullptr, 0.25f, nullptr);
    UITools_set_soundVolume(nullptr, 0.25f, nullptr);
    EXPECT_EQ(before + 1, KitPrefsWrites()) << "two equal sets write once";
    EXPECT_EQ(0.25f, PlayerPrefs_GetFloat(nullptr, key, -1.0f, nullptr));
    EXPECT_EQ(0.25f, UITools_get_soundVolume(nullptr, nullptr));

    UITools_set_soundVolume(nullptr, 3.0f, nullptr);
    EXPECT_EQ(before + 2, KitPrefsWrites());
    EXPECT_EQ(1.0f, PlayerPrefs_GetFloat(nullptr, key, -1.0f, nullptr)) << "clamped to 1";
    UITools_set_soundVolume(nullptr, 1.0f, nullptr);
    EXPECT_EQ(before + 2, KitPrefsWrites()) << "1 after a clamped 3 is no change";

    // A fresh run reads the saved volume.
    UIToolsStatics()->volumeLoaded = 0;
    PlayerPrefs_SetFloat(nullptr, key, 0.5f, nullptr);
    EXPECT_EQ(0.5f, UITools_get_soundVolume(nullptr, nullptr));
    PlayerPrefs_DeleteKey(nullptr, key, nullptr);
}

TEST_F(KitStateTest, ActivityAndTextureCoordinates)
{
    GameObject_Instance* root = MakeObject("Root");
    GameObject_Instance* child = MakeObject("Child", root);
    GameObject_Instance* grandchild = MakeObject("Grandchild", child);
    GameObject_SetActive(grandchild, 0, nullptr);

    // SetActive reaches every object below; GetActive asks the hierarchy.
    UITools_SetActive(nullptr, root, 1, nullptr);
    EXPECT_NE(0, UITools_GetActive(nullptr, grandchild, nullptr));
    UITools_SetActive(nullptr, child, 0, nullptr);
    EXPECT_EQ(0, GameObject_get_activeSelf(grandchild, nullptr));
    EXPECT_EQ(0, UITools_GetActive(nullptr, child, nullptr));
    EXPECT_NE(0, UITools_GetActive(nullptr, root, nullptr));
    GameObject_SetActive(child, 1, nullptr);
    GameObject_SetActive(root, 0, nullptr);
    EXPECT_EQ(0, UITools_GetActive(nullptr, child, nullptr)) << "active itself, inactive in the hierarchy";
    EXPECT_EQ(0, UITools_GetActive(nullptr, nullptr, nullptr));
    UITools_SetActive(nullptr, nullptr, 1, nullptr);

    // A 32 x 16 rectangle 8 pixels from the left and 4 from the top of a 256 x 128 texture.
    const Rect uv = UITools_ConvertToTexCoords(nullptr, Rect{8.0f, 4.0f, 32.0f, 16.0f}, 256, 128, nullptr);
    EXPECT_EQ(8.0f / 256.0f, uv.x);
    EXPECT_EQ(1.0f - 20.0f / 128.0f, uv.y);
    EXPECT_EQ(32.0f / 256.0f, uv.width);
    EXPECT_EQ(16.0f / 128.0f, uv.height);
    const Rect same = UITools_ConvertToTexCoords(nullptr, Rect{1.0f, 2.0f, 3.0f, 4.0f}, 0, 128, nullptr);
    EXPECT_EQ(1.0f, same.x) << "no texture size: unchanged";

    // Atlas sprites by name.
    auto* atlas = Add<KitAtlas_Instance>(root, &KitAtlas_Class);
    ASSERT_NE(nullptr, atlas);
    KitAtlasSprite_Instance* box = KitAtlas_AddSprite(atlas, StringFromUtf8("box"), 0, 0, 16, 16, nullptr);
    KitAtlas_AddSprite(atlas, StringFromUtf8("icon"), 16, 0, 8, 8, nullptr);
    EXPECT_EQ(box, KitAtlas_GetSprite(atlas, StringFromUtf8("box"), nullptr));
    EXPECT_EQ(nullptr, KitAtlas_GetSprite(atlas, StringFromUtf8("missing"), nullptr));
    EXPECT_EQ(nullptr, KitAtlas_GetSprite(atlas, nullptr, nullptr));
}

TEST_F(KitStateTest, OnlyAChangedPanelRebuildsAndItsAlphaFadesItsWidgets)
{
    // Two panels, each with a label; the first also holds a sprite under a half-faded widget.
    GameObject_Instance* firstRoot = MakeObject("First");
    GameObject_Instance* secondRoot = MakeObject("Second");
    auto* first = Add<KitPanel_Instance>(firstRoot, &KitPanel_Class);
    auto* second = Add<KitPanel_Instance>(secondRoot, &KitPanel_Class);
    auto* label = Add<UILabel_Instance>(MakeObject("Label", firstRoot), &UILabel_Class);
    auto* otherLabel = Add<UILabel_Instance>(MakeObject("OtherLabel", secondRoot), &UILabel_Class);
    auto* frame = Add<KitSprite_Instance>(MakeObject("Frame", firstRoot), &KitSprite_Class);
    auto* icon = Add<KitSprite_Instance>(MakeObject("Icon", WidgetKit::GameObjectOf(frame)), &KitSprite_Class);
    ASSERT_TRUE(first && second && label && otherLabel && frame && icon);
    UILabel_set_text(label, StringFromUtf8("Play"), nullptr);
    UILabel_set_text(otherLabel, StringFromUtf8("Quit"), nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    const int32_t firstBase = KitTestDriver::RebuildCount(first), secondBase = KitTestDriver::RebuildCount(second);

    // An equal text (another string of the same characters) changes nothing.
    UILabel_set_text(label, StringFromUtf8("Play"), nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    EXPECT_EQ(firstBase, KitTestDriver::RebuildCount(first));
    EXPECT_EQ(secondBase, KitTestDriver::RebuildCount(second));
    // A new text rebuilds its own panel once, the other not at all.
    UILabel_set_text(label, StringFromUtf8("Resume"), nullptr);
    KitTestDriver::Step(0.0f, 0.0f);
    KitTestDriver::Step(0.0f, 0.0f);
    EXPECT_EQ(firstBase + 1, KitTestDriver::RebuildCount(first));
    EXPECT_EQ(secondBase, KitTestDriver::RebuildCount(second));
    char* text = StringToUtf8(UILabel_get_text(label, nullptr));
    EXPECT_STREQ("Resume", text);
    FreeNative(text);

    // Panel alpha and widget alpha multiply down the hierarchy; the panel's change rebuilds it.
    KitWidget_set_alpha(frame, 0.5f, nullptr);
    KitWidget_set_alpha(icon, 0.8f, nullptr);
    KitPanel_set_alpha(first, 0.5f, nullptr);
    EXPECT_EQ(0.5f, KitWidget_get_finalAlpha(label, nullptr));
    EXPECT_EQ(0.5f * 0.5f, KitWidget_get_finalAlpha(frame, nullptr));
    EXPECT_EQ(0.8f * 0.5f * 0.5f, KitWidget_get_finalAlpha(icon, nullptr));
    EXPECT_EQ(1.0f, KitWidget_get_finalAlpha(otherLabel, nullptr));
    KitPanel_set_alpha(first, -1.0f, nullptr);
    EXPECT_EQ(0.0f, KitPanel_get_alpha(first, nullptr)) << "clamped";
    KitTestDriver::Step(0.0f, 0.0f);
    EXPECT_EQ(firstBase + 2, KitTestDriver::RebuildCount(first));

    // A refresh rebuilds every panel now.
    KitPanel_Refresh(nullptr, nullptr);
    EXPECT_EQ(firstBase + 3, KitTestDriver::RebuildCount(first));
    EXPECT_EQ(secondBase + 1, KitTestDriver::RebuildCount(second));
}

TEST_F(KitStateTest, WidgetPropertiesKeepTheirRulesAndMarkOnlyRealChanges)
{
    GameObject_Instance* root = MakeObject("Root");
    auto* panel = Add<KitPanel_Instance>(root, &KitPanel_Class);
    auto* sprite = Add<KitSprite_Instance>(MakeObject("Sprite", root), &KitSprite_Class);
    auto* texture = Add<KitTextureWidget_Instance>(MakeObject("Picture", root), &KitTextureWidget_Class);
    ASSERT_TRUE(panel && sprite && texture);
    KitTestDriver::Step(0.0f, 0.0f);
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool rebuilds;
    };
    const Case cases[] = {
        {"width below the minimum", [&] { KitWidget_set_width(sprite, -5, nullptr); }, false},  // already the minimum
        {"width", [&] { KitWidget_set_width(sprite, 40, nullptr); }, true},
        {"same width", [&] { KitWidget_set_width(sprite, 40, nullptr); }, false},
        {"height", [&] { KitWidget_set_height(sprite, 30, nullptr); }, true},
        {"depth", [&] { KitWidget_set_depth(sprite, 4, nullptr); }, true},
        {"same colour", [&] { KitWidget_set_color(sprite, Color{1.0f, 1.0f, 1.0f, 1.0f}, nullptr); }, false},
        {"colour", [&] { KitWidget_set_color(sprite, Color{1.0f, 0.0f, 0.0f, 1.0f}, nullptr); }, true},
        {"sprite name", [&] { KitSprite_set_spriteName(sprite, StringFromUtf8("box"), nullptr); }, true},
        {"same sprite name", [&] { KitSprite_set_spriteName(sprite, StringFromUtf8("box"), nullptr); }, false},
        {"empty sprite name clears", [&] { KitSprite_set_spriteName(sprite, StringFromUtf8(""), nullptr); }, true},
        {"null after empty", [&] { KitSprite_set_spriteName(sprite, nullptr, nullptr); }, false},
        {"uv rect", [&] { KitTextureWidget_set_uvRect(texture, Rect{0.0f, 0.5f, 0.5f, 0.5f}, nullptr); }, true},
        {"same uv rect", [&] { KitTextureWidget_set_uvRect(texture, Rect{0.0f, 0.5f, 0.5f, 0.5f}, nullptr); }, false},
    };
    for (const Case& c : cases)
    {
        const int32_t before = KitTestDriver::RebuildCount(panel);
        c.change();
        KitTestDriver::Step(0.0f, 0.0f);
        EXPECT_EQ(before + (c.rebuilds ? 1 : 0), KitTestDriver::RebuildCount(panel)) << c.what;
    }
    EXPECT_EQ(kKitWidgetMinimumSize, KitWidget_get_width(texture, nullptr));
    KitWidget_set_height(texture, 1, nullptr);
    EXPECT_EQ(kKitWidgetMinimumSize, KitWidget_get_height(texture, nullptr));
    EXPECT_EQ(nullptr, KitSprite_get_spriteName(sprite, nullptr));
    EXPECT_EQ(40, KitWidget_get_width(sprite, nullptr));
}

TEST_F(KitStateTest, GridAndTableLayOutTheirActiveChildrenInChildOrder)
{
    GameObject_Instance* gridObject = MakeObject("Grid");
    auto* grid = Add<KitGrid_Instance>(gridObject, &KitGrid_Class);
    ASSERT_NE(nullptr, grid);
    grid->cellWidth = 100.0f;
    grid->cellHeight = 40.0f;
    grid->maxPerLine = 2;
    GameObject_Instance* cells[5];
    for (int i = 0; i < 5; ++i)
        cells[i] = MakeObject("Cell", gridObject);
    GameObject_SetActive(cells[1], 0, nullptr);
    KitGrid_Reposition(grid, nullptr);
    // Active cells 0, 2, 3, 4 fill two per line.
    const float expected[][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 0.0f}, {0.0f, -40.0f}, {100.0f, -40.0f}};
    for (int i : {0, 2, 3, 4})
    {
        const Vector3 position = Transform_get_localPosition(WidgetKit::TransformOf(cells[i]), nullptr);
        EXPECT_EQ(expected[i][0], position.x) << "cell " << i;
        EXPECT_EQ(expected[i][1], position.y) << "cell " << i;
    }
    grid->arrangement = kKitArrangementVertical;
    grid->maxPerLine = 0;
    KitGrid_Reposition(grid, nullptr);
    EXPECT_EQ(-120.0f, Transform_get_localPosition(WidgetKit::TransformOf(cells[4]), nullptr).y) << "one column";

    // A table of one column stacks rows by their widgets' heights: a 60-high row, then a 20-high one.
    GameObject_Instance* tableObject = MakeObject("Table");
    auto* table = Add<KitTable_Instance>(tableObject, &KitTable_Class);
    ASSERT_NE(nullptr, table);
    table->padding = Vector2{0.0f, 5.0f};
    GameObject_Instance* rows[2] = {MakeObject("Tall", tableObject), MakeObject("Short", tableObject)};
    auto* tall = Add<KitSprite_Instance>(rows[0], &KitSprite_Class);
    auto* low = Add<KitSprite_Instance>(rows[1], &KitSprite_Class);
    ASSERT_TRUE(tall && low);
    KitWidget_set_width(tall, 80, nullptr);
    KitWidget_set_height(tall, 60, nullptr);
    KitWidget_set_width(low, 80, nullptr);
    KitWidget_set_height(low, 20, nullptr);
    KitTable_Reposition(table, nullptr);
    // Widgets are centred on their objects: a row's top edge sits at its cell's top plus padding.
    const Vector3 first = Transform_get_localPosition(WidgetKit::TransformOf(rows[0]), nullptr);
    const Vector3 second = Transform_get_localPosition(WidgetKit::TransformOf(rows[1]), nullptr);
    EXPECT_EQ(40.0f, first.x);
    EXPECT_EQ(-5.0f - 30.0f, first.y);
    EXPECT_EQ(-(60.0f + 10.0f) - 5.0f - 10.0f, second.y);
}

TEST_F(KitStateTest, TogglesStartInTheirStartStateAndGroupsKeepOneOn)
{
    GameObject_Instance* root = MakeObject("Options");
    KitToggle_Instance* toggles[3];
    for (auto*& toggle : toggles)
    {
        toggle = Add<KitToggle_Instance>(MakeObject("Option", root), &KitToggle_Class);
        ASSERT_NE(nullptr, toggle);
        toggle->group = 7;
    }
    // Before start the value is the start state, and setting it sets the start state.
    KitToggle_set_value(toggles[1], 1, nullptr);
    EXPECT_NE(0, KitToggle_get_value(toggles[1], nullptr));
    EXPECT_NE(0, toggles[1]->startsActive);
    for (auto* toggle : toggles)
        KitToggle_Start(toggle, nullptr);
    EXPECT_EQ(0, KitToggle_get_value(toggles[0], nullptr));
    EXPECT_NE(0, KitToggle_get_value(toggles[1], nullptr));

    // Switching one on switches the others of the group off; switching the one off is refused.
    KitToggle_set_value(toggles[2], 1, nullptr);
    EXPECT_EQ(0, KitToggle_get_value(toggles[1], nullptr));
    EXPECT_NE(0, KitToggle_get_value(toggles[2], nullptr));
    KitToggle_set_value(toggles[2], 0, nullptr);
    EXPECT_NE(0, KitToggle_get_value(toggles[2], nullptr)) << "the group allows none: no";
    toggles[2]->optionCanBeNone = 1;
    KitToggle_set_value(toggles[2], 0, nullptr);
    EXPECT_EQ(0, KitToggle_get_value(toggles[2], nullptr));

    // A click flips an ungrouped toggle.
    toggles[0]->group = 0;
    KitTestDriver::Tap(WidgetKit::GameObjectOf(toggles[0]));
    EXPECT_NE(0, KitToggle_get_value(toggles[0], nullptr));
    KitTestDriver::Tap(WidgetKit::GameObjectOf(toggles[0]));
    EXPECT_EQ(0, KitToggle_get_value(toggles[0], nullptr));
}

TEST_F(KitStateTest, ScrollViewResetsConstrainsAndSpringsItsPanel)
{
    GameObject_Instance* view = MakeObject("View");
    auto* panel = Add<KitPanel_Instance>(view, &KitPanel_Class);
    auto* scroll = Add<KitScrollView_Instance>(view, &KitScrollView_Class);
    ASSERT_TRUE(panel && scroll);
    panel->baseClipRegion = Vector4{0.0f, 0.0f, 200.0f, 100.0f};
    Transform_set_localPosition(WidgetKit::TransformOf(view), Vector3{5.0f, 6.0f, 0.0f}, nullptr);
    KitScrollView_Start(scroll, nullptr);

    struct Case
    {
        const char* what;
        Vector2 min, max;
        float x, y;
    };
    const Case cases[] = {
        {"inside", {-50.0f, -20.0f}, {50.0f, 20.0f}, 0.0f, 0.0f},
        {"below", {-10.0f, -90.0f}, {10.0f, -60.0f}, 0.0f, 40.0f},
        {"right of it", {90.0f, 0.0f}, {130.0f, 10.0f}, -30.0f, 0.0f},
        {"taller than it: top edge kept", {-10.0f, -300.0f}, {10.0f, 70.0f}, 0.0f, -20.0f},
        {"wider than it: left edge kept", {-150.0f, 0.0f}, {400.0f, 10.0f}, 50.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        const Vector3 offset = KitPanel_CalculateConstrainOffset(panel, c.min, c.max, nullptr);
        EXPECT_EQ(c.x, offset.x) << c.what;
        EXPECT_EQ(c.y, offset.y) << c.what;
    }

    // Scrolling moves the panel and its clip region the other way; a constrain then accounts for it.
    KitScrollView_MoveRelative(scroll, Vector3{0.0f, 30.0f, 0.0f}, nullptr);
    EXPECT_EQ(-30.0f, panel->clipOffset.y);
    EXPECT_EQ(0.0f, KitPanel_CalculateConstrainOffset(panel, Vector2{-10.0f, -80.0f}, Vector2{10.0f, -60.0f}, nullptr).y);

    // The spring eases there on real time and stops on the target with strength 13.
    KitSpringPanel_Instance* spring = KitSpringPanel_Begin(nullptr, view, Vector3{5.0f, 106.0f, 0.0f}, 13.0f, nullptr);
    ASSERT_NE(nullptr, spring);
    KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    const float afterOne = Transform_get_localPosition(WidgetKit::TransformOf(view), nullptr).y;
    EXPECT_GT(afterOne, 36.0f);
    EXPECT_LT(afterOne, 106.0f);
    for (int frame = 0; frame < 300 && Behaviour_get_enabled(spring, nullptr) != 0; ++frame)
        KitTestDriver::Step(0.0f, 1.0f / 30.0f);
    EXPECT_EQ(0, Behaviour_get_enabled(spring, nullptr));
    EXPECT_EQ(106.0f, Transform_get_localPosition(WidgetKit::TransformOf(view), nullptr).y);
    EXPECT_EQ(-100.0f, panel->clipOffset.y);

    // A reset puts the content and the clip region back where they began.
    KitScrollView_ResetPosition(scroll, nullptr);
    const Vector3 back = Transform_get_localPosition(WidgetKit::TransformOf(view), nullptr);
    EXPECT_EQ(5.0f, back.x);
    EXPECT_EQ(6.0f, back.y);
    EXPECT_EQ(0.0f, panel->clipOffset.y);
}

TEST_F(KitStateTest, PlayTweenOnClickPlaysTheTargetsTweensAgainFromTheirStartOnlyWhenAskedTo)
{
    struct Case
    {
        const char* what;
        bool resetOnPlay;
        float secondStartY;  // where the second click's play starts from
    };
    const Case cases[] = {
        {"from where it stands", false, 10.0f},
        {"from its start again", true, 0.0f},
    };
    for (const Case& c : cases)
    {
        GameObject_Instance* clicked = MakeObject("Clicked");
        GameObject_Instance* target = MakeObject("Target");
        auto* play = Add<KitPlayTweenOnClick_Instance>(clicked, &KitPlayTweenOnClick_Class);
        auto* tween = Add<KitTween_Instance>(target, &KitTween_Class);
        ASSERT_TRUE(play != nullptr && tween != nullptr);
        play->tweenTarget = target;
        play->resetOnPlay = c.resetOnPlay ? 1 : 0;
        tween->property = kKitTweenPosition;
        tween->from = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        tween->to = Vector4{0.0f, 10.0f, 0.0f, 0.0f};
        tween->duration = 0.5f;
        KitTween_Sample(tween, 0.0f, nullptr);
        Behaviour_set_enabled(tween, 0, nullptr);
        auto y = [&] { return Transform_get_localPosition(WidgetKit::TransformOf(target), nullptr).y; };

        for (int click = 0; click < 2; ++click)
        {
            GameObject_SendMessage_Name(clicked, StringFromUtf8(WidgetKit::kClickMessage), nullptr);
            EXPECT_NE(0, Behaviour_get_enabled(tween, nullptr)) << c.what << ": click " << click;
            EXPECT_EQ(click == 0 ? 0.0f : c.secondStartY, y()) << c.what << ": click " << click;
            // A quarter of the way on the first frame: a play from the start is seen moving.
            KitTestDriver::Step(0.125f, 0.125f);
            EXPECT_EQ(click == 0 || c.resetOnPlay ? 2.5f : 10.0f, y()) << c.what << ": click " << click;
            for (int frame = 0; frame < 10 && Behaviour_get_enabled(tween, nullptr) != 0; ++frame)
                KitTestDriver::Step(0.125f, 0.125f);
            EXPECT_EQ(10.0f, y()) << c.what << ": the play ends on the end value";
        }
        // A disabled player leaves the tween alone.
        Behaviour_set_enabled(play, 0, nullptr);
        GameObject_SendMessage_Name(clicked, StringFromUtf8(WidgetKit::kClickMessage), nullptr);
        EXPECT_EQ(0, Behaviour_get_enabled(tween, nullptr)) << c.what;
        EXPECT_EQ(10.0f, y()) << c.what;
        Object_DestroyImmediate(nullptr, clicked, nullptr);
        Object_DestroyImmediate(nullptr, target, nullptr);
    }
}

TEST_F(KitStateTest, ActivateOnClickSetsItsTargetsActiveFlagOrItsOwnAndNotWhileDisabled)
{
    struct Case
    {
        const char* what;
        bool ownObject;  // no target: the component's own object
        bool startActive;
        bool state;
        bool enabled;
        bool activeAfter;
    };
    const Case cases[] = {
        {"shows a hidden target", false, false, true, true, true},
        {"hides a shown target", false, true, false, true, false},
        {"keeps a shown target shown", false, true, true, true, true},
        {"hides its own object", true, true, false, true, false},
        {"disabled, leaves a hidden target hidden", false, false, true, false, false},
        {"disabled, leaves a shown target shown", false, true, false, false, true},
    };
    for (const Case& c : cases)
    {
        GameObject_Instance* clicked = MakeObject("Clicked");
        GameObject_Instance* target = c.ownObject ? clicked : MakeObject("Target");
        GameObject_Instance* child = MakeObject("Child", target);
        auto* activate = Add<KitActivateOnClick_Instance>(clicked, &KitActivateOnClick_Class);
        ASSERT_TRUE(activate != nullptr) << c.what;
        EXPECT_NE(0, activate->state) << "a new component shows its target";
        activate->target = c.ownObject ? nullptr : target;
        activate->state = c.state ? 1 : 0;
        Behaviour_set_enabled(activate, c.enabled ? 1 : 0, nullptr);
        if (!c.ownObject)
            GameObject_SetActive(target, c.startActive ? 1 : 0, nullptr);

        GameObject_SendMessage_Name(clicked, StringFromUtf8(WidgetKit::kClickMessage), nullptr);
        EXPECT_EQ(c.activeAfter ? 1 : 0, GameObject_get_activeSelf(target, nullptr)) << c.what;
        EXPECT_EQ(c.activeAfter ? 1 : 0, GameObject_get_activeInHierarchy(child, nullptr)) << c.what << ": and what lies under it";
        Object_DestroyImmediate(nullptr, clicked, nullptr);
        if (!c.ownObject)
            Object_DestroyImmediate(nullptr, target, nullptr);
    }
}
