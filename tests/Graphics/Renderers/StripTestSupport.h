// Shared pieces of the strip, line and trail renderer tests: the recording device made current
// (its dynamic buffer keeps the last chunk in plain memory), cameras given by their matrices, the
// vertices a renderer's cache names, and the job system rebuilt with a given worker count.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Renderers/StripGeometry.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/GraphicsDevice/GfxDeviceRecording.h"
#include "tests/Camera/WorkerCountTestSupport.h"

namespace StripTest
{
    class CurrentStripDevice : public GfxDeviceRecording
    {
    public:
        CurrentStripDevice() : m_Previous(GetGfxDevice()) { SetGfxDevice(this); }
        ~CurrentStripDevice() override { SetGfxDevice(m_Previous); }
        MemoryDynamicVBO& Buffer() { return static_cast<MemoryDynamicVBO&>(GetDynamicVBO()); }

    private:
        GfxDevice* m_Previous;
    };

    // A camera at `position` looking down -z (view space is the offset from it).
    inline StripCamera CameraAt(const Vector3f& position, uint32_t cullingMask = 0xFFFFFFFFu)
    {
        StripCamera camera;
        camera.worldToCamera.SetTranslate(Vector3f(-position.x, -position.y, -position.z));
        camera.cameraToWorld.SetTranslate(position);
        camera.worldToClip = camera.worldToCamera;
        camera.cullingMask = cullingMask;
        return camera;
    }

    // The vertices a cache's strip holds in the recording device's chunk (valid until its next chunk).
    inline std::vector<StripVertex> CachedVertices(const StripGeometryCache& cache, uint32_t count)
    {
        std::vector<StripVertex> vertices(count);
        if (cache.chunk.vertexData != nullptr)
            std::memcpy(static_cast<void*>(vertices.data()), static_cast<const uint8_t*>(cache.chunk.vertexData) + cache.firstVertexOffset,
                        sizeof(StripVertex) * count);
        return vertices;
    }

    inline std::vector<uint8_t> Bytes(const std::vector<StripVertex>& vertices)
    {
        std::vector<uint8_t> bytes(vertices.size() * sizeof(StripVertex));
        std::memcpy(bytes.data(), vertices.data(), bytes.size());
        return bytes;
    }

    // The global job system with `workers` workers while in scope.
    using JobWorkers = JobWorkerScope;
}
