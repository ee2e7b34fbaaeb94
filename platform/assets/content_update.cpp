/*
 * Brings the files behind a catalogue label up to date as a small state machine driven by Step.
 * Start compares the catalogue with the content folder and queues what differs; a file base then
 * gives up one file per Step, while an HTTP base streams up to four at once through callbacks that
 * feed the staged files. Both routes meet in Verify, which counts good digests and replaces the
 * targets after the last one. An entry has the same index in pending_, staged_ and inFlight_, and
 * once ended_ is set, late callbacks are ignored.
 */
#include "platform/assets/content_update.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/assets/content_install.h"
#include "platform/core/printable.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

// Transfers kept running at once.
constexpr size_t kParallelTransfers = 4;

bool IsSha256(const std::string& text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

ContentUpdate::ContentUpdate(LoaderEnv& env, std::string label, std::optional<RemoteBase> base,
                             ContentUpdateLimits limits, std::shared_ptr<AssetRequest> request)
    : env_(env),
      label_(std::move(label)),
      base_(std::move(base)),
      limits_(limits),
      request_(std::move(request)),
      queuedFrame_(env.frame()) {}

// A release is looked at before the frame check, so it ends the update even in the frame that
// queued it. Work queued in frame 10 first runs in frame 11. When Start returns false the update
// has already ended, so ended_ is the right answer there too.
bool ContentUpdate::Step() {
    if (!ended_ && request_->released()) {
        End();
    }
    if (ended_ || !env_.Due(queuedFrame_)) {
        return ended_;
    }
    if (!started_ && !Start()) {
        return ended_;
    }
    if (base_->scheme == RemoteBase::Scheme::File) {
        ReadNextFile();
    } else {
        StartTransfers();
    }
    return ended_;
}

bool ContentUpdate::Start() {
    started_ = true;
    if (!env_.catalog || !env_.folder) {
        Fail("the asset catalogue is not initialised");
        return false;
    }
    if (!base_) {
        Fail("no remote base is set");
        return false;
    }
    std::vector<const CatalogEntry*> entries = env_.catalog->WithLabel(label_);
    total_ = entries.size();
    // Every digest is checked before any file is compared or fetched, so one entry without a
    // usable SHA-256 refuses the whole label.
    for (const CatalogEntry* entry : entries) {
        if (!IsSha256(entry->sha256)) {
            Fail(fmt::format("'{}' has no SHA-256 in the catalogue; unverified content is refused",
                             Printable(entry->key)));
            return false;
        }
    }
    for (const CatalogEntry* entry : entries) {
        if (MatchesCatalog(*env_.folder, *entry)) {
            ++done_;
        } else {
            pending_.push_back(*entry);
            // The queued entry is a copy, so lowering its digest leaves the catalogue alone.
            // Verify compares the text exactly, and an upper-case catalogue digest would not match
            // a lower-case one.
            pending_.back().sha256 = Lower(entry->sha256);
        }
    }
    // The slots stay null until Stage fills them. The size is fixed here, so indices held by
    // transfer callbacks keep their meaning.
    staged_.resize(pending_.size());
    if (base_->scheme == RemoteBase::Scheme::File) {
        try {
            sourceFolder_.emplace(base_->folder);
        } catch (const std::exception& error) {
            Fail(error.what());
            return false;
        }
    } else {
        http_ = &env_.world.GetSystem<HttpClient>();
    }
    // Files that already match count as done: with 7 of 10 matching, progress starts at 0.7 and
    // each verified file adds 0.1. A label without entries would divide by zero, hence the 0.
    request_->SetProgress(total_ ? static_cast<float>(done_) / static_cast<float>(total_) : 0.0f);
    if (pending_.empty()) {
        ended_ = true;
        request_->Succeed();
        return false;
    }
    return true;
}

uint64_t ContentUpdate::BoundOf(const CatalogEntry& entry) const {
    return entry.size.value_or(limits_.maxFileBytes);
}

bool ContentUpdate::Stage(size_t index) {
    std::string why;
    staged_[index] = StageEntry(*env_.folder, pending_[index], BoundOf(pending_[index]), why);
    if (!staged_[index]) {
        Fail(why);
        return false;
    }
    return true;
}

void ContentUpdate::ReadNextFile() {
    // No bounds check is needed: Start returns true only with something pending, each call either
    // verifies its file or fails, and verifying the last one ends the update.
    size_t index = next_++;
    const CatalogEntry& entry = pending_[index];
    std::string key = Printable(entry.key);
    if (!sourceFolder_->Resolve(entry.path)) {
        Fail(fmt::format("'{}': the path '{}' leaves the remote folder", key,
                         Printable(entry.path)));
        return;
    }
    ContentFolder::ReadResult read = sourceFolder_->Read(entry.path);
    if (!read) {
        Fail(fmt::format("'{}' from {}: {}", key, base_->UrlOf(entry.path), read.error));
        return;
    }
    if (!Stage(index)) {
        return;
    }
    if (!staged_[index]->Append(*read.bytes)) {
        Fail(fmt::format("'{}' from {}: {}", key, base_->UrlOf(entry.path),
                         staged_[index]->error()));
        return;
    }
    Verify(index);
}

void ContentUpdate::StartTransfers() {
    // Runs from Step and again from TransferDone, so a slot freed by a verified file is refilled
    // at once. With 10 pending files, 0 to 3 start first and file 4 follows the first success.
    while (!ended_ && next_ < pending_.size() && inFlight_.size() < kParallelTransfers) {
        size_t index = next_++;
        if (!Stage(index)) {
            return;
        }
        HttpRequest request = HttpRequest::Get(base_->UrlOf(pending_[index].path));
        request.connectTimeoutSeconds = limits_.connectTimeoutSeconds;
        request.lowSpeedBytesPerSecond = limits_.lowSpeedBytesPerSecond;
        request.lowSpeedSeconds = limits_.lowSpeedSeconds;
        // The callbacks hold a weak pointer, so a running transfer does not keep the update alive.
        // This needs the update to be owned by a shared_ptr.
        std::weak_ptr<ContentUpdate> weak = weak_from_this();
        inFlight_[index] = http_->Send(
            request,
            [weak, index](const HttpResponse& response) {
                if (auto update = weak.lock()) {
                    update->TransferDone(index, response);
                }
            },
            [weak, index](std::string_view piece) {
                auto update = weak.lock();
                // ended_ has to be tested before staged_ is indexed, because End empties that
                // vector.
                return update && !update->ended_ && update->staged_[index]->Append(piece);
            });
    }
}

void ContentUpdate::TransferDone(size_t index, const HttpResponse& response) {
    // Erased first, so that an End reached from here does not abort a transfer that has already
    // finished.
    inFlight_.erase(index);
    if (ended_) {
        return;
    }
    const CatalogEntry& entry = pending_[index];
    std::string source =
        fmt::format("'{}' from {}", Printable(entry.key), base_->UrlOf(entry.path));
    // The staged file's own error goes first: a refused piece, such as one over the size bound, is
    // the cause, and the response could only tell of its result.
    if (!staged_[index]->error().empty()) {
        Fail(fmt::format("{}: {}", source, staged_[index]->error()));
        return;
    }
    if (!response.succeeded()) {
        std::string reason =
            response.error.empty() ? fmt::format("HTTP {}", response.status) : response.error;
        Fail(fmt::format("{}: {}", source, reason));
        return;
    }
    Verify(index);
    if (!ended_) {
        StartTransfers();
    }
}

void ContentUpdate::Verify(size_t index) {
    const CatalogEntry& entry = pending_[index];
    std::optional<std::string> digest = staged_[index]->Finish();
    if (!digest) {
        Fail(fmt::format("'{}': {}", Printable(entry.key), staged_[index]->error()));
        return;
    }
    if (*digest != entry.sha256) {
        Fail(fmt::format("'{}': SHA-256 mismatch (the catalogue has {}, the download is {})",
                         Printable(entry.key), entry.sha256, *digest));
        return;
    }
    ++verified_;
    ++done_;
    request_->SetProgress(static_cast<float>(done_) / static_cast<float>(total_));
    // With 3 pending files, the first two return here and the third goes on to replace them all,
    // so no target changes before every digest has matched.
    if (verified_ < pending_.size()) {
        return;
    }
    if (std::optional<std::string> problem = ReplaceAll(staged_)) {
        Fail(*problem);
        return;
    }
    End();
    request_->Succeed();
}

void ContentUpdate::Fail(std::string message) {
    // Transfers and temporary files are dropped before the request reports the failure. Callers
    // build the message beforehand, while the staged file it quotes still exists.
    End();
    request_->Fail(fmt::format("content update '{}': {}", label_, message));
}

void ContentUpdate::End() {
    ended_ = true;
    // http_ is set whenever this map has entries, since transfers start only after Start has
    // chosen the HTTP branch.
    for (const auto& [index, id] : inFlight_) {
        http_->Abort(id);
    }
    inFlight_.clear();
    staged_.clear();  // removes the temporary files not moved in
}

}  // namespace Platform
