// The text module's entry for the player: its start publishes ITextRendering over the generator
// cache and ties the cache to the engine's life cycle (the per-frame collection, the flush after a
// scene load, the text refresh after a font texture rebuild); its stop withdraws it all.
#pragma once
#include <cstdint>

class Font;
class UTF16String;
struct EngineModuleCallbacks;

void RegisterTextRenderingModule(EngineModuleCallbacks& callbacks);
void CreateTextRenderingModule();
void DestroyTextRenderingModule();

// How many leading characters' advances fit in the width (a sum equal to it fits); -1 when a
// character before the overflow has no advance.
int32_t GetCharacterIndexAtWidth(Font& font, const UTF16String& text, int32_t fontSize, int32_t fontStyle, float width);
// Lays every text out again after glyphs moved: the cache flushed, every TextMesh rebuilt.
void RefreshAllTextAfterFontRebuild();
