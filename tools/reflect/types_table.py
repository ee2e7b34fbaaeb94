"""The generator's side of the conversion table (platform/reflect/convert*.h): decides whether
a C++ type can cross and how generated code spells it."""

import re

from clang.cindex import TypeKind

INTEGERS = {
    TypeKind.SCHAR, TypeKind.UCHAR, TypeKind.SHORT, TypeKind.USHORT, TypeKind.INT,
    TypeKind.UINT, TypeKind.LONG, TypeKind.ULONG, TypeKind.LONGLONG, TypeKind.ULONGLONG,
}
FLOATS = {TypeKind.FLOAT, TypeKind.DOUBLE}

GLM_VECTOR = re.compile(r'^glm::vec<[234], (float|int), glm::\w+>$')
GLM_QUAT = re.compile(r'^glm::qua<float, glm::\w+>$')
# Class templates of the conversion table, by canonical name, with the number of type
# arguments that must themselves cross (the rest are comparators, hashes, allocators).
TEMPLATES = {
    'std::vector': 1,
    'std::deque': 1,
    'std::map': 2,
    'std::unordered_map': 2,
    'std::optional': 1,
    'std::array': 1,
    'std::pair': 2,
    'std::shared_ptr': 1,
    'Platform::Ref': 1,
    'Platform::Task': 1,
    'Platform::Function': 1,
    'Platform::Delegate': 1,
}
# Arguments that must be registered classes, not any type that crosses.
CLASS_ARGUMENT = {'std::shared_ptr', 'Platform::Ref'}
# Templates of callbacks: their signatures are the callback shapes a layer lists.
CALLBACKS = {'Platform::Function', 'Platform::Delegate'}
# Templates whose argument may be void.
VOID_ARGUMENT = {'Platform::Task'}
PLAIN = {'std::basic_string<char>', 'std::basic_string_view<char>', 'Platform::Value'}


class Unsupported(Exception):
    """A type with no entry in the conversion table."""


class TypeTable:
    """Checks types against the conversion table; `known` holds the full names of every
    registered class, struct and enum (this layer's and those of the layers it uses).
    `instance(t)` is asked about records that are none of these: it answers True when `t` is a
    closed instance of a reflected class template, which it then registers. `seen(t)` hears of
    every class, struct and enum a checked type names, so that the code using the type can
    include its definition. `shape(signature, named)` hears of every callback signature a
    checked type holds (`Function<Sig>`, `Delegate<Sig>`), spelled canonically, with the
    classes, structs and enums that signature names."""

    def __init__(self, known, instance, seen, shape):
        self.known = known
        self.instance = instance
        self.seen = seen
        self.shape = shape

    def spell(self, clang_type, result=False, member=False):
        """The canonical spelling of `clang_type` for generated code; raises Unsupported.
        A data member (`member`) cannot be a reference."""
        canonical = clang_type.get_canonical()
        if member and canonical.kind in (TypeKind.LVALUEREFERENCE, TypeKind.RVALUEREFERENCE):
            raise Unsupported()
        self._check(canonical, result=result, top=True)
        return canonical.spelling

    def spell_class(self, clang_type):
        """The canonical spelling of a registered class (or closed instance); raises
        Unsupported for any other type."""
        canonical = clang_type.get_canonical()
        self._check_class(canonical)
        return canonical.spelling

    def _check(self, t, result=False, top=False):
        kind = t.kind
        if kind in (TypeKind.RECORD, TypeKind.ENUM):
            self.seen(t)
        if kind == TypeKind.VOID and top and result:
            return
        if kind == TypeKind.BOOL or kind in INTEGERS or kind in FLOATS:
            return
        if kind == TypeKind.ENUM:
            if t.spelling.replace('const ', '') in self.known:
                return
            raise Unsupported()
        if kind == TypeKind.POINTER:
            self._check_class(t.get_pointee())
            return
        if kind == TypeKind.RVALUEREFERENCE and top:
            self._check(t.get_pointee())
            return
        if kind == TypeKind.LVALUEREFERENCE and top:
            pointee = t.get_pointee()
            if pointee.is_const_qualified():
                self._check(pointee)
            else:
                self._check_class(pointee)
            return
        if kind == TypeKind.RECORD:
            self._check_record(t)
            return
        raise Unsupported()

    def _check_signature(self, signature, callback):
        named, seen = [], self.seen

        def note(t):
            named.append(t)
            seen(t)

        self.seen = note
        try:
            self._check(signature.get_result(), result=True, top=True)
            for parameter in signature.argument_types():
                self._check(parameter, top=True)
        finally:
            self.seen = seen
        if callback:
            self.shape(signature.get_canonical().spelling, named)

    def _check_class(self, t):
        if t.kind != TypeKind.RECORD:
            raise Unsupported()
        self.seen(t)
        if self._name(t) not in self.known and not self.instance(t):
            raise Unsupported()

    def _name(self, t):
        return t.spelling.replace('const ', '').replace('volatile ', '').strip()

    def _check_record(self, t):
        name = self._name(t)
        if name in PLAIN or name in self.known:
            return
        if GLM_VECTOR.match(name) or GLM_QUAT.match(name):
            return
        template = name.split('<', 1)[0]
        if template not in TEMPLATES:
            if self.instance(t):
                return
            raise Unsupported()
        for i in range(TEMPLATES[template]):
            argument = t.get_template_argument_type(i)
            if argument.kind == TypeKind.INVALID:
                raise Unsupported()
            if argument.kind == TypeKind.FUNCTIONPROTO:
                self._check_signature(argument, template in CALLBACKS)
            elif template in CLASS_ARGUMENT:
                self._check_class(argument)
            elif template in VOID_ARGUMENT and argument.kind == TypeKind.VOID:
                continue
            else:
                self._check(argument)
