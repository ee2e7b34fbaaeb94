"""Closed instances of class templates (`Event<std::string>`): their members are read from
the template's pattern, with each member type resolved by a probe parse that names it inside
a class derived from the instance, where the instance's own typedefs are in scope."""

import re
from dataclasses import dataclass, field

import clang.cindex as ci
from clang.cindex import CursorKind

_specialized = ci.conf.lib.clang_getSpecializedCursorTemplate
_specialized.argtypes = [ci.Cursor]
_specialized.restype = ci.Cursor
_specialized.errcheck = ci.Cursor.from_result

PLACEHOLDER = re.compile(r'type-parameter-0-(\d+)')


def template_of(record_type):
    """The class template (or partial specialization) an instance was made from, or None."""
    decl = record_type.get_declaration()
    if decl is None or record_type.get_num_template_arguments() < 0:
        return None
    pattern = _specialized(decl)
    if pattern is None or pattern.kind not in (CursorKind.CLASS_TEMPLATE,
                                               CursorKind.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION):
        return None
    return pattern


def is_pack(parameter):
    return any(t.spelling == '...' for t in parameter.get_tokens())


@dataclass
class Instance:
    """One instance to register: its canonical spelling, pattern and parameter bindings."""
    type: object
    cpp: str
    pattern: object
    header: str
    bindings: dict = field(default_factory=dict)   # parameter name -> spelling or [spellings]
    params: list = field(default_factory=list)     # parameter names in order
    probes: list = field(default_factory=list)     # texts to resolve, by probe index
    resolved: list = field(default_factory=list)   # clang Type (or None) per probe

    def bind(self):
        """Binds the template parameters to the instance's arguments; False when the pattern
        is a partial specialization whose arguments are not its parameters in order."""
        parameters = [c for c in self.pattern.get_children()
                      if c.kind == CursorKind.TEMPLATE_TYPE_PARAMETER]
        self.params = [p.spelling for p in parameters]
        self.bindings = {}
        written = self.pattern.displayname
        if self.pattern.kind == CursorKind.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION:
            expected = ', '.join(p.spelling + ('...' if is_pack(p) else '') for p in parameters)
            if written != f'{self.pattern.spelling}<{expected}>':
                return False
        count = self.type.get_num_template_arguments()
        args = [self.type.get_template_argument_type(i).get_canonical().spelling
                for i in range(count)]
        for i, p in enumerate(parameters):
            if is_pack(p):
                self.bindings[p.spelling] = args[i:]
                break
            if i >= len(args):
                return False
            self.bindings[p.spelling] = args[i]
        return True

    def substitute(self, text, element=None):
        """`text` (a type as the template writes it) with the instance's arguments; `element`
        stands for the pack parameter in an element of a function parameter pack."""
        text = PLACEHOLDER.sub(lambda m: self.params[int(m.group(1))], text)
        parts = self.pattern.semantic_parent
        qualifiers = []
        while parts is not None and parts.kind != CursorKind.TRANSLATION_UNIT:
            qualifiers.insert(0, parts.spelling)
            parts = parts.semantic_parent
        # The template's name without arguments (the injected class name) means the instance.
        prefix = ''.join(f'(?:{q}::)?' for q in qualifiers)
        text = re.sub(rf'(?<![\w:]){prefix}{self.pattern.spelling}(?=::)', self.cpp, text)
        for name, value in self.bindings.items():
            if isinstance(value, list):
                joined = ', '.join(value)
                if element is not None:
                    text = re.sub(rf'(?<![\w:]){name}(?!\w)', element, text)
                elif joined:
                    text = re.sub(rf'(?<![\w:]){name}\.\.\.', joined, text)
                else:
                    text = re.sub(rf',\s*{name}\.\.\.', '', text)
                    text = re.sub(rf'(?<![\w:]){name}\.\.\.', '', text)
            else:
                text = re.sub(rf'(?<![\w:]){name}(?!\w)', value, text)
        return text

    def probe(self, text, element=None):
        """Queues `text` for resolution; returns its probe index."""
        self.probes.append(self.substitute(text, element))
        return len(self.probes) - 1

    def pack(self):
        for value in self.bindings.values():
            if isinstance(value, list):
                return value
        return []


def probe_source(umbrella, instances):
    """A translation unit that derives a struct from each instance (which instantiates it) and
    names every queued probe inside; returns (text, {line: (i, k)})."""
    lines = umbrella.splitlines()
    where = {}
    for i, inst in enumerate(instances):
        namespace = []
        c = inst.pattern.semantic_parent
        while c is not None and c.kind == CursorKind.NAMESPACE:
            namespace.insert(0, c.spelling)
            c = c.semantic_parent
        lines.append(f'namespace {"::".join(namespace) or ""} {{')
        lines.append(f'struct quorvel_probe_{i} : {inst.cpp} {{')
        for k, text in enumerate(inst.probes):
            lines.append(f'using t{k} = {text};')
            where[len(lines)] = (i, k)
        lines.append('};')
        lines.append('}')
    return '\n'.join(lines) + '\n', where


def instantiate(tu, main_file, instances):
    """Takes each instance's type and pattern from a parse of probe_source without probes. An
    instance nothing instantiated yet is an incomplete type whose pattern libclang reports as
    the primary template even where a partial specialization fits; derived from, it is complete.
    Returns the instances whose arguments then fit no pattern the generator reads."""
    bases = {}
    stack = [c for c in tu.cursor.get_children()
             if c.location.file is not None and c.location.file.name == main_file]
    while stack:
        c = stack.pop()
        if c.kind == CursorKind.NAMESPACE:
            stack.extend(c.get_children())
        elif c.kind == CursorKind.STRUCT_DECL and c.spelling.startswith('quorvel_probe_'):
            for b in c.get_children():
                if b.kind == CursorKind.CXX_BASE_SPECIFIER:
                    bases[int(c.spelling.rsplit('_', 1)[1])] = b.type.get_canonical()
    unfit = []
    for i, inst in enumerate(instances):
        t = bases.get(i)
        pattern = template_of(t) if t is not None else None
        if pattern is None:
            unfit.append(inst)
            continue
        inst.type, inst.pattern = t, pattern
        if not inst.bind():
            unfit.append(inst)
    return unfit


def resolve(tu, main_file, instances, where):
    """Fills each instance's `resolved` from the probe parse; a probe that did not compile
    resolves to None."""
    def in_main(location):
        return location.file is not None and location.file.name == main_file

    failed = {where[d.location.line] for d in tu.diagnostics
              if d.severity >= ci.Diagnostic.Error and in_main(d.location)
              and d.location.line in where}
    for inst in instances:
        inst.resolved = [None] * len(inst.probes)
    stack = [c for c in tu.cursor.get_children() if in_main(c.location)]
    while stack:
        c = stack.pop()
        if c.kind == CursorKind.TYPE_ALIAS_DECL and c.location.line in where:
            i, k = where[c.location.line]
            if (i, k) not in failed:
                instances[i].resolved[k] = c.underlying_typedef_type
        elif c.kind in (CursorKind.NAMESPACE, CursorKind.STRUCT_DECL):
            stack.extend(c.get_children())
