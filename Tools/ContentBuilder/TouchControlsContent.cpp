#include "Tools/ContentBuilder/TouchControlsContent.h"
#include <iterator>
#include "Game/GameImage.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Preload/PreloadData.h"
#include "Tools/ContentBuilder/DrivenScriptContent.h"
#include "Tools/ContentBuilder/MaterialContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    enum { kJoystickScript, kPitchScript, kMenuScript, kProbeScript };

    GameObject& NewRoot(const char* name, const Vector3f& position, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
    {
        static const char* const kTransformOnly[] = {"Transform", nullptr};
        GameObject& object = CreateGameObjectWithHideFlags(name, true, 0, kTransformOnly);
        object.GetTransform().SetLocalPosition(position);
        roots.push_back(&object);
        levelObjects.push_back(&object);
        return object;
    }
}

TouchControlsContent::~TouchControlsContent()
{
    for (Object* script : m_Scripts)
        if (script != nullptr)
            Object::DeleteObject(script);
    if (m_Material != nullptr)
        Object::DeleteObject(m_Material);
    if (m_Texture != nullptr)
        DestroyObjectHighLevel(m_Texture);
}

bool TouchControlsContent::MakeAssets(const std::string& assetsFile)
{
    m_Scripts[kJoystickScript] = MakeScript("", "TouchJoystick", kGameAssembly, TouchControls::kJoystickExecutionOrder);
    m_Scripts[kPitchScript] = MakeScript("", "AxisTransformController", kGameAssembly);
    m_Scripts[kMenuScript] = MakeScript("", "KeyBindingMenu", kGameAssembly);
    m_Scripts[kProbeScript] = MakeScript("Driven", "TouchControlsProbe", kDrivenScriptAssembly);
    for (int i = 0; i < 4; ++i)
    {
        if (m_Scripts[i] == nullptr)
            return false;
        m_Identifiers.SetObjectLocation(m_Scripts[i]->GetInstanceID(), assetsFile, TouchControls::kFirstScriptPathID + i);
    }
    return true;
}

void TouchControlsContent::AddAssets(SerializedFileWriter& writer, PreloadData& preload) const
{
    std::string path;
    int64_t pathID = 0;
    for (Object* script : m_Scripts)
        if (script != nullptr && m_Identifiers.GetObjectLocation(script->GetInstanceID(), path, pathID))
        {
            writer.AddObject(*script, pathID);
            preload.m_Assets.push_back(PPtr<Object>(script));
        }
}

bool TouchControlsContent::AddSharedAssets(SerializedFileWriter& writer, InstanceID unlitColorShader)
{
    using namespace TouchControls;
    m_Material = MakeContentMaterial(kMaterialName, unlitColorShader, {{"_Color", kCubeColor}}, {});
    if (m_Material == nullptr)
        return false;
    writer.AddObject(*m_Material, kMaterialPathID);
    m_Texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    if (m_Texture == nullptr)
        return false;
    m_Texture->SetDefaultValues();
    m_Texture->SetName(kTextureName);
    if (!m_Texture->InitTexture(kTextureSize, kTextureSize, kTexFormatRGBA32, 0) || m_Texture->GetTextureData() == nullptr)
        return false;
    uint8_t* pixels = m_Texture->GetTextureData()->GetData().data();
    for (int32_t i = 0; i < kTextureSize * kTextureSize; ++i)
    {
        pixels[i * 4 + 0] = kTextureColor.r;
        pixels[i * 4 + 1] = kTextureColor.g;
        pixels[i * 4 + 2] = kTextureColor.b;
        pixels[i * 4 + 3] = kTextureColor.a;
    }
    m_Texture->SetWrapMode(1);
    writer.AddObject(*m_Texture, kTexturePathID);
    return true;
}

bool TouchControlsContent::AddToLevel(GameObject& camera, InstanceID cubeMesh, std::vector<GameObject*>& levelObjects, std::vector<GameObject*>& roots)
{
    using namespace TouchControls;
    Camera* view = camera.QueryComponent<Camera>();
    if (view == nullptr || m_Material == nullptr || m_Texture == nullptr || AddComponentByName(camera, "GUILayer", nullptr) == nullptr)
        return false;
    view->SetClearFlags(2);
    view->SetBackgroundColor(TouchControls::kBackground);
    for (Object* script : m_Scripts)
        if (script == nullptr)
            return false;
    typedef ScriptFieldValue Value;

    // The two joysticks: GUI textures sized by their insets alone (no share of the screen).
    Object* joysticks[2] = {};
    const char* names[2] = {kPadName, kThumbName};
    const Vector3f positions[2] = {Vector3f(0.0f, 0.0f, 0.0f), kThumbPosition};
    const Rectf insets[2] = {kPadInset, kThumbInset};
    for (int i = 0; i < 2; ++i)
    {
        GameObject& object = NewRoot(names[i], positions[i], levelObjects, roots);
        object.GetTransform().SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
        GUITexture* texture = static_cast<GUITexture*>(AddComponentByName(object, "GUITexture", nullptr));
        if (texture == nullptr)
            return false;
        texture->m_Texture = PPtr<Texture>(m_Texture);
        texture->m_PixelInset = insets[i];
        if ((joysticks[i] = AddScriptComponent(object, *m_Scripts[kJoystickScript])) == nullptr)
            return false;
        m_Fields.emplace_back(joysticks[i]->GetInstanceID(), ScriptFieldValues{Value::Bool("isTouchPad", i == 0)});
    }

    static const char* const kRendered[] = {"Transform", "MeshFilter", "MeshRenderer", nullptr};
    GameObject& cube = CreateGameObjectWithHideFlags(kCubeName, true, 0, kRendered);
    roots.push_back(&cube);
    levelObjects.push_back(&cube);
    cube.GetTransform().SetLocalPosition(kCubePosition);
    cube.GetTransform().SetLocalScale(kCubeSize);
    MeshFilter* filter = cube.QueryComponent<MeshFilter>();
    MeshRenderer* renderer = cube.QueryComponent<MeshRenderer>();
    if (filter == nullptr || renderer == nullptr)
        return false;
    filter->SetSharedMesh(cubeMesh);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(m_Material->GetInstanceID(), 0);
    Object* pitcher = AddScriptComponent(cube, *m_Scripts[kPitchScript]);
    if (pitcher == nullptr)
        return false;
    m_Fields.emplace_back(pitcher->GetInstanceID(), ScriptFieldValues{Value::Float("speed", kPitchSpeed),
                                                                      Value::Reference("joystick", "TouchJoystick", joysticks[0]->GetInstanceID())});

    GameObject& menu = NewRoot(kMenuName, Vector3f(0.0f, 0.0f, 0.0f), levelObjects, roots);
    GameObject& probe = NewRoot(kProbeName, Vector3f(0.0f, 0.0f, 0.0f), levelObjects, roots);
    return AddScriptComponent(menu, *m_Scripts[kMenuScript]) != nullptr && AddScriptComponent(probe, *m_Scripts[kProbeScript]) != nullptr;
}

void TouchControlsContent::SetFields(SerializedFileWriter& writer) const
{
    for (const auto& [component, fields] : m_Fields)
        writer.SetComponentScriptFields(component, ToScriptFieldData(fields));
}
