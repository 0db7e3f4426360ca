#include "Runtime/GraphicsDevice/ImageCodecs/JpegDecoder.h"
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

// The decompressor and its error record: the library's error manager followed by the jump buffer
// its fatal-error exit returns to.
struct JpegErrorRecord
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

struct JpegSource
{
    jpeg_source_mgr manager;
    JpegDecoder* decoder;
    JOCTET* buffer;
};

struct JpegDecoderState
{
    jpeg_decompress_struct info;
    JpegErrorRecord error;
    bool created;

    static size_t Read(JpegDecoder& decoder, void* buffer, size_t count) { return decoder.Read(buffer, count); }
};

namespace
{
void ExitOnError(j_common_ptr info)
{
    JpegErrorRecord* record = reinterpret_cast<JpegErrorRecord*>(info->err);
    (*info->err->output_message)(info);
    longjmp(record->jump, 1);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info)
{
    JpegSource& source = *reinterpret_cast<JpegSource*>(info->src);
    size_t n = JpegDecoderState::Read(*source.decoder, source.buffer, JpegDecoder::kSourceBufferSize);
    if (n < JpegDecoder::kSourceBufferSize)
    {
        // Short data ends with an end-of-image marker; the buffer keeps two bytes for it.
        source.buffer[n++] = 0xFF;
        source.buffer[n++] = JPEG_EOI;
    }
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = n;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    JpegSource& source = *reinterpret_cast<JpegSource*>(info->src);
    if (count <= 0)
        return;
    while (size_t(count) > source.manager.bytes_in_buffer)
    {
        count -= long(source.manager.bytes_in_buffer);
        FillInputBuffer(info);
    }
    source.manager.next_input_byte += count;
    source.manager.bytes_in_buffer -= size_t(count);
}

bool OutputSpace(int32_t format, J_COLOR_SPACE& space)
{
    switch (format)
    {
        case kTexFormatRGB24: space = JCS_RGB; return true;
        case kTexFormatRGBA32: space = JCS_EXT_RGBA; return true;
        case kTexFormatARGB32: space = JCS_EXT_ARGB; return true;
        case kTexFormatBGR24: space = JCS_EXT_BGR; return true;
        case kTexFormatBGRA32: space = JCS_EXT_BGRA; return true;
        default: return false;
    }
}
}

JpegDecoder::~JpegDecoder() { Destroy(); }

void JpegDecoder::Destroy()
{
    if (m_State == nullptr)
        return;
    if (m_State->created)
        jpeg_destroy_decompress(&m_State->info);
    VEXEL_DELETE(m_State, kMemTexture);
    m_State = nullptr;
}

void JpegDecoder::ReadHeader()
{
    Destroy();
    if (m_Failed)
        return;
    m_State = VEXEL_NEW(JpegDecoderState, kMemTexture);
    if (m_State == nullptr)
    {
        SetFailed();
        return;
    }
    std::memset(static_cast<void*>(m_State), 0, sizeof(JpegDecoderState));
    jpeg_decompress_struct& info = m_State->info;
    info.err = jpeg_std_error(&m_State->error.manager);
    m_State->error.manager.error_exit = &ExitOnError;
    if (setjmp(m_State->error.jump))
    {
        Destroy();
        SetFailed();
        return;
    }
    jpeg_create_decompress(&info);
    m_State->created = true;
    JpegSource* source = static_cast<JpegSource*>(
        (*info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, sizeof(JpegSource) + kSourceBufferSize + 2));
    source->decoder = this;
    source->buffer = reinterpret_cast<JOCTET*>(source + 1);
    source->manager.init_source = &InitSource;
    source->manager.fill_input_buffer = &FillInputBuffer;
    source->manager.skip_input_data = &SkipInputData;
    source->manager.resync_to_restart = &jpeg_resync_to_restart;
    source->manager.term_source = &TermSource;
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    info.src = &source->manager;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_height == 0)
    {
        Destroy();
        SetFailed();
        return;
    }
    m_Width = info.image_width;
    m_Height = info.image_height;
}

void JpegDecoder::Decode(void* destination, int32_t rowBytes, bool flipVertically, int32_t format)
{
    if (m_Failed || m_State == nullptr)
        return;
    jpeg_decompress_struct& info = m_State->info;
    J_COLOR_SPACE space = JCS_RGB;
    if (!OutputSpace(format, space) || destination == nullptr || rowBytes <= 0)
    {
        Destroy();
        SetFailed();
        return;
    }
    info.out_color_space = space;
    if (setjmp(m_State->error.jump))
    {
        Destroy();
        SetFailed();
        return;
    }
    if (!jpeg_start_decompress(&info) || size_t(info.output_width) * size_t(info.output_components) > size_t(rowBytes))
    {
        Destroy();
        SetFailed();
        return;
    }
    uint8_t* base = static_cast<uint8_t*>(destination);
    const JDIMENSION height = info.output_height;
    while (info.output_scanline < height)
    {
        const JDIMENSION y = info.output_scanline;
        JSAMPROW row = base + size_t(flipVertically ? height - 1 - y : y) * size_t(rowBytes);
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            break;
    }
    jpeg_finish_decompress(&info);
    Destroy();
}
