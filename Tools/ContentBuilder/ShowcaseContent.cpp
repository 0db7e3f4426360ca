#include "Tools/ContentBuilder/ShowcaseContent.h"
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Math/EulerAngles.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/LineRenderer.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/TrailRenderer.h"
#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/ShowcaseServicesContent.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "Tools/ContentBuilder/TexturedShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
// The HUD panel's script lies this far past the showcase's other script assets and files.
constexpr int64_t kGuiScriptPathOffset = 32;
// The particle probe's script follows it.
constexpr int64_t kParticlesScriptPathOffset = 33;
// The animation corner's two scripts follow that.
constexpr int64_t kAnimationScriptPathOffset = 34;
// The playable probe's script follows them.
constexpr int64_t kPlayableScriptPathOffset = 36;
// The particles corner's view script follows it.
constexpr int64_t kCornerViewScriptPathOffset = 37;
// The animation corner's clip sampler, in that room.
constexpr int64_t kAnimationSamplerScriptPathOffset = 40;
// The particles corner's "Fade" poser script.
constexpr int64_t kFadePoserScriptPathOffset = 41;
// The services corner's probe script, past room for the other corners' scripts.
constexpr int64_t kServiceProbeScriptPathOffset = 45;

template<class T>
T* Produce(int classID)
{
    T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking));
    if (object != nullptr)
        object->SetDefaultValues();
    return object;
}

Texture2D* MakeClampedTexture(const char* name, int size, int format)
{
    Texture2D* texture = Produce<Texture2D>(Texture2D::kClassID);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    if (!texture->InitTexture(size, size, format, 0) || texture->GetTextureData() == nullptr)
    {
        DestroyObjectHighLevel(texture);
        return nullptr;
    }
    texture->GetSettings().m_WrapMode = 1;
    return texture;
}

// The image's file: its bytes in a text asset named as its quad; null when it cannot be made.
TextAsset* MakeImageFile(Showcase::ObjectKind image)
{
    using namespace Showcase;
    std::vector<uint8_t> bytes;
    if (!EncodeImage(image, bytes))
        return nullptr;
    TextAsset* file = Produce<TextAsset>(kClassID_TextAsset);
    if (file == nullptr)
        return nullptr;
    file->SetName(Find(image).name);
    file->AssignScript(EngineString(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return file;
}

// A unit cube whose faces are grids of kCubeGrid x kCubeGrid quads, the checker once across each
// face: positions and texture coordinates between the channels' extremes, which compression
// quantises (the extremes themselves it keeps exactly).
Mesh* MakeGridCube()
{
    using Showcase::kCubeGrid;
    Mesh* mesh = Produce<Mesh>(Mesh::kClassID);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName("Compressed Cube");
    struct Face { Vector3f normal, u, v; };
    const Face faces[6] = {{{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> triangles;
    for (const Face& face : faces)
    {
        const uint32_t first = uint32_t(positions.size());
        for (int j = 0; j <= kCubeGrid; ++j)
            for (int i = 0; i <= kCubeGrid; ++i)
            {
                const float a = float(i) / float(kCubeGrid), b = float(j) / float(kCubeGrid);
                positions.push_back(face.normal * 0.5f + face.u * (a - 0.5f) + face.v * (b - 0.5f));
                normals.push_back(face.normal);
                uvs.push_back(Vector2f(a, b));
            }
        for (int j = 0; j < kCubeGrid; ++j)
            for (int i = 0; i < kCubeGrid; ++i)
            {
                const uint32_t c = first + uint32_t(j * (kCubeGrid + 1) + i), row = uint32_t(kCubeGrid + 1);
                triangles.insert(triangles.end(), {c, c + row + 1, c + 1, c, c + row, c + row + 1});
            }
    }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    mesh->SetUVs(0, &uvs[0].x, 2, uint32_t(uvs.size()));
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    mesh->RecalculateBounds();
    return mesh;
}

// The two-bone bar: three columns of two vertices, the bones' bind poses at the origin and the joint.
Mesh* MakeBarMesh()
{
    using namespace Showcase;
    Mesh* mesh = Produce<Mesh>(Mesh::kClassID);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetName("Skinned Bar");
    std::vector<Vector3f> positions;
    std::vector<BoneInfluence> influences;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
        {
            positions.push_back(Vector3f(kBarSegment * float(c), kBarHeight * (float(r) - 0.5f), 0.0f));
            BoneInfluence influence{};
            influence.boneIndex[0] = c == 2 ? 1 : 0;
            influence.weight[0] = c == 1 ? 0.5f : 1.0f;
            influence.boneIndex[1] = 1;
            influence.weight[1] = c == 1 ? 0.5f : 0.0f;
            influences.push_back(influence);
        }
    std::vector<uint32_t> triangles;
    for (uint32_t c = 0; c < 2; ++c)
    {
        const uint32_t b = 2 * c;
        triangles.insert(triangles.end(), {b, b + 3, b + 2, b, b + 1, b + 3});
    }
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetIdentity();
    bindPoses[1].SetTranslate(Vector3f(-kBarSegment, 0.0f, 0.0f));
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetTriangles(triangles.data(), uint32_t(triangles.size()), 0);
    mesh->SetBoneWeights(influences.data(), uint32_t(influences.size()));
    mesh->SetBindPoses(bindPoses, 2);
    mesh->RecalculateBounds();
    return mesh;
}
}

ShowcaseContent::~ShowcaseContent()
{
    for (Object* asset : m_Assets)
        DestroyObjectHighLevel(asset);
}

bool ShowcaseContent::AddAssets(SerializedFileWriter& writer, ContentIdentifiers& identifiers, int64_t pathID,
                                Vexel::Material& checkerMaterial, bool compressMesh)
{
    using namespace Showcase;
    m_CheckerMaterial = &checkerMaterial;
    m_QuadMesh = identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinQuadMeshPathID);
    m_SpriteMaterial = identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kSpritesDefaultMaterialPathID);

    // The cube, quantised by the compression level when written.
    if ((m_CubeMesh = MakeGridCube()) == nullptr)
        return false;
    m_Assets.push_back(m_CubeMesh);
    m_CubeMesh->m_MeshCompression = compressMesh ? kCubeCompression : 0;
    writer.AddObject(*m_CubeMesh, pathID++);

    // The packed texture and its alpha texture, both repeating the rectangle's edge around it.
    if ((m_Atlas = MakeClampedTexture("Sprite Atlas", kAtlasSize, kTexFormatRGBA32)) == nullptr)
        return false;
    m_Assets.push_back(m_Atlas);
    if ((m_AtlasAlpha = MakeClampedTexture("Sprite Atlas Alpha", kAtlasSize, kTexFormatRGB24)) == nullptr)
        return false;
    m_Assets.push_back(m_AtlasAlpha);
    uint8_t* rgba = m_Atlas->GetTextureData()->GetData().data();
    uint8_t* alpha = m_AtlasAlpha->GetTextureData()->GetData().data();
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x)
        {
            const int sx = std::clamp(x - kSpriteRect[0], 0, kSpriteRect[2] - 1), sy = std::clamp(y - kSpriteRect[1], 0, kSpriteRect[2] - 1);
            const ColorRGBA32 c = AtlasTexel(sx, sy);
            uint8_t* p = rgba + (y * kAtlasSize + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
            std::fill_n(alpha + (y * kAtlasSize + x) * 3, 3, SpriteAlpha(sx, sy));
        }
    writer.AddObject(*m_Atlas, pathID++);
    writer.AddObject(*m_AtlasAlpha, pathID++);

    // The sprite: a quad about its centre over the packed rectangle.
    if ((m_Sprite = Produce<Sprite>(Sprite::kClassID)) == nullptr)
        return false;
    m_Assets.push_back(m_Sprite);
    m_Sprite->SetName("Tinted Sprite");
    const float size = float(kSpriteRect[2]), half = 0.5f * size / kSpritePixelsPerUnit;
    m_Sprite->m_Rect = Rectf(float(kSpriteRect[0]), float(kSpriteRect[1]), size, size);
    m_Sprite->m_PixelsToUnits = kSpritePixelsPerUnit;
    SpriteRenderData& data = m_Sprite->GetSpriteRenderData();
    data.texture = m_Atlas->GetInstanceID();
    data.alphaTexture = m_AtlasAlpha->GetInstanceID();
    data.textureRect = m_Sprite->m_Rect;
    data.settingsRaw = kSpritePacked | kSpritePackingRectangle;
    data.uvTransform = Vector4f(kSpritePixelsPerUnit, float(kSpriteRect[0]) + 0.5f * size, kSpritePixelsPerUnit,
                                float(kSpriteRect[1]) + 0.5f * size);
    SharedSpriteRenderData& mesh = data.UnshareData();
    for (const Vector3f& p : {Vector3f(-half, -half, 0.0f), Vector3f(half, -half, 0.0f), Vector3f(half, half, 0.0f), Vector3f(-half, half, 0.0f)})
        mesh.vertices.push_back(SpriteVertex{p, Vector2f(0.0f, 0.0f)});
    for (uint16_t index : {0, 2, 1, 0, 3, 2})
        mesh.indices.push_back(index);
    writer.AddObject(*m_Sprite, pathID++);

    m_LineMaterial = MakeContentMaterial("Line Material", identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID),
                                         {{"_Color", kLineColor}}, {});
    if (m_LineMaterial == nullptr)
        return false;
    m_Assets.push_back(m_LineMaterial);
    writer.AddObject(*m_LineMaterial, pathID++);

    RenderTexture* target = Produce<RenderTexture>(RenderTexture::kClassID);
    if ((m_RenderTexture = target) == nullptr)
        return false;
    m_Assets.push_back(target);
    target->SetName("Camera Texture");
    target->SetWidth(kTextureSize);
    target->SetHeight(kTextureSize);
    target->GetSettings().m_WrapMode = 1;
    writer.AddObject(*target, pathID++);
    m_TextureQuadMaterial = MakeContentMaterial("Camera Texture Material",
                                                identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitTexturedShaderPathID),
                                                {{"_Color", ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f)}}, {{"_MainTex", target->GetInstanceID()}});
    if (m_TextureQuadMaterial == nullptr)
        return false;
    m_Assets.push_back(m_TextureQuadMaterial);
    writer.AddObject(*m_TextureQuadMaterial, pathID++);

    m_TrailMaterial = MakeContentMaterial("Trail Material", identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID),
                                          {{"_Color", kTrailColor}}, {});
    if (m_TrailMaterial == nullptr)
        return false;
    m_Assets.push_back(m_TrailMaterial);
    writer.AddObject(*m_TrailMaterial, pathID++);

    if ((m_BarMesh = MakeBarMesh()) == nullptr)
        return false;
    m_Assets.push_back(m_BarMesh);
    writer.AddObject(*m_BarMesh, pathID++);
    m_BarMaterial = MakeContentMaterial("Bar Material", identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID),
                                        {{"_Color", kBarColor}}, {});
    if (m_BarMaterial == nullptr)
        return false;
    m_Assets.push_back(m_BarMaterial);
    writer.AddObject(*m_BarMaterial, pathID++);

    // The decoded images' placeholders and materials: Driven.ImageLoader decodes into the texture.
    for (int i = 0; i < 2; ++i)
    {
        Texture2D* placeholder = MakeClampedTexture(i == 0 ? "PNG Placeholder" : "JPEG Placeholder", 2, kTexFormatRGBA32);
        if (placeholder == nullptr)
            return false;
        m_Assets.push_back(placeholder);
        std::fill(placeholder->GetTextureData()->GetData().begin(), placeholder->GetTextureData()->GetData().end(), uint8_t(255));
        writer.AddObject(*placeholder, pathID++);
        m_ImageMaterials[i] = MakeContentMaterial(i == 0 ? "PNG Material" : "JPEG Material",
                                                  identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitTexturedShaderPathID),
                                                  {{"_Color", ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f)}}, {{"_MainTex", placeholder->GetInstanceID()}});
        if (m_ImageMaterials[i] == nullptr)
            return false;
        m_Assets.push_back(m_ImageMaterials[i]);
        writer.AddObject(*m_ImageMaterials[i], pathID++);
    }

    // The non-power-of-two texture with its mip levels, and its material.
    Texture2D* npot = Produce<Texture2D>(Texture2D::kClassID);
    if (npot == nullptr)
        return false;
    m_Assets.push_back(npot);
    npot->SetName("NPOT Texture");
    if (!npot->InitTexture(kNpotWidth, kNpotHeight, kTexFormatRGBA32, Texture2D::kMipMapsWanted) || npot->GetTextureData() == nullptr)
        return false;
    uint8_t* texels = npot->GetTextureData()->GetData().data();
    for (int y = 0; y < kNpotHeight; ++y)
        for (int x = 0; x < kNpotWidth; ++x)
        {
            const ColorRGBA32 c = NpotTexel(x, y);
            uint8_t* p = texels + (size_t(y) * kNpotWidth + x) * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    CreateMipMaps(texels, kNpotWidth, kNpotHeight, 1, kTexFormatRGBA32);
    npot->GetSettings().m_FilterMode = 0;
    npot->GetSettings().m_WrapMode = 1;
    writer.AddObject(*npot, pathID++);
    m_NpotMaterial = MakeContentMaterial("NPOT Material", identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitTexturedShaderPathID),
                                         {{"_Color", ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f)}}, {{"_MainTex", npot->GetInstanceID()}});
    if (m_NpotMaterial == nullptr)
        return false;
    m_Assets.push_back(m_NpotMaterial);
    writer.AddObject(*m_NpotMaterial, pathID++);
    return m_Particles.AddAssets(writer, identifiers) && m_Animation.AddAssets(writer);
}

bool ShowcaseContent::MakeScripts(ContentIdentifiers& identifiers, const char* file, int64_t firstPathID)
{
    for (const char* className : Showcase::kScriptClasses)
    {
        Object* script = MakeScript("Driven", className, kDrivenScriptAssembly);
        if (script == nullptr)
            return false;
        m_Assets.push_back(script);
        m_Scripts.push_back(script);
    }
    if (!m_Gui.MakeScript(m_Assets) || !m_Particles.MakeScript(m_Assets) || !m_Animation.MakeAssets(identifiers, "sharedassets0.assets") ||
        !m_Playable.MakeScript(m_Assets))
        return false;
    if ((m_ServiceProbeScript = MakeScript("Driven", ShowcaseServices::kProbeScriptClass, kDrivenScriptAssembly)) == nullptr)
        return false;
    m_Assets.push_back(m_ServiceProbeScript);
    int64_t pathID = firstPathID + int64_t(m_Scripts.size());
    for (int i = 0; i < 2; ++i)
    {
        if ((m_ImageFiles[i] = MakeImageFile(i == 0 ? Showcase::kPngQuad : Showcase::kJpegQuad)) == nullptr)
            return false;
        m_Assets.push_back(m_ImageFiles[i]);
        // The resource manager's entries refer to them where the global managers' assets hold them.
        identifiers.SetObjectLocation(m_ImageFiles[i]->GetInstanceID(), file, pathID++);
    }
    return m_Physics.MakeScripts();
}

bool ShowcaseContent::FillResources(Object& manager) const
{
    ResourceManager* resources = dynamic_pptr_cast<ResourceManager>(&manager);
    if (resources == nullptr)
        return false;
    for (const Object* file : m_ImageFiles)
    {
        // The table holds its paths in lower case, as lookups compare them.
        std::string path = static_cast<const TextAsset*>(file)->GetName();
        for (char& c : path)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        resources->AddResource(path.c_str(), file->GetInstanceID());
    }
    m_Animation.FillResources(manager);
    return true;
}

void ShowcaseContent::AddScripts(SerializedFileWriter& writer, PreloadData& preload, int64_t firstPathID)
{
    for (Object* script : m_Scripts)
    {
        preload.m_Assets.push_back(PPtr<Object>(script));
        writer.AddObject(*script, firstPathID++);
    }
    for (Object* file : m_ImageFiles)
        writer.AddObject(*file, firstPathID++);
    m_Physics.AddScripts(writer, preload, firstPathID);
    m_Gui.AddScript(writer, preload, firstPathID + kGuiScriptPathOffset);
    m_Particles.AddScript(writer, preload, firstPathID + kParticlesScriptPathOffset, firstPathID + kCornerViewScriptPathOffset);
    m_Particles.AddFadeScript(writer, preload, firstPathID + kFadePoserScriptPathOffset);
    m_Animation.AddScripts(writer, preload, firstPathID + kAnimationScriptPathOffset, firstPathID + kAnimationSamplerScriptPathOffset);
    m_Playable.AddScript(writer, preload, firstPathID + kPlayableScriptPathOffset);
    if (m_ServiceProbeScript != nullptr)
    {
        preload.m_Assets.push_back(PPtr<Object>(m_ServiceProbeScript));
        writer.AddObject(*m_ServiceProbeScript, firstPathID + kServiceProbeScriptPathOffset);
    }
}

bool ShowcaseContent::AddToFirstLevel(GameObject& cameraObject, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    using namespace Showcase;
    if (m_Scripts.size() != kScriptCount)
        return false;
    m_LevelObjects = &levelObjects;
    Camera* camera = cameraObject.QueryComponent<Camera>();
    if (camera == nullptr)
        return false;
    cameraObject.GetTransform().SetLocalPosition(kCameraPosition);
    camera->SetClearFlags(Camera::kClearSolidColor);
    camera->SetBackgroundColor(kBackground);
    camera->SetOrthographic(false);
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    for (const Placement& placement : kObjects)
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags(placement.name, true, 0, kTransformOnly);
        roots.push_back(&gameObject);
        levelObjects.push_back(&gameObject);
        Transform& transform = gameObject.GetTransform();
        transform.SetLocalPosition(placement.position);
        transform.SetLocalRotation(EulerToQuaternion(placement.eulerDegrees * kRadiansPerDegree, kOrderZXY));
        transform.SetLocalScale(Vector3f(placement.scale, placement.scale, placement.scale));
        if (!AddObject(placement, gameObject))
            return false;
    }
    // Beside the drawn objects, and not among them: it changes no frame.
    GameObject& fetcher = CreateGameObjectWithHideFlags(kWebFetcherName, true, 0, kTransformOnly);
    roots.push_back(&fetcher);
    levelObjects.push_back(&fetcher);
    if (AddScriptComponent(fetcher, *m_Scripts[kWebFetcherScript]) == nullptr)
        return false;
    // The services corner: its probe draws nothing either.
    GameObject& serviceProbe = CreateGameObjectWithHideFlags(ShowcaseServices::kProbeObjectName, true, 0, kTransformOnly);
    roots.push_back(&serviceProbe);
    levelObjects.push_back(&serviceProbe);
    serviceProbe.GetTransform().SetLocalPosition(ShowcaseServices::kCorner);
    if (m_ServiceProbeScript == nullptr || AddScriptComponent(serviceProbe, *m_ServiceProbeScript) == nullptr)
        return false;
    Texture* checker = m_CheckerMaterial->GetTexture(PropertyNameToID("_MainTex"));
    return checker != nullptr && m_Physics.AddToFirstLevel(cameraObject, levelObjects, roots) &&
           m_Gui.AddToFirstLevel(cameraObject, checker->GetInstanceID(), levelObjects, roots) && m_Particles.AddToFirstLevel(cameraObject, levelObjects, roots) &&
           m_Animation.AddToFirstLevel(levelObjects, roots) && m_Playable.AddToFirstLevel(levelObjects, roots);
}

bool ShowcaseContent::AddObject(const Showcase::Placement& placement, GameObject& gameObject)
{
    using namespace Showcase;
    switch (placement.kind)
    {
        case kPngQuad:
        case kJpegQuad:
        {
            MeshFilter* filter = static_cast<MeshFilter*>(AddComponentByName(gameObject, "MeshFilter", nullptr));
            MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentByName(gameObject, "MeshRenderer", nullptr));
            if (filter == nullptr || renderer == nullptr || AddScriptComponent(gameObject, *m_Scripts[kImageLoaderScript]) == nullptr)
                return false;
            gameObject.SetLayer(kTextureQuadLayer);
            filter->SetSharedMesh(m_QuadMesh);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(m_ImageMaterials[placement.kind == kPngQuad ? 0 : 1]->GetInstanceID(), 0);
            return true;
        }
        case kNpotQuad:
        {
            MeshFilter* filter = static_cast<MeshFilter*>(AddComponentByName(gameObject, "MeshFilter", nullptr));
            MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentByName(gameObject, "MeshRenderer", nullptr));
            if (filter == nullptr || renderer == nullptr)
                return false;
            gameObject.SetLayer(kTextureQuadLayer);
            gameObject.GetTransform().SetLocalScale(kNpotQuadScale);
            filter->SetSharedMesh(m_QuadMesh);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(m_NpotMaterial->GetInstanceID(), 0);
            return true;
        }
        case kTextureQuad:
            gameObject.SetLayer(kTextureQuadLayer);
            [[fallthrough]];
        case kCheckerQuad:
        case kCompressedCube:
        {
            MeshFilter* filter = static_cast<MeshFilter*>(AddComponentByName(gameObject, "MeshFilter", nullptr));
            MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentByName(gameObject, "MeshRenderer", nullptr));
            if (filter == nullptr || renderer == nullptr)
                return false;
            filter->SetSharedMesh(placement.kind == kCompressedCube ? m_CubeMesh->GetInstanceID() : m_QuadMesh);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial((placement.kind == kTextureQuad ? m_TextureQuadMaterial : m_CheckerMaterial)->GetInstanceID(), 0);
            return true;
        }
        case kTintedSprite:
        {
            SpriteRenderer* renderer = static_cast<SpriteRenderer*>(AddComponentByName(gameObject, "SpriteRenderer", nullptr));
            if (renderer == nullptr)
                return false;
            renderer->SetSprite(m_Sprite->GetInstanceID());
            renderer->SetColor(kSpriteTint);
            renderer->SetFlipX(kSpriteFlipX);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(m_SpriteMaterial, 0);
            return true;
        }
        case kLine:
        {
            LineRenderer* line = static_cast<LineRenderer*>(AddComponentByName(gameObject, "LineRenderer", nullptr));
            if (line == nullptr)
                return false;
            line->SetUseWorldSpace(true);
            line->SetPositions(kLinePoints, uint32_t(std::size(kLinePoints)));
            line->SetWidth(kLineWidth, kLineWidth);
            line->SetColors(ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255));
            line->SetMaterialCount(1);
            line->SetMaterial(m_LineMaterial->GetInstanceID(), 0);
            return true;
        }
        case kTextureCamera:
        {
            Camera* camera = static_cast<Camera*>(AddComponentByName(gameObject, "Camera", nullptr));
            if (camera == nullptr)
                return false;
            camera->SetClearFlags(Camera::kClearSolidColor);
            camera->SetBackgroundColor(kTextureBackground);
            camera->SetOrthographic(false);
            camera->SetFieldOfView(kTextureCameraFieldOfView);
            camera->SetDepth(-1.0f);
            camera->SetCullingMask(~(1u << kTextureQuadLayer));
            camera->SetTargetTexture(m_RenderTexture, nullptr, nullptr);
            return true;
        }
        case kTrail:
        {
            TrailRenderer* trail = static_cast<TrailRenderer*>(AddComponentByName(gameObject, "TrailRenderer", nullptr));
            if (trail == nullptr || AddScriptComponent(gameObject, *m_Scripts[kCircleMoverScript]) == nullptr)
                return false;
            trail->m_Time = kTrailTime;
            trail->m_MinVertexDistance = kTrailMinVertexDistance;
            trail->SetWidth(kTrailWidth, kTrailWidth);
            for (ColorRGBA32& key : trail->m_Colors.keys)
                key = ColorRGBA32(255, 255, 255, 255);
            trail->SetMaterialCount(1);
            trail->SetMaterial(m_TrailMaterial->GetInstanceID(), 0);
            // Where the script puts it at the first frame: the trail starts there.
            gameObject.GetTransform().SetLocalPosition(placement.position + Vector3f(kTrailRadius, 0.0f, 0.0f));
            return true;
        }
        case kSkinnedBar:
        {
            SkinnedMeshRenderer* renderer = static_cast<SkinnedMeshRenderer*>(AddComponentByName(gameObject, "SkinnedMeshRenderer", nullptr));
            if (renderer == nullptr)
                return false;
            static const char* const kTransformOnly[] = {"Transform", nullptr};
            GameObject& first = CreateGameObjectWithHideFlags("Bar Bone 0", true, 0, kTransformOnly);
            first.GetTransform().SetParent(gameObject.GetTransformPtr());
            first.GetTransform().SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
            GameObject& second = CreateGameObjectWithHideFlags("Bar Bone 1", true, 0, kTransformOnly);
            second.GetTransform().SetParent(first.GetTransformPtr());
            second.GetTransform().SetLocalPosition(Vector3f(kBarSegment, 0.0f, 0.0f));
            if (AddScriptComponent(second, *m_Scripts[kBoneTurnerScript]) == nullptr)
                return false;
            m_LevelObjects->push_back(&first);
            m_LevelObjects->push_back(&second);
            dynamic_array<InstanceID> bones(kMemTempAlloc);
            bones.push_back(first.GetTransform().GetInstanceID());
            bones.push_back(second.GetTransform().GetInstanceID());
            renderer->SetBones(bones);
            renderer->SetRootBone(first.GetTransform().GetInstanceID());
            renderer->SetMesh(m_BarMesh);
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(m_BarMaterial->GetInstanceID(), 0);
            return true;
        }
        case kObjectKindCount:
            break;
    }
    return false;
}
