#pragma once

#include <string_view>
#include <vector>

#include "platform/reflect/markers.h"

namespace Quorvel::Skill::Func::Bullet {

// How a record type applies to a bullet, as data: the component type it adds and how its
// settings reach that component, or the components it changes.
struct QUORVEL_HIDDEN RecordRule {
    // A record field that reaches a component field of another name.
    struct Rename {
        const char* from;
        const char* to;
    };
    enum class ChangeOp { Set, Add };
    // A change of a component already on the bullet's object: its member `target` (a dotted
    // path) := (or +=) the record's member `source`; on the first such component, or on every
    // one with `every`.
    struct Change {
        const char* component;
        const char* target;
        const char* source;
        ChangeOp op = ChangeOp::Set;
        bool every = false;
    };

    // The record type's name inside Specials ("KillCountEffect").
    const char* record;
    // The registered full name of the component it adds; nullptr for a record that only
    // changes. Every record field goes to the same-named member of it but those renamed.
    const char* adds = nullptr;
    std::vector<Rename> renames{};
    // The member (a dotted path) of the added component that receives the record's spType.
    const char* spTypeInto = nullptr;
    // Whether the added relay starts listening to its names at once (its Listen).
    bool listen = false;
    // Component types the bullet's object must carry for the added component to work.
    std::vector<const char*> needs{};
    std::vector<Change> changes{};
};

// The rule of the record type `record` (its name inside Specials), or nullptr.
const RecordRule* FindRecordRule(std::string_view record);

}  // namespace Quorvel::Skill::Func::Bullet
