#!/usr/bin/python3
"""Reads one running program over the accessibility bus as a screen reader does, through libatspi.

Usage: accessible_tree.py PROGRAM-NAME
       accessible_tree.py PROGRAM-NAME OBJECT-NAME NUMBER
       accessible_tree.py PROGRAM-NAME OBJECT-NAME --do ACTION

The first form prints one JSON object per accessible object of the program: its name, role,
description, states, the names of its actions, the number of its value interface with its bounds
and the text of its text interface, each where it has one. It prints nothing while the program is
not on the bus: the caller asks again.
The second form sets the value of the program's object of that name to the number, as a screen
reader's user moves a slider, waits for the object to announce that its description changed, and
prints {"heard": the description then read}; it fails when no announcement comes.
The third form does the object's action of that name (compared without regard to case), as a
screen reader's user presses a button, and waits and prints what it heard as the second form does.
"""

import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Deep enough for any window of the program; a cycle in a broken tree cannot hold the reader.
MAX_DEPTH = 40
# A program announces a change at once; the bound is for a machine busy with builds.
EVENT_BOUND_S = 60


def reading(node):
    entry = {
        "name": node.get_name(),
        "role": node.get_role_name(),
        "description": node.get_description(),
        "states": sorted(state.value_nick for state in node.get_state_set().get_states()),
    }
    interfaces = node.get_interfaces()
    if "Action" in interfaces:
        entry["actions"] = [
            Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))
        ]
    if "Value" in interfaces:
        entry["value"] = Atspi.Value.get_current_value(node)
        entry["minimum"] = Atspi.Value.get_minimum_value(node)
        entry["maximum"] = Atspi.Value.get_maximum_value(node)
    if "Text" in interfaces:
        entry["text"] = Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
    return entry


def walk(node, depth, out):
    if node is None or depth > MAX_DEPTH:
        return
    try:
        out.append((node, reading(node)))
        children = [node.get_child_at_index(i) for i in range(node.get_child_count())]
    except GLib.Error:
        # The object went away while it was read.
        return
    for child in children:
        walk(child, depth + 1, out)


def objects_of(program_name):
    """Every object of the program, each with what it reads."""
    out = []
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        program = desktop.get_child_at_index(index)
        if program is not None and program.get_name() == program_name:
            walk(program, 0, out)
    return out


def heard_after(name, node, act, refusal):
    """Does `act` on the node and returns the description read when the object says it changed."""
    heard = []
    loop = GLib.MainLoop()

    def changed(event):
        if event.source.get_name() == name and not heard:
            heard.append(event.source.get_description())
            loop.quit()

    listener = Atspi.EventListener.new(changed)
    listener.register("object:property-change:accessible-description")
    if not act(node):
        sys.exit(refusal)
    # The event may have come while the object acted.
    if not heard:
        GLib.timeout_add_seconds(EVENT_BOUND_S, loop.quit)
        loop.run()
    listener.deregister("object:property-change:accessible-description")
    if not heard:
        sys.exit(f"{name} never said that its description changed")
    return heard[0]


def set_value(objects, name, number):
    """Sets the value and returns the description read when the object says it changed."""
    node = next((node for node, entry in objects if entry["name"] == name and "value" in entry), None)
    if node is None:
        sys.exit(f"no object {name} with a value")
    return heard_after(
        name, node, lambda node: Atspi.Value.set_current_value(node, number), f"{name} refused the value {number}"
    )


def do_action(objects, name, action):
    """Does the action and returns the description read when the object says it changed."""
    for node, entry in objects:
        names = [known.lower() for known in entry.get("actions", [])]
        if entry["name"] == name and action.lower() in names:
            index = names.index(action.lower())
            return heard_after(
                name, node, lambda node: Atspi.Action.do_action(node, index), f"{name} refused the action {action}"
            )
    sys.exit(f"no object {name} with the action {action}")


def main():
    if len(sys.argv) not in (2, 4, 5) or (len(sys.argv) == 5 and sys.argv[3] != "--do"):
        sys.exit(__doc__)
    objects = objects_of(sys.argv[1])
    if len(sys.argv) == 5:
        print(json.dumps({"heard": do_action(objects, sys.argv[2], sys.argv[4])}))
        return
    if len(sys.argv) == 4:
        print(json.dumps({"heard": set_value(objects, sys.argv[2], float(sys.argv[3]))}))
        return
    for _, entry in objects:
        print(json.dumps(entry))


if __name__ == "__main__":
    main()
