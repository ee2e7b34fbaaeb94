#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/digest.h"

namespace Platform {

// One file of a content update on its way in: written to a fresh temporary file beside its
// target, hashed as it is written, and refused once it passes its size bound. The target is
// untouched until ReplaceAll; the temporary file goes with the object unless it was moved in.
class StagedFile {
  public:
    // Creates the temporary file beside `target` (whose folder must exist); nullptr, with the
    // reason in `why`, when it cannot be created.
    static std::unique_ptr<StagedFile> Create(std::filesystem::path target, uint64_t maxBytes,
                                              std::string& why);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Writes the next piece. False once the file passes its bound or a write fails; error()
    // then says which, and later pieces are refused.
    bool Append(std::string_view piece);
    // Closes the file; the lower-case hex SHA-256 of what was written, or nullopt (see
    // error()) when writing failed.
    std::optional<std::string> Finish();
    const std::string& error() const { return error_; }
    uint64_t size() const { return written_; }
    const std::filesystem::path& target() const { return target_; }

  private:
    friend std::optional<std::string> ReplaceAll(std::vector<std::unique_ptr<StagedFile>>&);
    StagedFile(std::filesystem::path target, std::filesystem::path temporary, int fd,
               uint64_t maxBytes);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    uint64_t maxBytes_;
    uint64_t written_ = 0;
    Sha256Stream digest_;
    std::string error_;
    bool movedIn_ = false;
};

// Moves every finished staged file over its target, all or nothing: each old file is first
// set aside, and if any move fails the files already moved are taken out again and the old
// ones put back. Returns the reason on failure.
std::optional<std::string> ReplaceAll(std::vector<std::unique_ptr<StagedFile>>& files);

}  // namespace Platform
