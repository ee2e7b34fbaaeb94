/*
 * Checks audio clips and sources at three levels: decoding of files and memory, playback timing
 * without a device, and the sound itself. The silent tests advance playback with world ticks and
 * look at the play state and position. The loopback tests pull samples out of the audio system
 * with Render, which moves playback on by the frames asked for, and measure how loud they are.
 * Clips belong to the tests, while sources belong to entities of the world, so a clip can be
 * destroyed while sources still refer to it.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

// Used for the generated tones and for the loopback output alike, so at pitch 1 one rendered frame
// stands for one frame of the clip.
constexpr int kRate = 48000;

// Interleaved samples of a sine tone, the same on every channel.
std::vector<float> Sine(float seconds, float hertz, float amplitude, int channels, int rate) {
    // Rounds, because a product that lands just below a whole number in floating point would
    // otherwise lose a frame.
    auto frames = static_cast<size_t>(std::lround(seconds * rate));
    std::vector<float> samples;
    samples.reserve(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        float value = amplitude * std::sin(2 * std::numbers::pi_v<float> * hertz * i / rate);
        // Repeats the value once per channel, which gives the interleaved order of whole frames
        // that clips and files expect.
        samples.insert(samples.end(), channels, value);
    }
    return samples;
}

std::unique_ptr<AudioClip> Tone(float seconds, float hertz = 440, float amplitude = 0.5f) {
    return AudioClip::FromSamples("tone", 1, kRate, Sine(seconds, hertz, amplitude, 1, kRate));
}

// Root mean square, used as the loudness of a stretch of sound. Summing in double keeps thousands
// of small squares precise, and the empty case avoids a division by zero.
float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) {
        sum += double{s} * s;
    }
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / samples.size()));
}

// Asks for exact zeros and not just low values, so a faint remainder of a tone counts as sound.
bool AllZero(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0; });
}

std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / name;
}

// Writes `samples` with libsndfile in `format`.
void WriteSoundFile(const std::filesystem::path& path, int format, int channels, int rate,
                    const std::vector<float>& samples) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // Given a null file, sf_strerror describes the last failed open, and there is no file to ask
    // at this point.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // The call counts frames, not samples, hence the division by the channels.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    sf_close(file);
}

std::vector<std::byte> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return std::byte(c); });
    return bytes;
}

// Puts the source on the child "Sound", and it is this name that the log messages quote. The clip
// stays with the caller; the returned pointer belongs to the world and lives as long as the child.
AudioSource* AddSource(World& world, AudioClip& clip) {
    Entity* parent = world.CreateEntity("Audio");
    Entity* child = world.CreateEntity("Sound", parent);
    auto* source = child->AddComponent<AudioSource>();
    source->setClip(&clip);
    return source;
}

TEST(AudioClipTest, LoadsWrittenFilesFromDiskAndMemory) {
    struct Case {
        const char* file;
        int format;
        int channels;
        int rate;
        float tolerance;  // largest sample difference accepted
    };
    // The formats without loss may differ by two 16-bit steps, enough for rounding on the way out
    // and back in. Vorbis is lossy and gets a far wider margin.
    const Case cases[] = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 2.0f / 32767},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 2.0f / 32767},
        {"lossless.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 48000, 2.0f / 32767},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<float> written = Sine(0.5f, 440, 0.5f, c.channels, c.rate);
        std::filesystem::path path = TempPath(c.file);
        WriteSoundFile(path, c.format, c.channels, c.rate, written);

        std::unique_ptr<AudioClip> fromDisk = AudioClip::Load(path);
        // The same bytes are decoded once by path and once from memory, and both clips must pass
        // the same checks.
        std::unique_ptr<AudioClip> fromMemory = AudioClip::LoadFromMemory("mem", ReadBytes(path));
        for (const AudioClip* clip : {fromDisk.get(), fromMemory.get()}) {
            EXPECT_EQ(clip->channels(), c.channels);
            EXPECT_EQ(clip->sampleRate(), c.rate);
            // Half a second at 22050 Hz is 11025 frames. The check is fatal because the loop below
            // indexes the clip's samples by the length of what was written.
            ASSERT_EQ(clip->frameCount(), c.rate / 2);
            EXPECT_FLOAT_EQ(clip->length(), 0.5f);
            float worst = 0;
            for (size_t i = 0; i < written.size(); ++i) {
                // Clips store 16-bit integers, so they are scaled back to the range -1 to 1 before
                // the comparison.
                worst = std::max(worst, std::abs(clip->samples()[i] / 32767.0f - written[i]));
            }
            EXPECT_LE(worst, c.tolerance);
        }
        // A clip loaded from disk is named after its file without the extension, "pcm16" for
        // pcm16.wav, while one from memory keeps the name it was given.
        EXPECT_EQ(fromDisk->name(), path.stem().string());
        EXPECT_EQ(fromMemory->name(), "mem");
        std::filesystem::remove(path);
    }
}

TEST(AudioClipTest, BadFilesThrowWithTheFileNameAndTheReason) {
    std::filesystem::path junk = TempPath("junk.wav");
    std::ofstream(junk) << "this is not a sound file, only some text";
    std::filesystem::path sixChannels = TempPath("six.wav");
    // A well-formed file of 100 frames, so that the number of channels is the one thing left to
    // refuse.
    WriteSoundFile(sixChannels, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, kRate,
                   std::vector<float>(6 * 100, 0.1f));
    std::filesystem::path missing = TempPath("missing.wav");
    // Makes sure that no file of this name is left over from elsewhere.
    std::filesystem::remove(missing);

    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    const Case cases[] = {
        {missing, "No such file"},
        {junk, "not recognised"},
        {sixChannels, "6 channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            AudioClip::Load(c.path);
            ADD_FAILURE() << "no exception";
        } catch (const AudioClipError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // Bytes in memory have no path, so the error has to carry the name given by the caller.
    try {
        AudioClip::LoadFromMemory("hit", ReadBytes(junk));
        ADD_FAILURE() << "no exception";
    } catch (const AudioClipError& e) {
        EXPECT_NE(std::string(e.what()).find("'hit'"), std::string::npos) << e.what();
    }
    std::filesystem::remove(junk);
    std::filesystem::remove(sixChannels);
}

TEST(AudioClipTest, SamplesMadeInCodeAreClampedAndMustFormWholeFrames) {
    auto clip = AudioClip::FromSamples("made", 2, 8000, std::vector<float>{2.0f, -2.0f, 0.5f, 0});
    EXPECT_EQ(clip->frameCount(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 8000);
    // Values beyond 1 are clamped first: 2.0 becomes 32767 and -2.0 becomes -32767, not -32768.
    // Then 0.5 times 32767 is 16383.5, which rounds to 16384.
    EXPECT_EQ(std::vector<int16_t>(clip->samples().begin(), clip->samples().end()),
              (std::vector<int16_t>{32767, -32767, 16384, 0}));
    // Three samples can't fill frames of two channels. A rate of zero is refused as well.
    EXPECT_THROW(AudioClip::FromSamples("odd", 2, 8000, std::vector<float>{0, 0, 0}),
                 AudioClipError);
    EXPECT_THROW(AudioClip::FromSamples("rate", 1, 0, std::vector<float>{0}), AudioClipError);
}

TEST(AudioSilentTest, FailedDeviceLogsOneLineAndSourcesFinishInRealTime) {
    LogCapture log;
    World world;
    world.time().setTimeScale(0);  // sound runs in real time: a paused game still finishes it
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    // Opening an unknown device returns false but still leaves an output, the silent one, on which
    // sources run by the clock.
    EXPECT_FALSE(audio.Open("quorvel-no-such-device"));
    EXPECT_EQ(audio.output(), AudioOutput::Silent);
    auto clip = Tone(1.0f);

    struct Case {
        float pitch;
        int ticksToFinish;  // of 0.25 s: clip length / pitch
    };
    // At pitch 0.5 the one-second clip lasts two seconds, which is 8 ticks of 0.25 s; at pitch 2
    // it lasts half a second, or 2 ticks.
    const Case cases[] = {{1, 4}, {2, 2}, {0.5f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = AddSource(world, *clip);
        source->setPitch(c.pitch);
        source->Play();
        // Stops one tick short of the end. The position is measured in the clip's own time, so at
        // pitch 2 the first tick moves it to 0.5.
        for (int tick = 1; tick < c.ticksToFinish; ++tick) {
            world.Tick(0.25f);
            EXPECT_TRUE(source->isPlaying());
            EXPECT_FLOAT_EQ(source->time(), tick * 0.25f * c.pitch);
        }
        // The tick that reaches the end stops the source and puts its position back to the start.
        world.Tick(0.25f);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->time(), 0);
    }
    // Three sources have played by now, yet the failed device was reported a single time.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("'quorvel-no-such-device'"), std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("silently"), std::string::npos);
}

TEST(AudioSilentTest, TheDefaultDeviceOpensWithTheFirstSound) {
    LogCapture log;
    World world;
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    auto clip = Tone(0.5f);
    AudioSource* source = AddSource(world, *clip);
    // Adding a source with a clip doesn't open an output; the first Play does.
    EXPECT_EQ(audio.output(), AudioOutput::None);
    source->Play();
    ASSERT_NE(audio.output(), AudioOutput::None);
    EXPECT_TRUE(source->isPlaying());
    // Either a device opened, or the fallback said so once.
    EXPECT_EQ(log.lines().size(), audio.output() == AudioOutput::Silent ? 1u : 0u);
    audio.OpenSilent();  // too late: the output stays
    EXPECT_TRUE(log.Contains("OpenSilent ignored"));
}

TEST(AudioSilentTest, PauseLoopAndStopKeepTheirState) {
    World world;
    world.GetSystem<AudioSystem>().OpenSilent();
    auto clip = Tone(1.0f);
    AudioSource* source = AddSource(world, *clip);
    source->setLoop(true);
    source->Play();
    world.Tick(0.75f);
    source->Pause();
    // Five seconds pass while paused, and the position must not move.
    world.Tick(5.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.75f);
    source->UnPause();
    // 0.75 s plus 0.5 s is 1.25 s, which wraps round the one-second clip to 0.25 s.
    world.Tick(0.5f);  // past the end: a looping clip wraps
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->setTime(0.5f);
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    source->setLoop(false);
    source->setTime(0.75f);  // while stopped: where the next Play starts
    source->Play();
    world.Tick(0.125f);
    EXPECT_FLOAT_EQ(source->time(), 0.875f);
    // 0.75 s and twice 0.125 s reach exactly 1 s. Landing on the end counts as finished once
    // looping is off.
    world.Tick(0.125f);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSilentTest, APitchAtOrBelowZeroIsRefusedAndTheOldPitchStays) {
    World world;
    world.GetSystem<AudioSystem>().OpenSilent();
    auto clip = Tone(1.0f);
    AudioSource* source = AddSource(world, *clip);
    source->setPitch(1.5f);
    // NaN is false in any comparison and infinity is greater than zero, so a plain test for "at or
    // below zero" would let both through.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        // Made anew for each value, so that the count of one warning holds for that value alone.
        LogCapture log;
        source->setPitch(bad);
        EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        EXPECT_TRUE(log.Contains("'Sound': pitch"));
        EXPECT_TRUE(log.Contains("refused"));
    }
}

TEST(AudioSilentTest, DisabledSourcesStopRefuseToPlayAndCopiesKeepTheSettings) {
    LogCapture log;
    World world;
    world.GetSystem<AudioSystem>().OpenSilent();
    auto clip = Tone(1.0f);
    AudioSource* source = AddSource(world, *clip);
    source->setVolume(0.25f);
    source->setPitch(2);
    source->setLowPassEnabled(true);
    source->Play();
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("'Sound': Play refused"));
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying());  // re-enabling does not resume

    // The copy takes over the settings and refers to the same clip, but it starts out stopped.
    Entity* copy = world.Instantiate(source->entity());
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip().get(), clip.get());
    EXPECT_FLOAT_EQ(copied->volume(), 0.25f);
    EXPECT_FLOAT_EQ(copied->pitch(), 2);
    EXPECT_TRUE(copied->lowPassEnabled());
    EXPECT_FALSE(copied->isPlaying());
    copied->Play();
    EXPECT_TRUE(copied->isPlaying());

    // No tick runs between this and the check, so the source must read as stopped at once. A later
    // Play then finds no clip and says so in the log.
    clip.reset();  // a destroyed clip stops its sources
    EXPECT_FALSE(copied->isPlaying());
    copied->Play();
    EXPECT_TRUE(log.Contains("Play without a clip"));
}

// Playback through OpenAL Soft's loopback device, rendered on request.
class AudioLoopbackTest : public ::testing::Test {
  protected:
    // Skipping in SetUp also keeps the test body from running, so the tests can rely on an open
    // loopback output.
    void SetUp() override {
        if (!AudioSystem::LoopbackAvailable()) {
            GTEST_SKIP() << "the OpenAL library has no loopback device (ALC_SOFT_loopback)";
        }
        ASSERT_TRUE(audio.OpenLoopback(kRate));
    }
    // The level of the next tenth of a second, after a short settling span (gain changes are
    // ramped over a few samples).
    float NextLevel() {
        // 480 frames are 10 ms at 48000 Hz. The tenth of a second that follows holds 44 whole
        // waves of a 440 Hz tone, so the level doesn't depend on where in a wave the measuring
        // starts.
        audio.Render(480);
        return Rms(audio.Render(kRate / 10));
    }

    World world;
    AudioSystem& audio = world.GetSystem<AudioSystem>();
};

TEST_F(AudioLoopbackTest, PlaybackSoundsScaledByVolumeAndFallsSilentOnPauseStopAndDisable) {
    auto clip = Tone(1.0f);
    AudioSource* source = AddSource(world, *clip);
    // Looping keeps the tone going however many stretches the checks render.
    source->setLoop(true);
    EXPECT_TRUE(AllZero(audio.Render(1024)));
    source->Play();
    // The later levels are compared with this one as ratios, so the checks don't depend on the
    // absolute gain of the output.
    float full = NextLevel();
    EXPECT_GT(full, 0.1f);
    source->setVolume(0.5f);
    EXPECT_NEAR(NextLevel() / full, 0.5f, 0.02f);
    // Muting silences the output but playback goes on, unlike Pause and Stop.
    source->setMute(true);
    EXPECT_EQ(NextLevel(), 0);
    EXPECT_TRUE(source->isPlaying());
    source->setMute(false);

    source->Pause();
    float pausedAt = source->time();
    EXPECT_EQ(NextLevel(), 0);
    EXPECT_FLOAT_EQ(source->time(), pausedAt);
    source->UnPause();
    // The volume of 0.5 has to survive both the muting and the pause.
    EXPECT_NEAR(NextLevel() / full, 0.5f, 0.02f);
    source->Stop();
    EXPECT_EQ(NextLevel(), 0);
    source->Play();
    EXPECT_GT(NextLevel(), 0);
    source->setEnabled(false);
    EXPECT_EQ(NextLevel(), 0);
}

TEST_F(AudioLoopbackTest, TimeFollowsTheRenderedFramesFromWhereItWasSet) {
    auto clip = Tone(1.0f);
    AudioSource* source = AddSource(world, *clip);
    source->setPitch(2);
    source->setTime(0.5f);
    source->Play();
    audio.Render(kRate / 8);  // 0.125 s at pitch 2: a quarter of the clip
    EXPECT_NEAR(source->time(), 0.75f, 0.01f);
    EXPECT_TRUE(source->isPlaying());
    // The remaining 0.125 s would end exactly at the clip's end; the extra 1024 frames carry
    // playback safely past it. No world tick is needed for the source to notice.
    audio.Render(kRate / 8 + 1024);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(AllZero(audio.Render(1024)));
}

TEST_F(AudioLoopbackTest, TheLowPassFilterCutsHighFrequenciesWhileOn) {
    // The tone lies far above the cutoff of 500 Hz set below, so the filter has plenty to take
    // away.
    auto clip = Tone(1.0f, 10000);
    AudioSource* source = AddSource(world, *clip);
    source->setLoop(true);
    source->Play();
    float open = NextLevel();
    source->setLowPassCutoff(500);
    source->setLowPassEnabled(true);
    float filtered = NextLevel();
    // The level has to fall below 30 percent but stay above zero, which tells filtering apart from
    // silence.
    EXPECT_LT(filtered, open * 0.3f);
    EXPECT_GT(filtered, 0);
    source->setLowPassEnabled(false);
    EXPECT_NEAR(NextLevel() / open, 1.0f, 0.02f);
}

TEST_F(AudioLoopbackTest, OneShotsSoundBesideTheClipUntilTheyEndOrStop) {
    auto clip = Tone(1.0f);
    auto shot = Tone(0.25f);
    AudioSource* source = AddSource(world, *clip);
    // A one-shot plays its own clip and leaves the source's clip and play state alone.
    source->PlayOneShot(shot.get(), 0.5f);
    EXPECT_GT(NextLevel(), 0.05f);
    EXPECT_FALSE(source->isPlaying());  // the source's own clip is not playing
    EXPECT_EQ(source->clip().get(), clip.get());
    // The shot lasts 0.25 s, and 0.11 s of it went into the level above. Another 0.25 s takes the
    // output past its end.
    audio.Render(kRate / 4);
    EXPECT_TRUE(AllZero(audio.Render(1024)));
    world.Tick(0.016f);  // drops the finished one-shot

    source->PlayOneShot(shot.get());
    // Stop ends one-shots as well, not just the source's own clip.
    source->Stop();
    EXPECT_TRUE(AllZero(audio.Render(1024)));
}

TEST_F(AudioLoopbackTest, ADestroyedClipStopsTheSourcesThatPlayItAndFreesItsBuffer) {
    auto clip = Tone(1.0f);
    auto other = Tone(0.5f);
    AudioSource* source = AddSource(world, *clip);
    source->setLoop(true);
    source->Play();
    AddSource(world, *clip)->Play();
    AddSource(world, *other)->Play();
    // Three sources play two clips, and buffers are kept per clip, which gives two.
    EXPECT_EQ(audio.bufferCount(), 2u);  // the two sources of `clip` share one
    EXPECT_GT(NextLevel(), 0.1f);
    clip.reset();
    other.reset();
    world.Tick(0.016f);  // frees the destroyed clips' buffers, stopping what played them
    // This source loops and would not have stopped by itself, so it is the destroyed clip that
    // ended it.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.bufferCount(), 0u);
    EXPECT_TRUE(AllZero(audio.Render(1024)));
}

}  // namespace
}  // namespace Platform
