// The iOS platform services' test scene: the game session with its share sheet on "Diffusion",
// the GameKit stand-in behind VexelEngine.Social through the engine's Game Center bridge (the 25
// achievements and one world's board defined, the local player "G:7" "Pilot"), the doubles of the
// overlay's native half, the platform and pressure-touch queries, and a text asset with the tab
// rows' texts, two item names and the session's score texts. Wake adds the component; Step runs a frame and then the
// platform's completions and queued reports.
#pragma once
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Services/IosPlatformServices.h"
#include "Game/Services/Plugins/ShareSheet.h"
#include "Game/World/WorldEntry.h"
#include "tests/Game/GameTestScene.h"

class TextAsset;
class ResourceManager;
class InputManager;

// The world whose board the scene defines, and that board.
constexpr const char* kIosTestWorldId = "Sunrise";
constexpr const char* kIosTestBoard = "Sunrise.board";

class IosServicesTest : public GameSceneTest
{
public:
    // Calls of the overlay's native half ("Dismiss", "SetFinishedCallback"), the platform the
    // application reports and whether the device has pressure touches.
    static std::vector<std::string>& OverlayCalls();
    static int32_t& Platform();
    static bool& PressureTouches();

protected:
    void SetUp() override;
    void TearDown() override;

    // Adds the component on its own object (its wake-up runs).
    IosPlatformServices_Instance* Wake();
    // One frame of the given real seconds, then the platform's answers.
    void Step(double seconds = 0.02);
    // The platform's answers and queued reports only.
    static void Settle();
    // A new object, destroyed after the test.
    VexelEngine::GameObject_Instance* NewObject(const char* name);
    // An entry of the given folder for the world id.
    static WorldEntry_Instance* NewEntry(const char* worldId, const char* folder);

    GameSession_Instance* session = nullptr;
    ShareSheet_Instance* sheet = nullptr;
    IosPlatformServices_Instance* services = nullptr;

private:
    std::vector<VexelEngine::GameObject_Instance*> m_Objects;
    ResourceManager* m_Resources = nullptr;
    InputManager* m_Input = nullptr;
    TextAsset* m_Texts = nullptr;
    void* m_SavedCalls = nullptr;
};
