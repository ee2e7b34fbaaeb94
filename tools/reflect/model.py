"""Reads headers with libclang and collects what the registry needs: types, their bases,
public fields, properties, operations, constructors, static members, nested types, enums and
the extension operations of platform types."""

import keyword
import os
from dataclasses import dataclass, field

from clang.cindex import AccessSpecifier, AvailabilityKind, CursorKind

from types_table import TypeTable, Unsupported

HIDDEN = 'quorvel:hidden'
EXTENSION = 'quorvel:extension'
PROPERTY = 'quorvel:property'
SKIPPED_NAMESPACES = {'detail', 'internal'}
RECORDS = {CursorKind.CLASS_DECL, CursorKind.STRUCT_DECL}
CPP_KEYWORDS = {
    'alignas', 'alignof', 'and', 'asm', 'auto', 'bool', 'break', 'case', 'catch', 'char',
    'class', 'const', 'constexpr', 'continue', 'default', 'delete', 'do', 'double', 'else',
    'enum', 'explicit', 'export', 'extern', 'false', 'float', 'for', 'friend', 'goto', 'if',
    'inline', 'int', 'long', 'mutable', 'namespace', 'new', 'not', 'operator', 'or',
    'private', 'protected', 'public', 'register', 'return', 'short', 'signed', 'sizeof',
    'static', 'struct', 'switch', 'template', 'this', 'throw', 'true', 'try', 'typedef',
    'typeid', 'typename', 'union', 'unsigned', 'using', 'virtual', 'void', 'volatile',
    'while', 'xor',
}


def script_name(cpp_name):
    """C++ reserved words carry a trailing underscore in C++ only."""
    if cpp_name.endswith('_') and cpp_name[:-1] in CPP_KEYWORDS:
        return cpp_name[:-1]
    return cpp_name


@dataclass
class Param:
    name: str
    type: str


@dataclass
class Overload:
    params: list
    result: str


@dataclass
class Operation:
    name: str      # as scripts see it
    member: str    # as C++ spells it
    static: bool
    overloads: list = field(default_factory=list)


@dataclass
class Property:
    name: str
    getter: str
    type: str
    static: bool
    setter: str = ''
    setter_type: str = ''


@dataclass
class FieldInfo:
    name: str
    member: str
    static: bool


@dataclass
class TypeModel:
    cpp: str
    script: str
    name: str
    category: str
    header: str
    enclosing: str = ''
    base: str = ''
    fields: list = field(default_factory=list)
    properties: list = field(default_factory=list)
    operations: list = field(default_factory=list)
    constructors: list = field(default_factory=list)
    default_constructor: bool = False
    enum_members: list = field(default_factory=list)


@dataclass
class Extension:
    target: str
    first_is_pointer: bool
    operation: Operation
    header: str


def annotations(cursor):
    return {c.spelling for c in cursor.get_children() if c.kind == CursorKind.ANNOTATE_ATTR}


def qualified_name(cursor):
    parts = []
    c = cursor
    while c is not None and c.kind != CursorKind.TRANSLATION_UNIT:
        parts.append(c.spelling)
        c = c.semantic_parent
    return '::'.join(reversed(parts))


def public(cursor):
    return cursor.access_specifier in (AccessSpecifier.PUBLIC, AccessSpecifier.INVALID,
                                       AccessSpecifier.NONE)


def has_default(parm):
    return any(t.spelling == '=' for t in parm.get_tokens())


class Collector:
    """Walks the translation unit; `headers` maps absolute paths to include paths."""

    def __init__(self, headers, opaque, known_names, source_root):
        self.headers = headers
        self.opaque = opaque
        self.source_root = source_root
        self.known = set(known_names)
        self.types = []
        self.extensions = []
        self.errors = []
        self.table = TypeTable(self.known)

    def header_of(self, cursor):
        f = cursor.location.file
        return self.headers.get(os.path.realpath(f.name)) if f else None

    def where(self, cursor):
        f = cursor.location.file
        path = os.path.relpath(os.path.realpath(f.name), self.source_root) if f else '?'
        return f'{path}:{cursor.location.line}'

    # Pass 1: which types this layer registers, so members may refer to any of them.
    def declare(self, cursor):
        for c in cursor.get_children():
            if c.kind == CursorKind.NAMESPACE:
                if c.spelling and c.spelling not in SKIPPED_NAMESPACES:
                    self.declare(c)
            elif self.reflected_type(c):
                self.known.add(qualified_name(c))
                if c.kind in RECORDS and not self.opaque:
                    self.declare_nested(c)

    def declare_nested(self, record):
        for c in record.get_children():
            if self.reflected_type(c) and public(c):
                self.known.add(qualified_name(c))
                if c.kind in RECORDS:
                    self.declare_nested(c)

    def reflected_type(self, c):
        if c.kind not in RECORDS and c.kind != CursorKind.ENUM_DECL:
            return False
        if self.opaque and c.kind not in RECORDS:
            return False
        return (c.is_definition() and c.spelling and self.header_of(c) is not None
                and HIDDEN not in annotations(c))

    # Pass 2: the members.
    def collect(self, cursor):
        for c in cursor.get_children():
            if c.kind == CursorKind.NAMESPACE:
                if c.spelling and c.spelling not in SKIPPED_NAMESPACES:
                    self.collect(c)
            elif self.reflected_type(c):
                self.collect_type(c, '')
            elif (c.kind == CursorKind.FUNCTION_DECL and self.header_of(c)
                  and EXTENSION in annotations(c)):
                self.collect_extension(c)

    def collect_type(self, c, enclosing):
        cpp = qualified_name(c)
        model = TypeModel(cpp=cpp, script='.'.join(script_name(p) for p in cpp.split('::')),
                          name=script_name(c.spelling), category=self.category(c),
                          header=self.header_of(c), enclosing=enclosing)
        self.types.append(model)
        if c.kind == CursorKind.ENUM_DECL:
            model.enum_members = [(script_name(m.spelling), m.spelling) for m in c.get_children()
                                  if m.kind == CursorKind.ENUM_CONSTANT_DECL]
            return
        model.base = self.base_of(c)
        if self.opaque:
            return
        methods = []
        constructors = []
        declared_constructor = False
        for m in c.get_children():
            if m.kind == CursorKind.CONSTRUCTOR:
                declared_constructor = True
            if not public(m) or HIDDEN in annotations(m):
                continue
            if m.kind == CursorKind.FIELD_DECL:
                self.add_field(model, m, static=False)
            elif m.kind == CursorKind.VAR_DECL:
                self.add_field(model, m, static=True)
            elif m.kind == CursorKind.CXX_METHOD:
                if (not m.spelling.startswith('operator')
                        and m.availability != AvailabilityKind.NOT_AVAILABLE
                        and m.spelling not in self.platform_hooks(c)):
                    methods.append(m)
            elif m.kind == CursorKind.CONSTRUCTOR:
                if (not m.is_copy_constructor() and not m.is_move_constructor()
                        and m.availability != AvailabilityKind.NOT_AVAILABLE):
                    constructors.append(m)
            elif self.reflected_type(m):
                self.collect_type(m, cpp)
        self.add_methods(model, methods)
        if model.category in ('Class', 'ValueType') and not c.is_abstract_record():
            for ctor in constructors:
                model.constructors.extend(self.overloads(ctor, cpp, constructor=True))
            model.default_constructor = not declared_constructor

    def category(self, c):
        if c.kind == CursorKind.ENUM_DECL:
            return 'Enum'
        if self.opaque:
            return 'PlatformObject'
        chain = self.base_chain(c)
        if 'Platform::Component' in chain:
            return 'Component'
        if c.kind == CursorKind.STRUCT_DECL and 'Platform::Object' not in chain:
            return 'ValueType'
        return 'Class'

    def bases(self, c):
        for b in c.get_children():
            if (b.kind == CursorKind.CXX_BASE_SPECIFIER
                    and b.access_specifier == AccessSpecifier.PUBLIC):
                yield b.type.get_canonical().get_declaration()

    def base_chain(self, c):
        names = []
        for base in self.bases(c):
            names.append(qualified_name(base))
            names.extend(self.base_chain(base))
        return names

    def base_of(self, c):
        known = [qualified_name(b) for b in self.bases(c) if qualified_name(b) in self.known]
        if len(known) > 1:
            self.errors.append(f'{self.where(c)}: more than one reflected base of '
                               f"'{qualified_name(c)}': {', '.join(known)}")
        return known[0] if known else ''

    def platform_hooks(self, c):
        """Names of the virtual hooks of platform bases (OnUpdate...): the engine calls them,
        scripts do not."""
        names = set()
        for base in self.bases(c):
            if qualified_name(base).startswith('Platform::'):
                names.update(m.spelling for m in base.get_children()
                             if m.kind == CursorKind.CXX_METHOD and m.is_virtual_method())
            names.update(self.platform_hooks(base))
        return names

    def spell(self, cursor, t, member, result=False):
        try:
            return self.table.spell(t, result=result)
        except Unsupported:
            self.errors.append(f"{self.where(cursor)}: unsupported type '{t.spelling}' of "
                               f"member '{member}'")
            return None

    def add_field(self, model, m, static):
        if self.spell(m, m.type, f'{model.cpp}::{m.spelling}') is not None:
            model.fields.append(FieldInfo(script_name(m.spelling), m.spelling, static))

    def overloads(self, fn, member, constructor=False, skip_first=False):
        """One overload per accepted argument count."""
        params = list(fn.get_arguments())[1 if skip_first else 0:]
        spelled = []
        for p in params:
            spelled.append(self.spell(p, p.type, member))
        result = 'void' if constructor else self.spell(fn, fn.result_type, member, result=True)
        if result is None or None in spelled:
            return []
        required = len(params)
        while required > 0 and has_default(params[required - 1]):
            required -= 1
        out = []
        for count in range(required, len(params) + 1):
            out.append(Overload([Param(script_name(p.spelling) or f'arg{i}', spelled[i])
                                 for i, p in enumerate(params[:count])], result))
        return out

    def add_methods(self, model, methods):
        by_name = {}
        for m in methods:
            by_name.setdefault((m.spelling, m.is_static_method()), []).append(m)
        setters = set()
        for (name, static), group in by_name.items():
            getter = self.as_getter(name, group)
            if getter is None:
                continue
            result = self.spell(getter, getter.result_type, f'{model.cpp}::{name}', result=True)
            if result is None:
                continue
            prop = Property(script_name(name), name, result, static)
            setter_name = 'set' + name[0].upper() + name[1:]
            for s in by_name.get((setter_name, static), []):
                args = list(s.get_arguments())
                if len(args) == 1:
                    spelled = self.spell(args[0], args[0].type, f'{model.cpp}::{setter_name}')
                    if spelled is not None:
                        prop.setter, prop.setter_type = setter_name, spelled
                        setters.add((setter_name, static))
                    break
            model.properties.append(prop)
        for (name, static), group in by_name.items():
            if (name, static) in setters or self.as_getter(name, group) is not None:
                continue
            op = Operation(script_name(name), name, static)
            seen = set()
            for m in group:
                for overload in self.overloads(m, f'{model.cpp}::{name}'):
                    key = tuple(p.type for p in overload.params)
                    if key not in seen:
                        seen.add(key)
                        op.overloads.append(overload)
            if op.overloads:
                model.operations.append(op)

    def as_getter(self, name, group):
        """A property getter: every overload takes no argument and returns something, and the
        name starts in lower case or is marked QUORVEL_PROPERTY."""
        if any(len(list(m.get_arguments())) or m.result_type.spelling == 'void' for m in group):
            return None
        marked = any(PROPERTY in annotations(m) for m in group)
        if not (name[0].islower() or marked):
            return None
        consts = [m for m in group if m.is_const_method() or m.is_static_method()]
        return consts[0] if consts else None

    def collect_extension(self, fn):
        member = qualified_name(fn)
        args = list(fn.get_arguments())
        target = None
        if args:
            t = args[0].type.get_canonical()
            if t.kind.name in ('LVALUEREFERENCE', 'POINTER'):
                pointee = t.get_pointee()
                name = pointee.spelling.replace('const ', '')
                if pointee.kind.name == 'RECORD' and name in self.known:
                    target = (name, t.kind.name == 'POINTER')
        if target is None:
            self.errors.append(f'{self.where(fn)}: extension operation \'{member}\' must take '
                               f'a registered type by reference or pointer first')
            return
        op = Operation(script_name(fn.spelling), member, static=False)
        op.overloads = self.overloads(fn, member, skip_first=True)
        if op.overloads:
            self.extensions.append(Extension(target[0], target[1], op, self.header_of(fn)))
