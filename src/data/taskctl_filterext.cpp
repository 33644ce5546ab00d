/*
 * Replaces the stored filter or compares it with the shown one, and rebuilds the task list so that
 * both agree.
 */
#include "data/taskctl_filterext.h"

#include "data/taskctl.h"
#include "data/taskctl_saveconf.h"

namespace FilterExt {

void setFilterByAttribute(TaskCtlProvider& ctl, const Filter& filter) {
  ctl.globalConfig.filter = filter;
  ctl.buildTaskList();
  SaveConf::configSave(ctl);
}

void showStoredFilter(TaskCtlProvider& ctl) {
  if (ctl.listBuilt && ctl.shownFilter != ctl.globalConfig.filter) ctl.buildTaskList();
}

}  // namespace FilterExt
