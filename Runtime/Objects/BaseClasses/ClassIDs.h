// The fixed identities of the engine's classes: one declaration list from which the class-id
// constants, the manager-context slots and their class names, and a constexpr record table are
// generated. Class ids are stored in serialized files, so they never change.
//
// Rows:
//   CLASS(Name, id, Base, abstract)            a class of this system
//   MANAGER(Name, id, Base, abstract, slot)    a game manager held in a manager-context slot
//   SLOT(Name, slot)                           a manager-context slot whose class this system lacks
// `kClassID_<Name>` is the id of a listed class. Every class registers under its row's id, name and
// base (VEXEL_DECLARE_OBJECT_CLASS checks the base at compile time).
#pragma once
#include <cstdint>

#define VEXEL_CLASS_TABLE(CLASS, MANAGER, SLOT)                                      \
    CLASS(Object, 0, None, true)                                                     \
    CLASS(GameObject, 1, EditorExtension, false)                                     \
    CLASS(Component, 2, EditorExtension, false)                                      \
    CLASS(LevelGameManager, 3, GameManager, true)                                    \
    CLASS(Transform, 4, Component, false)                                            \
    MANAGER(TimeManager, 5, GlobalGameManager, false, 7)                             \
    CLASS(GlobalGameManager, 6, GameManager, true)                                   \
    CLASS(Behaviour, 8, Component, true)                                             \
    CLASS(GameManager, 9, Object, true)                                              \
    MANAGER(AudioManager, 11, GlobalGameManager, false, 3)                           \
    MANAGER(InputManager, 13, GlobalGameManager, false, 1)                           \
    CLASS(EditorExtension, 18, Object, false)                                        \
    MANAGER(Physics2DSettings, 19, GlobalGameManager, false, 16)                     \
    CLASS(Camera, 20, Behaviour, false)                                              \
    CLASS(Material, 21, NamedObject, false)                                          \
    CLASS(MeshRenderer, 23, Renderer, false)                                         \
    CLASS(Renderer, 25, Component, true)                                             \
    CLASS(Texture, 27, NamedObject, true)                                            \
    CLASS(Texture2D, 28, Texture, false)                                             \
    MANAGER(GraphicsSettings, 30, GlobalGameManager, false, 6)                       \
    CLASS(MeshFilter, 33, Component, false)                                          \
    CLASS(Mesh, 43, NamedObject, false)                                              \
    CLASS(Skybox, 45, Behaviour, false)                                              \
    MANAGER(QualitySettings, 47, GlobalGameManager, false, 11)                       \
    CLASS(Shader, 48, TextAsset, false)                                              \
    CLASS(TextAsset, 49, NamedObject, false)                                         \
    CLASS(Rigidbody2D, 50, Component, false)                                         \
    CLASS(Collider2D, 53, Behaviour, true)                                           \
    CLASS(Rigidbody, 54, Component, false)                                           \
    MANAGER(PhysicsManager, 55, GlobalGameManager, false, 9)                         \
    CLASS(Collider, 56, Component, true)                                             \
    CLASS(BoxCollider2D, 61, Collider2D, false)                                      \
    CLASS(MeshCollider, 64, Collider, false)                                         \
    CLASS(BoxCollider, 65, Collider, false)                                          \
    CLASS(AnimationClip, 74, Motion, false)                                          \
    MANAGER(TagManager, 78, GlobalGameManager, false, 2)                             \
    CLASS(AudioListener, 81, AudioBehaviour, false)                                  \
    CLASS(AudioSource, 82, AudioBehaviour, false)                                    \
    CLASS(AudioClip, 83, SampleClip, false)                                          \
    CLASS(RenderTexture, 84, Texture, false)                                         \
    CLASS(Cubemap, 89, Texture2D, false)                                             \
    CLASS(Avatar, 90, NamedObject, false)                                            \
    CLASS(GUILayer, 92, Behaviour, false)                                            \
    MANAGER(ScriptMapper, 94, GlobalGameManager, false, 4)                           \
    CLASS(Animator, 95, DirectorPlayer, false)                                       \
    CLASS(TrailRenderer, 96, Renderer, false)                                        \
    MANAGER(DelayedCallManager, 98, GlobalGameManager, false, 8)                     \
    CLASS(TextMesh, 102, Component, false)                                           \
    MANAGER(RenderSettings, 104, LevelGameManager, false, 24)                        \
    CLASS(Light, 108, Behaviour, false)                                              \
    CLASS(Animation, 111, Behaviour, false)                                          \
    CLASS(MonoBehaviour, 114, Behaviour, false)                                      \
    CLASS(MonoScript, 115, TextAsset, false)                                         \
    MANAGER(MonoManager, 116, GlobalGameManager, false, 5)                           \
    CLASS(Texture3D, 117, Texture, false)                                            \
    CLASS(Projector, 119, Behaviour, false)                                          \
    CLASS(LineRenderer, 120, Renderer, false)                                        \
    CLASS(Flare, 121, NamedObject, false)                                            \
    CLASS(Halo, 122, Behaviour, false)                                               \
    CLASS(LensFlare, 123, Behaviour, false)                                          \
    CLASS(FlareLayer, 124, Behaviour, false)                                         \
    CLASS(Font, 128, NamedObject, false)                                             \
    MANAGER(PlayerSettings, 129, GlobalGameManager, false, 0)                        \
    CLASS(NamedObject, 130, EditorExtension, true)                                   \
    CLASS(GUITexture, 131, GUIElement, false)                                        \
    CLASS(GUIElement, 133, Behaviour, true)                                          \
    CLASS(SphereCollider, 135, Collider, false)                                      \
    CLASS(CapsuleCollider, 136, Collider, false)                                     \
    CLASS(SkinnedMeshRenderer, 137, Renderer, false)                                 \
    MANAGER(BuildSettings, 141, GlobalGameManager, false, 10)                        \
    CLASS(AssetBundle, 142, NamedObject, false)                                      \
    CLASS(CharacterController, 143, Collider, false)                                 \
    MANAGER(ResourceManager, 147, GlobalGameManager, false, 12)                      \
    CLASS(NetworkView, 148, Behaviour, false)                                        \
    MANAGER(NetworkManager, 149, GlobalGameManager, false, 13)                       \
    CLASS(PreloadData, 150, NamedObject, false)                                      \
    MANAGER(MasterServerInterface, 155, GlobalGameManager, false, 14)                \
    MANAGER(LightmapSettings, 157, LevelGameManager, false, 25)                      \
    CLASS(AudioBehaviour, 180, Behaviour, true)                                      \
    CLASS(ProceduralMaterial, 185, Material, false)                                  \
    CLASS(ProceduralTexture, 186, Texture, false)                                    \
    CLASS(ParticleSystem, 198, Component, false)                                     \
    CLASS(ParticleSystemRenderer, 199, Renderer, false)                              \
    CLASS(ShaderVariantCollection, 200, NamedObject, false)                          \
    CLASS(Motion, 207, NamedObject, true)                                            \
    CLASS(SpriteRenderer, 212, Renderer, false)                                      \
    CLASS(Sprite, 213, NamedObject, false)                                           \
    CLASS(RectTransform, 224, Transform, false)                                      \
    CLASS(SampleClip, 271, NamedObject, false)                                       \
    MANAGER(RuntimeInitializeOnLoadManager, 300, GlobalGameManager, false, 19)       \
    MANAGER(CloudWebServicesManager, 301, GlobalGameManager, false, 20)              \
    MANAGER(VexelAnalyticsManager, 303, GlobalGameManager, false, 21)                \
    CLASS(LowerResBlitTexture, 308, Texture, false)                                  \
    MANAGER(VexelConnectSettings, 310, GlobalGameManager, false, 22)                 \
    CLASS(DirectorPlayer, 320, Behaviour, true)                                      \
    SLOT(NavMeshAreas, 15)                                                           \
    SLOT(VexelAdsSettings, 17)                                                       \
    SLOT(ClusterInputManager, 18)                                                    \
    SLOT(SceneSettings, 23)                                                          \
    SLOT(NavMeshSettings, 26)

// Ids that serialized data and the component rules name but no class of this system registers;
// their classes have no name here. UNREGISTERED(Name, id).
#define VEXEL_UNREGISTERED_CLASS_IDS(UNREGISTERED)                                   \
    UNREGISTERED(Unregistered12, 12)                                                 \
    UNREGISTERED(Unregistered15, 15)                                                 \
    UNREGISTERED(Unregistered17, 17)                                                 \
    UNREGISTERED(Unregistered57, 57)                                                 \
    UNREGISTERED(Unregistered58, 58)                                                 \
    UNREGISTERED(Unregistered59, 59)                                                 \
    UNREGISTERED(Unregistered60, 60)                                                 \
    UNREGISTERED(Unregistered68, 68)                                                 \
    UNREGISTERED(Unregistered75, 75)                                                 \
    UNREGISTERED(Unregistered76, 76)                                                 \
    UNREGISTERED(Unregistered138, 138)                                               \
    UNREGISTERED(Unregistered144, 144)                                               \
    UNREGISTERED(Unregistered145, 145)                                               \
    UNREGISTERED(Unregistered153, 153)                                               \
    UNREGISTERED(Unregistered156, 156)                                               \
    UNREGISTERED(Unregistered164, 164)                                               \
    UNREGISTERED(Unregistered165, 165)                                               \
    UNREGISTERED(Unregistered166, 166)                                               \
    UNREGISTERED(Unregistered167, 167)                                               \
    UNREGISTERED(Unregistered168, 168)                                               \
    UNREGISTERED(LowPassFilter, 169)                                                 \
    UNREGISTERED(Unregistered170, 170)                                               \
    UNREGISTERED(BuiltinAudioFilter, 181)                                            \
    UNREGISTERED(Unregistered183, 183)                                               \
    UNREGISTERED(Unregistered191, 191)                                               \
    UNREGISTERED(BuiltinScript, 218)                                                 \
    UNREGISTERED(Unregistered223, 223)                                               \
    UNREGISTERED(Unregistered230, 230)                                               \
    UNREGISTERED(Unregistered231, 231)                                               \
    UNREGISTERED(Unregistered232, 232)                                               \
    UNREGISTERED(Unregistered233, 233)                                               \
    UNREGISTERED(Unregistered234, 234)                                               \
    UNREGISTERED(Unregistered235, 235)                                               \
    UNREGISTERED(Unregistered246, 246)                                               \
    UNREGISTERED(Unregistered247, 247)                                               \
    UNREGISTERED(Effector2D, 248)                                                    \
    UNREGISTERED(Unregistered254, 254)                                               \
    UNREGISTERED(Unregistered255, 255)                                               \
    UNREGISTERED(Unregistered256, 256)                                               \
    UNREGISTERED(Unregistered257, 257)

// Ids that older files store for classes since given another id; the reader replaces them after
// parsing. RENAMED(stored id, current id).
#define VEXEL_RENAMED_CLASS_IDS(RENAMED)                                             \
    RENAMED(241, 240)                                                                \
    RENAMED(243, 273)                                                                \
    RENAMED(245, 272)                                                                \
    RENAMED(1012, 1011)

// kClassID_<Name>: the id of a listed class or of an unregistered id.
#define VEXEL_CLASS_ID_CONSTANT(Name, id, ...) inline constexpr int kClassID_##Name = id;
#define VEXEL_CLASS_ID_SKIP(...)
// The base of Object: none.
inline constexpr int kClassID_None = -1;
VEXEL_CLASS_TABLE(VEXEL_CLASS_ID_CONSTANT, VEXEL_CLASS_ID_CONSTANT, VEXEL_CLASS_ID_SKIP)
VEXEL_UNREGISTERED_CLASS_IDS(VEXEL_CLASS_ID_CONSTANT)
#undef VEXEL_CLASS_ID_CONSTANT

// One record per listed class, in the list's order; slot -1 for classes that are not managers.
struct ClassTableEntry
{
    int32_t classID;
    const char* name;
    int32_t baseClassID;
    bool isAbstract;
    int32_t managerSlot;
};

#define VEXEL_CLASS_TABLE_ROW(Name, id, Base, abstract) {id, #Name, kClassID_##Base, abstract, -1},
#define VEXEL_CLASS_TABLE_MANAGER_ROW(Name, id, Base, abstract, slot) {id, #Name, kClassID_##Base, abstract, slot},
inline constexpr ClassTableEntry kClassTable[] = {
    VEXEL_CLASS_TABLE(VEXEL_CLASS_TABLE_ROW, VEXEL_CLASS_TABLE_MANAGER_ROW, VEXEL_CLASS_ID_SKIP)};
#undef VEXEL_CLASS_TABLE_ROW
#undef VEXEL_CLASS_TABLE_MANAGER_ROW
inline constexpr int kClassTableCount = int(sizeof(kClassTable) / sizeof(kClassTable[0]));

// The index of a class id's row in kClassTable, or -1 for an id that no class of the list has.
// Compile-time checks use the index: GCC does not evaluate pointer comparisons into the table as
// constant expressions under the sanitizers.
constexpr int FindClassTableIndex(int classID)
{
    for (int i = 0; i < kClassTableCount; ++i)
        if (kClassTable[i].classID == classID)
            return i;
    return -1;
}

// The row of a class id, or null for an id that no class of the list has.
inline const ClassTableEntry* FindClassTableEntry(int classID)
{
    const int index = FindClassTableIndex(classID);
    return index >= 0 ? &kClassTable[index] : nullptr;
}

// The base class id of a listed class (kClassID_None for Object and for unlisted ids).
constexpr int ClassTableBaseOf(int classID)
{
    const int index = FindClassTableIndex(classID);
    return index >= 0 ? kClassTable[index].baseClassID : kClassID_None;
}

constexpr bool ClassTableIsAbstract(int classID)
{
    const int index = FindClassTableIndex(classID);
    return index >= 0 && kClassTable[index].isAbstract;
}

namespace class_table_checks
{
    constexpr bool IdsAreUniqueAndBaseIsListed()
    {
        for (int i = 0; i < kClassTableCount; ++i)
        {
            if (kClassTable[i].baseClassID != kClassID_None && FindClassTableIndex(kClassTable[i].baseClassID) < 0)
                return false;
            for (int j = i + 1; j < kClassTableCount; ++j)
                if (kClassTable[i].classID == kClassTable[j].classID)
                    return false;
        }
        return true;
    }
    static_assert(IdsAreUniqueAndBaseIsListed(), "class ids are unique and every base is a listed class");
}

// The current id of a class id stored by an older file: the id itself unless the class was renamed.
constexpr int CurrentClassIDOf(int storedClassID)
{
#define VEXEL_RENAMED_CLASS_ID_CASE(stored, current) \
    if (storedClassID == stored)                     \
        return current;
    VEXEL_RENAMED_CLASS_IDS(VEXEL_RENAMED_CLASS_ID_CASE)
#undef VEXEL_RENAMED_CLASS_ID_CASE
    return storedClassID;
}
