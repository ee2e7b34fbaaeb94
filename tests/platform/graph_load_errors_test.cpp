/*
 * Checks the exact text of the error raised for faulty graph documents. Each row of the table
 * pairs a document with the whole message expected for it, and a single parameterized test reads
 * the document through GraphTest::Load and compares what it throws. No machine is created and no
 * frame runs, so these faults have to be found while the document is read. Whoever rewords a
 * message in the reader has to change its row here too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "graph_harness.h"

namespace GraphTests {
namespace {

// One row of the table. Its pointers refer to string literals, which live as long as the program,
// so a row can be copied freely as a test parameter.
struct BadGraph {
    // Names the case in failure output and takes no part in the comparison.
    const char* what;
    // Kept to what the fault needs: "flow", "data" and "variables" are optional, so most rows
    // leave them out, while a document without "units" is an error in itself.
    const char* document;
    // The full text, not a fragment. It also fixes how the place of a fault is given: a fault
    // inside a unit carries id and kind, as in unit 'call' (Invoke); a repeated id or an unknown
    // kind carries the id alone; a connection to a unit that does not exist is given by its
    // position, as in flow[0].
    const char* message;
};

// The SetUp of GraphTest still makes a world and a hero for each row, although reading a document
// needs neither.
class GraphLoadErrorsTest : public GraphTest, public ::testing::WithParamInterface<BadGraph> {};

// Passes only if Load throws a std::runtime_error with the expected text. An exception of another
// type is not caught here and fails the test as well.
TEST_P(GraphLoadErrorsTest, FailsNamingTheGraphTheUnitAndTheName) {
    const BadGraph& c = GetParam();
    try {
        // Every row is read under this same name, which is why each expected message begins with
        // it.
        Load(c.document, "Bad (graphs/bad.json)");
        // Reached only when the faulty document was accepted.
        FAIL() << c.what << ": loaded";
    } catch (const std::runtime_error& error) {
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        EXPECT_EQ(std::string(error.what()), c.message) << c.what;
    }
}

// Gauge has a Hit with one argument and a Hit with none, so leaving out "arguments" is ambiguous
// and the message offers 1 or 0. Note has a single form, so asking for 3 arguments reports its
// count of 1. Both forms of Hit are instance operations, so "static": true finds none. The value
// 1e39 fits a double but exceeds the largest float, about 3.4e38, and is refused, not turned into
// infinity; 2.5 is likewise not cut down to an int. A control output leads to one input only, so a
// second connection from 'a.trigger' is an error.
INSTANTIATE_TEST_SUITE_P(
    Documents, GraphLoadErrorsTest,
    ::testing::Values(
        BadGraph{"not json", "{",
                 "Bad (graphs/bad.json): not valid JSON: "
                 "The JSON document has an improper structure: missing or "
                 "superfluous commas, braces, missing keys, etc."},
        BadGraph{"no units", "{}", "Bad (graphs/bad.json): 'units' must be an array of units"},
        BadGraph{"unknown member", R"({"units": [], "links": []})",
                 "Bad (graphs/bad.json): unknown member 'links' (variables, units, flow, data)"},
        BadGraph{"unknown unit kind", R"({"units": [{"id": "x", "unit": "Teleport"}]})",
                 "Bad (graphs/bad.json): unit 'x': unknown unit 'Teleport'"},
        BadGraph{"duplicate id",
                 R"({"units": [{"id": "x", "unit": "OnStart"}, {"id": "x", "unit": "OnStart"}]})",
                 "Bad (graphs/bad.json): unit 'x': the id is used twice"},
        BadGraph{"unknown type",
                 R"({"units": [{"id": "call", "unit": "Invoke", "type": "Fixture::Nothing",
                     "member": "Hit"}]})",
                 "Bad (graphs/bad.json): unit 'call' (Invoke): unknown type 'Fixture::Nothing'"},
        BadGraph{"unknown operation",
                 R"({"units": [{"id": "call", "unit": "Invoke", "type": "Fixture::Gauge",
                     "member": "Explode"}]})",
                 "Bad (graphs/bad.json): unit 'call' (Invoke): unknown operation 'Explode' of "
                 "Fixture::Gauge"},
        BadGraph{"unknown static operation",
                 R"({"units": [{"id": "call", "unit": "Invoke", "type": "Fixture::Gauge",
                     "member": "Hit", "static": true}]})",
                 "Bad (graphs/bad.json): unit 'call' (Invoke): unknown static operation 'Hit' "
                 "of Fixture::Gauge"},
        BadGraph{"ambiguous overload",
                 R"({"units": [{"id": "call", "unit": "Invoke", "type": "Fixture::Gauge",
                     "member": "Hit"}]})",
                 "Bad (graphs/bad.json): unit 'call' (Invoke): operation 'Hit' of "
                 "Fixture::Gauge has several overloads: give \"arguments\" (1 or 0)"},
        BadGraph{"no overload of that count",
                 R"({"units": [{"id": "call", "unit": "Invoke", "type": "Fixture::Gauge",
                     "member": "Note", "arguments": 3}]})",
                 "Bad (graphs/bad.json): unit 'call' (Invoke): operation 'Note' of "
                 "Fixture::Gauge takes 1 arguments, not 3"},
        BadGraph{"unknown property",
                 R"({"units": [{"id": "get", "unit": "GetMember", "type": "Fixture::Gauge",
                     "member": "speed"}]})",
                 "Bad (graphs/bad.json): unit 'get' (GetMember): unknown property or field "
                 "'speed' of Fixture::Gauge"},
        BadGraph{"unknown graph variable",
                 R"({"units": [{"id": "get", "unit": "GetVariable", "name": "lives"}]})",
                 "Bad (graphs/bad.json): unit 'get' (GetVariable): unknown graph variable "
                 "'lives'"},
        BadGraph{"unknown variable type",
                 R"({"variables": [{"name": "n", "type": "integer"}], "units": []})",
                 "Bad (graphs/bad.json): variables[0] 'n': variable 'n': unknown type "
                 "'integer' (any, bool, int, float, string or object)"},
        BadGraph{"variable value of the wrong type",
                 R"({"variables": [{"name": "n", "type": "int", "value": "three"}],
                     "units": []})",
                 "Bad (graphs/bad.json): variables[0] 'n': variable 'n' is int; it cannot "
                 "hold three"},
        BadGraph{"float variable beyond the float range",
                 R"({"variables": [{"name": "f", "type": "float", "value": 1e39}],
                     "units": []})",
                 "Bad (graphs/bad.json): variables[0] 'f': variable 'f' is float; it cannot "
                 "hold 1e+39"},
        BadGraph{"float literal beyond the float range",
                 R"({"units": [{"id": "lit", "unit": "Literal", "type": "float",
                     "value": 1e39}]})",
                 "Bad (graphs/bad.json): unit 'lit' (Literal): the value does not fit the type "
                 "'float'"},
        BadGraph{"literal of the wrong type",
                 R"({"units": [{"id": "lit", "unit": "Literal", "type": "int", "value": 2.5}]})",
                 "Bad (graphs/bad.json): unit 'lit' (Literal): the value does not fit the type "
                 "'int'"},
        BadGraph{"input literal of the wrong type",
                 R"({"units": [{"id": "call", "unit": "Invoke", "type": "Fixture::Gauge",
                     "member": "Note", "inputs": {"text": 5}}]})",
                 "Bad (graphs/bad.json): unit 'call' (Invoke): input 'text' takes string, not "
                 "int"},
        BadGraph{"unknown input",
                 R"({"units": [{"id": "call", "unit": "Invoke", "type": "Fixture::Gauge",
                     "member": "Note", "inputs": {"txt": "a"}}]})",
                 "Bad (graphs/bad.json): unit 'call' (Invoke): no value input 'txt'"},
        BadGraph{"connection of the wrong type",
                 R"({"units": [{"id": "lit", "unit": "Literal", "value": "ten"},
                     {"id": "wait", "unit": "WaitSeconds"}],
                     "data": [["lit.value", "wait.seconds"]]})",
                 "Bad (graphs/bad.json): unit 'wait' (WaitSeconds): input 'seconds' takes "
                 "float, but 'lit.value' gives string"},
        BadGraph{"instance of another type",
                 R"({"units": [{"id": "spawn", "unit": "Invoke", "type": "Fixture::Gauge",
                     "member": "Spawn"},
                     {"id": "hit", "unit": "Invoke", "type": "Fixture::Gauge", "member": "Hit",
                     "arguments": 0}],
                     "data": [["spawn.result", "hit.target"]]})",
                 "Bad (graphs/bad.json): unit 'hit' (Invoke): input 'target' takes "
                 "Fixture::Gauge, but 'spawn.result' gives Platform::Entity"},
        BadGraph{
            "unknown unit in a connection",
            R"({"units": [{"id": "a", "unit": "OnStart"}], "flow": [["a.trigger", "b.enter"]]})",
            "Bad (graphs/bad.json): flow[0]: no unit 'b'"},
        BadGraph{"unknown control port",
                 R"({"units": [{"id": "a", "unit": "OnStart"}, {"id": "b", "unit": "Branch"}],
                     "flow": [["a.trigger", "b.go"]]})",
                 "Bad (graphs/bad.json): unit 'b' (Branch): no control input 'go'"},
        BadGraph{"output connected twice",
                 R"({"units": [{"id": "a", "unit": "OnStart"}, {"id": "b", "unit": "Branch"},
                     {"id": "c", "unit": "Branch"}],
                     "flow": [["a.trigger", "b.enter"], ["a.trigger", "c.enter"]]})",
                 "Bad (graphs/bad.json): unit 'a' (OnStart): control output 'trigger' is "
                 "connected twice"},
        BadGraph{"read-only member",
                 R"({"units": [{"id": "set", "unit": "SetMember", "type": "Platform::Entity",
                     "member": "activeInHierarchy"}]})",
                 "Bad (graphs/bad.json): unit 'set' (SetMember): 'activeInHierarchy' of "
                 "Platform::Entity is read-only"},
        BadGraph{"missing event name", R"({"units": [{"id": "ev", "unit": "OnCustomEvent"}]})",
                 "Bad (graphs/bad.json): unit 'ev' (OnCustomEvent): needs a string 'name'"}));

}  // namespace
}  // namespace GraphTests
