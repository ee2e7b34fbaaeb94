/*
 * Checks the form of 16-bit samples before a clip can exist, and converts float samples into that
 * form. FromSamples passes its result to the same constructor, so both routes meet the same checks
 * and throw the same errors.
 */
#include "platform/audio/audio_clip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Platform {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples)
    : channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    if (channels != 1 && channels != 2) {
        throw AudioClipError(
            fmt::format("Audio clip '{}' has {} channels; only mono and stereo clips are supported",
                        name, channels));
    }
    if (sampleRate <= 0) {
        throw AudioClipError(
            fmt::format("Audio clip '{}' has a sample rate of {} Hz", name, sampleRate));
    }
    // Needs the channel check above, since a count of 0 would divide by zero here. Five stereo
    // samples leave a remainder of 1 and are refused; no samples at all pass.
    if (samples_.size() % static_cast<size_t>(channels) != 0) {
        throw AudioClipError(
            fmt::format("Audio clip '{}': {} samples are not a whole number of {}-channel frames",
                        name, samples_.size(), channels));
    }
    setName(std::move(name));
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                                  std::span<const float> samples) {
    std::vector<int16_t> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(), [](float value) {
        float clamped = value > 1.0f ? 1.0f : (value < -1.0f ? -1.0f : value);
        // NaN fails both comparisons and comes through the clamp unchanged, and lrint has no
        // defined result for it.
        if (std::isnan(clamped)) {
            clamped = 0;
        }
        // 1.0 becomes 32767 and -1.0 becomes -32767, so -32768 is never produced.
        return static_cast<int16_t>(std::lrint(clamped * 32767.0f));
    });
    return std::make_unique<AudioClip>(std::move(name), channels, sampleRate, std::move(converted));
}

}  // namespace Platform
