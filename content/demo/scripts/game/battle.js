// Loads the battle next to the start scene and, once its hub is up, writes the spawn list the
// enemy generator reads (mosslings every second, a cinder beetle with them) and follows the
// hero's walk through the battle's movement events.
const native = require('native');

const ADDITIVE = 1;
const SPAWNS = [
    { id: 1001, once: 3, total: 200 },
    { id: 1002, once: 1, total: 100 },
];

class Battle {
    #started = false;
    #spawnListWritten = false;
    #unitsWalked = 0;
    #stops = 0;

    start() {
        if (this.#started) {
            return;
        }
        this.#started = true;
        native.Common.Resource.Mgr.LoadScene('Battle', ADDITIVE, true, 0);
    }

    // Called every frame: writes the spawn list once the battle's hub exists.
    update() {
        const env = native.Quorvel.Env.ins;
        if (this.#spawnListWritten || !env) {
            return;
        }
        const generator = env.enemiesGenerator;
        for (const spawn of SPAWNS) {
            const data = new native.Quorvel.Enemy.Generator.SpawnData();
            data.id = spawn.id;
            data.once = spawn.once;
            data.total = spawn.total;
            generator.spawnDatas.add(data);
        }
        this.#spawnListWritten = true;
        console.log(`bundle: battle up, ${SPAWNS.length} spawn entries written`);
        this.#followHero(env.gameEvent);
    }

    #followHero(events) {
        events.PlayerMovePerUnit.AddListener(() => {
            this.#unitsWalked += 1;
        });
        events.PlayerStartMove.AddListener(() => {
            const dir = native.Quorvel.Env.ins.controller.ControlDir;
            console.log(`bundle: the hero sets off towards ${dir.x.toFixed(2)}, ${dir.y.toFixed(2)}`);
        });
        events.PlayerStopMove.AddListener(() => {
            this.#stops += 1;
        });
    }

    describe() {
        return `hero moved ${this.#unitsWalked} units by its speed, stopped ${this.#stops} times`;
    }
}

module.exports = { Battle };
