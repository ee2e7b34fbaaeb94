#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/js/builtin_modules.h"
#include "platform/js/env.h"

namespace TestSupport {

// What an in-memory loader serves and what it was asked; shared with the test, since the
// environment owns the loader itself.
struct ScriptFiles {
    std::map<std::string, std::string> texts;       // path → module text
    std::map<std::string, std::string> debugPaths;  // path → debug path (default: the path)
    bool everythingExists = false;                  // FileExists answers true for every path
    std::vector<std::string> asked;                 // FileExists calls, in order
    std::vector<std::string> read;                  // ReadFile calls, in order
    int closed = 0;
};

// A loader over ScriptFiles. "jsbuiltin/..." paths are served as a game's loader serves them:
// a trailing ".mjs" is cut and the text comes from the binding's built-in modules.
class MemoryLoader : public Platform::Js::Loader {
  public:
    explicit MemoryLoader(std::shared_ptr<ScriptFiles> files) : files_(std::move(files)) {}

    bool FileExists(const std::string& path) override {
        files_->asked.push_back(path);
        if (path.starts_with("jsbuiltin/")) {
            return Platform::Js::BuiltinModuleText(Cut(path)).has_value();
        }
        return files_->everythingExists || files_->texts.count(path) != 0;
    }

    std::string ReadFile(const std::string& path, std::string& debugPath) override {
        files_->read.push_back(path);
        if (path.starts_with("jsbuiltin/")) {
            debugPath = Cut(path);
            return std::string(Platform::Js::BuiltinModuleText(debugPath).value_or(""));
        }
        auto debug = files_->debugPaths.find(path);
        debugPath = debug == files_->debugPaths.end() ? path : debug->second;
        auto text = files_->texts.find(path);
        return text == files_->texts.end() ? "" : text->second;
    }

    void Close() override { ++files_->closed; }

  private:
    static std::string Cut(const std::string& path) {
        return path.ends_with(".mjs") ? path.substr(0, path.size() - 4) : path;
    }

    std::shared_ptr<ScriptFiles> files_;
};

// A fixture with one environment over an in-memory loader.
class JsTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }

    void Start() {
        env = std::make_unique<Platform::Js::Env>(std::make_unique<MemoryLoader>(files));
    }

    Platform::Value Eval(const std::string& text) { return env->Eval(text, "main.js"); }
    Platform::Js::ScriptFunction EvalFunction(const std::string& text) {
        Platform::Js::ScriptFunction function = Platform::Js::ScriptFunction::FromValue(Eval(text));
        EXPECT_TRUE(function) << text;
        return function;
    }
    // A full, compacting collection: a value that C++ keeps without a root breaks here.
    void Collect() { env->CollectGarbage(); }

    std::shared_ptr<ScriptFiles> files = std::make_shared<ScriptFiles>();
    std::unique_ptr<Platform::Js::Env> env;
};

}  // namespace TestSupport
