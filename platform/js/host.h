#pragma once

#include <jsapi.h>

namespace Platform::Js {

class EnvCore;

// The glue object that built-in modules receive as `host`:
//   log(level, text)       level 0 info, 1 warning, 2 error; writes one line to Platform::Log
//   reportError(error, where)  logs a failure nobody can catch, with its stack
//   runJobs()              runs the queued Promise jobs now
// nullptr with a pending exception on failure.
JSObject* NewHostObject(EnvCore& core);

}  // namespace Platform::Js
