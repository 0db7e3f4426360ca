// The stored fields of Camera, shared by every transfer backend, and how its colour, rectangle
// and layer-mask values are stored.
#pragma once
#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/BaseClasses/SerializeTraits.h"
#include "Runtime/Objects/Managers/StoredReference.h"

template<>
struct SerializeTraits<ColorRGBA>
{
    static const char* GetTypeString(const void* = nullptr) { return "ColorRGBA"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(ColorRGBA& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.r, "r");
        transfer.Transfer(data.g, "g");
        transfer.Transfer(data.b, "b");
        transfer.Transfer(data.a, "a");
    }
};

template<>
struct SerializeTraits<Rectf>
{
    static const char* GetTypeString(const void* = nullptr) { return "Rectf"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};

template<>
struct SerializeTraits<BitField>
{
    static const char* GetTypeString(const void* = nullptr) { return "BitField"; }
    static constexpr bool kIsBasicType = false;
    template<class TransferFunction>
    static void Transfer(BitField& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Bits, "m_Bits", TransferMetaFlags(0x400001));
    }
};

struct StoredRenderTexture { static const char* TypeString() { return "PPtr<RenderTexture>"; } };

namespace camera_transfer
{
    // The type-tree flag of the clear flags, the background colour and the field of view.
    constexpr TransferMetaFlags kCameraField = TransferMetaFlags(0x800);
}

template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    using camera_transfer::kCameraField;
    Super::Transfer(transfer);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kCameraField);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kCameraField);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kCameraField);
    transfer.Transfer(m_Orthographic, "orthographic", kTransferMetaAlignBytes);
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    TransferStoredReference<StoredRenderTexture>(m_TargetTexture, "m_TargetTexture", transfer);
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_TargetEye, "m_TargetEye");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling", kTransferMetaAlignBytes);
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode");
}
