// Vexel::Material (class 21): a shader paired with the values a draw feeds it: saved floats,
// colours and textures with scale and offset, enabled keywords, a render-queue override, tag
// overrides and lightmap flags. Draws read its SharedMaterialData, which the material builds from
// the shader's defaults and the saved values and copies before changing while others hold it.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/VexelPropertySheet.h"
#include "Runtime/Objects/BaseClasses/NamedObject.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class BaseRenderer;
struct ChannelAssigns;
class Texture;
namespace Tincture
{
class Pass;
}

namespace Vexel
{
class Material : public NamedObject
{
    VEXEL_DECLARE_OBJECT_CLASS(Material, NamedObject, false)
public:
    enum : int32_t { kClassVersion = 6, kPropertySheetVersion = 2 };
    // Hide flags of the engine's own default materials.
    enum : int32_t { kDefaultMaterialHideFlags = 61 };
    typedef std::map<int32_t, int32_t> TagMap;

    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    uint64_t GetMemoryFootprint() const override;

    // Creation ---------------------------------------------------------------------------------
    static Material* CreateMaterial(Shader* shader, int32_t hideFlags);
    static Material* CreateMaterialCopy(const Material& source, int32_t hideFlags);
    // Made once: without a shader (built from the error shader), hide flags 61.
    static Material* GetDefault();
    // Made once: the shader "Standard", or the error shader when there is none.
    static Material* GetStandardMaterial();
    // The renderer's own copy; an existing instance of that renderer comes back unchanged.
    static Material* InstantiateForRenderer(Material* material, InstanceID renderer, bool quiet);
    // Forgets the cached default materials (the class's clean-up; the objects stay).
    static void CleanupClass();
    // ClearProperties on every live material (engine shutdown, before the device goes).
    static void ClearAllMaterialProperties();

    // Shader and queue -------------------------------------------------------------------------
    void SetShader(Shader* shader);
    // The shader, or the error shader when m_Shader resolves to nothing.
    Shader* GetShader() const;
    InstanceID GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }
    int32_t GetPassCount() const;
    int32_t GetActualRenderQueue() const;
    int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int32_t queue) { m_CustomRenderQueue = queue; }

    // Properties (each builds the sheet first when it is not built) -----------------------------
    void SetFloat(int32_t id, float value);
    float GetFloat(int32_t id);
    void SetColor(int32_t id, const ColorRGBA& value);
    ColorRGBA GetColor(int32_t id);
    void SetColorComponent(int32_t id, int32_t component, float value);
    void SetMatrix(int32_t id, const Matrix4x4f& value);
    void SetTexture(int32_t id, Texture* texture);
    Texture* GetTexture(int32_t id) const;
    void SetTextureScaleAndOffset(int32_t id, const Vector2f& scale, const Vector2f& offset);
    void SetTextureScaleAndOffsetComponent(int32_t id, int32_t component, float value);
    // (scale x, scale y, offset x, offset y).
    Vector4f GetTextureScaleAndOffset(int32_t id);
    void SetBuffer(int32_t id, int32_t bufferHandle);
    bool HasProperty(int32_t id);
    void CopyPropertiesFromMaterial(Material& other);

    // Keywords and tags ------------------------------------------------------------------------
    void EnableKeyword(const std::string& name);
    void DisableKeyword(const std::string& name);
    std::vector<std::string> GetShaderKeywords() const;
    const std::string& GetShaderKeywordsString() const { return m_ShaderKeywords; }
    std::string GetTag(const std::string& tag, bool currentSubShaderOnly, const std::string& defaultValue);
    int32_t GetTagOverride(int32_t tagId) const;
    void SetTagOverride(int32_t tagId, int32_t valueId) { m_TagOverrides[tagId] = valueId; }
    const TagMap& GetTagOverrides() const { return m_TagOverrides; }
    uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
    void SetLightmapFlags(uint32_t flags) { m_LightmapFlags = flags; }
    InstanceID GetOwnerRenderer() const { return m_OwnerRenderer; }
    const VexelPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    // For content tools writing a material whose shader is not loaded: the shader reference and the
    // saved values exactly as they are to be stored.
    void SetStoredForm(PPtr<Shader> shader, const VexelPropertySheet& saved)
    {
        m_Shader = shader;
        m_SavedProperties = saved;
    }

    // Shared data and passes ---------------------------------------------------------------------
    SharedMaterialData& GetSharedMaterialData();
    bool HasSharedMaterialData() const { return m_SharedData != nullptr; }
    void UnshareMaterialData();
    // Up to date, with one more reference for a render node (which releases it).
    SharedMaterialData* AcquireSharedMaterialData();
    void UpdateHashes();
    void UpdateHashesOnPropertyChange(int32_t id);
    void MarkHashesDirty();
    // Pass `pass` of subshader `subShader` of GetShader(); the indices are the caller's to check.
    const ChannelAssigns* SetPass(int32_t pass, ShaderStateContext& context, int32_t subShader);
    // An already chosen pass with this material's data: the material's keywords join the
    // context's for the application and the context's keywords come back afterwards.
    const ChannelAssigns* SetPassWithShader(Tincture::Pass* pass, ShaderStateContext& context, Shader* shader, int32_t passIndex);

    void BuildProperties();
    void ClearProperties();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Registered, given its defaults and awoken, as every engine-made material is.
    static Material* ProduceMaterial();
    Shader* ResolveShader() const { return m_Shader.Get(); }
    bool EnsureBuilt();
    void CopySettingsFromOther(const Material& other);
    void SwitchKeyword(const std::string& name, bool enable);
    // Saved properties the shader declares but the saved set lacks (written materials always hold
    // the shader's defaults).
    void AddShaderDefaultsBeforeWrite();

    PPtr<Shader> m_Shader;
    int32_t m_CustomRenderQueue = -1;
    InstanceID m_OwnerRenderer = 0;
    VexelPropertySheet m_SavedProperties;
    std::string m_ShaderKeywords;
    uint32_t m_LightmapFlags = 5;
    SharedMaterialData* m_SharedData = nullptr;
    TagMap m_TagOverrides;
};

// The subshader a material draws with under a replacement shader: without one the material
// shader's active subshader; with one but no tag (-1) subshader 0; otherwise the replacement's
// subshader whose value for the tag equals the material's (its own override, else its shader's,
// read from the hint subshader or, for a negative hint, from the first subshader with the tag).
// -1 when there is no such value or subshader.
int32_t SelectSubShaderForReplacement(const Material& material, Shader* replacement, int32_t tagId, int32_t subShaderHint);

// Whether a renderer on a deferred path (2 legacy deferred, 3 deferred shading) is lit in the
// forward loop: one of its materials (an empty slot counts as the default material) is
// transparent (queue above 2500) or its shader has no subshader for the path. The light set-up
// asks it (SetRendererNeedsForwardLightsFunction); other paths light every renderer.
bool RendererNeedsForwardLights(BaseRenderer& renderer, int32_t renderingPath);
}
