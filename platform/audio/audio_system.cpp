/*
 * Settles on one audio output for the world and makes voices for it. MayChoose guards the open
 * calls, letting them through only while output_ is None. CreateVoice opens the default device if
 * nothing was chosen, asks OpenAL for a voice and otherwise falls back to a silent one, so callers
 * get a voice in either case.
 */
#include "platform/audio/audio_system.h"

#include <stdexcept>

#include "platform/audio/openal_output.h"
#include "platform/audio/silent_voice.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Platform {

AudioSystem::AudioSystem(World& world) : world_(world) {}

// Defined here because the header only forward-declares OpenAlOutput, and deleting it through
// unique_ptr needs the full type.
AudioSystem::~AudioSystem() = default;

bool AudioSystem::MayChoose(const char* operation) const {
    if (output_ == AudioOutput::None) {
        return true;
    }
    Log::WarningF("Audio: {} ignored; the output was chosen before the first sound", operation);
    return false;
}

bool AudioSystem::Open(const std::string& device) {
    if (!MayChoose("Open")) {
        return false;
    }
    try {
        openAl_ = OpenAlOutput::OpenDevice(device);
        output_ = AudioOutput::Device;
        return true;
    } catch (const std::exception& e) {
        Log::WarningF("Audio: cannot open the audio device '{}' ({}); sounds play silently",
                      device.empty() ? "default" : device, e.what());
        // Silent counts as a choice, so a failed device is not tried again with each sound and
        // later open calls are refused.
        output_ = AudioOutput::Silent;
        return false;
    }
}

void AudioSystem::OpenSilent() {
    if (MayChoose("OpenSilent")) {
        output_ = AudioOutput::Silent;
    }
}

bool AudioSystem::LoopbackAvailable() {
    return OpenAlOutput::LoopbackAvailable();
}

bool AudioSystem::OpenLoopback(int sampleRate) {
    if (!MayChoose("OpenLoopback")) {
        return false;
    }
    try {
        openAl_ = OpenAlOutput::OpenLoopback(sampleRate);
        output_ = AudioOutput::Loopback;
        return true;
    } catch (const std::exception& e) {
        // Unlike in Open, output_ stays None: another output can still be chosen, or the first
        // sound opens the default device.
        Log::WarningF("Audio: no loopback device ({})", e.what());
        return false;
    }
}

std::string AudioSystem::deviceName() const {
    return openAl_ ? openAl_->deviceName() : std::string();
}

size_t AudioSystem::bufferCount() const {
    return openAl_ ? openAl_->bufferCount() : 0;
}

std::vector<float> AudioSystem::Render(int frames) {
    // Loopback is set only after openAl_ was assigned, so the pointer is valid past this check.
    if (output_ != AudioOutput::Loopback) {
        throw std::logic_error("AudioSystem::Render needs the loopback output (OpenLoopback)");
    }
    return openAl_->Render(frames);
}

std::unique_ptr<Voice> AudioSystem::CreateVoice() {
    if (output_ == AudioOutput::None) {
        // The result can be ignored: on failure openAl_ stays null and the silent voice below is
        // used.
        Open();
    }
    if (openAl_) {
        if (std::unique_ptr<Voice> voice = openAl_->CreateVoice()) {
            return voice;
        }
        // Never reset, so the warning appears once per AudioSystem even if sources run out again
        // later.
        if (!warnedOutOfSources_) {
            warnedOutOfSources_ = true;
            Log::Warning(
                "Audio: the device has no OpenAL source left; further sounds play silently");
        }
    }
    return std::make_unique<SilentVoice>(world_.time());
}

void AudioSystem::Update() {
    if (openAl_) {
        openAl_->ReleaseDestroyedClips();
    }
}

}  // namespace Platform
