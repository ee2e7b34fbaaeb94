#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/document_reader.h"
#include "platform/reflect/registry.h"

namespace Platform::Serialize {

// The asset loader's reader of settings, template and scene documents (docs/content.md), by
// the types of `registry`, which must outlive every world it reads into. Reading a template
// also installs the world's Instantiate fixup, so copies keep their internal references.
// Every failure throws DocumentError.
class RegistryDocumentReader final : public DocumentReader {
  public:
    explicit RegistryDocumentReader(const Reflect::Registry& registry) : registry_(registry) {}

    // The keys of every {"$asset": key} in the document, in document order.
    std::vector<std::string> Dependencies(std::string_view text,
                                          std::string_view sourceName) override;
    std::unique_ptr<Object> ReadSettings(std::string_view text, std::string_view sourceName,
                                         const DocumentContext& context) override;
    Entity* ReadTemplate(std::string_view text, std::string_view sourceName,
                         const DocumentContext& context) override;
    std::vector<Entity*> ReadScene(std::string_view text, std::string_view sourceName, Scene& scene,
                                   const DocumentContext& context) override;

  private:
    const Reflect::Registry& registry_;
};

}  // namespace Platform::Serialize
