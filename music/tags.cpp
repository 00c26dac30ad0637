// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// ID3v1 tag reading and in-place rewriting through file number 0 of the file service.
#include "music/tags.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "music/tags_testing.h"
#include "runtime/files/files.h"
#include "runtime/process/process.h"

namespace music {
namespace {

constexpr int32_t kTagSize = 128;
using TagImage = std::array<uint8_t, kTagSize>;

struct TagField {
    const char* name;
    int32_t offset;
    int32_t width;
};
// In the order names are matched; the genre byte at 127 has no name.
constexpr TagField kFields[] = {
    {"SONGTITLE", 3, 30}, {"ARTIST", 33, 30},  {"ALBUM", 63, 30},
    {"YEAR", 93, 4},      {"COMMENT", 97, 30},
};

// Latin-1 upper case: a..z and the bytes E0..FF lowered by 32.
std::string UpperCase(std::string text) {
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || byte >= 0xE0) c = static_cast<char>(byte - 32);
    }
    return text;
}

std::optional<TagField> FindField(const std::string& name) {
    const std::string upper = UpperCase(name);
    for (const TagField& field : kFields) {
        if (upper == field.name) return field;
    }
    return std::nullopt;
}

// The field's text up to its width or first zero byte, blanks removed from both ends.
std::string FieldText(const TagImage& image, const TagField& field) {
    const auto* const start = reinterpret_cast<const char*>(image.data() + field.offset);
    const std::string text(start, strnlen(start, field.width));
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The image when it begins with "TAG"; nothing, after the warning box, when it does not.
std::optional<TagImage> CheckedTag(const TagImage& image) {
    if (std::memcmp(image.data(), "TAG", 3) != 0) {
        runtime::ShowMessage("Achtung", "Die Datei konnte nicht gefunden werden");
        return std::nullopt;
    }
    return image;
}

// Reads the last 128 bytes of the file (a shorter file from its start) under file number 0.
// Nothing when the file does not open; the warning box when the image is no tag.
std::optional<TagImage> ReadTagImage(const std::string& file) {
    if (!runtime::OpenFileForReading(0, file.c_str())) return std::nullopt;
    TagImage image{};
    runtime::SeekFile(0, runtime::OpenFileLength(0) - kTagSize);
    runtime::ReadFileBytes(0, image.data(), kTagSize);
    return CheckedTag(image);
}

std::string FieldOfTag(const std::string& field, const std::optional<TagImage>& image) {
    if (!image) return {};
    const std::optional<TagField> found = FindField(field);
    return found ? FieldText(*image, *found) : std::string();
}

}  // namespace

std::string ReadTagField(const std::string& field, const std::string& file) {
    return FieldOfTag(field, ReadTagImage(file));
}

std::string TagFieldFromBytes(const std::string& field, const uint8_t* bytes, size_t length) {
    TagImage image{};
    const size_t start = length > kTagSize ? length - kTagSize : 0;
    if (bytes != nullptr) std::memcpy(image.data(), bytes + start, length - start);
    return FieldOfTag(field, CheckedTag(image));
}

std::string SetTagField(const std::string& field, const std::string& file,
                        const std::string& value) {
    std::optional<TagImage> image = ReadTagImage(file);
    if (!image) return {};
    const std::optional<TagField> found = FindField(field);
    // A file shorter than a tag was read from its start; rewriting would lengthen it.
    if (!found || runtime::OpenFileLength(0) < kTagSize) return {};
    // Exactly the field's width: a terminating zero would spill into the next field.
    std::string text = value.substr(0, found->width);
    text.resize(found->width, ' ');
    std::memcpy(image->data() + found->offset, text.data(), text.size());
    if (runtime::OpenFileForUpdate(0, file.c_str())) {
        runtime::SeekFile(0, runtime::OpenFileLength(0) - kTagSize);
        runtime::WriteFileBytes(0, image->data(), kTagSize);
        runtime::CloseFileNumber(0);
    }
    return {};
}

}  // namespace music
