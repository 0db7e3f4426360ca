// PNG encoding of an RGBA32 or RGB24 image through libpng, rows bottom-up as the device reads
// them back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/GraphicsDevice/ImageReference.h"

// PNG bytes of the image, top row first; false for an image without data or of another format.
bool EncodeImagePNG(const ImageReference& image, std::vector<uint8_t>& out);
// Replaces the file whole (a temporary file beside it, renamed over it), so an interrupted write
// leaves the previous file; on failure error, when not null, gets the reason.
bool WriteImagePNG(const ImageReference& image, const std::string& path, std::string* error = nullptr);
