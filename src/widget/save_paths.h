#pragma once
// The save folders the location card offers in its menu.

#include "model/task_model.h"

#include <QList>
#include <QStringList>
#include <memory>

/// The save paths of `tasks`, each distinct path once, in the order of its first task.
QStringList distinctSavePaths(const QList<TaskPtr>& tasks);
