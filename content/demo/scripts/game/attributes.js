// Attribute answers for emitters, buffs and bullets. The demo keeps one set of base values per
// kind; a real bundle derives them from the hero's build.
const emitterBase = new Map([
    ['coolDown', 800],
    ['duration', 0],
    ['num', 1],
    ['bulletId', 1],
    ['startSpeed', 12],
]);

const buffBase = new Map([
    ['duration', 3000],
    ['interval', 500],
    ['layer', 1],
    ['damage', 5],
    ['prob', 30],
]);

const bulletBase = new Map([
    ['atk', 10],
    ['critChance', 5],
    ['critMul', 150],
    ['atkBlood', 0],
    ['duration', 2000],
    ['startSpeed', 12],
]);

class Attributes {
    emitter(id, attr) {
        return emitterBase.get(attr) ?? 0;
    }

    buff(id, attr) {
        return buffBase.get(attr) ?? 0;
    }

    bullet(emitterId, bulletId, attr) {
        return bulletBase.get(attr) ?? 0;
    }

    bulletModel(emitterId) {
        return `bullet_${emitterId}`;
    }
}

module.exports = { Attributes };
