/*
 * Plays one of an asset's clips at a drawn volume and pitch, on the caller's source or a pooled
 * one, and limits how many sound at once. Play makes its checks first, then starts the source,
 * raises the count and launches a wait that lowers it once the clip should be over. For a pooled
 * source, that wait also returns it to the pool. Counts are kept by asset name, so assets with the
 * same name share them.
 */
#include "common/audio/sound_effect_asset.h"

#include <cmath>

#include "common/audio/audio_manager.h"
#include "common/utils/waits.h"
#include "platform/core/checked.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace Common::Audio {
namespace {

using Platform::AudioClip;
using Platform::AudioSource;
using Platform::Ref;

// The unit raised to `power`, in single precision.
float SemitonesToPitch(int power) {
    return static_cast<float>(std::pow(double{SoundEffectAsset::SEMITONES_TO_PITCH_CONVERSION_UNIT},
                                       static_cast<double>(power)));
}

int PitchToSemitones(float pitch) {
    // Dividing the logarithms gives the logarithm to the unit's base, the inverse of
    // SemitonesToPitch: the unit cubed gives 3. Rounding comes first because truncation would turn
    // 2.9999 into 2.
    const float semitones =
        static_cast<float>(std::log(double{pitch})) /
        static_cast<float>(std::log(double{SoundEffectAsset::SEMITONES_TO_PITCH_CONVERSION_UNIT}));
    return Platform::TruncateToInt(std::nearbyint(semitones));
}

}  // namespace

AudioSource* SoundEffectAsset::Play(AudioSource* audioSourceParam, float volumeMod,
                                    float pitchMod) {
    auto counted = SoundsPlaying.find(name());
    const int playing = counted == SoundsPlaying.end() ? 0 : counted->second;
    // The limit applies once the name has an entry: with lenMax 2 and two playing, a third call
    // returns nullptr.
    if (counted != SoundsPlaying.end() && playing >= lenMax) {
        return nullptr;
    }
    if (clips.empty()) {
        Platform::Log::Error("Missing sound clips for " + name());
        return nullptr;
    }
    AudioManager* manager = AudioManager::Instance();
    AudioSource* source = audioSourceParam;
    if (!source) {
        // Only a pooled source needs the manager; a caller's own source also plays without one, at
        // a volume not scaled by SFXVolume.
        if (!manager) {
            Platform::Log::ErrorF("SoundEffectAsset '{}': no AudioManager to play it on", name());
            return nullptr;
        }
        source = manager->sourcePool.Get();
        if (!source) {
            return nullptr;
        }
        source->setEnabled(true);
    }
    // A pooled source that cannot be used goes straight back to its pool.
    auto skip = [&] {
        if (!audioSourceParam) {
            manager->sourcePool.Recover(source);
        }
        return nullptr;
    };

    // This moves playIndex on even when the clip is missing, so the next call uses the newly
    // chosen position.
    Ref<AudioClip> clip = GetAudioClip();
    if (!clip) {
        Platform::Log::ErrorF("SoundEffectAsset '{}': the clip to play is missing", name());
        return skip();
    }
    source->setClip(clip);
    // The modifier shifts both ends: 0.4 to 0.6 with 0.1 draws from 0.5 to 0.7, and an SFXVolume
    // of 0.5 then halves the result.
    const float drawn =
        Platform::Random::Instance().Range(volume.x + volumeMod, volume.y + volumeMod);
    source->setVolume(manager ? drawn * manager->SFXVolume() : drawn);
    // The copy is released after clip length / pitch: a pitch that is not above 0 is bad content.
    const float chosenPitch = DrawPitch(pitchMod);
    // Negating the comparison also catches NaN, for which a plain test for 0 or less would be
    // false.
    if (!(chosenPitch > 0) || !std::isfinite(chosenPitch)) {
        if (!std::exchange(badPitchLogged_, true)) {
            Platform::Log::ErrorF(
                "SoundEffectAsset '{}': pitch {} is not a number above 0; the sound is skipped",
                name(), chosenPitch);
        }
        return skip();
    }
    source->setPitch(chosenPitch);
    source->Play();
    // Counted after the last early return, so a skipped sound takes no place in the limit.
    SoundsPlaying[name()] = playing + 1;

    // A 2 s clip at pitch 1.25 is over after 1.6 s.
    const float releaseAfter = clip->length() / source->pitch();
    if (audioSourceParam) {
        RemoveDictionaryEntry(releaseAfter, name());
    } else {
        RemoveDictionaryEntry(Ref<AudioSource>(source), releaseAfter, name());
    }
    return source;
}

float SoundEffectAsset::DrawPitch(float pitchMod) const {
    Platform::Random& random = Platform::Random::Instance();
    // In semitone mode pitchMod has no effect.
    if (useSemitones) {
        return SemitonesToPitch(random.Range(semitones.x, semitones.y));
    }
    return random.Range(pitch.x + pitchMod, pitch.y + pitchMod);
}

Ref<AudioClip> SoundEffectAsset::GetAudioClip() {
    const int count = static_cast<int>(clips.size());
    if (count == 0) {
        return {};
    }
    // The current index picks this clip, and the switch below only prepares the next call. An
    // index outside the list, as after clips were removed, falls back to the first clip.
    Ref<AudioClip> clip = playIndex >= 0 && playIndex < count ? clips[playIndex] : clips.front();
    switch (playOrder) {
        case SoundClipPlayOrder::random:
            playIndex = Platform::Random::Instance().Range(0, count);
            break;
        case SoundClipPlayOrder::in_order:
            playIndex = Platform::WrapAdd(playIndex, 1) % count;
            break;
        case SoundClipPlayOrder::reverse:
            // The count is added before subtracting so that index 0 of 3 gives (0 + 3 - 1) % 3 = 2
            // and not -1.
            playIndex = Platform::WrapSub(Platform::WrapAdd(playIndex, count), 1) % count;
            break;
    }
    return clip;
}

void SoundEffectAsset::SyncPitchAndSemitones() {
    // The flag says which range is the master; the other is overwritten. Pitches become whole
    // semitones, so that direction loses precision.
    if (useSemitones) {
        pitch = {SemitonesToPitch(semitones.x), SemitonesToPitch(semitones.y)};
    } else {
        semitones = {PitchToSemitones(pitch.x), PitchToSemitones(pitch.y)};
    }
}

Platform::Task<void> SoundEffectAsset::RemoveDictionaryEntry(Ref<AudioSource> audioSource,
                                                             float delay, std::string name) {
    // Held as a Ref because the manager can be destroyed during the wait; its pool is then gone,
    // and the coroutine leaves without touching it.
    Ref<AudioManager> manager(AudioManager::Instance());
    if (!co_await Utils::UnScaledDelay(manager.get(), delay) || !manager) {
        co_return;
    }
    manager->sourcePool.Recover(audioSource.get());
    Release(name);
}

Platform::Task<void> SoundEffectAsset::RemoveDictionaryEntry(float delay, std::string name) {
    // The result of the wait is ignored: the source is the caller's, so only the count has to be
    // lowered, however the wait ended.
    co_await Utils::UnScaledDelay(AudioManager::Instance(), delay);
    Release(name);
}

void SoundEffectAsset::Release(const std::string& name) {
    auto counted = SoundsPlaying.find(name);
    // A new manager may have cleared the counts while this sound was waiting, so the entry can be
    // missing or already 0; it must not go negative.
    if (counted != SoundsPlaying.end() && counted->second > 0) {
        --counted->second;
    }
}

}  // namespace Common::Audio
