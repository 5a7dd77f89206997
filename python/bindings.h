// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The parts of the Python module, each bound by a function of its own file.
#include <pybind11/pybind11.h>

#include "python/capture_object.h"

namespace zv::py_bind {

// zorvane.Capture's samples, rate, names, edges, measurements and exports;
// zorvane.open() and zorvane.capture().
void BindCapture(pybind11::module_& m, pybind11::class_<py::CaptureObject>& cls);
// Capture.decode() and zorvane.Annotation.
void BindDecode(pybind11::module_& m, pybind11::class_<py::CaptureObject>& cls);

}  // namespace zv::py_bind
