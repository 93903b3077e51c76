// Switching off, restarting, standing by, logging off, locking and blanking the screen.
#pragma once

#include "core/shutdown_plan.h"

#include <string>

namespace control::power {

// Enables the shutdown privilege of this process on the NT platform; true elsewhere.
bool GrantShutdownPrivilege();

// Locks the workstation where the system offers it; does nothing elsewhere.
void LockWorkstation();

void CarryOut(const ShutdownPlan& plan, const std::string& windowsFolder);

}  // namespace control::power
