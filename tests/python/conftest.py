# SPDX-FileCopyrightText: The Zorvane developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The module's suites: run by ctest (python.pytest) with PYTHONPATH at the
# build's python/ and the programs' paths in ZORVANE_CLI and ZORVANE_ANALYZER,
# or by hand: PYTHONPATH=build/python /usr/bin/python3 -m pytest tests/python
import os
import pathlib

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CAPTURES = ROOT / "tests" / "fixtures" / "captures"
BUILD = pathlib.Path(os.environ.get("ZORVANE_BUILD", ROOT / "build"))


@pytest.fixture(scope="session")
def root():
    return ROOT


@pytest.fixture(scope="session")
def captures():
    return CAPTURES


@pytest.fixture(scope="session")
def cli():
    return os.environ.get("ZORVANE_CLI", str(BUILD / "zorvane-cli"))


@pytest.fixture(scope="session")
def analyzer():
    path = os.environ.get("ZORVANE_ANALYZER", str(BUILD / "analyzer"))
    if not os.path.exists(path):
        pytest.skip("built without the window (ZORVANE_GUI=OFF)")
    return path
