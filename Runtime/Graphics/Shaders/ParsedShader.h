// A shader at run time: an ordered list of subshaders, each an ordered list of passes, with tags.
// Support checks strip what the device cannot run; the active subshader is chosen by level of
// detail and render path; fallback subshaders follow the shader's own.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Graphics/Shaders/PassState.h"
#include "Runtime/Graphics/Shaders/ShaderErrorList.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"

class Shader;  // the shader asset, which owns a parsed shader
class RenderTexture;

namespace Tincture
{
class ParsedShader;

// The name of the shader being loaded, printed in warnings and copied into sub-programs.
const std::string& GetCurrentShaderName();
void SetCurrentShaderName(const std::string& name);
void ClearCurrentShaderName();

typedef std::map<int32_t, int32_t> ShaderTagMap;

enum PassType : int32_t { kPassNormal = 0, kPassUse = 1, kPassGrab = 2 };

class Pass
{
public:
    explicit Pass(PassType type);
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    void Retain() { ++m_RefCount; }
    void Release();
    int32_t GetRefCount() const { return m_RefCount; }

    // The light mode from the LIGHTMODE tag (logs an invalid one) and the soft-vegetation option.
    void ResolveLightMode();
    bool IsSupported() const;
    // Answers the vertex sub-program's channel record; null for grab and use passes.
    const ChannelAssigns* ApplyPass(uint32_t stateHash, const ShaderPropertySheet* material, ShaderStateContext& context,
                                    ParsedShader* shader, int32_t passIndex);
    uint32_t ComputeProgramsHash(const ShaderKeywordSet& keywords, const ShaderPropertySheet* material,
                                 const ShaderPropertySheet* global);

    PassState& GetState() { return m_State; }
    const PassState& GetState() const { return m_State; }
    int32_t GetLightMode() const { return m_LightMode; }
    PassType GetType() const { return m_Type; }
    bool GetSoftVegetation() const { return m_SoftVegetation; }
    ShaderTagMap& GetTags() { return m_Tags; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    std::string& GetName() { return m_Name; }
    int32_t GetGrabTextureName() const { return m_GrabTextureName; }
    void SetGrabTextureName(int32_t id) { m_GrabTextureName = id; }
    int32_t GetGpuProgramId() const { return m_GpuProgramId; }
    void SetGpuProgramId(int32_t id) { m_GpuProgramId = id; }
    PropertyIdList& GetReferencedProperties() { return m_ReferencedProperties; }

    // Deleted by the last Release.
    ~Pass() = default;

private:
    void ApplyGrab(ShaderStateContext& context);

    PassState m_State;
    int32_t m_LightMode = kLightModeAlways;
    int32_t m_GpuProgramId = -1;
    std::string m_Name;
    PassType m_Type;
    int32_t m_RefCount = 1;
    bool m_SoftVegetation = false;
    ShaderTagMap m_Tags;
    int32_t m_GrabTextureName = -1;
    PropertyIdList m_ReferencedProperties;
};

class SubShader
{
public:
    SubShader() = default;
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // Takes the caller's reference.
    void AddPass(Pass* pass);
    // A copy sharing the other's passes (each retained once more).
    void Clone(const SubShader& other);
    // Appends every pass of the list with that name, retained (use-passes).
    void AddPassesNamed(const std::vector<Pass*>& passes, const std::string& name);
    void UpdateFromPasses();
    // False when the subshader cannot run (it is then removed).
    bool RemoveUnsupportedPasses();
    int32_t FindShadowCasterPass() const;

    int32_t GetPassCount() const { return int32_t(m_Passes.size()); }
    Pass* GetPass(int32_t index) const { return m_Passes[size_t(index)]; }
    int32_t GetValidPassCount() const { return m_ValidPassCount; }
    ShaderTagMap& GetTags() { return m_Tags; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    int32_t GetLOD() const { return m_LOD; }
    void SetLOD(int32_t lod) { m_LOD = lod; }
    uint32_t GetRenderPathMask() const { return m_RenderPathMask; }
    bool HasForwardAddPass() const { return m_HasForwardAdd; }
    bool HasForwardAddShadows() const { return m_ForwardAddShadows; }
    bool HasLitPasses() const { return m_HasLitPasses; }
    bool CastsShadows() const { return m_CastsShadows; }
    int32_t GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int32_t GetRenderQueue() const { return m_RenderQueue; }

private:
    void RemovePassAt(size_t index);

    std::vector<Pass*> m_Passes;
    int32_t m_ValidPassCount = 0;
    ShaderTagMap m_Tags;
    int32_t m_LOD = 0;
    uint32_t m_RenderPathMask = 0;
    bool m_HasForwardAdd = false;
    bool m_ForwardAddShadows = false;
    bool m_HasLitPasses = false;
    bool m_CastsShadows = true;
    int32_t m_ShadowCasterPass = -1;
    int32_t m_RenderQueue = -1;
};

class ParsedShader
{
public:
    ParsedShader();
    ~ParsedShader();
    ParsedShader(const ParsedShader&) = delete;
    ParsedShader& operator=(const ParsedShader&) = delete;

    // Takes ownership.
    void AddSubShader(SubShader* subShader) { m_SubShaders.push_back(subShader); }
    int32_t GetTag(int32_t tagId, bool activeOnly) const;
    int32_t GetSubShaderQueue(int32_t index) const;
    // A new sheet (one reference) holding the declared defaults.
    ShaderPropertySheet* CreatePropertySheet() const;
    void SetMaximumLOD(int32_t lod);
    void SelectActiveSubShader();
    // Appends clones of the fallback shader's subshaders; dependencies lists the shaders loaded
    // together, searched alone when onlyDependencies is set.
    void AddFallback(std::vector<int32_t>& dependencies, bool onlyDependencies);
    void PostParse(std::vector<int32_t>& dependencies, bool onlyDependencies, ShaderErrorList& errors);
    void RemoveUnsupportedSubShaders();
    void CreateStateObjects(uint32_t stateHash, const ShaderPropertySheet* material, const ShaderPropertySheet* global);

    int32_t GetSubShaderCount() const { return int32_t(m_SubShaders.size()); }
    SubShader* GetSubShader(int32_t index) const { return m_SubShaders[size_t(index)]; }
    SubShader* GetActiveSubShader() const;
    int32_t GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    int32_t GetPathChoice(int32_t group) const { return m_PathChoice[group]; }
    int32_t GetRenderQueue() const { return m_RenderQueue; }
    int32_t GetMaximumLOD() const { return m_MaximumLOD; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    int32_t GetBatchingMode() const { return m_BatchingMode; }
    bool HasLitPasses() const { return m_HasLitPasses; }
    const PropertyIdList& GetStatePropertyIds() const { return m_StatePropertyIds; }
    ShaderPropertySheet& GetDefaultProperties() { return *m_DefaultProperties; }
    std::string& GetFallbackName() { return m_FallbackName; }
    std::string& GetCustomEditorName() { return m_CustomEditorName; }
    std::vector<std::pair<std::string, std::string>>& GetDependencies() { return m_Dependencies; }
    // The asset that owns this shader (reported when its passes fail), or null.
    Shader* GetOwner() const { return m_Owner; }
    void SetOwner(Shader* owner) { m_Owner = owner; }

private:
    std::vector<SubShader*> m_SubShaders;
    int32_t m_PathChoice[kRenderPathGroupCount];
    int32_t m_ActiveSubShader = 0;
    int32_t m_RenderQueue = 2000;
    int32_t m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    int32_t m_BatchingMode = 0;
    bool m_HasLitPasses = false;
    PropertyIdList m_StatePropertyIds;
    ShaderPropertySheet* m_DefaultProperties;
    std::string m_CustomEditorName;
    std::string m_FallbackName;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
    Shader* m_Owner = nullptr;
};

// The global maximum shader LOD (2147483647 once initialised).
void InitGlobalMaximumLOD();
int32_t GetGlobalMaximumLOD();
void SetGlobalMaximumLOD(int32_t lod);

// Start-up and shutdown of the shader runtime (tag ids, keyword map, grab texture names); run
// through the static callback registry.
void InitTincture();
void CleanupTincture();
}

// What the shader asset provides to the runtime shader; the asset installs it
// (Shader::InstallShaderAssetServices). Without it fallbacks and dependencies are not found and
// failed passes bind no programs.
struct ShaderAssetServices
{
    // The parsed shader of the shader found by name (FindShaderForReference), or null when none;
    // found is set when the shader exists even without a parsed shader.
    Tincture::ParsedShader* (*findShaderForReference)(const char* name, std::vector<int32_t>& dependencies,
                                                      bool onlyDependencies, bool& found) = nullptr;
    // The built-in error shader's parsed shader.
    Tincture::ParsedShader* (*getErrorShader)() = nullptr;
    void (*queueForRecheck)(Shader* shader) = nullptr;
    void (*queueForErrorShader)(Shader* shader) = nullptr;
};
void SetShaderAssetServices(const ShaderAssetServices& services);
const ShaderAssetServices& GetShaderAssetServices();

// What grab passes need of the cameras and render textures, which are built later; the render
// loops install it. Without it a grab pass does nothing, as without a camera.
class GrabPassServices
{
public:
    struct CameraInfo
    {
        float viewportWidth = 0, viewportHeight = 0;  // the camera's pixel viewport
        RectInt pixelRect;                            // its target's rectangle, rounded to pixels
        bool usingHDR = false;
    };
    virtual ~GrabPassServices() {}
    virtual bool GetCurrentCamera(CameraInfo& camera) = 0;
    // False while the back buffer is the target.
    virtual bool GetActiveRenderTextureSize(int32_t& width, int32_t& height) = 0;
    virtual RenderTexture* GetTempBuffer(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t a,
                                         int32_t b, int32_t c) = 0;
    virtual void ReleaseTempBuffer(RenderTexture* texture) = 0;
    virtual void SetName(RenderTexture* texture, const char* name) = 0;
    virtual void GrabPixels(RenderTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void SetFlipped(RenderTexture* texture, bool flipped) = 0;
    virtual void SetFilterMode(RenderTexture* texture, int32_t mode) = 0;
    virtual int32_t GetTextureId(RenderTexture* texture) = 0;
    virtual int32_t GetDimension(RenderTexture* texture) = 0;
};
void SetGrabPassServices(GrabPassServices* services);
// Returns every grab texture to the pool (after each camera's render loop).
void ReleaseGrabTextures();
// Drops the grab textures without returning them (they are being destroyed).
void ForgetGrabTextures();
