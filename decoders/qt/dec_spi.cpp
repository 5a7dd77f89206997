// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// decSPI: the SPI window.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "decoders/qt/dec_spi.h"
#include "decoders/spi.h"

namespace zv {

namespace {

// A group of two radio buttons, the first ticked.
QRadioButton* AddPair(QGridLayout* grid, int row, const char* title, const char* name, const char* first,
                      const char* firstName, const char* second, const char* secondName) {
  auto* box = new QGroupBox(title);
  box->setObjectName(name);
  auto* a = new QRadioButton(first);
  a->setObjectName(firstName);
  // Set before the second button exists, so a pair starts with exactly one button ticked. Once the
  // layout below gives both the group box as parent, Qt unticks one when the other is ticked,
  // separately for each pair.
  a->setChecked(true);
  auto* b = new QRadioButton(second);
  b->setObjectName(secondName);
  auto* l = new QVBoxLayout(box);
  l->addWidget(a);
  l->addWidget(b);
  grid->addWidget(box, row, 0, 1, 2);
  // The first button is enough for the caller: when it is not ticked, the second one is.
  return a;
}

}  // namespace

TFrmDecSPI::TFrmDecSPI(WindowHost& host) : TDecoderWindow(host, "TFrmDecSPI", "SPI", "LstSPI") {
  // Rows 0 to 3 take the channel boxes, rows 4 and 5 the radio pairs, which span both grid
  // columns.
  QGridLayout* g = Options();
  cmbCs_ = AddChannelBox(g, 0, "CS", "Label1", "CmbChnCs", 0);
  cmbSck_ = AddChannelBox(g, 1, "SCK", "Label2", "CmbChnSck", 1);
  cmbMiso_ = AddChannelBox(g, 2, "MISO", "Label3", "CmbChnMiso", 2);
  cmbMosi_ = AddChannelBox(g, 3, "MOSI", "Label4", "CmbChnMosi", 3);
  rdbMsb_ = AddPair(g, 4, "数据格式", "GroupBox1", "MSB First", "RdbMSB", "LSB First", "RdbLSB");
  rdbRising_ = AddPair(g, 5, "采样沿", "GroupBox2", "上升沿", "RdbRising", "下降沿", "RdbFalling");
}

std::shared_ptr<const DecodeResult> TFrmDecSPI::Decode(const DecodeInput& in) {
  SpiOptions o;
  o.CsChannel = cmbCs_->currentIndex();
  o.SckChannel = cmbSck_->currentIndex();
  o.MisoChannel = cmbMiso_->currentIndex();
  o.MosiChannel = cmbMosi_->currentIndex();
  // Only the first button of each pair is read, so false here means "LSB First", and false below
  // means the falling edge.
  o.MsbFirst = rdbMsb_->isChecked();
  o.RisingEdge = rdbRising_->isChecked();
  auto r = results_.Take();
  DecodeSpi(in, o, *r);
  return r;
}

}  // namespace zv
