#include "Runtime/Serialization/Transfer/FieldRenames.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

namespace
{
    // The renames of the engine's own classes, registered with the table.
    const char* const kEngineRenames[][3] = {
        {"Camera", "is ortho graphic", "orthographic"},
        {"Light", "m_IndirectIntensity", "m_BounceIntensity"},
        {"Projector", "m_IsOrthoGraphic", "m_Orthographic"},
        {"Projector", "m_OrthoGraphicSize", "m_OrthographicSize"},
        {"RenderSettings", "m_Ambient", "m_AmbientLight"},
        {"RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity"},
        {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
        {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
        {"MeshFilter", "m_LodMesh", "m_Mesh"},
        {"LineRenderer", "m_WorldSpace", "m_UseWorldSpace"},
        {"RectTransform", "m_Position", "m_AnchoredPosition"},
        {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
        {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
        {"PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier"},
        {"PlayerSettings", "iPhoneBundleVersion", "bundleVersion"},
        {"PlayerSettings", "enableHWStatistics", "submitAnalytics"},
        {"GUISkin", "customStyles", "m_CustomStyles"},
        {"MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
        {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
        {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
        {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
        {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
        {"AnimationClip", "m_UseCompression", "m_Compressed"},
        {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
        {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
        {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
        {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
        {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
        {"StateConstant", "m_ID", "m_PathID"},
        {"CharacterInfo", "width", "advance"},
    };

    struct GlobalRenames
    {
        GlobalRenames()
        {
            for (const auto& entry : kEngineRenames)
                table[std::make_pair(entry[0], entry[2])].insert(entry[1]);
        }
        FieldRenameTable table;
    };

    RuntimeStatic<GlobalRenames> s_Renames(kMemSerialization, alignof(GlobalRenames), "Serialization", "FieldRenames");
}

void RegisterFieldRename(const char* typeName, const char* oldName, const char* newName)
{
    if (s_Renames.Get() == nullptr)
        s_Renames.Create();
    s_Renames->table[std::make_pair(typeName, newName)].insert(oldName);
}

const FieldRenameTable* GetFieldRenames() { return s_Renames.Get() != nullptr ? &s_Renames->table : nullptr; }

const FieldNameSet* FindFieldRenames(const FieldRenameTable* table, const char* typeName, const char* newName)
{
    if (table == nullptr || typeName == nullptr || newName == nullptr)
        return nullptr;
    auto it = table->find(std::make_pair(typeName, newName));
    return it != table->end() ? &it->second : nullptr;
}
