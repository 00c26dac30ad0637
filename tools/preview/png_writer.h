// A minimal PNG encoder for the preview tool: 8-bit RGB or RGBA, stored (uncompressed)
// deflate blocks, so it needs no compression library.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace preview {

// An image in memory, rows top to bottom, `channels` bytes per pixel (3 = RGB, 4 = RGBA).
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 3;
    std::vector<uint8_t> bytes;
};

// The PNG file for `image`. The image's byte count must be width * height * channels.
std::vector<uint8_t> EncodePng(const Image& image);

// Writes EncodePng(image) to `path`; false when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

}  // namespace preview
