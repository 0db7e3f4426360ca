#include "Runtime/Text/FreeTypeLibrary.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

namespace
{
    FT_Library s_Library = nullptr;  // main thread only
    FT_Memory s_Memory = nullptr;
    FT_Bitmap s_ConversionBitmap;
    bool s_ConversionBitmapMade = false;

    void* FontAlloc(FT_Memory, long size) { return AllocateWithLabel(size_t(size), 16, kMemFont, kAllocateOptionNone, __FILE__, __LINE__); }
    void FontFree(FT_Memory, void* block) { FreeWithLabel(block, kMemFont); }
    void* FontRealloc(FT_Memory, long, long newSize, void* block)
    {
        return ReallocateWithLabel(block, size_t(newSize), 16, kMemFont, kAllocateOptionNone, __FILE__, __LINE__);
    }

    // A library over the engine's memory functions with the default modules, as FreeType's own
    // initialisation makes one over the C heap.
    FT_Error NewFontLibrary(FT_Library& library)
    {
        s_Memory = static_cast<FT_Memory>(AllocateWithLabel(sizeof(*s_Memory), 16, kMemFont, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        if (s_Memory == nullptr)
        {
            ErrorString("FT_Init_FreeType: cannot allocate memory manager");
            return FT_Err_Out_Of_Memory;
        }
        s_Memory->user = nullptr;
        s_Memory->alloc = &FontAlloc;
        s_Memory->free = &FontFree;
        s_Memory->realloc = &FontRealloc;
        const FT_Error error = FT_New_Library(s_Memory, &library);
        if (error != 0)
        {
            FreeWithLabel(s_Memory, kMemFont);
            s_Memory = nullptr;
            return error;
        }
        FT_Add_Default_Modules(library);
        return 0;
    }
}

void CreateFontLibrary()
{
    if (s_Library != nullptr)
        return;
    if (NewFontLibrary(s_Library) != 0)
    {
        s_Library = nullptr;
        ErrorString("Could not initialize FreeType");
    }
}

void DestroyFontLibrary()
{
    if (s_ConversionBitmapMade && s_Library != nullptr)
        FT_Bitmap_Done(s_Library, &s_ConversionBitmap);
    s_ConversionBitmapMade = false;
    if (s_Library != nullptr)
    {
        FT_Done_Library(s_Library);
        s_Library = nullptr;
        FreeWithLabel(s_Memory, kMemFont);
        s_Memory = nullptr;
    }
}

FT_Library GetFontLibrary() { return s_Library; }

FT_Bitmap_* GetFontConversionBitmap()
{
    if (!s_ConversionBitmapMade)
    {
        FT_Bitmap_Init(&s_ConversionBitmap);
        s_ConversionBitmapMade = true;
    }
    return &s_ConversionBitmap;
}
