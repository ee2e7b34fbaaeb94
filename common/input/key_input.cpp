/*
 * Clears the listener's event on destruction, so no subscriber stays registered with it.
 */
#include "common/input/key_input.h"

namespace Common::Input {

void KeyInput::OnDestroy() {
    OnInput.RemoveAll();
}

}  // namespace Common::Input
