#include "Tools/ContentBuilder/ShowcaseFadeContent.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ParticleContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/ContentBuilder/SpriteShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace ShowcaseFadeBuild
{
    using namespace ShowcaseFade;

    MinMaxCurve Constant(float value)
    {
        MinMaxCurve curve;
        curve.scalar = value;
        curve.BuildFastCurves();
        return curve;
    }

    // from at age 0 to to at the end of life, straight.
    MinMaxCurve Line(float from, float to)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurve;
        curve.maxCurve.GetKeys().clear();
        for (Keyframe key : {Keyframe(0.0f, from), Keyframe(1.0f, to)})
        {
            key.inSlope = key.outSlope = to - from;
            curve.maxCurve.GetKeys().push_back(key);
        }
        curve.maxCurve.InvalidateCache();
        curve.BuildFastCurves();
        return curve;
    }

    Texture2D* MakeSheetTexture()
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        if (texture == nullptr)
            return nullptr;
        texture->SetDefaultValues();
        texture->SetName(kSheetTextureName);
        if (!texture->InitTexture(kSheetSize, kSheetSize, kTexFormatRGBA32, 0) || texture->GetTextureData() == nullptr)
        {
            DestroyObjectHighLevel(texture);
            return nullptr;
        }
        // Nearest texels, clamped: each tile stays flat up to the quad's edges.
        texture->GetSettings().m_FilterMode = 0;
        texture->GetSettings().m_WrapMode = 1;
        uint8_t* texels = texture->GetTextureData()->GetData().data();
        for (int y = 0; y < kSheetSize; ++y)
            for (int x = 0; x < kSheetSize; ++x)
            {
                const uint8_t* c = kTileColors[TileOfTexel(x, y)];
                std::copy(c, c + 4, texels + (size_t(y) * kSheetSize + size_t(x)) * 4);
            }
        return texture;
    }

    // One system of the row below parent.
    bool AddSystem(int k, GameObject& parent, InstanceID material, std::vector<GameObject*>& levelObjects)
    {
        static const char* const kComponents[] = {"Transform", "ParticleSystem", nullptr};
        GameObject& gameObject = CreateGameObjectWithHideFlags(kSystemNames[k], true, 0, kComponents);
        levelObjects.push_back(&gameObject);
        gameObject.GetTransform().SetParent(parent.GetTransformPtr(), Transform::kNoSetParentOptions);
        gameObject.GetTransform().SetLocalPosition(Vector3f(kSystemX[k], 0.0f, 0.0f));
        ParticleSystem* system = gameObject.QueryComponent<ParticleSystem>();
        if (system == nullptr || SetUpParticleRenderer(gameObject, material) == nullptr)
            return false;
        ParticleSystemSettings& settings = system->GetSettings();
        settings.looping = false;
        settings.lengthInSec = kLength;
        // Posed by the script, not started on load.
        settings.playOnAwake = false;
        InitialModule& initial = system->GetInitialModule();
        initial.startLifetime = Constant(kLifetime);
        initial.startSpeed = Constant(0.0f);
        initial.startSize = Constant(1.0f);
        initial.startRotation = Constant(0.0f);
        initial.startColor.minMaxState = kMinMaxGradientColor;
        initial.startColor.maxColor = ColorRGBA32(255, 255, 255, 255);
        system->GetShapeModule().enabled = false;
        EmissionModule& emission = system->GetEmissionModule();
        emission.rate = Constant(0.0f);
        emission.burstTime[0] = 0.0f;
        emission.burstMinCount[0] = emission.burstMaxCount[0] = 1;
        emission.m_BurstCount = 1;
        ColorModule& color = system->GetColorModule();
        color.enabled = true;
        color.gradient.minMaxState = kMinMaxGradientGradient;
        color.gradient.maxGradient.m_Keys[0] = ColorRGBA32(kFrom[0], kFrom[1], kFrom[2], kFrom[3]);
        color.gradient.maxGradient.m_Keys[1] = ColorRGBA32(kTo[0], kTo[1], kTo[2], kTo[3]);
        SizeModule& size = system->GetSizeModule();
        size.enabled = true;
        size.curve = Line(kSizeFrom, kSizeTo);
        RotationModule& rotation = system->GetRotationModule();
        rotation.enabled = true;
        rotation.curve = Constant(kDegreesPerSecond * 3.14159265358979f / 180.0f);
        UVModule& sheet = system->GetUVModule();
        sheet.enabled = true;
        sheet.tilesX = sheet.tilesY = kSheetTiles;
        sheet.animationType = UVModule::kWholeSheet;
        sheet.frameOverTime = Line(0.0f, 1.0f);
        sheet.cycles = 1.0f;
        return true;
    }
}

ShowcaseFadeContent::~ShowcaseFadeContent()
{
    if (m_Material != nullptr)
        Object::DeleteObject(m_Material);
    if (m_Texture != nullptr)
        Object::DeleteObject(m_Texture);
}

bool ShowcaseFadeContent::MakeScript(std::vector<Object*>& assets)
{
    if ((m_Script = ::MakeScript("Driven", ShowcaseFade::kPoserScriptClass, kDrivenScriptAssembly)) == nullptr)
        return false;
    assets.push_back(m_Script);
    return true;
}

bool ShowcaseFadeContent::AddAssets(SerializedFileWriter& writer, ContentIdentifiers& identifiers)
{
    using namespace ShowcaseFade;
    if (m_Texture == nullptr && (m_Texture = ShowcaseFadeBuild::MakeSheetTexture()) == nullptr)
        return false;
    if (m_Material == nullptr &&
        (m_Material = MakeContentMaterial(kSheetMaterialName, identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kSpritesDefaultShaderPathID),
                                          {}, {{"_MainTex", m_Texture->GetInstanceID()}})) == nullptr)
        return false;
    writer.AddObject(*m_Texture, kSheetTexturePathID);
    writer.AddObject(*m_Material, kSheetMaterialPathID);
    return true;
}

bool ShowcaseFadeContent::AddToFirstLevel(const Vector3f& corner, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    using namespace ShowcaseFade;
    if (m_Script == nullptr || m_Material == nullptr)
        return false;
    static const char* const kHolder[] = {"Transform", nullptr};
    GameObject& row = CreateGameObjectWithHideFlags(kRowName, true, 0, kHolder);
    levelObjects.push_back(&row);
    roots.push_back(&row);
    row.GetTransform().SetLocalPosition(corner + kRowPosition);
    for (int k = 0; k < kSystemCount; ++k)
        if (!ShowcaseFadeBuild::AddSystem(k, row, m_Material->GetInstanceID(), levelObjects))
            return false;
    return AddScriptComponent(row, *m_Script) != nullptr;
}
