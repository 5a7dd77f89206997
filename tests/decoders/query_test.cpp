// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The query language over two small runs (an I2C transfer, RS232 bytes
// with an error row): what each query matches, the errors with their
// positions, and the bytes a row or a match exports.
#include <gtest/gtest.h>

#include "decoders/byte_export.h"
#include "decoders/query.h"

namespace zv {
namespace {

std::shared_ptr<AnnotationRun> I2c() {
  auto run = std::make_shared<AnnotationRun>("i2c", "I2C");
  const uint16_t start = run->AddClass("start", "起始");
  const uint16_t addr = run->AddClass("address-write", "地址写");
  const uint16_t data = run->AddClass("data", "数据");
  const uint16_t ack = run->AddClass("ack", "ACK");
  const uint16_t nack = run->AddClass("nack", "NACK");
  const uint16_t stop = run->AddClass("stop", "停止");
  run->AddRow("data", "I2C: 数据", {start, addr, data, ack, nack, stop});
  run->Add(0, 9, start, 0, {"Start", "S"});
  run->Add(10, 19, addr, 0, {"地址写：0xA0", "A0"}, 0xA0);
  run->Add(20, 29, ack, 0, {"ACK", "A"});
  run->Add(30, 39, data, 0, {"数据：0x00", "00"}, 0x00);
  run->Add(40, 49, ack, 0, {"ACK", "A"});
  run->Add(50, 59, data, 0, {"数据：0x10", "10"}, 0x10);
  run->Add(60, 69, nack, 0, {"NACK", "N"});
  run->Add(70, 79, stop, 0, {"Stop", "P"});
  run->Finish();
  return run;
}

std::shared_ptr<AnnotationRun> Uart() {
  auto run = std::make_shared<AnnotationRun>("uart", "RS232");
  const uint16_t data = run->AddClass("data", "数据");
  const uint16_t error = run->AddClass("error", "错误", true);
  run->AddRow("data", "RS232: 数据", {data});
  run->AddRow("error", "RS232: 错误", {error});
  const char* text = "AT+AT+";
  for (uint32_t k = 0; k < 6; ++k) {
    const std::string t = std::string("数据：'") + text[k] + "'";
    run->Add(100 + 10 * k, 108 + 10 * k, data, 0, {t}, uint8_t(text[k]));
  }
  run->Add(125, 127, error, 1, {"Frame error"});
  run->Finish();
  return run;
}

class QueryTest : public ::testing::Test {
 protected:
  // "run:row:first-last" per match, blank-separated.
  std::string Found(const std::string& q, const SampleRate& rate = 20) {
    const AnnotationRun* runs[] = {i2c_.get(), uart_.get()};
    std::string s;
    for (const QueryMatch& m : FindMatches(Query::ParseSearch(q), runs, rate)) {
      s += (s.empty() ? "" : " ") + std::to_string(m.Run) + ":" + std::to_string(m.Row) + ":" +
           std::to_string(m.First) + "-" + std::to_string(m.Last);
    }
    return s;
  }
  std::shared_ptr<AnnotationRun> i2c_ = I2c();
  std::shared_ptr<AnnotationRun> uart_ = Uart();
};

TEST_F(QueryTest, MatchesSequencesFieldsRangesAndTheirCombinations) {
  const struct {
    const char* q;
    const char* found;
  } cases[] = {
      // Byte sequences skip the ACKs between the bytes and select them.
      {"0xA0 0x00 0x10", "0:0:1-5"},
      {"0xa0 0x0", "0:0:1-3"},
      {"0x10 0xA0", ""},
      {"0x41", "1:0:0-0 1:0:3-3"},  // one byte: as the table's search always found it
      {"\"AT+\"", "1:0:0-2 1:0:3-5"},
      {"\"A\" 0x54", "1:0:0-1 1:0:3-4"},  // strings and bytes join up
      {"\"T+A\"", "1:0:1-3"},
      {"\"\\x41T\"", "1:0:0-1 1:0:3-4"},
      // Field tests: by id or name, ASCII case ignored.
      {"class:nack", "0:0:6-6"},
      {"class:ACK", "0:0:2-2 0:0:4-4"},
      {"row:error", "1:1:0-0"},
      {"row:\"RS232: 错误\"", "1:1:0-0"},
      {"decoder:rs232 && class:错误", "1:1:0-0"},
      {"decoder:i2c && class:data", "0:0:3-3 0:0:5-5"},
      {"text~\"ack\"", "0:0:2-2 0:0:4-4 0:0:6-6"},
      {"ACK", "0:0:2-2 0:0:4-4 0:0:6-6"},  // a plain word: a text search
      {"text:ack", "0:0:2-2 0:0:4-4"},
      // Ranges on the first sample: 20 ns a sample, 2.5 us is sample 125.
      {"t>=2.5us", "1:1:0-0 1:0:3-3 1:0:4-4 1:0:5-5"},
      {"t > 2.5 us", "1:0:3-3 1:0:4-4 1:0:5-5"},
      {"time<0.0002ms", "0:0:0-0"},
      {"sample<20", "0:0:0-0 0:0:1-1"},
      {"sample=125", "1:1:0-0"},
      // Operators: && binds closer than ||; a sequence and a test.
      {"\"AT+\" && t>2.5us", "1:0:3-5"},
      {"0xA0 0x00 || 0x41", "0:0:1-3 1:0:0-0 1:0:3-3"},
      {"class:ack || class:nack && sample>50", "0:0:2-2 0:0:4-4 0:0:6-6"},
      {"(class:ack || class:nack) && sample>50", "0:0:6-6"},
      {"!decoder:i2c && !row:error && !\"T\"", "1:0:0-0 1:0:2-2 1:0:3-3 1:0:5-5"},
      {"!(0xA0 0x00) && 0xA0 0x00", ""},
      // Not the language: the whole text, as the table's search took it.
      {"Frame error", "1:1:0-0"},
      {"frame ERROR", "1:1:0-0"},
      {"0x410", ""},
      {"数据：'+'", "1:0:2-2 1:0:5-5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.q), c.found) << c.q;
}

TEST_F(QueryTest, ErrorsNameTheCharacterInBothLanguages) {
  const struct {
    const char* q;
    size_t at;
    const char* zh;
  } cases[] = {
      {"数据 && )", 7, "解析错误：第7个字符：此处应为搜索项"},
      {"class:ack &&", 13, "解析错误：第13个字符：缺少搜索项"},
      {"(0x50 || 0x51", 14, "解析错误：第14个字符：缺少')'"},
      {"t>1.5 && 0x41", 3, "解析错误：第3个字符：缺少时间单位（s、ms、us、ns、ps）"},
      {"sample>=abc", 9, "解析错误：第9个字符：缺少采样序号"},
      {"foo:bar && 0x41", 1, "解析错误：第1个字符：未知字段'foo'（row、class、decoder、text）"},
      {"row:data && \"AT", 13, "解析错误：第13个字符：引号未闭合"},
      {"row:data 0x41", 10, "解析错误：第10个字符：此处前面缺少&&或||"},
      {"row:data)", 9, "解析错误：第9个字符：多余的')'"},
      {"row:\"\" && \"\"", 11, "解析错误：第11个字符：空字符串"},
      {"   ", 4, "解析错误：第4个字符：缺少搜索项"},
  };
  for (const auto& c : cases) {
    try {
      Query::ParseSearch(c.q);
      ADD_FAILURE() << c.q << " read";
    } catch (const QueryError& e) {
      EXPECT_EQ(e.Position(), c.at) << c.q;
      EXPECT_EQ(e.Text().Zh, c.zh) << c.q;
      EXPECT_EQ(e.Text().En, e.what());
    }
  }
  // The strict reader refuses what a search box takes as text.
  try {
    Query::Parse("0x41 & 0x42");
    ADD_FAILURE();
  } catch (const QueryError& e) { EXPECT_STREQ(e.what(), "query error at character 6: expected '&&'"); }
  // A time on the external clock.
  try {
    Found("0x41 || t>1ms", SampleRate());
    ADD_FAILURE();
  } catch (const QueryError& e) {
    EXPECT_EQ(e.Position(), 9u);
    EXPECT_STREQ(e.what(), "query error at character 9: the capture has no time base (external clock): use sample");
  }
  EXPECT_EQ(Found("0x41 || sample>=150", SampleRate()), "1:0:0-0 1:0:3-3 1:0:5-5");
}

TEST_F(QueryTest, RowAndMatchBytesExportRawAndAsHex) {
  EXPECT_EQ(RowBytes(*i2c_, 0), (std::vector<uint8_t>{0xA0, 0x00, 0x10}));
  EXPECT_EQ(SpanBytes(*uart_, 0, 1, 3), (std::vector<uint8_t>{'T', '+', 'A'}));
  EXPECT_EQ(SpanBytes(*uart_, 0, 4, 99), (std::vector<uint8_t>{'T', '+'}));  // clamped to the row
  EXPECT_TRUE(RowBytes(*uart_, 1).empty());
  EXPECT_EQ(HexText(RowBytes(*i2c_, 0)), "A0 00 10\n");
  EXPECT_EQ(HexText({}), "");
  std::vector<uint8_t> many(33);
  for (size_t i = 0; i < many.size(); ++i) many[i] = uint8_t(i * 8);
  EXPECT_EQ(HexText(many),
            "00 08 10 18 20 28 30 38 40 48 50 58 60 68 70 78\n"
            "80 88 90 98 A0 A8 B0 B8 C0 C8 D0 D8 E0 E8 F0 F8\n"
            "00\n");
  // The annotations a set of matches selects.
  const AnnotationRun* runs[] = {i2c_.get(), uart_.get()};
  const std::vector<QueryMatch> m = FindMatches(Query::Parse("0xA0 0x00"), runs, 20);
  const std::vector<std::vector<bool>> sel = SelectedBy(m, *i2c_, 0);
  EXPECT_EQ(sel[0], (std::vector<bool>{false, true, true, true, false, false, false, false}));
  EXPECT_EQ(SelectedBy(m, *uart_, 1)[0], std::vector<bool>(6, false));
}

}  // namespace
}  // namespace zv
