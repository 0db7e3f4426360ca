// The engine's layering as data: the ordered list of layers (cmake/Layers.txt), each with the
// layers its files may include, and the checks of a tree's includes and library links against it.
// A layer is a folder of the tree; a file belongs to the longest layer folder that holds it. A layer
// may name only layers before it in the list, so an include or a link that the list allows always
// points down it and no two layers can depend on each other.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct Layer
{
    std::string folder;
    std::vector<std::string> mayInclude;
    int line = 0; // in the list's text
};

struct LayerList
{
    std::vector<Layer> layers;

    // The index of the layer holding the path (relative to the tree's root), or -1.
    int Find(const std::string& path) const;
    int IndexOf(const std::string& folder) const;
    bool MayInclude(int from, int to) const;
};

// Reads the list: one layer a line, "Folder: Other Folder ...", comments from '#', a line that starts
// with white space continuing the one before; "*" names every layer listed before. False with a message naming the line for a line
// without its colon, a layer listed twice, a folder named oddly (absolute, or with empty, "." or ".."
// parts), or a layer named that is not listed before the one naming it.
bool ParseLayerList(const std::string& text, const std::string& listName, LayerList& out, std::string& error);

// One #include "..." or #include <...> line of a file.
struct IncludeLine
{
    int line = 0;
    std::string path;
    bool angled = false;  // <...>: looked up from the tree's root only, and only when it names a tree file
};
std::vector<IncludeLine> FindIncludeLines(const std::string& contents);

// The tree's file of that path relative to the root ("a/b/../c.h" as "a/c.h"); empty when the path
// climbs above the root.
std::string NormalizeTreePath(const std::string& path);

struct LayerReport
{
    std::vector<std::string> errors;
    size_t files = 0;
    size_t includes = 0;
    size_t links = 0;
};

// Checks the includes of one file of the tree. `exists` answers whether a path relative to the root
// names a file of the tree; `treeFiles` is every file, for naming where a missing header went.
void CheckFileIncludes(const LayerList& list, const std::string& listName, const std::string& file, const std::string& contents,
                       const std::function<bool(const std::string&)>& exists, const std::vector<std::string>& treeFiles,
                       LayerReport& report);

// Every file belongs to a layer and every layer holds a file.
void CheckLayerFolders(const LayerList& list, const std::string& listName, const std::vector<std::string>& treeFiles,
                       LayerReport& report);

// One library or program of the build: its name, the folder of the CMake file that defines it
// (relative to the root) and the project targets it links directly.
struct BuildTarget
{
    std::string name;
    std::string folder;
    std::vector<std::string> links;
};
// Reads the targets file the configuration writes: "name<TAB>folder<TAB>link;link;..." a line.
bool ParseBuildTargets(const std::string& text, std::vector<BuildTarget>& out, std::string& error);
void CheckTargetLinks(const LayerList& list, const std::string& listName, const std::vector<BuildTarget>& targets,
                      LayerReport& report);
