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

/// Rebuilds the shown list when it was built with another filter than the stored one, so that
/// the list, its title and the filter mark agree; does nothing before the first rebuild.
void showStoredFilter(TaskCtlProvider& ctl);

}  // namespace FilterExt
