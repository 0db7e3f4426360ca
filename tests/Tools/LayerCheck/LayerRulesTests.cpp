// The layer list's reading and the checks of includes, folders and links on small trees held in
// memory: what passes, and that each offence names the file, the line, both layers and the change.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "Tools/LayerCheck/LayerRules.h"

namespace
{
const char* const kList = R"(# lowest first
Base:
Side: Base   # a comment
Mid: Base
Top/Inner: Base
Top: Mid
  Base
Tools: *
)";

LayerList ParseOrFail(const char* text)
{
    LayerList list;
    std::string error;
    EXPECT_TRUE(ParseLayerList(text, "Layers.txt", list, error)) << error;
    return list;
}

// A tree of files by path, each with its text.
struct Tree
{
    std::map<std::string, std::string> files;

    std::vector<std::string> Paths() const
    {
        std::vector<std::string> paths;
        for (const auto& entry : files)
            paths.push_back(entry.first);
        return paths;
    }

    LayerReport Check(const LayerList& list) const
    {
        LayerReport report;
        const std::vector<std::string> paths = Paths();
        for (const auto& entry : files)
            CheckFileIncludes(list, "Layers.txt", entry.first, entry.second, [&](const std::string& p) { return files.count(p) != 0; },
                              paths, report);
        return report;
    }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}

TEST(LayerList, ReadsLayersInOrderWithContinuationsAndComments)
{
    const LayerList list = ParseOrFail(kList);
    ASSERT_EQ(list.layers.size(), 6u);
    EXPECT_EQ(list.layers[0].folder, "Base");
    EXPECT_TRUE(list.layers[0].mayInclude.empty());
    EXPECT_EQ(list.layers[1].mayInclude, std::vector<std::string>({"Base"}));
    EXPECT_EQ(list.layers[4].folder, "Top");
    EXPECT_EQ(list.layers[4].mayInclude, std::vector<std::string>({"Mid", "Base"}));
    EXPECT_EQ(list.layers[4].line, 6);
    // A file belongs to the longest folder that holds it, and only to a folder that holds it whole.
    EXPECT_EQ(list.Find("Top/Inner/a.h"), list.IndexOf("Top/Inner"));
    EXPECT_EQ(list.Find("Top/a.h"), list.IndexOf("Top"));
    EXPECT_EQ(list.Find("Middle/a.h"), -1);
    EXPECT_EQ(list.Find("Mid"), -1);
    EXPECT_TRUE(list.MayInclude(list.IndexOf("Top"), list.IndexOf("Base")));
    EXPECT_FALSE(list.MayInclude(list.IndexOf("Top"), list.IndexOf("Side")));
    EXPECT_FALSE(list.MayInclude(list.IndexOf("Base"), list.IndexOf("Top")));
    // "*" is every layer before.
    EXPECT_EQ(list.layers[5].mayInclude, std::vector<std::string>({"Base", "Side", "Mid", "Top/Inner", "Top"}));
}

TEST(LayerList, RefusesListsThatAreNoOrder)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Base:\nMid: Top\nTop: Mid\n", "Layers.txt:2: layer Mid may include Top, which is not listed before it"},
        {"Base:\nBase:\n", "Layers.txt:2: layer Base is listed twice"},
        {"Base: Base\n", "Layers.txt:1: layer Base names itself"},
        {"Base\n", "Layers.txt:1: expected \"Folder: layers it may include\""},
        {"../Base:\n", "Layers.txt:1: \"../Base\" is not a folder of the tree"},
        {"/Base:\n", "is not a folder of the tree"},
        {"Base//Inner:\n", "is not a folder of the tree"},
        {"  Base:\n", "Layers.txt:1: a continuation line before the first layer"},
        {"# nothing\n", "Layers.txt: no layer listed"},
    };
    for (const Case& c : cases)
    {
        LayerList list;
        std::string error;
        EXPECT_FALSE(ParseLayerList(c.text, "Layers.txt", list, error)) << c.text;
        EXPECT_TRUE(Contains(error, c.message)) << c.text << " gave: " << error;
    }
}

TEST(LayerIncludes, FindsQuotedAndAngledIncludeLines)
{
    const std::vector<IncludeLine> found = FindIncludeLines("#include \"a.h\"\n"
                                                            "  #  include \"b/c.h\" // why\n"
                                                            "// #include \"commented.h\"\n"
                                                            "#include <system.h>\n"
                                                            "#pragma once\n"
                                                            "#include \"unclosed.h\n"
                                                            "#include <unclosed.h\n"
                                                            "\t#include\t\"d.h\"\n");
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].line, 1);
    EXPECT_EQ(found[0].path, "a.h");
    EXPECT_FALSE(found[0].angled);
    EXPECT_EQ(found[1].line, 2);
    EXPECT_EQ(found[1].path, "b/c.h");
    EXPECT_EQ(found[2].line, 4);
    EXPECT_EQ(found[2].path, "system.h");
    EXPECT_TRUE(found[2].angled);
    EXPECT_EQ(found[3].line, 8);
    EXPECT_EQ(found[3].path, "d.h");
    EXPECT_EQ(NormalizeTreePath("Mid/sub/../b.h"), "Mid/b.h");
    EXPECT_EQ(NormalizeTreePath("./Mid//b.h"), "Mid/b.h");
    EXPECT_EQ(NormalizeTreePath("Mid/../../b.h"), "");
}

// An angled include that names a file of the tree is held to the list like a quoted one; those of
// the system and of libraries (no tree folder, or no such tree file) are left alone and not counted.
TEST(LayerIncludes, AnAngledIncludeOfAProjectHeaderIsChecked)
{
    Tree tree;
    tree.files["Base/a.h"] = "";
    tree.files["Top/t.h"] = "";
    tree.files["Mid/m.cpp"] = "#include <Base/a.h>\n#include <Top/t.h>\n#include <vector>\n#include <Base/NotHere.h>\n#include <gtest/gtest.h>\n";
    const LayerReport report = tree.Check(ParseOrFail(kList));
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].rfind("Mid/m.cpp:2: #include <Top/t.h>: layer Mid includes layer Top", 0), 0u) << report.errors[0];
    EXPECT_EQ(report.includes, 2u);
}

TEST(LayerIncludes, PassesIncludesOfTheOwnLayerAndOfListedLayers)
{
    Tree tree;
    tree.files["Base/a.h"] = "#pragma once\n";
    tree.files["Mid/b.h"] = "#include \"Base/a.h\"\n#include \"Mid/c.h\"\n";
    tree.files["Mid/c.h"] = "#include <vector>\n";
    tree.files["Mid/sub/d.cpp"] = "#include \"../b.h\"\n#include \"e.h\"\n";
    tree.files["Mid/sub/e.h"] = "";
    // Generated headers and those of libraries outside the tree are not the list's business.
    tree.files["Top/t.cpp"] = "#include \"Mid/b.h\"\n#include \"Generated.hpp\"\n#include \"gtest/gtest.h\"\n";
    const LayerReport report = tree.Check(ParseOrFail(kList));
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_EQ(report.files, 6u);
    EXPECT_EQ(report.includes, 7u);
}

TEST(LayerIncludes, NamesFileLineLayersAndTheChangeForAnIncludeTheListDoesNotAllow)
{
    Tree tree;
    tree.files["Base/a.h"] = "";
    tree.files["Side/s.h"] = "";
    tree.files["Top/t.h"] = "";
    // Up the list, written from the root and relative to the file.
    tree.files["Mid/up.cpp"] = "#include \"Base/a.h\"\n#include \"Top/t.h\"\n";
    tree.files["Mid/sub/up.cpp"] = "#include \"../../Top/t.h\"\n";
    // Down the list, to a layer that the line does not name.
    tree.files["Mid/side.cpp"] = "\n\n#include \"Side/s.h\"\n";
    const LayerReport report = tree.Check(ParseOrFail(kList));
    ASSERT_EQ(report.errors.size(), 3u);
    EXPECT_EQ(report.errors[0].rfind("Mid/side.cpp:3: #include \"Side/s.h\": layer Mid includes layer Side, which Layers.txt does not "
                                     "allow (Mid may include Base).",
                                     0),
              0u)
        << report.errors[0];
    EXPECT_TRUE(Contains(report.errors[0], "add it to Mid's line of Layers.txt")) << report.errors[0];
    EXPECT_EQ(report.errors[1].rfind("Mid/sub/up.cpp:1: #include \"../../Top/t.h\": layer Mid includes layer Top", 0), 0u)
        << report.errors[1];
    EXPECT_EQ(report.errors[2].rfind("Mid/up.cpp:2: #include \"Top/t.h\": layer Mid includes layer Top", 0), 0u) << report.errors[2];
    EXPECT_TRUE(Contains(report.errors[2], "points up the list: move what the file needs down into Mid or a layer it may include, "
                                           "or reach Top through an interface it fills at start-up"))
        << report.errors[2];
    // The bottom layer may include nothing else.
    Tree bottom;
    bottom.files["Base/a.h"] = "#include \"Mid/m.h\"\n";
    bottom.files["Mid/m.h"] = "";
    const LayerReport low = bottom.Check(ParseOrFail(kList));
    ASSERT_EQ(low.errors.size(), 1u);
    EXPECT_TRUE(Contains(low.errors[0], "(Base may include nothing but itself)")) << low.errors[0];
}

TEST(LayerIncludes, NamesWhereAMovedHeaderWentAndRefusesOneThatIsGone)
{
    Tree tree;
    tree.files["Base/New/Moved.h"] = "";
    tree.files["Mid/a.cpp"] = "#include \"Mid/Moved.h\"\n#include \"Base/Gone.h\"\n";
    const LayerReport report = tree.Check(ParseOrFail(kList));
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_EQ(report.errors[0], "Mid/a.cpp:1: #include \"Mid/Moved.h\": names no file of the tree; the file of that name is "
                                "Base/New/Moved.h: include that path.");
    EXPECT_EQ(report.errors[1], "Mid/a.cpp:2: #include \"Base/Gone.h\": names no file of the tree.");
}

TEST(LayerFolders, EveryFileHasALayerAndEveryLayerAFile)
{
    const LayerList list = ParseOrFail(kList);
    LayerReport report;
    CheckLayerFolders(list, "Layers.txt", {"Base/a.h", "Side/s.h", "Mid/b.h", "Top/t.h", "Tools/x.cpp", "Loose/x.cpp"}, report);
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_EQ(report.errors[0], "Loose/x.cpp: belongs to no layer of Layers.txt: add its folder to the list, in its place.");
    EXPECT_EQ(report.errors[1], "Layers.txt:5: layer Top/Inner holds no source file of the tree: remove its line or correct its folder.");
}

TEST(LayerLinks, LibrariesLinkOnlyTheirOwnAndListedLayers)
{
    std::vector<BuildTarget> targets;
    std::string error;
    ASSERT_TRUE(ParseBuildTargets("base\tBase\t\n"
                                  "side\tSide\tbase\n"
                                  "mid\tMid/Sub\tbase;mid_more;Imported::lib\n"
                                  "mid_more\tMid\tside\n"
                                  "top\tTop\tmid\n"
                                  "loose\tLoose\tbase\n",
                                  targets, error))
        << error;
    ASSERT_EQ(targets.size(), 6u);
    EXPECT_EQ(targets[2].folder, "Mid/Sub");
    EXPECT_EQ(targets[2].links, std::vector<std::string>({"base", "mid_more", "Imported::lib"}));
    LayerReport report;
    CheckTargetLinks(ParseOrFail(kList), "Layers.txt", targets, report);
    ASSERT_EQ(report.errors.size(), 2u);
    EXPECT_EQ(report.errors[0], "CMake target mid_more (layer Mid) links side (layer Side), which Layers.txt does not allow (Mid may "
                                "include Base): drop the link, or link a library of a layer it may include.");
    EXPECT_EQ(report.errors[1], "CMake target loose (Loose) is defined in no layer of Layers.txt: add its folder to the list.");
    EXPECT_FALSE(ParseBuildTargets("name only\n", targets, error));
    EXPECT_EQ(error, "line 1: expected \"name<TAB>folder<TAB>links\"");
}
