// The script side of the bullets' special mechanisms: the loot a special lets a monster drop,
// the holy items it hands out and the special effects it grants, which the game only reports.
// The demo has one item template, the small gem, so every drop here is small gems.
const native = require('native');

const SMALL_GEM = 201;
const LOOT_GEMS = 2;
const HOLY_GEMS = 5;
// How far from the hero a holy item dropped "anywhere" lands, world units.
const ANYWHERE_RADIUS = 4;

class Specials {
    #effects = new Map();
    #loot = 0;
    #holy = 0;

    // Monster `id` drops its loot at `pos`.
    enemyDrop(id, pos) {
        this.#spawn(LOOT_GEMS, pos);
        this.#loot += 1;
    }

    // A holy item at `pos`, or at a random point around the hero without one.
    dropHoly(id, pos) {
        const env = native.Quorvel.Env.ins;
        if (!pos && env && env.player) {
            pos = native.Common.Utils.Random2DCirclePoint(
                env.player.transform.position, ANYWHERE_RADIUS);
        }
        this.#spawn(HOLY_GEMS, pos);
        this.#holy += 1;
    }

    // Special mechanism `sid` produced its effect: counted per mechanism.
    addEffect(sid) {
        const count = (this.#effects.get(sid) ?? 0) + 1;
        this.#effects.set(sid, count);
        if (count === 1) {
            console.log(`bundle: special ${sid} takes effect`);
        }
    }

    describe() {
        const effects = [...this.#effects].map(([sid, n]) => `${sid} x${n}`).join(', ');
        return `special loot ${this.#loot}, holy drops ${this.#holy}, ` +
               `special effects [${effects}]`;
    }

    #spawn(gems, pos) {
        const env = native.Quorvel.Env.ins;
        if (env && pos) {
            env.SpawnItem(SMALL_GEM, pos, gems);
        }
    }
}

module.exports = { Specials };
