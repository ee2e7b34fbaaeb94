#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"

namespace Platform {

class AlVoice;
class AudioClip;
class Voice;

// The EFX filter entry points, loaded from the library at run time.
struct EfxFilters {
    LPALGENFILTERS gen = nullptr;
    LPALDELETEFILTERS destroy = nullptr;
    LPALFILTERI seti = nullptr;
    LPALFILTERF setf = nullptr;
};

// An OpenAL context on a playback device, or on OpenAL Soft's loopback device, which mixes
// only when asked to (Render). Owns one buffer per clip, shared by every voice that plays it.
// Engine-internal: AudioSystem owns it; its voices must be freed before it.
class OpenAlOutput {
  public:
    // Opens the playback device named `device` ("" for the default). Throws std::runtime_error
    // with OpenAL's reason when it cannot.
    static std::unique_ptr<OpenAlOutput> OpenDevice(const std::string& device);
    // Opens a loopback device that renders stereo float frames at `sampleRate` Hz. Throws
    // std::runtime_error when the library lacks it or refuses the format.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate);
    static bool LoopbackAvailable();

    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    const std::string& deviceName() const { return deviceName_; }
    bool isLoopback() const { return renderSamples_ != nullptr; }

    size_t bufferCount() const { return buffers_.size(); }
    // A voice on a new OpenAL source, or nullptr when the device has no source left.
    std::unique_ptr<Voice> CreateVoice();
    // Loopback only: mixes the next `frames` frames; interleaved stereo, -1..1.
    std::vector<float> Render(int frames);
    // Frees the buffers of destroyed clips, first taking them off the voices that hold them.
    void ReleaseDestroyedClips();

    // Used by AlVoice.
    // Makes this output's context the current one (several worlds may each have an output).
    void MakeCurrent();
    // The clip's buffer, uploaded on first use; 0 (logged) when it cannot be made.
    ALuint BufferFor(const AudioClip& clip);
    // Null entry points when the device lacks EFX.
    const EfxFilters& efx() const { return efx_; }
    void Register(AlVoice& voice) { voices_.push_back(&voice); }
    void Unregister(AlVoice& voice);

  private:
    struct Buffer {
        Ref<const AudioClip> clip;
        ALuint id = 0;
    };

    OpenAlOutput(ALCdevice* device, const ALCint* attributes, LPALCRENDERSAMPLESSOFT render);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
    std::string deviceName_;
    EfxFilters efx_;
    std::unordered_map<int64_t, Buffer> buffers_;  // by clip instance id
    std::vector<AlVoice*> voices_;
};

}  // namespace Platform
