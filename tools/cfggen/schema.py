"""Reads the configuration schema (config/schema/*.schema) into a checked model.

The format is described in config/schema/README.md. Every problem is reported as a
SchemaError naming the file and line, so that a bad schema stops the build with a clear
message instead of producing C++ that fails to compile.
"""

import re
from dataclasses import dataclass, field
from pathlib import Path

SCALARS = ("int", "float", "bool", "string")
OPTIONAL_SCALARS = ("int", "float")
KEY_SCALARS = ("int", "string")

_NAME = r"[A-Za-z_][A-Za-z0-9_]*"
_DOTTED = rf"{_NAME}(?:\.{_NAME})*"
_ENUM_RE = re.compile(rf"^enum\s+({_NAME})$")
_MEMBER_RE = re.compile(rf"^({_NAME})\s*=\s*(-?\d+)$")
_TABLE_RE = re.compile(rf"^table\s+({_NAME})\s+({_DOTTED})\s+(map|list)(?:\s+(\S+))?$")
_CLASS_RE = re.compile(rf"^(class|abstract)\s+({_DOTTED})(?:\s*:\s*({_DOTTED}))?$")
_FIELD_RE = re.compile(r"^(\S+)\s+(\S+)$")
_TYPE_RE = re.compile(rf"^(?:list<({_DOTTED})>|({_DOTTED})(\?)?)$")


class SchemaError(Exception):
    """A schema problem, with the file and line it comes from."""

    def __init__(self, where, message):
        super().__init__(f"{where}: {message}")


@dataclass
class Where:
    path: Path
    line: int

    def __str__(self):
        return f"{self.path}:{self.line}"


@dataclass
class EnumMember:
    name: str
    value: int
    where: Where


@dataclass
class Enum:
    name: str
    where: Where
    members: list = field(default_factory=list)


@dataclass
class FieldType:
    """A field's type: `base` is a scalar name, an enum name or a class name."""

    base: str
    is_list: bool = False
    optional: bool = False
    enum: object = None  # the Enum when base names one
    cls: object = None  # the ClassDecl when base names one


@dataclass
class Field:
    key: str  # the JSON key, exactly as written
    type: FieldType
    where: Where
    prop: str = ""  # the property name derived from the key


@dataclass
class ClassDecl:
    name: str  # schema name, e.g. "com.BuffAttr"
    abstract: bool
    base_name: str
    where: Where
    source: Path  # the schema file that declares it
    fields: list = field(default_factory=list)
    base: object = None
    subclasses: list = field(default_factory=list)

    @property
    def short(self):
        return self.name.rsplit(".", 1)[-1]

    @property
    def namespaces(self):
        return self.name.split(".")[:-1]


@dataclass
class TableDecl:
    file_name: str
    record_name: str
    kind: str  # "map" or "list"
    key: str  # JSON key of the key field ("" for a list table)
    where: Where
    record: object = None
    key_field: object = None


@dataclass
class Schema:
    enums: list
    classes: list
    tables: list
    files: list  # schema files, sorted


def property_name(key):
    """"role_max_lv" -> "RoleMaxLv": the first letter and every letter after an
    underscore upper-cased, the underscores dropped."""
    out = []
    upper_next = True
    for ch in key:
        if ch == "_":
            upper_next = True
            continue
        out.append(ch.upper() if upper_next else ch)
        upper_next = False
    return "".join(out)


def type_id(schema_name):
    """31-multiplier string hash over UTF-16 code units, wrapped to a signed 32-bit int."""
    data = schema_name.encode("utf-16-le")
    value = 0
    for index in range(0, len(data), 2):
        value = (value * 31 + int.from_bytes(data[index:index + 2], "little")) & 0xFFFFFFFF
    return value - (1 << 32) if value >= (1 << 31) else value


def _strip(line):
    text = line.split("#", 1)[0]
    return text.rstrip(), len(text) - len(text.lstrip())


def parse_file(path, enums, classes, tables):
    current = None  # the Enum or ClassDecl whose members follow
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        where = Where(path, number)
        text, indent = _strip(raw)
        if not text.strip():
            continue
        text = text.strip()
        if indent == 0:
            current = _parse_declaration(text, where, path, enums, classes, tables)
            continue
        if current is None:
            raise SchemaError(where, f"indented line '{text}' belongs to no enum or class")
        if isinstance(current, Enum):
            match = _MEMBER_RE.match(text)
            if not match:
                raise SchemaError(where, f"expected an enum member 'name = value', found '{text}'")
            current.members.append(EnumMember(match.group(1), int(match.group(2)), where))
        else:
            current.fields.append(_parse_field(text, where))


def _parse_declaration(text, where, path, enums, classes, tables):
    if match := _ENUM_RE.match(text):
        enum = Enum(match.group(1), where)
        enums.append(enum)
        return enum
    if match := _CLASS_RE.match(text):
        cls = ClassDecl(match.group(2), match.group(1) == "abstract", match.group(3) or "",
                        where, path)
        classes.append(cls)
        return cls
    if match := _TABLE_RE.match(text):
        file_name, record, kind, key = match.groups()
        if kind == "map" and not key:
            raise SchemaError(where, f"map table {file_name} names no key field")
        if kind == "list" and key:
            raise SchemaError(where, f"list table {file_name} has no key, found '{key}'")
        tables.append(TableDecl(file_name, record, kind, key or "", where))
        return None
    raise SchemaError(where, f"expected 'enum', 'class', 'abstract' or 'table', found '{text}'")


def _parse_field(text, where):
    match = _FIELD_RE.match(text)
    if not match:
        raise SchemaError(where, f"expected a field 'key type', found '{text}'")
    key, type_text = match.groups()
    type_match = _TYPE_RE.match(type_text)
    if not type_match:
        raise SchemaError(where, f"field '{key}': cannot read the type '{type_text}'")
    list_of, base, optional = type_match.groups()
    if list_of:
        return Field(key, FieldType(list_of, is_list=True), where)
    return Field(key, FieldType(base, optional=bool(optional)), where)


def load(schema_dir):
    schema_dir = Path(schema_dir)
    files = sorted(schema_dir.glob("*.schema"))
    if not files:
        raise SchemaError(schema_dir, "no *.schema files")
    enums, classes, tables = [], [], []
    for path in files:
        before = len(tables)
        parse_file(path, enums, classes, tables)
        if path.name != "tables.schema" and len(tables) != before:
            raise SchemaError(tables[before].where, "'table' lines belong in tables.schema only")
    if not any(path.name == "tables.schema" for path in files):
        raise SchemaError(schema_dir, "tables.schema is missing")
    schema = Schema(enums, classes, tables, files)
    _check(schema)
    return schema


def _check(schema):
    types = {}
    for decl in [*schema.enums, *schema.classes]:
        if decl.name in SCALARS:
            raise SchemaError(decl.where, f"'{decl.name}' is a scalar type name")
        if decl.name in types:
            raise SchemaError(decl.where,
                              f"duplicate type name '{decl.name}' (first at {types[decl.name].where})")
        types[decl.name] = decl
    for enum in schema.enums:
        _check_enum(enum)
    classes = {cls.name: cls for cls in schema.classes}
    for cls in schema.classes:
        _check_class(cls, types, classes)
    _check_type_ids(schema.classes)
    _check_tables(schema.tables, classes)


def _check_enum(enum):
    if not enum.members:
        raise SchemaError(enum.where, f"enum {enum.name} has no members")
    names, values = {}, {}
    for member in enum.members:
        if member.name in names:
            raise SchemaError(member.where, f"duplicate member '{member.name}' in enum {enum.name}")
        if member.value in values:
            raise SchemaError(member.where, f"enum {enum.name}: value {member.value} of "
                              f"'{member.name}' is already '{values[member.value]}'")
        if not -(1 << 31) <= member.value < (1 << 31):
            raise SchemaError(member.where, f"enum {enum.name}: {member.value} is not a 32-bit value")
        names[member.name] = member
        values[member.value] = member.name


def _check_class(cls, types, classes):
    if cls.base_name:
        base = classes.get(cls.base_name)
        if base is None:
            raise SchemaError(cls.where, f"class {cls.name}: unknown base class '{cls.base_name}'")
        if not base.abstract:
            raise SchemaError(cls.where, f"class {cls.name}: base {base.name} is not abstract")
        if cls.abstract:
            raise SchemaError(cls.where, f"abstract {cls.name} cannot derive from another class")
        cls.base = base
        base.subclasses.append(cls)
    if cls.abstract and cls.fields:
        raise SchemaError(cls.fields[0].where, f"abstract {cls.name} cannot have fields")
    keys, props = {}, {}
    for fld in cls.fields:
        _resolve_type(fld, types, cls)
        fld.prop = property_name(fld.key)
        if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", fld.prop):
            raise SchemaError(fld.where, f"field '{fld.key}' of {cls.name} gives the property "
                              f"'{fld.prop}', which is no identifier starting with a letter")
        if fld.key in keys:
            raise SchemaError(fld.where, f"duplicate field '{fld.key}' in class {cls.name}")
        if fld.prop in props:
            raise SchemaError(fld.where, f"fields '{props[fld.prop].key}' and '{fld.key}' of "
                              f"{cls.name} both give the property '{fld.prop}'")
        keys[fld.key] = fld
        props[fld.prop] = fld


def _resolve_type(fld, types, cls):
    ftype = fld.type
    if ftype.base in SCALARS:
        if ftype.optional and ftype.base not in OPTIONAL_SCALARS:
            raise SchemaError(fld.where, f"field '{fld.key}' of {cls.name}: only int, float and "
                              f"enum fields can be optional, not {ftype.base}")
        return
    decl = types.get(ftype.base)
    if decl is None:
        raise SchemaError(fld.where, f"field '{fld.key}' of {cls.name}: unknown type '{ftype.base}'")
    if isinstance(decl, Enum):
        ftype.enum = decl
        return
    ftype.cls = decl
    if ftype.optional:
        raise SchemaError(fld.where, f"field '{fld.key}' of {cls.name}: a class cannot be optional")
    if not ftype.is_list:
        raise SchemaError(fld.where, f"field '{fld.key}' of {cls.name}: a class is held only in a "
                          f"list (list<{ftype.base}>)")


def _check_type_ids(classes):
    seen = {}
    for cls in classes:
        if cls.abstract:
            if not cls.subclasses:
                raise SchemaError(cls.where, f"abstract {cls.name} has no subclasses")
            continue
        tid = type_id(cls.name)
        if tid in seen:
            raise SchemaError(cls.where, f"classes {seen[tid].name} and {cls.name} have the same "
                              f"type id {tid}; rename one")
        seen[tid] = cls


def _check_tables(tables, classes):
    if not tables:
        raise SchemaError("tables.schema", "declares no tables")
    files, records = {}, {}
    for table in tables:
        if table.file_name in files:
            raise SchemaError(table.where, f"duplicate table '{table.file_name}'")
        files[table.file_name] = table
        record = classes.get(table.record_name)
        if record is None:
            raise SchemaError(table.where,
                              f"table {table.file_name}: unknown record class '{table.record_name}'")
        if record.abstract:
            raise SchemaError(table.where, f"table {table.file_name}: {record.name} is abstract")
        if record.name in records:
            raise SchemaError(table.where, f"table {table.file_name}: {record.name} is already the "
                              f"record of {records[record.name].file_name}")
        records[record.name] = table
        table.record = record
        if table.kind == "map":
            key = next((f for f in record.fields if f.key == table.key), None)
            if key is None:
                raise SchemaError(table.where, f"table {table.file_name}: key field '{table.key}' "
                                  f"is missing from class {record.name}")
            if key.type.is_list or key.type.optional or not (
                    key.type.base in KEY_SCALARS or key.type.enum is not None):
                raise SchemaError(table.where, f"table {table.file_name}: key field '{table.key}' "
                                  "must be a required int, string or enum")
            table.key_field = key
