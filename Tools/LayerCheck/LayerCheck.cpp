// vexel_layer_check: checks a tree against its layer list. Every tracked source's #include "..."
// lines and #include <...> lines that name a file of the tree, and (with --targets) every
// library's and program's direct links, must point to its own
// layer or to one its line of the list names. Prints each offence as "file:line: ..." with what to
// change, then a summary; exits 1 on any offence, 2 on bad arguments or unreadable input.
// Usage: vexel_layer_check --root <tree> --layers <list> [--targets <file>]
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include "Tools/LayerCheck/LayerRules.h"

namespace
{
bool ReadFile(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

bool IsSourceFile(const std::string& path)
{
    static const char* const kExtensions[] = {".h", ".hh", ".hpp", ".inl", ".c", ".cc", ".cpp", ".cxx", ".m", ".mm", ".l", ".y"};
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    for (const char* extension : kExtensions)
        if (path.compare(dot, std::string::npos, extension) == 0)
            return true;
    return false;
}

// The tracked files of the tree, from git run directly (no shell), NUL-separated.
bool ListTrackedFiles(const std::string& root, std::vector<std::string>& out, std::string& error)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        error = std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execlp("git", "git", "-C", root.c_str(), "ls-files", "-z", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string listing;
    char buffer[65536];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
        listing.append(buffer, size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = "git ls-files failed in " + root + " (the layer check reads the tracked files of a git work tree)";
        return false;
    }
    size_t start = 0;
    while (start < listing.size())
    {
        const size_t end = listing.find('\0', start);
        const size_t stop = end == std::string::npos ? listing.size() : end;
        if (stop > start)
            out.push_back(listing.substr(start, stop - start));
        start = stop + 1;
    }
    return true;
}
}

int main(int argc, char** argv)
{
    std::string root, layersPath, targetsPath;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
        {
            std::cerr << "vexel_layer_check: " << option << " needs a value\n";
            return 2;
        }
        if (option == "--root")
            root = argv[++i];
        else if (option == "--layers")
            layersPath = argv[++i];
        else if (option == "--targets")
            targetsPath = argv[++i];
        else
        {
            std::cerr << "vexel_layer_check: unknown option " << option << "\n";
            return 2;
        }
    }
    if (root.empty() || layersPath.empty())
    {
        std::cerr << "usage: vexel_layer_check --root <tree> --layers <list> [--targets <file>]\n";
        return 2;
    }
    // The list is named in messages as the tree names it.
    const std::string listName = layersPath.compare(0, root.size() + 1, root + "/") == 0 ? layersPath.substr(root.size() + 1) : layersPath;

    std::string text, error;
    LayerList list;
    if (!ReadFile(layersPath, text))
    {
        std::cerr << "vexel_layer_check: cannot read " << layersPath << "\n";
        return 2;
    }
    if (!ParseLayerList(text, listName, list, error))
    {
        std::cerr << error << "\n";
        return 2;
    }

    std::vector<std::string> tracked;
    if (!ListTrackedFiles(root, tracked, error))
    {
        std::cerr << "vexel_layer_check: " << error << "\n";
        return 2;
    }
    const std::set<std::string> trackedSet(tracked.begin(), tracked.end());
    std::vector<std::string> sources;
    for (const std::string& file : tracked)
        if (IsSourceFile(file))
            sources.push_back(file);
    // A file deleted from the work tree but still in the index is not there to include.
    auto exists = [&](const std::string& path) {
        struct stat info;
        return trackedSet.count(path) != 0 && stat((root + "/" + path).c_str(), &info) == 0;
    };

    LayerReport report;
    CheckLayerFolders(list, listName, sources, report);
    for (const std::string& file : sources)
    {
        std::string contents;
        if (!ReadFile(root + "/" + file, contents))
            continue;
        CheckFileIncludes(list, listName, file, contents, exists, sources, report);
    }
    size_t targetCount = 0;
    if (!targetsPath.empty())
    {
        std::vector<BuildTarget> targets;
        if (!ReadFile(targetsPath, text) || !ParseBuildTargets(text, targets, error))
        {
            std::cerr << "vexel_layer_check: cannot read the targets of " << targetsPath << (error.empty() ? "" : ": " + error) << "\n";
            return 2;
        }
        targetCount = targets.size();
        CheckTargetLinks(list, listName, targets, report);
    }

    for (const std::string& message : report.errors)
        std::cout << message << "\n";
    std::cout << "Layer check: " << list.layers.size() << " layers in " << listName << ", " << report.files << " source files with "
              << report.includes << " includes";
    if (!targetsPath.empty())
        std::cout << ", " << targetCount << " build targets with " << report.links << " links";
    if (!report.errors.empty())
    {
        std::cout << ": " << report.errors.size() << " offences.\n";
        return 1;
    }
    std::cout << ": every include and link stays in its layer or points down the list, so no two layers depend on each other.\n";
    // The order of the engine's own layers, which the list makes free of cycles.
    std::string order;
    for (const Layer& layer : list.layers)
        if (layer.folder.compare(0, 8, "Runtime/") == 0)
            order += (order.empty() ? "" : " < ") + layer.folder;
    std::cout << "Runtime/ folders, lowest first: " << order << "\n";
    return 0;
}
