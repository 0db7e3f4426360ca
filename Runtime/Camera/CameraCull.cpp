// The camera's side of culling: the validity test, the culling request, the camera's script
// messages and the culling parameters handed to CullScene. Built into the render loops' library,
// with the camera's render.
#include <cmath>
#include <new>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullScene.h"
#include "Runtime/Camera/Culling/CullingGroupManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
    // Request bits of one cull.
    enum CullRequestFlags : uint32_t
    {
        kCullRequestIgnoreEnabled = 1 << 0,
        kCullRequestOcclusion = 1 << 1,
        kCullRequestLights = 1 << 2
    };

    // The script class's static Fire methods, in CameraMessage order: looked up without a report
    // at each domain load (a script assembly without them is allowed). Main thread only.
    ScriptingMethodPtr s_FireMethods[3] = {};
    bool s_FireMethodsFilled = false;

    void FillFireMethods()
    {
        static const char* const kNames[] = {"FireOnPreCull", "FireOnPreRender", "FireOnPostRender"};
        for (int i = 0; i < 3; ++i)
            s_FireMethods[i] = FindScriptingMethodOptional("VexelEngine.dll", "VexelEngine", "Camera", kNames[i]);
        s_FireMethodsFilled = true;
    }

    void ClearFireMethods()
    {
        for (ScriptingMethodPtr& method : s_FireMethods)
            method = nullptr;
        s_FireMethodsFilled = false;
    }

    ScriptingMethodPtr GetFireMethod(int message)
    {
        static bool s_Registered = false;
        if (!s_Registered)
        {
            s_Registered = true;
            RegisterScriptClassCacheCallbacks(&FillFireMethods, &ClearFireMethods);
        }
        if (!s_FireMethodsFilled)
            FillFireMethods();
        return s_FireMethods[message];
    }
}

void Camera::SendCameraMessage(CameraMessage message)
{
    static const MessageIdentifier* const kMessages[] = {&kMsgOnPreCull, &kMsgOnPreRender, &kMsgOnPostRender};
    if (GetGameObjectPtr() != nullptr)
        SendMessageToGameObject(*kMessages[message]);
    // The script class's static event, only while the script runtime is up.
    if (GetManagerFromContext(kMonoManager) == nullptr)
        return;
    if (ScriptingMethodPtr fire = GetFireMethod(message))
        InvokeStaticWithEngineObject(fire, this);
}

bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    if (r.width <= 1e-5f || r.height <= 1e-5f)
        return false;
    if (r.x >= 1.0f || r.x + r.width <= 0.0f || r.y >= 1.0f || r.y + r.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

void Camera::Cull(CullResults& results)
{
    CullWithRequest(results, nullptr, -1, kCullRequestLights | (m_OcclusionCulling ? kCullRequestOcclusion : 0u));
}

void Camera::CullWithReplacement(Shader* shader, const char* tag, CullResults& results)
{
    CullWithRequest(results, shader, GetReplacementTagID(tag),
                    kCullRequestIgnoreEnabled | kCullRequestLights | (m_OcclusionCulling ? kCullRequestOcclusion : 0u));
}

void Camera::CullWithRequest(CullResults& results, Shader* replacement, int32_t replacementTag, uint32_t request)
{
    if (m_IsCulling)
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidToRender())
        return;
    // The camera counts as culling from its OnPreCull on: a script that culls or renders this
    // camera from there gets the recursion error instead of recursing without end.
    m_IsCulling = true;
    SendCameraMessage(kCameraMessagePreCull);
    // OnPreCull may have deactivated the camera.
    const bool active = GetGameObjectPtr() != nullptr && GetGameObjectPtr()->IsActiveInHierarchy() && GetEnabled();
    if (!active && (request & kCullRequestIgnoreEnabled) == 0)
    {
        m_IsCulling = false;
        return;
    }

    SceneCullingParameters& p = results.sceneCullingParameters;
    SetupSceneCullingParameters(*this, p);
    results.renderPath = p.renderingPath;
    p.stereoViewMode = m_StereoViewMode;
    p.cullLights = (request & kCullRequestLights) != 0;
    // Occlusion data comes with the culling extension, which this system never has.
    if (CullingGroupManager* groups = GetCullingGroupManagerPtr())
        groups->ProcessCamera(p, GetInstanceID());

    UpdateDirtyRenderersBeforeCull();
    RendererScene* scene = GetRendererScenePtr();
    if (scene != nullptr)
    {
        scene->UpdateDirtyBounds();
        SetRendererLists(*scene, &m_IntermediateRenderers, p);
    }
    else
    {
        for (RendererList& list : p.rendererLists)
            list = RendererList();
    }
    const TimeManager* time = GetTimeManagerPtr();
    PrepareLODData(*this, time != nullptr ? time->GetDeltaTime() : 0.0f, results);

    if (replacement != nullptr)
    {
        results.replacementShader = replacement;
        results.replacementTag = replacementTag;
    }
    else
    {
        results.replacementShader = PPtr<Shader>(m_ReplacementShader).Get();
        results.replacementTag = GetReplacementTagID(m_ReplacementTag.c_str());
    }

    // The shadow record of a cull with lights: what the light set-up's caster culling and the
    // shadow maps read of the camera.
    if (p.cullLights)
    {
        if (results.shadowCullData == nullptr)
        {
            void* memory = VEXEL_MALLOC_ALIGNED(kMemTempAlloc, sizeof(ShadowCullData), 16);
            results.shadowCullData = memory != nullptr ? new (memory) ShadowCullData() : nullptr;
        }
        if (results.shadowCullData != nullptr)
            SetupShadowCullData(*this, GetPosition(), ShadowReplacement{results.replacementShader, results.replacementTag}, &p,
                                *results.shadowCullData);
    }

    CullScene(this, results);
    results.isValid = true;
    m_IsCulling = false;
}

void Camera::SetReplacementShader(Shader* shader, const char* tag)
{
    m_ReplacementShader = shader != nullptr ? shader->GetInstanceID() : 0;
    m_ReplacementTag = tag != nullptr ? tag : "";
}
