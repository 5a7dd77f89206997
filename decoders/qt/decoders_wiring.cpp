// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decoders/qt/decoders_wiring.h"

#include <QObject>
#include <memory>
#include <vector>

#include "decoders/qt/dec_freq.h"
#include "decoders/qt/dec_i2c.h"
#include "decoders/qt/dec_spi.h"
#include "decoders/qt/dec_uart.h"
#include "model/form_reads.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

// Owns the windows; a child of the main window, so they go with it. They
// are top-level windows of their own, not children: disabling the main
// window must not disable them.
class DecoderWindows : public QObject {
 public:
  using QObject::QObject;
  ~DecoderWindows() override = default;
  std::vector<std::unique_ptr<TDecoderWindow>> windows;
};

}  // namespace

void WireDecoders(WindowHost& w) {
  auto* owner = new DecoderWindows(w.Window());
  owner->setObjectName("DecoderWindows");
  auto add = [&](std::unique_ptr<TDecoderWindow> win, UiOrder order, const char* caption) {
    TDecoderWindow* p = win.get();
    owner->windows.push_back(std::move(win));
    w.AddMenuAction(order, caption, [&w, p] { p->Open(ReadPeriodAndCursors(w.Form())); });
  };
  add(std::make_unique<TFrmDecUART>(w), UiOrder::MenuDecUART, "RS232");
  add(std::make_unique<TFrmDecI2C>(w), UiOrder::MenuDecI2C, "I2C");
  add(std::make_unique<TFrmDecSPI>(w), UiOrder::MenuDecSPI, "SPI");
  add(std::make_unique<TFrmDecFreq>(w), UiOrder::MenuDecFreq, "频率");
}

}  // namespace zv
