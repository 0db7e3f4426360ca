// TextMesh (class 102): a component that shows a string as geometry in the world. It owns a
// private Mesh refilled from a cached TextMeshGenerator whenever its text or colour changes (and
// after a dynamic font's texture was rebuilt), placed by its anchor, scaled by its character size
// and turned so that the layout's downward y points down in the component's space.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/Component.h"

class Font;
class Mesh;

namespace TextRenderingPrivate
{
class TextMesh : public Component
{
    VEXEL_DECLARE_OBJECT_CLASS(TextMesh, Component, false)
public:
    enum { kClassVersion = 3 };

    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    // The handler of "OnDidAddComponent" (a renderer added later binds the mesh).
    static void InitializeClass();

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // The component's own mesh, made on first use (hidden, never saved).
    Mesh* GetMesh();
    // m_Font, else the built-in font; null when neither exists.
    Font* GetFont() const;
    const EngineString& GetText() const { return m_Text; }
    // Stores the text and rebuilds only when it differs.
    void SetText(const EngineString& text);
    ColorRGBA32 GetColor() const { return m_Color; }
    // Stores the colour and rebuilds only when a byte differs.
    void SetColor(ColorRGBA32 color);
    // Binds the mesh and the font's material to the game object's MeshRenderer.
    void SetupMeshRenderer();
    // Lays the text out again and refills the mesh.
    void UpdateMesh();
    // How often the mesh was refilled (a change that leaves it alone shows here).
    uint32_t GetMeshUpdateCount() const { return m_MeshUpdates; }

    EngineString m_Text;
    PPtr<Font> m_Font;
    float m_OffsetZ = 0.0f;
    int16_t m_Alignment = 0;
    int16_t m_Anchor = 0;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    bool m_RichText = true;

private:
    Mesh* m_Mesh = nullptr;
    uint32_t m_MeshUpdates = 0;
};
}
using TextRenderingPrivate::TextMesh;

// Refills the mesh of every TextMesh that has one (after a font texture rebuild).
void RebuildAllTextMeshes();
