#pragma once
// The stop rule of the desuperheater's outer NTU iteration (MakeRatingDesuperheater_NTU). Each
// pass assumes both outlet temperatures, rates the model and calculates them again; the change of
// each outlet over the pass (K) is compared with its own tolerance (the input's ConvTol2 for the
// brine, ConvTol1 for the vapour). A side whose change falls below its tolerance has settled for
// good: it is not asked again on later passes. The iteration ends on the pass where both sides have
// settled, or on its 26th pass, and a 26th pass is warned of (W0580) whether it settled or not: the
// iteration needed all its passes either way, as the wall iteration's W0035 says of its own.
namespace pelna {

inline constexpr int kMaxNtuIterations = 26;

class NtuSettling {
 public:
  NtuSettling(double brineTolerance, double vapourTolerance)
      : brineTolerance_(brineTolerance), vapourTolerance_(vapourTolerance) {}

  struct Outcome {
    bool settled;  // both sides have settled: the outlets assumed in this pass stand
    bool warn;     // W0580: this is the 26th pass
    bool last;     // the iteration ends with this pass
  };

  // Pass n (from 1) with the changes of the brine and the vapour outlet over it, K.
  Outcome Pass(int n, double brineChange, double vapourChange) {
    if (brineChange < brineTolerance_) brineSettled_ = true;
    if (vapourChange < vapourTolerance_) vapourSettled_ = true;
    const bool settled = brineSettled_ && vapourSettled_;
    const bool exhausted = n >= kMaxNtuIterations;
    return {settled, exhausted, settled || exhausted};
  }

 private:
  double brineTolerance_, vapourTolerance_;
  bool brineSettled_ = false, vapourSettled_ = false;
};

}  // namespace pelna
