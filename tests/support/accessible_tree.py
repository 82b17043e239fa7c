#!/usr/bin/python3
"""Prints what a screen reader reads of one running program over the accessibility bus.

Usage: accessible_tree.py PROGRAM-NAME

Reads through libatspi, the library screen readers use, and prints one JSON object per accessible
object of the program: its name, role, description, states, the number of its value interface and
the text of its text interface, each where it has one. Prints nothing when the program is not on
the bus (yet): the caller asks again.
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Deep enough for any window of the program; a cycle in a broken tree cannot hold the reader.
MAX_DEPTH = 40


def reading(node):
    entry = {
        "name": node.get_name(),
        "role": node.get_role_name(),
        "description": node.get_description(),
        "states": sorted(state.value_nick for state in node.get_state_set().get_states()),
    }
    value = node.get_value_iface()
    if value is not None:
        entry["value"] = value.get_current_value()
    text = node.get_text_iface()
    if text is not None:
        entry["text"] = text.get_text(0, text.get_character_count())
    return entry


def walk(node, depth, out):
    if node is None or depth > MAX_DEPTH:
        return
    try:
        out.append(reading(node))
        children = [node.get_child_at_index(i) for i in range(node.get_child_count())]
    except GLib.Error:
        # The object went away while it was read.
        return
    for child in children:
        walk(child, depth + 1, out)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = []
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        program = desktop.get_child_at_index(index)
        if program is not None and program.get_name() == sys.argv[1]:
            walk(program, 0, out)
    for entry in out:
        print(json.dumps(entry))


if __name__ == "__main__":
    main()
