'''A desktop portal with global shortcuts, for the tests: a python-dbusmock
template (python3 -m dbusmock --template tests/wayland/portal_mock.py).

It answers as the real portal does: CreateSession and BindShortcuts return a
request object under /org/freedesktop/portal/desktop/request/SENDER/TOKEN and
answer later with its Response signal; a session is an object with Close.
The test steers it over the mock interface: SetBindAnswer (the response code
of later binds and the triggers the "desktop" gives instead of the ones asked
for), Press (Activated and Deactivated for a shortcut id of the session bound
last), Change (ShortcutsChanged for that session, as when the user gives a
shortcut another key in the desktop's settings), Bound (what that bind asked
for) and Sessions (how many sessions were made, and how many are still open).
'''

import dbus
import dbus.service
from gi.repository import GLib

from dbusmock import MOCK_IFACE

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.GlobalShortcuts'
SYSTEM_BUS = False

REQUEST_IFACE = 'org.freedesktop.portal.Request'
SESSION_IFACE = 'org.freedesktop.portal.Session'


def load(mock, parameters):
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({'version': dbus.UInt32(1)}, signature='sv'))
    mock.bind_answer = dbus.UInt32(parameters.get('bind_answer', 0))
    mock.given = {}
    mock.bound_session = ''
    mock.bound = []
    mock.sessions_made = 0
    mock.sessions_open = set()
    # 'kde': as the desktop's own portal of Debian 12 does, the shortcuts are
    # taken from CreateSession's options, and BindShortcuts binds nothing and
    # answers an empty list.
    mock.kind = 'plain'


def _sender_path(sender):
    return sender[1:].replace('.', '_')


def _described(mock, triggers):
    """The shortcuts of the last bind as the portal describes them, with the given triggers."""
    shortcuts = dbus.Array([], signature='(sa{sv})')
    for shortcut_id, description, preferred in mock.bound:
        shortcuts.append(dbus.Struct((shortcut_id, dbus.Dictionary({
            'description': dbus.String(description),
            'trigger_description': dbus.String(triggers.get(shortcut_id, preferred))},
            signature='sv'))))
    return shortcuts


def _request(mock, sender, options, respond):
    '''The request object a call made; `respond` gives its answer after the call returned.'''
    token = str(options.get('handle_token', 'request%d' % GLib.get_monotonic_time()))
    path = '/org/freedesktop/portal/desktop/request/%s/%s' % (_sender_path(sender), token)
    mock.AddObject(path, REQUEST_IFACE, {}, [('Close', '', '', '')])
    request = dbusmock_objects()[path]

    def answer():
        code, results = respond()
        request.EmitSignal(REQUEST_IFACE, 'Response', 'ua{sv}', [dbus.UInt32(code), results])
        mock.RemoveObject(path)
        return False

    GLib.timeout_add(20, answer)
    return dbus.ObjectPath(path)


def dbusmock_objects():
    from dbusmock.mockobject import objects  # pylint: disable=import-outside-toplevel
    return objects


@dbus.service.method(MAIN_IFACE, in_signature='a{sv}', out_signature='o', sender_keyword='sender')
def CreateSession(self, options, sender=None):
    token = str(options.get('session_handle_token', 'session%d' % self.sessions_made))
    session = '/org/freedesktop/portal/desktop/session/%s/%s' % (_sender_path(sender), token)

    def respond():
        self.AddObject(session, SESSION_IFACE, {'version': dbus.UInt32(1)},
                       [('Close', '', '', 'objects["%s"].EmitSignal("%s", "Closed", "a{sv}", [{}]);'
                         'objects["%s"].portal.sessions_open.discard("%s")'
                         % (session, SESSION_IFACE, session, session))])
        dbusmock_objects()[session].portal = self
        self.sessions_made += 1
        self.sessions_open.add(session)
        results = {'session_handle': dbus.String(session)}
        if self.kind == 'kde' and 'shortcuts' in options:
            self.bound_session = session
            self.bound = [(str(i), str(p.get('description', '')), str(p.get('preferred_trigger', '')))
                          for i, p in options['shortcuts']]
        return 0, dbus.Dictionary(results, signature='sv')

    return _request(self, sender, options, respond)


@dbus.service.method(MAIN_IFACE, in_signature='oa(sa{sv})sa{sv}', out_signature='o',
                     sender_keyword='sender')
def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
    del parent_window

    def respond():
        if self.bind_answer != 0:
            return self.bind_answer, dbus.Dictionary({}, signature='sv')
        if self.kind in ('kde', 'none'):
            return 0, dbus.Dictionary({'shortcuts': dbus.Array([], signature='(sa{sv})')},
                                      signature='sv')
        self.bound_session = str(session)
        self.bound = [(str(i), str(p.get('description', '')), str(p.get('preferred_trigger', '')))
                      for i, p in shortcuts]
        return 0, dbus.Dictionary({'shortcuts': _described(self, self.given)}, signature='sv')

    return _request(self, sender, options, respond)


@dbus.service.method(MAIN_IFACE, in_signature='oa{sv}', out_signature='o', sender_keyword='sender')
def ListShortcuts(self, session, options, sender=None):
    def respond():
        listed = _described(self, self.given) if str(session) == self.bound_session else \
            dbus.Array([], signature='(sa{sv})')
        return 0, dbus.Dictionary({'shortcuts': listed}, signature='sv')

    return _request(self, sender, options, respond)


@dbus.service.method(MOCK_IFACE, in_signature='ua{ss}', out_signature='')
def SetBindAnswer(self, code, given):
    self.bind_answer = dbus.UInt32(code)
    self.given = {str(k): str(v) for k, v in given.items()}


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def SetKind(self, kind):
    self.kind = str(kind)


@dbus.service.method(MOCK_IFACE, in_signature='s', out_signature='')
def Press(self, shortcut_id):
    session = dbus.ObjectPath(self.bound_session)
    when = dbus.UInt64(GLib.get_monotonic_time() // 1000)
    self.EmitSignal(MAIN_IFACE, 'Activated', 'osta{sv}', [session, shortcut_id, when, {}])
    self.EmitSignal(MAIN_IFACE, 'Deactivated', 'osta{sv}', [session, shortcut_id, when, {}])


@dbus.service.method(MOCK_IFACE, in_signature='a{ss}', out_signature='')
def Change(self, given):
    self.given.update({str(k): str(v) for k, v in given.items()})
    changed = _described(self, self.given)
    self.EmitSignal(MAIN_IFACE, 'ShortcutsChanged', 'oa(sa{sv})',
                    [dbus.ObjectPath(self.bound_session), changed])


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='a(sss)')
def Bound(self):
    return dbus.Array([dbus.Struct(b) for b in self.bound], signature='(sss)')


@dbus.service.method(MOCK_IFACE, in_signature='', out_signature='uu')
def Sessions(self):
    return dbus.UInt32(self.sessions_made), dbus.UInt32(len(self.sessions_open))
