// Every step type's editor rows in the step editor panel, drawn by real GUI passes as the column
// of the root's selected child: each draws its heading without an error line, and an edit made
// through its rows (typed into a number or text row, or clicked on a toggle or a choice) reaches
// its record. The sound row's Doppler scale is clamped into 0..1 as it is drawn.
#include <gtest/gtest.h>
#include <functional>
#include "Game/Core/ColorOverride.h"
#include "Game/World/Steps/CameraShakeStep.h"
#include "Game/World/Steps/ColorOverrideStep.h"
#include "Game/World/Steps/DelayStep.h"
#include "Game/World/Steps/DespawnStep.h"
#include "Game/World/Steps/FollowStep.h"
#include "Game/World/Steps/GravityStep.h"
#include "Game/World/Steps/HitSphereStep.h"
#include "Game/World/Steps/MessageStep.h"
#include "Game/World/Steps/MoveStep.h"
#include "Game/World/Steps/RandomStepEvent.h"
#include "Game/World/Steps/RotateStep.h"
#include "Game/World/Steps/RunEventStep.h"
#include "Game/World/Steps/SoundStep.h"
#include "Game/World/Steps/SpawnStep.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/Steps/StepRecords.h"
#include "Game/World/Steps/TextStep.h"
#include "Game/World/Steps/WaitForEventStep.h"
#include "tests/Game/GameGUIPass.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    class StepTypeRowsTest : public GameSceneTest
    {
    protected:
        // The tests' skin has no font, which the measuring reports once.
        std::vector<std::string> ErrorsBesideTheFont() const
        {
            std::vector<std::string> errors;
            for (const std::string& line : Errors())
                if (line.find("default font") == std::string::npos)
                    errors.push_back(line);
            return errors;
        }
    };

    template<class T>
    T* As(Step_Instance* step)
    {
        return static_cast<T*>(step);
    }

    struct RowCase
    {
        ManagedClassRecord* type;
        const char* heading;  // a text the type's rows draw
        std::function<void(Step_Instance*)> setUp;
        const char* focus;  // a field's text to type into, or null
        const char* typed;
        const char* click;  // else a caption to click (the last one drawn)
        std::function<bool(Step_Instance*)> edited;
    };
}

TEST_F(StepTypeRowsTest, EveryTypeDrawsItsRowsAndAnEditReachesItsRecord)
{
    auto none = [](Step_Instance*) {};
    const RowCase cases[] = {
        {&TextStep_Class, "Show text", [](Step_Instance* s) { As<TextStep_Instance>(s)->subtext = StringFromUtf8("old"); }, "old", "new", nullptr,
         [](Step_Instance* s) { return ManagedTestText::Utf8(As<TextStep_Instance>(s)->subtext) == "new"; }},
        {&CameraShakeStep_Class, "Shake the camera", none, "150", "90", nullptr,
         [](Step_Instance* s) { return As<CameraShakeStep_Instance>(s)->shake_range_max == 90.0f; }},
        {&ColorOverrideStep_Class, "Override sky colour", none, nullptr, nullptr, "Override sky colour",
         [](Step_Instance* s) { return As<ColorOverrideStep_Instance>(s)->override_->override_skycolor != 0; }},
        {&DelayStep_Class, "Wait", none, nullptr, nullptr, "Distance",
         [](Step_Instance* s) { return As<DelayStep_Instance>(s)->delayType == 1; }},
        {&MessageStep_Class, "End the run", [](Step_Instance* s) { As<MessageStep_Instance>(s)->message = StringFromUtf8("old"); }, "old", "bye",
         nullptr, [](Step_Instance* s) { return ManagedTestText::Utf8(As<MessageStep_Instance>(s)->message) == "bye"; }},
        {&RunEventStep_Class, "Start an event", none, nullptr, nullptr, "Share the context",
         [](Step_Instance* s) { return As<RunEventStep_Instance>(s)->shareParentContext != 0; }},
        {&WaitForEventStep_Class, "Run an event until", none, nullptr, nullptr, "Time",
         [](Step_Instance* s) { return As<WaitForEventStep_Instance>(s)->endCondition == 1; }},
        {&SoundStep_Class, "Play a sound", none, "1000", "2", nullptr,
         [](Step_Instance* s) { return As<SoundStep_Instance>(s)->max_distance == 2.0f; }},
        {&DespawnStep_Class, "Despawn", none, nullptr, nullptr, "Craft",
         [](Step_Instance* s) { return As<DespawnStep_Instance>(s)->target->type == kTargetCraft; }},
        {&GravityStep_Class, "Drop under gravity", none, nullptr, nullptr, "NamedObject",
         [](Step_Instance* s) { return As<GravityStep_Instance>(s)->target->type == kTargetNamedObject; }},
        {&FollowStep_Class, "Follow", none, nullptr, nullptr, "Follow y",
         [](Step_Instance* s) { return As<FollowStep_Instance>(s)->followY == 0 && As<FollowStep_Instance>(s)->followX != 0; }},
        {&MoveStep_Class, "Move", none, nullptr, nullptr, "Face the direction of movement",
         [](Step_Instance* s) { return As<MoveStep_Instance>(s)->motion->faceMovementDirection != 0; }},
        {&RotateStep_Class, "Rotate", none, nullptr, nullptr, "EaseInQuad",
         [](Step_Instance* s) { return As<RotateStep_Instance>(s)->motion->moveType == 3; }},
        {&HitSphereStep_Class, "Hit sphere", none, nullptr, nullptr, "Draw the sphere",
         [](Step_Instance* s) { return As<HitSphereStep_Instance>(s)->drawSphere != 0; }},
        {&SpawnStep_Class, "Spawn", none, "30", "12", nullptr, [](Step_Instance* s) { return As<SpawnStep_Instance>(s)->lifetime == 12.0f; }},
        {&StepEvent_Class, "Repeat", none, nullptr, nullptr, "Repeat",
         [](Step_Instance* s) { return As<StepEvent_Instance>(s)->repeat != 0; }},
        {&RandomStepEvent_Class, "Repeat", none, nullptr, nullptr, "Repeat",
         [](Step_Instance* s) { return As<StepEvent_Instance>(s)->repeat != 0; }},
    };
    for (const RowCase& c : cases)
    {
        SCOPED_TRACE(c.type->name);
        StepTypes_Instance* steps = StepTypes_Create(nullptr, nullptr);
        auto* step = static_cast<Step_Instance*>(CreateInstanceOfClass(c.type));
        c.setUp(step);
        StepEvent_AddChild(steps->root, step);
        steps->root->selectedIndex = 0;
        auto* panel = static_cast<StepEditorPanel_Instance*>(CreateInstanceOfClass(&StepEditorPanel_Class));
        panel->steps = steps;
        GameGUIPass gui([&] { StepEditorPanel_Draw(panel, 1200, 2000, nullptr); });
        gui.Repaint();
        EXPECT_TRUE(gui.WasDrawn(c.heading));
        if (c.focus != nullptr)
        {
            ASSERT_TRUE(gui.FocusOn(c.focus, -1));
            gui.Type(c.typed);
            gui.Blur();
        }
        else
            ASSERT_TRUE(gui.ClickOn(c.click, -1));
        EXPECT_TRUE(c.edited(step));
        EXPECT_EQ(ErrorsBesideTheFont(), std::vector<std::string>{});
    }
}

TEST_F(StepTypeRowsTest, RowsShownOnlyWhenTheirToggleIsOnAndTheDopplerScaleIsClamped)
{
    StepTypes_Instance* steps = StepTypes_Create(nullptr, nullptr);
    auto* sky = static_cast<ColorOverrideStep_Instance*>(CreateInstanceOfClass(&ColorOverrideStep_Class));
    auto* sound = static_cast<SoundStep_Instance*>(CreateInstanceOfClass(&SoundStep_Class));
    sound->doppler_scale = 5.0f;
    StepEvent_AddChild(steps->root, sky);
    StepEvent_AddChild(steps->root, sound);
    steps->root->selectedIndex = 0;
    auto* panel = static_cast<StepEditorPanel_Instance*>(CreateInstanceOfClass(&StepEditorPanel_Class));
    panel->steps = steps;
    GameGUIPass gui([&] { StepEditorPanel_Draw(panel, 1200, 2000, nullptr); });
    gui.Repaint();
    // The colour step draws only its own rows: no name or conditions (the root has none either).
    EXPECT_FALSE(gui.WasDrawn("Name"));
    EXPECT_FALSE(gui.WasDrawn("Add condition"));
    EXPECT_FALSE(gui.WasDrawn("Sky colour"));
    sky->override_->override_skycolor = 1;
    gui.Repaint();
    EXPECT_TRUE(gui.WasDrawn("Sky colour"));

    steps->root->selectedIndex = 1;
    gui.Repaint();
    EXPECT_EQ(sound->doppler_scale, 1.0f);
}
