// The drive step (ENTER down on a driving tick) and the lead car's stop checks.
#pragma once

class TPlayer;

void DriveStep();

// Run inside the lead car's update after the speed decay and before the cap;
// `entrySpeed` is the speed the update began with.
void StopChecks(TPlayer& leadCar, float entrySpeed);
