#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/frame_system.h"

namespace Platform {

class OpenAlOutput;
class Voice;
class World;

enum class AudioOutput {
    None,      // not chosen yet: the default device opens with the first sound
    Device,    // an OpenAL playback device
    Loopback,  // OpenAL Soft's loopback device: mixes only in Render (tests)
    Silent     // no device: sounds keep their state and timing but make no sound
};

// The audio output of one World, reached through world.GetSystem<AudioSystem>(). Choose the
// output before the first sound; by default the default OpenAL device opens then, and when no
// device opens (headless machines) the output becomes silent with one warning in the log.
// Main thread only.
class AudioSystem : public FrameSystem {
  public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the OpenAL device named `device` ("" for the default). When it cannot be opened
    // the output becomes silent and one warning says so. True when a device opened.
    bool Open(const std::string& device = "");
    // Chooses the silent output without trying a device.
    void OpenSilent();
    // Opens the loopback device, rendering stereo float frames at `sampleRate` Hz. False, with
    // nothing chosen, when the OpenAL library lacks it.
    bool OpenLoopback(int sampleRate = 48000);
    static bool LoopbackAvailable();

    AudioOutput output() const { return output_; }
    // The OpenAL device's name; empty when none is open.
    std::string deviceName() const;

    // Clips uploaded to the OpenAL device: one buffer per clip, however many sources play it.
    size_t bufferCount() const;

    // Loopback only (throws std::logic_error otherwise): mixes the next `frames` frames of
    // every playing source; interleaved stereo samples in -1..1.
    std::vector<float> Render(int frames);

    // A voice for an AudioSource, opening the default device when no output is chosen yet.
    // Silent when the output is, or when the device has no source left (logged once).
    std::unique_ptr<Voice> CreateVoice();

    // Frees the buffers of clips that were destroyed.
    void Update() override;

  private:
    // False, with a warning, once an output was chosen.
    bool MayChoose(const char* operation) const;

    World& world_;
    AudioOutput output_ = AudioOutput::None;
    std::unique_ptr<OpenAlOutput> openAl_;
    bool warnedOutOfSources_ = false;
};

}  // namespace Platform
