/*
 * Builds entities from parsed JSON in two passes, because a reference may name an object that
 * comes later in the document. Read drives the work: Build recurses through an object and its
 * children, AddComponent fills each component while reference fields wait in the shared context,
 * and ResolvePending then finishes those through the callback the constructor installs. The steps
 * meet in roots_, which Build fills, Resolve searches, and Read uses to activate the roots or to
 * destroy them after an error.
 */
#include "platform/serialize/tree_reader.h"

#include <exception>
#include <stdexcept>

#include "platform/serialize/json_source.h"
#include "platform/serialize/object_reader.h"

namespace Platform::Serialize {

namespace {

using simdjson::dom::element_type;

// Calls `read(key, value, path)` for each member of the JSON object `value`, after checking
// that it is one and that every key is among `allowed`.
template <class F>
void ForMembers(simdjson::dom::element value, const std::string& path, const char* what,
                std::initializer_list<std::string_view> allowed, ReadContext& context, F&& read) {
    if (value.type() != element_type::OBJECT) {
        JsonSource(value, path, nullptr, context).Fail(what);
    }
    for (auto [key, member] : ObjectOf(value)) {
        std::string memberPath = path + "." + std::string(key);
        bool known = false;
        for (std::string_view name : allowed) {
            known = known || name == key;
        }
        // Rejecting unknown keys before the callback lets a callback treat its final else as the
        // one name left, as ReadTransform does with "scale". Members ahead of the unknown one have
        // already been read by then.
        if (!known) {
            context.Fail(memberPath, "unknown member " + std::string(key) + " of " + what);
        }
        read(key, member, memberPath);
    }
}

JsonSource Member(simdjson::dom::element value, const std::string& path, ReadContext& context) {
    return JsonSource(value, path, nullptr, context);
}

}  // namespace

TreeReader::TreeReader(World& world, Scene& scene, ReadContext& context)
    : world_(world), scene_(scene), context_(context) {
    // The callback captures this reader, so the context must not resolve references through it
    // once the reader is gone.
    context_.resolveReference = [this](std::string_view path, std::string_view componentType) {
        return Resolve(path, componentType);
    };
}

std::vector<Entity*> TreeReader::Read(
    const std::vector<std::pair<simdjson::dom::element, std::string>>& objects) {
    // Set before the first Build, since a field read early may refer to an entity that a later
    // object creates.
    context_.deferReferences = true;
    try {
        for (const auto& [object, path] : objects) {
            Build(object, path, nullptr);
        }
        ResolvePending(context_);
    } catch (...) {
        // Destroys the newest root first. Child entities are not listed in roots_, as they were
        // created under one of these roots. A root whose own members failed to read is included,
        // because Build lists it beforehand.
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
            world_.DestroyImmediate(it->first);
        }
        // Leaves no pointer to a destroyed entity for Resolve to find.
        roots_.clear();
        throw;
    }
    std::vector<Entity*> roots;
    for (const auto& [root, active] : roots_) {
        root->SetActive(active);
        roots.push_back(root);
    }
    return roots;
}

// Creates the entity first, so that components and children have something to attach to, then
// applies the members in the order the document gives them. A child is built completely, with its
// own components and children, before its parent's next member is read.
Entity* TreeReader::Build(simdjson::dom::element object, const std::string& path, Entity* parent) {
    if (object.type() != element_type::OBJECT) {
        Member(object, path, context_).Fail("an object");
    }
    // Read ahead of the other members because creating the entity needs it. That is why the
    // callback below has no branch for "name" although the key is allowed.
    auto name = object.get_object().value().at_key("name");
    if (name.error()) {
        context_.Fail(path, "an object needs a name");
    }
    std::string entityName = Member(name.value(), path + ".name", context_).ToString();
    Entity* entity = nullptr;
    if (parent) {
        entity = world_.CreateEntity(entityName, parent);
    } else {
        entity = world_.CreateEntityIn(scene_, entityName);
        // The root goes inactive and into roots_ before its members are read, so no component is
        // added to an active tree and an error further on still finds the root. Its flag is
        // overwritten at the end of Build.
        entity->SetActive(false);
        roots_.emplace_back(entity, true);
    }
    // Collected here and applied last, as "active" may come before the components and children. An
    // object without it counts as active.
    bool active = true;
    ForMembers(object, path, "an object",
               {"name", "tag", "layer", "active", "transform", "components", "children"}, context_,
               [&](std::string_view key, simdjson::dom::element value, const std::string& at) {
                   if (key == "tag") {
                       entity->setTag(Member(value, at, context_).ToString());
                   } else if (key == "layer") {
                       int64_t layer = Member(value, at, context_).ToInt();
                       // Checked as a 64-bit value before narrowing, so a huge number cannot wrap
                       // into the range: 31 passes, while 32 and -1 fail.
                       if (layer < 0 || layer > 31) {
                           Member(value, at, context_).Fail("a layer from 0 to 31");
                       }
                       entity->setLayer(static_cast<int>(layer));
                   } else if (key == "active") {
                       active = Member(value, at, context_).ToBool();
                   } else if (key == "transform") {
                       ReadTransform(*entity, value, at);
                   } else if (key == "components" || key == "children") {
                       if (value.type() != element_type::ARRAY) {
                           Member(value, at, context_).Fail("an array");
                       }
                       size_t index = 0;
                       for (simdjson::dom::element item : ArrayOf(value)) {
                           // For example, `at` "objects[0].components" with index 1 gives
                           // "objects[0].components[1]".
                           std::string itemPath = at + "[" + std::to_string(index++) + "]";
                           if (key == "components") {
                               AddComponent(*entity, item, itemPath);
                           } else {
                               Build(item, itemPath, entity);
                           }
                       }
                   }
               });
    // A child can take its flag now because its root is still inactive, while a root's flag waits
    // for Read. The last entry of roots_ is still this root: the nested Build calls pass a parent
    // and so add no entries.
    if (parent) {
        entity->SetActive(active);
    } else {
        roots_.back().second = active;
    }
    return entity;
}

void TreeReader::ReadTransform(Entity& entity, simdjson::dom::element transform,
                               const std::string& path) {
    ForMembers(transform, path, "a transform", {"position", "euler", "scale"}, context_,
               [&](std::string_view key, simdjson::dom::element value, const std::string& at) {
                   // All three members need a vector of three, so it is read before the key is
                   // looked at. A member that is absent leaves the entity's current value alone.
                   glm::vec3 v = Member(value, at, context_).ToVector(3);
                   if (key == "position") {
                       entity.transform().setLocalPosition(v);
                   } else if (key == "euler") {
                       entity.transform().setLocalEulerAngles(v);
                   } else {
                       entity.transform().setLocalScale(v);
                   }
               });
}

void TreeReader::AddComponent(Entity& entity, simdjson::dom::element component,
                              const std::string& path) {
    const Reflect::TypeInfo* type = nullptr;
    bool enabled = true;
    // Kept with its path until the whole component has been read, because "fields" may come before
    // "type" and cannot be interpreted without it.
    std::optional<std::pair<simdjson::dom::element, std::string>> fields;
    ForMembers(component, path, "a component", {"type", "enabled", "fields"}, context_,
               [&](std::string_view key, simdjson::dom::element value, const std::string& at) {
                   JsonSource member = Member(value, at, context_);
                   if (key == "type") {
                       type = context_.registry.Find(member.ToString());
                       // A registered type without an addComponent function is refused in the same
                       // way as an unknown name.
                       if (!type || !type->addComponent) {
                           member.Fail("a registered component type that can be created");
                       }
                   } else if (key == "enabled") {
                       enabled = member.ToBool();
                   } else {
                       fields.emplace(value, at);
                   }
               });
    if (!type) {
        context_.Fail(path, "a component needs a type");
    }
    // Carries an error out of the callback by hand, so that it does not unwind through
    // addComponent. It is rethrown once that call has returned, and Read then cleans up.
    std::exception_ptr failure;
    type->addComponent(entity, [&](Component& added) {
        try {
            added.setEnabled(enabled);
            if (fields) {
                // ReadInto takes an untyped pointer to an instance of `type`, so the Component
                // pointer is converted first. With multiple inheritance the two addresses can
                // differ.
                void* self = type->type->fromObject(&added);
                ReadInto(self, *type, fields->first, context_, fields->second);
            }
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Matches one name at a time, the first against roots_ and later ones against the children of the
// entity just found. For "Car/Wheel" the first name spans 0 to 3, then start becomes 4 and the
// missing slash marks Wheel as the last. Among equal names the first wins. An empty path or a
// trailing slash looks for an entity with an empty name.
Object* TreeReader::Resolve(std::string_view path, std::string_view componentType) const {
    Entity* entity = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string_view name = path.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        Entity* next = nullptr;
        if (!entity) {
            for (const auto& [root, active] : roots_) {
                if (root->name() == name) {
                    next = root;
                    break;
                }
            }
        } else {
            for (Transform* child : entity->transform().children()) {
                if (child->entity().name() == name) {
                    next = &child->entity();
                    break;
                }
            }
        }
        if (!next) {
            throw std::invalid_argument("no object \"" + std::string(path) + "\" in this document");
        }
        entity = next;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (componentType.empty()) {
        return entity;
    }
    const Reflect::TypeInfo* wanted = context_.registry.Find(componentType);
    if (!wanted) {
        throw std::invalid_argument("no type " + std::string(componentType));
    }
    for (const auto& component : entity->components()) {
        // Looks up the component's dynamic type, not Component itself. One whose own type is
        // unregistered is passed over, even if it derives from the wanted type.
        const Reflect::TypeInfo* type = context_.registry.Find(typeid(*component));
        if (type && type->IsDerivedFrom(*wanted)) {
            return component.get();
        }
    }
    throw std::invalid_argument("\"" + std::string(path) + "\" has no component " +
                                std::string(componentType));
}

}  // namespace Platform::Serialize
