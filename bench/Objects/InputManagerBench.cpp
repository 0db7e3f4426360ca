// The input manager's per-frame work and the script queries: one ProcessInput over the 18 default
// axes, an axis and a button lookup by name, the any-key scan and a key-name lookup.
#include <benchmark/benchmark.h>
#include "Runtime/Objects/Input/InputManager.h"

namespace
{
    InputManager& Input()
    {
        static InputManager* s_Input =
            static_cast<InputManager*>(Object::Produce(InputManager::kClassID, 0, kMemManager, kRegisterLocking));
        return *s_Input;
    }

    void BM_ProcessInputDefaultAxes(benchmark::State& state)
    {
        InputManager& input = Input();
        input.SetKeyState(StringToKey("right"), true);
        input.SetJoystickPosition(3, 1, 0.5f);
        for (auto _ : state)
        {
            input.ProcessInput();
            input.NewInputFrame();
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(input.GetAxes().size()));
    }
    BENCHMARK(BM_ProcessInputDefaultAxes);

    void BM_GetAxisByName(benchmark::State& state)
    {
        InputManager& input = Input();
        for (auto _ : state)
            benchmark::DoNotOptimize(input.GetAxis("Horizontal"));
    }
    BENCHMARK(BM_GetAxisByName);

    void BM_GetButtonByName(benchmark::State& state)
    {
        InputManager& input = Input();
        for (auto _ : state)
            benchmark::DoNotOptimize(input.GetButton("Cancel"));
    }
    BENCHMARK(BM_GetButtonByName);

    void BM_GetAnyKeyDown(benchmark::State& state)
    {
        InputManager& input = Input();
        for (auto _ : state)
            benchmark::DoNotOptimize(input.GetAnyKeyDown());
    }
    BENCHMARK(BM_GetAnyKeyDown);

    void BM_StringToKey(benchmark::State& state)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize(StringToKey("joystick 7 button 12"));
    }
    BENCHMARK(BM_StringToKey);
}
