// The vector and transform records of the animation runtime, as its blobs hold and store them:
// float4 is four floats in one 16-byte vector, xform a translation, a rotation quaternion and a
// scale. Records of their own, apart from the SIMD lanes of Runtime/Foundation/Math/SimdFloat4.h.
#pragma once

namespace kinetra
{
namespace math
{
struct alignas(16) float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    float4() = default;
    constexpr float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Four floats without padding: arrays of them move as one block in the native stream.
    static constexpr bool kStoredAsBlock = true;
    static const char* GetTypeString() { return "float4"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Translation (w kept 0), rotation (x, y, z, w with w the scalar part), scale (w kept 1); a new
// xform is the identity.
struct alignas(16) xform
{
    float4 t{0.0f, 0.0f, 0.0f, 0.0f};
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};

    static constexpr bool kStoredAsBlock = true;
    static const char* GetTypeString() { return "xform"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

static_assert(sizeof(float4) == 16 && sizeof(xform) == 48, "the records are their stored floats");

// The record's children "x", "y", "z", "w" (floats), in every transfer kind.
template<class TransferFunction>
void TransferFloat4(float4& value, TransferFunction& transfer)
{
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    transfer.Transfer(value.z, "z");
    transfer.Transfer(value.w, "w");
}

// The record's children "t", "q", "s" (float4), in every transfer kind.
template<class TransferFunction>
void TransferXform(xform& value, TransferFunction& transfer)
{
    transfer.Transfer(value.t, "t");
    transfer.Transfer(value.q, "q");
    transfer.Transfer(value.s, "s");
}

template<class TransferFunction>
void float4::Transfer(TransferFunction& transfer)
{
    TransferFloat4(*this, transfer);
}

template<class TransferFunction>
void xform::Transfer(TransferFunction& transfer)
{
    TransferXform(*this, transfer);
}
}
}
