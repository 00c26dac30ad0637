// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// libfluidsynth behind the MidiSynth interface, its messages routed to the synthesisers' log.
// The library is loaded at run time, on the music engine's thread, when the first synthesiser
// is made: the program does not need it to start.
#include "runtime/sound/synth.h"

#include <fluidsynth.h>

#include <mutex>

#include "runtime/platform/loaded_library.h"
#include "runtime/sound/synth_testing.h"

namespace runtime {
namespace {

// The synthesiser's own gain. With it the loudest shipped song peaks near -6 dBFS, which
// leaves the effects room above the music (see PlayEffect's headroom).
constexpr double kSynthGain = 0.1;
// Voices that may sound at once: above the 169 the busiest shipped song needs (so its render
// is bit for bit what the library's default of 256 gives), and each voice not kept saves
// about 11 KB of the synthesiser's memory (the voice and its share of the event queue).
constexpr int kPolyphony = 192;
constexpr const char* kFluidLibrary = LibraryFileName("libfluidsynth.so.3", "libfluidsynth-3.dll");

// The libfluidsynth functions the host calls, named as in the library without "fluid_".
struct FluidCalls {
    decltype(&new_fluid_settings) new_settings;
    decltype(&delete_fluid_settings) delete_settings;
    decltype(&fluid_settings_setnum) settings_setnum;
    decltype(&fluid_settings_setint) settings_setint;
    decltype(&new_fluid_synth) new_synth;
    decltype(&delete_fluid_synth) delete_synth;
    decltype(&fluid_synth_sfload) synth_sfload;
    decltype(&fluid_set_log_function) set_log_function;
    decltype(&fluid_synth_noteoff) synth_noteoff;
    decltype(&fluid_synth_noteon) synth_noteon;
    decltype(&fluid_synth_key_pressure) synth_key_pressure;
    decltype(&fluid_synth_cc) synth_cc;
    decltype(&fluid_synth_program_change) synth_program_change;
    decltype(&fluid_synth_channel_pressure) synth_channel_pressure;
    decltype(&fluid_synth_pitch_bend) synth_pitch_bend;
    decltype(&fluid_synth_all_sounds_off) synth_all_sounds_off;
    decltype(&fluid_synth_system_reset) synth_system_reset;
    decltype(&fluid_synth_write_float) synth_write_float;
};

// The library's functions, loaded once; nullptr where it or one of them is missing.
const FluidCalls* Fluid() {
    return CallsOnce<FluidCalls>(kFluidLibrary, [](LoadedLibrary& library, FluidCalls& c) {
        library.Find("new_fluid_settings", &c.new_settings);
        library.Find("delete_fluid_settings", &c.delete_settings);
        library.Find("fluid_settings_setnum", &c.settings_setnum);
        library.Find("fluid_settings_setint", &c.settings_setint);
        library.Find("new_fluid_synth", &c.new_synth);
        library.Find("delete_fluid_synth", &c.delete_synth);
        library.Find("fluid_synth_sfload", &c.synth_sfload);
        library.Find("fluid_set_log_function", &c.set_log_function);
        library.Find("fluid_synth_noteoff", &c.synth_noteoff);
        library.Find("fluid_synth_noteon", &c.synth_noteon);
        library.Find("fluid_synth_key_pressure", &c.synth_key_pressure);
        library.Find("fluid_synth_cc", &c.synth_cc);
        library.Find("fluid_synth_program_change", &c.synth_program_change);
        library.Find("fluid_synth_channel_pressure", &c.synth_channel_pressure);
        library.Find("fluid_synth_pitch_bend", &c.synth_pitch_bend);
        library.Find("fluid_synth_all_sounds_off", &c.synth_all_sounds_off);
        library.Find("fluid_synth_system_reset", &c.synth_system_reset);
        library.Find("fluid_synth_write_float", &c.synth_write_float);
    });
}

void FluidLog(int level, const char* message, void*) { LogSynthMessage(level, message); }

class FluidSynth : public MidiSynth {
  public:
    FluidSynth(const FluidCalls& fluid, fluid_settings_t* settings, fluid_synth_t* synth)
        : fluid_(fluid), settings_(settings), synth_(synth) {}
    ~FluidSynth() override {
        fluid_.delete_synth(synth_);
        fluid_.delete_settings(settings_);
    }
    FluidSynth(const FluidSynth&) = delete;
    FluidSynth& operator=(const FluidSynth&) = delete;

    void Send(const MidiEvent& e) override {
        const int channel = e.status & 0x0F;
        switch (e.status & 0xF0) {
            case 0x80:
                fluid_.synth_noteoff(synth_, channel, e.data1);
                break;
            case 0x90:
                fluid_.synth_noteon(synth_, channel, e.data1, e.data2);
                break;
            case 0xA0:
                fluid_.synth_key_pressure(synth_, channel, e.data1, e.data2);
                break;
            case 0xB0:
                fluid_.synth_cc(synth_, channel, e.data1, e.data2);
                break;
            case 0xC0:
                fluid_.synth_program_change(synth_, channel, e.data1);
                break;
            case 0xD0:
                fluid_.synth_channel_pressure(synth_, channel, e.data1);
                break;
            case 0xE0:
                fluid_.synth_pitch_bend(synth_, channel, e.data1 | e.data2 << 7);
                break;
            default:
                break;
        }
    }

    void Reset() override {
        fluid_.synth_all_sounds_off(synth_, -1);
        fluid_.synth_system_reset(synth_);
    }

    void Render(float* stereo, int32_t frames) override {
        fluid_.synth_write_float(synth_, frames, stereo, 0, 2, stereo, 1, 2);
    }

  private:
    const FluidCalls& fluid_;
    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
};

void RouteLibraryLog(const FluidCalls& fluid) {
    static std::once_flag routed;
    std::call_once(routed, [&fluid] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
            fluid.set_log_function(level, level <= FLUID_WARN ? FluidLog : nullptr, nullptr);
        }
    });
}

}  // namespace

std::unique_ptr<MidiSynth> MakeGeneralMidiSynth(int32_t rate) {
    const FluidCalls* const fluid = Fluid();
    if (!fluid) return nullptr;
    RouteLibraryLog(*fluid);
    fluid_settings_t* const settings = fluid->new_settings();
    if (!settings) return nullptr;
    fluid->settings_setnum(settings, "synth.sample-rate", rate);
    fluid->settings_setnum(settings, "synth.gain", kSynthGain);
    fluid->settings_setint(settings, "synth.cpu-cores", 1);
    fluid->settings_setint(settings, "synth.polyphony", kPolyphony);
    // Samples loaded as their instruments are first chosen, not the whole font at start:
    // a fraction of the memory, and no loader threads spinning beside the frame.
    fluid->settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t* const synth = SynthesiserRefused() ? nullptr : fluid->new_synth(settings);
    if (!synth) {
        fluid->delete_settings(settings);
        return nullptr;
    }
    const std::string font = FindSoundFont();
    if (font.empty() || fluid->synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
        LogSynthMessage(FLUID_ERR, "no General MIDI soundfont could be loaded; music is silent");
    }
    return std::make_unique<FluidSynth>(*fluid, settings, synth);
}

}  // namespace runtime
