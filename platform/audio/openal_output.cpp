/*
 * Owns an OpenAL device and its context, and shares one uploaded buffer per clip among the voices.
 * OpenDevice or OpenLoopback obtains the device, and the constructor adds the context and looks up
 * the filter functions. OpenAL calls act on whichever context is current, so methods call
 * MakeCurrent before they create or delete objects. Teardown runs in a fixed order: voices,
 * buffers, context, device.
 */
#include "platform/audio/openal_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/audio/audio_clip.h"
#include "platform/audio/openal_voice.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

std::string AlcErrorText(ALCdevice* device) {
    // Reading the error also clears it, so it is fetched once and kept for both the lookup and the
    // fallback text. A null device is used when opening failed and there is no handle to ask.
    ALCenum error = alcGetError(device);
    const ALCchar* text = alcGetString(device, error);
    return text ? text : fmt::format("ALC error {}", error);
}

template <class F>
F LoadAlc(const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(nullptr, name));
}

}  // namespace

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenDevice(const std::string& device) {
    ALCdevice* handle = alcOpenDevice(device.empty() ? nullptr : device.c_str());
    if (!handle) {
        throw std::runtime_error(fmt::format("OpenAL: {}", AlcErrorText(nullptr)));
    }
    // From here the handle belongs to the OpenAlOutput, whose constructor closes it if no context
    // can be made.
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(handle, nullptr, nullptr));
}

bool OpenAlOutput::LoopbackAvailable() {
    return alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_TRUE;
}

std::unique_ptr<OpenAlOutput> OpenAlOutput::OpenLoopback(int sampleRate) {
    if (!LoopbackAvailable()) {
        throw std::runtime_error("the OpenAL library lacks ALC_SOFT_loopback");
    }
    auto open = LoadAlc<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    auto render = LoadAlc<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    ALCdevice* handle = open ? open(nullptr) : nullptr;
    if (!handle || !render) {
        throw std::runtime_error(fmt::format("OpenAL loopback: {}", AlcErrorText(nullptr)));
    }
    // Plain stereo: no head-related filtering and no limiter, so rendered levels follow gains.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(handle, attributes, render));
}

OpenAlOutput::OpenAlOutput(ALCdevice* device, const ALCint* attributes,
                           LPALCRENDERSAMPLESSOFT render)
    : device_(device), renderSamples_(render) {
    context_ = alcCreateContext(device_, attributes);
    if (!context_) {
        // The destructor does not run when a constructor throws, so the device is closed here. The
        // error text is read first, while the device is still open.
        std::string reason = AlcErrorText(device_);
        alcCloseDevice(device_);
        throw std::runtime_error(fmt::format("OpenAL context: {}", reason));
    }
    // The alGetProcAddress calls below need a current context.
    MakeCurrent();
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    if (alcIsExtensionPresent(device_, ALC_EXT_EFX_NAME) == ALC_TRUE) {
        efx_.gen = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        efx_.destroy = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        efx_.seti = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        efx_.setf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    }
    // All four functions or none: a partial set is cleared, so finding one pointer set means the
    // others are too.
    if (!efx_.gen || !efx_.destroy || !efx_.seti || !efx_.setf) {
        efx_ = {};
        Log::WarningF("Audio: the device '{}' lacks EFX; low-pass filters have no effect",
                      deviceName_);
    }
}

OpenAlOutput::~OpenAlOutput() {
    // Each voice was given a reference to this output, which would dangle if the voice outlived
    // it.
    assert(voices_.empty() && "voices must be freed before their audio output");
    MakeCurrent();
    for (auto& [id, buffer] : buffers_) {
        alDeleteBuffers(1, &buffer.id);
    }
    // A context that is still current cannot be destroyed, so it is released first; a context
    // belonging to someone else is left current.
    if (alcGetCurrentContext() == context_) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlOutput::MakeCurrent() {
    // The current context is shared by the whole process, so another output, such as that of a
    // second World, may have replaced it since the last call.
    if (alcGetCurrentContext() != context_) {
        alcMakeContextCurrent(context_);
    }
}

std::unique_ptr<Voice> OpenAlOutput::CreateVoice() {
    MakeCurrent();
    // Clears any error left by earlier calls; otherwise the check below could blame alGenSources
    // for it.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // Null tells AudioSystem::CreateVoice that no source could be had, and it then uses a
        // silent voice.
        return nullptr;
    }
    return std::make_unique<AlVoice>(*this, source);
}

std::vector<float> OpenAlOutput::Render(int frames) {
    assert(renderSamples_ && "only the loopback output renders on request");
    // Two floats per frame for stereo: 480 frames give 960 values. Zero or a negative count gives
    // an empty result and skips the mixing call.
    std::vector<float> out(static_cast<size_t>(frames > 0 ? frames : 0) * 2);
    if (frames > 0) {
        renderSamples_(device_, out.data(), frames);
    }
    return out;
}

ALuint OpenAlOutput::BufferFor(const AudioClip& clip) {
    // Keyed by instance id, so sources playing the same clip share one upload.
    auto found = buffers_.find(clip.instanceId());
    if (found != buffers_.end()) {
        return found->second.id;
    }
    MakeCurrent();
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    std::span<const int16_t> samples = clip.samples();
    // OpenAL copies the samples, so the buffer does not depend on the clip's memory afterwards.
    // The size is in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes.
    alBufferData(id, clip.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip.sampleRate());
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::ErrorF("Audio: cannot upload the clip '{}' ({})", clip.name(), alGetString(error));
        alDeleteBuffers(1, &id);
        // 0 is OpenAL's value for no buffer. The failure is not stored in buffers_, so the next
        // request for this clip tries the upload again.
        return 0;
    }
    // The Ref does not keep the clip alive; it reads as empty once the clip is destroyed, which is
    // how ReleaseDestroyedClips finds the buffers to free.
    buffers_.emplace(clip.instanceId(), Buffer{Ref<const AudioClip>(&clip), id});
    return id;
}

void OpenAlOutput::ReleaseDestroyedClips() {
    // Runs on each update, so the usual case ends after this scan without touching the voices or
    // OpenAL.
    bool anyDestroyed = std::any_of(buffers_.begin(), buffers_.end(),
                                    [](const auto& entry) { return !entry.second.clip; });
    if (!anyDestroyed) {
        return;
    }
    // A buffer still attached to a source cannot be deleted.
    for (AlVoice* voice : voices_) {
        voice->DetachDestroyedClip();
    }
    MakeCurrent();
    // Deletes the OpenAL buffer inside the test itself, which works because erase_if tests each
    // entry once and removes it right after.
    std::erase_if(buffers_, [](auto& entry) {
        if (entry.second.clip) {
            return false;
        }
        alDeleteBuffers(1, &entry.second.id);
        return true;
    });
}

void OpenAlOutput::Unregister(AlVoice& voice) {
    // Compares addresses, and does nothing when the voice is not in the list.
    voices_.erase(std::remove(voices_.begin(), voices_.end(), &voice), voices_.end());
}

}  // namespace Platform
