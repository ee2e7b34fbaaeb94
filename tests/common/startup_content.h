#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/setting/game_init_settings.h"
#include "platform/assets/document_reader.h"
#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace TestSupport {

// Reads documents for the start-up tests: a scene document is the name of a builder the
// test gives, which creates the scene's roots; a template document is its root's name; a
// settings document is a GameInitSettings whose text is its sceneStart. A document "fail"
// throws.
class StartupDocumentReader : public Platform::DocumentReader {
  public:
    using Builder = std::function<std::vector<Platform::Entity*>(Platform::Scene&)>;

    explicit StartupDocumentReader(std::shared_ptr<std::map<std::string, Builder>> builders)
        : builders_(std::move(builders)) {}

    std::vector<std::string> Dependencies(std::string_view, std::string_view) override {
        return {};
    }
    std::unique_ptr<Platform::Object> ReadSettings(std::string_view text, std::string_view source,
                                                   const Platform::DocumentContext&) override {
        Check(text, source);
        auto settings = std::make_unique<Common::Setting::GameInitSettings>();
        settings->sceneStart = std::string(text);
        return settings;
    }
    Platform::Entity* ReadTemplate(std::string_view text, std::string_view source,
                                   const Platform::DocumentContext& context) override {
        Check(text, source);
        Platform::World& world = context.world();
        return world.CreateEntityIn(world.templateStore(), std::string(text));
    }
    std::vector<Platform::Entity*> ReadScene(std::string_view text, std::string_view source,
                                             Platform::Scene& scene,
                                             const Platform::DocumentContext&) override {
        Check(text, source);
        auto it = builders_->find(std::string(text));
        if (it == builders_->end()) {
            throw std::runtime_error(std::string(source) + ": no builder");
        }
        return it->second(scene);
    }

  private:
    static void Check(std::string_view text, std::string_view source) {
        if (text == "fail") {
            throw std::runtime_error(std::string(source) + ": bad document");
        }
    }

    std::shared_ptr<std::map<std::string, Builder>> builders_;
};

}  // namespace TestSupport
