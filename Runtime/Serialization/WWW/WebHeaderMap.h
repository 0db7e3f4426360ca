// HTTP header names to values, at most one entry per name whatever its letter case: names compare
// with ASCII letters folded to lower case and other bytes as unsigned, a prefix sorting first.
// Also the parsing of the shell's header text and the text form the download object gives out.
#pragma once
#include <map>
#include <string>

struct WebHeaderNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

class WebHeaderMap
{
public:
    typedef std::map<std::string, std::string, WebHeaderNameLess> Map;

    // An entry already present under the name in any case keeps its name and takes the value.
    void Set(const std::string& name, const std::string& value);
    // Adds only when no entry has the name in any case (copying a map keeps the first name met).
    void Add(const std::string& name, const std::string& value);
    const std::string* Find(const std::string& name) const;
    const Map& Entries() const { return m_Entries; }
    size_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }
    void Clear() { m_Entries.clear(); }

    // One header a line ("Name: value", a colon and white space between), lines ending in
    // carriage returns or line feeds; lines without a colon are dropped.
    void ParseHeaderText(const char* text);
    // "Name: value\r\n" for every entry, in the map's order.
    std::string FormatAsText() const;

private:
    Map m_Entries;
};
