// Fernwhit, the LAN messenger.
#include "messenger_startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return fernwhit::StartMessenger(instance); }
