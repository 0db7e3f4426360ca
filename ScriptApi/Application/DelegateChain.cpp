#include "ScriptApi/Application/DelegateChain.h"

namespace VexelEngine
{
    namespace
    {
        int32_t ChainLength(ManagedDelegate* d)
        {
            int32_t count = 0;
            for (; d != nullptr; d = d->previous)
                ++count;
            return count;
        }

        // Entry index of a chain of the given length, the oldest first (the chain links run from
        // the newest entry back).
        ManagedDelegate* ChainEntry(ManagedDelegate* d, int32_t length, int32_t index)
        {
            for (int32_t steps = length - 1 - index; steps > 0; --steps)
                d = d->previous;
            return d;
        }

        bool SameEntry(const ManagedDelegate* a, const ManagedDelegate* b)
        {
            return a->method == b->method && a->target == b->target;
        }
    }

    ManagedDelegate* RemoveDelegate(ManagedDelegate* source, ManagedDelegate* value)
    {
        if (source == nullptr || value == nullptr)
            return source;
        const int32_t sourceLength = ChainLength(source);
        const int32_t valueLength = ChainLength(value);
        for (int32_t start = sourceLength - valueLength; start >= 0; --start)
        {
            bool matches = true;
            for (int32_t k = 0; k < valueLength && matches; ++k)
                matches = SameEntry(ChainEntry(source, sourceLength, start + k), ChainEntry(value, valueLength, k));
            if (!matches)
                continue;

            // A new chain of the kept entries, in their order.
            ManagedDelegate* result = nullptr;
            for (int32_t index = 0; index < sourceLength; ++index)
            {
                if (index >= start && index < start + valueLength)
                    continue;
                ManagedDelegate* entry = ChainEntry(source, sourceLength, index);
                ManagedDelegate* copy = NewDelegate(entry->klass, entry->target, entry->method);
                copy->code = entry->code;
                copy->invoker = entry->invoker;
                copy->previous = result;
                result = copy;
            }
            return result;
        }
        return source;
    }
}
