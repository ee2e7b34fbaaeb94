"""Reads headers with libclang and collects what the registry needs: types, their bases,
public fields, properties, operations, constructors, static members, nested types, enums,
closed instances of class templates and the extension operations of platform types."""

import os
from dataclasses import dataclass, field

from clang.cindex import AccessSpecifier, AvailabilityKind, CursorKind, TypeKind

from instances import Instance, is_pack, template_of
from types_table import TypeTable, Unsupported

HIDDEN = 'quorvel:hidden'
EXTENSION = 'quorvel:extension'
PROPERTY = 'quorvel:property'
SCRIPT_NAME = 'quorvel:name:'
INSTANCE = 'quorvel:instance'
SKIPPED_NAMESPACES = {'detail', 'internal'}
# An indexer is the operation `get(key)` for scripts, as live maps spell it.
INDEXER = 'operator[]'
INDEXER_NAME = 'get'

RECORDS = {CursorKind.CLASS_DECL, CursorKind.STRUCT_DECL}
TEMPLATES = {CursorKind.CLASS_TEMPLATE, CursorKind.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION}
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
# Script names of type arguments in the names of closed instances (`Counter$int`).
ARGUMENT_NAMES = {
    TypeKind.BOOL: 'bool', TypeKind.SCHAR: 'sbyte', TypeKind.UCHAR: 'byte',
    TypeKind.SHORT: 'short', TypeKind.USHORT: 'ushort', TypeKind.INT: 'int',
    TypeKind.UINT: 'uint', TypeKind.LONG: 'long', TypeKind.ULONG: 'ulong',
    TypeKind.LONGLONG: 'long', TypeKind.ULONGLONG: 'ulong', TypeKind.FLOAT: 'float',
    TypeKind.DOUBLE: 'double',
}
RECORD_ARGUMENT_NAMES = {'std::basic_string<char>': 'string', 'Platform::Value': 'object'}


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
    out: str = ''  # the last parameter's value type when it is an out parameter (see README)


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
    cpp: str       # canonical spelling, used in generated code and to match types
    full: str      # the registry's full name
    script: str
    name: str
    category: str
    header: str
    enclosing: str = ''
    base: str = ''
    interfaces: list = field(default_factory=list)  # the further registered public bases
    fields: list = field(default_factory=list)
    properties: list = field(default_factory=list)
    operations: list = field(default_factory=list)
    constructors: list = field(default_factory=list)
    default_constructor: bool = False
    enum_members: list = field(default_factory=list)
    namespace: bool = False  # a static class (static_classes.py): `cpp` is its generated tag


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


def type_name(cursor):
    """The canonical spelling of a class, struct or enum (with its template arguments)."""
    return cursor.type.get_canonical().spelling


def public(cursor):
    return cursor.access_specifier in (AccessSpecifier.PUBLIC, AccessSpecifier.INVALID,
                                       AccessSpecifier.NONE)


def has_default(parm):
    return any(t.spelling == '=' for t in parm.get_tokens())


class Direct:
    """Member types of a class as its declaration gives them."""

    def type(self, m):
        return m.type

    def result(self, m):
        return m.result_type

    def params(self, m):
        return [(a.spelling, a.type, has_default(a), a) for a in m.get_arguments()]


class Resolved:
    """Member types of a closed instance, queued on the pattern's members and resolved by the
    probe parse (instances.py)."""

    def __init__(self, instance):
        self.instance = instance
        self.slots = {}

    def queue(self, m, role, text, element=None):
        self.slots[(m.hash, role)] = self.instance.probe(text, element)

    def queue_member(self, m):
        if m.kind in (CursorKind.FIELD_DECL, CursorKind.VAR_DECL, CursorKind.CXX_BASE_SPECIFIER):
            self.queue(m, 'type', m.type.spelling)
            return
        if m.kind == CursorKind.CXX_METHOD:
            self.queue(m, 'result', m.result_type.spelling)
        for i, a in enumerate(m.get_arguments()):
            text = a.type.spelling
            if text.endswith('...'):
                for k, element in enumerate(self.instance.pack()):
                    self.queue(m, ('param', i, k), text[:-3].strip(), element)
            else:
                self.queue(m, ('param', i), text)

    def _get(self, m, role):
        slot = self.slots.get((m.hash, role))
        return None if slot is None else self.instance.resolved[slot]

    def type(self, m):
        return self._get(m, 'type')

    def result(self, m):
        return self._get(m, 'result')

    def params(self, m):
        out = []
        for i, a in enumerate(m.get_arguments()):
            if a.type.spelling.endswith('...'):
                for k in range(len(self.instance.pack())):
                    out.append((f'{a.spelling}{k}', self._get(m, ('param', i, k)), False, a))
            else:
                out.append((a.spelling, self._get(m, ('param', i)), has_default(a), a))
        return out


class Collector:
    """Walks the translation unit; `headers` maps absolute paths to include paths, and
    `include_of` gives the include path of any project file (None for the others)."""

    def __init__(self, headers, opaque_headers, known_names, known_templates, source_root,
                 include_of):
        self.headers = headers
        self.include_of = include_of
        self.includes = {}  # header -> the project headers that define what its members name
        self.opaque_headers = opaque_headers
        self.source_root = source_root
        self.known = set(known_names)
        self.templates = set(known_templates)
        self.own_templates = set()
        self.types = []
        self.extensions = []
        self.errors = []
        self.pending = []   # instances waiting for their probe parse
        self.header = None  # the header whose members are being read
        # callback signature -> the project headers defining what it names, in first-seen order
        self.shapes = {}
        self.table = TypeTable(self.known, self.request_instance, self.seen, self.shape)

    def header_of(self, cursor):
        f = cursor.location.file
        return self.headers.get(os.path.realpath(f.name)) if f else None

    def seen(self, t):
        """The unit of the header being read includes the definition of `t`."""
        decl = t.get_declaration()
        self.need(decl.get_definition() or decl)

    def shape(self, signature, named):
        """A member crosses the callback signature `signature`, naming the types `named`."""
        includes = self.shapes.setdefault(signature, set())
        for t in named:
            decl = t.get_declaration()
            f = (decl.get_definition() or decl).location.file
            path = self.include_of(f.name) if f else None
            if path:
                includes.add(path)

    def need(self, cursor):
        """The unit of the header being read includes the file that declares `cursor`."""
        f = cursor.location.file
        path = self.include_of(f.name) if f and self.header else None
        if path and path != self.header:
            self.includes.setdefault(self.header, set()).add(path)

    def opaque(self, cursor):
        return self.header_of(cursor) in self.opaque_headers

    def where(self, cursor):
        f = cursor.location.file
        path = os.path.relpath(os.path.realpath(f.name), self.source_root) if f else '?'
        return f'{path}:{cursor.location.line}'

    def declarations(self, cursor):
        """Declarations at namespace scope, through every namespace the generator reads."""
        for c in cursor.get_children():
            if c.kind != CursorKind.NAMESPACE:
                yield c
            elif c.spelling and c.spelling not in SKIPPED_NAMESPACES:
                yield from self.declarations(c)

    # Pass 1: which types this layer registers, so members may refer to any of them.
    def declare(self, cursor):
        for c in self.declarations(cursor):
            if self.reflected_type(c) and not self.specialization(c):
                self.known.add(type_name(c))
                if c.kind in RECORDS and not self.opaque(c):
                    self.declare_nested(c)
            elif (c.kind in TEMPLATES and self.header_of(c) and not self.opaque(c)
                  and HIDDEN not in annotations(c)):
                self.templates.add(qualified_name(c))
                self.own_templates.add(qualified_name(c))

    def declare_nested(self, record):
        for c in record.get_children():
            if self.reflected_type(c) and public(c):
                self.known.add(type_name(c))
                if c.kind in RECORDS:
                    self.declare_nested(c)

    def reflected_type(self, c):
        if c.kind not in RECORDS and c.kind != CursorKind.ENUM_DECL:
            return False
        if self.opaque(c) and c.kind not in RECORDS:
            return False
        return (c.is_definition() and c.spelling and self.header_of(c) is not None
                and HIDDEN not in annotations(c))

    # Pass 2: the members.
    def collect(self, cursor):
        for c in self.declarations(cursor):
            if self.reflected_type(c) and not self.specialization(c):
                self.collect_type(c, '')
            elif self.header_of(c) and c.kind == CursorKind.FUNCTION_DECL:
                if EXTENSION in annotations(c):
                    self.collect_extension(c)
            elif (self.header_of(c) and INSTANCE in annotations(c)
                  and c.kind in (CursorKind.TYPE_ALIAS_DECL, CursorKind.TYPEDEF_DECL)):
                self.header = self.header_of(c)
                if not self.request_instance(c.underlying_typedef_type.get_canonical()):
                    self.errors.append(f"{self.where(c)}: '{c.spelling}' is marked "
                                       'QUORVEL_INSTANCE but names no instance of a reflected '
                                       'class template')

    @staticmethod
    def specialization(c):
        """An explicit specialization of a class template: registered, like the implicit
        instances, only where a member or a QUORVEL_INSTANCE alias uses it."""
        return c.type.get_num_template_arguments() >= 0

    def names(self, cpp, enclosing_script=None):
        """(full name, script name, short name) of a type spelled `cpp`."""
        if enclosing_script is None:
            script = '.'.join(script_name(p) for p in cpp.split('::'))
        else:
            script = f'{enclosing_script}.{script_name(cpp.rsplit("::", 1)[-1])}'
        return cpp.replace('std::basic_string<char>', 'std::string'), script, \
            script.rsplit('.', 1)[-1]

    def collect_type(self, c, enclosing, enclosing_script=None):
        cpp = type_name(c)
        full, script, name = self.names(cpp, enclosing_script)
        if c.type.get_num_template_arguments() >= 0:  # an explicit specialization
            full, script, name = self.instance_names(c.type.get_canonical(), c)
        model = TypeModel(cpp=cpp, full=full, script=script, name=name,
                          category=self.category(c, c), header=self.header_of(c),
                          enclosing=enclosing)
        self.types.append(model)
        self.header = model.header
        if c.kind == CursorKind.ENUM_DECL:
            model.enum_members = [(script_name(m.spelling), m.spelling) for m in c.get_children()
                                  if m.kind == CursorKind.ENUM_CONSTANT_DECL]
            return
        model.base, *model.interfaces = self.bases_of([b.type.get_canonical()
                                                       for b in self.bases(c)])
        if self.opaque(c):
            return
        nested = self.add_members(model, c, c, Direct())
        for n in nested:
            if self.reflected_type(n):
                self.collect_type(n, full, script)
                self.header = model.header

    def members(self, record):
        """The public members the registry takes, and whether a constructor is declared."""
        out = []
        declared_constructor = False
        hooks = self.platform_hooks(record)
        for m in record.get_children():
            is_constructor = (m.kind == CursorKind.CONSTRUCTOR or
                              (m.kind == CursorKind.CXX_METHOD and '<' in m.spelling))
            declared_constructor = declared_constructor or is_constructor
            if not public(m) or HIDDEN in annotations(m):
                continue
            if m.availability == AvailabilityKind.NOT_AVAILABLE:
                continue
            if is_constructor:
                if not m.is_copy_constructor() and not m.is_move_constructor() \
                        and not self.copies(m, record):
                    out.append(('constructor', m))
            elif m.kind in (CursorKind.FIELD_DECL, CursorKind.VAR_DECL):
                out.append(('field', m))
            elif m.kind == CursorKind.CXX_METHOD:
                if ((m.spelling == INDEXER or not m.spelling.startswith('operator'))
                        and m.spelling not in hooks):
                    out.append(('method', m))
            elif m.kind in RECORDS or m.kind == CursorKind.ENUM_DECL:
                out.append(('nested', m))
        return out, declared_constructor

    def copies(self, ctor, record):
        """A pattern's copy or move constructor, which libclang does not mark as one."""
        args = list(ctor.get_arguments())
        return (len(args) == 1 and '&' in args[0].type.spelling
                and record.spelling in args[0].type.spelling)

    def add_members(self, model, record, decl, res):
        """Fills `model` from `record`'s public members; returns its nested types."""
        members, declared_constructor = self.members(record)
        methods, constructors, nested = [], [], []
        for kind, m in members:
            if kind == 'field':
                self.add_field(model, m, res)
            elif kind == 'method':
                methods.append(m)
            elif kind == 'constructor':
                constructors.append(m)
            else:
                nested.append(m)
        self.add_methods(model, methods, res)
        chain = [model.cpp] + self.base_chain([res.type(b) for b in self.bases(record)])
        if (model.category in ('Class', 'ValueType') and not decl.is_abstract_record()
                and 'Platform::Object' not in chain):
            for ctor in constructors:
                model.constructors.extend(
                    self.overloads(ctor, model.full, res, constructor=True))
            model.default_constructor = not declared_constructor
        return nested

    # Closed instances of class templates.
    def request_instance(self, t):
        """Registers `t` when it is a closed instance of a reflected class template."""
        t = t.get_canonical()
        name = t.spelling.replace('const ', '')
        if name in self.known:
            return True
        decl = t.get_declaration()
        if self.reflected_type(decl) and next(decl.get_children(), None) is not None:
            self.known.add(name)  # an explicit specialization: its members are written out
            header = self.header
            self.collect_type(decl, '')
            self.header = header
            return True
        pattern = template_of(t)
        if pattern is None or qualified_name(pattern) not in self.templates:
            return False
        instance = Instance(t, name, pattern, self.header)
        if not instance.bind():
            return False
        self.known.add(name)
        self.pending.append(instance)
        return True

    def queue_probes(self, instance):
        res = Resolved(instance)
        for b in self.bases(instance.pattern):
            res.queue_member(b)
        for kind, m in self.members(instance.pattern)[0]:
            if kind != 'nested':
                res.queue_member(m)
        return res

    def collect_instance(self, instance, res):
        decl = instance.type.get_declaration()
        self.header = instance.header  # naming may register the instances of its arguments
        full, script, name = self.instance_names(instance.type, instance.pattern)
        category = self.category(decl, instance.pattern,
                                 [res.type(b) for b in self.bases(instance.pattern)])
        model = TypeModel(cpp=instance.cpp, full=full, script=script, name=name,
                          category=category, header=instance.header)
        self.types.append(model)
        model.base, *model.interfaces = self.bases_of([res.type(b)
                                                       for b in self.bases(instance.pattern)])
        self.add_members(model, instance.pattern, decl, res)

    def instance_names(self, t, pattern):
        scope = qualified_name(pattern.semantic_parent)
        parts = [script_name(p) for p in scope.split('::') if p] + [script_name(pattern.spelling)]
        args = [t.get_template_argument_type(i).get_canonical()
                for i in range(t.get_num_template_arguments())]
        short = parts[-1] + ''.join('$' + self.argument_name(a) for a in args)
        script = '.'.join(parts[:-1] + [short])
        return t.spelling.replace('std::basic_string<char>', 'std::string'), script, short

    def argument_name(self, t):
        if t.kind in ARGUMENT_NAMES:
            return ARGUMENT_NAMES[t.kind]
        name = t.spelling
        if name in RECORD_ARGUMENT_NAMES:
            return RECORD_ARGUMENT_NAMES[name]
        for model in self.types:
            if model.cpp == name:
                return model.name
        pattern = template_of(t)
        if pattern is not None and self.request_instance(t):
            # A closed instance of a reflected template, registered with it: named as it is.
            self.seen(t)
            return self.instance_names(t, pattern)[2]
        return ''.join(ch if ch.isalnum() else '_' for ch in name.rsplit('::', 1)[-1])

    # Bases and categories.
    def bases(self, c):
        return [b for b in c.get_children() if b.kind == CursorKind.CXX_BASE_SPECIFIER
                and b.access_specifier == AccessSpecifier.PUBLIC]

    def base_chain(self, types):
        names = []
        for t in types:
            if t is None or t.get_canonical().kind != TypeKind.RECORD:
                continue
            t = t.get_canonical()
            decl = t.get_declaration()
            names.append(t.spelling)
            names.extend(self.base_chain([b.type.get_canonical() for b in self.bases(decl)]))
        return names

    def category(self, decl, record, base_types=None):
        if decl.kind == CursorKind.ENUM_DECL:
            return 'Enum'
        if self.opaque(record):
            return 'PlatformObject'
        if base_types is None:
            base_types = [b.type.get_canonical() for b in self.bases(record)]
        chain = self.base_chain(base_types)
        if 'Platform::Component' in chain:
            return 'Component'
        if decl.kind == CursorKind.STRUCT_DECL and 'Platform::Object' not in chain:
            return 'ValueType'
        return 'Class'

    def bases_of(self, base_types):
        """The registered public bases in declaration order: the first is the base, the others
        interfaces; [''] when there is none."""
        known = [t.get_canonical().spelling for t in base_types
                 if t is not None and t.get_canonical().spelling in self.known]
        return known or ['']

    def platform_hooks(self, c):
        """Names of the virtual member functions of platform classes, the record's own and its
        bases' (OnUpdate...): engine hooks, which the engine calls and scripts do not."""
        names = set()
        if qualified_name(c).startswith('Platform::'):
            names.update(m.spelling for m in c.get_children()
                         if m.kind == CursorKind.CXX_METHOD and m.is_virtual_method())
        for b in self.bases(c):
            names.update(self.platform_hooks(b.type.get_canonical().get_declaration()))
        return names

    # Members.
    def spell(self, cursor, t, member, written, result=False, data=False):
        try:
            if t is None or (data and cursor.is_bitfield()):
                raise Unsupported()
            return self.table.spell(t, result=result, member=data)
        except Unsupported:
            self.errors.append(f"{self.where(cursor)}: unsupported type '{written}' of "
                               f"member '{member}'")
            return None

    def add_field(self, model, m, res):
        member = f'{model.full}::{m.spelling}'
        if self.spell(m, res.type(m), member, m.type.spelling, data=True) is not None:
            model.fields.append(FieldInfo(script_name(m.spelling), m.spelling,
                                          m.kind == CursorKind.VAR_DECL))

    def out_type(self, t):
        """The value type of an out parameter `t` (a non-const reference to a type that crosses
        by value, not to a registered class, whose reference would be the caller's instance);
        None for any other parameter."""
        if t is None:
            return None
        t = t.get_canonical()
        if t.kind != TypeKind.LVALUEREFERENCE or t.get_pointee().is_const_qualified():
            return None
        pointee = t.get_pointee()
        try:
            self.table.spell_class(pointee)
            return None
        except Unsupported:
            pass
        try:
            return self.table.spell(pointee)
        except Unsupported:
            return None

    def overloads(self, fn, member, res, constructor=False, skip_first=False):
        """One overload per accepted argument count. A last out parameter is no argument for
        scripts: the result becomes the pair of the function's result and the value written."""
        params = res.params(fn)[1 if skip_first else 0:]
        out = None if constructor or not params else self.out_type(params[-1][1])
        if out is not None:
            params = params[:-1]
        spelled = [self.spell(cursor, t, member, cursor.type.spelling)
                   for _, t, _, cursor in params]
        result = 'void' if constructor else self.spell(fn, res.result(fn), member,
                                                       fn.result_type.spelling, result=True)
        if result is None or None in spelled:
            return []
        if out is not None:
            result = out if result == 'void' else f'std::pair<{result}, {out}>'
        required = len(params)
        while required > 0 and params[required - 1][2]:
            required -= 1
        return [Overload([Param(script_name(p[0]) or f'arg{i}', spelled[i])
                          for i, p in enumerate(params[:count])], result, out or '')
                for count in range(required, len(params) + 1)]

    def add_methods(self, model, methods, res):
        by_name = {}
        for m in methods:
            by_name.setdefault((m.spelling, m.is_static_method()), []).append(m)
        properties, setters = self.add_properties(model, by_name, res, model.full + '::')
        for (name, static), group in by_name.items():
            if (name, static) in setters or (name, static) in properties:
                continue
            op = Operation(INDEXER_NAME if name == INDEXER else self.renamed(group, name), name,
                           static)
            self.add_overloads(op, group, f'{model.full}::{name}', res)
            if op.overloads:
                model.operations.append(op)
            if static and isinstance(res, Direct):
                self.collect_extensions(group)

    def add_properties(self, model, by_name, res, scope):
        """Adds the properties among `by_name`'s (name, static) groups of functions, each with
        its setter when there is one; returns the keys of the getters and of the setters
        taken."""
        properties, setters = set(), set()
        for (name, static), group in by_name.items():
            setter_name = 'set' + name[0].upper() + name[1:]
            setter_group = [s for s in by_name.get((setter_name, static), [])
                            if len(res.params(s)) == 1]
            getter = self.as_getter(name, group, bool(setter_group))
            if getter is None:
                continue
            result = self.spell(getter, res.result(getter), scope + name,
                                getter.result_type.spelling, result=True)
            if result is None:
                continue
            prop = Property(self.renamed(group, name), name, result, static)
            if setter_group:
                s = setter_group[0]
                params = res.params(s)
                spelled = self.spell(params[0][3], params[0][1], scope + setter_name,
                                     params[0][3].type.spelling)
                if spelled is not None:
                    prop.setter, prop.setter_type = setter_name, spelled
                    setters.add((setter_name, static))
            model.properties.append(prop)
            properties.add((name, static))
        return properties, setters

    @staticmethod
    def renamed(group, name):
        """The script name of a group of functions: a QUORVEL_SCRIPT_NAME marker's, else
        `name`'s."""
        for m in group:
            for a in annotations(m):
                if a.startswith(SCRIPT_NAME):
                    return a[len(SCRIPT_NAME):]
        return script_name(name)

    def collect_extensions(self, group):
        """Static functions marked QUORVEL_EXTENSION are also operations of the object their
        first parameter refers to."""
        header = self.header
        for m in group:
            if EXTENSION in annotations(m):
                self.collect_extension(m)
        self.header = header

    def add_overloads(self, op, group, member, res):
        """The overloads of every function of `group` (one name), each shape once: a
        redeclaration adds nothing."""
        seen = set()
        for m in group:
            for overload in self.overloads(m, member, res):
                key = tuple(p.type for p in overload.params)
                if key not in seen:
                    seen.add(key)
                    op.overloads.append(overload)

    def as_getter(self, name, group, has_setter=False):
        """A property getter: every function of the group takes no argument and returns
        something, and the name starts in lower case, is marked QUORVEL_PROPERTY or has a
        setter `setName(value)`. A const (or static) one is preferred as the getter."""
        if any(len(list(m.get_arguments())) or m.result_type.spelling == 'void' for m in group):
            return None
        marked = any(PROPERTY in annotations(m) for m in group)
        if not (name[0].islower() or marked or has_setter):
            return None
        consts = [m for m in group if m.is_const_method() or m.is_static_method()]
        return consts[0] if consts else group[0]

    def collect_extension(self, fn):
        member = qualified_name(fn)
        self.header = self.header_of(fn)
        args = list(fn.get_arguments())
        target = None
        if args:
            t = args[0].type.get_canonical()
            if t.kind in (TypeKind.LVALUEREFERENCE, TypeKind.POINTER):
                pointee = t.get_pointee()
                name = pointee.spelling.replace('const ', '')
                if pointee.kind == TypeKind.RECORD and name in self.known:
                    target = (name, t.kind == TypeKind.POINTER)
                    self.seen(pointee)
        if target is None:
            self.errors.append(f"{self.where(fn)}: extension operation '{member}' must take "
                               'a registered type by reference or pointer first')
            return
        op = Operation(script_name(fn.spelling), member, static=False)
        op.overloads = self.overloads(fn, member, Direct(), skip_first=True)
        if op.overloads:
            self.extensions.append(Extension(target[0], target[1], op, self.header_of(fn)))
