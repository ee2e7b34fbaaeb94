#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace Platform {
class Camera;
}

namespace Platform::UI {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a UI tree. A root canvas on the screen lays its own rectangle out over the
// Screen when it starts and after every frame: in ScreenSpaceOverlay (or ScreenSpaceCamera
// without a camera) world units are screen pixels, its rectangle is the screen divided by the
// scale factor and its transform is scaled by it; in ScreenSpaceCamera it stands
// planeDistance in front of worldCamera, facing it, filling its view. WorldSpace canvases are
// placed by their transform. Needs a RectTransform on its entity (added when missing); its
// creation makes sure the world routes pointer events (EventSystem).
class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of ScreenSpaceCamera and WorldSpace canvases.
    Ref<Camera> worldCamera;
    // World units in front of worldCamera (ScreenSpaceCamera).
    float planeDistance = 100;
    // Higher draws on top and takes pointer events first.
    int sortingOrder = 0;

    // Screen pixels per canvas unit; setting refuses values that are not finite and above 0.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float factor);
    // The camera that pointer positions are converted with: none for an overlay canvas (or a
    // camera canvas without a camera), else worldCamera. Nested canvases use their root's.
    Camera* eventCamera() const;
    // The outermost canvas above this one (itself when it is the root).
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }

    // Lays the canvas out over the screen now (see above).
    void Refresh();

    void OnCreate() override;
    void OnStart() override { Refresh(); }
    void OnLateUpdate(float) override { Refresh(); }

  private:
    float scaleFactor_ = 1;
};

}  // namespace Platform::UI
