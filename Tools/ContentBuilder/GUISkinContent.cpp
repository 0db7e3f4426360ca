#include "Tools/ContentBuilder/GUISkinContent.h"
#include "Tools/ContentBuilder/GUISkinLooks.h"
#include <cstdio>
#include <vector>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Tools/ContentBuilder/FontContent.h"
#include "Tools/ContentBuilder/ScriptManagerContent.h"
#include "Tools/SerializedFileWriter/ContentIdentifiers.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    // The looks by their place in GUISkinLooks::kLooks.
    enum LookIndex
    {
        kBox, kButtonActive, kButtonHover, kButtonOnHover, kButtonOn, kButton, kHorizontalThumb, kHorizontalScrollbar,
        kHorizontalSlider, kSliderThumbActive, kSliderThumb, kSliderThumbHover, kToggleActive, kToggleHover, kToggleOnHover,
        kToggleOn, kToggleOnActive, kToggle, kVerticalThumb, kVerticalScrollbar, kVerticalSlider, kWindowOn, kWindow,
        kTextField, kTextFieldOn, kTextFieldHover
    };

    std::vector<Texture2D*> s_Textures;
    Object* s_Script = nullptr;
    MonoBehaviour* s_Skin = nullptr;

    Texture2D* MakeTexture(const GUISkinLooks::PanelLook& look)
    {
        auto* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        if (texture == nullptr)
            return nullptr;
        s_Textures.push_back(texture);
        texture->SetDefaultValues();
        texture->SetName(look.name);
        if (!texture->InitTexture(look.width, look.height, kTexFormatRGBA32, 0) || texture->GetTextureData() == nullptr)
            return nullptr;
        GUISkinLooks::DrawPanel(look, texture->GetTextureData()->GetData().data());
        texture->GetSettings().m_WrapMode = 1;
        return texture;
    }

    ColorRGBA Grey(float value) { return ColorRGBA(value, value, value, 1.0f); }

    // The twenty built-in styles in the skin's field order (box, button, toggle, label, text field,
    // text area, window, the sliders, the scrollbars and their parts, scroll view). The skin gives
    // them their fixed names when it builds its cache, so none is stored.
    std::vector<GUIStyle> MakeStyles(const std::vector<InstanceID>& textures)
    {
        auto background = [&](GUIStyle& style, int state, LookIndex look, float textGrey) {
            style.m_States[state].background = textures[size_t(look)];
            style.m_States[state].textColor = Grey(textGrey);
        };
        auto all = [](GUIStyle& style, float textGrey) {
            for (GUIStyleState& state : style.m_States)
                state.textColor = Grey(textGrey);
        };
        std::vector<GUIStyle> styles(20);
        GUIStyle& box = styles[0];
        all(box, 0.8f);
        background(box, GUIStyle::kNormal, kBox, 0.8f);
        box.m_Border = RectOffset{6, 6, 6, 6};
        box.m_Padding = RectOffset{4, 4, 4, 4};
        box.m_Margin = RectOffset{4, 4, 4, 4};
        box.m_Alignment = 1;

        GUIStyle& button = styles[1];
        all(button, 0.9f);
        background(button, GUIStyle::kNormal, kButton, 0.9f);
        background(button, GUIStyle::kHover, kButtonHover, 1.0f);
        background(button, GUIStyle::kActive, kButtonActive, 0.9f);
        background(button, GUIStyle::kOnNormal, kButtonOn, 0.95f);
        background(button, GUIStyle::kOnHover, kButtonOnHover, 1.0f);
        background(button, GUIStyle::kOnActive, kButtonActive, 0.9f);
        button.m_Border = RectOffset{6, 6, 6, 6};
        button.m_Padding = RectOffset{6, 6, 3, 3};
        button.m_Margin = RectOffset{4, 4, 4, 4};
        button.m_Alignment = 4;

        GUIStyle& toggle = styles[2];
        all(toggle, 0.9f);
        background(toggle, GUIStyle::kNormal, kToggle, 0.9f);
        background(toggle, GUIStyle::kHover, kToggleHover, 1.0f);
        background(toggle, GUIStyle::kActive, kToggleActive, 0.9f);
        background(toggle, GUIStyle::kOnNormal, kToggleOn, 0.9f);
        background(toggle, GUIStyle::kOnHover, kToggleOnHover, 1.0f);
        background(toggle, GUIStyle::kOnActive, kToggleOnActive, 0.9f);
        toggle.m_Border = RectOffset{14, 0, 14, 0};
        toggle.m_Padding = RectOffset{17, 0, 1, 0};
        toggle.m_Margin = RectOffset{4, 4, 4, 4};
        toggle.m_Overflow = RectOffset{0, 0, 0, 0};

        GUIStyle& label = styles[3];
        all(label, 0.9f);
        label.m_Padding = RectOffset{3, 3, 3, 3};
        label.m_Margin = RectOffset{4, 4, 4, 4};
        label.m_WordWrap = true;

        for (int index : {4, 5})
        {
            GUIStyle& field = styles[size_t(index)];
            all(field, 0.8f);
            background(field, GUIStyle::kNormal, kTextField, 0.8f);
            background(field, GUIStyle::kHover, kTextFieldHover, 0.9f);
            background(field, GUIStyle::kFocused, kTextFieldOn, 1.0f);
            background(field, GUIStyle::kOnNormal, kTextFieldOn, 1.0f);
            field.m_Border = RectOffset{4, 4, 4, 4};
            field.m_Padding = RectOffset{3, 3, 3, 3};
            field.m_Margin = RectOffset{4, 4, 4, 4};
            field.m_Clipping = 1;
            field.m_WordWrap = index == 5;  // the text area wraps
        }

        GUIStyle& window = styles[6];
        all(window, 1.0f);
        background(window, GUIStyle::kNormal, kWindow, 1.0f);
        background(window, GUIStyle::kOnNormal, kWindowOn, 1.0f);
        window.m_Border = RectOffset{8, 8, 20, 8};
        window.m_Padding = RectOffset{8, 8, 20, 8};
        window.m_Margin = RectOffset{0, 0, 0, 0};
        window.m_Alignment = 1;
        window.m_ContentOffset = Vector2f(0.0f, -18.0f);

        GUIStyle& horizontalSlider = styles[7];
        background(horizontalSlider, GUIStyle::kNormal, kHorizontalSlider, 0.0f);
        horizontalSlider.m_Border = RectOffset{3, 3, 0, 0};
        horizontalSlider.m_Margin = RectOffset{4, 4, 4, 4};
        horizontalSlider.m_FixedHeight = 12.0f;
        horizontalSlider.m_ImagePosition = GUIStyle::kImageOnly;

        GUIStyle& horizontalThumb = styles[8];
        background(horizontalThumb, GUIStyle::kNormal, kSliderThumb, 0.0f);
        background(horizontalThumb, GUIStyle::kHover, kSliderThumbHover, 0.0f);
        background(horizontalThumb, GUIStyle::kActive, kSliderThumbActive, 0.0f);
        horizontalThumb.m_Border = RectOffset{4, 4, 0, 0};
        horizontalThumb.m_FixedWidth = 10.0f;
        horizontalThumb.m_FixedHeight = 12.0f;
        horizontalThumb.m_ImagePosition = GUIStyle::kImageOnly;

        GUIStyle& verticalSlider = styles[9];
        background(verticalSlider, GUIStyle::kNormal, kVerticalSlider, 0.0f);
        verticalSlider.m_Border = RectOffset{0, 0, 3, 3};
        verticalSlider.m_Margin = RectOffset{4, 4, 4, 4};
        verticalSlider.m_FixedWidth = 12.0f;
        verticalSlider.m_ImagePosition = GUIStyle::kImageOnly;
        verticalSlider.m_StretchHeight = true;
        verticalSlider.m_StretchWidth = false;

        GUIStyle& verticalThumb = styles[10];
        background(verticalThumb, GUIStyle::kNormal, kSliderThumb, 0.0f);
        background(verticalThumb, GUIStyle::kHover, kSliderThumbHover, 0.0f);
        background(verticalThumb, GUIStyle::kActive, kSliderThumbActive, 0.0f);
        verticalThumb.m_Border = RectOffset{0, 0, 4, 4};
        verticalThumb.m_FixedWidth = 12.0f;
        verticalThumb.m_FixedHeight = 10.0f;
        verticalThumb.m_ImagePosition = GUIStyle::kImageOnly;

        GUIStyle& horizontalScrollbar = styles[11];
        background(horizontalScrollbar, GUIStyle::kNormal, kHorizontalScrollbar, 0.0f);
        horizontalScrollbar.m_Border = RectOffset{8, 8, 0, 0};
        horizontalScrollbar.m_Margin = RectOffset{4, 4, 1, 4};
        horizontalScrollbar.m_FixedHeight = 15.0f;
        horizontalScrollbar.m_ImagePosition = GUIStyle::kImageOnly;

        GUIStyle& horizontalScrollbarThumb = styles[12];
        background(horizontalScrollbarThumb, GUIStyle::kNormal, kHorizontalThumb, 0.0f);
        horizontalScrollbarThumb.m_Border = RectOffset{6, 6, 6, 6};
        horizontalScrollbarThumb.m_Padding = RectOffset{6, 6, 0, 0};
        horizontalScrollbarThumb.m_Margin = RectOffset{0, 0, 1, 1};
        horizontalScrollbarThumb.m_FixedHeight = 13.0f;
        horizontalScrollbarThumb.m_ImagePosition = GUIStyle::kImageOnly;
        // 13 and 14: the end buttons take no space and draw nothing.

        GUIStyle& verticalScrollbar = styles[15];
        background(verticalScrollbar, GUIStyle::kNormal, kVerticalScrollbar, 0.0f);
        verticalScrollbar.m_Border = RectOffset{0, 0, 8, 8};
        verticalScrollbar.m_Margin = RectOffset{1, 4, 4, 4};
        verticalScrollbar.m_FixedWidth = 15.0f;
        verticalScrollbar.m_ImagePosition = GUIStyle::kImageOnly;
        verticalScrollbar.m_StretchHeight = true;
        verticalScrollbar.m_StretchWidth = false;

        GUIStyle& verticalScrollbarThumb = styles[16];
        background(verticalScrollbarThumb, GUIStyle::kNormal, kVerticalThumb, 0.0f);
        verticalScrollbarThumb.m_Border = RectOffset{6, 6, 6, 6};
        verticalScrollbarThumb.m_Padding = RectOffset{0, 0, 6, 6};
        verticalScrollbarThumb.m_Margin = RectOffset{1, 1, 0, 0};
        verticalScrollbarThumb.m_FixedWidth = 13.0f;
        verticalScrollbarThumb.m_ImagePosition = GUIStyle::kImageOnly;
        verticalScrollbarThumb.m_StretchHeight = true;
        verticalScrollbarThumb.m_StretchWidth = false;
        // 17 and 18: the end buttons, as the horizontal ones; 19: the scroll view draws no background.
        return styles;
    }

    // The skin's stream form: the script object's own fields, then the GUISkin's script fields in
    // their declared order: the font, the twenty styles, the custom styles (none) and the settings
    // (double click and triple click select, a white cursor at the platform's period, a blue
    // selection). References are written as the file being written names them.
    bool WriteSkinStream(MonoBehaviour& skin, InstanceID font, std::vector<GUIStyle>& styles, std::vector<uint8_t>& out)
    {
        // The object's own transfer ends aligned, so the script fields can follow from a writer of
        // their own.
        dynamic_array<uint8_t> base(kMemTempAlloc);
        WriteObjectToVector(skin, base, kReadWriteFromSerializedFile);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer(kReadWriteFromSerializedFile);
        writer.SetupWrite(cacher);
        TransferPPtr(font, writer);
        for (GUIStyle& style : styles)
            style.Transfer(writer);
        int32_t customStyles = 0;
        writer.Transfer(customStyles, "m_CustomStyles");
        uint8_t doubleClickSelectsWord = 1, tripleClickSelectsLine = 1;
        ColorRGBA cursorColor(1.0f, 1.0f, 1.0f, 1.0f), selectionColor(0.5f, 0.5f, 1.0f, 1.0f);
        float cursorFlashSpeed = -1.0f;
        writer.Transfer(doubleClickSelectsWord, "m_DoubleClickSelectsWord", kTransferMetaAlignBytes);
        writer.Transfer(tripleClickSelectsLine, "m_TripleClickSelectsLine", kTransferMetaAlignBytes);
        writer.Transfer(cursorColor, "m_CursorColor");
        writer.Transfer(cursorFlashSpeed, "m_CursorFlashSpeed");
        writer.Transfer(selectionColor, "m_SelectionColor");
        const size_t position = writer.GetCache().GetPosition();
        if (!writer.CompleteWriting() || position != bytes.size() || base.size() % 4 != 0)
            return false;
        out.assign(base.begin(), base.end());
        out.insert(out.end(), bytes.begin(), bytes.end());
        return true;
    }
}

bool AddBuiltinSkin(SerializedFileWriter& writer, ContentIdentifiers& identifiers, const std::string& fileName)
{
    std::vector<InstanceID> textures;
    for (int32_t i = 0; i < kBuiltinSkinTextureCount; ++i)
    {
        Texture2D* texture = MakeTexture(GUISkinLooks::kLooks[i]);
        if (texture == nullptr)
            return false;
        writer.AddObject(*texture, kBuiltinSkinFirstTexturePathID + i);
        // The styles name the textures, so the references need their places in the file.
        identifiers.SetObjectLocation(texture->GetInstanceID(), fileName, kBuiltinSkinFirstTexturePathID + i);
        textures.push_back(texture->GetInstanceID());
    }
    s_Script = MakeScript("VexelEngine", "GUISkin", "VexelEngine.dll");
    s_Skin = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (s_Script == nullptr || s_Skin == nullptr)
        return false;
    writer.AddObject(*s_Script, kBuiltinSkinScriptPathID);
    identifiers.SetObjectLocation(s_Script->GetInstanceID(), fileName, kBuiltinSkinScriptPathID);
    s_Skin->SetScript(PPtr<MonoScript>(s_Script->GetInstanceID()));
    s_Skin->SetName("GameSkin");

    std::vector<GUIStyle> styles = MakeStyles(textures);
    std::vector<std::string> externals;
    identifiers.BeginFile(fileName, &externals, false);
    std::vector<uint8_t> stream;
    const bool written =
        WriteSkinStream(*s_Skin, identifiers.GetOrAssignInstanceID(fileName, kBuiltinFontPathID), styles, stream) && externals.empty();
    identifiers.EndFile();
    if (!written)
    {
        std::fprintf(stderr, "vexel_content_builder: the built-in skin does not write\n");
        return false;
    }
    writer.AddRawObject(MonoBehaviour::kClassID, stream, kBuiltinSkinPathID);
    return true;
}

void ReleaseBuiltinSkin()
{
    for (Texture2D* texture : s_Textures)
        Object::DeleteObject(texture);
    s_Textures.clear();
    if (s_Skin != nullptr)
        Object::DeleteObject(s_Skin);
    if (s_Script != nullptr)
        Object::DeleteObject(s_Script);
    s_Skin = nullptr;
    s_Script = nullptr;
}

