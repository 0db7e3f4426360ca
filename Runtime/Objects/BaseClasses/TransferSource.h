// Where a reading transfer takes its bytes from, for the messages of a class that refuses what it
// read: the file as the user knows it, escaped for the log ("" for a backend without a source).
#pragma once
#include <string>
#include <string_view>
#include "Runtime/Foundation/Logging/LogText.h"

template<class TransferFunction>
std::string TransferSourceForLog(TransferFunction& transfer)
{
    if constexpr (requires { transfer.GetCache().GetCacher(); })
        if (const auto* cacher = transfer.GetCache().GetCacher())
        {
            const auto path = cacher->GetPathName();
            return PathForLog(std::string_view(path.data(), path.size()));
        }
    return std::string();
}
