// The GI debug view driver: stepping through the scene mapping's renderers with wrap-around, an
// empty mapping that changes and draws nothing, and nothing drawn (and no cycle step) while the
// world is not playing.
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIDebugView.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "tests/Lighting/GI/GITestSupport.h"

namespace
{
class GIDebugViewTest : public GITest
{
protected:
    void SetUp() override
    {
        GITest::SetUp();
        GIDebugView::Create();
        m_WasPlaying = IsWorldPlaying;
    }
    void TearDown() override
    {
        IsWorldPlaying = m_WasPlaying;
        GIDebugView::Destroy();
        GITest::TearDown();
    }
    // Three renderers of one system in the mapping.
    void MapThreeRenderers()
    {
        LightmapSettings& settings = NewMappedSettings({{Key(101), Key(1), 0, 0, 0}});
        for (int i = 0; i < 3; ++i)
        {
            MeshRenderer& renderer = Own(static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::kClassID, 0, kMemBaseObject, kRegisterLocking)));
            EnlightenRendererInformation entry;
            entry.renderer = renderer.GetInstanceID();
            entry.systemId = 0;
            settings.m_EnlightenSceneMapping.m_Renderers.push_back(entry);
            m_Renderers[i] = renderer.GetInstanceID();
        }
        settings.m_EnlightenSceneMapping.m_Systems[0].rendererSize = 3;
        settings.m_EnlightenSceneMapping.RebuildRendererLookup();
    }
    InstanceID m_Renderers[3] = {};
    bool m_WasPlaying = false;
};

TEST_F(GIDebugViewTest, StepWrapsThroughTheMappingsRenderers)
{
    MapThreeRenderers();
    GIDebugView& view = GIDebugView::Get();
    struct Case
    {
        int32_t from, n, to;
    };
    const Case cases[] = {{2, 1, 0}, {0, -1, 2}, {0, 4, 1}, {1, -5, 2}, {1, 0, 1}};
    for (const Case& test : cases)
    {
        view.m_Index = test.from;
        view.Step(test.n);
        EXPECT_EQ(view.m_Index, test.to) << test.from << " + " << test.n;
        EXPECT_EQ(view.m_Renderer, m_Renderers[test.to]);
        EXPECT_EQ(view.m_SystemGuid, Key(101)) << "the renderer's input system";
    }
}

TEST_F(GIDebugViewTest, AnEmptyMappingOrAStoppedWorldDrawsNothing)
{
    NewMappedSettings({});
    EnlightenRuntimeManager manager(1);
    // The manager is not the published one: nothing draws without it.
    GIDebugView& view = GIDebugView::Get();
    view.m_Index = 0;
    view.Step(1);
    EXPECT_EQ(view.m_Index, 0);
    EXPECT_EQ(view.m_Renderer, 0);
    IsWorldPlaying = true;
    view.DrawAfterCamera();
    EXPECT_EQ(view.m_DrawCount, 0);

    MapThreeRenderers();
    InitializeRealtimeGI(1);
    IsWorldPlaying = false;
    view.m_Cycle = true;
    view.m_NextStepTime = -1.0;
    view.Step(1);
    const int32_t index = view.m_Index;
    view.DrawAfterCamera();
    EXPECT_EQ(view.m_Index, index) << "the cycle waits while the world is stopped";
    EXPECT_EQ(view.m_NextStepTime, -1.0);
    EXPECT_EQ(view.m_DrawCount, 0);
    EXPECT_EQ(view.GetTexture(), nullptr);
    CleanupRealtimeGI();
}
}
