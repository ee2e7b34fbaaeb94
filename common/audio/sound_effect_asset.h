#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/tasks/task.h"

namespace Common::Audio {

// A named sound effect (a settings asset): its clips, volume and pitch ranges, clip order, and
// a limit on how many copies may sound at once. Copies are counted by the asset's name and
// released in real time after their clip's length, so a paused game frees them on schedule.
// Main thread only.
class SoundEffectAsset : public Platform::Object {
  public:
    enum class SoundClipPlayOrder : int32_t { random = 0, in_order = 1, reverse = 2 };

    // Copies sounding now, by asset name; emptied when an AudioManager is created.
    static inline std::unordered_map<std::string, int> SoundsPlaying;
    // The pitch factor of one semitone.
    static constexpr float SEMITONES_TO_PITCH_CONVERSION_UNIT = 1.05946f;

    std::vector<Platform::Ref<Platform::AudioClip>> clips;
    // Volume range (lowest, highest), linear.
    glm::vec2 volume{0.5f, 0.5f};
    // Draws the pitch in whole semitones from `semitones` instead of from `pitch`.
    bool useSemitones = false;
    // Semitone range (lowest, highest); the highest is never drawn unless equal to the lowest.
    glm::ivec2 semitones{0, 0};
    // Pitch range (lowest, highest), as playback rate factors.
    glm::vec2 pitch{1, 1};
    // The most copies that may sound at once.
    int lenMax = 10;
    SoundClipPlayOrder playOrder = SoundClipPlayOrder::random;
    // The index of the clip to play next.
    int playIndex = 0;

    // Plays the effect on `audioSourceParam`, or on a source from the AudioManager's pool when
    // nothing is given; `volumeMod` and `pitchMod` shift the ranges. Returns the playing source,
    // or nothing when `lenMax` copies are sounding, the clips are missing (logged), the pool
    // yields nothing, no manager exists to give a source (logged) or the drawn pitch is not a
    // number above 0 (logged once per asset).
    Platform::AudioSource* Play(Platform::AudioSource* audioSourceParam = nullptr,
                                float volumeMod = 0, float pitchMod = 0);
    // The clip at `playIndex` (the first clip when the index is out of range; nothing when there
    // are no clips), then advances `playIndex` by `playOrder`.
    Platform::Ref<Platform::AudioClip> GetAudioClip();
    // Makes `pitch` and `semitones` agree, for editing: with `useSemitones` each end of `pitch`
    // becomes the unit to the power of the matching end of `semitones`; otherwise each end of
    // `semitones` becomes the nearest whole number of semitones of the matching end of `pitch`.
    void SyncPitchAndSemitones();

    // The release of a pooled source: after `delay` seconds of real time, when the AudioManager
    // still exists, returns `audioSource` to its pool and lowers the count of `name` by one.
    static Platform::Task<void> RemoveDictionaryEntry(
        Platform::Ref<Platform::AudioSource> audioSource, float delay, std::string name);
    // The release of a caller's source: after `delay` seconds of real time, lowers the count of
    // `name` by one.
    static Platform::Task<void> RemoveDictionaryEntry(float delay, std::string name);

  private:
    float DrawPitch(float pitchMod) const;
    // Lowers the count of `name`, never below 0 nor for a name that is no longer counted.
    static void Release(const std::string& name);

    bool badPitchLogged_ = false;
};

}  // namespace Common::Audio
