#pragma once

#include "platform/core/component.h"
#include "platform/core/delegate.h"
#include "platform/core/entity.h"
#include "platform/reflect/markers.h"

namespace Quorvel::Skill::Pole {

// A pole of the linking mechanic: enabled exactly while something uses it (use count above
// 0), counting the links at it and telling when it becomes connected or stops being so.
class Pole : public Platform::Component {
  public:
    // Invoked when the link count rises above 0, when it falls back to 0 or below, and at every
    // change of the count.
    Platform::Delegate<void()> OnConnect;
    Platform::Delegate<void()> OnDisconnect;
    Platform::Delegate<void()> OnConnectCount;
    // Backing fields of the properties below.
    int _useageCount = 0;
    bool _isConnected = false;
    int _connectCount = 0;

    // Number of users; setting it enables the pole when above 0 and disables it otherwise.
    int useageCount() const { return _useageCount; }
    void setUseageCount(int value);
    // Whether the link count is above 0; a change invokes OnConnect or OnDisconnect.
    bool isConnected() const { return _isConnected; }
    void setIsConnected(bool value);
    // Links at this pole; setting it invokes OnConnectCount, then updates isConnected.
    int connectCount() const { return _connectCount; }
    void setConnectCount(int value);

    // A pole nothing uses yet starts disabled.
    void OnCreate() override;
    // Drops the three callbacks.
    void OnDestroy() override;
};

// The pole on `entity`, so that scripts reach it (`obj.GetPole().useageCount = 1`); nothing
// when it carries none. For the current call.
QUORVEL_EXTENSION Pole* GetPole(Platform::Entity& entity);

}  // namespace Quorvel::Skill::Pole
