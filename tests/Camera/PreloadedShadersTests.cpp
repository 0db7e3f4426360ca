// The graphics settings' preloaded shader variant collections as the player warms them up when its
// graphics start: a collection that is not in memory is loaded from its file and warmed up, and a
// second warm-up keeps the same object, already warmed.
#include <gtest/gtest.h>
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Shaders/ShaderVariantCollection.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "tests/Camera/CameraTestSupport.h"
#include "tests/Graphics/ShaderTestSupport.h"
#include "tests/Graphics/Shaders/ShaderResourcesTestSupport.h"

namespace
{
class PreloadedShaders : public CameraTest
{
};
}

TEST_F(PreloadedShaders, ACollectionNotInMemoryIsLoadedAndWarmedUp)
{
    constexpr int64_t kCollectionPathID = 150;
    ShaderTestDevice device{kGfxRendererNone};
    BuiltinShaderResources resources;
    ShaderVariantCollection* written = nullptr;
    ASSERT_TRUE(resources.WriteAndLoad({}, [&written](SerializedFileWriter& writer) {
        written = static_cast<ShaderVariantCollection*>(
            Object::Produce(ShaderVariantCollection::kClassID, 0, kMemBaseObject, kRegisterLocking));
        written->SetName("Preloaded");
        writer.AddObject(*written, kCollectionPathID);
    }));
    Object::DeleteObject(written);
    const InstanceID id = GetIPersistentManager()->GetInstanceIDOfPath(kBuiltinResourcesReferencePath, kCollectionPathID);
    ASSERT_EQ(FindObjectInMemory(id), nullptr);

    GraphicsSettings* settings = static_cast<GraphicsSettings*>(Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kRegisterLocking));
    settings->SetDefaultValues();
    resources.DeleteAtEnd(settings);
    settings->GetPreloadedShaders().push_back(id);
    SetShaderVariantCollectionWarmUp(&WarmUpShaderVariantCollection);
    settings->WarmUpPreloadedShaders();
    ShaderVariantCollection* loaded = dynamic_cast<ShaderVariantCollection*>(FindObjectInMemory(id));
    ASSERT_NE(loaded, nullptr);
    resources.DeleteAtEnd(loaded);
    EXPECT_STREQ(loaded->GetName(), "Preloaded");
    EXPECT_TRUE(loaded->IsWarmedUp());

    settings->WarmUpPreloadedShaders();
    EXPECT_EQ(FindObjectInMemory(id), loaded);
    EXPECT_TRUE(loaded->IsWarmedUp());
    SetShaderVariantCollectionWarmUp(nullptr);
}
