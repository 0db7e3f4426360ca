// The PNG and JPEG encoders of images, and the PNG file writer the screenshots use: the one PNG
// writer of the engine. Rows are taken bottom-up (the engine's image row 0 is the bottom row), so
// the file's first row is the image's last.
#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/GraphicsDevice/ImageReference.h"

// PNG at zlib level 1: RGBA when the image format has alpha, else RGB, from a converted copy when
// the image is in another format. True when bytes were written; `output` holds just the file.
bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& output);
// Baseline JPEG of the image converted to RGB24, at the given quality (1 to 100). True when bytes
// were written.
bool EncodeImageToJPG(const ImageReference& image, dynamic_array<uint8_t>& output, int32_t quality);
// Encodes to PNG and replaces the file at `path` whole (a temporary file beside it, renamed over
// it), so an interrupted write leaves the previous file. False when nothing was encoded or the
// write failed; `error`, when not null, then gets the reason.
bool WriteImageToPNGFile(const ImageReference& image, const std::string& path, std::string* error = nullptr);
