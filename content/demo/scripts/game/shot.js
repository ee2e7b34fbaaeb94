// The hero's shot as the bundle drives it: once the battle is up it arms the hero's emitter
// with the ember ejector, fires a volley at the nearest enemies at every cool-down, drops the
// monster record's items where an enemy dies, applies what the hero picks up and lowers the
// hero's hit points by the damage the game reports.
const native = require('native');

const EJECTOR = 10101;
const CURRENCY = 0;
const EXPBALL = 1;
// The ember bolt and its special mechanisms (records of the settings asset "bulletSp"): percent
// damage, execution, burn, a bolt dropped on a kill, enemy drops, a kill count and an enemy
// event.
const BOLT = 10101;
const BOLT_SPECIALS = [101, 60, 13, 21, 9, 22, 201];

class Shot {
    #hero;
    #env = null;

    constructor(hero) {
        this.#hero = hero;
    }

    // Called every frame: arms the battle the first time its hub is seen.
    update() {
        const env = native.Quorvel.Env.ins;
        if (!env || env === this.#env) {
            return;
        }
        this.#env = env;
        const heroObject = env.player;
        const gun = heroObject.GetEmitter();
        gun.excute = () =>
            gun.CreateAimBullet(heroObject.transform.position, Math.trunc(gun.GetAttr('num')));
        for (const sp of BOLT_SPECIALS) {
            env.bulletSpList.Add(BOLT, sp);
        }
        gun.Init(EJECTOR);
        const damage = heroObject.GetComponent('Quorvel.Player.GetDamage');
        damage.OnDamage = (points) => this.#hero.hurt(points);
        env.gameEvent.EnemyDead.AddListener((enemy) => this.#drop(env, enemy));
        env.gameEvent.PlayerGetItem.AddListener((id) => this.#pickUp(id));
        console.log(`bundle: the hero's emitter fires ejector ${gun.id}`);
    }

    // Every entry of the monster's drop list, each with its own chance in percent.
    #drop(env, enemy) {
        const Config = native.GamePlay.Setting.Config;
        const record = Config.tables.cfg_monster.GetOrDefault(enemy.id);
        if (!record) {
            return;
        }
        const pos = enemy.transform.position;
        for (const entry of record.Dropitem) {
            if (native.Common.Utils.Chance(entry.Rand)) {
                env.SpawnItem(entry.ItemId, pos, entry.ItemNum);
            }
        }
    }

    #pickUp(id) {
        const item = native.GamePlay.Setting.Config.tables.cfg_item.GetOrDefault(id);
        if (!item) {
            return;
        }
        if (item.Cls === EXPBALL) {
            this.#hero.gainExp(1);
        } else if (item.Cls === CURRENCY) {
            this.#hero.addGold(1);
        }
    }
}

module.exports = { Shot };
