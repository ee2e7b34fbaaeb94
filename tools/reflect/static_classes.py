"""Namespaces marked QUORVEL_STATIC_CLASS: each registers as a class without instances whose
static operations and properties are the free functions of its marked blocks
(`Common::Utils::GenMD5` gives scripts `Common.Utils.GenMD5(text)`, `Common::Utils::isEditor()`
gives `Common.Utils.isEditor`), by the property rule of member functions."""

from clang.cindex import AvailabilityKind, CursorKind

from model import (HIDDEN, SKIPPED_NAMESPACES, Direct, Operation, TypeModel,
                   annotations, qualified_name, script_name)

STATIC_CLASS = 'quorvel:static-class'


def tag_name(full):
    """The generated struct that stands for the namespace as the registry's C++ type."""
    return 'StaticClass_' + full.replace('::', '_')


def marker(block, collector):
    """The QUORVEL_STATIC_CLASS declaration of a namespace block of the layer's headers."""
    for c in block.get_children():
        if (c.kind == CursorKind.STRUCT_DECL and STATIC_CLASS in annotations(c)
                and collector.header_of(c)):
            return c
    return None


def marked_blocks(cursor, collector):
    """(block, marker) of every marked namespace block outside `detail` and `internal`."""
    for c in cursor.get_children():
        if c.kind == CursorKind.NAMESPACE and c.spelling and c.spelling not in SKIPPED_NAMESPACES:
            found = marker(c, collector)
            if found is not None:
                yield c, found
            yield from marked_blocks(c, collector)


def operation_functions(block):
    """The block's free functions that become static members: all but hidden functions,
    operators and deleted functions (function templates are not FUNCTION_DECLs). Extensions
    are members of the namespace too, besides operations of their first parameter."""
    for c in block.get_children():
        if (c.kind == CursorKind.FUNCTION_DECL and not c.spelling.startswith('operator')
                and HIDDEN not in annotations(c)
                and c.availability != AvailabilityKind.NOT_AVAILABLE):
            yield c


def collect(collector, cursor, used_static_classes):
    """The static classes of the translation unit, each in the header of its first marked
    block. A namespace named like a registered type, or like a static class of a layer this
    one uses, is an error in `collector.errors`."""
    models, functions, clashes = {}, {}, set()
    for block, found in marked_blocks(cursor, collector):
        full = qualified_name(block)
        if full in clashes:
            continue
        if full not in models:
            if full in collector.known or full in used_static_classes:
                collector.errors.append(
                    f"{collector.where(found)}: namespace '{full}' is marked "
                    'QUORVEL_STATIC_CLASS, but a registered type already has that name')
                clashes.add(full)
                continue
            script = '.'.join(script_name(p) for p in full.split('::'))
            models[full] = TypeModel(cpp=tag_name(full), full=full, script=script,
                                     name=script.rsplit('.', 1)[-1], category='Class',
                                     header=collector.header_of(found), namespace=True)
            functions[full] = []
        functions[full].extend(operation_functions(block))
    for full, model in models.items():
        collector.header = model.header
        by_name = {}
        for fn in functions[full]:
            by_name.setdefault((fn.spelling, True), []).append(fn)
            collector.need(fn)
        properties, setters = collector.add_properties(model, by_name, Direct(), full + '::')
        for prop in model.properties:
            prop.getter = f'{full}::{prop.getter}'
            prop.setter = prop.setter and f'{full}::{prop.setter}'
        for (name, _), group in by_name.items():
            if (name, True) in properties or (name, True) in setters:
                continue
            op = Operation(script_name(name), f'{full}::{name}', static=True)
            collector.add_overloads(op, group, op.member, Direct())
            if op.overloads:
                model.operations.append(op)
    return list(models.values())
