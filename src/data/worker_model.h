#pragma once
// The interface's handle on one running worker.

#include "model/nas_model.h"

struct WorkerModel {
  NasModel nas;
};
