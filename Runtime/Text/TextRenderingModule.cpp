#include "Runtime/Text/TextRenderingModule.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontRebuildHooks.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace
{
    class TextRenderingModule : public ITextRendering
    {
    public:
        TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int anchor, int alignment, bool richText, bool pixelCorrection,
                                                ColorRGBA32 color, int fontSize, float wrapWidth, float tabSize, float lineSpacing, float pixelsPerPoint,
                                                int fontStyle) override
        {
            return ::GetTextMeshGenerator(text, font, anchor, alignment, richText, pixelCorrection, color, fontSize, wrapWidth, tabSize, lineSpacing,
                                          pixelsPerPoint, fontStyle);
        }
        Vector2f GetCursorPosition(TextMeshGenerator& generator, const Rectf& rect, int index) override
        {
            return ::GetCursorPosition(generator, rect, index);
        }
        int GetCursorStringIndex(TextMeshGenerator& generator, const Rectf& rect, const Vector2f& point) override
        {
            return ::GetCursorStringIndex(generator, rect, point);
        }
        void FlushTextMeshGenerators() override { ::FlushTextMeshGenerators(); }
        int GetCharacterIndexAtWidth(Font& font, const UTF16String& text, int fontSize, int fontStyle, float width) override
        {
            return ::GetCharacterIndexAtWidth(font, text, fontSize, fontStyle, width);
        }
    };

    TextRenderingModule* s_Module = nullptr;  // main thread only

    void FlushAfterSceneLoad() { FlushTextMeshGenerators(); }
}

int32_t GetCharacterIndexAtWidth(Font& font, const UTF16String& text, int32_t fontSize, int32_t fontStyle, float width)
{
    const int32_t length = text.GetLength();
    font.RequestCharacters(text.GetData(), length, fontSize, fontStyle, nullptr, 0, 1.0f);
    float sum = 0.0f;
    for (int32_t i = 0; i < length; ++i)
    {
        const float advance = font.GetCharacterAdvance(text[i], fontSize, fontStyle);
        if (advance == 0.0f)
            return -1;
        sum += advance;
        if (sum > width)
            return i;
    }
    return length;
}

void RefreshAllTextAfterFontRebuild()
{
    FlushTextMeshGenerators();
    RebuildAllTextMeshes();
}

void CreateTextRenderingModule()
{
    if (s_Module == nullptr)
        s_Module = VEXEL_NEW(TextRenderingModule, kMemFont);
    SetITextRendering(s_Module);
    GetPlayerLoopHooks().TextRenderingUpdate = &CollectTextMeshGenerators;
    GetEngineEventCallbacks().sceneLoadCompleted.Register(&FlushAfterSceneLoad);
    FontRebuildHooks hooks = GetFontRebuildHooks();
    hooks.refreshAllText = &RefreshAllTextAfterFontRebuild;
    SetFontRebuildHooks(hooks);
}

void DestroyTextRenderingModule()
{
    FontRebuildHooks hooks = GetFontRebuildHooks();
    if (hooks.refreshAllText == &RefreshAllTextAfterFontRebuild)
        hooks.refreshAllText = nullptr;
    SetFontRebuildHooks(hooks);
    GetEngineEventCallbacks().sceneLoadCompleted.Unregister(&FlushAfterSceneLoad);
    if (GetPlayerLoopHooks().TextRenderingUpdate == &CollectTextMeshGenerators)
        GetPlayerLoopHooks().TextRenderingUpdate = nullptr;
    VEXEL_DELETE(s_Module, kMemFont);
    s_Module = nullptr;
    SetITextRendering(nullptr);
    FlushTextMeshGenerators();
}

void RegisterTextRenderingModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&CreateTextRenderingModule);
    callbacks.moduleStop.Register(&DestroyTextRenderingModule);
}
