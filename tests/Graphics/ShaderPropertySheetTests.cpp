#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/ShaderTestSupport.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
int32_t Id(const char* name) { return PropertyNameToID(name); }

std::vector<uint8_t> Flat(const ShaderPropertySheet& sheet)
{
    // Filled with a non-zero byte first, so unwritten bytes would show.
    std::vector<uint8_t> bytes(sheet.GetFlatSize(), 0xAB);
    sheet.WriteFlat(bytes.data());
    return bytes;
}

int CountLogged(const LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const LogCapture::Message& message : log.Messages())
        count += message.message.find(text) != std::string::npos;
    return count;
}
}

TEST(ShaderPropertySheet, PropertiesGroupByKindAndKeepTheirOffsets)
{
    ShaderPropertySheet sheet;
    const int32_t tex = Id("_SheetTex");
    const int32_t color = Id("_SheetColor");
    const int32_t gloss = Id("_SheetGloss");
    sheet.SetTextureByID(tex, 5, 2);
    sheet.SetTextureScaleAndOffset(tex, Vector2f(2.0f, 3.0f), Vector2f(0.5f, 0.25f));
    sheet.SetVector(color, Vector4f(1, 2, 3, 4));
    const int32_t colorOffset = sheet.FindVector(color);
    // A float added after the vectors goes to the end of the float group; offsets stay.
    sheet.SetFloat(gloss, 0.5f);
    const int32_t glossOffset = sheet.FindFloat(gloss);
    sheet.SetFloat(gloss, 0.75f);
    EXPECT_EQ(sheet.FindFloat(gloss), glossOffset);
    EXPECT_EQ(sheet.FindVector(color), colorOffset);
    EXPECT_EQ(sheet.GetFloatAtOffset(glossOffset), 0.75f);
    // Sequence order: floats, vectors (the "_ST" companion first, then the colour), textures.
    ASSERT_EQ(sheet.GetPropertyCount(), 4);
    EXPECT_EQ(sheet.GetPropertyId(0), gloss);
    EXPECT_EQ(sheet.GetPropertyId(1), Id("_SheetTex_ST"));
    EXPECT_EQ(sheet.GetPropertyFlags(1), ShaderPropertySheet::kFlagTextureCompanion);
    EXPECT_EQ(sheet.GetPropertyId(2), color);
    EXPECT_EQ(sheet.GetPropertyId(3), tex);
    EXPECT_EQ(sheet.GetGroupStart(kShaderPropVector), 1);
    EXPECT_EQ(sheet.GetGroupEnd(kShaderPropTexture), 4);
    // Lookups look in their own kind only.
    EXPECT_EQ(sheet.FindVector(gloss), -1);
    EXPECT_EQ(sheet.FindFloat(color), -1);
    EXPECT_TRUE(sheet.HasProperty(Id("_SheetTex_ST")));
    const SheetTextureRecord record = sheet.GetTextureAtOffset(sheet.FindTextureProperty(tex));
    EXPECT_EQ(record.textureId, 5);
    EXPECT_EQ(sheet.GetVectorAtOffset(record.scaleOffsetOffset), Vector4f(2.0f, 3.0f, 0.5f, 0.25f));
    EXPECT_EQ(sheet.GetVectorAtOffset(-1), Vector4f(1.0f, 1.0f, 0.0f, 0.0f));

    ShaderPropertySheet copy(kMemShader, sheet);
    EXPECT_EQ(copy.GetVectorAtOffset(copy.FindVector(color)).w, 4.0f);
    sheet.UpdateHash();
    copy.UpdateHash();
    EXPECT_EQ(sheet.GetHash(), copy.GetHash());
    EXPECT_NE(sheet.GetHash(), 0u);
    sheet.Clear(false);
    sheet.UpdateHash();
    EXPECT_EQ(sheet.GetHash(), 0u);
    EXPECT_FALSE(sheet.HasProperty(gloss));
}

TEST(ShaderPropertySheet, EmptySheetHashesToZeroAndFlattensToTwentyEightBytes)
{
    ShaderPropertySheet sheet;
    sheet.UpdateHash();
    EXPECT_EQ(sheet.GetHash(), 0u);
    EXPECT_EQ(sheet.GetFlatSize(), 28u);
    const int32_t id = Id("_SheetAnything");
    for (int32_t offset : {sheet.FindFloat(id), sheet.FindVector(id), sheet.FindMatrix(id), sheet.FindTextureProperty(id),
                           sheet.FindBuffer(id)})
        EXPECT_EQ(offset, -1);
    EXPECT_EQ(Flat(sheet), std::vector<uint8_t>(28, 0));
}

TEST(ShaderPropertySheet, ColoursAreStoredLinearAndReadBackInGamma)
{
    struct Case { float value; float stored; };
    const Case cases[] = {{0.5f, 0.21404114f}, {1.0f, 1.0f}, {2.0f, 4.5947933f}, {0.0f, 0.0f}, {0.02f, 0.02f / 12.92f}};
    const int32_t id = Id("_SheetColorFloat");
    {
        LinearColorSpaceScope linear;
        for (const Case& c : cases)
        {
            ShaderPropertySheet sheet;
            sheet.SetFloat(id, c.value, true);
            EXPECT_FLOAT_EQ(sheet.GetFloatAtOffset(sheet.FindFloat(id)), c.stored) << c.value;
            EXPECT_FLOAT_EQ(sheet.GetFloatAt(0), c.value) << c.value;
            // The colour flag stays: a later write without it still converts.
            sheet.SetFloat(id, c.value, false);
            EXPECT_FLOAT_EQ(sheet.GetFloatAtOffset(sheet.FindFloat(id)), c.stored) << c.value;
        }
        ShaderPropertySheet sheet;
        const int32_t vector = Id("_SheetColorVector");
        sheet.SetVector(vector, Vector4f(0.5f, 0.5f, 0.5f, 0.5f), true);
        const Vector4f stored = sheet.GetVectorAtOffset(sheet.FindVector(vector));
        EXPECT_FLOAT_EQ(stored.x, 0.21404114f);
        EXPECT_FLOAT_EQ(stored.z, 0.21404114f);
        EXPECT_EQ(stored.w, 0.5f);
        EXPECT_FLOAT_EQ(sheet.GetVectorAt(0).y, 0.5f);
        // One component of a colour converts whichever component it is, alpha included.
        sheet.SetVectorComponent(vector, 3, Vector4f(), false, 0.5f);
        EXPECT_FLOAT_EQ(sheet.GetVectorAtOffset(sheet.FindVector(vector)).w, 0.21404114f);
        // Plain values never convert.
        sheet.SetFloat(id, 0.5f);
        EXPECT_EQ(sheet.GetFloatAtOffset(sheet.FindFloat(id)), 0.5f);
    }
    // In gamma space both directions leave values as they are.
    ShaderPropertySheet sheet;
    sheet.SetFloat(id, 0.5f, true);
    EXPECT_EQ(sheet.GetFloatAtOffset(sheet.FindFloat(id)), 0.5f);
    EXPECT_EQ(sheet.GetFloatAt(0), 0.5f);
}

TEST(ShaderPropertySheet, VectorComponentOfAMissingVectorStartsFromTheDefault)
{
    ShaderPropertySheet sheet;
    const int32_t id = Id("_SheetComponent");
    sheet.SetVectorComponent(id, 2, Vector4f(1, 2, 3, 4), false, 9.0f);
    EXPECT_EQ(sheet.GetVectorAtOffset(sheet.FindVector(id)), Vector4f(1, 2, 9, 4));
    sheet.SetVectorComponent(id, 4, Vector4f(), false, 7.0f);  // no such component
    EXPECT_EQ(sheet.GetVectorAtOffset(sheet.FindVector(id)), Vector4f(1, 2, 9, 4));
    EXPECT_EQ(sheet.GetPropertyCount(), 1);
}

TEST(ShaderPropertySheet, TextureCompanionsComeWithTheOperationsThatWriteThem)
{
    ShaderPropertySheet sheet;
    const int32_t id = Id("_SheetCompanionTex");
    const int32_t st = Id("_SheetCompanionTex_ST");
    const int32_t texel = Id("_SheetCompanionTex_TexelSize");
    const int32_t hdr = Id("_SheetCompanionTex_HDR");
    sheet.SetTextureByID(id, 3, 2);
    EXPECT_EQ(sheet.GetPropertyCount(), 1);
    EXPECT_EQ(sheet.GetTextureAtOffset(sheet.FindTextureProperty(id)).declaredDimension, kTexDimAny);

    sheet.SetTexture(id, nullptr);
    EXPECT_NE(sheet.FindVector(texel), -1);
    EXPECT_NE(sheet.FindVector(hdr), -1);
    EXPECT_EQ(sheet.FindVector(st), -1);
    SheetTextureRecord record = sheet.GetTextureAtOffset(sheet.FindTextureProperty(id));
    EXPECT_EQ(record.textureId, 0);
    EXPECT_EQ(record.texelSizeOffset, sheet.FindVector(texel));
    EXPECT_EQ(sheet.GetVectorAtOffset(record.texelSizeOffset), Vector4f(1, 1, 1, 1));
    EXPECT_EQ(sheet.GetVectorAtOffset(record.hdrOffset), Vector4f(1.0f, 0.01f, 0.0f, 0.0f));

    sheet.SetTextureScaleAndOffset(id, Vector2f(2, 2), Vector2f(0, 0));
    record = sheet.GetTextureAtOffset(sheet.FindTextureProperty(id));
    EXPECT_EQ(record.scaleOffsetOffset, sheet.FindVector(st));
    EXPECT_EQ(sheet.GetVectorAtOffset(record.scaleOffsetOffset), Vector4f(2, 2, 0, 0));
    // Companions are vector properties the saved-property walk recognises by their flag.
    for (int32_t i = sheet.GetGroupStart(kShaderPropVector); i < sheet.GetGroupEnd(kShaderPropVector); ++i)
        EXPECT_EQ(sheet.GetPropertyFlags(i), ShaderPropertySheet::kFlagTextureCompanion);

    // A new texture property through SetTexture has all three, with their first values.
    ShaderPropertySheet fresh;
    fresh.SetTexture(id, nullptr);
    record = fresh.GetTextureAtOffset(fresh.FindTextureProperty(id));
    EXPECT_EQ(fresh.GetVectorAtOffset(record.scaleOffsetOffset), Vector4f(1, 1, 0, 0));
    EXPECT_EQ(fresh.GetPropertyCount(), 4);
    // The companions of an id never initialised carry "<noninit>".
    fresh.AddTexture(-1, nullptr);
    EXPECT_NE(fresh.FindVector(Id("<noninit>_ST")), -1);
}

TEST(ShaderPropertySheet, DeclaredDimensionIsCheckedAndTheTextureStaysBound)
{
    LogCapture log;
    ShaderPropertySheet sheet;
    const int32_t declared2D = Id("_SheetDeclared2D");
    const int32_t declaredAny = Id("_SheetDeclaredAny");
    TexturePropertyDeclaration flat;
    flat.dimension = kTexDim2D;
    flat.defaultTextureName = "white";
    sheet.AddTexture(declared2D, &flat);
    sheet.AddTexture(declaredAny, nullptr);
    EXPECT_EQ(sheet.GetTextureAtOffset(sheet.FindTextureProperty(declared2D)).defaultName, Id("white"));

    sheet.SetTextureByID(declared2D, 9, kTexDimCube);
    EXPECT_EQ(CountLogged(log, "Error assigning cubemap texture to 2D texture property '_SheetDeclared2D': Dimensions must match"), 1);
    const SheetTextureRecord bound = sheet.GetTextureAtOffset(sheet.FindTextureProperty(declared2D));
    EXPECT_EQ(bound.textureId, 9);
    EXPECT_EQ(bound.dimension, kTexDimCube);
    sheet.SetTextureByID(declaredAny, 9, kTexDimCube);
    sheet.SetTextureByID(declared2D, 0, 0);  // unbinding is never checked
    EXPECT_EQ(CountLogged(log, "Dimensions must match"), 1);
}

TEST(ShaderPropertySheet, ScaleAndOffsetSnapToOneAndZero)
{
    struct Case { Vector2f scale, offset; Vector4f stored; };
    const Case cases[] = {
        {{1.0000005f, 0.9999995f}, {0.0f, 0.0f}, {1, 1, 0, 0}},
        {{2.0f, 1.0000005f}, {0.0000001f, 0.0f}, {2.0f, 1.0000005f, 0, 0}},
        {{1.0f, 1.0f}, {0.0000001f, 0.5f}, {1, 1, 0.0000001f, 0.5f}},
    };
    const int32_t id = Id("_SheetSnap");
    for (const Case& c : cases)
    {
        ShaderPropertySheet sheet;
        sheet.SetTextureScaleAndOffset(id, c.scale, c.offset);
        EXPECT_EQ(sheet.GetVectorAtOffset(sheet.GetTextureAtOffset(sheet.FindTextureProperty(id)).scaleOffsetOffset), c.stored)
            << c.scale.x << " " << c.offset.x;
    }
    // Writing one component snaps the others too.
    ShaderPropertySheet sheet;
    sheet.SetTextureScaleAndOffset(id, Vector2f(1.0f, 1.0f), Vector2f(0.5f, 0.0000001f));
    sheet.SetTextureScaleOffsetComponent(id, 2, 0.0000002f);
    EXPECT_EQ(sheet.GetVectorAtOffset(sheet.GetTextureAtOffset(sheet.FindTextureProperty(id)).scaleOffsetOffset),
              Vector4f(1, 1, 0, 0));
}

TEST(ShaderPropertySheet, TexturesBindWithTheirSizesAndDecodeValues)
{
    ShaderTestDevice device;
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(kClassID_Texture2D, 0, kMemBaseObject, kRegisterLocking));
    texture->SetDefaultValues();
    ASSERT_TRUE(texture->InitTexture(64, 32, 4, 0, 1, -1, 0));
    texture->SetLightmapFormat(2);
    texture->SetStoredColorSpace(1);
    const int32_t id = Id("_SheetBoundTex");
    ShaderPropertySheet sheet;
    sheet.SetTextureWithScaleOffset(id, texture, Vector2f(2, 3), Vector2f(0.25f, 0));
    SheetTextureRecord record = sheet.GetTextureAtOffset(sheet.FindTextureProperty(id));
    EXPECT_EQ(record.textureId, texture->GetTextureHandle());
    EXPECT_EQ(record.dimension, kTexDim2D);
    EXPECT_EQ(sheet.GetVectorAtOffset(record.texelSizeOffset), Vector4f(1.0f / 64, 1.0f / 32, 64, 32));
    EXPECT_EQ(sheet.GetVectorAtOffset(record.scaleOffsetOffset), Vector4f(2, 3, 0.25f, 0));
    // Gamma rendering ignores the texture's colour space.
    EXPECT_EQ(sheet.GetVectorAtOffset(record.hdrOffset), Vector4f(5.0f, 1.0f, 0, 0));
    {
        LinearColorSpaceScope linear;
        sheet.SetTexture(id, texture);
        EXPECT_EQ(sheet.GetVectorAtOffset(record.hdrOffset), Vector4f(34.493244f, 2.2f, 0, 0));
    }
    // A raw id binds 2D with the given size; id 0 unbinds and resets the size.
    sheet.SetTextureFromID(id, 77, 8, 4, 0.125f, 0.25f);
    record = sheet.GetTextureAtOffset(sheet.FindTextureProperty(id));
    EXPECT_EQ(record.textureId, 77);
    EXPECT_EQ(sheet.GetVectorAtOffset(record.texelSizeOffset), Vector4f(0.125f, 0.25f, 8, 4));
    sheet.SetTextureFromID(id, 0, 8, 4, 0.125f, 0.25f);
    record = sheet.GetTextureAtOffset(sheet.FindTextureProperty(id));
    EXPECT_EQ(record.textureId, 0);
    EXPECT_EQ(sheet.GetVectorAtOffset(record.texelSizeOffset), Vector4f(1, 1, 1, 1));
    DestroyObjectHighLevel(texture);
}

TEST(ShaderPropertySheet, DecodeValuesByLightmapFormat)
{
    struct Case { int32_t format; int32_t colorSpace; Vector4f values; };
    const Case cases[] = {{1, 0, {2, 0.01f, 0, 0}},        {7, 1, {4.5947938f, 0.01f, 0, 0}}, {2, 0, {5, 1, 0, 0}},
                          {5, 1, {34.493244f, 2.2f, 0, 0}}, {4, 1, {2, 0.01f, -1, 0}},        {0, 1, {1, 0.01f, 0, 0}},
                          {3, 0, {1, 0.01f, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(GetDefaultTextureDecodeValues(c.format, c.colorSpace != 0), c.values) << c.format << " " << c.colorSpace;
}

TEST(ShaderPropertySheet, SavedTextureRecordRestoresTheBinding)
{
    ShaderPropertySheet sheet;
    const int32_t id = Id("_SheetSavedTex");
    sheet.SetTextureFromID(id, 4, 16, 16, 0.0625f, 0.0625f);
    const SheetTextureRecord saved = sheet.GetTextureAtOffset(sheet.FindTextureProperty(id));
    sheet.SetTextureFromID(id, 8, 32, 32, 0.03125f, 0.03125f);
    sheet.SetTextureRecord(id, saved);
    EXPECT_EQ(sheet.GetTextureAtOffset(sheet.FindTextureProperty(id)).textureId, 4);
}

TEST(ShaderPropertySheet, HashAndFlatFormFollowContentAndOrder)
{
    const int32_t a = Id("_SheetHashA");
    const int32_t b = Id("_SheetHashB");
    const int32_t m = Id("_SheetHashM");
    const int32_t t = Id("_SheetHashT");
    auto build = [&](bool reversed, float value) {
        ShaderPropertySheet* sheet = VEXEL_NEW(ShaderPropertySheet, kMemShader, kMemShader);
        if (reversed)
            sheet->SetFloat(b, 2.0f);
        sheet->SetFloat(a, value);
        if (!reversed)
            sheet->SetFloat(b, 2.0f);
        sheet->SetFloat(Id("_SheetHashC"), 3.0f, true);
        sheet->SetMatrix(m, Matrix4x4f());
        sheet->SetTexture(t, nullptr);
        sheet->SetBuffer(Id("_SheetHashBuffer"), 12);
        sheet->UpdateHash();
        return sheet;
    };
    ShaderPropertySheet* first = build(false, 1.0f);
    ShaderPropertySheet* same = build(false, 1.0f);
    ShaderPropertySheet* reordered = build(true, 1.0f);
    ShaderPropertySheet* changed = build(false, 1.5f);
    EXPECT_EQ(first->GetHash(), same->GetHash());
    EXPECT_EQ(Flat(*first), Flat(*same));
    EXPECT_NE(first->GetHash(), reordered->GetHash());
    EXPECT_NE(first->GetHash(), changed->GetHash());

    // The flat form: the sizes and the padding after the flags, then a view of it in place.
    const size_t n = size_t(first->GetPropertyCount());
    ASSERT_EQ(n, 9u);  // 3 floats, 3 companions, a matrix, a texture, a buffer
    const std::vector<uint8_t> bytes = Flat(*first);
    ASSERT_EQ(bytes.size(), 28 + 8 * n + 12 + (4 * 3 + 16 * 3 + 64 + 28 + 4));
    for (size_t i = 24 + 8 * n + n; i < 24 + 8 * n + 12; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    std::vector<uint32_t> aligned((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    ShaderPropertySheet view;
    ASSERT_TRUE(view.ReadFlat(aligned.data(), bytes.size()));
    EXPECT_EQ(view.GetHash(), first->GetHash());
    EXPECT_EQ(view.GetPropertyCount(), first->GetPropertyCount());
    EXPECT_EQ(view.GetFloatAtOffset(view.FindFloat(b)), 2.0f);
    EXPECT_EQ(view.GetBufferAtOffset(view.FindBuffer(Id("_SheetHashBuffer"))), 12);
    EXPECT_EQ(Flat(view), bytes);
    ShaderPropertySheet copy(kMemShader, view);  // a copy of a view owns its arrays
    EXPECT_EQ(Flat(copy), bytes);
    for (ShaderPropertySheet* sheet : {first, same, reordered, changed})
        sheet->Release();
}

TEST(ShaderPropertySheet, FlatFormThatDoesNotHoldTogetherIsRefused)
{
    // One float at offset 0 and one vector at offset 4: bounds in words 0-5, names 6-7, offsets
    // 8-9, flags 10, values 11-15, hash 16.
    ShaderPropertySheet sheet;
    sheet.SetFloat(Id("_SheetBadFlatA"), 1.0f);
    sheet.SetVector(Id("_SheetBadFlatB"), Vector4f(1, 2, 3, 4));
    std::vector<uint32_t> words(sheet.GetFlatSize() / 4);
    ASSERT_EQ(words.size(), 17u);
    sheet.WriteFlat(words.data());
    const size_t size = words.size() * 4;
    struct Case { const char* what; size_t length; void (*mutate)(std::vector<uint32_t>&); };
    const Case cases[] = {
        {"cut short", size - 8, [](std::vector<uint32_t>&) {}},
        {"shorter than the header", 20, [](std::vector<uint32_t>&) {}},
        {"bounds out of order", size, [](std::vector<uint32_t>& w) { w[1] = 2; w[2] = 1; }},
        {"first bound not zero", size, [](std::vector<uint32_t>& w) { w[0] = 1; }},
        {"offset past the values", size, [](std::vector<uint32_t>& w) { w[9] = 400; }},
        {"offset off a word", size, [](std::vector<uint32_t>& w) { w[9] = 2; }},
        {"more properties than bytes", size, [](std::vector<uint32_t>& w) { for (size_t k = 1; k <= 5; ++k) w[k] = 1000; }},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> bad = words;
        c.mutate(bad);
        ShaderPropertySheet view;
        EXPECT_FALSE(view.ReadFlat(bad.data(), c.length)) << c.what;
        EXPECT_EQ(view.GetPropertyCount(), 0) << c.what;
    }
    ShaderPropertySheet view;
    EXPECT_TRUE(view.ReadFlat(words.data(), size));
    EXPECT_FALSE(view.ReadFlat(reinterpret_cast<const uint8_t*>(words.data()) + 1, size - 1));  // not at a word boundary
}

TEST(ShaderPropertySheet, OwnersWriteThroughMakeWritable)
{
    const int32_t id = Id("_SheetCopyOnWrite");
    ShaderPropertySheet* owned = nullptr;
    ShaderPropertySheet::MakeWritable(owned, kMemShader).SetFloat(id, 1.0f);
    ASSERT_NE(owned, nullptr);
    // A render node takes a reference: the owner's next write goes to a private copy.
    ShaderPropertySheet* shared = owned;
    shared->Retain();
    ShaderPropertySheet& writable = ShaderPropertySheet::MakeWritable(owned, kMemShader);
    EXPECT_NE(owned, shared);
    EXPECT_EQ(&writable, owned);
    writable.SetFloat(id, 2.0f);
    EXPECT_EQ(shared->GetRefCount(), 1);
    EXPECT_EQ(shared->GetFloatAtOffset(shared->FindFloat(id)), 1.0f);
    EXPECT_EQ(owned->GetFloatAtOffset(owned->FindFloat(id)), 2.0f);
    // Held alone, the sheet is written in place.
    ShaderPropertySheet* before = owned;
    ShaderPropertySheet::MakeWritable(owned, kMemShader).SetFloat(id, 3.0f);
    EXPECT_EQ(owned, before);
    shared->Release();
    owned->Release();
}
