'use strict';
// Installs the built-in globals of an environment. The environment requires this module once,
// when it is created, and drives the timers through `runTimers`.
const console = require('./console');
const timers = require('./timers');

globalThis.console = console;
globalThis.setTimeout = timers.setTimeout;
globalThis.setInterval = timers.setInterval;
globalThis.clearTimeout = timers.clearTimeout;
globalThis.clearInterval = timers.clearInterval;

exports.runTimers = timers.runDue;
