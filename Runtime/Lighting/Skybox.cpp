#include "Runtime/Lighting/Skybox.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

Skybox::Skybox(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

Vexel::Material* Skybox::GetMaterial() const { return PPtr<Vexel::Material>(m_CustomSkybox).Get(); }

void Skybox::SetMaterial(Vexel::Material* material) { m_CustomSkybox = material != nullptr ? material->GetInstanceID() : 0; }
