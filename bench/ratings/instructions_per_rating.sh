#!/bin/sh
# Instructions one rating costs, by callgrind: the digest's run of the named cases 1 and 11 times,
# the difference of the two totals divided by 10 (set-up and the first rating's one-time work cancel),
# and the total of the run with one rating (set-up and a first rating: the difference of two builds'
# totals is what the change saves on a first rating, before anything is kept from an earlier one).
# The first figure is that of a case rated again with the same entries, as a catalogue fit rates a
# model again: the property sets and the evaporation zones' mean coefficients the thread keeps answer
# part of each rating from the one before it, so on the dry-expansion cases it lies below what a
# rating of a new duty costs; the second total and random_duty_instructions.sh show that cost.
#   bench/ratings/instructions_per_rating.sh build/bench/rating_digest "condenser MakeRatingNEW PLOR-E27-3 2P"
set -eu
digest=$1
shift
for name in "$@"; do
  total() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$digest" "$name" "$1" 2>&1 >/dev/null |
      sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
  }
  one=$(total 1)
  eleven=$(total 11)
  echo "$name: $(( (eleven - one) / 10 )) instructions per rating; $one with the set-up and one rating"
done
