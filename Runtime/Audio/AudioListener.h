// AudioListener (class 81): the ear of the scene. While enabled it passes its transform to the kit
// as 3D listener 0 each frame (or each fixed step under a Rigidbody) and hangs its game object's
// script filter effects on the "FX_IgnoreVol" group. The most recently enabled listener is the
// audio manager's active listener.
#pragma once
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"

class AudioListener : public AudioBehaviour
{
    VEXEL_DECLARE_OBJECT_CLASS(AudioListener, AudioBehaviour, false)
public:
    AudioListener(MemoryLabel label, ObjectCreationMode mode);
    ~AudioListener() override;

    static void InitializeClass();

    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Position, velocity from the last position, forward and up as listener 0.
    void UpdateAttributes();
    // (Re)attaches the game object's script filter effects to "FX_IgnoreVol".
    void ApplyFilters();
    // Releases them (the kit is shutting down).
    void ReleaseFilters();

    const Matrix4x4f& GetInverseLocalMatrix() const { return m_InverseLocalMatrix; }
    Vector3f GetPosition() const;

    template<class TransferFunction> void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    ListNode<AudioListener> m_ListenerNode;

private:
    Vector3f m_LastPosition;
    int32_t m_VelocityUpdateMode = 0; // 0 unknown, 1 fixed step, 2 per frame
    Matrix4x4f m_InverseLocalMatrix;
};
