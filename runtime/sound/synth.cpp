// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// libfluidsynth behind the MidiSynth interface, its messages routed to the synthesisers' log.
#include "runtime/sound/synth.h"

#include <fluidsynth.h>

#include <mutex>

#include "runtime/sound/synth_testing.h"

namespace runtime {
namespace {

// The synthesiser's own gain. With it the loudest shipped song peaks near -6 dBFS, which
// leaves the effects room above the music (see PlayEffect's headroom).
constexpr double kSynthGain = 0.1;

void FluidLog(int level, const char* message, void*) { LogSynthMessage(level, message); }

class FluidSynth : public MidiSynth {
  public:
    FluidSynth(fluid_settings_t* settings, fluid_synth_t* synth)
        : settings_(settings), synth_(synth) {}
    ~FluidSynth() override {
        delete_fluid_synth(synth_);
        delete_fluid_settings(settings_);
    }
    FluidSynth(const FluidSynth&) = delete;
    FluidSynth& operator=(const FluidSynth&) = delete;

    void Send(const MidiEvent& e) override {
        const int channel = e.status & 0x0F;
        switch (e.status & 0xF0) {
            case 0x80:
                fluid_synth_noteoff(synth_, channel, e.data1);
                break;
            case 0x90:
                fluid_synth_noteon(synth_, channel, e.data1, e.data2);
                break;
            case 0xA0:
                fluid_synth_key_pressure(synth_, channel, e.data1, e.data2);
                break;
            case 0xB0:
                fluid_synth_cc(synth_, channel, e.data1, e.data2);
                break;
            case 0xC0:
                fluid_synth_program_change(synth_, channel, e.data1);
                break;
            case 0xD0:
                fluid_synth_channel_pressure(synth_, channel, e.data1);
                break;
            case 0xE0:
                fluid_synth_pitch_bend(synth_, channel, e.data1 | e.data2 << 7);
                break;
            default:
                break;
        }
    }

    void Reset() override {
        fluid_synth_all_sounds_off(synth_, -1);
        fluid_synth_system_reset(synth_);
    }

    void Render(float* stereo, int32_t frames) override {
        fluid_synth_write_float(synth_, frames, stereo, 0, 2, stereo, 1, 2);
    }

  private:
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
};

void RouteLibraryLog() {
    static std::once_flag routed;
    std::call_once(routed, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
            fluid_set_log_function(level, level <= FLUID_WARN ? FluidLog : nullptr, nullptr);
        }
    });
}

}  // namespace

std::unique_ptr<MidiSynth> MakeGeneralMidiSynth(int32_t rate) {
    RouteLibraryLog();
    fluid_settings_t* const settings = new_fluid_settings();
    if (!settings) return nullptr;
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Samples loaded as their instruments are first chosen, not the whole font at start:
    // a fraction of the memory, and no loader threads spinning beside the frame.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* const synth = SynthesiserRefused() ? nullptr : new_fluid_synth(settings);
    if (!synth) {
        delete_fluid_settings(settings);
        return nullptr;
    }
    const std::string font = FindSoundFont();
    if (font.empty() || fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
        LogSynthMessage(FLUID_ERR, "no General MIDI soundfont could be loaded; music is silent");
    }
    return std::make_unique<FluidSynth>(settings, synth);
}

}  // namespace runtime
