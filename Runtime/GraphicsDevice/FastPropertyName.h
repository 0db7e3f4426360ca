// The process's one id space of shader property names: each name becomes a 32-bit id once, so
// sheets, materials, the parser and the device compare integers instead of strings. User names
// count up from 0; the top two bits mark built-in vectors (01), matrices (10) and textures (11).
#pragma once
#include <cstdint>
#include <string>

struct FastPropertyName
{
    enum : int32_t { kNotInitialized = -1 };

    int32_t index = kNotInitialized;

    FastPropertyName() = default;
    // Static holders register their name at construction; before start-up the request waits in
    // the pending queue (the name must stay valid until then, as a literal does).
    explicit FastPropertyName(const char* name) { Init(name); }

    // Registers the name and writes its id into `index`; safe from any thread.
    void Init(const char* name);
    // The table name of a built-in id, the registered name of a user id, else "<noninit>".
    const char* GetName() const;

    bool IsValid() const { return index != kNotInitialized; }
    bool IsBuiltin() const { return index != kNotInitialized && (uint32_t(index) & 0xC0000000u) != 0; }
    bool operator==(const FastPropertyName& o) const { return index == o.index; }
    bool operator!=(const FastPropertyName& o) const { return index != o.index; }
    bool operator<(const FastPropertyName& o) const { return index < o.index; }

    // Stored as its name ("<noninit>" for -1); a name read back is registered when it was present.
    static const char* GetTypeString() { return "FastPropertyName"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The id of a name, registering it when new; -1 for null or while the map does not exist.
int32_t PropertyNameToID(const char* name);
// The name of an id, or null when no name has it (GetName's "<noninit>" cases).
const char* FindPropertyName(int32_t id);
// The low 28 bits of the CRC-32 of the name's bytes.
uint32_t ComputePropertyNameHash(const char* name);
// The id of a registered name with that hash (the last in name order when several share it), or -1.
int32_t FindPropertyIDByNameHash(uint32_t hash);

// Run through the static callback registry (order 0) at runtime start-up and shutdown. Requests
// queued before start-up are answered in queue order; ids are never reused, even across a restart.
void InitializePropertyNameMap();
void CleanupPropertyNameMap();

template<class TransferFunction>
void FastPropertyName::Transfer(TransferFunction& transfer)
{
    std::string name;
    if constexpr (!TransferFunction::IsReading())
        name = GetName();
    transfer.Transfer(name, "name");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
    {
        bool present = true;
        if constexpr (requires { transfer.DidReadLastProperty(); })
            present = transfer.DidReadLastProperty();
        // The name read is a temporary, so it is registered at once instead of being queued.
        if (present)
            index = PropertyNameToID(name.c_str());
    }
}
