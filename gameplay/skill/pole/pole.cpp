/*
 * Turns use and link counts into the enabled state and the callbacks.
 */
#include "gameplay/skill/pole/pole.h"

namespace Quorvel::Skill::Pole {

void Pole::setUseageCount(int value) {
    _useageCount = value;
    setEnabled(value > 0);
}

void Pole::setIsConnected(bool value) {
    if (_isConnected == value) {
        return;
    }
    _isConnected = value;
    if (value) {
        OnConnect.Invoke();
    } else {
        OnDisconnect.Invoke();
    }
}

// Going from 0 to 1 raises OnConnectCount, then OnConnect; 1 to 2 raises only OnConnectCount.
// Count listeners read the new count but still the old isConnected.
void Pole::setConnectCount(int value) {
    _connectCount = value;
    OnConnectCount.Invoke();
    setIsConnected(value > 0);
}

void Pole::OnCreate() {
    if (_useageCount <= 0) {
        setEnabled(false);
    }
}

void Pole::OnDestroy() {
    OnConnect.Clear();
    OnDisconnect.Clear();
    OnConnectCount.Clear();
}

Pole* GetPole(Platform::Entity& entity) {
    return entity.GetComponent<Pole>();
}

}  // namespace Quorvel::Skill::Pole
