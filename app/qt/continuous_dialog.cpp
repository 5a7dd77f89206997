// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/continuous_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/continuous.h"
#include "files/capture_folder.h"

namespace zv {

// Edits the settings of continuous capture in widgets filled from the form model, and writes them
// back only when OK is pressed and all checks pass. The constructor copies the current values in
// and ties the hint to the chosen kind of stop condition. Apply gathers the widgets into a copy of
// the model, tests that copy and then stores it, so a refused or cancelled dialog leaves the model
// as it was. The dialog keeps a reference to the form, which must outlive it.
ContinuousDialog::ContinuousDialog(QWidget* parent, MainForm& f) : QDialog(parent), f_(f) {
  setObjectName("FrmContinuous");
  setWindowTitle(QString::fromUtf8("连续采集设置"));
  auto* form = new QFormLayout;
  limit_ = new QSpinBox(this);
  limit_->setObjectName("SpnHistoryLimit");
  limit_->setRange(1, int(CaptureHistory::kMaxLimit));
  limit_->setValue(int(f.History.Limit()));
  limit_->setSuffix(QString::fromUtf8(" 个采集"));
  form->addRow(QString::fromUtf8("采集历史保留"), limit_);
  // The last entry is the newest capture; the Empty test keeps Size() - 1 from wrapping round at
  // zero.
  const uint64_t cost = f.History.Empty() ? 0 : f.History.At(f.History.Size() - 1).Bytes;
  auto* costLabel = new QLabel(cost == 0 ? QString::fromUtf8("（每个采集占用的内存在采集后显示）")
                                         : QString::fromUtf8("最近的采集占用 %1 内存；历史上限 %2")
                                               .arg(QString::fromStdString(ByteCountText(cost)))
                                               .arg(QString::fromStdString(ByteCountText(f.History.MemoryLimit()))),
                               this);
  form->addRow(QString(), costLabel);

  kind_ = new QComboBox(this);
  kind_->setObjectName("CmbStopKind");
  // The position in this list is the StopKind stored in the model, and ShowHint and Apply test it
  // by number: 0 none, 1 query, 2 signal condition. Reordering the items would change the meaning
  // of kept settings.
  kind_->addItems(
      {QString::fromUtf8("无（一直采集）"), QString::fromUtf8("解码结果查询"), QString::fromUtf8("信号条件")});
  kind_->setCurrentIndex(f.Cont.StopKind);
  form->addRow(QString::fromUtf8("停止条件"), kind_);
  text_ = new QLineEdit(QString::fromStdString(f.Cont.StopText), this);
  text_->setObjectName("EdtStopText");
  text_->setMinimumWidth(320);
  form->addRow(QString(), text_);
  hint_ = new QLabel(this);
  hint_->setWordWrap(true);
  // Room for four lines is held free, so the fields below move less when the hint changes.
  hint_->setMinimumHeight(hint_->fontMetrics().lineSpacing() * 4);
  form->addRow(QString(), hint_);

  folder_ = new QLineEdit(QString::fromStdString(f.Cont.SaveFolder), this);
  folder_->setObjectName("EdtSaveFolder");
  folder_->setPlaceholderText(QString::fromUtf8("不保存"));
  auto* browse = new QPushButton(QString::fromUtf8("浏览…"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(folder_);
  row->addWidget(browse);
  form->addRow(QString::fromUtf8("每个采集保存到"), row);
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString dir = QFileDialog::getExistingDirectory(this, QString::fromUtf8("保存采集的文件夹"), folder_->text());
    // Cancelling the folder dialog returns an empty path, which leaves the field alone.
    if (!dir.isEmpty()) folder_->setText(dir);
  });

  problem_ = new QLabel(this);
  problem_->setObjectName("LblProblem");
  problem_->setStyleSheet("color: #C00000");
  problem_->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (Apply()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  connect(kind_, &QComboBox::currentIndexChanged, this, [this] { ShowHint(); });
  // The index was set before the signal was connected, so the first hint has to be asked for here.
  ShowHint();
}

void ContinuousDialog::ShowHint() {
  const int k = kind_->currentIndex();
  // Kind 0 only greys the field out; its text stays and Apply still stores it.
  text_->setEnabled(k != 0);
  hint_->setText(k == 1 ? QString::fromUtf8("波形上的解码器对每个采集的结果，如 class:error（RS232 没有停止位）、"
                                            "class:nack、0x90 && class:nack、text~\"Hello\"；"
                                            "采集开头不完整的字符也会解成错误，用 class:error && t>3ms 跳过它们")
                 : k == 2 ? QString::fromUtf8("pulse:12<500ns（通道12的脉冲短于500ns）、pulse:1>2ms、"
                                              "gap:1>1ms（通道1超过1ms没有边沿）、glitches:12>5（毛刺多于5个）")
                          : QString());
}

bool ContinuousDialog::Apply() {
  ContinuousModel m = f_.Cont;
  m.StopKind = uint8_t(kind_->currentIndex());
  m.StopText = text_->text().trimmed().toStdString();
  m.SaveFolder = folder_->text().trimmed().toStdString();
  try {
    if (m.StopKind != 0 && m.StopText.empty()) throw std::invalid_argument("请输入停止条件");
    // Called only for the exception it throws on a condition that does not read; the result is
    // dropped, as is the temporary folder object below.
    StopConditionOf(m);
    if (!m.SaveFolder.empty()) CaptureFolder{m.SaveFolder};
  } catch (const QueryError& e) {
    problem_->setText(QString::fromStdString(e.Text().Zh));
    return false;
  } catch (const FileError& e) {
    problem_->setText(QString::fromStdString(e.Shown()));
    return false;
  } catch (const std::invalid_argument& e) {
    problem_->setText(QString::fromStdString(e.what()));
    return false;
  }
  // A new folder starts its file numbers and its count again; an unchanged one goes on, so
  // pressing OK with the next number at 8 keeps 8. The comparison is of text and has to come
  // before the model is overwritten.
  if (m.SaveFolder != f_.Cont.SaveFolder) {
    m.NextFileNumber = 1;
    m.Saved = 0;
  }
  f_.Cont = m;
  // Reached only after the checks, so a refused condition leaves the history's limit unchanged
  // too.
  f_.History.SetLimit(size_t(limit_->value()));
  problem_->clear();
  return true;
}

}  // namespace zv
