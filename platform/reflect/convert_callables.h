#pragma once

#include <memory>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "platform/core/delegate.h"
#include "platform/reflect/convert.h"
#include "platform/reflect/dynamic.h"

// Conversion table entries for Platform::Function and Platform::Delegate. A C++ function
// crosses as a Callable that keeps its CallableId; a far-side Callable becomes a Function under
// the Callable's id, so "remove the same function" and "read back the same function" work. A
// Callable with a typed function of the wanted signature (its TypedFunction) gives that function
// itself: a C++ function comes back unchanged, and a far side can offer a direct typed call.
namespace Platform::Reflect {

template <class R, class... A>
const Signature& SignatureOf() {
    static const Signature signature{&TypeOf<R>(), {&TypeOf<A>()...}};
    return signature;
}

// Writes a C++ call's result: a reference to a registered class or struct is borrowed, a
// returned one is a temporary; everything else goes through its Convert entry.
template <class R>
void WriteResult(Sink& out, R&& value) {
    using T = std::remove_cvref_t<R>;
    if constexpr (IsInstanceType<T>) {
        out.WriteInstance(const_cast<T*>(&value), Convert<T>::Describe(),
                          std::is_lvalue_reference_v<R> ? Lifetime::Borrowed : Lifetime::Temporary);
    } else {
        Convert<T>::Write(out, value);
    }
}

// Runs `call` and writes what it returns (WriteNull for void).
template <class F>
void Return(Sink& out, F&& call) {
    using R = decltype(call());
    if constexpr (std::is_void_v<R>) {
        call();
        out.WriteNull();
    } else {
        WriteResult<R>(out, call());
    }
}

// Reads `source` as the declared parameter type P (see TypeOf). A reference to a registered
// class or struct, const or not, refers to the far side's instance for the call: no copy, so
// engine objects and abstract classes pass too.
template <class P>
decltype(auto) ReadAs(const Source& source) {
    using T = std::remove_cvref_t<P>;
    if constexpr (std::is_lvalue_reference_v<P> && IsInstanceType<T>) {
        return Convert<T>::ReadReference(source);
    } else {
        return Convert<T>::Read(source);
    }
}

// Reads argument `index` as the declared parameter type P.
template <class P>
decltype(auto) Arg(const Arguments& arguments, size_t index) {
    return ReadAs<P>(arguments.At(index));
}

// A C++ Function offered to the far side.
template <class Sig>
class FunctionCallable;

template <class R, class... A>
class FunctionCallable<R(A...)> final : public Callable {
  public:
    explicit FunctionCallable(Function<R(A...)> function) : function_(std::move(function)) {}
    CallableId Id() const override { return function_.id(); }
    const Signature& signature() const override { return SignatureOf<R, A...>(); }
    const void* TypedFunction(const std::type_info& functionType) const override {
        return functionType == typeid(Function<R(A...)>) ? &function_ : nullptr;
    }
    void Call(const Arguments& arguments, Sink& result) const override {
        if (arguments.Count() != sizeof...(A)) {
            throw std::invalid_argument("callable takes " + std::to_string(sizeof...(A)) +
                                        " arguments, got " + std::to_string(arguments.Count()));
        }
        CallWith(arguments, result, std::index_sequence_for<A...>());
    }

  private:
    template <size_t... I>
    void CallWith(const Arguments& arguments, Sink& result, std::index_sequence<I...>) const {
        Return(result, [&]() -> decltype(auto) { return function_(Arg<A>(arguments, I)...); });
    }

    Function<R(A...)> function_;
};

// Calls a far-side Callable with C++ arguments and reads its result as R.
template <class R, class... A>
R CallFar(const Callable& callable, A... arguments) {
    DynamicWriter writer;
    DynamicArguments pack;
    (
        [&] {
            WriteResult<A&>(writer, arguments);
            pack.Add(writer.Take());
        }(),
        ...);
    DynamicWriter result;
    callable.Call(pack, result);
    if constexpr (!std::is_void_v<R>) {
        Dynamic value = result.Take();
        return ReadAs<R>(value);
    }
}

template <class R, class... A>
struct Convert<Function<R(A...)>> {
    static constexpr TypeKind kind = TypeKind::Function;
    static const TypeRef& Describe() {
        static const TypeRef ref = [] {
            TypeRef r;
            r.kind = kind;
            r.signature = &SignatureOf<R, A...>();
            return r;
        }();
        return ref;
    }
    static Function<R(A...)> Read(const Source& source) {
        std::shared_ptr<Callable> callable = source.ToCallable(SignatureOf<R, A...>());
        if (!callable) {
            return {};
        }
        if (const void* typed = callable->TypedFunction(typeid(Function<R(A...)>))) {
            return *static_cast<const Function<R(A...)>*>(typed);
        }
        CallableId id = callable->Id();
        return Function<R(A...)>(id, [callable = std::move(callable)](A... arguments) -> R {
            return CallFar<R, A...>(*callable, std::forward<A>(arguments)...);
        });
    }
    static void Write(Sink& sink, const Function<R(A...)>& function) {
        if (!function) {
            sink.WriteNull();
            return;
        }
        sink.WriteCallable(std::make_shared<FunctionCallable<R(A...)>>(function));
    }
};

// A delegate reads from one function (or null) and writes as its only function; one holding
// several functions writes as a function that invokes them all.
template <class R, class... A>
struct Convert<Delegate<R(A...)>> {
    static constexpr TypeKind kind = TypeKind::Delegate;
    static const TypeRef& Describe() {
        static const TypeRef ref = [] {
            TypeRef r = Convert<Function<R(A...)>>::Describe();
            r.kind = kind;
            return r;
        }();
        return ref;
    }
    static Delegate<R(A...)> Read(const Source& source) {
        return Delegate<R(A...)>(Convert<Function<R(A...)>>::Read(source));
    }
    static void Write(Sink& sink, const Delegate<R(A...)>& delegate) {
        if (delegate.count() == 1) {
            Convert<Function<R(A...)>>::Write(sink, delegate.functions().front());
            return;
        }
        if (delegate.empty()) {
            sink.WriteNull();
            return;
        }
        Convert<Function<R(A...)>>::Write(sink, Function<R(A...)>([delegate](A... arguments) -> R {
                                              return delegate.Invoke(std::forward<A>(arguments)...);
                                          }));
    }
};

}  // namespace Platform::Reflect
