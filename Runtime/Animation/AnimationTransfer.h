// The stored fields of Animation (version 3), shared by every transfer backend. A read keeps
// nothing unless it held all of the fields (a cut or oversized clip list keeps the defaults).
#pragma once
#include <type_traits>
#include "Runtime/Animation/Animation.h"
#include "Runtime/Objects/Managers/StoredReference.h"
#include <cstring>
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"

struct StoredAnimationClip { static const char* TypeString() { return "PPtr<AnimationClip>"; } };

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    InstanceID defaultClip = m_Animation;
    dynamic_array<InstanceID> clips(m_Animations);
    int32_t wrapMode = m_WrapMode;
    uint8_t playAutomatically = m_PlayAutomatically, animatePhysics = m_AnimatePhysics;
    int32_t cullingType = m_CullingType;
    TransferStoredReference<StoredAnimationClip>(defaultClip, "m_Animation", transfer, TransferMetaFlags(0x800));
    TransferStoredReferenceArray<StoredAnimationClip>(clips, "m_Animations", transfer, TransferMetaFlags(0x800));
    transfer.Transfer(wrapMode, "m_WrapMode");
    transfer.Transfer(playAutomatically, "m_PlayAutomatically", TransferMetaFlags(0x800));
    transfer.Transfer(animatePhysics, "m_AnimatePhysics");
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeMatchReader>)
    {
        // Version 2 stored whether to animate only while visible; it becomes the culling type.
        if (transfer.IsVersionSmallerOrEqual(2))
        {
            bool onlyIfVisible = false;
            transfer.Transfer(onlyIfVisible, "m_AnimateOnlyIfVisible");
            if (transfer.DidReadLastProperty())
                cullingType = onlyIfVisible ? kCullingByRenderers : kCullingNone;
        }
    }
    transfer.Transfer(cullingType, "m_CullingType");
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
    {
        if (SceneGraphTransfer::ReadFailed(transfer))
            return;
        if (cullingType == 2 || cullingType == 3)
            cullingType = kCullingByRenderers;
        const bool listChanged = clips.size() != m_Animations.size() ||
                                 (!clips.empty() && std::memcmp(clips.data(), m_Animations.data(), clips.size() * sizeof(InstanceID)) != 0);
        m_Animation = defaultClip;
        if (listChanged && !TransferFunction::IsRemapPPtrTransfer())
            SetClips(clips);
        else
            m_Animations = clips;
        m_WrapMode = wrapMode;
        m_PlayAutomatically = playAutomatically != 0 ? 1 : 0;
        m_AnimatePhysics = animatePhysics != 0 ? 1 : 0;
        m_CullingType = cullingType;
    }
}
