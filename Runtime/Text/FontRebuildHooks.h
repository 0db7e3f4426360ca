// What a dynamic font's texture rebuild tells the rest of the engine. The text layout installs
// refreshAllText (its generator cache flush and the text meshes rebuilt); textureRebuilt hears
// each finished rebuild beside the scripts' event.
#pragma once

class Font;

struct FontRebuildHooks
{
    void (*refreshAllText)() = nullptr;
    void (*textureRebuilt)(Font& font) = nullptr;
};

void SetFontRebuildHooks(const FontRebuildHooks& hooks);
const FontRebuildHooks& GetFontRebuildHooks();
// Lays all text out again after glyphs moved: runs refreshAllText when it is installed.
void RefreshAllText();
