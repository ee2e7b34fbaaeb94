/*
 * Connects bullets to the records of the settings asset: loading files each record under its id,
 * and bullets then ask for one id at a time through the static applier. Registrations keeps the
 * full list and spMap is derived from it, so reloading one asset does not need the others to load
 * again.
 */
#include "gameplay/skill/func/bullet/specials/specials.h"

#include "gameplay/enemy/processors/settings_asset.h"
#include "gameplay/skill/bullet.h"
#include "platform/core/log.h"

namespace Quorvel::Skill::Func::Bullet {
namespace {

// Every registered record in load order; spMap is rebuilt from it.
SettingsRegistrations<Specials::Sp>& Registrations() {
    // Allocated on first use and not deleted, so it stays usable during static initialisation and
    // shutdown.
    static auto* registrations = new SettingsRegistrations<Specials::Sp>();
    return *registrations;
}

}  // namespace

Specials* Specials::ins() {
    return FindSetting<Specials>("bulletSp");
}

void Specials::Process(Skill::Bullet& bullet) {
    // Set before ProcessSpecials, which applies ids through this pointer.
    Skill::Bullet::applySpecial = &Specials::Apply;
    bullet.ProcessSpecials();
}

void Specials::OnAfterLoad() {
    SettingsRegistrations<Sp>& registrations = Registrations();
    // Dropping this asset's old entries first keeps a reload from listing its records twice.
    registrations.Forget(*this);
    auto add = [&](const auto& records) { registrations.Append(*this, records); };
    add(sp1), add(sp2), add(sp3), add(sp4), add(sp5), add(sp6), add(sp7), add(sp8), add(sp9);
    add(sp10), add(sp11), add(sp12), add(sp13), add(sp14), add(sp15), add(sp16), add(sp17);
    add(sp18), add(sp19), add(sp20), add(sp21), add(sp22), add(sp23), add(sp24), add(sp25);
    add(sp26), add(sp27), add(sp28), add(sp29), add(sp30), add(sp31), add(sp32), add(sp33);
    add(sp34), add(sp35), add(sp36), add(sp37), add(sp38), add(sp39), add(sp40), add(sp41);
    add(sp42), add(sp43), add(sp44), add(sp45), add(sp46), add(sp47), add(sp48), add(sp49);
    add(sp50), add(sp51), add(sp52), add(sp53), add(sp54), add(sp55), add(sp56), add(sp57);
    add(sp58), add(sp59), add(sp60), add(sp61);
    // Starting from empty removes ids that the reloaded asset no longer has.
    spMap.clear();
    for (const auto& entry : registrations.entries) {
        spMap.Set(entry.item->spType, entry.item);
    }
    Skill::Bullet::applySpecial = &Specials::Apply;
}

void Specials::Apply(int sp, Skill::Bullet& bullet) {
    std::shared_ptr<Sp> record;
    if (!spMap.TryGetValue(sp, record) || !record) {
        return;
    }
    Platform::Log::InfoF("特殊机制{}", sp);
    record->Process(bullet);
}

}  // namespace Quorvel::Skill::Func::Bullet
