#!/usr/bin/python3
"""What a screen reader is told of one window of a running application, read over the AT-SPI bus.

atspi-walk.py --pid PID --window TITLE [--extents X Y WIDTH HEIGHT] [--notification WORDS]
              [--state-change STATE --source NAME] [--property-change PROPERTY --source NAME]
              [--patience SECONDS]
atspi-walk.py --pid PID --focus NAME [--patience SECONDS]

Waits (within the patience) for the application of that process to show a window of that name (at
those extents on the screen, which tell apart windows of one name) on the desktop, then prints each
element of the window on a line of JSON, in reading order: its depth, role, name, description,
states, actions and the names of the elements that label it. With --notification it first waits for a notification of those words to come
on screen, as Orca hears one, and prints that event first; with --state-change, for the element of
that name to tell that its state changed (expanded, say), as Orca hears the element it is on fold;
with --property-change, that one of its properties changed (its accessible-description, which Orca
speaks of the element it is on).
With --focus it waits for the element of that name to take the focus and prints, instead of a
window, that element and the elements holding it up to its window, the outermost first: what Orca
tells as the focus comes into them (a popup, which is no window the application lists, too).
"""
import argparse
import json
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402


def fail(message):
    print(json.dumps({'error': message}), flush=True)
    sys.exit(1)


def application_of(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            continue
    return None


def window_of(app, title, extents):
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        if window is None or window.get_name() != title:
            continue
        if extents is not None:
            box = Atspi.Component.get_extents(window, Atspi.CoordType.SCREEN)
            if [box.x, box.y, box.width, box.height] != extents:
                continue
        return window
    return None


def windows(app):
    shown = []
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        box = Atspi.Component.get_extents(window, Atspi.CoordType.SCREEN)
        shown.append('"%s" at %s' % (window.get_name(), [box.x, box.y, box.width, box.height]))
    return ', '.join(shown)


def described(element, depth, table=None):
    states = element.get_state_set()
    told = {
        'depth': depth,
        'role': element.get_role_name(),
        # The role's name as a screen reader says it ("button menu" for a push button's role).
        'spoken_role': element.get_localized_role_name(),
        'name': element.get_name() or '',
        'description': element.get_description() or '',
        'states': sorted(Atspi.StateType(kind).value_nick for kind in states.get_states()),
        'actions': [],
        # The names of the elements that label it, which a screen reader says for what it is.
        'labelled_by': [target.get_name() or '' for relation in element.get_relation_set()
                        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY
                        for target in (relation.get_target(index) for index in range(relation.get_n_targets()))
                        if target is not None],
    }
    interfaces = element.get_interfaces()
    if 'Action' in interfaces:
        told['actions'] = [Atspi.Action.get_action_name(element, index)
                           for index in range(Atspi.Action.get_n_actions(element))]
        # The key of each action, which a screen reader says as the element's shortcut.
        told['keys'] = [Atspi.Action.get_key_binding(element, index) or ''
                        for index in range(Atspi.Action.get_n_actions(element))]
    if 'Value' in interfaces:
        # How far a bar or a slider stands, which a screen reader says as its share of the range.
        told['value'] = [Atspi.Value.get_current_value(element), Atspi.Value.get_minimum_value(element),
                         Atspi.Value.get_maximum_value(element)]
    if 'Table' in interfaces:
        told['table'] = [Atspi.Table.get_n_rows(element), Atspi.Table.get_n_columns(element)]
    if table is not None:
        # As a screen reader finds a cell's heading: its column in the table, that column's header.
        column = Atspi.Table.get_column_at_index(table, element.get_index_in_parent())
        header = Atspi.Table.get_column_header(table, column) if column >= 0 else None
        told['column'] = column
        told['column_header'] = header.get_name() if header is not None else ''
    return told


def walk(element, depth, out, limit, table=None):
    if len(out) >= limit:
        fail('more than %d elements: the tree does not end' % limit)
    told = described(element, depth, table)
    out.append(told)
    for index in range(element.get_child_count()):
        child = element.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1, out, limit, element if 'table' in told else None)


def heard_event(kind, accepts, patience, sources=None):
    heard = []

    def on_event(event):
        source = event.source
        try:
            if accepts(event):
                told = {'event': event.type, 'role': source.get_role_name(), 'name': source.get_name(),
                        'detail': event.detail1}
                # What a text change carries: the characters put in or taken out.
                if isinstance(event.any_data, str):
                    told['text'] = event.any_data
                heard.append(told)
                if sources is not None:
                    sources.append(source)
                loop.quit()
        except GLib.Error:
            pass

    loop = GLib.MainLoop()
    listener = Atspi.EventListener.new(on_event)
    listener.register(kind)
    # The application is asked to act once the listener is registered, and again until heard.
    print(json.dumps({'listening': True}), flush=True)
    GLib.timeout_add(int(patience * 1000), loop.quit)
    loop.run()
    listener.deregister(kind)
    return heard


def heard_notification(words, patience):
    return heard_event('object:state-changed:showing',
                       lambda event: event.detail1 == 1 and event.source.get_role() == Atspi.Role.NOTIFICATION
                       and event.source.get_name() == words, patience)


def heard_state_change(state, name, patience):
    return heard_event('object:state-changed:' + state, lambda event: event.source.get_name() == name, patience)


def heard_property_change(prop, name, patience):
    return heard_event('object:property-change:' + prop, lambda event: event.source.get_name() == name, patience)


def heard_text_change(kind, name, patience):
    return heard_event('object:text-changed:' + kind, lambda event: event.source.get_name() == name, patience)


def heard_focus(name, patience):
    sources = []
    heard = heard_event('object:state-changed:focused', lambda event: event.detail1 == 1 and
                        event.source.get_name() == name, patience, sources)
    if not heard:
        fail('"%s" never took the focus' % name)
    print(json.dumps(heard[0]), flush=True)
    chain = []
    element = sources[0]
    while element is not None and element.get_role() != Atspi.Role.APPLICATION:
        chain.append(element)
        element = element.get_parent()
    for depth, holder in enumerate(reversed(chain)):
        print(json.dumps(described(holder, depth)), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--pid', type=int, required=True)
    parser.add_argument('--window')
    parser.add_argument('--focus')
    parser.add_argument('--extents', type=int, nargs=4)
    parser.add_argument('--notification')
    parser.add_argument('--state-change')
    parser.add_argument('--property-change')
    parser.add_argument('--text-change', choices=['insert', 'delete'])
    parser.add_argument('--source')
    parser.add_argument('--patience', type=float, default=60)
    parser.add_argument('--limit', type=int, default=4000)
    arguments = parser.parse_args()
    deadline = time.monotonic() + arguments.patience

    if arguments.focus is not None:
        heard_focus(arguments.focus, arguments.patience)
        return
    if arguments.window is None:
        fail('--window or --focus is needed')
    if arguments.notification is not None:
        heard = heard_notification(arguments.notification, arguments.patience)
        if not heard:
            fail('no notification "%s" came on screen' % arguments.notification)
        print(json.dumps(heard[0]), flush=True)
    elif arguments.property_change is not None:
        heard = heard_property_change(arguments.property_change, arguments.source, arguments.patience)
        if not heard:
            fail('"%s" never told that its %s changed' % (arguments.source, arguments.property_change))
        print(json.dumps(heard[0]), flush=True)
    elif arguments.text_change is not None:
        heard = heard_text_change(arguments.text_change, arguments.source, arguments.patience)
        if not heard:
            fail('"%s" never told that text was %s' % (arguments.source, arguments.text_change + 'ed'))
        print(json.dumps(heard[0]), flush=True)
    elif arguments.state_change is not None:
        heard = heard_state_change(arguments.state_change, arguments.source, arguments.patience)
        if not heard:
            fail('"%s" never told that it changed %s' % (arguments.source, arguments.state_change))
        print(json.dumps(heard[0]), flush=True)

    window = None
    while window is None:
        app = application_of(arguments.pid)
        window = window_of(app, arguments.window, arguments.extents) if app is not None else None
        if window is None:
            if time.monotonic() > deadline:
                fail('no window "%s" at %s of process %d on the desktop (its windows: %s)' %
                     (arguments.window, arguments.extents, arguments.pid, windows(app) if app else 'no application'))
            time.sleep(0.05)
    # An element the application removes while it is read (a fading picture, a row that leaves) is
    # gone from the bus under the walk: the window is read again, whole, until the patience ends.
    while True:
        elements = []
        try:
            walk(window, 0, elements, arguments.limit)
            break
        except GLib.Error as error:
            if time.monotonic() > deadline:
                fail('the window "%s" kept changing while it was read: %s' % (arguments.window, error.message))
            time.sleep(0.05)
    for element in elements:
        print(json.dumps(element), flush=True)


if __name__ == '__main__':
    main()
