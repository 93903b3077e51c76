// The main window's menu, short-cut and tool-bar commands.
#pragma once

namespace pell {

void OnMainCommand(int command);

}  // namespace pell
