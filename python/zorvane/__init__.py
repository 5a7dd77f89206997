# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Zorvane from Python: the 16-channel logic analyser's captures, decoders and window.

Open a capture of any kind the program reads, of any length, and work on it:

>>> import zorvane
>>> cap = zorvane.open("capture.sr")              # .dat, .sr, .vcd, .bin, .zvs
>>> cap.samples                                   # numpy uint16, bit i = channel i+1
>>> cap.channel(3)                                # numpy uint8 of 0/1
>>> cap.rate_hz, cap.period_s, cap.names, len(cap)
>>> for a in cap.decode("uart:rx=1:baudrate=115200"):
...     print(a.start, a.end, a.row, a.cls, a.texts)
>>> cap.edges(3), cap.measure(3, 0, 10000)
>>> cap.export("out.vcd")

Take a capture on the analyser (ZORVANE_KIT=sim: the simulated one) with
zorvane.capture(); drive a running window ('analyzer --remote') with
zorvane.connect(); decode an archive of captures on Dask with zorvane.batch().

Errors are zorvane.Error and its kinds FileError, DecoderError and
CaptureError, with the program's English texts; a bad argument is a
ValueError. Long work (reading, decoding, capturing) releases the GIL, so
threads decode in parallel.
"""

from ._zorvane import (  # noqa: F401
    Annotation,
    Capture,
    CaptureError,
    DecoderError,
    Error,
    FileError,
    Measurement,
    capture,
    open,
)
from .remote import Remote, RemoteError, connect  # noqa: F401
from .batch_run import batch, batches_equal  # noqa: F401  (Dask is imported when a batch runs on it)

__all__ = [
    "Annotation",
    "Capture",
    "CaptureError",
    "DecoderError",
    "Error",
    "FileError",
    "Measurement",
    "Remote",
    "RemoteError",
    "batch",
    "batches_equal",
    "capture",
    "connect",
    "open",
]
