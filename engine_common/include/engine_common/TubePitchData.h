#pragma once
// The tube-pitch record of a bundle: shell inside diameter and the pitches of the tube layout, in
// metres (or any one length unit). Get_VHpitch fills the vertical and horizontal pitch from the
// layout code and the pitch; CheckTubeCount reads the first three fields.

namespace st {

struct TubePitchData {
  double Ds = 0;      // shell inside diameter
  double PitchV = 0;  // tube pitch in one direction of the layout
  double PitchH = 0;  // tube pitch parallel to the cross flow (sets the number of rows crossed)
  double Pitch = 0;   // tube pitch, centre to centre
};

}  // namespace st
