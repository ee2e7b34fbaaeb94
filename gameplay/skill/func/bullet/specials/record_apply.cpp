/*
 * Turns a special's record into component settings by type and field names alone. Process finds
 * the record's rule, adds the rule's component if it names one, fills it from the record, and then
 * applies the rule's changes to components on the bullet's entity. A missing rule, an unregistered
 * component type or an unmet need is logged and ends the whole call, changes included, while a
 * single field that cannot be set is logged and the rest goes on.
 */
#include <string>
#include <vector>

#include "gameplay/skill/bullet.h"
#include "gameplay/skill/func/bullet/specials/record_rules.h"
#include "gameplay/skill/func/bullet/specials/reflected_slot.h"
#include "gameplay/skill/func/bullet/specials/specials.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/reflect/process_registry.h"

// Applying a record through the type registry: the record's fields are read as values and
// written into the same-named members of the component, so records know no component types.
namespace Quorvel::Skill::Func::Bullet {
namespace {

using Platform::Reflect::Dynamic;
using Platform::Reflect::Registry;
using Platform::Reflect::TypeInfo;

// The component member that receives the record field `from`.
const char* TargetOf(const RecordRule& rule, const std::string& from) {
    // The first rename that matches wins; a field without one keeps its own name.
    for (const RecordRule::Rename& rename : rule.renames) {
        if (from == rename.from) {
            return rename.to;
        }
    }
    // This points into the caller's string, so the result may be used only while that string
    // lives.
    return from.c_str();
}

// Copies every field the record type declares into `component`; a field the component lacks
// is logged and left out.
void CopySettings(const Registry& registry, const RecordRule& rule, ReflectedObject record,
                  ReflectedObject component) {
    for (const Platform::Reflect::Field& field : record.type->fields) {
        std::optional<ReflectedSlot> from = ReflectedSlot::Find(registry, record, field.name);
        std::optional<ReflectedSlot> to =
            ReflectedSlot::Find(registry, component, TargetOf(rule, field.name));
        // The tests run left to right, so nothing is read or written unless both slots were found.
        // A write that is refused is logged like a missing member.
        if (!from || !to || !to->Write(from->Read())) {
            Platform::Log::ErrorF("Specials: {} has no settable '{}' for the record {}",
                                  component.type->fullName, TargetOf(rule, field.name),
                                  rule.record);
        }
    }
}

// Writes one value to a path, which may lead into a nested member, as "countEffect.type" does. A
// failure is only logged, so the caller carries on.
void SetPath(const Registry& registry, ReflectedObject object, const char* path,
             const Dynamic& value, const char* record) {
    std::optional<ReflectedSlot> slot = ReflectedSlot::Find(registry, object, path);
    if (!slot || !slot->Write(value)) {
        Platform::Log::ErrorF("Specials: {} has no settable '{}' for the record {}",
                              object.type->fullName, path, record);
    }
}

// The changes of `rule` on the components already on `entity`.
void ApplyChanges(const Registry& registry, const RecordRule& rule, ReflectedObject record,
                  const Platform::Entity& entity) {
    for (const RecordRule::Change& change : rule.changes) {
        const TypeInfo* type = registry.Find(change.component);
        // An unregistered component type, or a source the record lacks, skips this change without
        // a log; the rule's other changes still run.
        if (!type) {
            continue;
        }
        std::optional<ReflectedSlot> source = ReflectedSlot::Find(registry, record, change.source);
        if (!source) {
            continue;
        }
        for (ReflectedObject target : ComponentsOf(registry, entity, *type)) {
            // The source is read anew for each target. With Add and `every`, each component
            // therefore gets its own old value plus the record's amount, and sums do not pile up
            // from one target to the next.
            Dynamic value = source->Read();
            if (change.op == RecordRule::ChangeOp::Add) {
                std::optional<ReflectedSlot> now =
                    ReflectedSlot::Find(registry, target, change.target);
                // Leaves the loop over the targets, so the remaining components of this type are
                // not tried for this change.
                if (!now) {
                    break;
                }
                // Single precision, as the setting is a float.
                float sum = static_cast<float>(now->Read().ToNumber()) +
                            static_cast<float>(value.ToNumber());
                value = Dynamic::Number(sum);
            }
            SetPath(registry, target, change.target, value, rule.record);
            // Without `every`, only the first component of the type is changed.
            if (!change.every) {
                break;
            }
        }
    }
}

// The first of `needs` that `entity` lacks, or nullptr.
const char* MissingNeed(const Registry& registry, const RecordRule& rule,
                        const Platform::Entity& entity) {
    for (const char* need : rule.needs) {
        const TypeInfo* type = registry.Find(need);
        // A need whose type is not registered counts as missing, just like one the entity does not
        // carry.
        if (!type || ComponentsOf(registry, entity, *type).empty()) {
            return need;
        }
    }
    return nullptr;
}

}  // namespace

void Specials::Sp::Process(Skill::Bullet& bullet) {
    const Registry& registry = Platform::Reflect::ProcessRegistry();
    // The cast to void* gives the address of the most derived object, which is the one
    // typeid(*this) names. A plain `this` could point at a base part, and the field lookups would
    // then start from the wrong address.
    ReflectedObject record{dynamic_cast<void*>(this), registry.Find(typeid(*this))};
    const RecordRule* rule = record.type ? FindRecordRule(record.type->name) : nullptr;
    if (!rule) {
        Platform::Log::ErrorF("Specials: no rule for the record of special {}", spType);
        return;
    }
    Platform::Entity& entity = bullet.entity();
    if (rule->adds) {
        const TypeInfo* type = registry.Find(rule->adds);
        if (!type || !type->addComponent) {
            Platform::Log::ErrorF(
                "Specials: special {} adds {}, which is not a registered "
                "component type; skipped",
                spType, rule->adds);
            return;
        }
        // The needs are checked before anything is added, so a refused special leaves the entity
        // as it was.
        if (const char* missing = MissingNeed(registry, *rule, entity)) {
            Platform::Log::ErrorF("Specials: special {} adds {}, which needs a {} on '{}'; skipped",
                                  spType, rule->adds, missing, entity.name());
            return;
        }
        // The settings are written in the callback, on the component being made, and not after
        // addComponent has returned.
        Platform::Component* added = type->addComponent(entity, [&](Platform::Component& made) {
            ReflectedObject component = AsReflected(registry, made);
            CopySettings(registry, *rule, record, component);
            if (rule->spTypeInto) {
                SetPath(registry, component, rule->spTypeInto, Dynamic::Int(spType), rule->record);
            }
        });
        // Listen is called by name, once addComponent has returned, and only for rules that ask
        // for it. A failure is logged, but the component stays and the changes still run.
        if (added && rule->listen &&
            !InvokeWithoutArguments(registry, AsReflected(registry, *added), "Listen")) {
            Platform::Log::ErrorF("Specials: {} cannot start listening", rule->adds);
        }
    }
    // This comes after the add, so a rule may do both: ChargeTimeCutDown adds its component and
    // then sets the cut on the charge components of the same entity.
    ApplyChanges(registry, *rule, record, entity);
}

}  // namespace Quorvel::Skill::Func::Bullet
