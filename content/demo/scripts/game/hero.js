// The hero's hit points, extra hit points and gold, which the game only reports changes to.
class Hero {
    #hp;
    #extraHp = 0;
    #gold = 0;
    #exp = 0;

    constructor({ maxHp }) {
        this.maxHp = maxHp;
        this.#hp = maxHp;
    }

    get hp() {
        return this.#hp;
    }

    get gold() {
        return this.#gold;
    }

    // Damage the game reports (contacts, enemy bullets); the hero's hit points stop at 0.
    hurt(points) {
        this.#hp = Math.max(0, this.#hp - points);
    }

    heal(points) {
        this.#hp = Math.min(this.maxHp, this.#hp + points);
    }

    addExtraHp(points) {
        this.#extraHp += points;
    }

    addGold(amount) {
        this.#gold += amount;
    }

    gainExp(points) {
        this.#exp += points;
    }

    // The attributes the game asks of the hero by name; unknown ones answer 0.
    attr(name) {
        const values = { hp: this.#hp, maxHp: this.maxHp, extraHp: this.#extraHp, moveSpeed: 4 };
        return values[name] ?? 0;
    }

    describe() {
        return `hero ${this.#hp}/${this.maxHp} hp, ${this.#gold} gold, ${this.#exp} exp`;
    }
}

module.exports = { Hero };
