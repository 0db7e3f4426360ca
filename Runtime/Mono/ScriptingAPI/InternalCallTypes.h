// The script-side types the internal calls' function types name, by forward declaration only: their
// layouts are the script assembly's (value types share the engine's math layouts).
#pragma once
#include <cstdint>

namespace VexelEngine
{
    struct AsyncOperation_Instance;
    struct AudioClip_Instance;
    struct AudioSource_Instance;
    struct Behaviour_Instance;
    struct Bounds;
    struct BoxCollider_Instance;
    struct BoxCollider2D_Instance;
    struct Camera_Instance;
    struct CapsuleCollider_Instance;
    struct CharacterController_Instance;
    struct CharacterInfo;
    struct Color;
    struct Collider_Instance;
    struct Collider2D_Instance;
    struct Component_Instance;
    struct Coroutine_Instance;
    struct DebugColor;
    struct GameObject_Instance;
    struct Gradient_Instance;
    struct Keyframe;
    struct Light_Instance;
    struct Matrix4x4;
    struct MeshCollider_Instance;
    struct MonoBehaviour_Instance;
    struct Object_Instance;
    struct ParticleSystem_Instance;
    struct Playable_Instance;
    struct Quaternion;
    struct Ray;
    struct RaycastHit;
    struct Rect;
    struct RenderBuffer;
    struct Rigidbody_Instance;
    enum SendMessageOptions : int32_t;
    struct SphereCollider_Instance;
    struct TouchScreenKeyboard_Instance;
    struct TouchScreenKeyboard_InternalConstructorHelperArguments;
    struct Touch;
    struct Transform_Instance;
    struct Vector3;
    struct Vector2;
    struct Vector4;
    struct WWW_Instance;
}
// Returned by value, so complete here; the script assembly's VexelEngine.Resolution.
namespace VexelEngine
{
    struct Resolution
    {
        int32_t width;
        int32_t height;
        int32_t refreshRate;  // hertz
    };
    static_assert(sizeof(Resolution) == 12);
}
namespace VexelEngine::SceneManagement
{
    struct Scene;
}
namespace VexelEngine::SocialPlatforms::GameCenter
{
    struct GcLeaderboard_Instance;
}
namespace VexelEngine::iOS
{
    struct LocalNotification_Instance;
    struct RemoteNotification_Instance;
}
