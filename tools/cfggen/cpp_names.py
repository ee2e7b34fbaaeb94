"""C++ spellings of schema names: identifiers, types, file paths."""

import re

from schema import SchemaError

KEYWORDS = frozenset("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq final override import module
""".split())

SCALAR_TYPES = {"int": "int32_t", "float": "float", "bool": "bool", "string": "std::string_view"}
EXPECTED = {
    "int": "an int (a JSON number)",
    "float": "a float (a JSON number)",
    "bool": "a bool (JSON true or false)",
    "string": "a string",
}
# Members that every generated class declares; no property may take these names.
RESERVED_MEMBERS = {"ToString", "GetTypeId", "Resolve", "TranslateText", "kTypeId"}


def ident(name):
    """A schema name as a C++ identifier: reserved words gain a trailing underscore."""
    return name + "_" if name in KEYWORDS else name


def lower_first(name):
    return name[:1].lower() + name[1:]


def member(fld):
    return lower_first(fld.prop) + "_"


def param(fld):
    return ident(lower_first(fld.prop))


def class_ref(cls):
    """Fully qualified, so that a property named like a type never hides it."""
    return "::cfg::" + "::".join(ident(part) for part in cls.name.split("."))


def enum_ref(enum):
    return "::cfg::" + ident(enum.name)


def namespace(cls):
    return "::".join(["cfg", *[ident(part) for part in cls.namespaces]])


def snake(name):
    text = re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name)
    return text.lower()


def header_path(cls):
    return "/".join(["cfg", *cls.namespaces, snake(cls.short) + ".h"])


def table_header_path(table):
    return f"cfg/{table.file_name}.h"


def element_type(ftype):
    """The C++ type of one stored value (a list's element, or the field itself)."""
    if ftype.enum is not None:
        return enum_ref(ftype.enum)
    if ftype.cls is not None:
        return f"const {class_ref(ftype.cls)}*"
    return SCALAR_TYPES[ftype.base]


def field_type(ftype):
    if ftype.is_list:
        if ftype.cls is not None:
            return f"::cfg::RecordList<{class_ref(ftype.cls)}>"
        return f"::cfg::List<{element_type(ftype)}>"
    inner = element_type(ftype)
    if ftype.optional:
        return f"std::optional<{inner}>"
    return inner


def param_type(ftype):
    """The all-fields constructor's parameter for a field: lists come as spans to copy."""
    if ftype.is_list and ftype.cls is not None:
        return f"std::span<{element_type(ftype)} const>"
    if ftype.is_list:
        return f"std::span<const {element_type(ftype)}>"
    return field_type(ftype)


def uses_arena(cls):
    """True when the class keeps texts or lists, which live in the arena that reads it."""
    return any(f.type.is_list or f.type.base == "string" for f in cls.fields)


def passed_by_reference(ftype):
    return ftype.is_list


def key_type(table):
    return element_type(table.key_field.type)


def type_words(ftype):
    """How an error message names the expected value of a field."""
    if ftype.enum is not None:
        base = ftype.enum.name
        article = "an" if base[:1].lower() in "aeiou" else "a"
        single = f"{article} {base} (a JSON number)"
    elif ftype.cls is not None:
        single = f"a {ftype.cls.name} (a JSON object)"
    else:
        single = EXPECTED[ftype.base]
    if ftype.is_list:
        return f"a list of {ftype.base} (a JSON array)"
    if ftype.optional:
        return f"an optional {ftype.base} (a JSON number or null)"
    return single


def check(schema):
    """C++-level clashes that the schema format itself allows."""
    paths = {}
    for cls in schema.classes:
        path = header_path(cls).lower()
        if path in paths:
            raise SchemaError(cls.where, f"classes {paths[path].name} and {cls.name} would share "
                              f"the generated file {header_path(cls)}")
        paths[path] = cls
        for fld in cls.fields:
            if fld.prop in RESERVED_MEMBERS or fld.prop == ident(cls.short) or \
                    fld.prop == "Deserialize" + cls.short:
                raise SchemaError(fld.where, f"field '{fld.key}' of {cls.name}: the property "
                                  f"'{fld.prop}' clashes with a generated member")
        if cls.abstract:
            names = {}
            for sub in cls.subclasses:
                if sub.short in names:
                    raise SchemaError(sub.where, f"subclasses {names[sub.short].name} and "
                                      f"{sub.name} of {cls.name} share the \"$type\" {sub.short}")
                names[sub.short] = sub
    for table in schema.tables:
        if table.file_name in KEYWORDS or table.file_name in ("AllTables", "TranslateText"):
            raise SchemaError(table.where, f"table name '{table.file_name}' clashes in C++")
        if table.file_name in {cls.name for cls in schema.classes}:
            raise SchemaError(table.where, f"table name '{table.file_name}' is also a class name")
    for enum in schema.enums:
        names = {}
        for m in enum.members:
            name = ident(m.name)
            if name in names:
                raise SchemaError(m.where, f"enum {enum.name}: members '{names[name]}' and "
                                  f"'{m.name}' are both '{name}' in C++")
            names[name] = m.name
