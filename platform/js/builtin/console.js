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

// JSON text with what JSON leaves out made visible: functions, undefined, bigints, cycles. A
// cycle is an object met again inside itself; one met again beside itself is written again.
function describeObject(value) {
    const ancestors = [];  // the objects from the top down to the holder of the current item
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
                // `this` holds `item`: what lies below it in the list was a sibling's subtree.
                while (ancestors.length > 0 && ancestors[ancestors.length - 1] !== this) {
                    ancestors.pop();
                }
                if (ancestors.includes(item)) {
                    return '[Circular]';
                }
                ancestors.push(item);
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
