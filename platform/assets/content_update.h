#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets/asset_request.h"
#include "platform/assets/catalog.h"
#include "platform/assets/loader_env.h"
#include "platform/assets/remote_base.h"
#include "platform/net/http_client.h"

namespace Platform {

// One download of the entries carrying a label: fetches each file from the remote base,
// verifies it and installs it into the content folder. Internal to the asset loader, which
// steps it every Update from the frame after it was asked for.
class ContentUpdate : public std::enable_shared_from_this<ContentUpdate> {
  public:
    ContentUpdate(LoaderEnv& env, std::string label, std::optional<RemoteBase> base,
                  std::shared_ptr<AssetRequest> request);

    // Advances the update: reads one file of a file base per call, or keeps a few HTTP
    // transfers running. True once it ended (or its handle was released).
    bool Step();

  private:
    bool Start();
    void ReadNextFile();
    void StartTransfers();
    void TransferDone(size_t index, const HttpResponse& response);
    void Install(const CatalogEntry& entry, std::string_view bytes);
    void Fail(std::string message);
    void Finish();

    LoaderEnv& env_;
    std::string label_;
    std::optional<RemoteBase> base_;
    std::shared_ptr<AssetRequest> request_;
    int64_t queuedFrame_;
    bool started_ = false;
    bool ended_ = false;
    std::vector<CatalogEntry> pending_;  // in catalogue order
    size_t next_ = 0;
    size_t total_ = 0;
    size_t done_ = 0;
    std::optional<ContentFolder> sourceFolder_;
    HttpClient* http_ = nullptr;
    std::unordered_map<size_t, HttpClient::RequestId> inFlight_;
};

}  // namespace Platform
