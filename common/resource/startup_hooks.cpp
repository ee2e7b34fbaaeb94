/*
 * Registers two functions of the common layer with the platform's start-up, each under its
 * qualified name.
 */
#include "common/resource/startup_hooks.h"

#include "common/graph/wait_coroutine.h"
#include "common/object_pool/pool_extensions.h"
#include "platform/startup/startup_hooks.h"

namespace Common::Resource {

// This call initialises nothing itself: it hands over function pointers for the ModulesLoaded
// phase, the pool extensions first and the graph units second.
void AddStartupHooks() {
    Platform::StartupHooks::Add(Platform::StartupPhase::ModulesLoaded,
                                "Common::ObjectPool::PoolExtensions::Initialize",
                                &ObjectPool::PoolExtensions::Initialize);
    Platform::StartupHooks::Add(Platform::StartupPhase::ModulesLoaded,
                                "Common::GraphFunc::RegisterGraphUnits",
                                &GraphFunc::RegisterGraphUnits);
}

}  // namespace Common::Resource
