// The title screen and the start of a new journey.
#pragma once

// One logic tick of the title screen: the menu keys.
void TitleTick();
// The title panel, the menu, the instructions and the credits line.
void DrawTitle();
// Makes the train afresh, reloads the whole map and switches to the driving
// screen. A rail line too short to place the train on refuses the journey
// with a message box and leaves the title screen up.
void StartJourney();
// Reads the nine map files of a journey in their order, the rail line first.
void LoadJourneyMap();
