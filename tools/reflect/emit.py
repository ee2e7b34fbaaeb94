"""Turns the collected model into C++ registration code, one template per construct."""

import templates as T


def unit_name(include_path):
    return ''.join(ch if ch.isalnum() else '_' for ch in include_path.rsplit('.', 1)[0])


def params_text(overload):
    return ', '.join(T.PARAMETER.substitute(name=p.name, type=p.type) for p in overload.params)


def args_text(overload):
    return ', '.join(T.ARGUMENT.substitute(type=p.type, index=i)
                     for i, p in enumerate(overload.params))


def self_param(static):
    return 'void*' if static else 'void* self'


def member_target(cpp, static):
    return f'{cpp}::' if static else f'static_cast<{cpp}*>(self)->'


def overloads_text(op, call_prefix, static, first_argument=''):
    out = []
    for o in op.overloads:
        args = ', '.join(a for a in (first_argument, args_text(o), 'written' if o.out else '')
                         if a)
        call = f'{call_prefix}({args})'
        if o.out:
            body = (T.OUT_BODY_VOID if o.result == o.out else T.OUT_BODY).substitute(call=call)
            out.append(T.OVERLOAD_WITH_OUT.substitute(
                params=params_text(o), result=o.result, self_param=self_param(static),
                count=len(o.params), out=o.out, body=body))
        else:
            out.append(T.OVERLOAD.substitute(params=params_text(o), result=o.result,
                                             self_param=self_param(static),
                                             count=len(o.params), call=call))
    return ''.join(out)


def type_text(t):
    members = []
    if t.base:
        members.append(T.BASE.substitute(cpp=t.cpp, base=t.base))
    for i in t.interfaces:
        members.append(T.INTERFACE.substitute(cpp=t.cpp, interface=i))
    for f in t.fields:
        members.append(T.FIELD.substitute(
            list='staticFields' if f.static else 'fields',
            maker='MakeStaticField' if f.static else 'MakeField',
            cpp=t.cpp, member=f.member, name=f.name))
    for p in t.properties:
        # A static class's properties are free functions, which `getter` names in full.
        target = '' if t.namespace else member_target(t.cpp, p.static)
        setter = 'nullptr'
        if p.setter:
            setter = T.SETTER.substitute(self_param=self_param(p.static), target=target,
                                         setter=p.setter, type=p.setter_type)
        members.append(T.PROPERTY.substitute(
            list='staticProperties' if p.static else 'properties', name=p.name, type=p.type,
            self_param=self_param(p.static), target=target, getter=p.getter, setter=setter))
    for op in t.operations:
        # A static class's operations are free functions, which `member` names in full.
        call = op.member if t.namespace else member_target(t.cpp, op.static) + op.member
        members.append(T.OPERATION.substitute(
            list='staticOperations' if op.static else 'operations', name=op.name,
            overloads=overloads_text(op, call, op.static)))
    if t.constructors:
        members.append(T.CONSTRUCTORS.substitute(overloads=''.join(
            T.CONSTRUCTOR.substitute(params=params_text(o), cpp=t.cpp, count=len(o.params),
                                     args=args_text(o)) for o in t.constructors)))
    elif t.default_constructor:
        members.append(T.DEFAULT_CONSTRUCTOR.substitute(cpp=t.cpp))
    for name, member in t.enum_members:
        members.append(T.ENUM_MEMBER.substitute(name=name, cpp=t.cpp, member=member))
    return T.TYPE.substitute(cpp=t.cpp, full=t.full, script=t.script, name=t.name,
                             category=t.category, enclosing=t.enclosing,
                             members=''.join(members))


def extension_text(e):
    self_arg = f'static_cast<{e.target}*>(self)'
    if not e.first_is_pointer:
        self_arg = '*' + self_arg
    return T.EXTENSION.substitute(
        target=e.target, name=e.operation.name,
        overloads=overloads_text(e.operation, e.operation.member, False, self_arg))


def tags_text(static_classes):
    if not static_classes:
        return ''
    return T.TAGS.substitute(tags=''.join(T.TAG.substitute(full=s.full, tag=s.cpp)
                                          for s in static_classes))


def header_file(layer, header, includes, types, extensions, static_classes):
    """The unit of `header`; `includes` are the headers defining the types its members name."""
    return T.HEADER_FILE.substitute(
        layer=layer, header=header, unit=unit_name(header),
        includes=''.join(f'#include "{h}"\n' for h in includes if h != header),
        tags=tags_text(static_classes),
        types=''.join(type_text(t) for t in types + static_classes),
        extensions=''.join(extension_text(e) for e in extensions))


def register_files(layer, headers, deps):
    """register.h and register.cpp; `headers` are in registration order."""
    units = [unit_name(h) for h in headers]
    declarations = ''.join(f'void RegisterTypes_{u}(Registry& registry);\n'
                           f'void RegisterExtensions_{u}(Registry& registry);\n' for u in units)
    source = T.REGISTER_SOURCE.substitute(
        layer=layer,
        dep_includes=''.join(f'#include "reflect/{d}/register.h"\n' for d in deps),
        declarations=declarations,
        dep_calls=''.join(f'    Generated::{d}::RegisterGeneratedTypes(registry);\n'
                          for d in deps),
        type_calls=''.join(f'    RegisterTypes_{u}(registry);\n' for u in units),
        extension_calls=''.join(f'    RegisterExtensions_{u}(registry);\n' for u in units))
    return T.REGISTER_HEADER.substitute(layer=layer), source


def callback_shapes_file(layer, shapes):
    """callback_shapes.cpp: `shapes` maps each callback signature, in first-seen order, to the
    headers defining the types it names."""
    includes = sorted({h for headers in shapes.values() for h in headers})
    return T.CALLBACK_SHAPES_FILE.substitute(
        layer=layer, includes=''.join(f'#include "{h}"\n' for h in includes),
        shapes=''.join(T.CALLBACK_SHAPE.substitute(signature=s) for s in shapes))
