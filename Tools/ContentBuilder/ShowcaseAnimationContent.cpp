#include "Tools/ContentBuilder/ShowcaseAnimationContent.h"
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Clip.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/MeshContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
using namespace ShowcaseAnimation;

// After the clips: the two sprites, their textures, then the glider's, the flag's and the mark's materials.
constexpr int64_t kSpriteAPathID = kFirstAssetPathID + kClipCount;
constexpr int64_t kSpriteTexturePathID = kSpriteAPathID + 2;
constexpr int64_t kMaterialPathID = kSpriteTexturePathID + 2;

template<class T>
T* Produce(int classID)
{
    T* object = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kRegisterLocking));
    if (object != nullptr)
        object->SetDefaultValues();
    return object;
}

std::string ResourcePath(const char* clipName)
{
    std::string path = std::string(kResourceFolder) + "/" + clipName;
    for (char& c : path)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

// A stepped key: it holds its value until the next one.
KeyframeTpl<float> Step(float time, float value)
{
    KeyframeTpl<float> key(time, value);
    key.inSlope = key.outSlope = std::numeric_limits<float>::infinity();
    return key;
}

FloatCurve SteppedCurve(const char* path, const char* attribute, int classID, float offTime)
{
    FloatCurve curve;
    curve.path = path;
    curve.attribute = attribute;
    curve.classID = classID;
    curve.curve.GetKeys().push_back(Step(0.0f, 1.0f));
    curve.curve.GetKeys().push_back(Step(offTime, 0.0f));
    return curve;
}

void FillGlide(AnimationClipStoredFields& stored, Object& loggerScript, Object& spriteA, Object& spriteB)
{
    // Along x through kGlideX, each key's slopes the secants to its neighbours.
    Vector3Curve position;
    const float step = kGlideDuration / 2.0f;
    for (int i = 0; i < 3; ++i)
    {
        KeyframeTpl<Vector3f> key(step * float(i), Vector3f(kGlideX[i], 0.0f, 0.0f));
        const float in = i > 0 ? (kGlideX[i] - kGlideX[i - 1]) / step : (kGlideX[1] - kGlideX[0]) / step;
        const float out = i < 2 ? (kGlideX[i + 1] - kGlideX[i]) / step : in;
        key.inSlope = Vector3f(in, 0.0f, 0.0f);
        key.outSlope = Vector3f(out, 0.0f, 0.0f);
        position.curve.GetKeys().push_back(key);
    }
    stored.m_PositionCurves.push_back(position);

    FloatCurve color;
    color.attribute = "material._Color.r";
    color.classID = kClassID_MeshRenderer;
    const float slope = (kColorTo - kColorFrom) / kGlideDuration;
    for (const auto& [time, value] : {std::pair(0.0f, kColorFrom), std::pair(kGlideDuration, kColorTo)})
    {
        KeyframeTpl<float> key(time, value);
        key.inSlope = key.outSlope = slope;
        color.curve.GetKeys().push_back(key);
    }
    stored.m_FloatCurves.push_back(color);
    stored.m_FloatCurves.push_back(SteppedCurve(kFlagName, "m_IsActive", kClassID_GameObject, kSwitchOffTime));
    FloatCurve enabled = SteppedCurve("", "m_Enabled", kClassID_MonoBehaviour, kSwitchOffTime);
    enabled.script = PPtr<MonoScript>(loggerScript.GetInstanceID());
    stored.m_FloatCurves.push_back(enabled);

    PPtrCurve sprite;
    sprite.path = kMarkName;
    sprite.attribute = "m_Sprite";
    sprite.classID = kClassID_SpriteRenderer;
    for (const auto& [time, target] : {std::pair(0.0f, &spriteA), std::pair(kSpriteSwitchTime, &spriteB)})
    {
        PPtrKeyframe key;
        key.time = time;
        key.value = PPtr<Object>(target);
        sprite.curve.push_back(key);
    }
    stored.m_PPtrCurves.push_back(sprite);

    for (const GlideEvent& glide : kGlideEvents)
    {
        AnimationEvent event;
        event.time = glide.event.time;
        event.functionName = glide.event.functionName;
        event.data = glide.event.stringParameter;
        event.floatParameter = glide.event.floatParameter;
        event.intParameter = glide.event.intParameter;
        if (glide.event.objectName != nullptr)
            event.objectReferenceParameter = PPtr<Object>(std::strcmp(glide.event.objectName, kSpriteA) == 0 ? &spriteA : &spriteB);
        stored.m_Events.push_back(event);
    }
}

// A quarter turn about z: the half angle's sine and cosine at the end.
void FillTurn(AnimationClipStoredFields& stored)
{
    QuaternionCurve turn;
    const float half = 0.25f * 3.14159265358979f;
    turn.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
    turn.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(kTurnDuration, Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half))));
    stored.m_RotationCurves.push_back(turn);
}

uint32_t FloatWord(float value)
{
    uint32_t word;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

template<class T>
void FillArray(uint32_t& count, kinetra::OffsetPtr<T>& data, const std::vector<T>& values, kinetra::memory::Allocator& allocator)
{
    kinetra::ResizeOffsetPtrArray(count, data, uint32_t(values.size()), allocator);
    for (size_t i = 0; i < values.size(); ++i)
        data[i] = values[i];
}

// A muscle clip of one curve in each store: a streamed ramp from 0 to 1 over the clip, a dense
// blink sampled at the clip's rate (open, shut in the middle, open) and a constant.
void FillBlink(AnimationClipStoredFields& stored)
{
    using namespace kinetra;
    MuscleClipBlob& blob = stored.m_MuscleClip;
    memory::ChainedAllocator& allocator = blob.GetAllocator();
    ClipMuscleConstant& muscle = blob.GetOrCreateRecord();
    muscle.m_StartTime = 0.0f;
    muscle.m_StopTime = kBlinkDuration;
    muscle.m_LoopTime = true;
    kinetra::Clip* clip = NewBlobRecord<kinetra::Clip>(allocator);
    muscle.m_Clip = clip;

    // One key at 0 (value u / duration), then the closing frame.
    const std::vector<uint32_t> stream = {FloatWord(0.0f), 1u, 0u, FloatWord(0.0f), FloatWord(0.0f), FloatWord(1.0f / kBlinkDuration),
                                          FloatWord(0.0f), FloatWord(std::numeric_limits<float>::infinity()), 0u};
    FillArray(clip->m_StreamedClip.dataSize, clip->m_StreamedClip.data, stream, allocator);
    clip->m_StreamedClip.curveCount = 1;

    DenseClip& dense = clip->m_DenseClip;
    dense.m_FrameCount = kBlinkDenseFrames;
    dense.m_CurveCount = 1;
    dense.m_SampleRate = kBlink.sampleRate;
    dense.m_BeginTime = 0.0f;
    std::vector<float> samples;
    for (int f = 0; f < kBlinkDenseFrames; ++f)
        samples.push_back(std::fabs(2.0f * float(f) / float(kBlinkDenseFrames - 1) - 1.0f));
    FillArray(dense.m_SampleArraySize, dense.m_SampleArray, samples, allocator);
    FillArray(clip->m_ConstantClip.dataSize, clip->m_ConstantClip.data, std::vector<float>{1.0f}, allocator);

    // The blob's bytes: every piece at its alignment from a 16-aligned start, as a reader lays them.
    uint64_t at = 0;
    auto add = [&at](uint64_t size, uint64_t alignment) {
        if (size != 0)
            at = (at + alignment - 1) / alignment * alignment + size;
    };
    add(sizeof(ClipMuscleConstant), 16);
    add(sizeof(kinetra::Clip), 8);
    add(4 * uint64_t(stream.size()), 4);
    add(4 * uint64_t(samples.size()), 4);
    add(4, 4);
    add(sizeof(ValueArrayConstant), 8);
    blob.SetStoredSize(uint32_t(at));
}

// A flat texture of kSpriteTexels square in one colour, clamped.
Texture2D* MakeFlatTexture(const char* name, const ColorRGBA32& color)
{
    Texture2D* texture = Produce<Texture2D>(Texture2D::kClassID);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    if (!texture->InitTexture(kSpriteTexels, kSpriteTexels, kTexFormatRGBA32, 0) || texture->GetTextureData() == nullptr)
    {
        DestroyObjectHighLevel(texture);
        return nullptr;
    }
    texture->GetSettings().m_WrapMode = 1;
    uint8_t* texels = texture->GetTextureData()->GetData().data();
    for (int i = 0; i < kSpriteTexels * kSpriteTexels; ++i)
    {
        texels[i * 4 + 0] = color.r;
        texels[i * 4 + 1] = color.g;
        texels[i * 4 + 2] = color.b;
        texels[i * 4 + 3] = color.a;
    }
    return texture;
}

// A sprite over the whole of its texture, kSpriteSize wide about its centre.
Sprite* MakeSprite(const char* name, const Texture2D& texture)
{
    Sprite* sprite = Produce<Sprite>(kClassID_Sprite);
    if (sprite == nullptr)
        return nullptr;
    sprite->SetName(name);
    const float texels = float(kSpriteTexels), pixelsPerUnit = texels / kSpriteSize, half = 0.5f * kSpriteSize;
    sprite->m_Rect = Rectf(0.0f, 0.0f, texels, texels);
    sprite->m_PixelsToUnits = pixelsPerUnit;
    SpriteRenderData& data = sprite->GetSpriteRenderData();
    data.texture = texture.GetInstanceID();
    data.textureRect = sprite->m_Rect;
    data.uvTransform = Vector4f(pixelsPerUnit, 0.5f * texels, pixelsPerUnit, 0.5f * texels);
    SharedSpriteRenderData& mesh = data.UnshareData();
    for (const Vector3f& p : {Vector3f(-half, -half, 0.0f), Vector3f(half, -half, 0.0f), Vector3f(half, half, 0.0f), Vector3f(-half, half, 0.0f)})
        mesh.vertices.push_back(SpriteVertex{p, Vector2f(0.0f, 0.0f)});
    for (uint16_t index : {0, 2, 1, 0, 3, 2})
        mesh.indices.push_back(index);
    return sprite;
}

// The built-in cube with a material of its own.
bool AddCube(GameObject& gameObject, InstanceID mesh, const Object& material)
{
    MeshFilter* filter = static_cast<MeshFilter*>(AddComponentByName(gameObject, "MeshFilter", nullptr));
    MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentByName(gameObject, "MeshRenderer", nullptr));
    if (filter == nullptr || renderer == nullptr)
        return false;
    filter->SetSharedMesh(mesh);
    renderer->SetMaterial(material.GetInstanceID(), 0);
    return true;
}

GameObject& AddChild(const char* name, Transform* parent, const Vector3f& position, std::vector<GameObject*>& levelObjects)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& child = CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
    levelObjects.push_back(&child);
    if (parent != nullptr)
        child.GetTransform().SetParent(parent, Transform::kNoSetParentOptions);
    child.GetTransform().SetLocalPosition(position);
    return child;
}
}

ShowcaseAnimationContent::~ShowcaseAnimationContent()
{
    for (Object* object : m_Owned)
        DestroyObjectHighLevel(object);
}

bool ShowcaseAnimationContent::MakeAssets(ContentIdentifiers& identifiers, const char* sharedAssets)
{
    if ((m_ProbeScript = ::MakeScript("Driven", kProbeScriptClass, kDrivenScriptAssembly)) == nullptr)
        return false;
    m_Owned.push_back(m_ProbeScript);
    if ((m_LoggerScript = ::MakeScript("Driven", kLoggerScriptClass, kDrivenScriptAssembly)) == nullptr)
        return false;
    m_Owned.push_back(m_LoggerScript);
    if ((m_SamplerScript = ::MakeScript("Driven", kSamplerScriptClass, kDrivenScriptAssembly)) == nullptr)
        return false;
    m_Owned.push_back(m_SamplerScript);
    m_CubeMesh = identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kBuiltinCubeMeshPathID);
    m_UnlitColorShader = identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kUnlitColorShaderPathID);
    m_SpriteShader = identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kSpritesDefaultShaderPathID);
    for (int i = 0; i < kClipCount; ++i)
    {
        AnimationClip* clip = Produce<AnimationClip>(kClassID_AnimationClip);
        if ((m_Clips[i] = clip) == nullptr)
            return false;
        m_Owned.push_back(clip);
        clip->SetName(kClips[i]->name);
        identifiers.SetObjectLocation(clip->GetInstanceID(), sharedAssets, kFirstAssetPathID + i);
    }
    return true;
}

void ShowcaseAnimationContent::FillResources(Object& manager) const
{
    ResourceManager* resources = dynamic_pptr_cast<ResourceManager>(&manager);
    if (resources == nullptr)
        return;
    for (int i = 0; i < kClipCount; ++i)
        if (m_Clips[i] != nullptr)
            resources->AddResource(ResourcePath(kClips[i]->name).c_str(), m_Clips[i]->GetInstanceID());
}

void ShowcaseAnimationContent::AddScripts(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID, int64_t samplerPathID)
{
    const std::pair<Object*, int64_t> scripts[] = {{m_ProbeScript, pathID}, {m_LoggerScript, pathID + 1}, {m_SamplerScript, samplerPathID}};
    for (const auto& [script, at] : scripts)
    {
        if (script == nullptr)
            continue;
        preload.m_Assets.push_back(PPtr<Object>(script));
        writer.AddObject(*script, at);
    }
}

bool ShowcaseAnimationContent::AddAssets(SerializedFileWriter& writer)
{
    if (m_LoggerScript == nullptr)
        return false;
    const char* const names[2] = {kSpriteA, kSpriteB};
    const ColorRGBA32 colors[2] = {kSpriteAColor, kSpriteBColor};
    for (int i = 0; i < 2; ++i)
    {
        Texture2D* texture = MakeFlatTexture(names[i], colors[i]);
        if (texture == nullptr)
            return false;
        m_Owned.push_back(texture);
        if ((m_Sprites[i] = MakeSprite(names[i], *texture)) == nullptr)
            return false;
        m_Owned.push_back(m_Sprites[i]);
        writer.AddObject(*texture, kSpriteTexturePathID + i);
    }
    Sprite& spriteA = static_cast<Sprite&>(*m_Sprites[0]);
    Sprite& spriteB = static_cast<Sprite&>(*m_Sprites[1]);
    m_GliderMaterial = MakeContentMaterial("Glider Material", m_UnlitColorShader, {{"_Color", kGliderColor}}, {});
    if (m_GliderMaterial == nullptr)
        return false;
    m_Owned.push_back(m_GliderMaterial);
    m_FlagMaterial = MakeContentMaterial("Flag Material", m_UnlitColorShader, {{"_Color", kFlagColor}}, {});
    if (m_FlagMaterial == nullptr)
        return false;
    m_Owned.push_back(m_FlagMaterial);
    // The mark's own sprite material: a sprite renderer sets its material's external-alpha keyword
    // by its sprite, and the showcase's tinted sprite has one on the shared default material.
    m_MarkMaterial = MakeContentMaterial("Mark Material", m_SpriteShader, {{"_Color", ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f)}}, {});
    if (m_MarkMaterial == nullptr)
        return false;
    m_Owned.push_back(m_MarkMaterial);
    writer.AddObject(*m_GliderMaterial, kMaterialPathID);
    writer.AddObject(*m_FlagMaterial, kMaterialPathID + 1);
    writer.AddObject(*m_MarkMaterial, kMaterialPathID + 2);
    for (int i = 0; i < kClipCount; ++i)
    {
        AnimationClip* clip = static_cast<AnimationClip*>(m_Clips[i]);
        if (clip == nullptr)
            return false;
        const ClipDescription& description = *kClips[i];
        AnimationClipStoredFields& stored = clip->GetStored();
        stored.m_Legacy = description.legacy;
        stored.m_Compressed = description.compressed;
        stored.m_SampleRate = description.sampleRate;
        stored.m_WrapMode = description.wrapMode;
        switch (i)
        {
            case kGlideClip: FillGlide(stored, *m_LoggerScript, spriteA, spriteB); break;
            case kTurnClip: FillTurn(stored); break;
            case kBlinkClip: FillBlink(stored); break;
        }
        writer.AddObject(*clip, kFirstAssetPathID + i);
    }
    writer.AddObject(spriteA, kSpriteAPathID);
    writer.AddObject(spriteB, kSpriteAPathID + 1);
    return true;
}

bool ShowcaseAnimationContent::AddToFirstLevel(std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    if (m_ProbeScript == nullptr || m_LoggerScript == nullptr || m_SamplerScript == nullptr || m_GliderMaterial == nullptr ||
        m_FlagMaterial == nullptr || m_MarkMaterial == nullptr || m_Sprites[0] == nullptr)
        return false;
    GameObject& probe = AddChild(kProbeName, nullptr, kCorner, levelObjects);
    roots.push_back(&probe);
    GameObject& listener = AddChild(kListenerName, probe.GetTransformPtr(), kListenerPosition, levelObjects);
    if (AddScriptComponent(listener, *m_LoggerScript) == nullptr || AddScriptComponent(probe, *m_ProbeScript) == nullptr)
        return false;

    GameObject& rail = AddChild(kSampledRailName, nullptr, kCorner + kSampledRail, levelObjects);
    roots.push_back(&rail);
    GameObject& glider = AddChild(kSampledGliderName, rail.GetTransformPtr(), Vector3f(0.0f, 0.0f, 0.0f), levelObjects);
    GameObject& mark = AddChild(kMarkName, glider.GetTransformPtr(), kMarkPosition, levelObjects);
    GameObject& flag = AddChild(kFlagName, glider.GetTransformPtr(), kFlagPosition, levelObjects);
    flag.GetTransform().SetLocalScale(Vector3f(kFlagScale, kFlagScale, kFlagScale));
    SpriteRenderer* sprite = static_cast<SpriteRenderer*>(AddComponentByName(mark, "SpriteRenderer", nullptr));
    if (sprite == nullptr)
        return false;
    sprite->SetSprite(m_Sprites[0]->GetInstanceID());
    sprite->SetMaterial(m_MarkMaterial->GetInstanceID(), 0);
    return AddCube(glider, m_CubeMesh, *m_GliderMaterial) && AddCube(flag, m_CubeMesh, *m_FlagMaterial) &&
           AddScriptComponent(glider, *m_LoggerScript) != nullptr && AddScriptComponent(glider, *m_SamplerScript) != nullptr;
}
