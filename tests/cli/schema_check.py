#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks zmconf-cli's JSON lines against its published schema.

    schema_check.py SCHEMA [DEFINITION] < lines

Every non-empty line of standard input is one JSON document; it is checked
against $defs/DEFINITION of SCHEMA (against the whole schema without one).
Each fault is printed as "line N: PATH: MESSAGE". Exit status: 0 when every
line is valid, 1 when a line is not, 2 when the schema itself cannot be used.
    schema_check.py SCHEMA --self
only checks the schema against its metaschema.
"""
import json
import sys

try:
    import jsonschema
except ImportError as e:
    print(f"jsonschema is missing: {e}", file=sys.stderr)
    sys.exit(2)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        with open(sys.argv[1], encoding="utf-8") as f:
            root = json.load(f)
        jsonschema.Draft202012Validator.check_schema(root)
    except (OSError, ValueError, jsonschema.SchemaError) as e:
        print(f"the schema cannot be used: {e}", file=sys.stderr)
        return 2
    definition = sys.argv[2] if len(sys.argv) > 2 else ""
    if definition == "--self":
        return 0
    if definition:
        if definition not in root.get("$defs", {}):
            print(f"the schema has no definition {definition}", file=sys.stderr)
            return 2
        # The one definition, with every definition its references reach.
        schema = {"$schema": root.get("$schema"), "$defs": root["$defs"], "$ref": "#/$defs/" + definition}
    else:
        schema = root
    validator = jsonschema.Draft202012Validator(schema)
    faults = 0
    for number, line in enumerate(sys.stdin.buffer.read().split(b"\n"), 1):
        if not line.strip():
            continue
        try:
            document = json.loads(line)
        except ValueError as e:
            print(f"line {number}: not JSON: {e}")
            faults += 1
            continue
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path)):
            print(f"line {number}: {error.json_path}: {error.message}")
            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
