// The dashboard and the door panels, drawn over the world in window pixels.
#pragma once

// Speed dial with needle and readout, the driving hint at the bottom left and
// the points, next station and overshoot lines at the top right. Leaves the
// colour white.
void DrawDashboard();

// The two door panels while the doors open, close or stand shut at a station.
void DrawDoors();

// The needle angle, in degrees clockwise from straight up, for a shown speed
// in kph.
float dialAngle(float kph);
