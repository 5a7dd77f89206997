/*
 * Sets the start-up entries and limits of the tool-bar boxes; the sample period starts at "20ns".
 */
#include "app/main_form.h"


namespace zv {

MainForm::MainForm() {
  TbCmbFre.Items = {"10ns", "20ns", "50ns", "100ns", "200ns", "500ns", "1us", "2us", "5us", "10us", "20us",
                    "50us", "100us", "200us", "500us", "1ms", "2ms", "5ms", "10ms", "外部上升沿", "外部下降沿"};
  TbCmbFre.ItemIndex = 1;
  // Takes index 0, so that item i is channel i, read from sample bit i - 1.
  CmbFreqChn.Items.push_back("<None>");
  for (int i = 1; i <= kChannels; ++i) {
    CmbFreqChn.Items.push_back((i < 10 ? "0" : "") + std::to_string(i) + ".Channel");
  }
  CmbFreqChn.ItemIndex = 1;
  EdtTrigPst.MaxLength = 3;
  EdtAddrEnd.MaxLength = 3;
  EdtGoto.Text = "0";
}

}  // namespace zv
