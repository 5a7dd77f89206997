// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's QAbstractItemModelTester over the window's item models, the
// decoded-data table ("解码数据表") and the decoder windows' listing, through
// the changes the window puts them through: filled, filtered, emptied, a run
// removed, a new result. The tester checks every index, count, parent and
// role the views may ask for and each reset's signals; a complaint fails.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringList>

#include "decoders/annotation_table.h"
#include "decoders/decode_frame.h"
#include "decoders/qt/decoded_table.h"
#include "decoders/qt/listing_model.h"

namespace zv {
namespace {

// Collects the tester's complaints (category qt.modeltest) while it lives.
class ModelComplaints {
 public:
  ModelComplaints() {
    all_ = new QStringList;
    previous_ = qInstallMessageHandler(&Collect);
  }
  ~ModelComplaints() {
    qInstallMessageHandler(previous_);
    delete all_;
    all_ = nullptr;
  }
  QStringList Taken() const { return *all_; }

 private:
  static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtDebugMsg && QByteArray(context.category) == "qt.modeltest") all_->push_back(text);
  }
  static inline QStringList* all_ = nullptr;
  QtMessageHandler previous_ = nullptr;
};

std::shared_ptr<AnnotationRun> MakeRun(const char* name, int rows, int items) {
  auto run = std::make_shared<AnnotationRun>(name, name);
  run->AddClass("c", "C");
  for (int r = 0; r < rows; ++r) run->AddRow("r" + std::to_string(r), std::string(name) + std::to_string(r), {0});
  for (int k = 0; k < items; ++k) {
    run->Add(uint32_t(10 * k), uint32_t(10 * k + 5), 0, uint16_t(k % rows), {"Data = 0x5A", "5A"},
             k % 2 ? std::nullopt : std::optional<uint8_t>(0x5A));
  }
  run->Finish();
  return run;
}

TEST(ItemModels, DecodedTableModelHoldsThroughFillFilterRemoveAndEmpty) {
  ModelComplaints complaints;
  AnnotationStore store;
  AnnotationTable table;
  const SampleRate rate(20);
  AnnotationTableModel model(table, rate, nullptr);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

  const auto change = [&](auto&& what) {
    model.Begin();
    what();
    model.End();
  };
  change([&] { table.Build(store); });  // nothing decoded yet
  const auto uart = store.Add(MakeRun("uart", 2, 40), "RS232");
  const auto i2c = store.Add(MakeRun("i2c", 3, 25), "I2C");
  store.Add();  // a decoder not run yet: no lines
  change([&] { table.Build(store); });
  EXPECT_EQ(model.rowCount(), 65);
  change([&] { table.SetFilter(i2c, std::nullopt); });
  change([&] { table.SetFilter(i2c, uint16_t(2)); });
  EXPECT_EQ(model.rowCount(), 8);
  change([&] { table.SetFilter(std::nullopt, std::nullopt); });
  store.Remove(uart);
  change([&] { table.Build(store); });
  EXPECT_EQ(model.rowCount(), 25);
  store.Clear();
  change([&] { table.Build(store); });
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(complaints.Taken().isEmpty()) << complaints.Taken().join("\n").toStdString();
}

TEST(ItemModels, DecoderListingModelHoldsThroughResultsAndNone) {
  ModelComplaints complaints;
  ListingModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

  auto lines = std::make_shared<DecodeResult>();
  for (int i = 0; i < 30; ++i) lines->Lines.Add("第" + std::to_string(i) + "行 0x5A…", i);
  model.SetResult(lines);
  EXPECT_EQ(model.rowCount(), 30);
  model.SetResult(std::make_shared<DecodeResult>());  // a decode that found nothing
  model.SetResult(nullptr);
  model.SetResult(lines);
  EXPECT_TRUE(complaints.Taken().isEmpty()) << complaints.Taken().join("\n").toStdString();
}

}  // namespace
}  // namespace zv
