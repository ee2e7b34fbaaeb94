#include "platform/js/convert.h"
#include "platform/js/native_errors.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/errors.h"
#include "platform/js/wrap/script_sink.h"
#include "platform/js/wrap/script_source.h"

// The conversions of platform/js/convert.h that go through the conversion table of
// platform/reflect: the wrapper layer's Source and Sink over script values.
namespace Platform::Js::detail {

bool ReadThroughTable(EnvCore& core, JS::HandleValue value, const Reflect::TypeRef& type,
                      void (*read)(const Reflect::Source&, void*), void* context) {
    try {
        Wrap::ScriptSource source(core, Wrap::Binding::Of(core), value, &type);
        read(source, context);
        return true;
    } catch (const Wrap::ConversionError&) {
        return false;  // the caller names what was expected
    } catch (...) {
        return Wrap::ThrowCaught(core.cx());
    }
}

bool WriteThroughTable(EnvCore& core, JS::MutableHandleValue out,
                       void (*write)(Reflect::Sink&, void*), void* context) {
    try {
        Wrap::ScriptSink sink(core, Wrap::Binding::Of(core), out);
        write(sink, context);
        return true;
    } catch (...) {
        return Wrap::ThrowCaught(core.cx());
    }
}

}  // namespace Platform::Js::detail
