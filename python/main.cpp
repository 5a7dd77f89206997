// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The extension module zorvane._zorvane: its exceptions, the Capture type
// and the decoders' process found beside the module.
#include <dlfcn.h>
#include <pybind11/pybind11.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cli/analyser_capture.h"
#include "cli/args.h"
#include "decoders/builtin_spec.h"
#include "decoders/decode_frame.h"
#include "model/errors.h"
#include "python/bindings.h"

namespace {

// sigrok's decoders run in zorvane-decode: in the build tree two folders up
// from the module (build/python/zorvane/), else where the package installs
// it; $ZORVANE_DECODE stays first.
void FindDecodeProcess() {
  const char* env = std::getenv("ZORVANE_DECODE");
  if (env && *env) return;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FindDecodeProcess), &info) != 0 && info.dli_fname) {
    std::string dir = info.dli_fname;
    dir = dir.substr(0, dir.rfind('/') + 1);
    const std::string built = dir + "../../zorvane-decode";
    if (::access(built.c_str(), X_OK) == 0) {
      ::setenv("ZORVANE_DECODE", built.c_str(), 0);
      return;
    }
  }
  if (::access(ZORVANE_DECODE_INSTALLED, X_OK) == 0) ::setenv("ZORVANE_DECODE", ZORVANE_DECODE_INSTALLED, 0);
}

}  // namespace

PYBIND11_MODULE(_zorvane, m) {
  namespace pb = pybind11;
  m.doc() = "The core of Zorvane: captures, decoders, measurements and exports (see help(zorvane)).";
  FindDecodeProcess();
  static pb::exception<zv::PlatformError> error(m, "Error", PyExc_Exception);
  static pb::exception<zv::FileError> fileError(m, "FileError", error.ptr());
  static pb::exception<zv::DecodeRefused> decoderError(m, "DecoderError", error.ptr());
  static pb::exception<zv::cli::CaptureFailed> captureError(m, "CaptureError", error.ptr());
  error.doc() = "Any failure of the module, with the program's English text.";
  fileError.doc() = "A file that cannot be read or written, or holds bad data.";
  decoderError.doc() = "A decoder spec that does not read, or a decoder that fails.";
  captureError.doc() = "No analyser, a failed transfer, or a capture stopped before it completed.";
  // The tree's errors by their texts; a decoder's file failure is the decoder's.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): pybind11 takes the pointer by value
  pb::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const zv::cli::CaptureFailed& e) {
      PyErr_SetString(captureError.ptr(), e.what());
    } catch (const zv::FileError& e) {
      PyErr_SetString(fileError.ptr(), e.what());
    } catch (const zv::cli::UsageError& e) {
      PyErr_SetString(decoderError.ptr(), e.what());
    } catch (const zv::BuiltinSpecError& e) {
      PyErr_SetString(decoderError.ptr(), e.what());
    } catch (const zv::DecodeRefused& e) {
      PyErr_SetString(decoderError.ptr(), e.what());
    } catch (const zv::ConversionError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    } catch (const zv::PlatformError& e) { PyErr_SetString(error.ptr(), e.what()); }
  });
  pb::class_<zv::py::CaptureObject> cls(m, "Capture",
                                        "A capture: its samples, any number of them, with the exact rate they were\n"
                                        "taken at and the channel names. Made by zorvane.open() or zorvane.capture(),\n"
                                        "never changed after.");
  zv::py_bind::BindCapture(m, cls);
  zv::py_bind::BindDecode(m, cls);
}
