#pragma once

#include <string>
#include <vector>

namespace Platform {

class Entity;

// A loaded scene: a name and its root entities in creation order. The World also keeps two
// special scenes: the persistent one (entities that survive scene loads) and the template
// store (entities that are never active: templates to instantiate).
class Scene {
  public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isPersistent() const { return persistent_; }
    bool isTemplateStore() const { return templateStore_; }
    const std::vector<Entity*>& roots() const { return roots_; }

  private:
    friend class World;
    friend class Entity;

    std::string name_;
    int handle_ = 0;
    bool persistent_ = false;
    bool templateStore_ = false;
    std::vector<Entity*> roots_;
};

}  // namespace Platform
