#pragma once

namespace Platform::Js {

// Process-wide set-up of the JavaScript engine. The first environment initialises the engine
// (JS_Init); the engine is shut down (JS_ShutDown) once at process exit, after the last
// environment is gone, and never initialised again. Environments call these; nothing else
// needs to.
void AcquireEngine();  // throws std::runtime_error when the engine cannot start
void ReleaseEngine();

}  // namespace Platform::Js
