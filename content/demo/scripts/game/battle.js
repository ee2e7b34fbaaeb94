// Loads the battle behind the loading screen with a tip from the tips table and, once its hub
// is up, writes the enemy generator's spawn list (mosslings every second, a cinder beetle with
// them), lays the endless ground, follows the hero's walk through the battle's movement events
// and plays the demo's scripted moments: a pause and a hit-stop. The floating numbers come from
// the hits themselves.
const native = require('native');

const SPAWNS = [
    { id: 1001, once: 3, total: 200 },
    { id: 1002, once: 1, total: 100 },
];
// Battle frames (counted while paused too) of the scripted moments.
const PAUSE_AT = 180;
const RESUME_AT = 210;
const HIT_STOP_AT = 270;
const HIT_STOP_FRAMES = 12;

class Battle {
    #started = false;
    #hubSeen = false;
    #frames = 0;
    #frozenSince = -1;
    #unitsWalked = 0;
    #stops = 0;

    start() {
        if (this.#started) {
            return;
        }
        this.#started = true;
        const screen = native.GamePlay.Func.LoadingScene.ins;
        for (const tip of native.GamePlay.Setting.Config.tables.cfg_gametips.DataList) {
            screen.sceneTips.Add('Battle', tip.Des);
        }
        screen
            .AsyncLoad('Battle')
            .then(() => console.log('bundle: Battle is up, the loading screen is down'))
            .catch((error) => console.error('bundle: loading Battle failed', error));
        console.log(`bundle: loading Battle behind the loading screen, tip "${screen.textTips.text}"`);
    }

    // Called every frame, paused or not.
    update() {
        const env = native.Quorvel.Env.ins;
        if (!env) {
            return;
        }
        if (!this.#hubSeen) {
            this.#hubSeen = true;
            this.#setUp(env);
        }
        this.#frames += 1;
        this.#script();
    }

    #setUp(env) {
        const generator = env.enemiesGenerator;
        for (const spawn of SPAWNS) {
            const data = new native.Quorvel.Enemy.Generator.SpawnData();
            data.id = spawn.id;
            data.once = spawn.once;
            data.total = spawn.total;
            generator.spawnDatas.add(data);
        }
        env.infiniteMap.SetTile(new native.Platform.AssetReference('ground-tile'), null);
        console.log(`bundle: battle up, ${SPAWNS.length} spawn entries written, ground laid`);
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

    #script() {
        const time = native.GamePlay.Func.TimeScaleController;
        const frame = this.#frames;
        if (frame === PAUSE_AT) {
            time.PauseRefCount = time.PauseRefCount + 1;
            console.log(`bundle: pause menu open, time scale ${time.CurrentTimeScale}`);
        } else if (frame === RESUME_AT) {
            time.PauseRefCount = time.PauseRefCount - 1;
            console.log(`bundle: pause menu closed, time scale ${time.CurrentTimeScale}`);
        } else if (frame === HIT_STOP_AT) {
            time.FreezeForFrames(HIT_STOP_FRAMES, true);
            this.#frozenSince = frame;
            console.log(`bundle: hit-stop of ${HIT_STOP_FRAMES} frames, time scale ${time.CurrentTimeScale}`);
        } else if (this.#frozenSince >= 0 && time.CurrentTimeScale === time.originalTimeScale) {
            console.log(`bundle: hit-stop over after ${frame - this.#frozenSince} frames`);
            this.#frozenSince = -1;
        }
    }
}

module.exports = { Battle };
