/*
 * Keeps the item entry in step with the model name: setItemModel stores the name and refreshes
 * `res` and `asset` together.
 */
#include "gameplay/skill/func/bullet/special/item_model_drop.h"

#include "gameplay/skill/func/bullet/special/special_support.h"

namespace Quorvel::Skill::Func::Bullet::Special {

void ItemModelDrop::setItemModel(std::string value) {
    _itemModel = std::move(value);
    res = Platform::Ref<Res>(Res::ins());
    asset = ItemEntry(_itemModel);
}

void ItemModelDrop::OnCreate() {
    Base::OnCreate();
    // A name filled in by the settings has not passed through the setter. The by-value parameter
    // is a copy, so moving it back into `_itemModel` is well defined.
    setItemModel(_itemModel);
}

}  // namespace Quorvel::Skill::Func::Bullet::Special
