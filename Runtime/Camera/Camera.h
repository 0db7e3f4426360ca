// Camera (class 20): the component through which the engine renders. It keeps the view settings
// a scene stores (clear mode, viewport, clip planes, projection, depth order, layers, render path,
// target texture and display, HDR, stereo settings), the matrices derived from them with their
// dirty and implicit flags, its target buffers, and its companions (render loop, shadow cache,
// intermediate renderers, command-buffer lists), which start empty.
#pragma once
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/RenderManager.h"
#include <algorithm>
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

struct RenderSurface;
struct MessageData;
struct CullResults;
struct GlobalShaderState;
struct RenderLoop;
struct ShadowMapCache;
class ImageFilters;
struct ImageFilter;
class RenderTexture;
class Shader;
class Texture;
namespace Vexel
{
class Material;
}

// A layer mask as it is stored ("BitField" with "m_Bits").
struct BitField
{
    uint32_t m_Bits = 0;
};

// What the set-up of one render takes from its camera.
struct CameraMatrices
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Vector3f position;
};

// A ray with a normalised direction.
struct CameraRay
{
    Vector3f origin;
    Vector3f direction;
};

// Flags of Camera::Render (and, with kRenderFlagPrepareImageFilters added, of the set-up).
enum CameraRenderFlags : uint32_t
{
    // Render a disabled camera; the steps after the loop run as for an enabled one.
    kRenderFlagExplicitRender = 1 << 0,
    // The set-up activates the camera's target and sets the viewport.
    kRenderFlagSetRenderTarget = 1 << 1,
    kRenderFlagPrepareImageFilters = 1 << 2,
    kRenderFlagStandalone = 1 << 3,
    // The set-up takes the image filters' second texture as the current target.
    kRenderFlagSetRenderTargetFinal = 1 << 4,
    // No script messages and callbacks (replacement-shader renders).
    kRenderFlagDontSendScriptMessages = 1 << 5,
    kRenderFlagKeepIntermediateRenderers = 1 << 6,
    // The set-up does not copy the target texture into the intermediate texture.
    kRenderFlagDontCopyTargetTexture = 1 << 7
};

// The caller's rendering state that a standalone or cube-map render saves and gives back: the
// device's viewport, active render texture (0: the back buffer), sRGB writes and matrices, the
// render manager's current camera and the global depth textures (absent when not set).
struct CameraRenderingState
{
    RectInt viewport{};
    InstanceID activeTexture = 0;
    bool sRGBWrite = false;
    InstanceID currentCamera = 0;
    Matrix4x4f view, world, projection;
    bool hasDepthTexture = false, hasDepthNormalsTexture = false;
    int32_t depthTexture[2] = {}, depthNormalsTexture[2] = {};
};

// The shader-state flag bit that says soft particles may read the camera's depth texture.
constexpr uint32_t kShaderStateSoftParticlesBit = 1u << 25;

class Camera : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(Camera, Behaviour, false)
public:
    enum { kMaxColorBuffers = 8, kCommandBufferEventCount = 23, kLayerCount = 32 };
    enum ClearFlags { kClearSkybox = 1, kClearSolidColor = 2, kClearDepthOnly = 3, kClearNothing = 4 };
    enum RenderingPath { kPathPlayerSetting = -1, kPathVertexLit = 0, kPathForward = 1, kPathLegacyDeferred = 2, kPathDeferred = 3 };

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    // Registers the message handler, the old field name and the camera's shader keywords.
    static void InitializeClass();
    // The keyword indices a render switches: "VEXEL_HDR_ON" with HDR, "VEXEL_COLORSPACE_GAMMA" in
    // gamma colour space (-1 until the class is initialised).
    static int32_t GetHDRKeyword();
    static int32_t GetColorSpaceGammaKeyword();

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void SetDefaultValues() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Copies everything but m_HDR, the enabled flag and the command buffers.
    void CopyFrom(const Camera& other);

    // Settings.
    void SetFieldOfView(float degrees);
    void SetNear(float distance);
    void SetFar(float distance);
    void SetOrthographicSize(float size);
    void SetOrthographic(bool orthographic);
    void SetAspect(float aspect);
    void SetNormalizedViewportRect(const Rectf& rect);
    void SetBackgroundColor(const ColorRGBA& color) { m_BackGroundColor = color; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    void SetCullingMask(uint32_t mask) { m_CullingMask.m_Bits = mask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    // Re-sorts a registered camera among the others.
    void SetDepth(float depth);
    void SetTargetDisplay(int32_t display) { m_TargetDisplay = display; }
    void SetHDR(bool hdr) { m_HDR = hdr; }

    float GetNearSetting() const { return m_NearClip; }
    float GetFarSetting() const { return m_FarClip; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    bool GetOrthographic() const { return m_Orthographic; }
    float GetDepth() const { return m_Depth; }
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    const ColorRGBA& GetBackgroundColor() const { return m_BackGroundColor; }
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    uint32_t GetEventMask() const { return m_EventMask; }
    int32_t GetRenderingPathSetting() const { return m_RenderingPath; }
    int32_t GetTargetDisplay() const { return m_TargetDisplay; }
    int32_t GetTargetEye() const { return m_TargetEye; }
    bool GetHDR() const { return m_HDR; }
    bool GetOcclusionCulling() const { return m_OcclusionCulling; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    bool GetStereoMirrorMode() const { return m_StereoMirrorMode; }
    bool IsRendering() const { return m_IsRendering; }
    bool GetImplicitAspect() const { return m_ImplicitAspect; }
    int32_t GetOpaqueSortMode() const { return m_OpaqueSortMode; }
    int32_t GetTransparencySortMode() const { return m_TransparencySortMode; }
    void SetTransparencySortMode(int32_t mode) { m_TransparencySortMode = mode; }
    // Renderers drawn by this camera's next render only.
    IntermediateRenderers& GetIntermediateRenderers() { return m_IntermediateRenderers; }
    void ClearIntermediateRenderers(size_t first = 0) { m_IntermediateRenderers.Clear(first); }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullDistances(const float distances[kLayerCount]) { std::copy(distances, distances + kLayerCount, m_LayerCullDistances); }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }

    // Target texture and buffers. The texture is any object that owns the surfaces (the render
    // texture); its instance id is what is stored.
    InstanceID GetTargetTextureID() const { return m_TargetTexture; }
    // True when the target texture resolves: the camera draws off screen.
    bool HasResolvedTargetTexture() const;
    // With a texture, its colour and depth surfaces and the texture as owner; with none, the
    // device's back-buffer surfaces.
    void SetTargetTexture(Object* texture, RenderSurface* color, RenderSurface* depth);
    void SetTargetBuffers(Object* texture, int32_t count, RenderSurface* const* colors, RenderSurface* depth, Object* const* owners);
    int32_t GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurface* GetTargetColorBuffer(int index) const { return m_TargetColorBuffers[index]; }
    RenderSurface* GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    // Render-texture notices, forwarded by the render manager.
    void OnRenderSurfaceReleased(RenderSurface* surface, Object* texture);
    void OnTargetTextureDestroyed(Object* texture);

    // Rectangles and aspect.
    Rectf GetScreenViewportRect() const;
    PixelRect GetPixelRect() const;
    void ResetAspect();
    float GetAspect() const { return m_Aspect; }
    float GetFieldOfView() const { return m_FieldOfView; }

    // Matrices (recomputed when dirty and implicit).
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    const Matrix4x4f& GetWorldToClipMatrix() const;
    const Matrix4x4f& GetNonObliqueProjectionMatrix() const { return m_NonObliqueProjectionMatrix; }
    Matrix4x4f GetCameraToWorldMatrix() const;
    bool IsWorldToCameraMatrixImplicit() const { return m_ImplicitWorldToCameraMatrix; }
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    // Back to the projection the settings give; the super-sampled screenshot uses it between its
    // offset sub-frames.
    void ResetProjectionMatrix();
    float GetNear() const;
    float GetFar() const;
    Matrix4x4f GetSkyboxProjectionMatrix(float nearDistance) const;
    CameraMatrices GetCameraMatrices() const;

    struct SavedMatrices
    {
        Matrix4x4f worldToCamera, projection, nonObliqueProjection;
        bool implicitWorldToCamera, implicitProjection, implicitNonOblique;
    };
    SavedMatrices SaveMatrices() const;
    void RestoreMatrices(const SavedMatrices& saved);

    Vector3f GetPosition() const;
    // Conversions; a failure gives the zero vector (and false where a flag is asked for).
    Vector3f WorldToScreenPoint(const Vector3f& p, bool* ok = nullptr) const;
    Vector3f ScreenToWorldPoint(const Vector3f& s, bool* ok = nullptr) const;
    Vector3f WorldToViewportPoint(const Vector3f& p) const;
    Vector3f ScreenToViewportPoint(const Vector3f& s) const;
    Vector3f ViewportToWorldPoint(const Vector3f& v) const;
    Vector3f ViewportToCameraPoint(const Vector3f& v) const;
    CameraRay ScreenPointToRay(float x, float y) const;
    float GetFarPlaneWorldWidth() const;
    // min(far plane, the quality level's shadow distance).
    float GetShadowDistance() const;
    // The path this render uses: -1 reads the player setting; the deferred paths fall back to
    // forward where they cannot run.
    int GetRenderingPath() const;
    // Whether this render uses HDR: the device's HDR format can be rendered to, m_HDR is set, the
    // path allows it, and anti-aliasing is off or the path is deferred.
    bool GetUsingHDR() const;

    // Culling and rendering (CameraCull.cpp and CameraRender.cpp, in the render loops' library).
    // False for an empty or off-screen viewport, far <= near, a perspective near <= 0, or a
    // vanishing field of view or orthographic size: such a camera is neither culled nor rendered.
    bool IsValidToRender() const;
    void Cull(CullResults& results);
    // Culls even a disabled camera, with the given replacement shader and tag ("" for none).
    void CullWithReplacement(Shader* shader, const char* tag, CullResults& results);
    // matrices null: the camera's own. Flags: CameraRenderFlags.
    void Render(CullResults& results, GlobalShaderState& state, const CameraMatrices* matrices, uint32_t flags);
    void RenderWithCullResults(CullResults& results, GlobalShaderState& state, uint32_t flags) { Render(results, state, nullptr, flags); }
    // Loads the target, viewport, matrices and built-in shader constants of this camera.
    void SetupRender(GlobalShaderState& state, const CameraMatrices& matrices, uint32_t flags);
    void SetupRender(GlobalShaderState& state, uint32_t flags);
    // Called back by the render loops: the clear of m_ClearFlags (colourOnly keeps only colour)
    // and the skybox of clear flags 1.
    void Clear(bool colourOnly);
    void RenderSkybox();
    // The enabled Skybox component's material of this camera's game object when it resolves, else
    // the render settings' skybox material (null without either).
    Vexel::Material* GetSkyboxMaterial() const;
    // The rectangle the camera draws into in its current target.
    Rectf GetRenderRect() const;
    bool NeedsIntermediateTexture() const;
    // The image effects of the camera's render loop once it has one (null before).
    ImageFilters* GetImageFilters() const;
    // Before the camera is deleted: the target texture's device surfaces and what its renders left.
    void ReleaseRenderResources();
    // Joins (making the render loop when needed) or leaves the render loop's image effects.
    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(const ImageFilter& filter);
    // Runs the command buffers of a camera event (CameraBufferEvent) from the render loop's lists.
    void ExecuteCommandBuffers(int event, GlobalShaderState& state);
    bool DrawsStraightToBackBuffer() const;
    // Shadows are on with a shadow distance and the projection has no oblique near plane.
    bool NeedsShadowDepthTexture() const;
    // Index 2 is the current target; the others are the render loop's built-in textures.
    RenderTexture* GetBuiltinTexture(int index);
    // "Hidden/Camera-DepthNormalTexture" of the script mapper; null when missing or unsupported.
    static Shader* GetDepthNormalsShader();
    // The texture the set-up made current (null: the back buffer or the target buffers).
    RenderTexture* GetCurrentTargetTexture() const;
    void SetCurrentTargetTexture(RenderTexture* texture);
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }
    RenderTexture* GetDepthNormalsTexture() const { return m_DepthNormalsTexture; }
    int32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetDepthTextureMode(int32_t mode) { m_DepthTextureMode = mode; }
    bool IsCulling() const { return m_IsCulling; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    // Created through the render loops' table on first use; null without the table.
    RenderLoop* GetRenderLoop();
    // The shadow maps of the frame by light, emptied after each render.
    ShadowMapCache& GetShadowCache() { return *m_ShadowCache; }
    void SetReplacementShader(Shader* shader, const char* tag);
    void SetOcclusionCulling(bool occlusionCulling) { m_OcclusionCulling = occlusionCulling; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }

    // Renders on request (CameraRenderRequests.cpp), protecting the caller's rendering state unless
    // flag kRenderFlagStandalone: culled with the replacement shader and tag (null, "": none),
    // then rendered with flags | kRenderFlagExplicitRender (and without script messages with a
    // shader).
    void StandaloneRender(uint32_t flags, Shader* shader, const char* tag);
    // Renders the faces of faceMask (bit i = face i) into a readable ARGB32 or RGB24 Cubemap or a
    // cube RenderTexture, forward, with a field of view of 90; the camera's settings are kept.
    // False, with the reason logged, for any other texture or when no temporary texture is lent.
    bool RenderToCubemap(Texture* texture, uint32_t faceMask);
    // Stereo: true for a camera without a target texture (or inside its stereo render) while the
    // stereo device is active and the camera renders an eye, or on a stereoscopic screen.
    bool GetStereoEnabled() const;
    // Culls and renders the eyes of m_TargetEye (eye 0 alone in mirror mode) with their matrices,
    // telling the device each eye; the camera's matrices are given back afterwards.
    void RenderStereo(uint32_t flags);
    // Installs the eye's matrices as explicit ones and returns them for the set-up.
    CameraMatrices SetupStereoEye(int32_t eye);
    bool IsRenderingStereo() const { return m_IsRenderingStereo; }
    static void SaveRenderingState(CameraRenderingState& state, const GlobalShaderState& shaderState);
    static void RestoreRenderingState(const CameraRenderingState& state, GlobalShaderState& shaderState);
    InstanceID GetReplacementShaderID() const { return m_ReplacementShader; }
    const EngineString& GetReplacementTag() const { return m_ReplacementTag; }

private:
    // The stored settings no setter changes (the eyes, mirror mode) are set by tests through it.
    friend struct CameraTestAccess;
    void MarkProjectionDirty() { m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true; }
    void OnTransformChanged(MessageData& data);
    void MakeImplicitProjection(Matrix4x4f& out, float nearDistance) const;
    Matrix4x4f GetClipToWorldMatrix() const;
    enum CameraMessage { kCameraMessagePreCull, kCameraMessagePreRender, kCameraMessagePostRender };
    // The message to the game object, then the script class's static Fire call.
    void SendCameraMessage(CameraMessage message);
    void CullWithRequest(CullResults& results, Shader* replacement, int32_t replacementTag, uint32_t request);
    void UpdateDepthTextures(CullResults& results, GlobalShaderState& state);
    struct DepthTextureKind;
    static const DepthTextureKind kDepthTextureKinds[2];
    // Takes a fresh temporary texture into `texture`, clears it and lets the depth pass draw it;
    // false when the pool had none.
    bool DrawDepthTexture(RenderTexture*& texture, const DepthTextureKind& kind, Shader* replacement, CullResults& results,
                          GlobalShaderState& state);
    // Makes the current texture (or the camera's target buffers) the device's render target.
    void ActivateTargets();
    // What a render leaves: the temporaries of the shadowed lights' command buffers (when there are
    // cull results) and the camera's own.
    void CleanupAfterRender(CullResults* results);
    // The eyes' stored matrices, refreshed from the active stereo device where they are implicit.
    void RefreshStereoMatrices(const Matrix4x4f& cameraView);
    void DestroyRenderLoop();

    // Stored fields, in transfer order after the Behaviour's.
    uint32_t m_ClearFlags;
    ColorRGBA m_BackGroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip;
    float m_FarClip;
    float m_FieldOfView;
    bool m_Orthographic;
    float m_OrthographicSize;
    float m_Depth;
    BitField m_CullingMask;
    int32_t m_RenderingPath;
    InstanceID m_TargetTexture;
    int32_t m_TargetDisplay;
    int32_t m_TargetEye;
    bool m_HDR;
    bool m_OcclusionCulling;
    float m_StereoConvergence;
    float m_StereoSeparation;
    bool m_StereoMirrorMode;

    // Run-time state.
    uint32_t m_EventMask;
    float m_Aspect;
    bool m_ImplicitAspect;
    bool m_ImplicitFieldOfView;
    mutable Matrix4x4f m_WorldToCameraMatrix, m_ProjectionMatrix, m_WorldToClipMatrix, m_NonObliqueProjectionMatrix;
    mutable bool m_DirtyWorldToCameraMatrix, m_DirtyProjectionMatrix, m_DirtyWorldToClipMatrix, m_DirtyNonObliqueProjectionMatrix;
    bool m_ImplicitWorldToCameraMatrix, m_ImplicitProjectionMatrix, m_ImplicitNonObliqueProjectionMatrix;
    Matrix4x4f m_StereoViewMatrices[2], m_StereoProjectionMatrices[2];
    bool m_ImplicitStereoViewMatrices, m_ImplicitStereoProjectionMatrices;
    int32_t m_StereoViewMode;
    RenderSurface* m_TargetColorBuffers[kMaxColorBuffers];
    int32_t m_TargetColorBufferCount;
    RenderSurface* m_TargetDepthBuffer;
    Object* m_TargetColorBufferTextures[kMaxColorBuffers];
    RenderTexture* m_CurrentTargetTexture;
    InstanceID m_ReplacementShader;
    EngineString m_ReplacementTag;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    float m_LayerCullDistances[kLayerCount];
    bool m_LayerCullSpherical;
    IntermediateRenderers m_IntermediateRenderers;
    int32_t m_OpaqueSortMode, m_TransparencySortMode;
    int32_t m_DepthTextureMode;
    bool m_ClearStencilAfterLightingPass;
    bool m_UsingHDR;
    bool m_IsRendering, m_IsRenderingStereo, m_IsCulling;
    RenderLoop* m_RenderLoop;
    ShadowMapCache* m_ShadowCache;
    RenderTexture* m_DepthTexture;
    RenderTexture* m_DepthNormalsTexture;
};

// GL.ClearWithSkybox: the depth cleared when asked, then the camera's sky drawn; nothing without a
// camera or a skybox material.
void ClearWithSkybox(bool clearDepth, Camera* camera);

// Draws the cull results' visible objects into the active depth texture, or with the replacement
// shader (tag "RenderType") into the active depth-normals texture. Installed with the render loops
// (InstallCameraRenderLoop); without it a render makes no depth textures.
enum CameraDepthPassKind { kCameraDepthPassDepth = 0, kCameraDepthPassDepthNormals = 1 };
typedef void (*CameraDepthPassFunction)(Camera& camera, CullResults& results, GlobalShaderState& state, CameraDepthPassKind kind,
                                        Shader* replacement);
void SetCameraDepthPassFunction(CameraDepthPassFunction function);
CameraDepthPassFunction GetCameraDepthPassFunction();

// The render manager's camera step, installed by the player: Camera::Cull at kCameraPassCull,
// Camera::Render with the global shader state and kRenderFlagSetRenderTarget at kCameraPassRender;
// a stereo camera (GetStereoEnabled) is not culled there and renders through RenderStereo.
void RunCameraPassStage(Camera& camera, CameraPassStage stage, CullResults& results);
