// Face lookup: a dynamic font's faces from its own file, its fallback fonts and the installed fonts
// through the platform layer (its CoreText stand-in over fontconfig, or over a fixture folder), with
// the process-wide file map and its negative answers, the " Bold"/" Italic" derivation, font
// collections and the fallback name list.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>
#include <filesystem>
#include <string>
#include "Platform/CoreText/CoreTextStandIn.h"
#include "Runtime/Platform/iOS/SystemFonts.h"
#include "Runtime/Text/FontFaceLookup.h"
#include "tests/Text/TextTestSupport.h"

namespace
{
using namespace texttest;

class FontFaceLookupTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        GetGraphicsCaps().updateTexturesThroughCPUImage = true;
        InstallCountingSystemFonts();
        m_Font = MakeDynamicFont(ReadFile(DejaVuFile("DejaVuSansMono.ttf")), 16, "Lookup Font");
        PlatformQueries().clear();
    }
    void TearDown() override
    {
        FontTest::TearDown();
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);
    }

    FT_Face Face(const char* family, int32_t style) { return GetFontFace(m_Font->GetFaceMap(), FontFaceKey{EngineString(family), style}, m_Font->m_FallbackFonts); }
    int Queries(const std::string& family) const
    {
        int count = 0;
        for (const PlatformQuery& query : PlatformQueries())
            count += query.family == family;
        return count;
    }
    // A fixture folder with links to DejaVu files and written collections; the stand-in reads it.
    void UseFolder(const std::vector<std::string>& links, const std::vector<std::pair<std::string, std::vector<std::string>>>& collections = {})
    {
        m_Folder = MakeTempFolder("fonts");
        for (const std::string& name : links)
            ASSERT_EQ(symlink(DejaVuFile(name.c_str()).c_str(), (m_Folder + "/" + name).c_str()), 0);
        for (const auto& collection : collections)
        {
            std::vector<std::string> files;
            for (const std::string& name : collection.second)
                files.push_back(DejaVuFile(name.c_str()));
            ASSERT_TRUE(WriteFontCollection(files, m_Folder + "/" + collection.first));
        }
        ASSERT_TRUE(CTStandInUseFontFolder(m_Folder.c_str()));
    }

    Font* m_Font = nullptr;
    std::string m_Folder;
};
}

TEST_F(FontFaceLookupTest, InstalledFacesByFamilyAndStyleThroughFontconfig)
{
    // The platform lists the family's fonts by exact name and reports FreeType's family name.
    const SystemFontRecord bold = FindSystemFontFile("DejaVu Sans", true, false);
    EXPECT_EQ(std::filesystem::path(bold.filePath.c_str()).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(bold.familyName, "DejaVu Sans");
    EXPECT_TRUE(bold.bold);
    EXPECT_FALSE(bold.italic);
    const SystemFontRecord regular = FindSystemFontFile("DejaVu Sans", false, false);
    EXPECT_EQ(std::filesystem::path(regular.filePath.c_str()).filename(), "DejaVuSans.ttf");  // width 100, Book
    EXPECT_EQ(regular.styleName, "Book");
    for (const char* absent : {"No Such Family", "DejaVu", ""})
        EXPECT_TRUE(FindSystemFontFile(absent, false, false).filePath.empty()) << absent;

    // ("DejaVu Sans", bold) through the text module: the bold file, under the key asked for.
    FT_Face face = Face("DejaVu Sans", kFontStyleBold);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    EXPECT_NE(face->style_flags & FT_STYLE_FLAG_BOLD, 0);
    EXPECT_EQ(Face("DejaVu Sans", kFontStyleBold), face);  // the font keeps it
    EXPECT_EQ(Queries("DejaVu Sans"), 1);
}

TEST_F(FontFaceLookupTest, AFamilyNotInstalledCostsOneQuery)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Face("Not Installed Sans", 0), nullptr);
    EXPECT_EQ(Queries("Not Installed Sans"), 1);
    // Another font asking for it asks nobody: the answer is the process's.
    Font* other = MakeDynamicFont(ReadFile(DejaVuFile("DejaVuSerif.ttf")), 16, "Other");
    EXPECT_EQ(GetFontFace(other->GetFaceMap(), FontFaceKey{EngineString("Not Installed Sans"), 0}, other->m_FallbackFonts), nullptr);
    EXPECT_EQ(Queries("Not Installed Sans"), 1);
    // Nor does a character that no face has, looked up again and again.
    const size_t before = PlatformQueries().size();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FindFontFace(m_Font->GetFaceMap(), m_Font->m_FontNames, m_Font->m_FallbackFonts, 0, 0x7f), nullptr);
    // Once each: the font's second name, then the fallback families.
    EXPECT_EQ(PlatformQueries().size(), before + 1 + GetFallbackFontNames().size());
}

TEST_F(FontFaceLookupTest, StyleWordsInANameBecomeTheStyle)
{
    struct Case
    {
        const char* name;
        int32_t style;
        const char* family;
        int32_t derived;
    };
    const Case cases[] = {
        {"DejaVu Sans Bold Italic", 0, "DejaVu Sans", 3},
        {"DejaVu Sans Italic Bold", 0, "DejaVu Sans", 3},
        {"Helvetica Bold", 0, "Helvetica", 1},
        {"Helvetica Italic", 1, "Helvetica", 3},
        {"Bold Helvetica", 0, "Bold Helvetica", 0},  // the word needs its space
        {"Helvetica", 2, "Helvetica", 2},
    };
    for (const Case& c : cases)
    {
        const FontFaceKey key = DeriveStyledFontFaceKey(EngineString(c.name), c.style);
        EXPECT_EQ(key.name, c.family) << c.name;
        EXPECT_EQ(key.style, c.derived) << c.name;
    }

    // The whole name with its style is asked first, then the derived family and style.
    m_Font->m_FontNames.assign(1, EngineString("DejaVu Sans Bold Italic"));
    FT_Face face = FindFontFace(m_Font->GetFaceMap(), m_Font->m_FontNames, m_Font->m_FallbackFonts, 0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    ASSERT_GE(PlatformQueries().size(), 2u);
    EXPECT_EQ(PlatformQueries()[0].family, "DejaVu Sans Bold Italic");
    EXPECT_EQ(PlatformQueries()[1].family, "DejaVu Sans");
    EXPECT_TRUE(PlatformQueries()[1].bold && PlatformQueries()[1].italic);
}

TEST_F(FontFaceLookupTest, CollectionsInAFixtureFolderGiveTheLowerFaceIndex)
{
    // Faces 1 and 2 are both DejaVu Sans Book; face 0 is its bold.
    UseFolder({"DejaVuSansMono.ttf"}, {{"sans.ttc", {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "DejaVuSans.ttf"}}});
    FT_Face regular = Face("DejaVu Sans", 0);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(regular->face_index, 1);
    EXPECT_EQ(regular->num_faces, 3);
    FT_Face bold = Face("DejaVu Sans", kFontStyleBold);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->face_index, 0);
    // The collection was scanned once: the bold key was known from it without a query.
    EXPECT_EQ(Queries("DejaVu Sans"), 1);

    // The folder compares family names byte by byte.
    EXPECT_EQ(Face("dejavu sans", 0), nullptr);
    EXPECT_TRUE(FindSystemFontFile("DejaVu Serif", false, false).filePath.empty());  // not in the folder
}

TEST_F(FontFaceLookupTest, ABoldRequestOnARegularOnlyFamilyTakesTheRegularFace)
{
    UseFolder({"DejaVuSansMono.ttf"});
    Font* font = MakeDynamicFont(ReadFile(DejaVuFile("DejaVuSerif.ttf")), 16, "Serif Font");
    font->m_FontNames.assign(1, EngineString("DejaVu Sans Mono"));
    FT_Face face = FindFontFace(font->GetFaceMap(), font->m_FontNames, font->m_FallbackFonts, kFontStyleBold, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans Mono");
    EXPECT_EQ(face->style_flags & FT_STYLE_FLAG_BOLD, 0);
    // The bold key is known to be missing; the regular one holds the face.
    EXPECT_EQ(GetFontFace(font->GetFaceMap(), FontFaceKey{EngineString("DejaVu Sans Mono"), kFontStyleBold}, font->m_FallbackFonts), nullptr);
    // One query: the scan of the file the platform found answered the regular key too.
    EXPECT_EQ(Queries("DejaVu Sans Mono"), 1);
}

TEST_F(FontFaceLookupTest, FallbackFontsLendOnlyFacesUnderTheSameKey)
{
    Font* sans = MakeDynamicFont(ReadFile(DejaVuFile("DejaVuSans.ttf")), 16, "Sans");
    Font* asking = MakeDynamicFont(std::string(64, 'z'), 16, "Asking");
    asking->m_FallbackFonts.push_back(PPtr<Font>(sans));
    SetSystemFontServices(SystemFontServices());  // no installed fonts: what is found is lent
    CleanupFontFaceLookup();
    // Its own family is not among the asker's names: nothing.
    EXPECT_EQ(FindFontFace(asking->GetFaceMap(), asking->m_FontNames, asking->m_FallbackFonts, 0, 'A'), nullptr);
    // Under its family it lends its memory face.
    asking->m_FontNames.push_back(EngineString("DejaVu Sans"));
    FT_Face lent = FindFontFace(asking->GetFaceMap(), asking->m_FontNames, asking->m_FallbackFonts, 0, 'A');
    EXPECT_NE(lent, nullptr);
    EXPECT_EQ(lent, sans->GetFaceMap().begin()->second);
    EXPECT_TRUE(asking->GetFaceMap().empty());
}

TEST_F(FontFaceLookupTest, TheFallbackNamesAndTheFamilyAliases)
{
    const dynamic_array<const char*>& names = GetFallbackFontNames();
    ASSERT_EQ(names.size(), 8u + 2u + 1u);  // the module's, the platform's two of these tests, the last
    EXPECT_STREQ(names[0], "Arial");
    EXPECT_STREQ(names[7], "Nirmala UI");
    EXPECT_STREQ(names[8], "Helvetica");
    EXPECT_STREQ(names[9], ".LastResort");
    EXPECT_STREQ(names[10], "LastResort");

    // Game runs turn the aliases on: the iOS families then find their DejaVu counterparts.
    EXPECT_TRUE(FindSystemFontFile("Helvetica", false, false).filePath.empty());
    CTStandInSetFamilyAliases(true);
    const SystemFontRecord helvetica = FindSystemFontFile("Helvetica", true, false);
    EXPECT_EQ(std::filesystem::path(helvetica.filePath.c_str()).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(helvetica.familyName, "DejaVu Sans");
    // The text module maps the asked name to the family found.
    FT_Face face = Face("Helvetica", kFontStyleBold);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    EXPECT_NE(face->style_flags & FT_STYLE_FLAG_BOLD, 0);
    CTStandInSetFamilyAliases(false);
}
