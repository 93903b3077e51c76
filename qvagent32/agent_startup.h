// The agent's program block: single instance, window, options, tasks, timer, loop.
#pragma once

#include <windows.h>

namespace agent {

int AgentMain(HINSTANCE instance);

}  // namespace agent
