#include "app/stand_in_services.h"

#include "platform/sdk/stand_ins.h"
#include "services/connection/sdk_connection.h"

namespace Quorvel::App {

void ConnectStandInServices(Platform::World& world) {
    Platform::External::StandIns standIns;
    standIns.ads->autoAnswer.emplace();
    standIns.plugins->DefineClass("com.qv.sdk.OAIDHelper", {{"getDeviceId", "stand-in-device-id"}});
    // The lambda copies the ads pointer because standIns is local.
    world.GetSystem<Platform::External::StandInFrames>().Add(
        [ads = standIns.ads] { ads->Advance(); });
    Sdk::Connect(standIns.set());
}

}  // namespace Quorvel::App
