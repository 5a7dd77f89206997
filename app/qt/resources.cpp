// SPDX-FileCopyrightText: The Zorvane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/qt/resources.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE declares the registration function of resources.qrc, which
// must be at global scope.
static void InitResourcesQrc() { Q_INIT_RESOURCE(resources); }

void zv::InitResources() { InitResourcesQrc(); }
