// The clock cell: the music time of the current frame in milliseconds.
#pragma once

namespace base {

float getMilisecs();       // the frame's music time; 0.0 before the first write
float getMilisecsF();      // the same under a second name
void setMilisecs(float t);  // replaced by the frame wrapper and by timeline restarts

}  // namespace base
