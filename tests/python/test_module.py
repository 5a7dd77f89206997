# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The module over fixtures: opening, samples, decoding against the command
# line, measurements, exports, a capture on the simulated analyser, errors.
import json
import subprocess
from fractions import Fraction

import numpy as np
import pytest

import zorvane

HELLO = "uart_hello_world_8n1_115200/hello_world_8n1_115200.sr"
EEPROM = "i2c_cat24c256_eeprom/glasgow-firmware-flash.sr"


def cli_json(cli, *args):
    out = subprocess.run([cli, *args], check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines()]


def records(annotations):
    return [{"start": a.start, "end": a.end, "last": a.last, "row": a.row, "class": a.cls,
             "text": a.text, "texts": a.texts} for a in annotations]


def test_open_gives_samples_rate_and_names(captures):
    cap = zorvane.open(str(captures / HELLO))
    assert len(cap) == 3650 == len(cap.samples)
    assert cap.samples.dtype == np.uint16
    assert not cap.samples.flags.writeable  # a view of the capture's own words
    assert cap.rate_hz == Fraction(1000000) and cap.period_s == Fraction(1, 1000000)
    assert cap.names[0] == "TX" and len(cap.names) == 16
    tx = cap.channel(1)
    assert tx.dtype == np.uint8 and set(np.unique(tx)) <= {0, 1}
    assert np.array_equal(tx, cap.samples & 1)
    assert cap.path.endswith("hello_world_8n1_115200.sr")
    # The samples outlive the capture object.
    samples = zorvane.open(str(captures / HELLO)).samples
    assert samples[0] == cap.samples[0]


def test_a_long_capture_kept_by_blocks_reads_the_same_every_way(captures, tmp_path):
    cap = zorvane.open(str(captures / EEPROM))  # 2M samples: more than one flat array holds
    samples = cap.samples
    assert len(samples) == 2000000 and samples.ctypes.data == cap.samples.ctypes.data  # copied once
    for ch in (1, 2):
        assert np.array_equal(cap.channel(ch), (samples >> (ch - 1)) & 1)
    cap.export(str(tmp_path / "words.bin"))
    assert np.array_equal(np.fromfile(tmp_path / "words.bin", dtype="<u2"), samples)


def test_rate_without_a_time_base_and_given_period(tmp_path):
    raw = tmp_path / "words.bin"
    np.array([0, 1, 1, 0, 3], dtype="<u2").tofile(raw)
    cap = zorvane.open(str(raw))
    assert cap.rate_hz is None and cap.period_s is None
    assert list(cap.samples) == [0, 1, 1, 0, 3]
    cap = zorvane.open(str(raw), period="62.5ns")
    assert cap.rate_hz == Fraction(16000000) and cap.period_s == Fraction(1, 16000000)


def test_sigrok_decode_equals_the_command_line(cli, captures):
    path = str(captures / EEPROM)
    spec = "i2c:scl=1:sda=2,eeprom24xx:chip=onsemi_cat24c256"
    want = cli_json(cli, "decode", "pd", path, "-P", spec, "-A", "eeprom24xx", "--json")
    got = records(zorvane.open(path).decode(spec, rows=["eeprom24xx"]))
    assert len(got) > 1000 and got == want


def test_builtin_decode_equals_the_command_line(cli, captures):
    path = str(captures / HELLO)
    want = cli_json(cli, "decode", "uart", path, "--channel", "1", "--baud", "115200", "--annotations", "--json")
    anns = zorvane.open(path).decode("uart:rx=1:baudrate=115200", builtin=True)
    assert records(anns) == want
    data = bytes(a.byte for a in anns if a.byte is not None)
    assert data.startswith(b"Hello World!\r\n")
    rows = zorvane.open(path).decode("uart:rx=1:baudrate=115200", rows=["error"], builtin=True)
    assert all(a.row == "error" for a in rows)


@pytest.mark.parametrize("spec, builtin, text", [
    ("nope:x=1", False, "nope: no such decoder"),
    ("uart:rx=17", False, "rx"),
    ("uart:rx=1:baud=9600", True, "uart: no channel or option 'baud'"),
    ("i2c:scl=1:sda=1", True, "channel 1 is given twice"),
    ("uart:rx=1,i2c", True, "take no stack"),
    ("spi:bitorder=middle", True, "'bitorder' must be one of"),
])
def test_bad_specs_raise_decoder_error(captures, spec, builtin, text):
    cap = zorvane.open(str(captures / HELLO))
    with pytest.raises(zorvane.DecoderError, match=text):
        cap.decode(spec, builtin=builtin)


def test_edges_and_measure_agree_with_the_samples(captures):
    cap = zorvane.open(str(captures / HELLO))
    tx = cap.channel(1).astype(np.int8)
    want = np.nonzero(np.diff(tx))[0] + 1
    assert np.array_equal(cap.edges(1), want)
    assert np.array_equal(cap.edges(1, 100, 1000), want[(want > 100) & (want <= 1000)])
    m = cap.measure(1, 0, len(cap) - 1)
    rising = int(np.sum(np.diff(tx) == 1))
    assert m.rising == rising and m.falling == int(np.sum(np.diff(tx) == -1))
    assert m.texts["rising"] == str(rising)
    with pytest.raises(ValueError):
        cap.edges(0)
    with pytest.raises(ValueError):
        cap.measure(1, 0, len(cap))


@pytest.mark.parametrize("ext", ["vcd", "sr", "bin", "csv", "dat"])
def test_export_writes_what_open_reads_back(captures, tmp_path, monkeypatch, ext):
    cap = zorvane.open(str(captures / HELLO))
    out = tmp_path / f"out.{ext}"
    if ext == "dat":  # the analyser's own file: its memory at a period of the box
        monkeypatch.setenv("ZORVANE_KIT", "sim")
        cap = zorvane.capture(period="1us", depth="16K", trigger_position="1K")
    cap.export(str(out))
    assert out.stat().st_size > 0
    if ext == "csv":
        assert out.read_bytes().startswith(b"Time,")
        return
    back = zorvane.open(str(out), period="1us" if ext == "bin" else None)
    assert np.array_equal(back.samples[:len(cap)], cap.samples)


def test_export_refuses_unknown_formats_and_unwritable_paths(captures, tmp_path):
    cap = zorvane.open(str(captures / HELLO))
    with pytest.raises(ValueError, match="no export format 'txt'"):
        cap.export(str(tmp_path / "x.txt"))
    with pytest.raises(zorvane.FileError):
        cap.export(str(tmp_path / "missing" / "x.vcd"))


def test_capture_on_the_simulated_analyser(monkeypatch):
    monkeypatch.setenv("ZORVANE_KIT", "sim")
    live = zorvane.capture(period="20ns", depth="16K", trigger_position="1K")
    assert len(live) == 16 * 1024 and live.trigger_position == 1024
    assert live.rate_hz == Fraction(50000000) and live.path is None
    assert live.samples.any()
    assert len(zorvane.capture(period="1us", depth=4, trigger_position=0)) == 4096  # K, as the boxes count
    for bad in [dict(depth="600K"), dict(depth="16K", trigger_position="16K"), dict(period="30ns"),
                dict(trigger="1=rise,2=fall"), dict(trigger="17=high"), dict(trigger="1=up")]:
        with pytest.raises(ValueError):
            zorvane.capture(**bad)


def test_file_errors_carry_the_programs_texts(tmp_path):
    with pytest.raises(zorvane.FileError, match="File not found: .*none.sr"):
        zorvane.open(str(tmp_path / "none.sr"))
    bad = tmp_path / "bad.sr"
    bad.write_bytes(b"PK\x03\x04 not a zip")
    with pytest.raises(zorvane.FileError):
        zorvane.open(str(bad))
    assert issubclass(zorvane.FileError, zorvane.Error)
    assert issubclass(zorvane.DecoderError, zorvane.Error)


def test_help_reads_well():
    text = zorvane.__doc__ + zorvane.Capture.decode.__doc__ + zorvane.open.__doc__
    assert "numpy" in text and "sigrok-cli's -P" in text
    for name in zorvane.__all__:
        assert getattr(zorvane, name).__doc__, name
