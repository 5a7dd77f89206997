# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Decoding an archive of captures on Dask's distributed scheduler.

zorvane.batch(files, spec) maps open + decode over many files: each worker
opens its files by path and returns each file's annotations as a table of
numpy columns, so nothing but paths goes to the workers and plain arrays come
back. The result is the serial run's, in file order. A LocalCluster uses one
machine's cores; the same call with the client of a cluster of many machines
(the files on a path every worker reaches) spreads over all of them.
"""

import numpy as np

from . import _zorvane

COLUMNS = ("start", "end", "decoder", "row", "cls", "text")


def decode_file(path, spec, rows=None, builtin=False, period=None):
    """One file's annotations as a dict of numpy columns: start and end
    (uint64; end is the sample after the last), decoder, row, cls and text
    (the longest; str arrays). What each worker runs."""
    anns = _zorvane.open(path, period).decode(spec, rows=rows, builtin=builtin)
    return {
        "start": np.fromiter((a.start for a in anns), dtype=np.uint64, count=len(anns)),
        "end": np.fromiter((a.end for a in anns), dtype=np.uint64, count=len(anns)),
        "decoder": np.array([a.decoder for a in anns], dtype=str),
        "row": np.array([a.row for a in anns], dtype=str),
        "cls": np.array([a.cls for a in anns], dtype=str),
        "text": np.array([a.text for a in anns], dtype=object),
    }


def _one(path, spec, rows, builtin, period):
    try:
        return {"file": path, "error": None, "annotations": decode_file(path, spec, rows, builtin, period)}
    except _zorvane.Error as e:  # the others' files go on; this one says why
        return {"file": path, "error": f"{type(e).__name__}: {e}", "annotations": None}


def batch(files, spec, rows=None, builtin=False, period=None, client=None):
    """Decodes every file of files with spec (as Capture.decode takes it) and
    returns one dict per file, in the order of files: "file", "annotations"
    (a dict of numpy columns, see decode_file) and "error" (None, or the text
    of the file's FileError or DecoderError: a file that fails does not stop
    the others).

    client: a dask.distributed Client to run on; None starts a LocalCluster of
    one single-threaded worker process per core for this call; False runs in
    this process, one file after the other (the serial run)."""
    files = [str(f) for f in files]
    if client is False:
        return [_one(f, spec, rows, builtin, period) for f in files]
    if client is None:
        import os

        from distributed import Client, LocalCluster

        with LocalCluster(n_workers=os.cpu_count() or 1, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as own:
            return batch(files, spec, rows, builtin, period, own)
    futures = client.map(_one, files, spec=spec, rows=rows, builtin=builtin, period=period, pure=False)
    return client.gather(futures)


def batches_equal(a, b):
    """Whether two batch results hold the same files, errors and annotations."""
    if len(a) != len(b):
        return False
    for x, y in zip(a, b):
        if x["file"] != y["file"] or x["error"] != y["error"]:
            return False
        if x["annotations"] is None or y["annotations"] is None:
            if x["annotations"] is not y["annotations"]:
                return False
            continue
        if any(not np.array_equal(x["annotations"][c], y["annotations"][c]) for c in COLUMNS):
            return False
    return True
