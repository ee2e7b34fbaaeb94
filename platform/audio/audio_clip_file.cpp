// Decoding of encoded sound files into clips, through libsndfile.
#include <fmt/format.h>
#include <sndfile.h>

#include <cstring>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace Platform {
namespace {

// libsndfile's virtual I/O over a block of memory.
struct MemoryFile {
    // Borrowed, not copied: the block must stay valid until the SNDFILE reading it is closed.
    std::span<const std::byte> bytes;
    sf_count_t position = 0;

    static sf_count_t Length(void* user) {
        return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        auto* file = static_cast<MemoryFile*>(user);
        // Any whence other than SEEK_CUR and SEEK_END counts from the start, which covers
        // SEEK_SET.
        sf_count_t base = whence == SEEK_CUR   ? file->position
                          : whence == SEEK_END ? Length(user)
                                               : 0;
        sf_count_t target = base + offset;
        // A target equal to the length is allowed, as it is the end-of-file position. A refused
        // seek leaves the position as it was.
        if (target < 0 || target > Length(user)) {
            return -1;
        }
        file->position = target;
        return target;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* user) {
        auto* file = static_cast<MemoryFile*>(user);
        sf_count_t available = Length(user) - file->position;
        // Reads are cut to what is left: at position 8 of 10 bytes, a request for 4 returns 2 and
        // the next returns 0, which means end of file.
        sf_count_t n = count < available ? count : available;
        if (n > 0) {
            std::memcpy(out, file->bytes.data() + file->position, static_cast<size_t>(n));
            file->position += n;
        }
        return n;
    }
    // Fills the slot in the callback table; the file is opened with SFM_READ only, so nothing is
    // written.
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }
};

// Reads every frame of an open file as floats (libsndfile normalises integer formats to -1..1)
// and closes it.
std::unique_ptr<AudioClip> DecodeAndClose(SNDFILE* file, const SF_INFO& info, std::string name,
                                          const std::string& source) {
    // The handle is a raw pointer without an owner, so it has to be closed before the throw.
    if (info.channels != 1 && info.channels != 2) {
        sf_close(file);
        throw AudioClipError(fmt::format(
            "Cannot load audio clip '{}': it has {} channels; only mono and stereo are supported",
            source, info.channels));
    }
    constexpr sf_count_t kChunkFrames = 4096;
    std::vector<float> samples;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * info.channels));
    // The clip's length comes from the frames actually read, not from the count in `info`.
    for (;;) {
        sf_count_t frames = sf_readf_float(file, chunk.data(), kChunkFrames);
        if (frames <= 0) {
            break;
        }
        // The read returns frames, not floats: a last chunk of 100 stereo frames appends 200
        // values, and the rest of `chunk` is left over from the read before.
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + static_cast<std::ptrdiff_t>(frames * info.channels));
    }
    // The loop ends the same way at the end of the file and on a decoding error; only sf_error
    // tells them apart. The code and its text are taken before sf_close, because the handle cannot
    // be asked afterwards. A file that fails midway gives an exception, not a shortened clip.
    int error = sf_error(file);
    std::string reason = error != SF_ERR_NO_ERROR ? sf_strerror(file) : std::string();
    sf_close(file);
    if (error != SF_ERR_NO_ERROR) {
        throw AudioClipError(fmt::format("Cannot load audio clip '{}': {}", source, reason));
    }
    return AudioClip::FromSamples(std::move(name), info.channels, info.samplerate, samples);
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, sf_strerror(nullptr) gives the reason for the failed open.
        throw AudioClipError(
            fmt::format("Cannot load audio clip '{}': {}", path.string(), sf_strerror(nullptr)));
    }
    return DecodeAndClose(file, info, path.stem().string(), path.string());
}

std::unique_ptr<AudioClip> AudioClip::LoadFromMemory(std::string name,
                                                     std::span<const std::byte> bytes) {
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write,
                     &MemoryFile::Tell};
    // Libsndfile keeps the address of this local for its callbacks. That holds because
    // DecodeAndClose closes the file before this function returns.
    MemoryFile memory{bytes};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        throw AudioClipError(
            fmt::format("Cannot load audio clip '{}': {}", name, sf_strerror(nullptr)));
    }
    // A separate copy is needed: DecodeAndClose takes `source` by reference, and would see a
    // moved-from string if it were given `name` for both arguments.
    std::string source = name;
    return DecodeAndClose(file, info, std::move(name), source);
}

}  // namespace Platform
