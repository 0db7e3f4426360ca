// The menus' callback types: a chain runs every target in the order it was added, a value reaching
// each; a removed target no longer runs.
#include <gtest/gtest.h>
#include "Game/World/Steps/GameCallbacks.h"
#include "tests/Game/GameTestScene.h"

namespace
{
    using CallbackEvents = std::vector<std::string>;

    class GameCallbackTest : public GameSceneTest
    {
    };
}

TEST_F(GameCallbackTest, ChainsRunInTheOrderTheyWereAdded)
{
    ManagedDelegate* second = NewGameTestPressCallback("second");
    ManagedDelegate* presses = DelegateCombine(DelegateCombine(NewGameTestPressCallback("first"), second), NewGameTestPressCallback("third"));
    UiCallback_Invoke(presses, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), (CallbackEvents{"first pressed", "second pressed", "third pressed"}));
    UiCallback_Invoke(DelegateRemove(presses, second), nullptr);
    EXPECT_EQ(TakeGameTestEvents(), (CallbackEvents{"first pressed", "third pressed"}));

    ManagedDelegate* values = DelegateCombine(NewGameTestValueCallback("volume"), NewGameTestValueCallback("label"));
    FloatCallback_Invoke(values, 0.25f, nullptr);
    EXPECT_EQ(TakeGameTestEvents(), (CallbackEvents{"volume value 0.250000", "label value 0.250000"}));
}
