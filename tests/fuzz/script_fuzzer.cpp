// A script bundle's module text through the script host: a JsManager whose module list holds
// the input as "Bundle.js" creates its environment, which runs it, and the world ticks a few
// frames. Syntax and load errors are expected refusals.
#include <js/Interrupt.h>
#include <jsapi.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "common/event/global_event.h"
#include "platform/assets/text_asset.h"
#include "platform/core/world.h"
#include "platform/js/env.h"
#include "platform/js/env_core.h"
#include "script_host/env/js_manager.h"
#include "script_host/env/js_settings.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int kFrames = 3;
constexpr auto kBudget = std::chrono::milliseconds(1000);

// A script that never ends hangs any host that runs scripts on its main thread, which says
// nothing about the host: past its budget the running script is stopped through the engine's
// interrupt (an uncatchable termination the host must survive).
class Watchdog {
  public:
    Watchdog() : thread_([this] { Run(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // From now on `cx` may run for the budget; called on the main thread.
    void Arm(JSContext* cx) {
        std::lock_guard lock(mutex_);
        cx_ = cx;
        deadline_ = std::chrono::steady_clock::now() + kBudget;
        expired_ = false;
        JS_AddInterruptCallback(cx, [](JSContext*) { return !Instance().expired_.load(); });
        wake_.notify_all();
    }
    // Before the context goes.
    void Disarm() {
        std::lock_guard lock(mutex_);
        cx_ = nullptr;
    }
    static Watchdog& Instance() {
        static Watchdog watchdog;
        return watchdog;
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (cx_ && std::chrono::steady_clock::now() >= deadline_) {
                expired_ = true;
                JS_RequestInterruptCallback(cx_);
            }
            wake_.wait_for(lock, std::chrono::milliseconds(50));
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    JSContext* cx_ = nullptr;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> expired_ = false;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quorvel::Fuzz::Setup();
    static Platform::Function<void(Platform::Value)> arm = [](Platform::Value) {
        Watchdog::Instance().Arm(JsManager::Ins->JsEnv()->core().cx());
    };
    static bool listening = (Common::Event::GlobalEvent::JsEnvInit->AddListener(arm), true);
    (void)listening;

    Platform::TextAsset bundle("Bundle.js", std::string(Quorvel::Fuzz::Text(data, size)));
    JsSettings settings;
    settings.jsList.push_back({"Bundle.js", &bundle});
    settings.OnAfterLoad();
    {
        Platform::World world;
        JsManager* manager = world.CreateEntity("Scripts")->AddComponent<JsManager>(
            [&](JsManager& m) { m.JsSettings = &settings; });
        Quorvel::Fuzz::Refusing([&] { manager->CreateJSEnv(); });
        for (int frame = 0; frame < kFrames; ++frame) {
            world.Tick(0.02f);
        }
        Watchdog::Instance().Disarm();
    }
    return 0;
}
