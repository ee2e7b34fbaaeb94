// Counts the frames and the game time the game forwards, and lets async code wait for them.
class FrameClock {
    frames = 0;
    time = 0;
    fixedSteps = 0;
    #waits = [];

    update(dt) {
        this.frames += 1;
        this.time += dt;
    }

    // Waits end in the late phase, once everything of the frame has run.
    lateUpdate() {
        const due = this.#waits.filter((wait) => wait.until <= this.time);
        this.#waits = this.#waits.filter((wait) => wait.until > this.time);
        due.forEach((wait) => wait.resolve());
    }

    fixedUpdate() {
        this.fixedSteps += 1;
    }

    // Resolves in the first frame at least `seconds` of game time from now.
    seconds(seconds) {
        return new Promise((resolve) => this.#waits.push({ until: this.time + seconds, resolve }));
    }
}

module.exports = { FrameClock };
