#pragma once

#include <memory>
#include <string>

#include "gameplay/hub/res.h"
#include "gameplay/skill/func/bullet/base.h"
#include "platform/assets/asset_reference.h"

namespace Quorvel::Skill::Func::Bullet::Special {

// The base of the components that drop an item named by its model: they drop only while the
// model's entry in Res.items was found.
class ItemModelDrop : public Base {
  public:
    // The item model's name in Res.items; set it through setItemModel.
    std::string _itemModel;
    // The battle's resources and the item model's entry, looked up by setItemModel.
    Platform::Ref<Res> res;
    std::shared_ptr<Platform::AssetReference> asset;

    std::string itemModel() const { return _itemModel; }
    // Stores the name and looks its entry up in Res.ins.items.
    void setItemModel(std::string value);

    // Looks up the entry of a model named in the settings.
    void OnCreate() override;
};

}  // namespace Quorvel::Skill::Func::Bullet::Special
