// ProceduralMaterial (class 185): a material whose textures (ProceduralTexture outputs) are
// generated from a packed graph and a set of inputs. It keeps its generation state in a
// ProceduralMaterialData, binds its outputs after load and requests generations from the
// generation system, which nothing in this system creates: without it requests are dropped and
// the outputs keep what they were loaded with.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"

class ProceduralTexture;

class ProceduralMaterial : public Vexel::Material
{
    VEXEL_DECLARE_OBJECT_CLASS(ProceduralMaterial, Vexel::Material, false)
public:
    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void AwakeAfterLoadThreaded() override {}

    const ProceduralMaterialData& GetData() const { return m_Data; }
    ProceduralMaterialData& GetData() { return m_Data; }
    uint32_t GetFlags() const { return m_Data.m_Flags; }
    int32_t GetLoadingBehavior() const { return m_Data.m_LoadingBehavior; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    int32_t GetPendingGenerations() const { return m_PendingGenerations; }
    void AddPendingGenerations(int32_t delta) { m_PendingGenerations += delta; }
    InstanceID GetPackageID() const { return m_SubstancePackage; }
    const dynamic_array<InstanceID>& GetTextureIDs() const { return m_Textures; }
    int32_t GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    float GetLastAnimationTime() const { return m_LastAnimationTime; }

    // Binding ----------------------------------------------------------------------------------
    // Output descriptors from the textures, image input records from the inputs; Broken when there
    // is no output, an output does not resolve or the package is missing (allowed for behaviour 3).
    void BindOutputs();
    void ResolveAlphaSources();
    // Drops the linked state; every input and output is dirty afterwards.
    void ReleaseLinkedData();

    // Creation and cloning -----------------------------------------------------------------------
    // A new registered material with its default values and its after-load step run in that mode.
    static ProceduralMaterial* CreateObject(int afterLoadMode, MemoryLabel label);
    // The renderer instance's copy: the same outputs, package and settings, its own inputs, and
    // ClonePending, so that its first rebuild gives it outputs of its own (FinishClone). The caller
    // names it and copies the material part. Null when the object cannot be made.
    ProceduralMaterial* Clone() const;
    void FinishClone();
    // After the textures were unloaded and/or uploaded again: every material's outputs unloaded
    // (only those holding baked or generated pixels) and regenerated, or uploaded again for
    // behaviour 3; each material is marked Reloaded.
    static void ReloadAll(bool unload, bool reload);

    // Generation requests ------------------------------------------------------------------------
    void RebuildTextures();
    void UpdateAnimation(float time);
    // Raises InvalidOperationException when the source data was released.
    void CheckNotFrozen(const char* operation) const;
    // Takes a finished snapshot back; values set on the material meanwhile stay.
    void ApplySnapshot(const ProceduralMaterialData& snapshot);

    // Inputs -----------------------------------------------------------------------------------
    SubstanceInput* FindInput(const char* name);
    bool CanSetInputs() const;
    void SetInputValue(const char* name, const float scalars[4]);
    // Enumeration check, rounding and clamping into `value`, then the change is stored and tracked.
    void ApplyInputValue(SubstanceInput* input, SubstanceValue& value);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void MarkAllDirty();

    int32_t m_PendingGenerations = 0;
    InstanceID m_SubstancePackage = 0;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    dynamic_array<InstanceID> m_Textures{kMemSubstance};
    ProceduralMaterialData m_Data;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
};
