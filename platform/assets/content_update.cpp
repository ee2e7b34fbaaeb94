#include "platform/assets/content_update.h"

#include <fmt/format.h>

#include <exception>

#include "platform/assets/content_install.h"
#include "platform/core/world.h"

namespace Platform {
namespace {

// Transfers kept running at once.
constexpr size_t kParallelTransfers = 4;

bool IsSha256(const std::string& text) {
    return text.size() == 64 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

}  // namespace

ContentUpdate::ContentUpdate(LoaderEnv& env, std::string label, std::optional<RemoteBase> base,
                             std::shared_ptr<AssetRequest> request)
    : env_(env),
      label_(std::move(label)),
      base_(std::move(base)),
      request_(std::move(request)),
      queuedFrame_(env.frame()) {}

bool ContentUpdate::Step() {
    if (!ended_ && request_->released()) {
        ended_ = true;
        for (const auto& [index, id] : inFlight_) {
            http_->Abort(id);
        }
        inFlight_.clear();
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
    for (const CatalogEntry* entry : entries) {
        if (!IsSha256(entry->sha256)) {
            Fail(fmt::format("'{}' has no SHA-256 in the catalogue; unverified content is refused",
                             entry->key));
            return false;
        }
    }
    for (const CatalogEntry* entry : entries) {
        if (MatchesCatalog(*env_.folder, *entry)) {
            ++done_;
        } else {
            pending_.push_back(*entry);
        }
    }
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
    request_->SetProgress(total_ ? static_cast<float>(done_) / total_ : 0.0f);
    if (pending_.empty()) {
        Finish();
        return false;
    }
    return true;
}

void ContentUpdate::ReadNextFile() {
    const CatalogEntry& entry = pending_[next_++];
    if (!sourceFolder_->Resolve(entry.path)) {
        Fail(fmt::format("'{}': the path '{}' leaves the remote folder", entry.key, entry.path));
        return;
    }
    std::optional<std::string> bytes = sourceFolder_->ReadFile(entry.path);
    if (!bytes) {
        Fail(fmt::format("'{}': cannot read {}", entry.key, base_->UrlOf(entry.path)));
        return;
    }
    Install(entry, *bytes);
}

void ContentUpdate::StartTransfers() {
    while (!ended_ && next_ < pending_.size() && inFlight_.size() < kParallelTransfers) {
        size_t index = next_++;
        std::weak_ptr<ContentUpdate> weak = weak_from_this();
        inFlight_[index] = http_->Send(HttpRequest::Get(base_->UrlOf(pending_[index].path)),
                                       [weak, index](const HttpResponse& response) {
                                           if (auto update = weak.lock()) {
                                               update->TransferDone(index, response);
                                           }
                                       });
    }
}

void ContentUpdate::TransferDone(size_t index, const HttpResponse& response) {
    inFlight_.erase(index);
    if (ended_) {
        return;
    }
    const CatalogEntry& entry = pending_[index];
    if (!response.succeeded()) {
        std::string reason =
            response.error.empty() ? fmt::format("HTTP {}", response.status) : response.error;
        Fail(fmt::format("'{}' from {}: {}", entry.key, base_->UrlOf(entry.path), reason));
        return;
    }
    Install(entry, response.body);
    if (!ended_) {
        StartTransfers();
    }
}

void ContentUpdate::Install(const CatalogEntry& entry, std::string_view bytes) {
    if (std::optional<std::string> problem = InstallVerified(*env_.folder, entry, bytes)) {
        Fail(*problem);
        return;
    }
    ++done_;
    request_->SetProgress(static_cast<float>(done_) / total_);
    if (done_ == total_) {
        Finish();
    }
}

void ContentUpdate::Fail(std::string message) {
    ended_ = true;
    for (const auto& [index, id] : inFlight_) {
        http_->Abort(id);
    }
    inFlight_.clear();
    request_->Fail(fmt::format("content update '{}': {}", label_, message));
}

void ContentUpdate::Finish() {
    ended_ = true;
    request_->Succeed();
}

}  // namespace Platform
