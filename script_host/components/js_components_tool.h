#pragma once

#include <string>

#include "common/func/map_caches.h"
#include "common/func/singleton.h"
#include "platform/core/delegate.h"
#include "platform/core/value.h"

class JsBehaviour;

// A script module's init function: builds the script object of a script component.
using ModuleInit = Platform::Function<Platform::Value(JsBehaviour&)>;

// The init functions of script modules, one per module name, made once and kept for the
// process (also across environments). Made on first use (JsComponentsTool::ins()).
class JsComponentsTool : public Common::Func::Singleton<JsComponentsTool> {
  public:
    // Set by the script layer: the init function of a module, by module name.
    static inline Platform::Function<ModuleInit(std::string)> GenModuleInit;

    // Init functions by module name; the getter is GenModuleInit as it was when this instance
    // was made.
    Common::Func::MapCaches<std::string, ModuleInit> caches;

    // The cached init function of `moduleName`, asking the getter the first time. Throws
    // std::logic_error when there is no getter.
    ModuleInit GetMoudleInit(const std::string& moduleName);

  private:
    friend class Common::Func::Singleton<JsComponentsTool>;
    JsComponentsTool() : caches(GenModuleInit) {}
};
