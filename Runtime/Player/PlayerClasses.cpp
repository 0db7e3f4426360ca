#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Animation/AnimationClassList.h"
#include "Runtime/Audio/AudioClassList.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraTransfer.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/GraphicsSettingsTransfer.h"
#include "Runtime/Camera/ProjectorTransfer.h"
#include "Runtime/Director/DirectorClassList.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/QualitySettingsTransfer.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Procedural/ProceduralClassList.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Graphics/Sprites/SpriteClassList.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/IMGUI/IMGUIClassList.h"
#include "Runtime/Lighting/LightingClassList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Network/NetworkClassList.h"
#include "Runtime/Objects/BaseClasses/ObjectClassList.h"
#include "Runtime/Particles/ParticlesClassList.h"
#include "Runtime/Physics/PhysicsClassList.h"
#include "Runtime/Physics2D/Physics2DClassList.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Text/TextClassList.h"

// Every class the player uses: the object library's part, then the classes of the layers above it.
// Each entry, CLASS(Type, initialize, postInitialize, cleanup), registers the class with its
// callbacks and its transfer for every backend.
#define VEXEL_PLAYER_CLASS_LIST(CLASS)                                                                     \
    VEXEL_OBJECT_CLASS_LIST(CLASS)                                                                         \
    CLASS(GraphicsSettings, &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass)  \
    CLASS(QualitySettings, nullptr, nullptr, nullptr)                                                      \
    CLASS(Camera, &Camera::InitializeClass, nullptr, nullptr)                                              \
    CLASS(Projector, nullptr, nullptr, nullptr)                                                            \
    VEXEL_LIGHTING_CLASS_LIST(CLASS)                                                                       \
    VEXEL_TEXTURE_CLASS_LIST(CLASS)                                                                        \
    CLASS(Mesh, nullptr, nullptr, nullptr)                                                                 \
    VEXEL_AUDIO_CLASS_LIST(CLASS)                                                                          \
    VEXEL_PARTICLES_CLASS_LIST(CLASS)                                                                      \
    VEXEL_DIRECTOR_CLASS_LIST(CLASS)                                                                       \
    VEXEL_ANIMATION_CLASS_LIST(CLASS)                                                                      \
    CLASS(TextAsset, nullptr, nullptr, nullptr)                                                            \
    VEXEL_SHADER_CLASS_LIST(CLASS)                                                                         \
    VEXEL_MATERIAL_CLASS_LIST(CLASS)                                                                       \
    VEXEL_PROCEDURAL_CLASS_LIST(CLASS)                                                                     \
    VEXEL_RENDERER_CLASS_LIST(CLASS)                                                                       \
    VEXEL_SPRITE_CLASS_LIST(CLASS)                                                                         \
    CLASS(MonoScript, nullptr, nullptr, nullptr)                                                           \
    CLASS(MonoBehaviour, &MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass)          \
    CLASS(MonoManager, nullptr, nullptr, nullptr)                                                          \
    CLASS(PreloadData, nullptr, nullptr, nullptr)                                                          \
    CLASS(AssetBundle, nullptr, nullptr, nullptr)                                                          \
    VEXEL_PHYSICS_CLASS_LIST(CLASS)                                                                        \
    VEXEL_PHYSICS2D_CLASS_LIST(CLASS)                                                                      \
    VEXEL_TEXT_CLASS_LIST(CLASS)                                                                           \
    VEXEL_IMGUI_CLASS_LIST(CLASS)                                                                          \
    VEXEL_NETWORK_CLASS_LIST(CLASS)

namespace
{
    bool s_Registered = false; // main thread only
}

void RegisterPlayerClasses()
{
    if (s_Registered)
        return;
    s_Registered = true;

    VEXEL_PLAYER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
    Object::InitializeAllClasses();
    InstallMonoBehaviourHooks();
}
