# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""zorvane.batch on a local Dask cluster against the serial run.

    PYTHONPATH=build/python /usr/bin/python3 bench/python/batch_speedup.py [FILES] [WORKERS]

Decodes FILES (200) copies of the CAT24C256 session (2,000,000 samples of
real hardware, links in a temporary folder) with i2c + eeprom24xx (its operations), once one
file after the other in this process and once on a LocalCluster of WORKERS
(all cores) single-threaded worker processes; prints both wall times, the
speed-up and whether the results are equal. The cluster's start is timed
apart from its run.
"""

import os
import pathlib
import sys
import tempfile
import time

import zorvane

SESSION = pathlib.Path(__file__).resolve().parents[2] / \
    "tests/fixtures/captures/i2c_cat24c256_eeprom/glasgow-firmware-flash.sr"
SPEC = "i2c:scl=1:sda=2,eeprom24xx:chip=onsemi_cat24c256"
ROWS = ["eeprom24xx=ops"]  # the EEPROM operations: a few hundred a file


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    workers = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    from distributed import Client, LocalCluster

    with tempfile.TemporaryDirectory() as folder:
        files = []
        for i in range(count):
            f = pathlib.Path(folder) / f"capture-{i:03}.sr"
            os.symlink(SESSION, f)
            files.append(str(f))
        t = time.monotonic()
        serial = zorvane.batch(files, SPEC, rows=ROWS, client=False)
        serial_s = time.monotonic() - t
        t = time.monotonic()
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            client.wait_for_workers(workers)
            start_s = time.monotonic() - t
            t = time.monotonic()
            parallel = zorvane.batch(files, SPEC, rows=ROWS, client=client)
            parallel_s = time.monotonic() - t
    annotations = sum(len(r["annotations"]["start"]) for r in serial)
    print(f"{count} files, {annotations} annotations; serial {serial_s:.1f} s; "
          f"{workers} workers {parallel_s:.1f} s (+{start_s:.1f} s to start them): "
          f"speed-up {serial_s / parallel_s:.1f}x; equal: {zorvane.batches_equal(serial, parallel)}")


if __name__ == "__main__":
    main()
