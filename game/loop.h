// The main loop and the two operations it runs: one logic tick of the
// current screen and the drawing of the current screen.
#pragma once

// Runs frames until ESC is down or the window is asked to close before a
// frame. Ending the program from inside a tick (platform::End) is not caught
// here: it unwinds to the program entry.
void MainLoop();

// One logic tick: the driving tick or the title tick, by showTitle as it
// stands now.
void UpdateGame();

// The current screen, by showTitle as it stands now, then the rate display
// while debugMode is 1.
void DrawGame();

// The input step of the driving tick as an operation of its own. The game
// calls neither form: the driving tick performs the step itself.
void DrivingKeys();
// The same, doing nothing unless the driving screen is shown.
void DrivingKeysWhileDriving();
