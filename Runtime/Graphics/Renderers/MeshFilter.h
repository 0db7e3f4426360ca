// MeshFilter (class 33): names the mesh a game object shows (m_Mesh) and hands it to the game
// object's MeshRenderer, on load and whenever a renderer is added later.
#pragma once
#include "Runtime/Objects/GameObjects/Component.h"

class Mesh;
class MeshRenderer;

class MeshFilter : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(MeshFilter, Component, false)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    // The "OnDidAddComponent" handler.
    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;

    InstanceID GetMeshReference() const { return m_Mesh; }
    Mesh* GetSharedMesh() const;
    void SetSharedMesh(InstanceID mesh);
    void SetMesh(Mesh* mesh);
    // The filter's own copy of its mesh (" Instance"), which the renderer then draws.
    Mesh* GetInstantiatedMesh();
    // Gives the game object's MeshRenderer m_Mesh when its reference differs.
    void SyncMeshToRenderer();

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    MeshRenderer* FindMeshRenderer() const;

    InstanceID m_Mesh = 0;
};
