// level0's frame as the forward loop draws it, on whichever device is current: the camera's clear
// to its background colour with its perspective and view, then each cube of the player data's
// scene (CubeSceneContent.h) with its own "Unlit/Color" material: the pass applied with the cube's
// colour, its world matrix set and the builder's cube mesh drawn. The scene's data comes from the
// content builder's description, so the frame follows the level.
#pragma once
#include <gtest/gtest.h>
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Tools/ContentBuilder/CubeSceneContent.h"

namespace level0test
{
inline void DrawLevel0Frame(GfxDevice& device, Tincture::ParsedShader& unlitColor, Mesh& cube, int32_t width, int32_t height)
{
    device.SetViewport(RectInt{0, 0, width, height});
    device.Clear(kGfxClearColor | kGfxClearDepth, CubeScene::kBackground, 1.0f, 0);
    Matrix4x4f projection;
    projection.SetPerspective(CubeScene::kFieldOfView, float(width) / float(height), CubeScene::kNear, CubeScene::kFar);
    device.SetProjectionMatrix(projection);
    // The camera looks along +z; camera space looks along -z.
    Matrix4x4f view, toCamera;
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    toCamera.SetTranslate(-CubeScene::kCameraPosition);
    view *= toCamera;
    device.SetViewMatrix(view);
    const SubMesh subMesh = cube.GetSubMesh(0, false);
    for (const CubeScene::Cube& c : CubeScene::kCubes)
    {
        ShaderPropertySheet material;
        material.SetVector(PropertyNameToID("_Color"), Vector4f(c.color.r, c.color.g, c.color.b, c.color.a));
        GlobalShaderState context;
        const ChannelAssigns* channels = unlitColor.GetSubShader(0)->GetPass(0)->ApplyPass(0, &material, context, &unlitColor, 0);
        ASSERT_NE(channels, nullptr) << c.name;
        Matrix4x4f world;
        world.SetTRS(c.position, EulerToQuaternion(c.eulerDegrees * (3.14159265358979f / 180.0f), kOrderZXY),
                     Vector3f(c.scale, c.scale, c.scale));
        device.SetWorldMatrix(world);
        MeshBuffers buffers;
        ASSERT_TRUE(cube.PrepareDrawBuffers(device, buffers, channels->sourceMask)) << c.name;
        DrawRange range;
        range.topology = kPrimitiveTriangles;
        range.firstIndexByte = subMesh.firstByte;
        range.indexCount = subMesh.indexCount;
        range.vertexCount = cube.GetVertexCount();
        device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration, *channels);
    }
}
}
