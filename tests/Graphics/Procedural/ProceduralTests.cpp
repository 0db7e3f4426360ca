// Procedural materials without a generation kit: loading rules of the stored form, input clamps,
// the output texture formats and the kit's memory budget and processor table.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Graphics/Procedural/ProceduralClassList.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "tests/Common/StoredFormReader.h"

namespace
{
// A material stored by an older version (2): one maximum size, no loading behaviour.
struct StoredOldMaterial
{
    std::string name = "Old";
    int32_t maximumSize = 8;
    uint32_t flags = 0x1 | 0x20000;
    static const char* GetTypeString() { return "ProceduralMaterial"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(maximumSize, "m_MaximumSize");
        transfer.Transfer(flags, "m_Flags");
    }
};

ProceduralMaterial* MakeMaterial()
{
    return static_cast<ProceduralMaterial*>(Object::Produce(ProceduralMaterial::kClassID, 0, kMemBaseObject, kRegisterLocking));
}
}

TEST(ProceduralMaterial, OldStoredFormGivesSizeBehaviourAndFlags)
{
    ProceduralMaterial* material = MakeMaterial();
    StoredOldMaterial stored;
    ASSERT_TRUE(ReadStoredForm(*material, stored));
    EXPECT_EQ(material->GetWidth(), 8);
    EXPECT_EQ(material->GetHeight(), 8);
    EXPECT_TRUE(material->GetGenerateMipmaps());
    EXPECT_EQ(material->GetLoadingBehavior(), 1);
    EXPECT_EQ(material->GetFlags() & 0x1, 0u);
    EXPECT_EQ(material->GetFlags() & 0x20000, 0u);
    EXPECT_NE(material->GetFlags() & 0x80000, 0u);
    EXPECT_EQ(material->GetData().m_PrototypeName, "Old");  // an empty prototype takes the name

    // Without outputs it is broken after load and nothing is queued.
    material->AwakeAfterLoad(0);
    EXPECT_NE(material->GetFlags() & kProceduralBroken, 0u);
    EXPECT_EQ(material->GetPendingGenerations(), 0);
    Object::DeleteObject(material);
}

TEST(ProceduralMaterial, InputValuesAreRoundedAndClamped)
{
    ProceduralMaterial* material = MakeMaterial();
    struct Case
    {
        int32_t internalType;
        bool clamp;
        float minimum, maximum, value, expected;
    };
    const Case cases[] = {
        {4, false, -3.4028235e38f, 3.4028235e38f, 2.5f, 3.0f},
        {4, false, -3.4028235e38f, 3.4028235e38f, 2.4f, 2.0f},
        {4, false, -3.4028235e38f, 3.4028235e38f, -2.7f, -2.0f},
        {4, true, 0.9f, 10.7f, 11.2f, 10.0f},
        {4, true, 0.9f, 10.7f, -5.0f, 0.0f},
        {4, true, 0.9f, 10.7f, 0.2f, 0.0f},
        {4, true, 5.0f, 2.0f, 1.0f, 5.0f},  // minimum above maximum
        {4, true, 5.0f, 2.0f, 6.0f, 2.0f},
        {0, true, 0.0f, 1.0f, 1.5f, 1.0f},
        {0, true, 0.0f, 1.0f, -0.1f, 0.0f},
        {0, false, 0.0f, 1.0f, 1.5f, 1.5f},
    };
    for (const Case& c : cases)
    {
        SubstanceInput input;
        input.internalType = c.internalType;
        input.flags = c.clamp ? uint32_t(kSubstanceInputClamp) : 0u;
        input.minimum = c.minimum;
        input.maximum = c.maximum;
        input.value.scalar[0] = 1234.0f;
        SubstanceValue value;
        value.scalar[0] = c.value;
        material->ApplyInputValue(&input, value);
        EXPECT_EQ(input.value.scalar[0], c.expected) << c.internalType << " " << c.value;
        EXPECT_NE(input.flags & kSubstanceInputChanged, 0u);
    }

    // A two-float input clamps and stores only its two components.
    SubstanceInput pair;
    pair.internalType = 1;
    pair.flags = kSubstanceInputClamp;
    pair.minimum = 0.0f;
    pair.maximum = 1.0f;
    pair.value.scalar[2] = 7.0f;
    SubstanceValue value;
    value.scalar[0] = 2.0f;
    value.scalar[1] = -1.0f;
    value.scalar[2] = 5.0f;
    material->ApplyInputValue(&pair, value);
    EXPECT_EQ(pair.value.scalar[0], 1.0f);
    EXPECT_EQ(pair.value.scalar[1], 0.0f);
    EXPECT_EQ(pair.value.scalar[2], 7.0f);

    // Enumerations: an unlisted value becomes the first item's, a listed one stays as given.
    SubstanceInput choice;
    choice.type = kSubstanceInputTypeEnum;
    choice.internalType = 0;
    for (int32_t item : {1, 2, 4})
        choice.enumValues.push_back(SubstanceEnumItem{item, EngineString()});
    SubstanceValue three;
    three.scalar[0] = 3.9f;
    material->ApplyInputValue(&choice, three);
    EXPECT_EQ(choice.value.scalar[0], 1.0f);
    SubstanceValue four;
    four.scalar[0] = 4.2f;
    material->ApplyInputValue(&choice, four);
    EXPECT_EQ(choice.value.scalar[0], 4.2f);

    // The same value again sets no flag.
    SubstanceInput same;
    same.flags = 0;
    SubstanceValue zero;
    material->ApplyInputValue(&same, zero);
    EXPECT_EQ(same.flags, 0u);
    Object::DeleteObject(material);
}

TEST(ProceduralMaterial, OutputFormatsBudgetsAndProcessorTable)
{
    const int32_t formats[] = {33, 4, 32, 4};
    for (int32_t format = 0; format < 4; ++format)
        EXPECT_EQ(GetProceduralTextureFormat(format), formats[format]);

    SubstanceLinkedData linked;
    SubstanceResources half = MakeSubstanceResources(linked, 2, 4, false, false);
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_EQ(half.Processor(i), i < 2 ? 9 : 1) << i;
    SubstanceResources one = MakeSubstanceResources(linked, 1, 4, false, false);
    for (int32_t i = 0; i < 32; ++i)
        EXPECT_EQ(one.Processor(i), i == 0 ? 9 : 1) << i;
    EXPECT_EQ(half.Budget(), 0x4000000u);  // idle level 0

    linked.workingBudgetLevel = 3;
    EXPECT_EQ(MakeSubstanceResources(linked, 0, 4, true, false).Budget(), 0u);
    linked.workingBudgetLevel = 7;
    linked.idleBudgetLevel = 9;
    EXPECT_EQ(MakeSubstanceResources(linked, 0, 4, true, false).Budget(), 67108864u);
    EXPECT_EQ(MakeSubstanceResources(linked, 0, 4, false, false).Budget(), 1u);
    EXPECT_EQ(GetSubstanceMemoryBudget(-1), 1u);
}
