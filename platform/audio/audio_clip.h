#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/reflect/markers.h"

namespace Platform {

// A clip that could not be made: the message names the file (or clip) and the reason.
class AudioClipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Decoded sound held in memory: interleaved signed 16-bit samples, mono or stereo. Immutable.
// Whoever loads a clip owns it; sources refer to it through Ref<AudioClip>, and a clip that is
// destroyed while a source plays it stops that source.
class AudioClip : public Object {
  public:
    // `samples` holds channels x frames values, frame by frame. Throws AudioClipError when
    // `channels` is not 1 or 2, `sampleRate` is not positive or the count is not a whole
    // number of frames.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes any file libsndfile reads (WAV, OGG Vorbis, FLAC, ...); the clip is named after
    // the file without its extension. Throws AudioClipError naming the file and the reason.
    QUORVEL_HIDDEN static std::unique_ptr<AudioClip> Load(const std::filesystem::path& path);
    // Decodes an encoded file held in memory; `name` names the clip and its errors.
    QUORVEL_HIDDEN static std::unique_ptr<AudioClip> LoadFromMemory(
        std::string name, std::span<const std::byte> bytes);
    // A clip from interleaved samples in -1..1 (values outside are clamped); for generated
    // sounds. Throws AudioClipError as the constructor does.
    QUORVEL_HIDDEN static std::unique_ptr<AudioClip> FromSamples(std::string name, int channels,
                                                                 int sampleRate,
                                                                 std::span<const float> samples);

    int channels() const { return channels_; }
    // Frames per second, in Hz.
    int sampleRate() const { return sampleRate_; }
    // Samples per channel.
    int64_t frameCount() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    // Duration at pitch 1, in seconds.
    float length() const {
        return static_cast<float>(static_cast<double>(frameCount()) / sampleRate_);
    }
    // Interleaved samples, frame by frame; live as long as the clip.
    QUORVEL_HIDDEN std::span<const int16_t> samples() const { return samples_; }

  private:
    int channels_;
    int sampleRate_;
    std::vector<int16_t> samples_;
};

}  // namespace Platform
