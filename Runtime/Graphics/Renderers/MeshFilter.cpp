#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"

namespace
{
void OnDidAddComponent(Component* receiver, int, MessageData&) { static_cast<MeshFilter*>(receiver)->SyncMeshToRenderer(); }
}

void MeshFilter::InitializeClass() { RegisterMessageHandler(kClassID, kMsgOnDidAddComponent, &OnDidAddComponent, 0); }

void MeshFilter::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    SyncMeshToRenderer();
}

MeshRenderer* MeshFilter::FindMeshRenderer() const
{
    return m_GameObject != nullptr ? static_cast<MeshRenderer*>(m_GameObject->FindComponentByClassID(MeshRenderer::kClassID)) : nullptr;
}

Mesh* MeshFilter::GetSharedMesh() const { return PPtr<Mesh>(m_Mesh).Get(); }

void MeshFilter::SetSharedMesh(InstanceID mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = FindMeshRenderer())
        renderer->SetSharedMesh(m_Mesh);
}

void MeshFilter::SetMesh(Mesh* mesh) { SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0); }

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* instance = Mesh::GetInstantiatedMesh(GetSharedMesh(), *this);
    if (instance != nullptr && instance->GetInstanceID() != m_Mesh)
        SetSharedMesh(instance->GetInstanceID());
    return instance;
}

void MeshFilter::SyncMeshToRenderer()
{
    MeshRenderer* renderer = FindMeshRenderer();
    if (renderer != nullptr && renderer->GetSharedMeshReference() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
}
