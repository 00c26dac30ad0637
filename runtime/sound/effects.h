// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The synthesiser's two effect sends: a small room (parallel damped comb filters into allpass
// diffusers, a little apart between the channels so that it sounds wide) and a chorus (three
// slowly swaying delays).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace runtime {

class Reverb {
  public:
    explicit Reverb(int32_t rate);

    // Adds the room's answer to the mono `send` (frames samples) into `stereo`.
    void Process(const float* send, float* stereo, int32_t frames);

    // Empties the room, as it was made.
    void Clear();

  private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float damped = 0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t at = 0;
    };
    struct Side {
        std::array<Comb, 4> combs;
        std::array<Allpass, 2> allpasses;
    };
    static float Run(Side& side, float in);

    std::array<Side, 2> sides_;
};

class Chorus {
  public:
    explicit Chorus(int32_t rate);

    // Adds the chorus of the mono `send` (frames samples) into `stereo`.
    void Process(const float* send, float* stereo, int32_t frames);

    // Forgets what was sent and starts its sway again.
    void Clear();

  private:
    float Tap(size_t voice) const;

    std::vector<float> line_;
    size_t at_ = 0;
    std::vector<float> sway_;  // one period of the delays' sway, in frames of delay
    size_t swayAt_ = 0;
    int32_t swayStep_ = 1;  // frames between sway table steps
    int32_t swayCount_ = 0;
};

}  // namespace runtime
