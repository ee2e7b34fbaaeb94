"""Checks that cfggen rejects bad schemas with the file and line at fault."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import cpp_names  # noqa: E402
import schema  # noqa: E402

GOOD_TABLES = "table cfg_a a map id\n"
GOOD = "enum Kind\n  one = 1\n  and = 2\nclass a\n  id int\n  kind Kind?\n"

CASES = [
    # (tables.schema, other.schema, line of other.schema at fault or 0 for tables.schema, text)
    (GOOD_TABLES, "class a\n  id int\n  kind Knd\n", 3, "unknown type 'Knd'"),
    (GOOD_TABLES, GOOD + "class a\n  id int\n", 7, "duplicate type name 'a'"),
    (GOOD_TABLES, "class a\n  id int\n  id string\n", 3, "duplicate field 'id'"),
    (GOOD_TABLES, "class a\n  a_b int\n  aB int\n  id int\n", 3, "both give the property 'AB'"),
    ("table cfg_a a map key\n", GOOD, 0, "key field 'key' is missing from class a"),
    ("table cfg_a a map kind\n", GOOD, 0, "must be a required int, string or enum"),
    ("table cfg_a b map id\n", GOOD, 0, "unknown record class 'b'"),
    (GOOD_TABLES, "enum Kind\n  one = 1\n  two = 1\nclass a\n  id int\n", 3, "value 1"),
    (GOOD_TABLES, "class a\n  id int\n  name string?\n", 3, "only int, float and enum"),
    (GOOD_TABLES, "class a\n  id int\n  b b\nclass b\n  x int\n", 3, "held only in a list"),
    (GOOD_TABLES, "class a\n  id int\nclass b : a\n  x int\n", 3, "is not abstract"),
    (GOOD_TABLES, "abstract e\nclass a\n  id int\n", 1, "has no subclasses"),
    (GOOD_TABLES, "class a\n  id int\n  ToString int\n", 3, "clashes with a generated member"),
    (GOOD_TABLES, "class a\n  id int\n  9lives int\n", 3, "no identifier"),
    (GOOD_TABLES, "class a\n  id int\ntable cfg_b a list\n", 3, "tables.schema only"),
    (GOOD_TABLES, "class a\n  id list<int\n", 2, "cannot read the type"),
]


def load(tables_text, other_text):
    folder = Path(tempfile.mkdtemp())
    (folder / "tables.schema").write_text(tables_text)
    (folder / "other.schema").write_text(other_text)
    loaded = schema.load(folder)
    cpp_names.check(loaded)
    return folder, loaded


class SchemaErrors(unittest.TestCase):
    def test_bad_schemas_name_file_and_line(self):
        for tables_text, other_text, line, text in CASES:
            with self.subTest(text=text):
                with self.assertRaises(schema.SchemaError) as caught:
                    load(tables_text, other_text)
                where = f"other.schema:{line}:" if line else "tables.schema:1:"
                self.assertIn(where, str(caught.exception))
                self.assertIn(text, str(caught.exception))

    def test_good_schema_renames_reserved_words_for_cpp_only(self):
        _, loaded = load(GOOD_TABLES, GOOD)
        kind = loaded.enums[0]
        self.assertEqual([m.name for m in kind.members], ["one", "and"])
        self.assertEqual(cpp_names.ident("and"), "and_")
        self.assertEqual(loaded.classes[0].fields[1].prop, "Kind")

    def test_property_names_and_type_ids(self):
        self.assertEqual(schema.property_name("role_max_lv"), "RoleMaxLv")
        self.assertEqual(schema.property_name("num_1"), "Num1")
        self.assertEqual(schema.property_name("IsDurative"), "IsDurative")
        self.assertEqual(schema.type_id("item"), 3242771)
        self.assertEqual(schema.type_id("com.BuffAttr"), -645975343)


if __name__ == "__main__":
    unittest.main()
