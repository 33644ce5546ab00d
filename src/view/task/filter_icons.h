#pragma once
// The icon of each filter criterion, in the order status, directory, tag, category, tracker: the
// filter sheet's tabs and header marks and the task list's filter summary.

#include "data/filter_selection.h"

#include <QString>
#include <QStringList>

inline QString criterionIcon(FilterSelection::Tab tab) {
  switch (tab) {
    case FilterSelection::Tab::status:
      return QStringLiteral("inbox");
    case FilterSelection::Tab::directory:
      return QStringLiteral("folder_special");
    case FilterSelection::Tab::tag:
      return QStringLiteral("local_offer");
    case FilterSelection::Tab::category:
      return QStringLiteral("category");
    case FilterSelection::Tab::tracker:
      return QStringLiteral("dns");
    case FilterSelection::Tab::sort:
      return QStringLiteral("sort");
  }
  return {};
}

/// The icons of the criteria whose list is not empty.
inline QStringList restrictedCriterionIcons(const Filter& filter) {
  QStringList out;
  for (FilterSelection::Tab tab : FilterSelection::kCriteria) {
    if (FilterSelection::isRestricted(filter, tab)) out.append(criterionIcon(tab));
  }
  return out;
}
