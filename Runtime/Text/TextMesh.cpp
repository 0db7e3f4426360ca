#include "Runtime/Text/TextMesh.h"
#include <cstring>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace TextRenderingPrivate
{
namespace
{
    void OnDidAddComponent(Component* receiver, int, MessageData&) { static_cast<TextMesh*>(receiver)->SetupMeshRenderer(); }
}

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Text() {}

TextMesh::~TextMesh() = default;

void TextMesh::InitializeClass() { RegisterMessageHandler(kClassID, kMsgOnDidAddComponent, &OnDidAddComponent, 0); }

void TextMesh::CleanupBeforeDelete()
{
    if (m_Mesh != nullptr)
    {
        Object::DeleteObject(m_Mesh);
        m_Mesh = nullptr;
    }
    Super::CleanupBeforeDelete();
}

void TextMesh::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (IsActive())
    {
        SetupMeshRenderer();
        UpdateMesh();
    }
}

void TextMesh::SetDefaultValues()
{
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

Mesh* TextMesh::GetMesh()
{
    if (m_Mesh == nullptr)
        m_Mesh = CreateTextMeshObject();
    return m_Mesh;
}

Font* TextMesh::GetFont() const
{
    if (Font* font = m_Font.Get())
        return font;
    return GetBuiltinTextFont();
}

void TextMesh::SetText(const EngineString& text)
{
    if (text.size() == m_Text.size() && std::memcmp(text.data(), m_Text.data(), text.size()) == 0)
        return;
    m_Text = text;
    UpdateMesh();
}

void TextMesh::SetColor(ColorRGBA32 color)
{
    if (color.r == m_Color.r && color.g == m_Color.g && color.b == m_Color.b && color.a == m_Color.a)
        return;
    m_Color = color;
    UpdateMesh();
}

void TextMesh::SetupMeshRenderer()
{
    if (!IsActive())
        return;
    MeshRenderer* renderer = static_cast<MeshRenderer*>(m_GameObject->FindComponentByClassID(MeshRenderer::kClassID));
    Mesh* mesh = GetMesh();
    if (renderer == nullptr || mesh == nullptr)
        return;
    renderer->SetSharedMesh(mesh->GetInstanceID());
    // The font's material fills an empty first slot only: a material set on the renderer stays.
    Font* font = GetFont();
    if (font != nullptr && renderer->GetMaterialCount() > 0 && renderer->GetMaterialID(0) == 0)
        renderer->SetMaterial(font->m_DefaultMaterial.GetInstanceID(), 0);
}

void TextMesh::UpdateMesh()
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return;
    ++m_MeshUpdates;
    const UTF16String text(m_Text.c_str());
    Font* font = GetFont();
    TextMeshGenerator* generator = GetTextMeshGenerator(text, font, m_Anchor, m_Alignment, m_RichText, false, m_Color, m_FontSize, 0.0f, m_TabSize,
                                                        m_LineSpacing, 1.0f, m_FontStyle);
    Mesh* laidOut = generator->GetMesh();
    if (font == nullptr || laidOut == nullptr)
    {
        // Without any font there is nothing to show.
        mesh->Clear(true);
        return;
    }
    const float w = generator->rect.width, h = generator->rect.height;
    const Vector2f offset = generator->GetTextOffset(Rectf(0.0f, 0.0f, -w, 2.0f * h));
    float x = offset.x;
    if (m_Alignment == 1)
        x += w * 0.5f;
    else if (m_Alignment == 2)
        x += w;
    const float s = m_CharacterSize * font->m_PixelScale;
    Matrix4x4f translation, scale;
    translation.SetTranslate(Vector3f(x * s, offset.y * s, m_OffsetZ));
    scale.SetScale(Vector3f(s, -s, s));
    const Matrix4x4f matrix = translation * scale;
    mesh->CopyTransformed(*laidOut, matrix);
    AABB bounds;
    TransformAABB(laidOut->GetBounds(), matrix, bounds);
    // The renderer hears of the new bounds through the mesh's user list.
    mesh->SetBounds(bounds);
}
}

void RebuildAllTextMeshes()
{
    dynamic_array<Object*> meshes(kMemTempAlloc);
    Object::FindAllDerivedObjects(TextMesh::kClassID, meshes, false);
    for (Object* object : meshes)
    {
        TextMesh* textMesh = static_cast<TextMesh*>(object);
        if (textMesh->GetGameObjectPtr() != nullptr && textMesh->IsActive())
            textMesh->UpdateMesh();
    }
}
