/*
 * Creates the resident objects in parallel and reports when all are there. OnCreate only marks the
 * start as due, and the first OnEnable launches the routine. That routine starts one AwaitInstance
 * per asset and waits for them together, while each of these raises nowLen as its instance
 * arrives. OnUpdate reads the same counters every frame to draw the progress.
 */
#include "common/resource/resident.h"

#include <stdexcept>
#include <string>

#include "common/event/global_event.h"
#include "common/resource/progress_text.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tasks/scheduler.h"
#include "platform/tasks/when_all.h"

namespace Common::Resource {
namespace {

std::string WithoutClone(std::string name) {
    static const std::string clone = "(Clone)";
    // The search resumes where the text was cut, so repeated suffixes go too: in
    // "Foo(Clone)(Clone)" both are found at 3, leaving "Foo".
    for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone, at)) {
        name.erase(at, clone.size());
    }
    return name;
}

}  // namespace

void Resident::OnCreate() {
    startPending_ = true;
}

void Resident::OnEnable() {
    if (startPending_) {
        // Cleared on the first enable, so disabling and enabling again does not create the objects
        // a second time.
        startPending_ = false;
        Platform::StartRoutine(*this, LoadResidents());
    }
}

void Resident::OnUpdate(float deltaTime) {
    AnimateNotice(textNotice.get(), "资源加载中", pointCount, timeCount, deltaTime);
    // Zero assets would divide by zero, so they show 0; one of four gives 0.25.
    float fraction = maxLen == 0 ? 0.0f : static_cast<float>(nowLen) / static_cast<float>(maxLen);
    ShowProgress(progress.get(), textProgress.get(), fraction);
}

Platform::Routine Resident::LoadResidents() {
    nowLen = 0;
    maxLen = static_cast<int>(assets.size());
    // Sized up front because the loop fills it from the back by index.
    handles.assign(assets.size(), {});
    std::vector<Platform::Task<Platform::Ref<Platform::Entity>>> waits;
    // Testing before the decrement keeps the unsigned index in range: three assets give 2, 1, 0,
    // and an empty list gives no pass.
    for (size_t i = assets.size(); i-- > 0;) {
        handles[i] = assets[i].InstantiateAsync();
        waits.push_back(AwaitInstance(this, handles[i], i));
    }
    // With no assets the wait is skipped, but the event below still fires, so its listeners are
    // not left waiting.
    if (!waits.empty()) {
        Platform::Task<std::vector<Platform::Ref<Platform::Entity>>> all =
            Platform::WhenAll(std::move(waits));
        co_await all;
    }
    Platform::Log::Info("常驻预制体加载完毕");
    Event::GlobalEvent::ResidentTemplateLoaded->Trigger();
}

Platform::Task<Platform::Ref<Platform::Entity>> Resident::AwaitInstance(
    Platform::Ref<Resident> self, Platform::AssetHandle<Platform::Entity> handle, size_t index) {
    // Thrown inside the coroutine, so it fails this task and, through WhenAll, the routine, before
    // the event.
    if (!handle.isValid()) {
        throw std::runtime_error("Resident: assets[" + std::to_string(index) +
                                 "] names nothing that can be instantiated");
    }
    Platform::Task<Platform::Ref<Platform::Entity>> made = handle.task();
    Platform::Ref<Platform::Entity> instance = co_await made;
    // The component may be destroyed during the wait, so it is reached through its Ref; the
    // instance is still renamed and kept.
    if (Resident* resident = self.get()) {
        ++resident->nowLen;
    }
    if (Platform::Entity* entity = instance.get()) {
        entity->setName(WithoutClone(entity->name()));
        entity->world().DontDestroyOnLoad(entity);
    }
    co_return instance;
}

}  // namespace Common::Resource
