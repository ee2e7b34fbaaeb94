// The buff catalogue the battle reads (buff id to name and class types) and, until bullets
// carry elements, a scripted source of elemental buffs: every second a few enemies catch fire,
// ice or thunder in turn, so an enemy that burns and then freezes shows the fire-and-ice
// reaction once the hero owns its special.
const native = require('native');

// cfg.BuffClassType values.
const BLEED = 2;
const PARALYSIS = 3;
const HOLD = 4;
const FROZEN_WEAK = 17;

const DEFINITIONS = [
    { id: 20001, name: 'Burn', types: [BLEED] },
    { id: 20003, name: 'Frozen', types: [HOLD, FROZEN_WEAK] },
    { id: 20004, name: 'Electrified', types: [PARALYSIS] },
    { id: 20006, name: 'HitFlash', types: [] },
    { id: 20007, name: 'Paralysis', types: [HOLD] },
    { id: 20008, name: 'Swim', types: [HOLD] },
    { id: 20020, name: 'FrozenWeak', types: [] },
];
// Fire, ice, thunder: the order in which each enemy catches them.
const ELEMENTS = [20001, 20003, 20004];
// The special that unlocks the fire-and-ice reaction (settings asset "buffReaction").
const FIRE_AND_ICE = 601;
const TARGETS_PER_WAVE = 3;

function writeDefinitions() {
    const BuffData = native.Quorvel.Data.BuffData;
    for (const { id, name, types } of DEFINITIONS) {
        const data = new BuffData.Data();
        data.buffName = name;
        data.types = types;
        BuffData.cfgs.Set(id, data);
    }
}

class ElementSource {
    #wave = 0;
    #elapsed = 0;
    #ownsSpecial = false;

    // Called every frame with its seconds of game time.
    update(dt) {
        const env = native.Quorvel.Env.ins;
        if (!env) {
            return;
        }
        if (!this.#ownsSpecial) {
            env.gameEvent.GetSp.Trigger(FIRE_AND_ICE);
            this.#ownsSpecial = true;
        }
        this.#elapsed += dt;
        if (this.#elapsed < 1) {
            return;
        }
        this.#elapsed -= 1;
        const enemies = env.enemies;
        const count = Math.min(TARGETS_PER_WAVE, enemies.length);
        for (let i = 0; i < count; ++i) {
            const enemy = enemies.get(i);
            if (enemy && enemy.buffTarget) {
                enemy.buffTarget.AddBuff(ELEMENTS[(this.#wave + i) % ELEMENTS.length]);
            }
        }
        ++this.#wave;
    }
}

module.exports = { writeDefinitions, ElementSource };
