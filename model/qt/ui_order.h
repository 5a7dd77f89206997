// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where every menu entry and tool-bar item stands. The thousands digit is the
// menu (9: the tool bar), the tens digit the group inside it: separators go
// between groups. Entries appear in the order of their keys.
namespace zv {

enum class UiOrder : int {
  // Menu "文件"
  MenuFile = 1000,
  MenuOpen = 1010,
  MenuSaveData = 1011,
  MenuOpenSession = 1012,  // 打开会话… / 保存会话…
  MenuSaveSession = 1013,
  MenuSaveImage = 1020,
  MenuPrint = 1021,
  MenuExport = 1030,
  MenuImport = 1031,
  MenuCompare = 1040,  // 比较…
  MenuExit = 1090,
  // Menu "设置"
  MenuSettings = 2000,
  MenuTrigSet = 2010,
  MenuChannelSet = 2011,
  MenuColor = 2020,
  MenuSaveSettings = 2030,
  MenuReloadSettings = 2031,
  MenuSaveDefault = 2032,
  // Menu "状态"
  MenuStatus = 3000,
  MenuStaTime = 3010,
  MenuStaCoor = 3011,
  MenuStaAll = 3012,
  MenuStaZero = 3020,
  MenuStaTrig = 3021,
  // Menu "测试"
  MenuTest = 4000,
  MenuZero = 4010,
  MenuFF = 4011,
  Menu5A = 4012,
  MenuCnt = 4013,
  MenuCheck = 4020,
  MenuFilter = 4021,
  // Menu "解码"
  MenuDecode = 5000,
  MenuDecUART = 5010,
  MenuDecI2C = 5011,
  MenuDecSPI = 5012,
  MenuDecFreq = 5013,
  MenuDecAddToWave = 5020,
  MenuDecTable = 5021,
  MenuMeasure = 5022,  // shows the 测量 dock
  MenuMarkers = 5030,  // shows the 标记 dock
  MenuAddMarker = 5031,
  MenuCaptureNote = 5032,
  // Menu "帮助"
  MenuHelp = 6000,
  MenuAbout = 6010,

  // Menu "采集" (shown after "状态")
  MenuCapture = 7000,
  MenuContinuousSet = 7010,  // 连续采集设置…
  MenuHistory = 7020,        // shows the 采集历史 dock
  MenuSaveHistory = 7021,

  // Menu "视图" (shown after "采集", before "测试")
  MenuView = 8000,
  MenuViewOverview = 8010,  // the overview strip, a tick
  MenuViewSystem = 8020,    // colours: 跟随系统 / 浅色 / 深色
  MenuViewLight = 8021,
  MenuViewDark = 8022,

  // Tool bar
  ToolBar = 9000,
  TbBtnOpen = 9010,
  TbBtnSave = 9011,
  TbBtnSaveImage = 9012,
  TbBtnPreview = 9013,
  TbBtnZoomIn = 9020,
  TbBtnZoomFit = 9021,
  TbBtnZoomOut = 9022,
  TbBtnCursor1 = 9030,
  TbBtnCursor2 = 9031,
  TbBtnCursor = 9032,
  TbBtnTrigPst = 9040,
  EdtGoto = 9041,
  TbBtnPreEdg = 9042,
  TbBtnNextEdg = 9043,
  TbBtnStart = 9050,
  TbBtnStop = 9051,
  TbBtnPrevCapture = 9052,  // the history's previous / next capture
  TbBtnNextCapture = 9053,
  ChbContinue = 9060,
  ChbFilter = 9061,
  TbCmbFre = 9070,
  EdtTrigPst = 9071,
  LblTrigK = 9072,
  EdtAddrEnd = 9073,
  LblAddrK = 9074,
  CmbFreqChn = 9080,
  LEDWork = 9081,
};

constexpr int MenuOf(UiOrder o) { return int(o) / 1000; }
constexpr int GroupOf(UiOrder o) { return int(o) / 10; }

}  // namespace zv
