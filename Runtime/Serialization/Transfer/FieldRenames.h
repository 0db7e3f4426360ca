// Old names of renamed fields: (type name, current field name) -> the names it was stored under,
// so that the match reader finds data written before a rename. The table keeps pointers to the
// registering caller's constant text.
#pragma once
#include <cstring>
#include <map>
#include <set>
#include <utility>

struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
struct CStringPairLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int first = std::strcmp(a.first, b.first);
        return first != 0 ? first < 0 : std::strcmp(a.second, b.second) < 0;
    }
};

typedef std::set<const char*, CStringLess> FieldNameSet;
typedef std::map<std::pair<const char*, const char*>, FieldNameSet, CStringPairLess> FieldRenameTable;

// Adds oldName to the names of (typeName, newName) in the global table; at start-up only.
void RegisterFieldRename(const char* typeName, const char* oldName, const char* newName);
// The global table (created with the engine's own renames at start-up); null before start-up.
const FieldRenameTable* GetFieldRenames();
// The old names of (typeName, newName) in table, or null.
const FieldNameSet* FindFieldRenames(const FieldRenameTable* table, const char* typeName, const char* newName);
