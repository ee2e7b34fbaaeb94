'use strict';
// console.log / info / debug / warn / error: the arguments, as text and joined by spaces, make
// one line of the engine log (info for log, info and debug; warning for warn; error for error).
// Strings are written as they are, errors with their stack, other objects as JSON-like text.

const INFO = 0;
const WARNING = 1;
const ERROR = 2;

function describeFunction(fn) {
    return fn.name ? `[Function ${fn.name}]` : '[Function]';
}

function describeError(error) {
    const head = `${error.name}: ${error.message}`;
    return error.stack ? `${head}\n${error.stack.replace(/\n$/, '')}` : head;
}

// JSON text with what JSON leaves out made visible: functions, undefined, bigints, cycles.
function describeObject(value) {
    const seen = new Set();
    try {
        return JSON.stringify(value, function (key, item) {
            if (typeof item === 'function') {
                return describeFunction(item);
            }
            if (item === undefined) {
                return 'undefined';
            }
            if (typeof item === 'bigint') {
                return `${item}n`;
            }
            if (typeof item === 'symbol') {
                return item.toString();
            }
            if (item !== null && typeof item === 'object') {
                if (seen.has(item)) {
                    return '[Circular]';
                }
                seen.add(item);
            }
            return item;
        });
    } catch (error) {
        return String(value);
    }
}

function describe(value) {
    if (typeof value === 'string') {
        return value;
    }
    if (typeof value === 'function') {
        return describeFunction(value);
    }
    if (value instanceof Error) {
        return describeError(value);
    }
    if (value !== null && typeof value === 'object') {
        return describeObject(value);
    }
    if (typeof value === 'symbol') {
        return value.toString();
    }
    return String(value);
}

function writer(level) {
    return function (...args) {
        host.log(level, args.map(describe).join(' '));
    };
}

exports.log = writer(INFO);
exports.info = writer(INFO);
exports.debug = writer(INFO);
exports.warn = writer(WARNING);
exports.error = writer(ERROR);
