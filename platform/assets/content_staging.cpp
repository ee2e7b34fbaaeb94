/*
 * Writes incoming files under temporary names, then swaps a whole set into place. The order is
 * Create, Append for each piece, Finish for the digest, and ReplaceAll once the caller accepts the
 * set. The first error is kept in error_ and blocks later pieces and the digest, while movedIn_
 * tells the destructor whether the temporary file is still its to delete.
 */
#include "platform/assets/content_staging.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace Platform {
namespace fs = std::filesystem;

namespace {

// A name beside `target` that no other file of this process has used.
fs::path Beside(const fs::path& target, std::string_view ending) {
    // For target "a.png", process 321 and a counter reaching 7, the name is
    // ".a.png.321.7.download". Staying in the target's folder keeps the later rename within one
    // directory, so it need not copy data.
    static std::atomic<unsigned> counter{0};
    return target.parent_path() /
           fmt::format(".{}.{}.{}.{}", target.filename().string(), ::getpid(), ++counter, ending);
}

}  // namespace

std::unique_ptr<StagedFile> StagedFile::Create(fs::path target, uint64_t maxBytes,
                                               std::string& why) {
    fs::path temporary = Beside(target, "download");
    // O_EXCL: never an existing file or a link planted under that name.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        why = fmt::format("cannot create '{}': {}", temporary.string(), std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<StagedFile>(
        new StagedFile(std::move(target), std::move(temporary), fd, maxBytes));
}

StagedFile::StagedFile(fs::path target, fs::path temporary, int fd, uint64_t maxBytes)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd), maxBytes_(maxBytes) {}

StagedFile::~StagedFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!movedIn_) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

bool StagedFile::Append(std::string_view piece) {
    if (!error_.empty() || fd_ < 0) {
        return false;
    }
    // Subtracting avoids the overflow that written_ + piece.size() could have, and cannot wrap
    // because written_ never exceeds maxBytes_. With a bound of 100 and 90 written, 10 more bytes
    // fit and 11 are refused before any is written.
    if (piece.size() > maxBytes_ - written_) {
        error_ = fmt::format("larger than the {} bytes allowed", maxBytes_);
        return false;
    }
    digest_.Update(piece);
    // write may take only part of the piece, so the rest is offered again until none is left.
    while (!piece.empty()) {
        ssize_t n = ::write(fd_, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error_ =
                fmt::format("cannot write '{}': {}", temporary_.string(), std::strerror(errno));
            return false;
        }
        piece.remove_prefix(static_cast<size_t>(n));
        written_ += static_cast<uint64_t>(n);
    }
    return true;
}

std::optional<std::string> StagedFile::Finish() {
    if (fd_ >= 0) {
        int closed = ::close(fd_);
        // Cleared even when close fails, so the destructor does not close the number again and
        // Append refuses further pieces.
        fd_ = -1;
        // Some file systems report a failed write only at close, so this result counts too; an
        // earlier error is kept as the more telling one.
        if (closed != 0 && error_.empty()) {
            error_ =
                fmt::format("cannot write '{}': {}", temporary_.string(), std::strerror(errno));
        }
    }
    if (!error_.empty()) {
        return std::nullopt;
    }
    return digest_.FinishHex();
}

// Looks at neither error() nor a digest, so the caller must pass only files it has finished and
// accepted.
std::optional<std::string> ReplaceAll(std::vector<std::unique_ptr<StagedFile>>& files) {
    struct Moved {
        StagedFile* file;
        std::optional<fs::path> aside;  // where the old file waits, when there was one
    };
    std::vector<Moved> moved;
    auto undo = [&] {
        std::error_code ignored;
        // Newest first, so that if two files share a target, the later one's set-aside copy goes
        // back before the original is put over it.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            if (it->aside) {
                fs::rename(*it->aside, it->file->target_, ignored);
            } else {
                fs::remove(it->file->target_, ignored);
            }
        }
    };
    for (const std::unique_ptr<StagedFile>& file : files) {
        std::error_code error;
        std::optional<fs::path> aside;
        // symlink_status does not follow links, so a dangling link at the target still counts as
        // present and is itself set aside.
        if (fs::symlink_status(file->target_, error).type() != fs::file_type::not_found) {
            aside = Beside(file->target_, "old");
            fs::rename(file->target_, *aside, error);
            if (error) {
                undo();
                return fmt::format("cannot set '{}' aside: {}", file->target_.string(),
                                   error.message());
            }
        }
        fs::rename(file->temporary_, file->target_, error);
        if (error) {
            std::error_code ignored;
            // This file is not in `moved` yet, so undo would miss its old copy; it is put back
            // here first.
            if (aside) {
                fs::rename(*aside, file->target_, ignored);
            }
            undo();
            return fmt::format("cannot replace '{}': {}", file->target_.string(), error.message());
        }
        file->movedIn_ = true;
        moved.push_back({file.get(), aside});
    }
    // Old copies are deleted only after the last move has succeeded, since undo needs them until
    // then. A failed delete leaves a stray ".old" file but does not fail the update.
    std::error_code ignored;
    for (const Moved& m : moved) {
        if (m.aside) {
            fs::remove(*m.aside, ignored);
        }
    }
    return std::nullopt;
}

}  // namespace Platform
