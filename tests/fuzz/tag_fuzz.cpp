// Arbitrary file contents for the ID3v1 tag reader and writer, every field name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "music/tags.h"
#include "runtime/process/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        runtime::SetMessageHook([](const char*, const char*) {});
        return "tag_fuzz_" + std::to_string(getpid()) + ".mp3";
    }();
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    for (const char* field : {"SONGTITLE", "artist", "Album", "YEAR", "COMMENT", "GENRE"}) {
        const std::string text = music::ReadTagField(field, path);
        if (text.size() > 30) __builtin_trap();
    }
    music::SetTagField("YEAR", path, "2024");
    music::SetTagField("comment", path, std::string(40, 'c'));
    return 0;
}
