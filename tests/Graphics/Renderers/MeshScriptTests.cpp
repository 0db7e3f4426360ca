// The script Mesh, MeshFilter and Renderer classes over the engine's mesh and renderer calls: a
// triangle fan built from script arrays, handed to a mesh filter and drawn by its renderer on Mesa;
// arrays whose length does not fit the mesh refused with the mesh's error and the mesh unchanged;
// the filter's and renderer's own copies made once and named after their source; combine records
// filled by script and combined by the engine.
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Rendering/CombineInstance.h"
#include "ScriptApi/Rendering/Renderer.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Renderers/RendererTestSupport.h"
#include "tests/GraphicsDevice/GLES/ExpectedImageGLES.h"
#include "tests/GraphicsDevice/GLES/GLESBackEndTestSupport.h"

namespace
{
using glestest::ExpectedScene;
using glestest::PixelRect;
using VexelEngine::Color32;
using VexelEngine::Mesh_Instance;
using VexelEngine::Vector2;
using VexelEngine::Vector3;

// What scripts hold: a `new Mesh()` and the wrappers of engine objects.
Mesh_Instance* NewScriptMesh()
{
    auto* managed = reinterpret_cast<Mesh_Instance*>(NewManagedObject(&VexelEngine::Mesh_Class));
    VexelEngine::Mesh_ctor(managed, nullptr);
    return managed;
}
Mesh& Native(Mesh_Instance* managed) { return *static_cast<Mesh*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(managed))); }
template<class T>
T* Wrapper(Object& object)
{
    return reinterpret_cast<T*>(GetManagedWrapper(&object));
}

template<class T>
ManagedArray* ScriptArray(ManagedClassRecord& elementClass, const std::vector<T>& values)
{
    ManagedArray* array = NewManagedArray(ArrayClassOf(&elementClass), int32_t(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        ArrayElement<T>(array, int32_t(i)) = values[i];
    return array;
}
ManagedArray* Vector3Array(const std::vector<Vector3>& v) { return ScriptArray(VexelEngine::Vector3_Class, v); }
ManagedArray* Vector2Array(const std::vector<Vector2>& v) { return ScriptArray(VexelEngine::Vector2_Class, v); }
ManagedArray* Color32Array(const std::vector<Color32>& v) { return ScriptArray(VexelEngine::Color32_Class, v); }
ManagedArray* IntArray(const std::vector<int32_t>& v) { return ScriptArray(Int32_Class, v); }

std::vector<Vector3> Vector3s(ManagedArray* array)
{
    std::vector<Vector3> out;
    for (int32_t i = 0; array != nullptr && i < int32_t(array->length); ++i)
        out.push_back(ArrayElement<Vector3>(array, i));
    return out;
}
bool Same(const std::vector<Vector3>& a, const std::vector<Vector3>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}

// The fan: a centre and eight rim points on the edges of a pixel-aligned rectangle of the 16 x 8
// display, in clip space, every triangle from the centre to two neighbouring rim points.
const int32_t kLeft = 2, kBottom = 1, kRight = 14, kTop = 7;
Vector3 ClipPoint(float px, float py) { return Vector3{-1.0f + 2.0f * px / 16.0f, -1.0f + 2.0f * py / 8.0f, 0.0f}; }
std::vector<Vector3> FanVertices()
{
    const float cx = 0.5f * float(kLeft + kRight), cy = 0.5f * float(kBottom + kTop);
    return {ClipPoint(cx, cy),           ClipPoint(kLeft, kBottom), ClipPoint(cx, kBottom), ClipPoint(kRight, kBottom), ClipPoint(kRight, cy),
            ClipPoint(kRight, kTop),     ClipPoint(cx, kTop),       ClipPoint(kLeft, kTop),  ClipPoint(kLeft, cy)};
}
std::vector<int32_t> FanTriangles(int32_t rim)
{
    std::vector<int32_t> triangles;
    for (int32_t i = 1; i <= rim; ++i)
        triangles.insert(triangles.end(), {0, i, i % rim + 1});
    return triangles;
}

class MeshScriptGLES : public glestest::BackEndTest
{
protected:
    void TearDown() override
    {
        if (m_Object != nullptr)
            DestroyObjectHighLevel(m_Object);
        for (InstanceID id : m_Meshes)
            if (Object* mesh = IDToPointer(id))
                Object::DeleteObject(mesh);
        Renderer::UpdatePendingRenderers(true);
        glestest::BackEndTest::TearDown();
    }

    GameObject* m_Object = nullptr;
    std::vector<InstanceID> m_Meshes;
};

TEST_P(MeshScriptGLES, AFanBuiltFromScriptArraysAndGivenToAFilterDraws)
{
    // mesh = new Mesh(); mesh.vertices = ...; mesh.colors32 = ...; mesh.triangles = ...;
    Mesh_Instance* mesh = NewScriptMesh();
    m_Meshes.push_back(Native(mesh).GetInstanceID());
    const std::vector<Vector3> vertices = FanVertices();
    const int32_t count = int32_t(vertices.size());
    VexelEngine::Mesh_set_vertices(mesh, Vector3Array(vertices), nullptr);
    VexelEngine::Mesh_set_colors32(mesh, Color32Array(std::vector<Color32>(size_t(count), Color32{40, 200, 90, 255})), nullptr);
    VexelEngine::Mesh_set_triangles(mesh, IntArray(FanTriangles(count - 1)), nullptr);
    ASSERT_EQ(VexelEngine::Mesh_get_vertexCount(mesh, nullptr), count);
    const VexelEngine::Bounds bounds = VexelEngine::Mesh_get_bounds(mesh, nullptr);
    EXPECT_FLOAT_EQ(bounds.extents.x, 0.75f);  // 6 of the display's 8 half-widths
    EXPECT_FLOAT_EQ(bounds.extents.y, 0.75f);

    // GetComponent<MeshFilter>().mesh = mesh;
    static const char* const kComponents[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    m_Object = &CreateGameObject("Fan", kComponents);
    MeshFilter& filter = *m_Object->QueryComponent<MeshFilter>();
    VexelEngine::MeshFilter_set_mesh(Wrapper<VexelEngine::MeshFilter_Instance>(filter), mesh, nullptr);
    EXPECT_EQ(VexelEngine::MeshFilter_get_sharedMesh(Wrapper<VexelEngine::MeshFilter_Instance>(filter), nullptr), mesh);
    MeshRenderer& renderer = *m_Object->QueryComponent<MeshRenderer>();
    ASSERT_EQ(renderer.GetCachedMesh(), &Native(mesh));

    MakeColorProgram();
    const GLESBuiltinMatrixSlot none[kGLESBuiltinMatrixCount];
    m_Device->SetProgramForDevice(m_Program, nullptr, 1u << kShaderVertex | 1u << kShaderFragment, none);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    channels.Bind(kShaderChannelColor, 1);
    BeginDrawing();
    renderer.Render(0, channels);
    EXPECT_EQ(glestest::g_Errors, 0) << glestest::g_LastError;
    // The fan's triangles tile the rectangle: one flat colour on pixel-aligned edges, exact.
    glestest::ExpectImage("mesh-script-fan", ExpectedScene{16, 8, {0, 0, 0, 255}, {PixelRect{kLeft, kBottom, kRight, kTop, {40, 200, 90, 255}}}},
                          DisplayPixels());
}

INSTANTIATE_TEST_SUITE_P(API, MeshScriptGLES, ::testing::Values(3, 2));

class MeshScriptTest : public RendererTest::RendererFixture
{
protected:
    void TearDown() override
    {
        for (InstanceID id : m_Made)
            if (Object* object = IDToPointer(id))
                Object::DeleteObject(object);
        RendererTest::RendererFixture::TearDown();
    }
    // A five-vertex fan (a square around its centre) with normals, uv and colours.
    Mesh_Instance* MakeFan(const char* name)
    {
        Mesh_Instance* mesh = NewScriptMesh();
        Native(mesh).SetName(name);
        m_Made.push_back(Native(mesh).GetInstanceID());
        VexelEngine::Mesh_set_vertices(mesh, Vector3Array({{0, 0, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}), nullptr);
        VexelEngine::Mesh_set_normals(mesh, Vector3Array(std::vector<Vector3>(5, Vector3{0, 0, -1})), nullptr);
        VexelEngine::Mesh_set_uv(mesh, Vector2Array(std::vector<Vector2>(5, Vector2{0.5f, 0.5f})), nullptr);
        VexelEngine::Mesh_set_colors32(mesh, Color32Array(std::vector<Color32>(5, Color32{1, 2, 3, 4})), nullptr);
        VexelEngine::Mesh_set_triangles(mesh, IntArray(FanTriangles(4)), nullptr);
        return mesh;
    }

    std::vector<InstanceID> m_Made;
};

TEST_F(MeshScriptTest, AnArrayThatDoesNotFitTheMeshIsRefusedAndTheMeshKept)
{
    const std::string sameSize = " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
    struct Case
    {
        const char* what;
        void (*set)(Mesh_Instance*);
        std::string error;
    };
    const Case cases[] = {
        {"three normals", [](Mesh_Instance* m) { VexelEngine::Mesh_set_normals(m, Vector3Array(std::vector<Vector3>(3, Vector3{1, 0, 0})), nullptr); },
         "Mesh.normals" + sameSize},
        {"six uv", [](Mesh_Instance* m) { VexelEngine::Mesh_set_uv(m, Vector2Array(std::vector<Vector2>(6, Vector2{1, 1})), nullptr); }, "Mesh.uv" + sameSize},
        {"four uv2", [](Mesh_Instance* m) { VexelEngine::Mesh_set_uv2(m, Vector2Array(std::vector<Vector2>(4, Vector2{1, 1})), nullptr); },
         "Mesh.uv2" + sameSize},
        {"two colours", [](Mesh_Instance* m) { VexelEngine::Mesh_set_colors32(m, Color32Array(std::vector<Color32>(2, Color32{9, 9, 9, 9})), nullptr); },
         "Mesh.colors" + sameSize},
        {"one tangent",
         [](Mesh_Instance* m) {
             ManagedArray* tangents = NewManagedArray(ArrayClassOf(&VexelEngine::Vector4_Class), 1);
             VexelEngine::Mesh_set_tangents(m, tangents, nullptr);
         },
         "Mesh.tangents" + sameSize},
        {"three vertices under triangles that use five",
         [](Mesh_Instance* m) { VexelEngine::Mesh_set_vertices(m, Vector3Array({{5, 5, 5}, {6, 6, 6}, {7, 7, 7}}), nullptr); },
         "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array."},
    };
    for (const Case& c : cases)
    {
        Mesh_Instance* mesh = MakeFan(c.what);
        const std::vector<Vector3> vertices = Vector3s(VexelEngine::Mesh_get_vertices(mesh, nullptr));
        const std::vector<Vector3> normals = Vector3s(VexelEngine::Mesh_get_normals(mesh, nullptr));
        const uint32_t channels = Native(mesh).GetAvailableChannels();
        const uint32_t indices = Native(mesh).GetSubMesh(0, false).indexCount;
        LogCapture log;
        c.set(mesh);
        const std::vector<LogCapture::Message> messages = log.Messages();
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0].message, c.error) << c.what;
        EXPECT_EQ(messages[0].type, kLogTypeError) << c.what;
        EXPECT_EQ(VexelEngine::Mesh_get_vertexCount(mesh, nullptr), 5) << c.what;
        EXPECT_TRUE(Same(Vector3s(VexelEngine::Mesh_get_vertices(mesh, nullptr)), vertices)) << c.what;
        EXPECT_TRUE(Same(Vector3s(VexelEngine::Mesh_get_normals(mesh, nullptr)), normals)) << c.what;
        EXPECT_EQ(Native(mesh).GetAvailableChannels(), channels) << c.what;
        EXPECT_EQ(Native(mesh).GetSubMesh(0, false).indexCount, indices) << c.what;
    }
}

TEST_F(MeshScriptTest, TheFiltersMeshAndTheRenderersMaterialAreCopiedOnceUnderTheirSourcesNames)
{
    GameObject& gameObject = MakeMeshObject();
    auto* filter = Wrapper<VexelEngine::MeshFilter_Instance>(FilterOf(gameObject));
    auto* renderer = Wrapper<VexelEngine::Renderer_Instance>(RendererOf(gameObject));
    EXPECT_EQ(renderer->klass, &VexelEngine::MeshRenderer_Class);
    Mesh_Instance* shared = MakeFan("Fan");
    Vexel::Material* material = Vexel::Material::CreateMaterial(nullptr, 0);
    material->SetName("Paint");
    m_Made.push_back(material->GetInstanceID());
    VexelEngine::MeshFilter_set_sharedMesh(filter, shared, nullptr);
    VexelEngine::Renderer_set_sharedMaterial(renderer, Wrapper<VexelEngine::Object_Instance>(*material), nullptr);

    LogCapture log;  // edit-mode warnings when the world is not playing
    VexelEngine::Object_Instance* meshCopy = VexelEngine::MeshFilter_get_mesh(filter, nullptr);
    VexelEngine::Object_Instance* materialCopy = VexelEngine::Renderer_get_material(renderer, nullptr);
    ASSERT_NE(meshCopy, nullptr);
    ASSERT_NE(materialCopy, nullptr);
    Object* nativeMesh = ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(meshCopy));
    Object* nativeMaterial = ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(materialCopy));
    ASSERT_NE(nativeMesh, nullptr);
    ASSERT_NE(nativeMaterial, nullptr);
    m_Made.push_back(nativeMesh->GetInstanceID());
    m_Made.push_back(nativeMaterial->GetInstanceID());

    EXPECT_NE(meshCopy, shared);
    EXPECT_EQ(std::string(nativeMesh->GetName()), "Fan Instance");
    EXPECT_EQ(std::string(Native(shared).GetName()), "Fan");
    EXPECT_EQ(VexelEngine::Mesh_get_vertexCount(reinterpret_cast<Mesh_Instance*>(meshCopy), nullptr), 5);
    EXPECT_NE(nativeMaterial, material);
    EXPECT_EQ(std::string(nativeMaterial->GetName()), "Paint (Instance)");
    EXPECT_EQ(std::string(material->GetName()), "Paint");

    // The copies now stand in the filter and the renderer, and asking again makes no new one.
    EXPECT_EQ(VexelEngine::MeshFilter_get_sharedMesh(filter, nullptr), meshCopy);
    EXPECT_EQ(VexelEngine::Renderer_get_sharedMaterial(renderer, nullptr), materialCopy);
    EXPECT_EQ(RendererOf(gameObject).GetCachedMesh(), nativeMesh);
    EXPECT_EQ(VexelEngine::MeshFilter_get_mesh(filter, nullptr), meshCopy);
    EXPECT_EQ(VexelEngine::Renderer_get_material(renderer, nullptr), materialCopy);
    EXPECT_EQ(RendererOf(gameObject).GetMaterialCount(), 1);
}

TEST_F(MeshScriptTest, ScriptCombineRecordsCombineUnderTheirMatricesAndHoldNoDestroyedMesh)
{
    Mesh_Instance* fan = MakeFan("Fan");
    ManagedArray* records = NewManagedArray(ArrayClassOf(&VexelEngine::CombineInstance_Class), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        VexelEngine::CombineInstance& record = ArrayElement<VexelEngine::CombineInstance>(records, i);
        VexelEngine::CombineInstance_set_mesh(&record, fan, nullptr);
        VexelEngine::Matrix4x4 placement{};
        placement.m00 = placement.m11 = placement.m22 = placement.m33 = 1.0f;
        placement.m03 = 10.0f * float(i);  // the second copy 10 along x
        VexelEngine::CombineInstance_set_transform(&record, placement, nullptr);
        EXPECT_EQ(record.m_MeshInstanceID, Native(fan).GetInstanceID());
        EXPECT_EQ(VexelEngine::CombineInstance_get_subMeshIndex(&record, nullptr), 0);
    }
    Mesh_Instance* combined = NewScriptMesh();
    m_Made.push_back(Native(combined).GetInstanceID());
    VexelEngine::Mesh_CombineMeshes_WithMatrices(combined, records, 1, nullptr);
    EXPECT_EQ(VexelEngine::Mesh_get_vertexCount(combined, nullptr), 10);
    const VexelEngine::Bounds bounds = VexelEngine::Mesh_get_bounds(combined, nullptr);
    EXPECT_FLOAT_EQ(bounds.center.x, 5.0f);
    EXPECT_FLOAT_EQ(bounds.extents.x, 6.0f);

    // A record given a destroyed mesh, or none, holds no mesh.
    Mesh_Instance* gone = MakeFan("Gone");
    Object::DeleteObject(&Native(gone));
    VexelEngine::CombineInstance record{};
    VexelEngine::CombineInstance_set_mesh(&record, fan, nullptr);
    VexelEngine::CombineInstance_set_mesh(&record, gone, nullptr);
    EXPECT_EQ(record.m_MeshInstanceID, 0);
    VexelEngine::CombineInstance_set_mesh(&record, fan, nullptr);
    VexelEngine::CombineInstance_set_mesh(&record, nullptr, nullptr);
    EXPECT_EQ(record.m_MeshInstanceID, 0);
}
}
