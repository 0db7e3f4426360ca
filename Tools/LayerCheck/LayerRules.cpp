#include "Tools/LayerCheck/LayerRules.h"
#include <algorithm>
#include <filesystem>
#include <sstream>

namespace
{
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

bool IsPlainFolder(const std::string& folder)
{
    if (folder.empty() || folder.front() == '/' || folder.back() == '/')
        return false;
    size_t start = 0;
    while (start <= folder.size())
    {
        size_t end = folder.find('/', start);
        if (end == std::string::npos)
            end = folder.size();
        const std::string part = folder.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool HoldsPath(const std::string& folder, const std::string& path)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

std::string Where(const std::string& listName, int line) { return listName + ":" + std::to_string(line) + ": "; }

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The layers' first folders (Runtime, Platform, tests, ...): an include path starting with one of
// them means a file of this tree.
bool NamesTreeFolder(const LayerList& list, const std::string& path)
{
    const std::string first = path.substr(0, path.find('/'));
    for (const Layer& layer : list.layers)
        if (layer.folder.substr(0, layer.folder.find('/')) == first)
            return true;
    return false;
}

// What a layer may include, as the list says it, for the messages.
std::string AllowedText(const Layer& layer)
{
    if (layer.mayInclude.empty())
        return "nothing but itself";
    std::string text;
    for (const std::string& name : layer.mayInclude)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}
}

int LayerList::Find(const std::string& path) const
{
    int best = -1;
    for (size_t i = 0; i < layers.size(); ++i)
        if (HoldsPath(layers[i].folder, path) && (best < 0 || layers[i].folder.size() > layers[size_t(best)].folder.size()))
            best = int(i);
    return best;
}

int LayerList::IndexOf(const std::string& folder) const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].folder == folder)
            return int(i);
    return -1;
}

bool LayerList::MayInclude(int from, int to) const
{
    if (from == to)
        return true;
    const std::vector<std::string>& allowed = layers[size_t(from)].mayInclude;
    return std::find(allowed.begin(), allowed.end(), layers[size_t(to)].folder) != allowed.end();
}

bool ParseLayerList(const std::string& text, const std::string& listName, LayerList& out, std::string& error)
{
    out.layers.clear();
    // Logical lines: a line that starts with white space continues the one before.
    struct Entry
    {
        std::string text;
        int line;
    };
    std::vector<Entry> entries;
    std::istringstream stream(text);
    std::string raw;
    int number = 0;
    while (std::getline(stream, raw))
    {
        ++number;
        const size_t hash = raw.find('#');
        const std::string content = hash == std::string::npos ? raw : raw.substr(0, hash);
        if (Trim(content).empty())
            continue;
        if (IsSpace(content.front()))
        {
            if (entries.empty())
            {
                error = Where(listName, number) + "a continuation line before the first layer";
                return false;
            }
            entries.back().text += " " + Trim(content);
        }
        else
            entries.push_back({Trim(content), number});
    }
    for (const Entry& entry : entries)
    {
        const size_t colon = entry.text.find(':');
        if (colon == std::string::npos)
        {
            error = Where(listName, entry.line) + "expected \"Folder: layers it may include\", found \"" + entry.text + "\"";
            return false;
        }
        Layer layer;
        layer.folder = Trim(entry.text.substr(0, colon));
        layer.line = entry.line;
        if (!IsPlainFolder(layer.folder))
        {
            error = Where(listName, entry.line) + "\"" + layer.folder + "\" is not a folder of the tree (relative, without empty, \".\" or \"..\" parts)";
            return false;
        }
        if (out.IndexOf(layer.folder) >= 0)
        {
            error = Where(listName, entry.line) + "layer " + layer.folder + " is listed twice";
            return false;
        }
        for (const std::string& name : SplitWords(entry.text.substr(colon + 1)))
        {
            // "*": every layer listed before this one (the tools and the tests sit above them all).
            if (name == "*")
            {
                for (const Layer& below : out.layers)
                    if (std::find(layer.mayInclude.begin(), layer.mayInclude.end(), below.folder) == layer.mayInclude.end())
                        layer.mayInclude.push_back(below.folder);
                continue;
            }
            if (name == layer.folder)
            {
                error = Where(listName, entry.line) + "layer " + layer.folder + " names itself (a layer always includes its own files)";
                return false;
            }
            if (out.IndexOf(name) < 0)
            {
                error = Where(listName, entry.line) + "layer " + layer.folder + " may include " + name +
                        ", which is not listed before it: a layer names only layers below it, so the list stays an order";
                return false;
            }
            if (std::find(layer.mayInclude.begin(), layer.mayInclude.end(), name) == layer.mayInclude.end())
                layer.mayInclude.push_back(name);
        }
        out.layers.push_back(std::move(layer));
    }
    if (out.layers.empty())
    {
        error = listName + ": no layer listed";
        return false;
    }
    return true;
}

std::vector<IncludeLine> FindIncludeLines(const std::string& contents)
{
    std::vector<IncludeLine> found;
    std::istringstream stream(contents);
    std::string line;
    int number = 0;
    while (std::getline(stream, line))
    {
        ++number;
        size_t i = 0;
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        if (i >= line.size() || line[i] != '#')
            continue;
        ++i;
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        if (line.compare(i, 7, "include") != 0)
            continue;
        i += 7;
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        if (i >= line.size() || (line[i] != '"' && line[i] != '<'))
            continue;
        const bool angled = line[i] == '<';
        const size_t close = line.find(angled ? '>' : '"', i + 1);
        if (close == std::string::npos)
            continue;
        found.push_back({number, line.substr(i + 1, close - i - 1), angled});
    }
    return found;
}

std::string NormalizeTreePath(const std::string& path)
{
    const std::string normal = std::filesystem::path(path).lexically_normal().generic_string();
    if (normal == ".." || normal.compare(0, 3, "../") == 0 || (!normal.empty() && normal.front() == '/'))
        return std::string();
    return normal == "." ? std::string() : normal;
}

void CheckFileIncludes(const LayerList& list, const std::string& listName, const std::string& file, const std::string& contents,
                       const std::function<bool(const std::string&)>& exists, const std::vector<std::string>& treeFiles,
                       LayerReport& report)
{
    ++report.files;
    const int from = list.Find(file);
    const std::string folder = FolderOf(file);
    for (const IncludeLine& include : FindIncludeLines(contents))
    {
        // An angled include is the tree's business only when it names one of the tree's files;
        // the rest are the system's and the libraries'.
        if (include.angled)
        {
            const std::string rooted = NormalizeTreePath(include.path);
            if (rooted.empty() || !NamesTreeFolder(list, include.path) || !exists(rooted))
                continue;
        }
        ++report.includes;
        const std::string where = file + ":" + std::to_string(include.line) + ": #include " + (include.angled ? "<" : "\"") + include.path +
                                  (include.angled ? ">" : "\"") + ": ";
        // As the compiler looks: beside the including file first (quoted only), then from the tree's root.
        std::string target = include.angled ? std::string() : NormalizeTreePath(folder.empty() ? include.path : folder + "/" + include.path);
        if (target.empty() || !exists(target))
            target = NormalizeTreePath(include.path);
        if (target.empty() || !exists(target))
        {
            // A header generated into the build tree or one of a library outside it.
            if (include.path.find('/') == std::string::npos || !NamesTreeFolder(list, include.path))
                continue;
            std::string moved;
            for (const std::string& candidate : treeFiles)
                if (BaseName(candidate) == BaseName(include.path))
                    moved += (moved.empty() ? "" : " or ") + candidate;
            report.errors.push_back(where + "names no file of the tree" +
                                    (moved.empty() ? std::string(".") : "; the file of that name is " + moved + ": include that path."));
            continue;
        }
        const int to = list.Find(target);
        if (from < 0 || to < 0 || list.MayInclude(from, to))
            continue;
        const Layer& source = list.layers[size_t(from)];
        const Layer& reached = list.layers[size_t(to)];
        const bool upward = to > from;
        report.errors.push_back(
            where + "layer " + source.folder + " includes layer " + reached.folder + ", which " + listName + " does not allow (" +
            source.folder + " may include " + AllowedText(source) + "). " +
            (upward ? "That points up the list: move what the file needs down into " + source.folder +
                          " or a layer it may include, or reach " + reached.folder + " through an interface it fills at start-up."
                    : "If " + source.folder + " should depend on " + reached.folder + ", add it to " + source.folder + "'s line of " +
                          listName + "; otherwise move what the file needs into a layer it may include."));
    }
}

void CheckLayerFolders(const LayerList& list, const std::string& listName, const std::vector<std::string>& treeFiles,
                       LayerReport& report)
{
    std::vector<bool> held(list.layers.size(), false);
    for (const std::string& file : treeFiles)
    {
        const int layer = list.Find(file);
        if (layer < 0)
            report.errors.push_back(file + ": belongs to no layer of " + listName + ": add its folder to the list, in its place.");
        else
            held[size_t(layer)] = true;
    }
    for (size_t i = 0; i < list.layers.size(); ++i)
        if (!held[i])
            report.errors.push_back(Where(listName, list.layers[i].line) + "layer " + list.layers[i].folder +
                                    " holds no source file of the tree: remove its line or correct its folder.");
}

bool ParseBuildTargets(const std::string& text, std::vector<BuildTarget>& out, std::string& error)
{
    out.clear();
    std::istringstream stream(text);
    std::string line;
    int number = 0;
    while (std::getline(stream, line))
    {
        ++number;
        if (Trim(line).empty())
            continue;
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? std::string::npos : line.find('\t', first + 1);
        if (second == std::string::npos)
        {
            error = "line " + std::to_string(number) + ": expected \"name<TAB>folder<TAB>links\"";
            return false;
        }
        BuildTarget target;
        target.name = line.substr(0, first);
        target.folder = line.substr(first + 1, second - first - 1);
        std::string links = line.substr(second + 1);
        std::replace(links.begin(), links.end(), ';', ' ');
        target.links = SplitWords(links);
        out.push_back(std::move(target));
    }
    return true;
}

void CheckTargetLinks(const LayerList& list, const std::string& listName, const std::vector<BuildTarget>& targets,
                      LayerReport& report)
{
    auto layerOf = [&](const BuildTarget& target) { return list.Find(target.folder + "/CMakeLists.txt"); };
    for (const BuildTarget& target : targets)
    {
        const int from = layerOf(target);
        if (from < 0)
        {
            report.errors.push_back("CMake target " + target.name + " (" + target.folder + ") is defined in no layer of " + listName +
                                    ": add its folder to the list.");
            continue;
        }
        for (const std::string& name : target.links)
        {
            ++report.links;
            auto linked = std::find_if(targets.begin(), targets.end(), [&](const BuildTarget& t) { return t.name == name; });
            if (linked == targets.end())
                continue;
            const int to = layerOf(*linked);
            if (to < 0 || list.MayInclude(from, to))
                continue;
            const Layer& source = list.layers[size_t(from)];
            report.errors.push_back("CMake target " + target.name + " (layer " + source.folder + ") links " + name + " (layer " +
                                    list.layers[size_t(to)].folder + "), which " + listName + " does not allow (" + source.folder +
                                    " may include " + AllowedText(source) + "): drop the link, or link a library of a layer it may include.");
        }
    }
}
