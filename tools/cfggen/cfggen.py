#!/usr/bin/env python3
"""Generates the C++ data model of the configuration tables from config/schema/*.schema.

  cfggen.py --schema-dir DIR --out-dir DIR           check the schema, write the files
  cfggen.py --schema-dir DIR --out-dir DIR --list    check the schema, print the file paths

Files whose content is unchanged are not rewritten, so a schema edit recompiles only what it
touches; files of the output folder that the schema no longer produces are removed. A schema
problem is printed as "file:line: message" and the exit status is 1.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import cpp_names  # noqa: E402
import emit  # noqa: E402
import schema as schema_module  # noqa: E402


def write_if_changed(path, text):
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schema-dir", required=True, type=Path)
    parser.add_argument("--out-dir", required=True, type=Path)
    parser.add_argument("--list", action="store_true", help="print the output paths only")
    args = parser.parse_args(argv)
    try:
        schema = schema_module.load(args.schema_dir)
        cpp_names.check(schema)
    except schema_module.SchemaError as error:
        print(f"cfggen: {error}", file=sys.stderr)
        return 1
    if args.list:
        print(";".join(str(args.out_dir / path) for path in emit.outputs(schema)), end="")
        return 0
    files = emit.generate(schema)
    for relative, text in files.items():
        write_if_changed(args.out_dir / relative, text)
    wanted = {(args.out_dir / relative).resolve() for relative in files}
    for stale in (args.out_dir / "cfg").rglob("*"):
        if stale.is_file() and stale.resolve() not in wanted:
            stale.unlink()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
