#include "Runtime/Particles/ParticleQuadVertices.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/RotationConstruction.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
Vector3f SafeNormalize(const Vector3f& v)
{
    const float sq = SqrMagnitude(v);
    return sq > 0.0f ? v / std::sqrt(sq) : Vector3f(0.0f, 0.0f, 0.0f);
}

// diag(e.x, e.z, e.y) · m: the emitter scale with its y and z exchanged, as the quads have always
// been scaled.
Matrix3x3f ScaleRows(const Vector3f& e, const Matrix3x3f& m)
{
    Matrix3x3f out = m;
    const float scale[3] = {e.x, e.z, e.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.Get(row, column) *= scale[row];
    return out;
}

Matrix3x3f RotationAboutZ(float r)
{
    Matrix3x3f m;
    const float c = std::cos(r), s = std::sin(r);
    m.SetColumns(Vector3f(c, -s, 0.0f), Vector3f(s, c, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
    return m;
}

// Texture coordinates of the current and the next sheet frame.
struct SheetFrame
{
    float uA, vA, uB, vB, blend;
};

SheetFrame SheetFrameOf(const ParticleGeometryParams& params, float position)
{
    if (!params.HasSheet())
        return SheetFrame{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float f = position * params.totalFrames;
    // Truncated; negative and NaN positions give frame 0, and no frame lies past 2^32 - 256.
    const uint32_t n = f > 0.0f ? uint32_t(std::min(f, 4294967040.0f)) : 0u;
    const uint32_t tiles = params.tilesX;
    auto place = [&](uint32_t frame, float& u, float& v) {
        const uint32_t column = tiles != 0 ? frame % tiles : frame;
        const uint32_t row = tiles != 0 ? frame / tiles : 0;
        u = params.tileWidth * float(column);
        v = 1.0f - params.tileHeight - params.tileHeight * float(row);
    };
    SheetFrame frame;
    place(n, frame.uA, frame.vA);
    // The next frame is not wrapped: after the last it points past the sheet.
    place(n + 1, frame.uB, frame.vB);
    frame.blend = f - float(n);
    return frame;
}

void WriteTexCoords(const ParticleGeometryParams& params, float sheetPosition, ParticleBillboardVertex* v)
{
    if (!params.HasSheet())
    {
        const float u[4] = {0.0f, 1.0f, 1.0f, 0.0f}, w[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        for (int k = 0; k < 4; ++k)
        {
            v[k].uv = Vector2f(u[k], w[k]);
            v[k].nextFrame[0] = u[k];
            v[k].nextFrame[1] = w[k];
            v[k].nextFrame[2] = 0.0f;
            v[k].nextFrame[3] = 0.0f;
        }
        return;
    }
    const SheetFrame f = SheetFrameOf(params, sheetPosition);
    const float tw = params.tileWidth, th = params.tileHeight;
    const float du[4] = {0.0f, tw, tw, 0.0f}, dv[4] = {th, th, 0.0f, 0.0f};
    for (int k = 0; k < 4; ++k)
    {
        v[k].uv = Vector2f(f.uA + du[k], f.vA + dv[k]);
        v[k].nextFrame[0] = f.uB + du[k];
        v[k].nextFrame[1] = f.vB + dv[k];
        v[k].nextFrame[2] = f.blend;
        v[k].nextFrame[3] = 0.0f;
    }
}

void FinishQuad(ParticleBillboardVertex* v, const Vector3f* positions, const Vector3f* normals, ColorRGBA32 color)
{
    for (int k = 0; k < 4; ++k)
    {
        v[k].position = positions[k];
        v[k].normal = normals[k];
        v[k].color = color;
    }
}

float RotationOf(const ParticleBuffer& particles, size_t i) { return i < particles.rotation.size() ? particles.rotation[i] : 0.0f; }

// The billboard's rotation E for particle i.
Matrix3x3f BillboardRotation(const ParticleBuffer& particles, size_t i)
{
    if (particles.Uses3DRotation() && i < particles.rotationX.size() && i < particles.rotationY.size())
    {
        Matrix3x3f m;
        EulerToMatrix(Vector3f(-particles.rotationX[i], -particles.rotationY[i], -RotationOf(particles, i)), m);
        return m;
    }
    return RotationAboutZ(-RotationOf(particles, i));
}
}

void ComputeQuadAxesAndNormalTerms(ParticleGeometryParams& params, const ParticleRenderSettings& settings)
{
    const Matrix3x3f v3(params.worldToCamera);
    const Matrix3x3f c3(params.cameraToWorld);
    const ParticleSystemRenderMode mode = ParticleSystemRenderMode(settings.renderMode);
    if (mode == ParticleSystemRenderMode::VerticalBillboard)
    {
        const Vector3f g = v3.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
        const Vector3f across = Cross(Vector3f(0.0f, 1.0f, 0.0f), g);
        const float length = Magnitude(across);
        const Vector3f a = length > 1e-5f ? across / length : Vector3f(0.0f, 0.0f, 0.0f);
        params.axisRight = v3.MultiplyVector3(a);
        params.axisUp = v3.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
    }
    else
    {
        params.axisRight = v3.MultiplyVector3(Vector3f(-1.0f, 0.0f, 0.0f));
        params.axisUp = v3.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    }
    const float t = settings.normalDirection * 90.0f * 0.017453292f;
    params.normalCornerWeight = std::cos(t) * (mode == ParticleSystemRenderMode::Billboard ? 0.70710677f : 1.0f);
    if (mode == ParticleSystemRenderMode::HorizontalBillboard || mode == ParticleSystemRenderMode::VerticalBillboard)
    {
        const Vector3f n = Cross(params.axisRight, params.axisUp);
        const float length = Magnitude(n);
        params.normalBias = length > 1e-5f ? n * (std::sin(t) / length) : Vector3f(0.0f, 0.0f, 0.0f);
    }
    else
        params.normalBias = c3.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f)) * std::sin(t);
}

float ParticleHalfSize(const ParticleGeometryParams& params, float s, float z)
{
    const float lo = params.minSizePerDepth * z + params.minSizeConstant;
    float h = lo >= 0.0f ? std::max(s, lo) * 0.5f : 0.0f;
    const float hi = params.maxSizePerDepth * z + params.maxSizeConstant;
    if (hi >= 0.0f && hi * 0.5f < h)
        h = hi * 0.5f;
    return h;
}

uint32_t WriteParticleQuads(const ParticleGeometryParams& params, const ParticleRenderSettings& settings, const ParticleBuffer& particles,
                            const ParticleRenderData& data, ParticleBillboardVertex* out, uint32_t maxParticles)
{
    const uint32_t count = std::min<uint32_t>({data.count, maxParticles, uint32_t(particles.GetParticleCount())});
    if (out == nullptr || count == 0)
        return 0;
    const ParticleSystemRenderMode mode = ParticleSystemRenderMode(settings.renderMode);
    const Matrix4x4f& S = params.simulationToWorld;
    const Matrix4x4f& V = params.worldToCamera;
    const Matrix4x4f& C = params.cameraToWorld;
    const Matrix3x3f c3(C);
    const Matrix3x3f M = ScaleRows(params.emitterScale, c3);
    const Matrix3x3f viewRotation(params.modelView);
    const Vector3f zRow(params.modelView.Get(2, 0), params.modelView.Get(2, 1), params.modelView.Get(2, 2));
    const float zOffset = params.modelView.Get(2, 3);
    const Vector3f& p = settings.pivot;
    const bool pivot = SqrMagnitude(p) > 1e-5f;
    const float w = params.normalCornerWeight;
    const Vector3f& nb = params.normalBias;

    Matrix3x3f alignment;
    if (settings.renderAlignment == int32_t(ParticleRenderAlignment::World))
        alignment.SetIdentity();
    else if (settings.renderAlignment == int32_t(ParticleRenderAlignment::Local))
        alignment = Matrix3x3f(params.emitterRotation);
    else
        alignment = c3;
    const Matrix3x3f DA = ScaleRows(params.emitterScale, alignment);
    // Built once when every particle turns alike.
    const Matrix3x3f sharedB = DA * BillboardRotation(particles, 0);

    Vector3f positions[4], normals[4];
    for (uint32_t i = 0; i < count; ++i)
    {
        ParticleBillboardVertex* v = out + size_t(i) * 4;
        const Vector3f& position = particles.position[i];
        const float s = data.sizes != nullptr ? data.sizes[i] : particles.size[i];
        const ColorRGBA32 color = data.colors != nullptr ? data.colors[i] : particles.color[i];
        const Vector3f P = S.MultiplyPoint3(position);
        const float z = Dot(zRow, position) + zOffset;
        const float h = ParticleHalfSize(params, s, z);
        switch (mode)
        {
            case ParticleSystemRenderMode::Stretch:
            {
                Vector3f Q = V.MultiplyPoint3(P);
                const Vector3f velocity = particles.velocity[i] + (i < particles.animatedVelocity.size() ? particles.animatedVelocity[i] : Vector3f(0.0f, 0.0f, 0.0f));
                const Vector3f vel = viewRotation.MultiplyVector3(velocity) - params.cameraVelocity * settings.cameraVelocityScale;
                const float sq = SqrMagnitude(vel);
                const float k = sq > 1e-5f ? 1.0f / std::sqrt(sq) : 0.0f;
                if (pivot)
                    Q = Q + vel * (k * s * p.y);
                const float f = settings.velocityScale + settings.lengthScale * s * k;
                Vector3f T = Q - vel * f;
                const Vector3f K = Cross(T, Q);
                const float length2D = std::sqrt(K.x * K.x + K.y * K.y);
                const Vector3f side = length2D > 0.0f ? Vector3f(K.x / length2D * h, K.y / length2D * h, 0.0f) : Vector3f(0.0f, 0.0f, 0.0f);
                if (pivot)
                {
                    Q = Q + side * (s * p.x);
                    T = T + side * (s * p.x);
                }
                const Vector3f sideWorld = M.MultiplyVector3(side);
                const Vector3f H = pivot ? C.MultiplyPoint3(Q) : P;
                const Vector3f tail = C.MultiplyPoint3(T);
                positions[0] = H + sideWorld;
                positions[1] = tail + sideWorld;
                positions[2] = tail - sideWorld;
                positions[3] = H - sideWorld;
                const Vector3f nS = SafeNormalize(sideWorld) * w;
                normals[0] = normals[1] = nb + nS;
                normals[2] = normals[3] = nb - nS;
                break;
            }
            case ParticleSystemRenderMode::HorizontalBillboard:
            case ParticleSystemRenderMode::VerticalBillboard:
            {
                const float phi = RotationOf(particles, i) + 0.7853981f;
                const float cp = std::cos(phi), sp = std::sin(phi);
                const Vector3f A = (params.axisRight * cp + params.axisUp * sp) * h;
                const Vector3f B = (params.axisUp * cp - params.axisRight * sp) * h;
                // A pivot moves the centre along the quad's axes and the camera's z axis.
                const Vector3f centre = pivot ? P + M.MultiplyVector3((params.axisRight * p.x + params.axisUp * p.y + Vector3f(0.0f, 0.0f, p.z)) * s) : P;
                const Vector3f MA = M.MultiplyVector3(A), MB = M.MultiplyVector3(B);
                positions[0] = centre + MA;
                positions[1] = centre + MB;
                positions[2] = centre - MA;
                positions[3] = centre - MB;
                const Vector3f nA = SafeNormalize(MA) * w, nB = SafeNormalize(MB) * w;
                normals[0] = nb + nA;
                normals[1] = nb + nB;
                normals[2] = nb - nA;
                normals[3] = nb - nB;
                break;
            }
            default:
            {
                const Matrix3x3f B = params.sameRotation ? sharedB : DA * BillboardRotation(particles, i);
                const Vector3f B0 = B.GetColumn(0), B1 = B.GetColumn(1), B2 = B.GetColumn(2);
                const float px = pivot ? s * p.x : 0.0f, py = pivot ? s * p.y : 0.0f, pz = pivot ? s * p.z : 0.0f;
                const float a[4] = {px - h, px + h, px + h, px - h};
                const float b[4] = {py + h, py + h, py - h, py - h};
                Vector3f offsets[4];
                for (int c = 0; c < 4; ++c)
                {
                    offsets[c] = B0 * a[c] + B1 * b[c] + B2 * pz;
                    positions[c] = P + offsets[c];
                }
                const Vector3f nP = SafeNormalize(offsets[0]) * w, nQ = SafeNormalize(offsets[1]) * w;
                normals[0] = nb + nP;
                normals[1] = nb + nQ;
                normals[2] = nb - nP;
                normals[3] = nb - nQ;
                break;
            }
        }
        FinishQuad(v, positions, normals, color);
        WriteTexCoords(params, data.sheetPositions != nullptr ? data.sheetPositions[i] : 0.0f, v);
    }
    return count;
}
