// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The interpreter's True and False, kept alive across the library's
// reference leak.
#include <Python.h>

#include "decoders/sigrok/srd/srd_library.h"

namespace zv::sigrok::srd {

void KeepBoolsAlive() {
  // Far more than any run takes; the objects are static and never freed,
  // so references beyond their users cost nothing.
  constexpr Py_ssize_t kFloor = Py_ssize_t(1) << 28;
  const PyGILState_STATE gil = PyGILState_Ensure();
  for (PyObject* b : {Py_True, Py_False}) {
    if (Py_REFCNT(b) < kFloor) Py_SET_REFCNT(b, Py_REFCNT(b) + 2 * kFloor);
  }
  PyGILState_Release(gil);
}

}  // namespace zv::sigrok::srd
