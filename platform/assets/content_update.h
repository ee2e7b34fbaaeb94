#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/asset_request.h"
#include "platform/assets/catalog.h"
#include "platform/assets/content_staging.h"
#include "platform/assets/content_update_limits.h"
#include "platform/assets/loader_env.h"
#include "platform/assets/remote_base.h"
#include "platform/net/http_client.h"

namespace Platform {

// One download of the entries carrying a label, all or nothing: fetches each changed file
// from the remote base into a temporary file beside its target, hashing it as it arrives and
// bounding its size, verifies every one, and only then moves them all in. A failure (or a
// released handle) removes the temporary files and leaves the folder as it was. Internal to
// the asset loader, which steps it every Update from the frame after it was asked for.
class ContentUpdate : public std::enable_shared_from_this<ContentUpdate> {
  public:
    ContentUpdate(LoaderEnv& env, std::string label, std::optional<RemoteBase> base,
                  ContentUpdateLimits limits, std::shared_ptr<AssetRequest> request);

    // Advances the update: reads one file of a file base per call, or keeps a few HTTP
    // transfers running. True once it ended (or its handle was released).
    bool Step();

  private:
    bool Start();
    void ReadNextFile();
    void StartTransfers();
    void TransferDone(size_t index, const HttpResponse& response);
    // Stages the entry's file; false (the update failed) when it cannot be.
    bool Stage(size_t index);
    // Checks the finished file of `index`; replaces every file once all are in.
    void Verify(size_t index);
    uint64_t BoundOf(const CatalogEntry& entry) const;
    void Fail(std::string message);
    void End();

    LoaderEnv& env_;
    std::string label_;
    std::optional<RemoteBase> base_;
    ContentUpdateLimits limits_;
    std::shared_ptr<AssetRequest> request_;
    int64_t queuedFrame_;
    bool started_ = false;
    bool ended_ = false;
    std::vector<CatalogEntry> pending_;                // in catalogue order
    std::vector<std::unique_ptr<StagedFile>> staged_;  // one per pending entry, once started
    size_t next_ = 0;
    size_t total_ = 0;
    size_t done_ = 0;
    size_t verified_ = 0;
    std::optional<ContentFolder> sourceFolder_;
    HttpClient* http_ = nullptr;
    std::unordered_map<size_t, HttpClient::RequestId> inFlight_;
};

}  // namespace Platform
