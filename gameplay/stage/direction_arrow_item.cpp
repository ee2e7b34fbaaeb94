/*
 * Places one pooled arrow according to where its target appears on the screen. Init stores the
 * target and the shared frame and runs Follow at once; OnUpdate repeats it. Follow looks for a
 * frame side between the centre and the target's screen point, converts the point it settles on
 * into the parent's local space, and sets head, icon and position from that. Recover ends this use
 * of the object and hands it back to the pool.
 */
#include "gameplay/stage/direction_arrow_item.h"

#include <optional>

#include "common/object_pool/pool_extensions.h"
#include "common/utils/geometry.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/ui/rect_utility.h"

namespace Quorvel::UI {

void DirectionArrowItem::Init(Platform::Entity* aimed, float offsetValue,
                              Platform::UI::Canvas* canvasValue,
                              std::shared_ptr<DirectionArrow::PointsContainer> points) {
    target = Platform::Ref<Platform::Entity>(aimed);
    hadTarget_ = aimed != nullptr;
    offset = offsetValue;
    canvas = Platform::Ref<Platform::UI::Canvas>(canvasValue);
    pointsContainer = std::move(points);
    rect = Platform::Ref<Platform::UI::RectTransform>(
        entity().GetComponent<Platform::UI::RectTransform>());
    parentRect = Platform::Ref<Platform::UI::RectTransform>(rect ? rect->parentRect() : nullptr);
    // A reused arrow can still hold the picture of its previous target, so it is hidden until a
    // new sprite is set.
    if (Platform::UI::Image* image = icon.get()) {
        image->color.a = 0;
    }
    Follow();
}

void DirectionArrowItem::OnUpdate(float) {
    Follow();
}

void DirectionArrowItem::Recover() {
    // Cleared before pooling, so that a later Follow finds neither target nor flag and does not
    // recover the object a second time.
    hadTarget_ = false;
    target = nullptr;
    Common::ObjectPool::PoolExtensions::PoolRecover(&entity());
}

void DirectionArrowItem::Follow() {
    Platform::Entity* aimed = target.get();
    if (!aimed) {
        // A destroyed target would otherwise leave its arrow on the screen for good.
        if (hadTarget_) {
            Recover();
        }
        return;
    }
    if (!aimed->activeInHierarchy()) {
        Recover();
        return;
    }
    Platform::Camera* camera = Platform::Camera::main(world());
    if (!camera || !pointsContainer || pointsContainer->points.size() != 4 || !parentRect) {
        return;
    }
    const std::vector<glm::vec2>& points = pointsContainer->points;
    glm::vec3 centre(pointsContainer->center, 0);
    glm::vec3 screen = camera->WorldToScreenPoint(aimed->transform().position());
    // Depth is dropped so that the target's point, the centre and the frame sides lie in one
    // plane.
    glm::vec3 p(screen.x, screen.y, 0);
    glm::vec3 q = p;
    bool offScreen = false;
    for (size_t i = 0; i < 4 && !offScreen; ++i) {
        glm::vec3 from(points[i], 0);
        // The modulo closes the outline: the last side runs from corner 3 back to corner 0.
        glm::vec3 to(points[(i + 1) % 4], 0);
        // A target inside the frame crosses no side, and q stays at p. With corners (50, 30) and
        // (1870, 1050) and centre (960, 540), a target at (2780, 540) crosses the right side, i =
        // 2, at (1870, 540).
        if (std::optional<glm::vec3> cross =
                Common::Utils::TryGetIntersectPoint(centre, p, from, to)) {
            q = *cross;
            offScreen = true;
        }
    }
    Platform::UI::Canvas* onCanvas = canvas.get();
    std::optional<glm::vec2> local = Platform::UI::RectUtility::ScreenPointToLocalPointInRectangle(
        *parentRect, glm::vec2(q), onCanvas ? onCanvas->eventCamera() : nullptr);
    if (!local) {
        return;
    }
    Platform::UI::RectTransform* head = sub.get();
    if (offScreen && head) {
        // Measured from straight up, along the direction from the parent's local origin to the
        // arrow.
        float angle = Common::Utils::VectorAngle(glm::vec2(0, 1), *local);
        head->transform().setLocalEulerAngles({0, 0, angle});
        head->setAnchoredPosition({head->anchoredPosition().x, 0});
    }
    if (head) {
        head->entity().SetActive(offScreen);
    }
    if (Platform::UI::Image* image = icon.get()) {
        image->setEnabled(offScreen);
    }
    transform().setLocalPosition({local->x, local->y, 0});
}

}  // namespace Quorvel::UI
