#pragma once

#include "platform/core/world.h"

namespace Quorvel::App {

// Connects the outside services to the SDK stand-ins, which answer as well-behaved SDKs on
// the frames of `world` and never touch the network: a rewarded video is cached three frames
// after its load and played to the end three frames after its show; the device-identifier
// plugin gives a fixed stand-in text; no store account is logged in or stored.
void ConnectStandInServices(Platform::World& world);

}  // namespace Quorvel::App
