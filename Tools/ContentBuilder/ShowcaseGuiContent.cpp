#include "Tools/ContentBuilder/ShowcaseGuiContent.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/ContentBuilder/ShowcaseContent.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

bool ShowcaseGuiContent::MakeScript(std::vector<Object*>& assets)
{
    if ((m_Script = ::MakeScript("Driven", "HudPanel", kDrivenScriptAssembly)) == nullptr)
        return false;
    assets.push_back(m_Script);
    return true;
}

void ShowcaseGuiContent::AddScript(SerializedFileWriter& writer, PreloadData& preload, int64_t pathID)
{
    if (m_Script == nullptr)
        return;
    preload.m_Assets.push_back(PPtr<Object>(m_Script));
    writer.AddObject(*m_Script, pathID);
}

bool ShowcaseGuiContent::AddToFirstLevel(GameObject& camera, InstanceID checker, std::vector<GameObject*>& levelObjects,
                                         std::vector<GameObject*>& roots)
{
    using namespace ShowcaseGui;
    if (m_Script == nullptr || AddComponentByName(camera, "GUILayer", nullptr) == nullptr)
        return false;
    static const char* const kTransformOnly[] = {"Transform", nullptr};

    GameObject& text = CreateGameObjectWithHideFlags(kTextMeshName, true, 0, kTransformOnly);
    roots.push_back(&text);
    levelObjects.push_back(&text);
    text.GetTransform().SetLocalPosition(kTextPosition);
    // Out of the texture camera's view, like the other quads beside the checker.
    text.SetLayer(Showcase::kTextureQuadLayer);
    // The renderer first, with one empty material slot: the text mesh binds its mesh and the font's
    // material to it.
    MeshRenderer* renderer = static_cast<MeshRenderer*>(AddComponentByName(text, "MeshRenderer", nullptr));
    if (renderer == nullptr)
        return false;
    renderer->SetMaterialCount(1);
    TextMesh* mesh = static_cast<TextMesh*>(AddComponentByName(text, "TextMesh", nullptr));
    // The new component lays its (empty) text out at once; the builder runs no text module, whose
    // flushes would free that layout, so it is freed here.
    FlushTextMeshGenerators();
    if (mesh == nullptr)
        return false;
    mesh->m_Text = EngineString(kText);
    mesh->m_Anchor = int16_t(kTextAnchor);
    mesh->m_CharacterSize = kCharacterSize;

    GameObject& element = CreateGameObjectWithHideFlags(kGUITextureName, true, 0, kTransformOnly);
    roots.push_back(&element);
    levelObjects.push_back(&element);
    element.GetTransform().SetLocalPosition(kGUITexturePosition);
    // No share of the screen: the pixel inset alone sizes it.
    element.GetTransform().SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
    GUITexture* texture = static_cast<GUITexture*>(AddComponentByName(element, "GUITexture", nullptr));
    if (texture == nullptr)
        return false;
    texture->m_Texture = PPtr<Texture>(checker);
    texture->m_PixelInset = kGUITextureInset;

    GameObject& panel = CreateGameObjectWithHideFlags(kHudPanelName, true, 0, kTransformOnly);
    roots.push_back(&panel);
    levelObjects.push_back(&panel);
    return AddScriptComponent(panel, *m_Script) != nullptr;
}
