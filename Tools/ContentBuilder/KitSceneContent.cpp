#include "Tools/ContentBuilder/KitSceneContent.h"
#include <cstdio>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/KitShaderContent.h"
#include "Tools/ContentBuilder/KitWidgetFields.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/ContentBuilder/ShaderContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

using namespace KitScene;
using KitFields::Joined;

namespace
{
    typedef ScriptFieldValue Value;

    const char* const kKitAssembly = "WidgetKit.dll";
    // The scripts by KitSceneContent's ScriptIndex: the kit's, and the driven assembly's click logger.
    const ContentScriptClass kScriptClasses[] = {
        {"KitAtlas", kKitAssembly},  {"KitBitmapFont", kKitAssembly},                     {"KitPanel", kKitAssembly},
        {"KitSprite", kKitAssembly}, {"UILabel", kKitAssembly},                           {"KitButton", kKitAssembly},
        {"UICamera", kKitAssembly},  {"KitClickLogger", kDrivenScriptAssembly, "Driven"}, {"KitTextureWidget", kKitAssembly}};

    // KitWidget's own fields.
    ScriptFieldValues WidgetFields(const Widget& widget) { return KitFields::WidgetFields(widget.color, widget.width, widget.height, widget.depth); }

    // The picture's texture "Kit Swatch" (rows stored bottom first), point-filtered and clamped.
    Texture2D* MakeSwatchTexture()
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        if (texture == nullptr)
            return nullptr;
        texture->SetDefaultValues();
        texture->SetName("Kit Swatch");
        if (!texture->InitTexture(kSwatchSize, kSwatchSize, kTexFormatRGBA32, 0) || texture->GetTextureData() == nullptr)
        {
            Object::DeleteObject(texture);
            return nullptr;
        }
        texture->SetFilterMode(0);
        texture->SetWrapMode(1);
        uint8_t* pixels = texture->GetTextureData()->GetData().data();
        for (int32_t row = 0; row < kSwatchSize; ++row)
            for (int32_t column = 0; column < kSwatchSize; ++column)
            {
                uint8_t* texel = pixels + (size_t(kSwatchSize - 1 - row) * kSwatchSize + size_t(column)) * 4;
                for (int c = 0; c < 3; ++c)
                    texel[c] = kSwatchTexels[row][column][c];
                texel[3] = 255;
            }
        return texture;
    }
}

KitSceneContent::KitSceneContent(ContentIdentifiers& identifiers, float panelAlpha)
    : m_Identifiers(identifiers), m_PanelAlpha(panelAlpha), m_Scripts(identifiers, 0, kScriptClasses)
{
    static_assert(std::size(kScriptClasses) == kScriptCount);
}

KitSceneContent::~KitSceneContent()
{
    for (Object* asset : {m_Texture, m_Material, m_Swatch})
        if (asset != nullptr)
            Object::DeleteObject(asset);
}

void KitSceneContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (int i = 0; i < kScriptCount; ++i)
        if (Object* script = m_Scripts.Script(i); m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
}

bool KitSceneContent::AddSharedAssets(SerializedFileWriter& writer, int64_t firstPathID)
{
    std::string error;
    if (!BakeKitAtlas(m_Bake, error))
    {
        std::fprintf(stderr, "vexel_content_builder: the kit atlas: %s\n", error.c_str());
        return false;
    }
    m_Texture = MakeKitAtlasTexture(m_Bake);
    if (m_Texture == nullptr)
        return false;
    m_Material = MakeContentMaterial("Kit Panel Material", m_Identifiers.GetOrAssignInstanceID(kBuiltinResourcesReferencePath, kKitPanelShaderPathID),
                                     {}, {{"_MainTex", m_Texture->GetInstanceID()}});
    m_Swatch = MakeSwatchTexture();
    if (m_Material == nullptr || m_Swatch == nullptr)
        return false;
    writer.AddObject(*m_Texture, firstPathID);
    writer.AddObject(*m_Material, firstPathID + 1);
    writer.AddObject(*m_Swatch, firstPathID + 2);
    return true;
}

bool KitSceneContent::AddKitComponent(GameObject& gameObject, ScriptIndex script, ScriptFieldValues fields)
{
    Object* component = m_Scripts.Add(gameObject, script, std::move(fields));
    if (component == nullptr)
        return false;
    if (script == kAtlasScript)
        m_AtlasComponent = component->GetInstanceID();
    if (script == kFontScript)
        m_FontComponent = component->GetInstanceID();
    return true;
}

bool KitSceneContent::AddWidget(GameObject& panel, const Widget& widget, ScriptIndex script, ScriptFieldValues own,
                                std::vector<GameObject*>& levelObjects, GameObject*& made)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObjectWithHideFlags(widget.name, true, 0, kTransformOnly);
    gameObject.SetLayer(kUILayer);
    gameObject.GetTransform().SetParent(panel.GetTransformPtr());
    gameObject.GetTransform().SetLocalPosition(Vector3f(widget.x, widget.y, 0.0f));
    levelObjects.push_back(&gameObject);
    made = &gameObject;
    return AddKitComponent(gameObject, script, Joined(WidgetFields(widget), own));
}

bool KitSceneContent::AddToFirstLevel(GameObject& mainCamera, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    static const char* const kTransformOnly[] = {"Transform", nullptr};
    static const char* const kCameraComponents[] = {"Transform", "Camera", nullptr};
    Camera* main = mainCamera.QueryComponent<Camera>();
    if (main == nullptr || m_Texture == nullptr || m_Swatch == nullptr)
        return false;
    main->SetClearFlags(Camera::kClearSolidColor);
    main->SetBackgroundColor(kBackground);
    main->SetCullingMask(~(1u << kUILayer));

    GameObject& uiCamera = CreateGameObjectWithHideFlags(kCameraName, true, 0, kCameraComponents);
    roots.push_back(&uiCamera);
    levelObjects.push_back(&uiCamera);
    uiCamera.SetLayer(kUILayer);
    uiCamera.GetTransform().SetLocalPosition(Vector3f(0.0f, 0.0f, -kCameraDistance));
    Camera* camera = uiCamera.QueryComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kOrthographicSize);
    camera->SetNear(1.0f);
    camera->SetFar(2.0f * kCameraDistance);
    camera->SetDepth(1.0f);
    camera->SetClearFlags(Camera::kClearDepthOnly);
    camera->SetCullingMask(1u << kUILayer);
    if (!AddKitComponent(uiCamera, kCameraScript, {}))
        return false;

    // The atlas and the font: the bake's rectangles and glyphs.
    GameObject& atlas = CreateGameObjectWithHideFlags("Kit Atlas", true, 0, kTransformOnly);
    GameObject& font = CreateGameObjectWithHideFlags("Kit Font", true, 0, kTransformOnly);
    for (GameObject* gameObject : {&atlas, &font})
    {
        roots.push_back(gameObject);
        levelObjects.push_back(gameObject);
    }
    if (!AddKitComponent(atlas, kAtlasScript, KitFields::AtlasFields(m_Bake, m_Texture->GetInstanceID())) ||
        !AddKitComponent(font, kFontScript, KitFields::FontFields(m_Bake, m_AtlasComponent, kKitAtlasSmallFont)))
        return false;

    GameObject& panel = CreateGameObjectWithHideFlags(kPanelName, true, 0, kTransformOnly);
    levelObjects.push_back(&panel);
    panel.SetLayer(kUILayer);
    roots.push_back(&panel);
    if (!AddKitComponent(panel, kPanelScript, {Value::Float("alpha", m_PanelAlpha), Value::Reference("material", "Material", m_Material->GetInstanceID()), Value::Int("depth", 0)}))
        return false;

    GameObject* made = nullptr;
    const ScriptFieldValues boxSprite = {Value::Reference("atlas", "KitAtlas", m_AtlasComponent), Value::String("spriteName", kKitAtlasBoxSprite)};
    for (const Widget& sprite : kSprites)
        if (!AddWidget(panel, sprite, kSpriteScript, boxSprite, levelObjects, made))
            return false;
    if (!AddWidget(panel, kPicture, kTextureScript, {Value::Reference("mainTexture", "Texture", m_Swatch->GetInstanceID())}, levelObjects, made))
        return false;
    if (!AddWidget(panel, kLabel, kLabelScript, {Value::String("text", kLabelText), Value::Reference("font", "KitBitmapFont", m_FontComponent)},
                   levelObjects, made))
        return false;
    if (!AddWidget(panel, kButton, kSpriteScript, boxSprite, levelObjects, made))
        return false;
    GameObject& button = *made;
    if (!AddKitComponent(button, kButtonScript, KitFields::ButtonFields(kButton.color)))
        return false;
    BoxCollider* collider = static_cast<BoxCollider*>(AddComponentByName(button, "BoxCollider", nullptr));
    if (collider == nullptr)
        return false;
    collider->SetSize(Vector3f(float(kButton.width), float(kButton.height), 1.0f));
    return AddKitComponent(button, kLoggerScript, {});
}

