// Image effects and blits on Mesa: the GLES device with a 16 x 8 display, the player's classes, the
// camera's render environment (CameraRenderEnvironment.h: the content builder's built-in shaders
// loaded as the player loads them and named in a script mapper, with the tests' own shaders beside
// them, the temporary pool and the render loops' table) and a camera that is the current one.
// Textures are filled by clears (a scissor for part of one) and read back bottom-up. Scenes are
// made of game objects drawing a quad that faces the camera.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "tests/Camera/CameraRenderEnvironment.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace effectstest
{
enum : uint32_t { kGLES3Program = 4, kGLES2Program = 5 };
enum : int64_t { kInvertShaderPathID = 130 };

// "Test/Invert": two identical passes writing 1 - the colour of "_MainTex".
inline const char kInvertText[] =
    "Shader \"Test/Invert\" {\n"
    "  Properties { _MainTex (\"Texture\", 2D) = \"white\" {} }\n"
    "  SubShader {\n"
    "    Pass {\n"
    "      ZTest Always Cull Off ZWrite Off\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } SubProgram \"gles \" { GpuProgramIndex 2 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } SubProgram \"gles \" { GpuProgramIndex 3 } }\n"
    "    }\n"
    "    Pass {\n"
    "      ZTest Always Cull Off ZWrite Off\n"
    "      Program \"vp\" { SubProgram \"gles3 \" { GpuProgramIndex 0 } SubProgram \"gles \" { GpuProgramIndex 2 } }\n"
    "      Program \"fp\" { SubProgram \"gles3 \" { GpuProgramIndex 1 } SubProgram \"gles \" { GpuProgramIndex 3 } }\n"
    "    }\n"
    "  }\n"
    "}\n";
inline const char kInvertGLES3[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 in_POSITION0;\n"
    "in highp vec2 in_TEXCOORD0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out highp vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform lowp sampler2D _MainTex;\n"
    "in highp vec2 uv;\n"
    "layout(location = 0) out mediump vec4 SV_Target0;\n"
    "void main() { SV_Target0 = vec4(1.0 - texture(_MainTex, uv).rgb, 1.0); }\n"
    "#endif\n";
inline const char kInvertGLES2[] =
    "#version 100\n"
    "#ifdef VERTEX\n"
    "attribute highp vec4 _glesVertex;\n"
    "attribute highp vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "varying highp vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\n"
    "uniform lowp sampler2D _MainTex;\n"
    "varying highp vec2 uv;\n"
    "void main() { gl_FragColor = vec4(1.0 - texture2D(_MainTex, uv).rgb, 1.0); }\n"
    "#endif\n";

inline std::vector<uint8_t> InvertShaderStream()
{
    const std::vector<uint8_t> blob =
        MakeSubProgramBlob({MakeBinaryShaderRecord(kGLES3Program, kInvertGLES3), MakeBinaryShaderRecord(kGLES3Program, ""),
                            MakeBinaryShaderRecord(kGLES2Program, kInvertGLES2), MakeBinaryShaderRecord(kGLES2Program, "")});
    return MakeShaderObjectStream("Test/Invert", kInvertText, uint32_t(blob.size()), CompressShaderBlob(blob), {}, true);
}

class EffectsGLES : public glestest::BackEndTest
{
protected:
    static void SetUpTestSuite() { CameraRenderEnvironment::RegisterPlayerClassesOnce(); }
    void SetUp() override
    {
        BackEndTest::SetUp();
        if (HasFatalFailure())
            return;
        CameraRenderEnvironment::ShaderStreams shaders = ExtraShaders();
        shaders.push_back({kInvertShaderPathID, InvertShaderStream()});
        m_Environment = std::make_unique<CameraRenderEnvironment>(
            16, 8, shaders, [this](SerializedFileWriter& writer) { AddObjects(writer); }, [this] { ObjectsWritten(); });
        ASSERT_TRUE(m_Environment->IsReady());
        m_Resources = &m_Environment->Resources();
        m_Mapper = &m_Environment->Mapper();
        m_Invert = m_Resources->Load(kInvertShaderPathID);
        ASSERT_NE(m_Invert, nullptr);
        static const char* const kComponents[] = {"Transform", "Camera", nullptr};
        m_CameraObject = &CreateGameObjectWithHideFlags("Effects Camera", true, 0, kComponents);
        m_Camera = static_cast<Camera*>(m_CameraObject->FindComponentByClassID(Camera::kClassID));
        GetRenderManager().SetCurrentCamera(m_Camera);
        RenderTexture::SetActive(nullptr);
        m_Device->BeginFrame();
    }
    void TearDown() override
    {
        if (m_CameraObject != nullptr)
        {
            for (GameObject* quad : m_QuadObjects)
                DestroyObjectHighLevel(quad);
            m_QuadObjects.clear();
            Renderer::UpdatePendingRenderers(true);
            for (Object* object : m_Objects)
                Object::DeleteObject(object);
            // The blit-copy material goes with the shaders it was made from; the next use makes it again.
            dynamic_array<Object*> materials(kMemTempAlloc);
            Object::FindAllDerivedObjects(Vexel::Material::kClassID, materials, false);
            for (Object* material : materials)
                if (std::string(static_cast<Vexel::Material*>(material)->GetName()) == "Hidden/BlitCopy")
                    Object::DeleteObject(material);
            GetRenderManager().SetCurrentCamera(nullptr);
            DestroyObjectHighLevel(m_CameraObject);
        }
        m_Environment.reset();
        BackEndTest::TearDown();
    }

    // A test's own shader streams by path id, written beside the built-in ones (loaded on first use).
    virtual std::vector<std::pair<int64_t, std::vector<uint8_t>>> ExtraShaders() const { return {}; }
    // Other objects of the test's for the file, and what follows their writing.
    virtual void AddObjects(SerializedFileWriter&) {}
    virtual void ObjectsWritten() {}

    Vexel::Material* MakeMaterial(Shader* shader)
    {
        Vexel::Material* material = Vexel::Material::CreateMaterial(shader, 61);
        m_Objects.insert(m_Objects.begin(), material);
        return material;
    }
    // A game object drawing a unit quad in the xy plane that faces -z (towards a camera at the
    // origin, with normals) with the material, at `position` and scaled by `scale`.
    MeshRenderer& AddQuadObject(const char* name, Vexel::Material* material, const Vector3f& position, const Vector3f& scale)
    {
        if (m_FacingQuad == nullptr)
        {
            m_FacingQuad = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kRegisterLocking));
            m_Objects.push_back(m_FacingQuad);
            const Vector3f positions[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
            const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
            const uint32_t triangles[6] = {0, 3, 1, 3, 0, 2};
            m_FacingQuad->SetVertices(positions, 4);
            m_FacingQuad->SetNormals(normals, 4);
            m_FacingQuad->SetTriangles(triangles, 6, 0);
        }
        static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
        GameObject& quad = CreateGameObjectWithHideFlags(name, true, 0, kComponents);
        m_QuadObjects.push_back(&quad);
        quad.GetTransform().SetPosition(position);
        quad.GetTransform().SetLocalScale(scale);
        quad.QueryComponent<MeshFilter>()->SetSharedMesh(m_FacingQuad->GetInstanceID());
        MeshRenderer& renderer = *quad.QueryComponent<MeshRenderer>();
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material->GetInstanceID(), 0);
        return renderer;
    }
    // A pooled 16 x 8 colour texture without depth.
    RenderTexture* PooledTexture(int32_t depthBits = 0, int32_t format = 0)
    {
        return GetTemporaryRenderTexturePool()->GetTempBuffer(16, 8, depthBits, format, 0, 0, 1);
    }
    // Fills rows [y0, y1) of the texture (null: the back buffer) with a colour: a clear for the
    // whole target, else the colour material's quad in a viewport over those rows.
    void Fill(RenderTexture* texture, const ColorRGBA& color, int32_t y0 = 0, int32_t y1 = 8)
    {
        RenderTexture::SetActive(texture);
        if (y0 == 0 && y1 == 8)
        {
            m_Device->Clear(kGfxClearColor, color, 1.0f, 0);
            return;
        }
        if (m_ColorMaterial == nullptr)
            m_ColorMaterial = MakeMaterial(m_Mapper->FindShader("Unlit/Color"));
        m_ColorMaterial->SetColor(PropertyNameToID("_Color"), color);
        m_Device->SetViewport(RectInt{0, y0, 16, y1 - y0});
        Graphics::Blit(nullptr, texture, m_ColorMaterial, 0, false, -1, Vector2f(1, 1), Vector2f(0, 0));
        m_Device->SetViewport(RectInt{0, 0, 16, 8});
    }
    // Through a framebuffer of the surface's own (the back buffer's for null).
    std::vector<uint8_t> Read(RenderTexture* texture)
    {
        if (texture == nullptr)
            return ReadSurface(m_Device->GetBackBufferColorSurface(), 16, 8);
        return ReadSurface(texture->GetColorSurface(), texture->GetWidth(), texture->GetHeight());
    }
    // The RGBA of pixel (x, y), bottom-up.
    static std::vector<uint8_t> At(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
    {
        const size_t at = (size_t(y) * 16 + size_t(x)) * 4;
        return std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4);
    }

    std::unique_ptr<CameraRenderEnvironment> m_Environment;
    BuiltinShaderResources* m_Resources = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    Shader* m_Invert = nullptr;
    Vexel::Material* m_ColorMaterial = nullptr;
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    std::vector<Object*> m_Objects;
    Mesh* m_FacingQuad = nullptr;
    std::vector<GameObject*> m_QuadObjects;
};

inline std::vector<uint8_t> RGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return {r, g, b, a}; }
}
