# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A running window under a script's control: zorvane.connect().

The window listens when started as 'analyzer --remote', on a Unix socket in
$XDG_RUNTIME_DIR/zorvane/ that only its user may reach. The protocol (one
JSON object a line each way) is described in docs/remote.md.
"""

import json
import os
import socket
import stat


class RemoteError(Exception):
    """A request the window refused or could not carry out, with its text."""


def socket_path():
    """The window's socket: $XDG_RUNTIME_DIR/zorvane/analyzer.sock."""
    run = os.environ.get("XDG_RUNTIME_DIR", "")
    if not run.startswith("/"):
        raise RemoteError("XDG_RUNTIME_DIR is not set to a folder: no window can be reached")
    return os.path.join(run, "zorvane", "analyzer.sock")


def _check_own(path, kind, mode_name):
    st = os.lstat(path)
    if stat.S_ISLNK(st.st_mode):
        raise RemoteError(f"{path} is a symbolic link: refused")
    if not kind(st.st_mode):
        raise RemoteError(f"{path} is no {mode_name}: refused")
    if st.st_uid != os.geteuid():
        raise RemoteError(f"{path} belongs to user {st.st_uid}, not to this one: refused")
    if st.st_mode & 0o077:
        raise RemoteError(f"{path} has mode {stat.S_IMODE(st.st_mode):04o}, open to others: refused")


class Remote:
    """A connection to a running window. Each method sends one request and
    returns its result; a refusal raises RemoteError with the window's text.
    Paths are sent as absolute paths (the window's folder is not the
    script's)."""

    def __init__(self, path=None, timeout=120.0):
        path = path or socket_path()
        try:
            _check_own(os.path.dirname(path), stat.S_ISDIR, "folder")
            _check_own(path, stat.S_ISSOCK, "socket")
        except FileNotFoundError:
            raise RemoteError(f"no window listens on {path} (start it with 'analyzer --remote')") from None
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._sock.settimeout(timeout)
        try:
            self._sock.connect(path)
        except OSError as e:
            self._sock.close()
            raise RemoteError(f"no window listens on {path}: {e.strerror}") from None
        self._file = self._sock.makefile("rwb")
        self._next = 1
        self.path = path

    def close(self):
        """Closes the connection; the window goes on."""
        self._file.close()
        self._sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def call(self, cmd, **args):
        """Sends the request {"cmd": cmd, "args": args} and returns its result."""
        rid = self._next
        self._next += 1
        line = json.dumps({"id": rid, "cmd": cmd, "args": args}, ensure_ascii=False) + "\n"
        self._file.write(line.encode("utf-8"))
        self._file.flush()
        reply = self._file.readline()
        if not reply:
            raise RemoteError("the window closed the connection")
        answer = json.loads(reply)
        if answer.get("id") != rid:
            raise RemoteError(f"reply to another request: {answer!r}")
        if not answer.get("ok"):
            raise RemoteError(answer.get("error", "refused"))
        return answer.get("result")

    # The commands, as docs/remote.md lists them.
    def ping(self):
        return self.call("ping")

    def status(self):
        """The capture (samples, period, rate_hz as [num, den]), cursors, view, decoding."""
        return self.call("status")

    def start_capture(self, period=None, depth=None, trigger_position=None):
        """Starts a capture: period as the period box names it ('20ns'), depth and
        trigger_position in K samples."""
        args = {k: v for k, v in (("period", period), ("depth", depth),
                                  ("trigger_position", trigger_position)) if v is not None}
        return self.call("capture.start", **args)

    def wait(self, timeout=60):
        """Waits until the capture cycle has ended; its status."""
        return self.call("capture.wait", timeout=timeout)

    def stop(self):
        return self.call("capture.stop")

    def open(self, path):
        return self.call("file.open", path=os.path.abspath(path))

    def save(self, path):
        """Saves the capture as a capture data file (.dat)."""
        return self.call("file.save", path=os.path.abspath(path))

    def export(self, path, format=None):
        """Exports as csv, bin, vcd or sr (by the extension unless given)."""
        args = {"path": os.path.abspath(path)}
        if format:
            args["format"] = format
        return self.call("file.export", **args)

    def add_decoder(self, spec, builtin=False):
        """Adds a decoder to the waveform (spec as Capture.decode takes it);
        the ids of its decoders in the window (a stack has one per decoder)."""
        return self.call("decoder.add", spec=spec, builtin=builtin)["ids"]

    def remove_decoder(self, id):
        return self.call("decoder.remove", id=id)

    def decoders(self):
        return self.call("decoders")

    def annotations(self, id=None, timeout=60):
        """The annotations of decoder id (of every decoder when None), once the
        window has decoded: dicts with start, end, row, class, texts, decoder, id
        and byte where there is one."""
        args = {"timeout": timeout}
        if id is not None:
            args["id"] = id
        return self.call("annotations", **args)

    def set_cursors(self, cursor1=None, cursor2=None):
        args = {k: v for k, v in (("cursor1", cursor1), ("cursor2", cursor2)) if v is not None}
        return self.call("cursors.set", **args)

    def set_view(self, start, end):
        """Shows samples start .. end-1."""
        return self.call("view.set", start=start, end=end)

    def screenshot(self, path, window=False):
        """Writes the plot (window=True: the whole window) as a PNG image; its
        path, width and height."""
        return self.call("screenshot", path=os.path.abspath(path), window=window)


def connect(path=None, timeout=120.0):
    """Connects to the window started with 'analyzer --remote' (its socket in
    $XDG_RUNTIME_DIR/zorvane/ unless path is given). A folder or socket of
    another user, or one others may reach, is refused with RemoteError."""
    return Remote(path, timeout)
