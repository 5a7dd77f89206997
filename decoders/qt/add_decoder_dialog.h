#pragma once
// "添加到波形": picks a built-in decoder (RS232, I2C, SPI) with the same
// choices as its window and hands the setup to OnAdd when "确定" is
// pressed; the dialog closes only when OnAdd took it (a refused setup shows
// its message and the dialog stays as it was).
#include <QDialog>
#include <functional>

#include "decoders/annotation_sources.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace zv {

class WindowHost;

class AddDecoderDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AddDecoderDialog(WindowHost& host);

  // The setup of the controls. Throws ConversionError for an RS232 baud
  // rate that is no number.
  BuiltinDecoder Setup() const;
  // "确定": Setup, then OnAdd inside the window's guard; closes on true.
  void Confirm();

  std::function<bool(const BuiltinDecoder&)> OnAdd;

 private:
  QWidget* UartPage();
  QWidget* I2cPage();
  QWidget* SpiPage();

  WindowHost& host_;
  QComboBox* kind_;
  QStackedWidget* pages_;
  QComboBox* uartChn_;
  QLineEdit* baud_;
  QComboBox* parity_;
  QComboBox* dataBits_;
  QComboBox* scl_;
  QComboBox* sda_;
  QComboBox* cs_;
  QComboBox* sck_;
  QComboBox* miso_;
  QComboBox* mosi_;
  QRadioButton* msb_;
  QRadioButton* rising_;
};

}  // namespace zv
