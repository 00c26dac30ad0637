// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Recordings of SDL's disk audio driver (16-bit stereo, little-endian) read back as samples,
// and the level of a stretch of them, for the tests that listen to the mixer's output.
#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace recording {

// Sample frames the driver has written to `file` so far (4 bytes each), 0 before it exists.
inline int64_t Written(const std::filesystem::path& file) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    return error ? 0 : static_cast<int64_t>(bytes) / 4;
}

// Waits until `file` holds `frames` sample frames: the driver's thread writes it as the sound
// plays. False when it stopped growing for a minute first (a hung run), never otherwise.
inline bool WaitForWritten(const std::filesystem::path& file, int64_t frames) {
    constexpr auto kStalled = std::chrono::seconds(60);
    int64_t seen = Written(file);
    auto grew = std::chrono::steady_clock::now();
    while (seen < frames) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int64_t now = Written(file);
        if (now > seen) {
            seen = now;
            grew = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - grew > kStalled) {
            return false;
        }
    }
    return true;
}

// Waits until the driver has made `file` (the audio device opened); false after a minute.
inline bool WaitForFile(const std::filesystem::path& file) {
    const auto start = std::chrono::steady_clock::now();
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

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

// The start of the loudest `length`-frame window that begins within [from, to]: where a
// sound triggered in that stretch really starts, however late the mixer took it.
inline int64_t LoudestStart(const std::vector<int16_t>& samples, int64_t from, int64_t to,
                            int64_t length) {
    constexpr int64_t kStep = 64;
    int64_t best = from;
    double bestDb = -300;
    for (int64_t start = from; start <= to; start += kStep) {
        const double db = RmsDb(samples, start, length);
        if (db > bestDb) {
            bestDb = db;
            best = start;
        }
    }
    return best;
}

// Where the level of `length`-frame windows starting within [from, to] rises to `db` or above:
// each sound's onset, the next looked for no sooner than `apart` frames after it.
inline std::vector<int64_t> Onsets(const std::vector<int16_t>& samples, int64_t from, int64_t to,
                                   int64_t length, double db, int64_t apart) {
    constexpr int64_t kStep = 64;
    std::vector<int64_t> onsets;
    for (int64_t start = from; start <= to; start += kStep) {
        if (RmsDb(samples, start, length) < db) continue;
        onsets.push_back(start);
        start += apart - kStep;
    }
    return onsets;
}

// Samples at full scale (+32767 or -32768), where a mix or a conversion saturates, and the
// sample frame of the first.
struct FullScale {
    int64_t count = 0;
    int64_t first = -1;
};

inline FullScale FullScaleSamples(const std::vector<int16_t>& samples) {
    FullScale found;
    for (size_t at = 0; at < samples.size(); ++at) {
        if (samples[at] == INT16_MAX || samples[at] == INT16_MIN) {
            found.first = found.count == 0 ? static_cast<int64_t>(at / 2) : found.first;
            ++found.count;
        }
    }
    return found;
}

// The loudest sample's level in dBFS (-200 for silence).
inline double PeakDb(const std::vector<int16_t>& samples) {
    int32_t peak = 0;
    for (const int16_t sample : samples) peak = std::max(peak, std::abs(int32_t{sample}));
    return peak == 0 ? -200 : 20 * std::log10(peak / 32768.0);
}

}  // namespace recording
