// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The frame every decoder window shares: the range choice ("全部" /
// "光标间"), the buttons "解码", "保存" and "退出", the result list, the
// double-click that moves the main window's cursors onto an item, saving
// the list, and the main window disabled while the window is shown. Each
// window adds its own controls and its decode (decUART, decI2C, decSPI,
// decFreq).
#include <QWidget>
#include <memory>

#include "decoders/decode_frame.h"

class QComboBox;
class QGridLayout;
class QListView;
class QPushButton;
class QRadioButton;

namespace zv {

class ListingModel;
class WindowHost;

class TDecoderWindow : public QWidget {
  Q_OBJECT
 public:
  TDecoderWindow(WindowHost& host, const QString& name, const QString& caption, const QString& listName);
  ~TDecoderWindow() override;

  // The menu entry: shows the window with its last list, centred on the
  // main window, and disables the main window until it is closed. Its
  // decodes use rate, the capture's period when the window was opened.
  void Open(const SampleRate& rate);

  // The window's decode ("解码"), run inside the window's error guard. DecodeRefused shows its text in a message box.
  void BtnStartClick();
  // Saves the list as text ("保存").
  void BtnSaveDataClick();
  // Double-click on line `row`: both cursors onto its item, redraw posted.
  void ListDblClick(int row);

  QListView* List() const { return list_; }
  const DecodeResult* Result() const;

 protected:
  // Grid for the window's own controls, left of the range group.
  QGridLayout* Options() const { return options_; }
  // The capture, period and range of a decode.
  DecodeInput Input() const;
  // The decode itself; the result replaces the shown one.
  virtual std::shared_ptr<const DecodeResult> Decode(const DecodeInput& in) = 0;
  WindowHost& Host() const { return host_; }

 private:
  WindowHost& host_;
  SampleRate rate_;
  QGridLayout* options_ = nullptr;
  QRadioButton* rdbAll_ = nullptr;
  QRadioButton* rdbCursor_ = nullptr;
  QListView* list_ = nullptr;
  ListingModel* model_ = nullptr;
};

// Two results a window decodes into by turns: the one shown stays intact,
// the other one's storage is reused, so decoding again allocates nothing.
template <class R>
class ResultSlots {
 public:
  std::shared_ptr<R> Take() {
    std::shared_ptr<R>& s = slot_[next_];
    if (!s || s.use_count() > 1) s = std::make_shared<R>();
    next_ ^= 1;
    return s;
  }

 private:
  std::shared_ptr<R> slot_[2];
  int next_ = 0;
};

// Channel box items "Channel 1" ... "Channel 16".
QStringList ChannelItems();
// A labelled channel box in the window's option grid.
QComboBox* AddChannelBox(QGridLayout* grid, int row, const char* label, const char* labelName, const char* name,
                         int defaultIndex);

}  // namespace zv
