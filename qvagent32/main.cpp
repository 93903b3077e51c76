// The scheduling agent: a tray program without forms.
#include "agent_startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return agent::AgentMain(instance); }
