#pragma once

#include <memory>
#include <string>

#include "platform/render/texture2d.h"
#include "platform/tasks/task.h"

namespace Common::Resource {

// The static facade for loading assets and pictures.
class Mgr {
  public:
    // GETs a picture (PNG or JPEG) from `url` on the current world's HTTP client. Completes
    // with the texture, or with nullptr when the request or the decoding fails; it never
    // fails its task for those.
    static Platform::Task<std::shared_ptr<Platform::Texture2D>> DownloadPic(std::string url);
};

}  // namespace Common::Resource
