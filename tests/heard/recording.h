// Recordings of SDL's disk audio driver (16-bit stereo, little-endian) read back as samples,
// and the level of a stretch of them, for the tests that listen to the mixer's output.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace recording {

// The file's samples, both channels interleaved.
inline std::vector<int16_t> Samples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    }
    return samples;
}

// RMS level in dBFS of `length` frames from `start`, the part inside the recording only
// (-200 for silence or nothing).
inline double RmsDb(const std::vector<int16_t>& samples, int64_t start, int64_t length) {
    const auto frames = static_cast<int64_t>(samples.size() / 2);
    const auto from = static_cast<size_t>(2 * std::clamp<int64_t>(start, 0, frames));
    const auto to = static_cast<size_t>(2 * std::clamp<int64_t>(start + length, 0, frames));
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    if (to <= from || sum == 0) return -200;
    return 10 * std::log10(sum / static_cast<double>(to - from) / (32768.0 * 32768.0));
}

}  // namespace recording
