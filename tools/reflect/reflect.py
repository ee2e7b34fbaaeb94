#!/usr/bin/python3
"""Reflection generator: reads a layer's public headers with libclang and writes the C++ code
that registers their types in Platform::Reflect::Registry. See README.md."""

import argparse
import os
import sys

import clang.cindex as ci

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import emit  # noqa: E402
import instances  # noqa: E402
import static_classes  # noqa: E402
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
    p.add_argument('--opaque', action='append', default=[],
                   help='a header whose classes register with names, categories and bases '
                        'only, as platform objects (repeatable; also listed among the headers)')
    p.add_argument('headers', nargs='*', help='headers, relative to the source root')
    return p.parse_intermixed_args()


SYSTEM_FOLDERS = {'/usr/include', '/usr/local/include', '/usr/include/x86_64-linux-gnu'}


class Parser:
    """Parses the layer's headers, alone or followed by probe declarations."""

    def __init__(self, args, headers):
        self.flags = ['-x', 'c++', '-std=c++20', '-DQUORVEL_REFLECT_PARSE',
                      '-Wno-pragma-once-outside-header']
        # The layer's own folders, then the libraries' as system folders after them; the
        # default system folders stay where the compiler puts them (after the C++ library's).
        folders = list(dict.fromkeys(d for d in args.include_dirs.split(':') if d))
        root = os.path.realpath(args.source_root)
        self.flags += [f'-I{root}']
        self.flags += [f'-I{d}' for d in folders if os.path.realpath(d).startswith(root)]
        self.flags += [f'-isystem{d}' for d in folders if not os.path.realpath(d).startswith(root)
                       and d not in SYSTEM_FOLDERS]
        self.umbrella = ''.join(f'#include "{path}"\n' for path in headers)
        self.name = os.path.join(args.out, f'{args.layer}_umbrella.cpp')
        self.index = ci.Index.create()

    def parse(self, text):
        return self.index.parse(self.name, args=self.flags, unsaved_files=[(self.name, text)],
                                options=ci.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)

    def headers(self):
        """The headers' translation unit; None after printing its errors."""
        tu = self.parse(self.umbrella)
        errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
        for d in errors:
            loc = d.location
            where = f'{loc.file.name}:{loc.line}' if loc.file else self.name
            print(f'{where}: error: {d.spelling}', file=sys.stderr)
        return None if errors else tu

    def resolve_instances(self, collector):
        """Collects the pending closed instances, and those their members bring in."""
        while collector.pending:
            batch, collector.pending = collector.pending, []
            incomplete = [i for i in batch if i.type.get_size() < 0]
            if incomplete:
                text, _ = instances.probe_source(self.umbrella, incomplete)
                for i in instances.instantiate(self.parse(text), self.name, incomplete):
                    collector.errors.append(f"{i.header}: no template of '{i.cpp}' fits its "
                                            'arguments')
                    batch.remove(i)
            resolvers = [collector.queue_probes(i) for i in batch]
            text, where = instances.probe_source(self.umbrella, batch)
            instances.resolve(self.parse(text), self.name, batch, where)
            for instance, res in zip(batch, resolvers):
                collector.collect_instance(instance, res)


def registration_order(headers, types):
    """Headers ordered so that every base and interface registers before the types derived
    from it."""
    header_of = {t.cpp: t.header for t in types}
    needs = {h: set() for h in headers}
    for t in types:
        for base in [t.base] + t.interfaces:
            if base in header_of and header_of[base] != t.header:
                needs[t.header].add(header_of[base])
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


def in_dependency_order(types):
    """`types` with every base, interface and enclosing type before the types that need it."""
    by_name = {t.full: t for t in types}
    by_cpp = {t.cpp: t for t in types}
    ordered, done = [], set()

    def visit(t):
        if id(t) in done:
            return
        done.add(id(t))
        needs = [by_cpp.get(b) for b in [t.base] + t.interfaces] + [by_name.get(t.enclosing)]
        for need in needs:
            if need is not None:
                visit(need)
        ordered.append(t)

    for t in types:
        visit(t)
    return ordered


def include_paths(args, listed_headers):
    """The include path of a project file, for the generated units: as a layer lists it, else
    relative to the deepest project include folder holding it; None outside the project."""
    root = os.path.realpath(args.source_root)
    listed = {os.path.realpath(os.path.join(root, h)): h for h in listed_headers}
    folders = {os.path.realpath(d) for d in args.include_dirs.split(':') if d}
    folders = sorted({d for d in folders if d.startswith(root)} | {root}, key=len, reverse=True)

    def include_of(name):
        path = os.path.realpath(name)
        if path in listed:
            return listed[path]
        for folder in folders:
            if path.startswith(folder + os.sep):
                return os.path.relpath(path, folder)
        return None

    return include_of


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
    known, templates, used_headers, used_static_classes = set(), set(), [], set()
    for path in args.known:
        with open(path, encoding='utf-8') as f:
            for line in f:
                kind, _, name = line.strip().partition(' ')
                if kind == 'template':
                    templates.add(name)
                elif kind == 'header':
                    used_headers.append(name)
                elif kind == 'static':
                    used_static_classes.add(name)
                else:
                    known.add(name)

    parser = Parser(args, headers)
    tu = parser.headers()
    if tu is None:
        return 1
    listed = list(dict.fromkeys(used_headers + headers))
    collector = Collector(by_path, set(args.opaque), known, templates, args.source_root,
                          include_paths(args, listed))
    collector.declare(tu.cursor)
    collector.collect(tu.cursor)
    statics = static_classes.collect(collector, tu.cursor, used_static_classes)
    parser.resolve_instances(collector)
    if collector.errors:
        for e in collector.errors:
            print(e, file=sys.stderr)
        print(f'reflect: {len(collector.errors)} error(s) in layer {args.layer}; a member whose '
              'type cannot cross needs a conversion or QUORVEL_HIDDEN', file=sys.stderr)
        return 1

    # Each unit includes its header and the definitions of the types its members name (which
    # the header may only declare), so that editing a header rebuilds only the units using it.
    for h in headers:
        write_if_changed(os.path.join(args.out, emit.unit_name(h) + '.cpp'), emit.header_file(
            args.layer, h, sorted(collector.includes.get(h, ())),
            in_dependency_order([t for t in collector.types if t.header == h]),
            [e for e in collector.extensions if e.header == h],
            [s for s in statics if s.header == h]))
    register_h, register_cpp = emit.register_files(
        args.layer, registration_order(headers, collector.types), args.dep)
    write_if_changed(os.path.join(args.out, 'callback_shapes.cpp'),
                     emit.callback_shapes_file(args.layer, collector.shapes))
    write_if_changed(os.path.join(args.out, 'register.h'), register_h)
    write_if_changed(os.path.join(args.out, 'register.cpp'), register_cpp)
    write_if_changed(os.path.join(args.out, 'types.txt'),
                     ''.join(f'type {t.cpp}\n' for t in collector.types) +
                     ''.join(f'template {t}\n' for t in sorted(collector.own_templates)) +
                     ''.join(f'static {s.full}\n' for s in statics) +
                     ''.join(f'header {h}\n' for h in listed))
    if args.depfile:
        write_depfile(args.depfile, tu, args.source_root)
    return 0


if __name__ == '__main__':
    sys.exit(main())
