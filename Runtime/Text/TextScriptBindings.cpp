#include "Runtime/Text/TextScriptBindings.h"
#include <algorithm>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Utilities/UTF16String.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"

void RegisterTextInternalCalls() { VEXEL_TEXT_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }

namespace TextMeshScriptBindings
{
    void set_text(ManagedObjectHeader* self, ManagedString* value)
    {
        TextMesh& textMesh = ScriptingObjectToNative<TextMesh>(self);
        textMesh.SetText(ScriptingStringArgument(value));
    }

    void INTERNAL_get_color(ManagedObjectHeader* self, VexelEngine::Color* value)
    {
        const ColorRGBA32 color = ScriptingObjectToNative<TextMesh>(self).GetColor();
        ScriptingValue<ColorRGBA>(value) = ColorRGBA(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    }

    void INTERNAL_set_color(ManagedObjectHeader* self, VexelEngine::Color* value)
    {
        TextMesh& textMesh = ScriptingObjectToNative<TextMesh>(self);
        const ColorRGBA& color = ScriptingValue<ColorRGBA>(value);
        // NaN packs to 0: the clamp's comparisons keep it out of range.
        auto pack = [](float channel) { return uint8_t(channel >= 0.0f ? std::min(channel, 1.0f) * 255.0f + 0.5f : 0.0f); };
        textMesh.SetColor(ColorRGBA32(pack(color.r), pack(color.g), pack(color.b), pack(color.a)));
    }
}

namespace FontScriptBindings
{
    ManagedObjectHeader* get_material(ManagedObjectHeader* self)
    {
        Font& font = ScriptingObjectToNative<Font>(self);
        Object* material = font.m_DefaultMaterial.Get();
        return material != nullptr ? static_cast<ManagedObjectHeader*>(GetManagedWrapper(material)) : nullptr;
    }

    ManagedBool HasCharacter(ManagedObjectHeader* self, uint16_t character)
    {
        return ScriptingBool(ScriptingObjectToNative<Font>(self).HasCharacter(character));
    }

    ManagedArray* get_fontNames(ManagedObjectHeader* self)
    {
        const FontNameList& names = ScriptingObjectToNative<Font>(self).m_FontNames;
        ManagedArray* array = ScriptingArrayNew(GetBuiltinScriptingClasses().systemString, sizeof(void*), int32_t(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            ScriptingArraySetRef(array, int32_t(i), reinterpret_cast<ScriptingObject>(ScriptingStringNewLength(names[i].data(), names[i].size())));
        return array;
    }

    void RequestCharactersInTexture(ManagedObjectHeader* self, ManagedString* characters, int32_t size, int32_t style)
    {
        Font& font = ScriptingObjectToNative<Font>(self);
        const UTF16String text(ScriptingStringArgument(characters).c_str());
        font.RequestCharacters(text.GetData(), text.GetLength(), size, style, nullptr, 0, 1.0f);
    }

    ManagedBool GetCharacterInfo(ManagedObjectHeader* self, uint16_t character, VexelEngine::CharacterInfo* info, int32_t size, int32_t style)
    {
        Font& font = ScriptingObjectToNative<Font>(self);
        if (!font.HasCharacterInTexture(character, size, style))
            return 0;
        ScriptingCharacterInfo& out = ScriptingValue<ScriptingCharacterInfo>(info);
        bool flipped = false;
        font.GetCharacterRenderInfo(character, size, style, out.vert, out.uv, flipped);
        out.index = character;
        out.size = size;
        out.style = style;
        out.flipped = ScriptingBool(flipped);
        out.width = font.GetCharacterAdvance(character, size, style);
        return 1;
    }
}
