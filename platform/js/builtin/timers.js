'use strict';
// setTimeout / setInterval / clearTimeout / clearInterval on the environment's clock, which
// only moves with the time fed to the environment's tick; nothing runs between ticks. Delays
// are in milliseconds. Each tick runs the timers that are due, earliest first (ties in the
// order they were set), each followed by the Promise jobs it queued. A timer set by a callback
// waits for a later tick; an interval runs at most once per tick and, when ticks are slower
// than the interval, skips the runs it missed. A failing callback is logged and the next runs.

const timers = new Map();  // id → {due, interval, callback, args}
let nextId = 1;
let now = 0;

function schedule(callback, delay, args, repeat) {
    if (typeof callback !== 'function') {
        throw new TypeError('a timer callback must be a function');
    }
    const ms = Number(delay) > 0 ? Number(delay) : 0;
    const id = nextId++;
    timers.set(id, {due: now + ms, interval: repeat ? ms : -1, callback, args});
    return id;
}

function clear(id) {
    timers.delete(id);
}

exports.setTimeout = (callback, delay, ...args) => schedule(callback, delay, args, false);
exports.setInterval = (callback, delay, ...args) => schedule(callback, delay, args, true);
exports.clearTimeout = clear;
exports.clearInterval = clear;

exports.runDue = function runDue(time) {
    now = time;
    const due = [];
    for (const [id, timer] of timers) {
        if (timer.due <= now) {
            due.push([id, timer]);
        }
    }
    due.sort((a, b) => a[1].due - b[1].due || a[0] - b[0]);
    for (const [id, timer] of due) {
        if (timers.get(id) !== timer) {
            continue;  // cleared by an earlier callback
        }
        if (timer.interval < 0) {
            timers.delete(id);
        } else {
            timer.due += timer.interval;
            if (timer.due <= now) {
                timer.due = now + timer.interval;
            }
        }
        try {
            timer.callback(...timer.args);
        } catch (error) {
            host.reportError(error, 'script timer failed');
        }
        host.runJobs();
    }
};
