// "导入" and "导出" → "VCD格式" / "sigrok格式" on the real main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "files/sigrok_session.h"
#include "files/vcd.h"
#include "gui/gui_fixture.h"
#include "model/file_io.h"

namespace zv {
namespace {

class InterchangeWiringTest : public guitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    w = &Open();
    w->show();
    QCoreApplication::sendPostedEvents();
  }
  std::string Path(const QString& name) const { return tmp.filePath(name).toStdString(); }
  QAction* Entry(const char* name) { return w->findChild<QAction*>(name); }

  QTemporaryDir tmp;
  TFrmMain* w = nullptr;
};

TEST_F(InterchangeWiringTest, ImportShowsTheFilesPeriodAndChannelsAndExportWritesThem) {
  CaptureState other;
  other.AddrEnd = 2999;
  for (uint32_t k = 0; k <= other.AddrEnd; ++k) other.SampleBuf[k] = uint16_t((k / 50) & 1);
  other.Channels.ChnName[0] = "CLK";
  WriteFileAtomically(Path("other.sr"), WriteSigrokSession(other, 5000));
  prompter.OpenAnswers.push_back(Path("other.sr"));
  const int redraws = w->RedrawsHandled();
  ASSERT_NE(Entry("MenuImport"), nullptr);
  Entry("MenuImport")->trigger();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(prompter.Errors.empty()) << prompter.Errors.front();
  EXPECT_EQ(w->RedrawsHandled(), redraws + 1);
  EXPECT_EQ(w->ToolBar()->findChild<QComboBox*>("TbCmbFre")->currentText(), "5us");
  EXPECT_EQ(w->ToolBar()->findChild<QLineEdit*>("EdtAddrEnd")->text(), "3");
  EXPECT_EQ(w->ToolBar()->findChild<QLineEdit*>("EdtTrigPst")->text(), "0");
  EXPECT_EQ(w->ChannelLabelWidget(0)->text(), "01.CLK");

  prompter.SaveAnswers.push_back(Path("again.vcd"));
  Entry("MenuVCD")->trigger();
  const std::vector<uint8_t> vcd = ReadWholeFile(Path("again.vcd"));
  const ImportedCapture back = ReadVcd(vcd, {});
  EXPECT_EQ(back.Rate.Ns(), 5000u);
  EXPECT_EQ(back.Samples.size(), 3072u);  // whole K, the last sample repeated
  EXPECT_TRUE(std::equal(back.Samples.begin(), back.Samples.begin() + 3000, other.SampleBuf.begin()));
  EXPECT_EQ(back.Names[0], "CLK");

  prompter.SaveAnswers.push_back(Path("again.sr"));
  Entry("MenuSigrok")->trigger();
  EXPECT_EQ(ReadSigrokSession(ReadWholeFile(Path("again.sr")), {}).Samples, back.Samples);

  // A rate that is no period of the box: the message, and the window keeps its capture.
  WriteFileAtomically(Path("8mhz.sr"), WriteSigrokSession(other, 125));
  prompter.OpenAnswers.push_back(Path("8mhz.sr"));
  Entry("MenuImport")->trigger();
  QCoreApplication::sendPostedEvents();
  ASSERT_FALSE(prompter.Messages.empty());
  EXPECT_EQ(prompter.Messages.back(), "不支持的采样率：8 MHz（采样周期125ns），可导入的采样周期为10ns至10ms的各档");
  EXPECT_EQ(w->ToolBar()->findChild<QComboBox*>("TbCmbFre")->currentText(), "5us");
}

}  // namespace
}  // namespace zv
