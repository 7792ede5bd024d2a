// One logic tick of the driving screen.
#pragma once

// The input step, the lead car, the five cars, the labels, the tunnel fade
// and the running sounds, in that order: the stop checks rely on it.
void DrivingTick();
