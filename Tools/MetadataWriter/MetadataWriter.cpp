// Build-time tool: writes the program's managed metadata file: the runtime's own rows, then the
// script assembly's, in the numbering of MetadataUsage.h and ScriptApiMetadataUsage.h.
// Usage: MetadataWriter <output path>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/MetadataFileFormat.h"
#include "Platform/ManagedRuntime/MetadataUsage.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace
{
    struct Writer
    {
        std::vector<MetadataSlotEntry> slots;
        std::vector<MetadataListEntry> lists;
        std::vector<uint32_t> items;
        std::string texts;

        uint32_t Text(const char* text)
        {
            uint32_t offset = static_cast<uint32_t>(texts.size());
            texts.append(text);
            texts.push_back('\0');
            return offset;
        }
        void Slot(MetadataSlotKind kind, const char* a, const char* b, const char* c, int32_t number)
        {
            MetadataSlotEntry entry{};
            entry.kind = kind;
            entry.text0 = Text(a);
            entry.text1 = b ? Text(b) : 0;
            entry.text2 = c ? Text(c) : 0;
            entry.number = number;
            slots.push_back(entry);
        }
        void List(std::initializer_list<uint32_t> slotIndices)
        {
            lists.push_back(MetadataListEntry{static_cast<uint32_t>(items.size()), static_cast<uint32_t>(slotIndices.size())});
            items.insert(items.end(), slotIndices.begin(), slotIndices.end());
        }
    };

#define WRITE_LITERAL(id, text) w.Slot(kMetadataSlotLiteral, text, nullptr, nullptr, static_cast<int32_t>(std::strlen(text)));
#define WRITE_CLASS(id, ns, name) w.Slot(kMetadataSlotClass, ns, name, nullptr, 0);
#define WRITE_METHOD(id, ns, name, method, count) w.Slot(kMetadataSlotMethod, ns, name, method, count);
#define WRITE_FIELD(id, ns, name, field) w.Slot(kMetadataSlotField, ns, name, field, 0);
#define WRITE_TYPE(id, ns, name) w.Slot(kMetadataSlotType, ns, name, nullptr, 0);
#define WRITE_LIST(id, ...) w.List({__VA_ARGS__});

    // Every row of the program in file order; false when the rows and the enums disagree.
    bool CollectRows(Writer& w)
    {
        VEXEL_METADATA_LITERALS(WRITE_LITERAL)
        VEXEL_METADATA_CLASSES(WRITE_CLASS)
        VEXEL_METADATA_METHODS(WRITE_METHOD)
        VEXEL_METADATA_FIELDS(WRITE_FIELD)
        VEXEL_METADATA_TYPES(WRITE_TYPE)
        if (w.slots.size() != kRuntimeMetadataSlotCount)
            return false;
        VEXEL_SCRIPTAPI_METADATA_LITERALS(WRITE_LITERAL)
        VEXEL_SCRIPTAPI_METADATA_CLASSES(WRITE_CLASS)
        VEXEL_SCRIPTAPI_METADATA_METHODS(WRITE_METHOD)
        VEXEL_SCRIPTAPI_METADATA_FIELDS(WRITE_FIELD)
        VEXEL_SCRIPTAPI_METADATA_TYPES(WRITE_TYPE)
        VEXEL_METADATA_USAGE_LISTS(WRITE_LIST)
        if (w.lists.size() != kRuntimeMetadataUsageListCount)
            return false;
        VEXEL_SCRIPTAPI_METADATA_USAGE_LISTS(WRITE_LIST)
        return w.slots.size() == kRuntimeMetadataSlotCount + kScriptApiMetadataSlotCount &&
               w.lists.size() == kRuntimeMetadataUsageListCount + kScriptApiMetadataUsageListCount;
    }

    // The tables follow the header in file order: slots, lists, items, texts.
    MetadataFileHeader MakeHeader(const Writer& w)
    {
        MetadataFileHeader header{};
        std::memcpy(header.magic, kMetadataFileMagic, 4);
        header.version = kMetadataFileVersion;
        header.slotCount = static_cast<uint32_t>(w.slots.size());
        header.slotsOffset = sizeof(MetadataFileHeader);
        header.listCount = static_cast<uint32_t>(w.lists.size());
        header.listsOffset = header.slotsOffset + header.slotCount * sizeof(MetadataSlotEntry);
        header.itemCount = static_cast<uint32_t>(w.items.size());
        header.itemsOffset = header.listsOffset + header.listCount * sizeof(MetadataListEntry);
        header.textBytes = static_cast<uint32_t>(w.texts.size());
        header.textsOffset = header.itemsOffset + header.itemCount * sizeof(uint32_t);
        header.fileSize = header.textsOffset + header.textBytes;
        return header;
    }

    // Writes a temporary file beside the output and renames it, so a failed run leaves no half file.
    bool WriteFile(const char* path, const MetadataFileHeader& header, const Writer& w)
    {
        std::string temporary = std::string(path) + ".tmp";
        FILE* file = std::fopen(temporary.c_str(), "wb");
        if (file == nullptr)
        {
            std::perror(temporary.c_str());
            return false;
        }
        bool ok = std::fwrite(&header, sizeof(header), 1, file) == 1;
        ok = ok && std::fwrite(w.slots.data(), sizeof(MetadataSlotEntry), w.slots.size(), file) == w.slots.size();
        ok = ok && std::fwrite(w.lists.data(), sizeof(MetadataListEntry), w.lists.size(), file) == w.lists.size();
        ok = ok && std::fwrite(w.items.data(), sizeof(uint32_t), w.items.size(), file) == w.items.size();
        ok = ok && std::fwrite(w.texts.data(), 1, w.texts.size(), file) == w.texts.size();
        ok = std::fclose(file) == 0 && ok;
        if (!ok || std::rename(temporary.c_str(), path) != 0)
        {
            std::perror(path);
            std::remove(temporary.c_str());
            return false;
        }
        return true;
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: MetadataWriter <output path>\n");
        return 2;
    }
    Writer w;
    if (!CollectRows(w))
    {
        std::fprintf(stderr, "MetadataWriter: table and enums disagree\n");
        return 1;
    }
    return WriteFile(argv[1], MakeHeader(w), w) ? 0 : 1;
}
