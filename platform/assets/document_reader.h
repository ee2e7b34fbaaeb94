#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace Platform {

class Entity;
class Scene;
class World;

// What a document reader may use while it decodes one file: the world, the file's name for
// error messages, and the assets the document declared as dependencies, already loaded.
class DocumentContext {
  public:
    DocumentContext(World& world, std::string sourceName, std::map<std::string, Ref<Object>> assets,
                    std::string assetName = {})
        : world_(&world),
          sourceName_(std::move(sourceName)),
          assets_(std::move(assets)),
          assetName_(std::move(assetName)) {}

    World& world() const { return *world_; }
    // The catalogue key and file of the document ("key (path)"), for error messages.
    const std::string& sourceName() const { return sourceName_; }
    // The name the loader gives a settings object read from the document (its file's stem);
    // a reader names the object before its after-load hook runs, so that the hook sees the
    // name the asset keeps. Empty when the loader gives none.
    const std::string& assetName() const { return assetName_; }
    // A loaded asset the document declared as a dependency; an empty Ref for any other key.
    // The loader keeps it loaded as long as the object read from the document lives.
    Ref<Object> ResolveAsset(std::string_view key) const {
        auto it = assets_.find(std::string(key));
        return it == assets_.end() ? Ref<Object>() : it->second;
    }

  private:
    World* world_;
    std::string sourceName_;
    std::map<std::string, Ref<Object>> assets_;
    std::string assetName_;
};

// Decodes the JSON documents of settings assets, templates and scenes. The loader calls it
// on the main thread, during World::Tick, in two passes per document: Dependencies first
// (the loader then loads every key it lists, in a later frame), then the Read call with those
// assets in the context. On bad content each call throws std::exception with a message that
// names `sourceName`; the loader fails the load with it.
class DocumentReader {
  public:
    virtual ~DocumentReader() = default;

    // The catalogue keys of the assets the document refers to (no scenes); duplicates allowed.
    virtual std::vector<std::string> Dependencies(std::string_view text,
                                                  std::string_view sourceName) = 0;
    // A settings object; the loader owns it.
    virtual std::unique_ptr<Object> ReadSettings(std::string_view text, std::string_view sourceName,
                                                 const DocumentContext& context) = 0;
    // The template's root entity, created with World::CreateEntityIn in
    // `context.world().templateStore()`; the loader owns it and destroys it on release. On
    // failure the reader destroys what it created before throwing.
    virtual Entity* ReadTemplate(std::string_view text, std::string_view sourceName,
                                 const DocumentContext& context) = 0;
    // Creates the scene's objects in `scene` (roots with World::CreateEntityIn, in file order)
    // and returns the roots. The scene belongs to the world; on failure the loader unloads it.
    virtual std::vector<Entity*> ReadScene(std::string_view text, std::string_view sourceName,
                                           Scene& scene, const DocumentContext& context) = 0;
};

}  // namespace Platform
