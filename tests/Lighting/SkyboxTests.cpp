// The Skybox component: a new one is enabled without a material, its material resolves while the
// material lives, and its stored fields (the behaviour's, then the material reference under the
// type-tree flag 0x800, version 1) round-trip through the stream.
#include <string>
#include <vector>
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Lighting/SkyboxTransfer.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Lighting/LightingTestSupport.h"

namespace
{
    class SkyboxTest : public LightingTest
    {
    protected:
        Skybox& NewBareSkybox()
        {
            Skybox& skybox = Own(static_cast<Skybox*>(Object::Produce(Skybox::kClassID, 0, kMemBaseObject, kRegisterLocking)));
            skybox.SetDefaultValues();
            return skybox;
        }
        Vexel::Material& NewMaterial()
        {
            return Own(static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking)));
        }
    };
}

TEST_F(SkyboxTest, ANewSkyboxIsEnabledAndItsMaterialResolvesWhileItLives)
{
    EXPECT_STREQ(ClassIDToString(Skybox::kClassID), "Skybox");
    EXPECT_EQ(Skybox::kClassID, 45);
    Skybox& skybox = NewBareSkybox();
    EXPECT_TRUE(skybox.GetEnabled());
    EXPECT_EQ(skybox.GetMaterial(), nullptr);
    Vexel::Material* material = static_cast<Vexel::Material*>(Object::Produce(Vexel::Material::kClassID, 0, kMemBaseObject, kRegisterLocking));
    skybox.SetMaterial(material);
    EXPECT_EQ(skybox.GetMaterial(), material);
    Object::DeleteObject(material);
    EXPECT_EQ(skybox.GetMaterial(), nullptr);
    skybox.SetMaterial(nullptr);
    EXPECT_EQ(skybox.GetMaterial(), nullptr);
}

TEST_F(SkyboxTest, StoredFieldsRoundTripWithTheMaterialFlagged)
{
    Skybox& source = NewBareSkybox();
    Vexel::Material& material = NewMaterial();
    source.SetMaterial(&material);
    source.SetEnabled(false);
    TypeTree tree;
    GenerateTypeTree(source, tree);
    EXPECT_STREQ(tree.Root().Type(), "Skybox");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 1);
    std::vector<std::string> fields;
    for (TypeTreeIterator it = tree.Root().Children(); it; it = it.Next())
        fields.push_back(std::string(it.Name()) + ":" + it.Type() + ":" + std::to_string(it.GetNode().m_MetaFlag & 0x800u));
    EXPECT_EQ(fields, (std::vector<std::string>{"m_GameObject:PPtr<GameObject>:0", "m_Enabled:UInt8:0", "m_CustomSkybox:PPtr<Material>:2048"}));

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(source, bytes);
    Skybox& copy = NewBareSkybox();
    ReadObjectFromVector(copy, bytes);
    EXPECT_FALSE(copy.GetEnabled());
    EXPECT_EQ(copy.GetMaterial(), &material);
}
