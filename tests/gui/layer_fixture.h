// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window shown with its decoder layer at hand: the suites of the
// decoder pane, the add dialog's stacks, the decoded-data table.
#include "decoders/qt/annotation_layer.h"
#include "gui/gui_fixture.h"

namespace zv::guitest {

class LayerWindowTest : public MainWindowTest {
 protected:
  void OpenWithLayer() {
    w = &OpenShown();
    layer = w->findChild<AnnotationLayer*>("AnnotationLayer");
    ASSERT_NE(layer, nullptr);
  }

  TFrmMain* w = nullptr;
  AnnotationLayer* layer = nullptr;
};

}  // namespace zv::guitest
