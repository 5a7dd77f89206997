# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A script drives an offscreen window through its socket: a capture, a
# decoder, its annotations, the cursors and a screenshot; sockets and
# folders of another user or open to others are refused.
import os
import pathlib
import stat
import subprocess
import time

import pytest

import zorvane


def start_window(analyzer, run_dir, tmp_path):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ZORVANE_KIT="sim", XDG_RUNTIME_DIR=str(run_dir),
               XDG_CONFIG_HOME=str(tmp_path / "config"))
    log = open(tmp_path / "analyzer.log", "w")
    return subprocess.Popen([analyzer, "--remote"], env=env, stdout=log, stderr=subprocess.STDOUT)


@pytest.fixture
def window(analyzer, tmp_path, monkeypatch):
    run_dir = tmp_path / "run"
    run_dir.mkdir(mode=0o700)
    monkeypatch.setenv("XDG_RUNTIME_DIR", str(run_dir))
    proc = start_window(analyzer, run_dir, tmp_path)
    sock = run_dir / "zorvane" / "analyzer.sock"
    for _ in range(200):
        if sock.exists() or proc.poll() is not None:
            break
        time.sleep(0.05)
    assert sock.exists(), (tmp_path / "analyzer.log").read_text()
    yield sock
    proc.terminate()
    proc.wait(timeout=20)


def test_a_script_drives_a_capture_a_decoder_and_a_screenshot(window, tmp_path, cli):
    folder = window.parent
    assert stat.S_IMODE(folder.stat().st_mode) == 0o700
    assert stat.S_IMODE(os.lstat(window).st_mode) == 0o600
    with zorvane.connect() as w:
        ping = w.ping()
        assert ping["program"] == "analyzer"
        doc = (pathlib.Path(__file__).parents[2] / "docs" / "remote.md").read_text()
        assert all(f"`{cmd}`" in doc for cmd in ping["commands"])
        w.start_capture(period="20ns", depth=128, trigger_position=2)
        status = w.wait(timeout=30)
        assert not status["capturing"] and status["samples"] == 128 * 1024 and status["period"] == "20ns"
        ids = w.add_decoder("i2c:scl=2:sda=3", builtin=True)
        anns = w.annotations(ids[0])
        assert anns and all(a["decoder"] == "i2c" for a in anns)
        # The window's annotations are the module's over the same capture.
        w.save(tmp_path / "cap.dat")
        mine = zorvane.open(str(tmp_path / "cap.dat")).decode("i2c:scl=2:sda=3", builtin=True)
        assert [(a["start"], a["end"], a["texts"]) for a in anns] == [(a.start, a.end, a.texts) for a in mine]
        sigrok = w.add_decoder("uart:rx=1:baudrate=115200")
        assert any(d["id"] == sigrok[0] for d in w.decoders())
        w.remove_decoder(sigrok[0])
        assert all(d["id"] != sigrok[0] for d in w.decoders())
        assert w.set_cursors(100, 2000)["cursors"] == [100, 2000]
        assert w.set_view(0, 5000)["view"] == [0, 5000]
        shot = w.screenshot(tmp_path / "plot.png")
        assert shot["width"] > 100 and (tmp_path / "plot.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
        whole = w.screenshot(tmp_path / "window.png", window=True)
        assert whole["width"] >= shot["width"] and whole["height"] > shot["height"]
        w.export(tmp_path / "cap.vcd")
        assert zorvane.open(str(tmp_path / "cap.vcd")).samples.size == 128 * 1024
        # Refusals come back as errors, and the connection goes on.
        with pytest.raises(zorvane.RemoteError, match="File not found"):
            w.open(tmp_path / "none.sr")
        with pytest.raises(zorvane.RemoteError, match="past the last sample"):
            w.set_cursors(cursor1=10**9)
        with pytest.raises(zorvane.RemoteError, match='unknown argument "bogus"'):
            w.call("status", bogus=1)
        with pytest.raises(zorvane.RemoteError, match="no sample period"):
            w.start_capture(period="30ns")
        assert w.status()["samples"] == 128 * 1024
    # The command line speaks the same protocol.
    out = subprocess.run([cli, "remote", "status"], capture_output=True, text=True, check=True).stdout
    assert '"samples":131072' in out
    bad = subprocess.run([cli, "remote", "view.set", "start=5"], capture_output=True, text=True)
    assert bad.returncode == 2 and '"end" is missing' in bad.stderr


def test_sockets_open_to_others_are_refused(window, cli):
    folder = window.parent
    os.chmod(window, 0o666)
    with pytest.raises(zorvane.RemoteError, match="mode 0666"):
        zorvane.connect()
    bad = subprocess.run([cli, "remote", "ping"], capture_output=True, text=True)
    assert bad.returncode == 1 and "mode 0666" in bad.stderr
    os.chmod(window, 0o600)
    os.chmod(folder, 0o755)
    with pytest.raises(zorvane.RemoteError, match="mode 0755"):
        zorvane.connect()
    os.chmod(folder, 0o700)
    assert zorvane.connect().ping()


@pytest.mark.skipif(os.geteuid() != 0, reason="giving a file to another user needs root")
def test_a_socket_of_another_user_is_refused(window):
    os.chown(window, 65534, 65534)
    with pytest.raises(zorvane.RemoteError, match="belongs to user 65534"):
        zorvane.connect()


@pytest.mark.parametrize("mode, owner, text", [(0o755, None, "mode 0755"), (0o700, 65534, "belongs to user 65534")])
def test_the_window_refuses_a_folder_not_its_own(analyzer, tmp_path, mode, owner, text):
    if owner is not None and os.geteuid() != 0:
        pytest.skip("giving a folder to another user needs root")
    run_dir = tmp_path / "run"
    run_dir.mkdir(mode=0o700)
    folder = run_dir / "zorvane"
    folder.mkdir(mode=mode)
    os.chmod(folder, mode)
    if owner is not None:
        os.chown(folder, owner, owner)
    proc = start_window(analyzer, run_dir, tmp_path)
    assert proc.wait(timeout=30) == 1
    assert text in (tmp_path / "analyzer.log").read_text()
    assert not (folder / "analyzer.sock").exists()


def test_nothing_listens_without_the_option(analyzer, tmp_path):
    run_dir = tmp_path / "run"
    run_dir.mkdir(mode=0o700)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ZORVANE_KIT="sim", XDG_RUNTIME_DIR=str(run_dir),
               XDG_CONFIG_HOME=str(tmp_path / "config"))
    proc = subprocess.Popen([analyzer], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.5)
        assert proc.poll() is None and not (run_dir / "zorvane").exists()
    finally:
        proc.terminate()
        proc.wait(timeout=20)
