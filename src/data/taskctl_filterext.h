#pragma once
// Installing a filter and rebuilding the shown list with it.

#include "data_model/global_config.h"

#include <QString>

class TaskCtlProvider;

namespace FilterExt {

/// In Filter.tags: the tasks without any tag.
inline const QString noTag = QStringLiteral("morvik_no_tag");
/// In Filter.categories: the tasks whose category is empty.
inline const QString noCategory = QStringLiteral("morvik_no_category");

/// Stores `filter`, rebuilds the shown list (which notifies), then saves the settings.
void setFilterByAttribute(TaskCtlProvider& ctl, const Filter& filter);

}  // namespace FilterExt
