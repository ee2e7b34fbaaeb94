// Attribute answers for emitters, buffs and bullets, read from the ejector and bullet tables:
// durations in milliseconds, chances and multipliers in percent, as the game asks for them.
// A real bundle adds the hero's upgrades on top.
const native = require('native');

const buffBase = new Map([
    ['duration', 3000],
    ['interval', 500],
    ['layer', 1],
    ['damage', 5],
    ['prob', 30],
]);

function tables() {
    return native.GamePlay.Setting.Config.tables;
}

// The answers of one table record, computed once per id.
function cached(cache, id, make) {
    let values = cache.get(id);
    if (!values) {
        values = make(id);
        cache.set(id, values);
    }
    return values;
}

function ejectorValues(id) {
    const record = tables().cfg_ejector.GetOrDefault(id);
    if (!record) {
        return new Map();
    }
    return new Map([
        ['coolDown', record.Cooldown],
        ['duration', record.IsDurative ? record.Duration * 1000 : 0],
        ['num', record.Num],
        // The demo's ejectors fire the bullet of the same id.
        ['bulletId', record.Id],
        ['startSpeed', record.Startspeed],
    ]);
}

function bulletValues(id) {
    const record = tables().cfg_bullet.GetOrDefault(id);
    if (!record) {
        return new Map();
    }
    return new Map([
        ['atk', record.Atk],
        ['critChance', record.Critchance * 100],
        ['critMul', (record.Critmul - 1) * 100],
        ['atkBlood', record.Atkblood * 100],
        ['duration', record.Duration * 1000],
        ['model', record.Modelid],
    ]);
}

class Attributes {
    #ejectors = new Map();
    #bullets = new Map();

    emitter(id, attr) {
        return cached(this.#ejectors, id, ejectorValues).get(attr) ?? 0;
    }

    buff(id, attr) {
        return buffBase.get(attr) ?? 0;
    }

    bullet(emitterId, bulletId, attr) {
        const value = cached(this.#bullets, bulletId, bulletValues).get(attr);
        return typeof value === 'number' ? value : 0;
    }

    // The template name of the bullet an emitter fires; null when the tables know none.
    bulletModel(emitterId) {
        const bulletId = this.emitter(emitterId, 'bulletId');
        return cached(this.#bullets, bulletId, bulletValues).get('model') ?? null;
    }
}

module.exports = { Attributes };
