#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/ImageCodecs/ImageEncoders.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
const size_t kDestinationBufferSize = 65535;

// The destination manager over one reused buffer: every full buffer is appended to the output.
struct JpegDestination
{
    jpeg_destination_mgr manager;
    dynamic_array<uint8_t>* output;
    JOCTET* buffer;
    size_t used;  // bytes of the buffer in use at termination
    bool failed;
};

// The standard error manager with its fatal exit turned into a return to the encoder: the
// library's default exit would end the process.
struct JpegEncodeError
{
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void ExitOnError(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegEncodeError*>(info->err)->jump, 1);
}

bool Append(JpegDestination& destination, size_t count)
{
    dynamic_array<uint8_t>& out = *destination.output;
    const size_t size = out.size();
    if (!out.reserve(size + count))
        return false;
    out.resize_uninitialized(size + count);
    std::memcpy(out.data() + size, destination.buffer, count);
    return true;
}

void InitDestination(j_compress_ptr info)
{
    JpegDestination& destination = *reinterpret_cast<JpegDestination*>(info->dest);
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = kDestinationBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    JpegDestination& destination = *reinterpret_cast<JpegDestination*>(info->dest);
    if (!Append(destination, kDestinationBufferSize))
        destination.failed = true;
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = kDestinationBufferSize;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    JpegDestination& destination = *reinterpret_cast<JpegDestination*>(info->dest);
    destination.used = kDestinationBufferSize - destination.manager.free_in_buffer;
}

// libjpeg's part, in a function of its own: the long jump skips no destructor.
bool WriteJPG(const ImageReference& image, JpegDestination& destination, int32_t quality)
{
    jpeg_compress_struct info;
    JpegEncodeError error;
    std::memset(&info, 0, sizeof(info));
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &ExitOnError;
    if (setjmp(error.jump))
    {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.manager.init_destination = &InitDestination;
    destination.manager.empty_output_buffer = &EmptyOutputBuffer;
    destination.manager.term_destination = &TermDestination;
    info.dest = &destination.manager;
    info.image_width = JDIMENSION(image.GetWidth());
    info.image_height = JDIMENSION(image.GetHeight());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    for (int32_t y = image.GetHeight() - 1; y >= 0; --y)
    {
        JSAMPROW row = image.GetRowPtr(y);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}
}

bool EncodeImageToJPG(const ImageReference& image, dynamic_array<uint8_t>& output, int32_t quality)
{
    output.clear();
    if (!image.HasData())
        return false;
    Image converted;
    const ImageReference* source = &image;
    if (image.GetFormat() != kTexFormatRGB24)
    {
        converted.ReformatImage(image.GetWidth(), image.GetHeight(), kTexFormatRGB24, true);
        if (!converted.HasData() || !converted.BlitImage(image, 0))
            return false;
        source = &converted;
    }
    JpegDestination destination;
    std::memset(&destination, 0, sizeof(destination));
    destination.output = &output;
    destination.buffer = static_cast<JOCTET*>(VEXEL_MALLOC(kMemDynamicArray, kDestinationBufferSize));
    if (destination.buffer == nullptr)
        return false;
    bool ok = WriteJPG(*source, destination, quality < 1 ? 1 : (quality > 100 ? 100 : quality));
    ok = ok && !destination.failed && Append(destination, destination.used);
    VEXEL_FREE(kMemDynamicArray, destination.buffer);
    if (!ok)
        output.clear();
    return ok && !output.empty();
}
