#include "decoders/qt/add_decoder_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "decoders/qt/decoder_window.h"
#include "model/errors.h"
#include "model/qt/window_host.h"

namespace zv {

namespace {

QComboBox* ChannelBox(QFormLayout* form, const QString& label, const char* name, int index) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->setAccessibleName(label);
  box->addItems(ChannelItems());
  box->setCurrentIndex(index);
  form->addRow(label, box);
  return box;
}

// Two radio buttons in a group, the first ticked.
QRadioButton* Pair(QFormLayout* form, const QString& title, const char* first, const char* firstName,
                   const char* second, const char* secondName) {
  auto* box = new QGroupBox(title);
  box->setAccessibleName(title);
  auto* a = new QRadioButton(first);
  a->setObjectName(firstName);
  a->setAccessibleName(first);
  a->setChecked(true);
  auto* b = new QRadioButton(second);
  b->setObjectName(secondName);
  b->setAccessibleName(second);
  auto* l = new QVBoxLayout(box);
  l->addWidget(a);
  l->addWidget(b);
  form->addRow(box);
  return a;
}

}  // namespace

AddDecoderDialog::AddDecoderDialog(WindowHost& host) : QDialog(host.Window()), host_(host) {
  setObjectName("DlgAddDecoder");
  setWindowTitle("添加到波形");
  setAccessibleName("添加到波形");
  setModal(true);
  auto* top = new QFormLayout;
  kind_ = new QComboBox;
  kind_->setObjectName("CmbDecoder");
  kind_->setAccessibleName("解码器");
  kind_->addItems({"RS232", "I2C", "SPI"});
  top->addRow("解码器", kind_);
  pages_ = new QStackedWidget;
  pages_->addWidget(UartPage());
  pages_->addWidget(I2cPage());
  pages_->addWidget(SpiPage());
  connect(kind_, &QComboBox::currentIndexChanged, pages_, &QStackedWidget::setCurrentIndex);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setText("确定");
  ok->setObjectName("BtnOk");
  ok->setAccessibleName("确定");
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setText("取消");
  cancel->setObjectName("BtnCancel");
  cancel->setAccessibleName("取消");
  connect(ok, &QPushButton::clicked, this, &AddDecoderDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
}

QWidget* AddDecoderDialog::UartPage() {
  auto* page = new QWidget;
  auto* f = new QFormLayout(page);
  uartChn_ = ChannelBox(f, "通道", "CmbChn", 0);
  baud_ = new QLineEdit("9600");
  baud_->setObjectName("EdtBound");
  baud_->setAccessibleName("波特率");
  f->addRow("波特率", baud_);
  parity_ = new QComboBox;
  parity_->setObjectName("CmbParity");
  parity_->setAccessibleName("校验位");
  parity_->addItems({"无校验", "奇校验", "偶校验"});
  f->addRow("校验位", parity_);
  dataBits_ = new QComboBox;
  dataBits_->setObjectName("CmbDatBit");
  dataBits_->setAccessibleName("数据位");
  dataBits_->addItems({"6", "7", "8", "9"});
  dataBits_->setCurrentIndex(2);
  f->addRow("数据位", dataBits_);
  return page;
}

QWidget* AddDecoderDialog::I2cPage() {
  auto* page = new QWidget;
  auto* f = new QFormLayout(page);
  scl_ = ChannelBox(f, "SCL", "CmbChnScl", 0);
  sda_ = ChannelBox(f, "SDA", "CmbChnSda", 1);
  return page;
}

QWidget* AddDecoderDialog::SpiPage() {
  auto* page = new QWidget;
  auto* f = new QFormLayout(page);
  cs_ = ChannelBox(f, "CS", "CmbChnCs", 0);
  sck_ = ChannelBox(f, "SCK", "CmbChnSck", 1);
  miso_ = ChannelBox(f, "MISO", "CmbChnMiso", 2);
  mosi_ = ChannelBox(f, "MOSI", "CmbChnMosi", 3);
  msb_ = Pair(f, "数据格式", "MSB First", "RdbMSB", "LSB First", "RdbLSB");
  rising_ = Pair(f, "采样沿", "上升沿", "RdbRising", "下降沿", "RdbFalling");
  return page;
}

BuiltinDecoder AddDecoderDialog::Setup() const {
  BuiltinDecoder d;
  d.What = BuiltinDecoder::Kind(kind_->currentIndex());
  d.Uart.Channel = uartChn_->currentIndex();
  // Only the chosen decoder's options count: a bad baud rate left in the
  // RS232 page does not stop an I2C decoder.
  if (d.What == BuiltinDecoder::Kind::Uart) d.Uart.Baud = StrToInt(baud_->text().toStdString());
  d.Uart.Parity = UartParity(parity_->currentIndex());
  d.Uart.DataBits = dataBits_->currentIndex() + 6;
  d.I2c.SclChannel = scl_->currentIndex();
  d.I2c.SdaChannel = sda_->currentIndex();
  d.Spi.CsChannel = cs_->currentIndex();
  d.Spi.SckChannel = sck_->currentIndex();
  d.Spi.MisoChannel = miso_->currentIndex();
  d.Spi.MosiChannel = mosi_->currentIndex();
  d.Spi.MsbFirst = msb_->isChecked();
  d.Spi.RisingEdge = rising_->isChecked();
  return d;
}

void AddDecoderDialog::Confirm() {
  bool added = false;
  host_.Run([&] {
    const BuiltinDecoder d = Setup();
    try {
      added = OnAdd && OnAdd(d);
    } catch (const DecodeRefused& e) { host_.Prompt().Message(e.what()); }
  });
  if (added) accept();
}

}  // namespace zv
