#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/reflect/dynamic.h"
#include "platform/reflect/type_info.h"

namespace TestSupport {

// What a field or property getter writes for `self`.
inline Platform::Reflect::Dynamic Read(void (*get)(void*, Platform::Reflect::Sink&), void* self) {
    Platform::Reflect::DynamicWriter out;
    get(self, out);
    return out.Take();
}

// Calls the overload of `op` that takes as many arguments as given, as a binding would.
inline Platform::Reflect::Dynamic Call(const Platform::Reflect::Operation& op, void* self,
                                       std::vector<Platform::Reflect::Dynamic> args) {
    for (const Platform::Reflect::Overload& o : op.overloads) {
        if (o.parameters.size() == args.size()) {
            Platform::Reflect::DynamicWriter out;
            o.invoke(self, Platform::Reflect::DynamicArguments(std::move(args)), out);
            return out.Take();
        }
    }
    throw std::invalid_argument("invalid arguments to " + op.name);
}

}  // namespace TestSupport
