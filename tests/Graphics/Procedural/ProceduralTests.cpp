// Procedural materials without a generation kit: loading rules and round trips of the stored
// forms, input clamps, the output texture formats, the generation queue's merging of requests,
// snapshots taken back, and the kit's memory budget and processor table.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Procedural/ProceduralClassList.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "tests/Common/StoredFormReader.h"
#include "tests/Graphics/Procedural/ProceduralTestSupport.h"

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

namespace
{
// Reads the bytes into a new object of the class and answers it with what it writes back.
Object* ReadStreamed(int32_t classID, dynamic_array<uint8_t>& bytes, dynamic_array<uint8_t>& again)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking);
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, bytes.size());
    TransferObject(*object, reader);
    again = WriteStreamedForm(*object);
    return object;
}

bool SameBytes(const dynamic_array<uint8_t>& a, const dynamic_array<uint8_t>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// The message of the managed exception the call raised, "" when none.
std::string RaisedMessage(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        EngineString text = ScriptingStringToUtf8(wrapper.exception->message);
        return std::string(wrapper.exception->klass->name) + ": " + std::string(text.c_str(), text.size());
    }
    return "";
}

// A material that takes part in queueing: its generation state knows its instance id.
ProceduralMaterial* MakeQueuedMaterial(int32_t behavior = kProceduralGenerateOnLoad)
{
    ProceduralMaterial* material = MakeMaterial();
    material->GetData().instanceID = material->GetInstanceID();
    material->GetData().m_LoadingBehavior = behavior;
    return material;
}

SubstanceLinkedData* MakeLinkedData()
{
    static int s_Handle;
    SubstanceLinkedData* linked = VEXEL_NEW(SubstanceLinkedData, kMemSubstance);
    linked->engineHandle = &s_Handle;
    return linked;
}

int32_t CountCommands(const SubstanceSystem& system, int32_t kind)
{
    int32_t count = 0;
    for (const SubstanceCommand& command : system.GetOutgoing())
        count += command.kind == kind ? 1 : 0;
    return count;
}
}

TEST(ProceduralMaterial, StoredFormRoundTripsByteForByteAndIsNeverGenerated)
{
    ProceduralMaterial* material = MakeMaterial();
    StoredFullMaterial stored;
    SubstanceInput input;
    input.name = "$randomseed";
    input.label = "Seed";
    input.type = 4;
    input.internalType = 4;
    input.value.scalar[0] = 12.0f;
    input.minimum = 0.0f;
    input.maximum = 100.0f;
    input.flags = kSubstanceInputClamp | kSubstanceInputHintPending;
    input.alteredTexturesUID = {42, 7};
    input.enumValues.push_back(SubstanceEnumItem{3, EngineString("three")});
    stored.inputs.push_back(input);
    for (int i = 0; i < 16; ++i)
        reinterpret_cast<uint8_t*>(stored.hash.u64)[i] = uint8_t(i * 17);
    ASSERT_TRUE(ReadStoredForm(*material, stored));
    // Bits 0 and 17 cleared, 19 set, 16 kept; the stored behaviour wins over bit 0.
    EXPECT_EQ(material->GetFlags(), 0x4u | 0x10000u | 0x80000u);
    EXPECT_EQ(material->GetLoadingBehavior(), 4);
    ASSERT_EQ(material->GetData().m_Inputs.size(), 1u);
    EXPECT_EQ(material->GetData().m_Inputs[0].flags, uint32_t(kSubstanceInputClamp | kSubstanceInputDirty));

    dynamic_array<uint8_t> written = WriteStreamedForm(*material);
    dynamic_array<uint8_t> again(kMemTempAlloc);
    auto* copy = static_cast<ProceduralMaterial*>(ReadStreamed(ProceduralMaterial::kClassID, written, again));
    EXPECT_TRUE(SameBytes(written, again)) << written.size() << " " << again.size();
    EXPECT_EQ(copy->GetWidth(), 256);
    EXPECT_EQ(copy->GetHeight(), 128);
    EXPECT_FALSE(copy->GetGenerateMipmaps());
    EXPECT_EQ(copy->GetAnimationUpdateRate(), 100);
    EXPECT_EQ(copy->GetData().m_PrototypeName, "Brick wall");
    EXPECT_TRUE(copy->GetData().m_Hash == material->GetData().m_Hash);
    ASSERT_EQ(copy->GetData().m_Inputs.size(), 1u);
    const SubstanceInput& read = copy->GetData().m_Inputs[0];
    EXPECT_EQ(read.label, "Seed");
    EXPECT_EQ(read.value.scalar[0], 12.0f);
    EXPECT_EQ(read.alteredTexturesUID, (std::set<uint32_t>{7, 42}));
    ASSERT_EQ(read.enumValues.size(), 1u);
    EXPECT_EQ(read.enumValues[0].text, "three");

    // Without a package the loaded material is broken and asks for no generation.
    copy->AwakeAfterLoad(0);
    EXPECT_NE(copy->GetFlags() & kProceduralBroken, 0u);
    EXPECT_EQ(copy->GetPendingGenerations(), 0);
    Object::DeleteObject(copy);
    Object::DeleteObject(material);
}

TEST(ProceduralTexture, StoredFormRoundTripsByteForByteAndShowsItsBakedPixels)
{
    auto* texture = static_cast<ProceduralTexture*>(Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
    StoredFullTexture stored;
    ASSERT_TRUE(ReadStoredForm(*texture, stored));
    const ProceduralOutputDesc& output = texture->GetOutputDesc();
    EXPECT_EQ(output.outputFormat, 0);
    EXPECT_EQ(output.GetPackageUID(), 42u);
    EXPECT_EQ(output.alphaSourceUID, 0x0000002B00000008ull);
    EXPECT_FALSE(output.alphaSourceIsGrayscale);
    EXPECT_TRUE(output.alphaSourceIsInverted);
    EXPECT_EQ(texture->GetBakedData().size(), 5u);

    dynamic_array<uint8_t> written = WriteStreamedForm(*texture);
    dynamic_array<uint8_t> again(kMemTempAlloc);
    auto* copy = static_cast<ProceduralTexture*>(ReadStreamed(ProceduralTexture::kClassID, written, again));
    EXPECT_TRUE(SameBytes(written, again)) << written.size() << " " << again.size();
    EXPECT_EQ(copy->GetOutputDesc().outputUID, 0x0000002A00000007ull);
    EXPECT_EQ(copy->GetBakedParameters().textureFormat, 4);

    // After load the output takes its format from the table and a normal map's usage 3 becomes 4.
    copy->AwakeAfterLoad(0);
    EXPECT_EQ(copy->GetOutputDesc().textureFormat, 33);
    EXPECT_EQ(copy->GetOutputDesc().usageMode, 4);
    EXPECT_EQ(copy->GetOutputDesc().textureID, copy->GetInstanceID());
    if (GetGfxDevice() != nullptr)
    {
        EXPECT_EQ(copy->GetOutputDesc().textureState, uint32_t(ProceduralTexture::kStateBaked));
        EXPECT_EQ(copy->GetUploadedParameters().width, 1);
    }

    // Without baked pixels it shows the 1 x 1 placeholder.
    StoredFullTexture bare;
    bare.bakedData.clear();
    auto* placeholder = static_cast<ProceduralTexture*>(Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
    ASSERT_TRUE(ReadStoredForm(*placeholder, bare));
    placeholder->AwakeAfterLoad(0);
    if (GetGfxDevice() != nullptr)
    {
        EXPECT_EQ(placeholder->GetOutputDesc().textureState, uint32_t(ProceduralTexture::kStatePlaceholder));
    }
    Object::DeleteObject(placeholder);
    Object::DeleteObject(copy);
    Object::DeleteObject(texture);
}

TEST(SubstanceSystem, QueueingMergesRequestsAlreadyOutgoing)
{
    SubstanceSystem system;
    ProceduralMaterial* unlinked = MakeQueuedMaterial();
    unlinked->AddPendingGenerations(2);
    system.QueueSubstance(*unlinked, false);
    system.QueueSubstance(*unlinked, false);
    // One link request; the second request is merged into it.
    EXPECT_EQ(CountCommands(system, SubstanceCommand::kLink), 1);
    EXPECT_EQ(system.GetLinkRequests(), 1);
    EXPECT_EQ(unlinked->GetPendingGenerations(), 1);
    EXPECT_TRUE(system.QueueLink(*unlinked));

    // Two materials on one linked handle: a generation request each, one trim for the handle.
    SubstanceLinkedData* linked = MakeLinkedData();
    ProceduralMaterial* first = MakeQueuedMaterial();
    ProceduralMaterial* second = MakeQueuedMaterial();
    first->GetData().SetLinkedData(linked);
    second->GetData().SetLinkedData(linked);
    first->AddPendingGenerations(2);
    system.QueueSubstance(*first, false);
    system.QueueSubstance(*first, false);
    system.QueueSubstance(*second, false);
    EXPECT_EQ(CountCommands(system, SubstanceCommand::kGenerate), 2);
    EXPECT_EQ(first->GetPendingGenerations(), 1);
    system.QueueSubstance(*first, true);
    system.QueueSubstance(*second, true);
    EXPECT_EQ(CountCommands(system, SubstanceCommand::kTrim), 1);
    // A linked material is not linked again.
    EXPECT_FALSE(system.QueueLink(*first));
    EXPECT_EQ(CountCommands(system, SubstanceCommand::kLink), 1);
    for (const SubstanceCommand& command : system.GetOutgoing())
        ASSERT_TRUE(command.state != nullptr && command.state->instanceID == command.material);
    EXPECT_EQ(system.GetPendingCommands(), 4);

    // A broken material queues nothing.
    ProceduralMaterial* broken = MakeQueuedMaterial();
    broken->GetData().Set(kProceduralBroken);
    system.QueueSubstance(*broken, false);
    EXPECT_FALSE(system.QueueLink(*broken));
    EXPECT_EQ(system.GetOutgoing().size(), 4u);

    for (ProceduralMaterial* material : {unlinked, first, second, broken})
        Object::DeleteObject(material);
    // The queued snapshots still hold the linked data, which the system's end frees.
    EXPECT_EQ(linked->references.load(), 3u);
}

TEST(SubstanceSystem, WhilePlayingOnDemandRequestsAreMarkedAndBakedMaterialsKeepTheirCount)
{
    struct Case
    {
        int32_t behavior;
        bool requested;      // GenerationRequested after queueing
        int32_t pending;     // pending generations after a second request, from 2
    };
    const Case cases[] = {
        {kProceduralOnDemand, true, 1},
        {kProceduralOnDemandCached, true, 1},
        {kProceduralGenerateOnLoad, false, 1},
        {kProceduralBakeAndDiscard, false, 2},
    };
    IsWorldPlaying = true;
    for (const Case& c : cases)
    {
        SubstanceSystem system;
        ProceduralMaterial* material = MakeQueuedMaterial(c.behavior);
        material->AddPendingGenerations(2);
        system.QueueSubstance(*material, false);
        system.QueueSubstance(*material, false);
        EXPECT_EQ(material->GetData().Has(kProceduralGenerationRequested), c.requested) << c.behavior;
        EXPECT_EQ(material->GetPendingGenerations(), c.pending) << c.behavior;
        EXPECT_EQ(system.GetOutgoing().size(), 1u);
        Object::DeleteObject(material);
    }
    IsWorldPlaying = false;
}

TEST(SubstanceSystem, QueueingAFrozenMaterialRaisesAndQueuesNothing)
{
    SubstanceSystem system;
    ProceduralMaterial* material = MakeQueuedMaterial();
    material->SetName("Marble");
    material->GetData().Set(kProceduralFrozen);
    EXPECT_EQ(RaisedMessage([&] { system.QueueSubstance(*material, false); }),
              "InvalidOperationException: ProceduralMaterial Marble has been frozen with FreezeAndReleaseSourceData() and "
              "QueueSubstance() cannot be used anymore.");
    EXPECT_TRUE(system.GetOutgoing().empty());
    // A broken frozen material is skipped before the check.
    material->GetData().Set(kProceduralBroken);
    EXPECT_EQ(RaisedMessage([&] { system.QueueSubstance(*material, false); }), "");
    Object::DeleteObject(material);
}

TEST(ProceduralMaterial, ApplySnapshotKeepsValuesSetMeanwhileAndHandsDescriptorsBack)
{
    ProceduralMaterial* material = MakeQueuedMaterial();
    auto* texture = static_cast<ProceduralTexture*>(Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kRegisterLocking));
    ProceduralMaterialData& data = material->GetData();
    data.m_Inputs.resize(2);
    data.m_Inputs[0].name = "a";
    data.m_Inputs[1].name = "b";
    data.outputs.resize(1);
    data.outputs[0].textureID = texture->GetInstanceID();

    ProceduralMaterialData snapshot;
    snapshot.TakeSnapshot(*material);
    EXPECT_FALSE(snapshot.outputs[0].hasContent);  // the texture is not among the material's m_Textures
    // The generation changes flags and descriptors; meanwhile a value is set on the material.
    snapshot.m_Flags = kProceduralCacheWritten;
    snapshot.m_Inputs[0].flags = 0;
    snapshot.m_Inputs[0].value.scalar[0] = 5.0f;
    snapshot.m_Inputs.pop_back();
    snapshot.outputs[0].outputType = 6;
    snapshot.outputs[0].textureFlags = 0xF0;
    snapshot.outputs[0].textureState = ProceduralTexture::kStateGenerated;
    data.m_Inputs[0].value.scalar[0] = 9.0f;

    material->ApplySnapshot(snapshot);
    EXPECT_EQ(material->GetFlags(), uint32_t(kProceduralCacheWritten));
    ASSERT_EQ(data.m_Inputs.size(), 1u);
    EXPECT_EQ(data.m_Inputs[0].value.scalar[0], 9.0f);
    EXPECT_EQ(data.m_Inputs[0].flags, 0u);
    // The texture takes the descriptor but keeps its own flags word and state.
    EXPECT_EQ(texture->GetOutputDesc().outputType, 6);
    EXPECT_EQ(texture->GetOutputDesc().textureFlags, 0u);
    EXPECT_EQ(texture->GetOutputDesc().textureState, 0u);
    EXPECT_FALSE(data.outputs[0].hasContent);
    Object::DeleteObject(texture);
    Object::DeleteObject(material);
}
