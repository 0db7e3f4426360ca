// A remapping functor for the pointer-remapper tests: maps ids through a table (ids it does not
// list stay) and records every id it was offered with its meta flags.
#pragma once
#include <map>
#include <utility>
#include <vector>
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"

class TableRemapFunctor : public GenerateIDFunctor
{
public:
    std::map<InstanceID, InstanceID> table;
    std::vector<std::pair<InstanceID, TransferMetaFlags>> seen;
    InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags metaFlags) override
    {
        seen.push_back({id, metaFlags});
        auto it = table.find(id);
        return it != table.end() ? it->second : id;
    }
};
