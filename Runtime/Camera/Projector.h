// Projector (class 119): projects its material onto the renderers in front of it, as a slide
// projector or a blob shadow does. It is a component and a custom renderable of the render
// manager at once: while enabled and active it is drawn at a queue taken from its material when
// it joined (2000 becomes 2501, just after the opaque geometry), and draws every visible renderer
// inside its frustum again with its material and the three projector matrices.
#pragma once
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"

namespace Vexel
{
class Material;
}

// The matrices of one drawing, from the projector's frame (+z forward, no scale).
struct ProjectorMatrices
{
    Matrix4x4f projection;
    Matrix4x4f texture;   // to projective texture coordinates, 0..1 inside the frustum after the divide
    Matrix4x4f distance;  // x = z / far
    Matrix4x4f clip;      // x = (z - near) / (far - near)
    Matrix4x4f culling;   // projection × z flip × world-to-projector
};

class Projector : public Behaviour, public Renderable
{
    VEXEL_DECLARE_OBJECT_CLASS(Projector, Behaviour, false)
public:
    enum { kClassVersion = 2 };
    // Opaque geometry's queue, whose projectors draw after it.
    enum { kOpaqueQueue = 2000, kAfterOpaqueQueue = 2501 };

    Projector(MemoryLabel label, ObjectCreationMode mode);
    ~Projector() override;

    // Near at least 0.01 and far at least near + 0.01 (perspective); at least 0.01 between them
    // (orthographic); field of view, aspect and size never closer to 0 than 1e-8.
    void CheckConsistency() override;
    void SetDefaultValues() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void RenderRenderable(InstanceID cameraID, const CullResults& results, ShaderPropertySheet& globalProperties) override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    Vexel::Material* GetMaterial() const;
    InstanceID GetMaterialID() const { return m_Material; }
    // Stored as it is: the projector stays at the queue it joined with.
    void SetMaterialID(InstanceID material) { m_Material = material; }
    // The queue it was registered at, -1 while not registered.
    int32_t GetRegisteredQueue() const { return m_RegisteredQueue; }

    ProjectorMatrices ComputeMatrices() const;

    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    uint32_t m_IgnoreLayers = 0;

private:
    InstanceID m_Material = 0;
    int32_t m_RegisteredQueue = -1;
};
