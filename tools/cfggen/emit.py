"""Writes the C++ of the data model: one text template per construct (templates.py).

Outputs, relative to the output folder (generated/config):
  cfg/enums.h, cfg/enums.cpp          the enumerations and their member-name tables
  cfg/<ns>/<class>.h                  one header per record or bean class
  cfg/<schema file>.cpp               the classes that schema file declares
  cfg/<table>.h, cfg/tables.h         the table classes and the registry cfg::Tables
  cfg/tables.cpp                      their construction
  cfg/property_table.cpp              ReadProperty / PropertyNames for scripts
"""

from cpp_names import (class_ref, element_type, enum_ref, field_type, header_path, ident,
                       key_type, member, namespace, param, param_type, passed_by_reference,
                       table_header_path, type_words, uses_arena)
from schema import FieldType, type_id
import templates as T
# The all-fields constructor's arena parameter: field parameters never hold an underscore.
ARENA_PARAM = "storage_arena"


def outputs(schema):
    """Every file the generator writes, relative to the output folder."""
    paths = ["cfg/enums.h", "cfg/enums.cpp", "cfg/tables.h", "cfg/tables.cpp",
             "cfg/property_table.cpp"]
    paths += [header_path(cls) for cls in schema.classes]
    paths += [f"cfg/{path.stem}.cpp" for path in schema.files if _classes_of(schema, path)]
    paths += [table_header_path(table) for table in schema.tables]
    return paths


def generate(schema):
    files = {"cfg/enums.h": enums_header(schema), "cfg/enums.cpp": enums_source(schema)}
    for cls in schema.classes:
        files[header_path(cls)] = class_header(cls)
    for path in schema.files:
        classes = _classes_of(schema, path)
        if classes:
            files[f"cfg/{path.stem}.cpp"] = classes_source(path.name, classes)
    for table in schema.tables:
        files[table_header_path(table)] = table_header(table)
    files["cfg/tables.h"] = registry_header(schema)
    files["cfg/tables.cpp"] = registry_source(schema)
    files["cfg/property_table.cpp"] = property_table_source(schema)
    return files


def _classes_of(schema, path):
    return [cls for cls in schema.classes if cls.source == path]


def _quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _string_array(name, texts):
    items = ", ".join(_quote(text) for text in texts)
    return f"constexpr std::array<std::string_view, {len(texts)}> {name} = {{{items}}};\n"


# ---- enumerations -------------------------------------------------------------------------


def enums_header(schema):
    enums = "".join(T.ENUM.substitute(
        name=ident(enum.name),
        members="".join(T.ENUM_MEMBER.substitute(name=ident(m.name), value=m.value)
                        for m in enum.members)) for enum in schema.enums)
    names = "".join(T.ENUM_NAME_DECLARATION.substitute(name=ident(enum.name))
                    for enum in schema.enums)
    return T.ENUMS_HEADER.substitute(enums=enums, name_functions=names)


def enums_source(schema):
    functions = "".join(T.ENUM_NAME.substitute(
        name=ident(enum.name),
        cases="".join(T.ENUM_NAME_CASE.substitute(name=ident(enum.name), member=ident(m.name),
                                                  text=_quote(m.name)) for m in enum.members))
        for enum in schema.enums)
    return T.ENUMS_SOURCE.substitute(functions=functions)


# ---- record and bean classes --------------------------------------------------------------


def _includes_of(cls):
    std = {"<cstdint>", "<string>"}
    local = {'"config/runtime/arena.h"', '"config/runtime/record.h"'}
    if cls.base is not None:
        local.add(f'"config/{header_path(cls.base)}"')
    for fld in cls.fields:
        ftype = fld.type
        if ftype.is_list:
            std.add("<span>")
            local.add('"config/runtime/list.h"')
        if ftype.base == "string":
            std.add("<string_view>")
        if ftype.optional:
            std.add("<optional>")
        if ftype.enum is not None:
            local.add('"config/cfg/enums.h"')
        if ftype.cls is not None:
            local.add(f'"config/{header_path(ftype.cls)}"')
    return ("".join(f"#include {name}\n" for name in sorted(std)) + "\n" +
            "".join(f"#include {name}\n" for name in sorted(local)))


def _accessor(fld):
    template = T.ACCESSOR_BY_REFERENCE if passed_by_reference(fld.type) else T.ACCESSOR_BY_VALUE
    return template.substitute(type=field_type(fld.type), prop=fld.prop, member=member(fld))


def class_header(cls):
    name = ident(cls.short)
    body = _abstract_body(cls, name) if cls.abstract else _concrete_body(cls, name)
    return T.CLASS_HEADER.substitute(includes=_includes_of(cls), namespace=namespace(cls),
                                     body=body)


def _declared(cls):
    """The fields in the order their members are declared: widest alignment first, so that
    records (which a big table holds by the hundred thousand) carry no padding between
    members; schema order within each group."""
    def rank(fld):
        ftype = fld.type
        if ftype.is_list or ftype.base == "string":
            return 0  # views: 8-byte aligned
        if ftype.base == "bool" and not ftype.optional:
            return 2
        return 1  # 4-byte numbers and enums, optional or not
    return sorted(cls.fields, key=rank)


def _abstract_body(cls, name):
    return T.ABSTRACT_BODY.substitute(schema_name=cls.name, name=name, short=cls.short,
                                      subclasses=", ".join(sub.short for sub in cls.subclasses))


def _constructor_params(cls):
    params = [f"{param_type(f.type)} {param(f)}" for f in cls.fields]
    if uses_arena(cls):
        params.insert(0, f"::cfg::Arena& {ARENA_PARAM}")
    return params


def _concrete_body(cls, name):
    params = _constructor_params(cls)
    accessors = "".join(_accessor(fld) for fld in cls.fields)
    members = "".join(T.MEMBER.substitute(type=field_type(f.type), member=member(f))
                      for f in _declared(cls))
    return T.CONCRETE_BODY.substitute(
        schema_name=cls.name, name=name, short=cls.short, type_id=type_id(cls.name),
        base=class_ref(cls.base) if cls.base is not None else "::cfg::Record",
        virtual=" override" if cls.base is not None else "",
        arena_note=T.ARENA_NOTE.substitute(arena=ARENA_PARAM) if uses_arena(cls) else "",
        explicit="explicit " if len(params) == 1 else "", params=", ".join(params),
        accessors=accessors + ("\n" if cls.fields else ""),
        members=("\nprivate:\n" + members) if cls.fields else "")


def _element_reader(ftype, var):
    """A C++ expression that reads one stored value (a list's element) from element `var`."""
    expected = _quote(type_words(_single(ftype)))
    if ftype.enum is not None:
        return f"json::ToEnum<{enum_ref(ftype.enum)}>({var}, {expected})"
    if ftype.cls is not None:
        return f"{class_ref(ftype.cls)}::Deserialize{ftype.cls.short}({var}, arena)"
    return {"int": f"json::ToInt({var}, {expected})", "float": f"json::ToFloat({var}, {expected})",
            "bool": f"json::ToBool({var})", "string": f"arena.Copy(json::ToText({var}))"}[ftype.base]


def _single(ftype):
    """The type of one element of a list field (or the field itself)."""
    return FieldType(ftype.base, optional=ftype.optional, enum=ftype.enum, cls=ftype.cls)


def _read_statement(fld, index):
    ftype = fld.type
    expected = _quote(type_words(ftype))
    if ftype.is_list:
        inner = _element_reader(ftype, "e")
        if ftype.cls is not None:
            to_list = f"json::ToRecordList<{class_ref(ftype.cls)}>"
        else:
            to_list = f"json::ToList<{element_type(ftype)}>"
        read = (f"[&](const ::simdjson::dom::element& v) {{ return {to_list}("
                f"v, arena, [&](const ::simdjson::dom::element& e) {{ return {inner}; }}); }}")
    else:
        capture = "&" if ftype.base == "string" else ""
        read = (f"[{capture}](const ::simdjson::dom::element& v) {{ "
                f"return {_element_reader(ftype, 'v')}; }}")
    if ftype.optional and not ftype.is_list:
        return T.OPTIONAL_READ.substitute(member=member(fld), type=element_type(ftype),
                                          index=index, expected=expected, read=read)
    return T.REQUIRED_READ.substitute(member=member(fld), index=index, expected=expected,
                                      read=read)


def _stored(fld):
    """How the all-fields constructor stores a parameter: texts and lists copied."""
    ftype = fld.type
    if ftype.is_list and ftype.cls is not None:
        return f"::cfg::CopyRecordList<{class_ref(ftype.cls)}>({ARENA_PARAM}, {param(fld)})"
    if ftype.is_list:
        return f"::cfg::CopyList<{element_type(ftype)}>({ARENA_PARAM}, {param(fld)})"
    if ftype.base == "string":
        return f"{ARENA_PARAM}.Copy({param(fld)})"
    return param(fld)


def _bean_lists(cls):
    return [f for f in cls.fields if f.type.cls is not None]


def _walk(cls, operation, argument, parameter_type):
    beans = _bean_lists(cls)
    used = beans or cls.base is not None
    body = []
    if cls.base is not None:
        body.append(T.WALK_BASE.substitute(base=class_ref(cls.base), operation=operation,
                                           argument=argument))
    body += [T.WALK_BEANS.substitute(member=member(fld), operation=operation, argument=argument)
             for fld in beans]
    return T.WALK.substitute(name=ident(cls.short), operation=operation,
                             parameter_type=parameter_type,
                             argument=" " + argument if used else "", body="".join(body))


def _concrete_source(cls):
    keys = f"k{cls.short}Keys"
    props = f"k{cls.short}Properties"
    inits = ", ".join(f"{member(f)}({_stored(f)})" for f in _declared(cls))
    return T.CONCRETE_SOURCE.substitute(
        name=ident(cls.short), short=cls.short, count=len(cls.fields),
        keys=_string_array(keys, [f.key for f in cls.fields]), keys_name=keys,
        props=_string_array(props, [f.prop for f in cls.fields]), props_name=props,
        arena=" arena" if uses_arena(cls) else "",
        reads="".join(_read_statement(fld, i) for i, fld in enumerate(cls.fields)),
        params=", ".join(_constructor_params(cls)),
        inits=f"\n    : {inits}" if inits else "",
        translate=_walk(cls, "TranslateText", "translator", "::cfg::Translator"),
        values="".join(", " + member(f) for f in cls.fields))


def _abstract_source(cls):
    return T.ABSTRACT_SOURCE.substitute(
        name=ident(cls.short), short=cls.short,
        expected=_quote("a string naming one of " + ", ".join(s.short for s in cls.subclasses)),
        branches="".join(T.SUBCLASS_BRANCH.substitute(text=_quote(sub.short),
                                                      subclass=class_ref(sub))
                         for sub in cls.subclasses))


def classes_source(schema_file, classes):
    includes = sorted({f'#include "config/{header_path(cls)}"\n' for cls in classes} |
                      {f'#include "config/{header_path(sub)}"\n'
                       for cls in classes if cls.abstract for sub in cls.subclasses})
    blocks = "".join(T.NAMESPACE_BLOCK.substitute(
        namespace=namespace(cls),
        body=_abstract_source(cls) if cls.abstract else _concrete_source(cls))
        for cls in classes)
    return T.CLASSES_SOURCE.substitute(schema_file=schema_file, includes="".join(includes),
                                       classes=blocks)


# ---- tables and the registry ---------------------------------------------------------------


def table_header(table):
    record = class_ref(table.record)
    if table.kind == "map":
        base = f"::cfg::MapTable<{key_type(table)}, {record}>"
        what = f"{table.record.name} records keyed by {table.key_field.prop}"
        fails = "SerializationException or DuplicateKeyException"
        key = T.TABLE_KEY_OF.substitute(key=key_type(table), record=record,
                                        prop=table.key_field.prop)
    else:
        base = f"::cfg::ListTable<{record}>"
        what = f"{table.record.name} records in file order, without a key"
        fails = "SerializationException"
        key = ""
    return T.TABLE_HEADER.substitute(record_header=header_path(table.record),
                                     table=table.file_name, what=what, base=base, fails=fails,
                                     key_of=key)


def registry_header(schema):
    # The registry header brings the whole data model, beans and subclasses included.
    includes = sorted({f'#include "config/{table_header_path(t)}"\n' for t in schema.tables} |
                      {f'#include "config/{header_path(cls)}"\n' for cls in schema.classes})

    def each(template):
        return "".join(template.substitute(table=t.file_name) for t in schema.tables)

    return T.REGISTRY_HEADER.substitute(
        includes="".join(includes), count=len(schema.tables), names=each(T.REGISTRY_FILE_NAME),
        accessors=each(T.REGISTRY_ACCESSOR), visits=each(T.REGISTRY_VISIT),
        members=each(T.REGISTRY_MEMBER))


def registry_source(schema):
    constructors = []
    for t in schema.tables:
        if t.kind == "map":
            constructors.append(T.MAP_TABLE_CONSTRUCTOR.substitute(
                table=t.file_name, key=key_type(t), record=class_ref(t.record),
                key_prop=t.key_field.prop))
        else:
            constructors.append(T.LIST_TABLE_CONSTRUCTOR.substitute(
                table=t.file_name, record=class_ref(t.record)))
    return T.REGISTRY_SOURCE.substitute(
        constructors="".join(constructors),
        builds="".join(T.TABLE_BUILD.substitute(table=t.file_name) for t in schema.tables),
        all="".join(T.TABLE_ENTRY.substitute(table=t.file_name) for t in schema.tables))


# ---- the property table --------------------------------------------------------------------


def property_table_source(schema):
    concrete = [cls for cls in schema.classes if not cls.abstract]
    readers, entries, cases = [], [], []
    for i, cls in enumerate(concrete):
        tag = cls.name.replace(".", "_")
        body = T.NO_PROPERTIES
        if cls.fields:
            body = T.PROPERTY_SWITCH.substitute(
                record=class_ref(cls), cases="".join(T.PROPERTY_CASE.substitute(index=k, prop=f.prop)
                                                     for k, f in enumerate(cls.fields)))
        readers.append(T.PROPERTY_READER.substitute(
            names=_string_array(f"k{tag}Names", [f.prop for f in cls.fields]), tag=tag, body=body))
        entries.append(T.CLASS_ENTRY.substitute(record=class_ref(cls), schema_name=_quote(cls.name),
                                                type_id=type_id(cls.name), tag=tag))
        cases.append(T.CLASS_CASE.substitute(type_id=type_id(cls.name), index=i))
    includes = sorted({f'#include "config/{header_path(cls)}"\n' for cls in concrete})
    return T.PROPERTY_TABLE_SOURCE.substitute(includes="".join(includes), readers="".join(readers),
                                              entries="".join(entries), cases="".join(cases))
