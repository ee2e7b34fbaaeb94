#!/usr/bin/python3
"""Reflection generator: reads a layer's public headers with libclang and writes the C++ code
that registers their types in Platform::Reflect::Registry. See README.md."""

import argparse
import os
import sys

import clang.cindex as ci

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import emit  # noqa: E402
from model import Collector  # noqa: E402


def parse_args():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--layer', required=True, help='layer name, e.g. common')
    p.add_argument('--source-root', required=True, help='project source folder')
    p.add_argument('--out', required=True, help='folder for the generated files')
    p.add_argument('--include-dirs', default='', help='include folders, separated by ":"')
    p.add_argument('--known', action='append', default=[],
                   help='types.txt of a layer this one uses (repeatable)')
    p.add_argument('--dep', action='append', default=[],
                   help='layer whose types register first (repeatable)')
    p.add_argument('--depfile', help='write the headers read, for the build to track')
    p.add_argument('--opaque', action='store_true',
                   help='register names, categories and bases only (platform objects)')
    p.add_argument('headers', nargs='*', help='headers, relative to the source root')
    return p.parse_args()


def parse(args, headers):
    flags = ['-x', 'c++', '-std=c++20', '-DQUORVEL_REFLECT_PARSE', '-Wno-pragma-once-outside-header']
    flags += [f'-I{d}' for d in args.include_dirs.split(':') if d]
    flags += [f'-I{args.source_root}']
    umbrella = ''.join(f'#include "{path}"\n' for path in headers)
    name = os.path.join(args.out, f'{args.layer}_umbrella.cpp')
    tu = ci.Index.create().parse(name, args=flags, unsaved_files=[(name, umbrella)],
                                 options=ci.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
    errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    for d in errors:
        loc = d.location
        where = f'{loc.file.name}:{loc.line}' if loc.file else args.layer
        print(f'{where}: error: {d.spelling}', file=sys.stderr)
    return tu, not errors


def registration_order(headers, types):
    """Headers ordered so that every base registers before the types derived from it."""
    header_of = {t.cpp: t.header for t in types}
    needs = {h: set() for h in headers}
    for t in types:
        if t.base in header_of and header_of[t.base] != t.header:
            needs[t.header].add(header_of[t.base])
    ordered, done = [], set()

    def visit(h):
        if h in done:
            return
        done.add(h)
        for n in sorted(needs[h]):
            visit(n)
        ordered.append(h)

    for h in headers:
        visit(h)
    return ordered


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def write_depfile(path, tu, root):
    """The generator and every project file the headers include: editing any regenerates."""
    root = os.path.realpath(root) + os.sep
    here = os.path.dirname(os.path.realpath(__file__))
    files = {os.path.join(here, f) for f in os.listdir(here) if f.endswith('.py')}
    files.update(p for p in (os.path.realpath(i.include.name) for i in tu.get_includes())
                 if p.startswith(root))
    files = sorted(files)
    target = os.path.splitext(path)[0] + '.stamp'
    with open(path, 'w', encoding='utf-8') as f:
        f.write(f'{target}: ' + ' \\\n  '.join(p.replace(' ', '\\ ') for p in files) + '\n')


def main():
    args = parse_args()
    os.makedirs(args.out, exist_ok=True)
    headers = list(dict.fromkeys(args.headers))
    by_path = {os.path.realpath(os.path.join(args.source_root, h)): h for h in headers}
    known = set()
    for path in args.known:
        with open(path, encoding='utf-8') as f:
            known.update(line.strip() for line in f if line.strip())

    tu, ok = parse(args, headers)
    if not ok:
        return 1
    collector = Collector(by_path, args.opaque, known, args.source_root)
    collector.declare(tu.cursor)
    collector.collect(tu.cursor)
    if collector.errors:
        for e in collector.errors:
            print(e, file=sys.stderr)
        print(f'reflect: {len(collector.errors)} member(s) of layer {args.layer} cannot cross; '
              'give their types a conversion or mark them QUORVEL_HIDDEN', file=sys.stderr)
        return 1

    for h in headers:
        write_if_changed(os.path.join(args.out, emit.unit_name(h) + '.cpp'), emit.header_file(
            args.layer, h, [t for t in collector.types if t.header == h],
            [e for e in collector.extensions if e.header == h]))
    register_h, register_cpp = emit.register_files(
        args.layer, registration_order(headers, collector.types), args.dep)
    write_if_changed(os.path.join(args.out, 'register.h'), register_h)
    write_if_changed(os.path.join(args.out, 'register.cpp'), register_cpp)
    write_if_changed(os.path.join(args.out, 'types.txt'),
                     ''.join(f'{t.cpp}\n' for t in collector.types))
    if args.depfile:
        write_depfile(args.depfile, tu, args.source_root)
    return 0


if __name__ == '__main__':
    sys.exit(main())
