#include "tests/Objects/PlayerLoop/PlayerLoopTestSupport.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoop.h"

namespace
{
    int s_Answers[kPlayerLoopStepCount];

    template<int Slot>
    void RecordHook() { LoopEvents().push_back(kPlayerLoopHookNames[Slot]); }

    template<int Slot>
    void RecordDisplayHook(int display) { LoopEvents().push_back(std::string(kPlayerLoopHookNames[Slot]) + ":" + std::to_string(display)); }

    template<int Index, class Function> struct StepRecorder;
    template<int Index, class Result, class... Args>
    struct StepRecorder<Index, Result (*)(Args...)>
    {
        static Result Call(Args... args)
        {
            std::string event = kPlayerLoopStepNames[Index];
            ((event += ":" + std::to_string(int(args))), ...);
            LoopEvents().push_back(event);
            if constexpr (!std::is_void_v<Result>)
                return Result(s_Answers[Index]);
        }
    };
}

std::vector<std::string>& LoopEvents()
{
    static std::vector<std::string> s_Events;
    return s_Events;
}

int& StepAnswer(PlayerLoopStepIndex step) { return s_Answers[step]; }

LoopProbe::LoopProbe(const char* name, bool nativeUpdate) : Behaviour(kMemBaseObject, kNoRegistration), tag(name), native(nativeUpdate)
{
    fixedNode.owner = this;
    lateNode.owner = this;
    AddToManager();
}

LoopProbe::~LoopProbe() { RemoveFromManager(); }

void LoopProbe::AddToManager()
{
    if (native)
    {
        GetUpdateManager().AddBehaviour(m_UpdateNode, 0);
        return;
    }
    GetFixedBehaviourManager().AddBehaviour(fixedNode, 0);
    GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
    GetLateBehaviourManager().AddBehaviour(lateNode, 0);
}

void LoopProbe::RemoveFromManager()
{
    m_UpdateNode.Unlink();
    fixedNode.Unlink();
    lateNode.Unlink();
}

void PlayerLoopFixture::SetUp()
{
    ClockFixture::SetUp();
    std::memset(&GetPlayerLoopHooks(), 0, sizeof(PlayerLoopHooks));
    std::memset(&GetPlayerLoopSteps(), 0, sizeof(PlayerLoopSteps));
    std::fill(std::begin(s_Answers), std::end(s_Answers), 0);
    ResetPlayerLoopState();
    LoopEvents().clear();
    m_WasPlaying = IsWorldPlaying;
    IsWorldPlaying = true;
}

void PlayerLoopFixture::TearDown()
{
    IsWorldPlaying = m_WasPlaying;
    std::memset(&GetPlayerLoopHooks(), 0, sizeof(PlayerLoopHooks));
    std::memset(&GetPlayerLoopSteps(), 0, sizeof(PlayerLoopSteps));
    ResetPlayerLoopState();
    ClockFixture::TearDown();
}

void PlayerLoopFixture::RecordEverything()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
#define RECORD_HOOK(name) hooks.name = &RecordHook<kPlayerLoopHook_##name>;
#define RECORD_DISPLAY_HOOK(name) hooks.name = &RecordDisplayHook<kPlayerLoopHook_##name>;
    VEXEL_PLAYER_LOOP_HOOKS(RECORD_HOOK, RECORD_DISPLAY_HOOK)
#undef RECORD_HOOK
#undef RECORD_DISPLAY_HOOK
    PlayerLoopSteps& steps = GetPlayerLoopSteps();
#define RECORD_STEP(name, result, parameters) \
    steps.name = &StepRecorder<kPlayerLoopStep_##name, decltype(steps.name)>::Call;
    VEXEL_PLAYER_LOOP_STEPS(RECORD_STEP)
#undef RECORD_STEP
}

void PlayerLoopFixture::Loop(double seconds, int flags, bool rendering)
{
    ManualClock::Now() += seconds;
    PlayerLoop(flags, rendering, nullptr);
}

int PlayerLoopFixture::Count(const std::string& event) const
{
    return int(std::count(LoopEvents().begin(), LoopEvents().end(), event));
}

int PlayerLoopFixture::IndexOf(const std::string& event) const
{
    auto found = std::find(LoopEvents().begin(), LoopEvents().end(), event);
    return found == LoopEvents().end() ? -1 : int(found - LoopEvents().begin());
}
