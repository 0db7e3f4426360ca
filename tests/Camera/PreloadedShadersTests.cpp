// The graphics settings' preloaded shader variant collections as the player warms them up when its
// graphics start: a collection that is not in memory is loaded from its file and warmed up (its one
// variant of the built-in "Unlit/Color" drawn once), and a second warm-up keeps the same object and
// draws nothing more.
#include <gtest/gtest.h>
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Shaders/ShaderVariantCollectionTransfer.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Graphics/ShaderTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"

namespace
{
class PreloadedShaders : public CameraTest
{
};

// A collection as its file stores it: the name and one shader with its variants.
struct PreloadedCollectionForm
{
    std::string name = "Preloaded";
    ShaderVariantCollectionTransferDetail::StoredShaderMap shaders;

    static const char* GetTypeString() { return "ShaderVariantCollection"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(shaders, "m_Shaders");
    }
};

size_t WarmUpDraws(GfxDevice& device) { return static_cast<MemoryDynamicVBO&>(device.GetDynamicVBO()).GetDraws().size(); }
}

TEST_F(PreloadedShaders, ACollectionNotInMemoryIsLoadedAndWarmedUp)
{
    constexpr int64_t kCollectionPathID = 150;
    ShaderTestDevice device{kGfxRendererNone};
    BuiltinShaderResources resources;
    ShaderVariantCollection* written = nullptr;
    ASSERT_TRUE(resources.WriteAndLoad({}, [&written](SerializedFileWriter& writer) {
        // The built-in colour shader beside it, by its place in the same file; its first pass has
        // no light mode ("Always", 0).
        PreloadedCollectionForm form;
        ShaderVariantCollectionTransferDetail::StoredShaderInfo info;
        info.variants.entries.push_back({"", 0});
        form.shaders.entries.emplace_back(
            PPtr<Shader>(GetIPersistentManager()->GetInstanceIDOfPath("vexel default resources", kUnlitColorShaderPathID)), info);
        written = static_cast<ShaderVariantCollection*>(
            Object::Produce(ShaderVariantCollection::kClassID, 0, kMemBaseObject, kRegisterLocking));
        ASSERT_TRUE(ReadStoredForm(*written, form));
        ASSERT_EQ(written->GetShaders().size(), 1u);
        writer.AddObject(*written, kCollectionPathID);
    }));
    Object::DeleteObject(written);
    const InstanceID id = GetIPersistentManager()->GetInstanceIDOfPath(kBuiltinResourcesReferencePath, kCollectionPathID);
    ASSERT_EQ(FindObjectInMemory(id), nullptr);

    GraphicsSettings* settings = static_cast<GraphicsSettings*>(Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    settings->SetDefaultValues();
    resources.DeleteAtEnd(settings);
    settings->GetPreloadedShaders().push_back(id);
    // Shaders parse on the null renderer's device; the warm-up draws on one that takes chunks.
    ASSERT_NE(resources.Load(kUnlitColorShaderPathID), nullptr);
    ShaderTestDevice drawing;
    SetShaderVariantCollectionWarmUp(&WarmUpShaderVariantCollection);
    settings->WarmUpPreloadedShaders();
    ShaderVariantCollection* loaded = dynamic_cast<ShaderVariantCollection*>(FindObjectInMemory(id));
    ASSERT_NE(loaded, nullptr);
    resources.DeleteAtEnd(loaded);
    EXPECT_STREQ(loaded->GetName(), "Preloaded");
    EXPECT_TRUE(loaded->IsWarmedUp());
    ASSERT_EQ(loaded->GetShaders().size(), 1u);
    EXPECT_EQ(WarmUpDraws(drawing), 1u);

    settings->WarmUpPreloadedShaders();
    EXPECT_EQ(FindObjectInMemory(id), loaded);
    EXPECT_TRUE(loaded->IsWarmedUp());
    EXPECT_EQ(WarmUpDraws(drawing), 1u) << "warmed up twice";
    SetShaderVariantCollectionWarmUp(nullptr);
}
