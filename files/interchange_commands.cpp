// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/interchange_commands.h"

#include "files/capture_loader.h"
#include "files/data_commands.h"
#include "files/interchange.h"
#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/form_reads.h"
#include "model/sample_period.h"

namespace zv {

// Moves captures between the window's state and the files of other tools, with a dialog in front
// where the user picks the path. The exports fetch the sample rate before they prompt, and a form
// without a Prompt behaves as if the dialog was cancelled. Both ways of opening a foreign file
// meet in ImportFile, which loads into a local LoadedCapture and touches the form only once that
// has succeeded.
void ExportVcd(MainForm& f) {
  const SampleRate rate = CaptureRate(f);
  const std::optional<std::string> path = f.Prompt ? f.Prompt->SaveFile(VcdFileDialog()) : std::nullopt;
  if (!path) return;
  WriteVcdFile(*path, f.St, rate);
}

void ExportSigrok(MainForm& f) {
  const SampleRate rate = CaptureRate(f);
  const std::optional<std::string> path = f.Prompt ? f.Prompt->SaveFile(SigrokFileDialog()) : std::nullopt;
  if (!path) return;
  WriteSigrokSessionFile(*path, f.St, rate);
}

void ImportCapture(MainForm& f) {
  const std::optional<std::string> path = f.Prompt ? f.Prompt->OpenFile(ImportFileDialog()) : std::nullopt;
  if (!path) return;
  ImportFile(f, *path);
}

void ImportFile(MainForm& f, const std::string& path) {
  LoadOptions options;
  options.Accept = {CaptureKind::Sigrok, CaptureKind::Vcd, CaptureKind::Bin};
  options.WholeK = true;
  if (CaptureKindOfName(path) == CaptureKind::Bin) {
    // Raw words carry no period: they are read at the period box's.
    const SamplePeriod* box = FindSamplePeriod(f.TbCmbFre.Text());
    // Text in the box that matches no entry gives null, which becomes a period without a time base
    // and is refused just below.
    options.Rate = box ? SampleRate::OfEntry(*box) : SampleRate();
    if (!options.Rate.HasTimeBase()) {
      throw FileError(Said{"raw sample words carry no sample period: choose one of 10ns to 10ms in the period box",
                           kTextBinNeedsPeriod} +
                      (": " + path));
    }
  }
  LoadedCapture c;
  try {
    c = LoadCapture(path, options);
  } catch (const FileError& e) {
    // Every refusal names its file.
    if (std::string(e.what()).find(path) != std::string::npos) throw;
    throw FileError(e.Text() + (": " + path));
  }
  // The old positions belong to the previous capture. They are reset only after the load, so a
  // refused file leaves the cursors where they were.
  f.View.Cursor1Pos = f.View.Cursor2Pos = 0;
  ApplyLoadedCapture(f, c);
  for (const Said& note : c.Notes) f.ShowMessage(note.Zh);
}

void OpenCaptureFile(MainForm& f, const std::string& path) {
  const std::optional<CaptureKind> kind = CaptureKindOfName(path);
  // A name that gives no kind is not refused here but goes to OpenDataFile.
  if (kind && *kind != CaptureKind::Dat) {
    ImportFile(f, path);
  } else {
    OpenDataFile(f, path);
  }
}

}  // namespace zv
