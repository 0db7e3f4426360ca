// The rendering APIs the engine offers the shell: the build settings' first entries, mapped from
// renderer numbers to the shell's API numbers, with OpenGL ES 2 when nothing usable is left.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"
#include "tests/Platform/iOS/PlatformScriptTestSupport.h"

TEST(EngineRenderingAPIs, TheFirstThreeBuildSettingsEntriesMapToShellAPIsWithOpenGLES2AsTheFallback)
{
    ASSERT_TRUE(StartPlatformScriptRuntime());
    GameManager* const saved = GetManagerFromContext(kBuildSettings);
    BuildSettings* build = static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    ASSERT_NE(build, nullptr);
    SetManagerInContext(kBuildSettings, build);
    const struct
    {
        std::vector<int32_t> graphicsAPIs;  // renderer numbers: 16 Metal, 11 OpenGL ES 3, 8 OpenGL ES 2
        std::vector<int> expected;          // shell numbers: 4 Metal, 3 OpenGL ES 3, 2 OpenGL ES 2
    } cases[] = {
        {{16, 8}, {4, 2}},
        {{11, 16, 8}, {3, 4, 2}},
        {{8, 11, 16, 8}, {2, 3, 4}},  // only the first three are looked at
        {{17, 16, 8}, {4, 2}},        // a desktop context is not offered
        {{}, {2}},
        {{1, 17, 5}, {2}},
    };
    for (const auto& c : cases)
    {
        build->m_GraphicsAPIs.clear();
        for (int32_t api : c.graphicsAPIs)
            build->m_GraphicsAPIs.push_back(api);
        int apis[3] = {-1, -1, -1};
        const int count = EngineGetRenderingAPIs(3, apis);
        EXPECT_EQ(std::vector<int>(apis, apis + (count > 0 ? count : 0)), c.expected) << ::testing::PrintToString(c.graphicsAPIs);
    }
    // Without build settings the list is OpenGL ES 2 alone; without room (a capacity below 1, no
    // array) it is that one entry, counted and not written.
    SetManagerInContext(kBuildSettings, nullptr);
    int apis[3] = {-1, -1, -1};
    EXPECT_EQ(EngineGetRenderingAPIs(3, apis), 1);
    EXPECT_EQ(apis[0], 2);
    SetManagerInContext(kBuildSettings, build);
    int untouched[1] = {-1};
    for (int capacity : {0, -1})
    {
        EXPECT_EQ(EngineGetRenderingAPIs(capacity, untouched), 1) << capacity;
        EXPECT_EQ(untouched[0], -1) << capacity;
    }
    EXPECT_EQ(EngineGetRenderingAPIs(3, nullptr), 1);

    SetManagerInContext(kBuildSettings, saved);
    Object::DeleteObject(build);
}
