/*
 * Empties the handler fields through one list of pointers; a field added later must join this
 * list.
 */
#include "common/ui/object_drag_handler.h"

namespace Common::UI {

void ObjectDragHandler::OnDestroy() {
    for (Handler* handler : {&onBeginDrag, &onDrag, &onEndDrag, &onDrop, &onPointerDown,
                             &onPointerClick, &onPointerUp}) {
        handler->Clear();
    }
}

}  // namespace Common::UI
