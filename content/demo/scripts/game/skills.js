// The hero's skills as the bundle drives them once the battle is up: the active skill Glacier
// Veil behind the HUD's skill button, clicked whenever it is ready, its cool-down started when its
// duration ends; the spear, thrown ahead of the hero as it sets off and picked up when the hero
// walks over it; and a pole pair switched on, which links.
const native = require('native');

const ACTIVE_SKILL = 2;
const FIRST_CLICK = 60;  // battle frames
const CLICK_EVERY = 120;
// The spear's bullet and the flight the bundle answers for it (units a second, milliseconds).
const SPEAR_BULLET = 50101;
const SPEAR_FLIGHT = new Map([
    ['startSpeed', 8],
    ['duration', 500],
]);

class Skills {
    #env = null;
    #frames = 0;
    #button = null;
    #spear = null;
    #thrown = false;
    #clicks = 0;

    // Answers the spear's flight on top of the tables' bullet attributes.
    constructor(tool) {
        const tables = tool.GetFinalBulletAttr;
        tool.GetFinalBulletAttr = (eid, bid, attr) =>
            bid === SPEAR_BULLET && SPEAR_FLIGHT.has(attr) ? SPEAR_FLIGHT.get(attr)
                                                           : tables(eid, bid, attr);
    }

    // Called every frame: sets the battle up the first time its hub is seen.
    update() {
        const env = native.Quorvel.Env.ins;
        if (!env) {
            return;
        }
        if (env !== this.#env) {
            this.#env = env;
            this.#frames = 0;
            this.#setUp(env);
        }
        this.#frames += 1;
        if (this.#frames >= FIRST_CLICK && (this.#frames - FIRST_CLICK) % CLICK_EVERY === 0) {
            this.#click();
        }
    }

    #setUp(env) {
        const layer = env.objLayer.transform;
        const countdowns = layer.Find('Skills').entity;
        const skill = new native.Quorvel.Skill.ActiveSkill();
        skill.skillCd = countdowns.GetSkillCd();
        skill.skillDuring = countdowns.GetSkillDuring();
        env.activeSkill = skill;
        // The skill's effect would start here; its cool-down starts once the duration is over.
        env.gameEvent.ActiveSkillOver.AddListener((id) => {
            skill.ActiveSkillCd(id);
            console.log(`bundle: active skill ${id} over, cooling ${skill.GetSkillCd(id)} s`);
        });
        // The button is created on its first activation, once the active skill exists.
        const button = env.flowUpNumber.entity.transform.parent.Find('SkillButton').entity;
        button.SetActive(true);
        this.#button = button.GetActiveSkillBtn();
        this.#button.id = ACTIVE_SKILL;

        layer.Find('PolePositive').entity.GetPole().useageCount = 1;
        const negative = layer.Find('PoleNegative').entity.GetPole();
        negative.OnConnect = () => console.log('bundle: the pole pair is linked');
        negative.useageCount = 1;

        this.#spear = layer.Find('Spear').entity;
        env.gameEvent.PlayerStartMove.AddListener(() => this.#throwSpear(env));
        console.log(`bundle: active skill ${ACTIVE_SKILL} on the skill button, poles switched on`);
    }

    #click() {
        const button = this.#button;
        if (!button || !button.btn.interactable ||
            this.#env.activeSkill.IsActiveSkillOn(ACTIVE_SKILL)) {
            return;  // cooling, or still running
        }
        this.#clicks += 1;
        button.OnClickBtn();
        console.log(`bundle: skill button clicked, active skill ${ACTIVE_SKILL} on ` +
                    `${this.#env.activeSkill.IsActiveSkillOn(ACTIVE_SKILL)}`);
    }

    // The first time the hero sets off, the spear flies ahead of it.
    #throwSpear(env) {
        if (this.#thrown) {
            return;
        }
        this.#thrown = true;
        const dir = env.controller.ControlDir;
        const hero = env.player;
        const spear = this.#spear;
        spear.transform.position = hero.transform.position;
        spear.SetActive(true);
        const bullet = spear.GetSpear().bullet;
        bullet.direction = new native.Platform.Vector3(dir.x, dir.y, 0);
        bullet.Init(hero.GetEmitter());
        console.log(`bundle: spear thrown towards ${dir.x.toFixed(2)}, ${dir.y.toFixed(2)}`);
    }

    describe() {
        return `skill button clicked ${this.#clicks} times`;
    }
}

module.exports = { Skills };
