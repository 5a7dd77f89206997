# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# zorvane.batch on a two-worker local Dask cluster equals the serial run, in
# file order, a failing file included.
import numpy as np
import pytest

import zorvane

distributed = pytest.importorskip("distributed")


def test_a_local_cluster_gives_the_serial_run(captures, tmp_path):
    eeprom = captures / "i2c_cat24c256_eeprom" / "glasgow-firmware-flash.sr"
    rtc = captures / "i2c_ds1307_200khz" / "rtc_ds1307_200khz.sr"
    broken = tmp_path / "broken.sr"
    broken.write_bytes(b"no session")
    files = [rtc, broken, eeprom, rtc]
    serial = zorvane.batch(files, "i2c:scl=1:sda=2", client=False)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        parallel = zorvane.batch(files, "i2c:scl=1:sda=2", client=client)
    assert zorvane.batches_equal(serial, parallel)
    assert [r["file"] for r in parallel] == [str(f) for f in files]
    assert parallel[1]["annotations"] is None and parallel[1]["error"].startswith("FileError: ")
    # The columns hold what Capture.decode gives.
    anns = zorvane.open(str(rtc)).decode("i2c:scl=1:sda=2")
    table = parallel[0]["annotations"]
    assert list(table["start"]) == [a.start for a in anns] and list(table["text"]) == [a.text for a in anns]
    assert table["start"].dtype == np.uint64 and len(parallel[2]["annotations"]["start"]) > 100000


def test_a_bad_spec_is_each_files_error(captures):
    rtc = str(captures / "i2c_ds1307_200khz" / "rtc_ds1307_200khz.sr")
    result = zorvane.batch([rtc], "nope", client=False)
    assert result[0]["error"].startswith("DecoderError: nope")
