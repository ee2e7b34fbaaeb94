/*
 * Stands in for the real document reader in tests of asset loading, with a line format short
 * enough to write inside a test. The three Read methods first go through Check, which logs the
 * call and throws if the text asks for a failure, and then build their objects and resolve the
 * "dep" keys through the context. Dependencies gives the same keys beforehand, without logging or
 * failing. All the parsing is done by Lines, so an unknown line is ignored.
 */
#pragma once

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assets/document_reader.h"
#include "platform/core/entity.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"

namespace TestSupport {

// A settings object read by FakeDocumentReader.
class FakeSettings : public Platform::Object {
  public:
    // Text of the first "value" line, or empty if there is none; further ones are ignored.
    std::string value;
    // One entry for each "dep" line, in the order of the text.
    std::vector<Platform::Ref<Platform::Object>> assets;
};

// A settings type no fake document makes.
class OtherSettings : public Platform::Object {};

// Holds the assets a fake template or scene object refers to (copied into instances).
class AssetUser : public Platform::Component {
  public:
    std::vector<Platform::Ref<Platform::Object>> assets;
};

// Reads a line format in place of the JSON serializer: "dep KEY" names a dependency,
// "entity NAME" an object (a template's root is the first), "value TEXT" a settings value,
// "fail MESSAGE" makes the read throw. Every Read call is logged as "<kind> <sourceName>".
class FakeDocumentReader : public Platform::DocumentReader {
  public:
    // The log is shared with the caller, so a test can keep its own pointer and read the calls
    // after handing the reader over.
    explicit FakeDocumentReader(std::shared_ptr<std::vector<std::string>> calls)
        : calls_(std::move(calls)) {}

    // Keys come back in text order and with duplicates kept. A "fail" line has no effect here, so
    // a document can announce its dependencies and then fail when it is read.
    std::vector<std::string> Dependencies(std::string_view text, std::string_view) override {
        return Lines(text, "dep");
    }
    std::unique_ptr<Platform::Object> ReadSettings(
        std::string_view text, std::string_view source,
        const Platform::DocumentContext& context) override {
        // Comes before anything is created, so a failing document leaves no half-built object
        // behind but is still logged.
        Check(text, "settings", source);
        auto settings = std::make_unique<FakeSettings>();
        std::vector<std::string> values = Lines(text, "value");
        settings->value = values.empty() ? "" : values.front();
        settings->assets = Resolve(text, context);
        return settings;
    }
    Platform::Entity* ReadTemplate(std::string_view text, std::string_view source,
                                   const Platform::DocumentContext& context) override {
        Check(text, "template", source);
        std::vector<std::string> names = Lines(text, "entity");
        Platform::World& world = context.world();
        // The root goes into the world's template store and not into a scene. It takes the first
        // "entity" name, or "Template" if there is none; further names are ignored.
        Platform::Entity* root =
            world.CreateEntityIn(world.templateStore(), names.empty() ? "Template" : names[0]);
        // The lambda holds text and context by reference, so it has to run before this method
        // returns.
        root->AddComponent<AssetUser>(
            [&](AssetUser& user) { user.assets = Resolve(text, context); });
        return root;
    }
    std::vector<Platform::Entity*> ReadScene(std::string_view text, std::string_view source,
                                             Platform::Scene& scene,
                                             const Platform::DocumentContext& context) override {
        Check(text, "scene", source);
        std::vector<Platform::Entity*> roots;
        // Each name becomes a root of its own, and all of them get the full list of dependencies.
        // Without an "entity" line the scene stays empty and so does the result.
        for (const std::string& name : Lines(text, "entity")) {
            Platform::Entity* root = context.world().CreateEntityIn(scene, name);
            root->AddComponent<AssetUser>(
                [&](AssetUser& user) { user.assets = Resolve(text, context); });
            roots.push_back(root);
        }
        return roots;
    }

  private:
    // Gives the rest of each line that starts with the word and one space: for "dep", the line
    // "dep a/b" gives "a/b", while "dep" alone or "depends x" gives nothing.
    static std::vector<std::string> Lines(std::string_view text, const std::string& word) {
        std::vector<std::string> out;
        // The braces matter: with parentheses this line would declare a function named in.
        std::istringstream in{std::string(text)};
        std::string line;
        while (std::getline(in, line)) {
            // A search that may start just at position 0 is a test for a prefix.
            if (line.rfind(word + " ", 0) == 0) {
                out.push_back(line.substr(word.size() + 1));
            }
        }
        return out;
    }
    // Asks the context for the same keys that Dependencies reports, so the two cannot drift apart.
    static std::vector<Platform::Ref<Platform::Object>> Resolve(
        std::string_view text, const Platform::DocumentContext& context) {
        std::vector<Platform::Ref<Platform::Object>> assets;
        for (const std::string& key : Lines(text, "dep")) {
            assets.push_back(context.ResolveAsset(key));
        }
        return assets;
    }
    void Check(std::string_view text, const std::string& kind, std::string_view source) {
        // Logged before the text is searched for a failure, so a read that throws is counted too.
        calls_->push_back(kind + " " + std::string(source));
        std::vector<std::string> failures = Lines(text, "fail");
        if (!failures.empty()) {
            // The first "fail" line wins. With source "a.json", the line "fail bad" throws
            // "a.json: bad".
            throw std::runtime_error(std::string(source) + ": " + failures.front());
        }
    }

    std::shared_ptr<std::vector<std::string>> calls_;
};

}  // namespace TestSupport
