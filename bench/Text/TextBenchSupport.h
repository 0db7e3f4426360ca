// What the text benchmarks share: the classes registered once (the object layer, textures, the
// mesh and the text module), the built-in font's file, and a dynamic font over it.
#pragma once
#include <chrono>
#include <string>
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Text/TextClassList.h"
#include "Tools/ContentBuilder/FontContent.h"
#include "tests/Common/ObjectClassRegistration.h"

namespace textbench
{
using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

inline void EnsureClasses()
{
    static const bool registered = [] {
        CurrentThread::RecordAsMainThread();
        RegisterObjectClassesWithTransfers();
        VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        RegisterClassWithTransfers<Mesh>(nullptr, nullptr, nullptr);
        VEXEL_TEXT_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
        Object::InitializeAllClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        GetGraphicsCaps().updateTexturesThroughCPUImage = true;
        // Font atlases grow to a device's sizes, not to the 256 the caps allow before one.
        GetGraphicsCaps().maxTextureSize = 4096;
        return true;
    }();
    (void)registered;
}

inline const std::string& FontBytes()
{
    static const std::string bytes = [] {
        std::string read;
        ReadFontFile(GetBuiltinFontFilePath(), read);
        return read;
    }();
    return bytes;
}

// A dynamic font at size 16 over DejaVu Sans with its own empty texture.
struct BenchFont
{
    BenchFont()
    {
        texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
        texture->SetDefaultValues();
        font = static_cast<Font*>(Object::Produce(kClassID_Font, 0, kMemBaseObject, kRegisterLocking));
        font->SetDefaultValues();
        font->m_ConvertCase = Font::kDynamicFont;
        font->m_FontSize = 16;
        font->m_FontNames.push_back(EngineString("Bench"));
        font->m_Texture = PPtr<Texture>(texture);
        font->SetFontData(reinterpret_cast<const uint8_t*>(FontBytes().data()), FontBytes().size());
        font->AwakeAfterLoad(4);
    }
    ~BenchFont()
    {
        Object::DeleteObject(font);
        Object::DeleteObject(texture);
    }
    BenchFont(const BenchFont&) = delete;
    BenchFont& operator=(const BenchFont&) = delete;
    Font* font;
    Texture2D* texture;
};
}
