// The demo bundle's entry module: keeps the hero's state and the attribute answers on the
// script side, and wires them to the game's callback table and frame callbacks.
const native = require('native');
const { Hero } = require('./game/hero');
const { Attributes } = require('./game/attributes');
const { FrameClock } = require('./game/frame_clock');
const { Battle } = require('./game/battle');
const { Shot } = require('./game/shot');
const services = require('./game/ad_flow');
const buffs = require('./game/buffs');

const manager = native.JsManager.Ins;
const tool = native.Quorvel.JsTool.ins;
const clock = new FrameClock();
const hero = new Hero({ maxHp: 100 });
const attributes = new Attributes();
const battle = new Battle();
const shot = new Shot(hero);
const elements = new buffs.ElementSource();

tool.GetRoleAttr = (attr) => hero.attr(attr);
tool.GetEmitterAttr = (id, attr) => attributes.emitter(id, attr);
tool.GetBuffAttr = (id, attr) => attributes.buff(id, attr);
tool.GetFinalBulletAttr = (eid, bid, attr) => attributes.bullet(eid, bid, attr);
tool.GetEmitterBulletModel = (eid) => attributes.bulletModel(eid);
tool.AddGold = (num) => hero.addGold(num);
tool.AddHp = (num) => hero.heal(num);
tool.AddHpPercent = (num) => hero.heal(Math.ceil((hero.maxHp * num) / 100));
tool.AddExtraHp = (num) => hero.addExtraHp(num);
tool.EnemyDrop = (id, pos) => console.log(`bundle: monster ${id} drops at ${pos.x}, ${pos.y}`);
tool.AddSpecialEffect = (id) => console.log(`bundle: special effect ${id} counted`);

async function firstSecond() {
    await clock.seconds(1);
    console.log(`bundle: 1 s of game time in ${clock.frames} frames, ${hero.describe()}`);
}

// The configuration tables, read by file name, records by their property names.
function logTables() {
    const Config = native.GamePlay.Setting.Config;
    if (!Config.tables) {
        Config.ins.Init();  // the settings lookup's "config" loads its table assets
    }
    const tables = Config.tables;
    const gold = tables.cfg_item.Get(101);
    const ember = tables.cfg_ejector.Get(10101);
    console.log(`bundle: item ${gold.Id} is ${gold.Name}; ejector ${ember.Id} ` +
                `cools down ${ember.Cooldown} ms, durative ${ember.IsDurative}`);
}

manager.JsOnInitDone = () => {
    console.log(`bundle: ready, ${hero.describe()}`);
    logTables();
    firstSecond().catch((error) => console.error('bundle: first second failed', error));
    services.setUpAds();
    services
        .watchRewardedVideo('demo-player', clock)
        .then((outcome) => console.log(`bundle: rewarded video ${outcome}`));
    services.checkAccount().then((account) => console.log(`bundle: ${account}`));
    buffs.writeDefinitions();
    battle.start();
};
manager.JsOnUpdate = (dt) => {
    clock.update(dt);
    battle.update();
    shot.update();
    elements.update(dt);
};
manager.JsOnLateUpdate = () => clock.lateUpdate();
manager.JsOnFixedUpdate = () => clock.fixedUpdate();
manager.JsOnApplicationQuit = () =>
    console.log(`bundle: quitting after ${clock.frames} frames, ${hero.describe()}, ` +
                `${battle.describe()}`);
manager.JsOnDispose = () => console.log('bundle: disposed');
