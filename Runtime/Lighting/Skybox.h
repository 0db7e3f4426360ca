// Skybox (class 45): a camera's own sky. A camera whose game object has an enabled Skybox with a
// material that resolves draws that material behind the scene instead of the render settings'.
#pragma once
#include "Runtime/Objects/GameObjects/Behaviour.h"

namespace Vexel
{
class Material;
}

class Skybox : public Behaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(Skybox, Behaviour, false)
public:
    enum { kClassVersion = 1 };

    Skybox(MemoryLabel label, ObjectCreationMode mode);

    // A skybox is found through its game object; it joins no manager.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // Null when m_CustomSkybox is unset or no longer resolves.
    Vexel::Material* GetMaterial() const;
    void SetMaterial(Vexel::Material* material);

private:
    InstanceID m_CustomSkybox = 0;
};
