// The legacy deferred order: the renderer's secondary sort key reaches the entries and, for one
// material at one distance, puts the larger key first; the earlier keys still decide before it.
#include <utility>
#include "Runtime/Camera/RenderLoops/LegacyDeferredRenderLoop.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "tests/Camera/RenderLoops/RenderLoopTestSupport.h"

namespace
{
class KeyedRenderer : public LoggingRenderer
{
public:
    using LoggingRenderer::LoggingRenderer;
    uint16_t GetReservedValue() const override { return key; }
    uint16_t key = 0;
};

class LegacyDeferredSortTest : public RenderLoopTest
{
protected:
    std::vector<std::string> SortedNames(bool coarse = false)
    {
        m_Loop->cullResults = m_Results.get();
        m_Loop->PrepareCameraData(false, false);
        m_Loop->BuildObjectLists(nullptr, 0);
        m_Loop->cullResults = nullptr;
        const RenderObjectDataList& objects = m_Loop->opaqueObjects;
        std::vector<uint32_t> order(objects.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = uint32_t(i);
        JobSyncPoint fence;
        SortLegacyDeferredObjects(objects.data(), order.data(), order.size(), coarse, fence);
        SyncFence(fence);
        std::vector<std::string> names;
        for (uint32_t index : order)
            names.push_back(static_cast<const KeyedRenderer*>(objects[index].visibleNode->renderer)->Name());
        return names;
    }
    KeyedRenderer& Add(const std::string& name, Material* material, float z, uint16_t key)
    {
        KeyedRenderer& renderer = AddVisible<KeyedRenderer>(name, {material}, Vector3f(0.0f, 0.0f, z));
        renderer.key = key;
        return renderer;
    }
};

TEST_F(LegacyDeferredSortTest, EqualMaterialAndDistanceSortBySecondaryKeyLargerFirst)
{
    Material* material = MakeMaterial(MakeShader(ShaderText("Test/Prepass", "", {"PREPASSBASE", "PREPASSFINAL"})));
    Add("one", material, 5.0f, 1);
    Add("nine", material, 5.0f, 9);
    Add("four", material, 5.0f, 4);
    EXPECT_EQ((std::vector<std::string>{"nine", "four", "one"}), SortedNames());
}

TEST_F(LegacyDeferredSortTest, DistanceAndMaterialDecideBeforeTheSecondaryKey)
{
    Shader* shader = MakeShader(ShaderText("Test/Prepass", "", {"PREPASSBASE", "PREPASSFINAL"}));
    Material* first = MakeMaterial(shader);
    Material* second = MakeMaterial(shader);
    // "first" is the material with the lower instance id.
    if (second->GetInstanceID() < first->GetInstanceID())
        std::swap(first, second);
    // Nearer first within a material whatever the keys; the material's instance id before distance.
    Add("second far", second, 9.0f, 100);
    Add("first far", first, 9.0f, 100);
    Add("first near", first, 3.0f, 0);
    Add("second near", second, 3.0f, 7);
    EXPECT_EQ((std::vector<std::string>{"first near", "first far", "second near", "second far"}), SortedNames());
}
}
