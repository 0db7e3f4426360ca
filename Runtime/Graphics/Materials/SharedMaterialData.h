// SharedMaterialData: the part of a material that drawing reads (the shader it was built against,
// the filled property sheet, the keyword set and the two state hashes). Reference counted: render
// nodes hold it while a frame is drawn, and the material replaces it by a private copy before it
// changes a record that anyone else holds.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"

class Shader;

class SharedMaterialData : public ThreadSharedObject
{
public:
    enum Flags : uint8_t { kFlagBuilt = 1, kFlagHashesStale = 2 };

    SharedMaterialData();
    // A copy with one reference; the sheet is shared and copied on its first write.
    explicit SharedMaterialData(const SharedMaterialData& source);
    ~SharedMaterialData() override;

    // Never null: an empty sheet until the material builds.
    const ShaderPropertySheet& GetProperties() const { return *m_Properties; }
    // The sheet for writing; a sheet another record still shares is copied first.
    ShaderPropertySheet& GetWritableProperties() { return ShaderPropertySheet::MakeWritable(m_Properties, kMemMaterial); }
    // Takes a copy of the source sheet's contents.
    void ReplaceProperties(const ShaderPropertySheet& source);

    bool IsBuilt() const { return (flags & kFlagBuilt) != 0; }
    bool HashesStale() const { return (flags & kFlagHashesStale) != 0; }
    void SetFlag(uint8_t flag, bool on) { flags = on ? uint8_t(flags | flag) : uint8_t(flags & ~flag); }

    Shader* shader = nullptr;  // not owned
    ShaderKeywordSet keywords;
    int32_t shadowCasterHash = 0;
    int32_t stateKey = 0;
    uint8_t flags = 0;

private:
    ShaderPropertySheet* m_Properties;
};
