/*
 * Defines a graph unit that takes a routine from its `coroutine` input and returns it to be waited
 * on, and registers that unit by name.
 */
#include "common/graph/wait_coroutine.h"

#include <memory>
#include <stdexcept>

#include "platform/graph/flow.h"
#include "platform/graph/unit_catalog.h"
#include "platform/reflect/convert.h"

namespace Common::GraphFunc {

void WaitCoroutine::Define(const Platform::Graph::UnitSettings& settings) {
    WaitUnit::Define(settings);
    const Platform::Reflect::TypeInfo* routine =
        settings.registry().Find(typeid(Platform::Routine));
    coroutine_ = AddValueInput("coroutine", {Platform::Graph::PortType::Kind::Instance, routine});
}

Platform::Routine WaitCoroutine::Wait(Platform::Graph::Flow& flow) {
    Platform::Reflect::Dynamic value = flow.Pull(*this, coroutine_);
    // Keeps the routine's storage alive while the raw pointer below is in use.
    std::shared_ptr<void> held =
        value.ToShared(Platform::Reflect::Convert<Platform::Routine>::Describe());
    auto* routine = static_cast<Platform::Routine*>(held.get());
    // Covers both an input without a routine object and a routine object that is itself empty.
    if (!routine || !*routine) {
        throw std::invalid_argument("'coroutine' holds no routine that can still run");
    }
    // The routine is moved out of the pulled value, not copied, so that value should not be used
    // for a second wait.
    return std::move(*routine);
}

void RegisterGraphUnits() {
    Platform::Graph::UnitCatalog::Register("WaitCoroutine",
                                           [] { return std::make_unique<WaitCoroutine>(); });
}

}  // namespace Common::GraphFunc
